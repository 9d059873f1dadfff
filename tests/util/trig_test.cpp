/*
 * Checks the sine table entry by entry, then the functions that take whole degrees, SinDeg and
 * CosDeg, and last ArcTan2. Comparisons are exact, so a change in the last bit of a result fails.
 */
#include "util/trig.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

namespace {

// The value the entry must hold: the float nearest to the listed six-decimal number.
TEST(SinTable, HoldsTheListedValuesIncludingTheEightLowEntries) {
    struct Case {
        int degrees;
        double listed;
    };
    const Case cases[] = {
        {0, 0.0},       {1, 0.017452},  {30, 0.5},      {45, 0.707107}, {89, 0.999848},
        {90, 1.0},      {28, 0.469471}, {49, 0.754709}, {53, 0.798635}, {56, 0.829037},
        {57, 0.838670}, {63, 0.891006}, {71, 0.945518}, {72, 0.951056},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SinTable[c.degrees], static_cast<float>(c.listed)) << c.degrees;
    }
    // The low entries differ from the correctly rounded sine by one millionth.
    EXPECT_NE(SinTable[28], static_cast<float>(0.469472));
    // Negative zero compares equal to zero, so the sign bit needs a check of its own.
    EXPECT_FALSE(std::signbit(SinTable[0]));
}

// Both candidates are cast to float before the exact comparison, since the table holds floats. At
// 28 degrees the rounded sine is 0.469472 and the entry is 0.469471, so the second candidate
// matches.
TEST(SinTable, EveryEntryIsTheSixDecimalSineOrOneMillionthBelow) {
    for (int k = 0; k <= 90; ++k) {
        const double rounded = std::round(std::sin(k * std::numbers::pi / 180.0) * 1e6) / 1e6;
        const float entry = SinTable[k];
        EXPECT_TRUE(entry == static_cast<float>(rounded) ||
                    entry == static_cast<float>(rounded - 1e-6))
            << k;
    }
}

TEST(SinDeg, FoldsEveryQuadrantWithoutNegativeZero) {
    struct Case {
        int32_t angle;
        float expected;
    };
    // The expected values are table entries with a sign: 91 folds to the entry for 89, and 181 to
    // the entry for 1, negated. -450 is -90 after one full turn.
    const Case cases[] = {
        {0, 0.0f},
        {30, 0.5f},
        {90, 1.0f},
        {91, 0.999848f},
        {180, 0.0f},
        {181, -0.017452f},
        {270, -1.0f},
        {359, -0.017452f},
        {360, 0.0f},
        {-1, -0.017452f},
        {-90, -1.0f},
        {-450, -1.0f},
        {720 + 30, 0.5f},
        {-360 * 5, 0.0f},
        // The extremes of the 32-bit range fold to 232 and 127 degrees.
        {INT_MIN, -0.788011f},
        {INT_MAX, 0.798635f},
    };
    for (const Case& c : cases) {
        const float s = SinDeg(c.angle);
        EXPECT_EQ(s, c.expected) << c.angle;
        if (s == 0.0f) {
            EXPECT_FALSE(std::signbit(s)) << c.angle;
        }
    }
}

// The sine is taken 90 degrees further on, so 60 gives the sine of 150, which is 0.5. For INT_MAX
// the sum wraps by 2^32, which is not a whole number of turns, so the test pins the wrapped angle,
// equal to 321 degrees.
TEST(CosDeg, IsTheSineNinetyDegreesOn) {
    struct Case {
        int32_t angle;
        float expected;
    };
    const Case cases[] = {{0, 1.0f}, {90, 0.0f}, {180, -1.0f}, {-90, 0.0f}, {60, 0.5f}};
    for (const Case& c : cases) {
        const float v = CosDeg(c.angle);
        EXPECT_EQ(v, c.expected) << c.angle;
        if (v == 0.0f) {
            EXPECT_FALSE(std::signbit(v)) << c.angle;
        }
    }
    // INT_MAX + 90 wraps to INT_MIN + 89 instead of overflowing.
    EXPECT_EQ(CosDeg(INT_MAX), SinDeg(INT_MIN + 89));
}

// The first argument is y and the second x, and the signs of both choose the quadrant: (-1, -1)
// gives -3/4 pi, where the quotient alone would give pi/4.
TEST(ArcTan2, PlacesTheAngleInItsQuadrantInExtendedPrecision) {
    const long double pi = std::numbers::pi_v<long double>;
    EXPECT_EQ(ArcTan2(0.0L, -1.0L), pi);
    EXPECT_EQ(ArcTan2(1.0L, 0.0L), pi / 2);
    EXPECT_EQ(ArcTan2(-1.0L, 1.0L), -pi / 4);
    EXPECT_EQ(ArcTan2(-1.0L, -1.0L), -3 * pi / 4);
}

}  // namespace
