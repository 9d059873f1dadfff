#pragma once
// Reading UTF-8 one character at a time. Bytes that are not well-formed UTF-8 become U+FFFD,
// one replacement character for each maximal ill-formed sequence, and reading goes on after it.
#include <cstddef>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character that starts at Text[Pos], with Pos moved past it. Pos must be below Text.size().
char32_t NextCharacter(std::string_view Text, size_t& Pos);

// NextCharacter, with ASCII read in place.
inline char32_t ReadCharacter(std::string_view Text, size_t& Pos) {
    const auto byte = static_cast<unsigned char>(Text[Pos]);
    if (byte < 0x80) {
        ++Pos;
        return byte;
    }
    return NextCharacter(Text, Pos);
}
