/*
 * Checks the string helpers at their edges: empty strings, missing matches, embedded zero bytes
 * and bytes outside ASCII.
 */
#include "util/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractFileExt, TakesTheTextFromTheLastFullStopAfterBackslashAndColon) {
    struct Case {
        const char* name;
        const char* ext;
    };
    // The extension keeps its full stop, and a backslash or colon after the last full stop means
    // there is none: a.b:c gives an empty string.
    const Case cases[] = {
        {"./tiles.bmp", ".bmp"},
        {"photo.JPG", ".JPG"},
        {"name.", "."},
        {"file", ""},
        {"C:\\dir.d\\file", ""},
        {"C:file", ""},
        {"a.b:c", ""},
        {"./dir.d/file", ".d/file"},  // '/' is no delimiter
        {"", ""},
        {"archive.tar.gz", ".gz"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
}

TEST(LastDelimiter, CountsFromOneAndSkipsZeroBytes) {
    // Positions are 1-based, so the colon in a:b is at 2 and 0 is free to mean not found.
    EXPECT_EQ(LastDelimiter(".\\:", "a:b"), 2);
    EXPECT_EQ(LastDelimiter(".\\:", ""), 0);
    EXPECT_EQ(LastDelimiter(".\\:", "abc"), 0);
    // A zero byte inside the string is never taken for a delimiter, although StrScan finds the
    // delimiter string's terminator for it.
    EXPECT_EQ(LastDelimiter(".\\:", std::string("a.b\0c", 5)), 2);
}

TEST(LowerCase, LowersOnlyAsciiCapitals) {
    EXPECT_EQ(LowerCase("Photo.JPG"), "photo.jpg");
    // These signs are the direct neighbours of A to Z and a to z in ASCII, so a range off by one
    // would change them.
    EXPECT_EQ(LowerCase("@[`{AZaz"), "@[`{azaz");
    const std::string high = "\xC4\xD6\xDC\x80\xFF";
    EXPECT_EQ(LowerCase(high), high);
}

TEST(StrScan, FindsTheTerminatorForTheZeroCharacter) {
    const char text[] = "abc";
    EXPECT_EQ(StrScan(text, '\0'), text + 3);
    EXPECT_EQ(StrScan(text, 'b'), text + 1);
    EXPECT_EQ(StrScan(text, 'x'), nullptr);
}

}  // namespace
