// Reading UTF-8: well-formed characters of every length, and each kind of ill-formed sequence
// replaced by one U+FFFD with reading resumed at the right byte.
#include "gfx/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// NextCharacter moves pos past what it has read. The loop ends only because each call takes at
// least one byte, ill-formed or not.
std::u32string Read(std::string_view text) {
    std::u32string out;
    size_t pos = 0;
    while (pos < text.size()) out += NextCharacter(text, pos);
    return out;
}

// A sequence cut short becomes one U+FFFD for the part that was good so far: E2 82 at the end
// gives one. Where the second byte can never follow the lead, each byte is replaced by itself: E0
// 80 AF gives three.
TEST(Utf8, CharactersAndReplacements) {
    const struct {
        const char* Name;
        // A std::string and not a char pointer, so the last row can hold a NUL and still be three
        // bytes long.
        std::string Bytes;
        std::u32string Expected;
    } cases[] = {
        {"ASCII", "Az 09~", U"Az 09~"},
        {"two bytes", "\xC3\xA9\xCE\xBB", U"\u00E9\u03BB"},
        {"three bytes", "\xE2\x82\xAC\xEF\xBF\xBD", U"\u20AC\uFFFD"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"the last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"a stray continuation byte", "a\x80z", U"a\uFFFDz"},
        {"a lead cut short by ASCII", "\xC3(", U"\uFFFD("},
        {"a lead cut short by the end", "ok\xE2\x82", U"ok\uFFFD"},
        {"overlong two bytes", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes never used", "\xFE\xFF", U"\uFFFD\uFFFD"},
        {"a lead followed by a lead", "\xE2\xC3\xA9", U"\uFFFD\u00E9"},
        {"a NUL inside", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.Bytes), c.Expected) << c.Name;
}

}  // namespace
