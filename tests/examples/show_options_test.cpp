/*
 * Checks how the show's command line is read: accepted arguments give a set of options, refused
 * ones give no value and an exact message for the user.
 */
#include "show_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list holds the options alone, without a program name in front.
std::optional<TShowOptions> Parse(std::vector<const char*> args, std::string& error) {
    return ParseShowOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(ShowOptions, Accepted) {
    std::string error;
    auto o = Parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Frames, 0);
    EXPECT_EQ(o->Sprites, 100);
    // FixedCount tells a count the user gave from the default of 100; below, it is true even for a
    // given count of 0.
    EXPECT_FALSE(o->FixedCount);

    o = Parse({"--frames", "300", "--sprites", "0"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->Frames, 300);
    EXPECT_EQ(o->Sprites, 0);
    EXPECT_TRUE(o->FixedCount);

    o = Parse({"--help"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->Help);
}

TEST(ShowOptions, RefusedInPlainWords) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // 0 frames is the default but cannot be asked for, while 0 sprites can. The text must be a
    // number to its end, so "12x" is refused, not read as 12.
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--frames"}, "--frames needs a number after it"},
        {{"--frames", "0"}, "--frames takes a whole number from 1 to 1000000000, not '0'"},
        {{"--frames", "12x"}, "--frames takes a whole number from 1 to 1000000000, not '12x'"},
        {{"--frames", ""}, "--frames takes a whole number from 1 to 1000000000, not ''"},
        {{"--sprites", "-1"}, "--sprites takes a whole number from 0 to 200000, not '-1'"},
        {{"--sprites", "200001"}, "--sprites takes a whole number from 0 to 200000, not '200001'"},
        {{"--sprites", "99999999999"},
         "--sprites takes a whole number from 0 to 200000, not '99999999999'"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier message from passing for this one.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
