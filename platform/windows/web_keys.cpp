/*
 * Turns the name of a key's place into a virtual-key code without keeping any state. Names that
 * follow a pattern (letters, digits, keypad digits, function keys) are computed; the rest are
 * looked up in a table by exact match.
 */
#include "platform/windows/web_keys.h"

#include <array>
#include <utility>

#include "platform/windows/virtual_keys.h"

namespace {

// The code's one trailing character when the code is prefix followed by one character in
// [first, last]; 0 otherwise.
char Suffix(std::string_view code, std::string_view prefix, char first, char last) {
    // The exact length keeps longer names out: "NumpadAdd" is not a keypad digit and goes on to
    // the table.
    if (code.size() != prefix.size() + 1 || !code.starts_with(prefix)) return 0;
    const char c = code.back();
    return (c >= first && c <= last) ? c : 0;
}

// F1 to F12 as their number; 0 for any other code.
int32_t FunctionKeyNumber(std::string_view code) {
    // A leading zero is refused, so "F0" and "F01" are no keys.
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F' || code[1] == '0') return 0;
    int32_t n = 0;
    for (char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // "F12" gives 12, while "F13" gives 0.
    return n <= 12 ? n : 0;
}

// Left and right modifiers share one code, as do both Enter keys, so callers cannot tell them
// apart.
constexpr std::array<std::pair<std::string_view, int32_t>, 31> Named{{
    {"Escape", VK_ESCAPE},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Space", VK_SPACE},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
}};

}  // namespace

int32_t VirtualKeyFromCode(std::string_view code) {
    // Zero means no match; even the character '0' is 48, so "Digit0" still counts as found.
    if (const char c = Suffix(code, "Key", 'A', 'Z')) return c;
    if (const char c = Suffix(code, "Digit", '0', '9')) return c;
    if (const char c = Suffix(code, "Numpad", '0', '9')) return VK_NUMPAD0 + (c - '0');
    // Numbers start at 1: "F12" gives 0x70 + 12 - 1 = 0x7B.
    if (const int32_t f = FunctionKeyNumber(code)) return VK_F1 + f - 1;
    for (const auto& [name, key] : Named) {
        if (code == name) return key;
    }
    return 0;
}
