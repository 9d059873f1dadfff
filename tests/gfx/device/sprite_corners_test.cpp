// Corner positions of sprite quads against the worked examples (five decimals).
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>

#include "gfx/d3d_device_sprite.h"

namespace {

// A five-decimal figure stands for every value within half a unit of its last decimal.
constexpr double kFiveDecimals = 0.5e-5;

struct TPoint {
    double X, Y;
};

struct TCornerCase {
    const char* Name;
    int32_t X, Y, W, H;  // as given to DrawSprite
    uint8_t Centered;
    int32_t Angle;
    int32_t Scale;
    std::array<TPoint, 4> Expected;
};

const TCornerCase kCornerCases[] = {
    {"upright tile",
     48,
     72,
     24,
     24,
     0,
     0,
     100,
     {{{47.5, 71.5}, {71.5, 71.5}, {71.5, 95.5}, {47.5, 95.5}}}},
    {"turned 90 about the corner",
     100,
     100,
     24,
     24,
     0,
     90,
     100,
     {{{99.5, 99.5}, {99.5, 75.5}, {123.54164, 75.45836}, {123.5, 99.5}}}},
    {"turned 90 about the centre",
     100,
     100,
     24,
     24,
     1,
     90,
     100,
     {{{87.47918, 111.52082},
       {87.47918, 87.47918},
       {111.52082, 87.47918},
       {111.52082, 111.52082}}}},
    {"32x16 turned 30 about the centre",
     100,
     100,
     32,
     16,
     1,
     30,
     100,
     {{{81.52466, 100.44205},
       {109.30350, 84.40394},
       {117.47534, 98.55795},
       {89.69650, 114.59606}}}},
    {"doubled about the centre",
     100,
     100,
     24,
     24,
     1,
     0,
     200,
     {{{75.5, 75.5}, {123.5, 75.5}, {123.5, 123.5}, {75.5, 123.5}}}},
    // 360 takes the turned path: the far corner lies at the whole-pixel distance 34.
    {"turned 360 about the corner",
     100,
     100,
     24,
     24,
     0,
     360,
     100,
     {{{99.5, 99.5}, {123.5, 99.5}, {123.54164, 123.54164}, {99.5, 123.5}}}},
    {"scale 0 collapses onto the anchor",
     100,
     100,
     24,
     24,
     0,
     0,
     0,
     {{{99.5, 99.5}, {99.5, 99.5}, {99.5, 99.5}, {99.5, 99.5}}}},
};

void PrintTo(const TCornerCase& c, std::ostream* os) {
    *os << c.Name;
}

class SpriteCornersTest : public ::testing::TestWithParam<TCornerCase> {};

TEST_P(SpriteCornersTest, MatchTheWorkedExample) {
    const TCornerCase& c = GetParam();
    const std::array<TFloatPoint, 4> P =
        SpriteCorners(c.X - 0.5f, c.Y - 0.5f, static_cast<float>(c.W), static_cast<float>(c.H),
                      c.Centered, c.Angle, c.Scale);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(P[i].X, c.Expected[i].X, kFiveDecimals) << "P" << i << ".X";
        EXPECT_NEAR(P[i].Y, c.Expected[i].Y, kFiveDecimals) << "P" << i << ".Y";
    }
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, SpriteCornersTest, ::testing::ValuesIn(kCornerCases),
                         [](const auto& info) {
                             std::string name = info.param.Name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// The corners of a sprite do not hang on the sprites drawn before it: sizes that share a width
// or a height, mixed with anchors and angles as a frame mixes them, give in one run exactly the
// corners each gives first thing on a thread of its own.
TEST(SpriteCorners, DoNotDependOnTheSpritesBefore) {
    struct TSprite {
        float W, H;
        uint8_t Centered;
        int32_t Angle, Scale;
    };
    const TSprite kSprites[] = {{24, 24, 1, 30, 100}, {24, 16, 1, 30, 100}, {16, 24, 1, 30, 100},
                                {24, 16, 0, 45, 150}, {24, 16, 1, 300, 75}, {32, 16, 1, 30, 100},
                                {24, 24, 1, 30, 100}, {0, 0, 1, 10, 100},   {-0.0f, 0, 1, 10, 100},
                                {24, 16, 1, 0, 100},  {16, 24, 1, 200, 50}, {24, 24, 1, 91, 100}};
    const auto corners = [](const TSprite& s) {
        return SpriteCorners(100.5f, 50.5f, s.W, s.H, s.Centered, s.Angle, s.Scale);
    };
    for (int round = 0; round < 2; ++round) {
        for (const TSprite& s : kSprites) {
            std::array<TFloatPoint, 4> first{};
            std::thread([&] { first = corners(s); }).join();
            const std::array<TFloatPoint, 4> now = corners(s);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(std::bit_cast<uint32_t>(now[i].X), std::bit_cast<uint32_t>(first[i].X))
                    << s.W << " x " << s.H << " at " << s.Angle << ", P" << i << ".X";
                EXPECT_EQ(std::bit_cast<uint32_t>(now[i].Y), std::bit_cast<uint32_t>(first[i].Y))
                    << s.W << " x " << s.H << " at " << s.Angle << ", P" << i << ".Y";
            }
        }
    }
}

// Turned about its centre, a sprite scales the half diagonal after rounding it: 24 x 24 at 50 %
// has its corners 8.5 pixels from the centre (17 x 50 / 100), not 8 (8.49 rounded).
TEST(SpriteCorners, CentredTurnScalesTheRoundedHalfDiagonal) {
    const std::array<TFloatPoint, 4> P = SpriteCorners(99.5f, 99.5f, 24, 24, 1, 90, 50);
    for (int i = 0; i < 4; ++i) {
        // The table sine and cosine of 45 degrees (0.707107) put the corner at R x 1.0000003.
        const double d = std::hypot(P[i].X - 99.5, P[i].Y - 99.5);
        EXPECT_NEAR(d, 8.5 * 0.707107 * std::sqrt(2.0), 1e-5) << "P" << i;
    }
    // P0 shows the image's top-left pixel: up and to the left of the centre turned by 90
    // degrees counter-clockwise is down and to the left.
    EXPECT_LT(P[0].X, 99.5f);
    EXPECT_GT(P[0].Y, 99.5f);
}

}  // namespace
