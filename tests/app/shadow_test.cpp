#include "app/shadow.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Quad = std::array<TFloatPoint, 4>;

// The wall cell from (24, 24) to (48, 48) lit from around it.
TEST(CalcShadow, PicksTheOutlineCornersAndPushesThemAway) {
    struct Case {
        int32_t lx, ly;
        Quad expected;
    };
    const Case cases[] = {
        // right of and below: region 0
        {100, 100, {{{24, 48}, {-113900, -77900}, {-77900, -113900}, {48, 24}}}},
        // on the line of the right edge counts as within the span: region 1
        {48, 100, {{{24, 48}, {-35952, -77900}, {48, -77900}, {48, 48}}}},
        // above: region 7
        {36, 0, {{{24, 24}, {-17964, 36000}, {18036, 36000}, {48, 24}}}},
        // left: region 5
        {10, 36, {{{24, 24}, {21010, -17964}, {21010, 18036}, {24, 48}}}},
        // left of and above: region 8
        {0, 0, {{{24, 48}, {36000, 72000}, {72000, 36000}, {48, 24}}}},
        // left of and below: region 2
        {0, 100, {{{24, 24}, {36000, -113900}, {72000, -77900}, {48, 48}}}},
        // right, within the vertical span: region 3
        {100, 24, {{{48, 24}, {-77900, 24}, {-77900, 36024}, {48, 48}}}},
        // right of and above: region 6
        {100, 0, {{{24, 24}, {-113900, 36000}, {-77900, 72000}, {48, 48}}}},
    };
    for (const Case& c : cases) {
        Quad q{};
        CalcShadow(c.lx, c.ly, 24, 24, 48, 48, q);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(q[i].X, c.expected[i].X) << c.lx << "," << c.ly << " point " << i;
            EXPECT_EQ(q[i].Y, c.expected[i].Y) << c.lx << "," << c.ly << " point " << i;
        }
    }
}

TEST(CalcShadow, InsideKeepsTheOldCornersAndRecomputesTheirExtrusions) {
    Quad q = {{{30, 40}, {0, 0}, {0, 0}, {40, 30}}};
    CalcShadow(36, 36, 24, 24, 48, 48, q);
    EXPECT_EQ(q[0].X, 30);
    EXPECT_EQ(q[0].Y, 40);
    EXPECT_EQ(q[3].X, 40);
    EXPECT_EQ(q[3].Y, 30);
    EXPECT_EQ(q[1].X, (30 - 36) * 1500 + 36);
    EXPECT_EQ(q[1].Y, (40 - 36) * 1500 + 36);
    EXPECT_EQ(q[2].X, (40 - 36) * 1500 + 36);
    EXPECT_EQ(q[2].Y, (30 - 36) * 1500 + 36);
}

// (corner - light) * 1500 + light is rounded to single precision once. Rounding the product to
// single first and adding the light after gives another value here.
TEST(CalcShadow, RoundsTheExtrusionOnce) {
    Quad q{};
    const float left = 24.844024658203125f;
    CalcShadow(3, 36, left, 24, 48, 48, q);  // region 5: corners (Left, Top), (Left, Bottom)
    EXPECT_EQ(q[1].X, 32769.03515625f);      // rounding the product first gives 32769.0390625
    EXPECT_EQ(q[0].X, left);
}

TEST(CalcShadow, WritesNothingIntoAShortArray) {
    std::array<TFloatPoint, 4> storage = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
    CalcShadow(0, 0, 24, 24, 48, 48, std::span<TFloatPoint>(storage.data(), 3));
    EXPECT_EQ(storage[0].X, 1);
    EXPECT_EQ(storage[2].Y, 6);
}

}  // namespace
