#include "gfx/utf8.h"

#include <cstdint>

char32_t NextCharacter(std::string_view Text, size_t& Pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(Text[i]); };
    const uint8_t lead = byte(Pos++);
    if (lead < 0x80) return lead;
    // The count of continuation bytes and the range the second byte must lie in, which rules out
    // overlong forms, surrogates and values beyond U+10FFFF.
    int32_t more = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        value = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        value = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kReplacementCharacter;  // a stray continuation byte or a lead never used
    }
    for (int32_t i = 0; i < more; ++i) {
        if (Pos >= Text.size()) return kReplacementCharacter;
        const uint8_t b = byte(Pos);
        if (b < low || b > high) return kReplacementCharacter;  // the next byte starts afresh
        value = value << 6 | (b & 0x3Fu);
        low = 0x80;
        high = 0xBF;
        ++Pos;
    }
    return value;
}
