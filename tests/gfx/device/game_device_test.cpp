// TGameDevice through the software Direct3D 9: each blend kind over a known background, and the
// pixels lines, polylines and rectangle outlines light.
#include "gfx/game_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/window.h"

namespace {

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 32;
// Opaque black. Expected pixels are built by adding colour channels to it, so their alpha is
// always 255.
constexpr TArgb kBlack = 0xFF000000u;

class GameDevicePixels : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(device.Init(kWidth, kHeight, 32, false)); }
    void TearDown() override { device.Shutdown(); }

    // Ends the scene, presents it and hands back what the window received. The caller must have
    // begun a scene, and drawing done after this call is not part of that frame.
    const TFrame& Finish() {
        EXPECT_TRUE(device.EndScene());
        EXPECT_TRUE(device.Present());
        return window.LastFrame();
    }

    TWindow window{RECT{0, 0, 640, 480}};
    TGameDevice device{&window};
};

// round(x f / 255) in exact integers.
int32_t Term(int32_t x, int32_t f) {
    // Adding half the divisor before dividing rounds to nearest: for 200 and 128, (51200 + 255) /
    // 510 = 100, where the exact value is 100.39. A tie cannot occur, because 255 is odd.
    return (2 * x * f + 255) / 510;
}

// One channel of colour c with alpha a drawn over background channel d in each kind.
int32_t KindChannel(TBlendKind kind, int32_t c, int32_t a, int32_t d) {
    switch (kind) {
        case TBlendKind::Opaque:
        case TBlendKind::AlphaTest:
            // The alpha test keeps or drops a pixel whole and mixes nothing; the test colour's
            // alpha of 128 passes it.
            return c;
        case TBlendKind::Alpha:
            // The two products are rounded separately and then added. For red, 200 at alpha 128
            // over 100 gives 100 + 50 = 150.
            return Term(c, a) + Term(d, 255 - a);
        case TBlendKind::Additive:
            return std::min(255, Term(c, a) + d);
        case TBlendKind::Multiply:
            // Alpha plays no part: 200 over 100 gives 78.
            return Term(c, d);
        case TBlendKind::Screen:
            // The background is weakened by the colour itself, not by its alpha: 200 + Term(100,
            // 55) = 200 + 22 = 222.
            return std::min(255, c + Term(d, 255 - c));
        case TBlendKind::Subtract:
            // The colour is taken from the background, not the other way round, and stops at 0:
            // red gives 100 - 100 = 0 and green 180 - 50 = 130.
            return std::max(0, d - Term(c, a));
        case TBlendKind::Min:
            return std::min(c, d);
        case TBlendKind::Max:
            return std::max(c, d);
        default:  // Premultiplied
            // The colour is added at full strength because its alpha counts as already multiplied
            // in: 200 + 50 = 250 for red. A kind added to the enumeration without a case of its
            // own would also be given this rule.
            return std::min(255, c + Term(d, 255 - a));
    }
}

// Every kind, each set after another kind (so each undoes what the one before set), over a
// background of 100, 180 and 30 in a colour of alpha 128, lighter in red and blue, darker in green.
TEST_F(GameDevicePixels, EachBlendKindMeetsTheBackBufferByItsRule) {
    // Alpha, Additive and Opaque come up twice, each time after a different kind, so a blend
    // operation or factor left over from the kind before would show.
    const TBlendKind kinds[] = {
        TBlendKind::Additive, TBlendKind::Alpha,    TBlendKind::Multiply,      TBlendKind::Opaque,
        TBlendKind::Screen,   TBlendKind::Subtract, TBlendKind::AlphaTest,     TBlendKind::Min,
        TBlendKind::Max,      TBlendKind::Alpha,    TBlendKind::Premultiplied, TBlendKind::Additive,
        TBlendKind::Opaque};
    constexpr TArgb kBackground = 0xFF64B41Eu;  // 100, 180, 30
    constexpr TArgb kColor = 0x80C86432u;       // alpha 128; 200, 100, 50
    // Covers the pixels from 4 to 11 both ways, which puts the probe at 8, 8 well inside and the
    // one at 2, 2 outside.
    const TFloatPoint square[4] = {{4, 4}, {12, 4}, {12, 12}, {4, 12}};
    for (const TBlendKind kind : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind));
        // Each round starts from the plain background, so no kind is blended over the result of
        // the previous one.
        ASSERT_TRUE(device.Clear(kBackground));
        ASSERT_TRUE(device.BeginScene());
        device.SetBlend(kind);
        EXPECT_EQ(device.Blend(), kind);
        ASSERT_TRUE(device.FillPolygon(kColor, square, 4));
        const TFrame& f = Finish();
        TArgb expected = kBlack;
        for (int shift : {16, 8, 0}) {
            const auto ch = [shift](TArgb v) { return static_cast<int32_t>((v >> shift) & 255); };
            expected |= static_cast<TArgb>(KindChannel(kind, ch(kColor), 128, ch(kBackground)))
                        << shift;
        }
        EXPECT_EQ(f.Argb(8, 8), expected);
        EXPECT_EQ(f.Argb(2, 2), kBackground);
    }
}

// The contract's SetBlendMode after a kind with other factors blends by its own rule again.
TEST_F(GameDevicePixels, SetBlendModeAfterAdditiveBlendsWithAlphaAgain) {
    constexpr TArgb kBackground = 0xFF64B41Eu;  // 100, 180, 30
    constexpr TArgb kColor = 0x80C86432u;       // alpha 128; 200, 100, 50
    const TFloatPoint square[4] = {{4, 4}, {12, 4}, {12, 12}, {4, 12}};
    ASSERT_TRUE(device.Clear(kBackground));
    ASSERT_TRUE(device.BeginScene());
    device.SetBlend(TBlendKind::Additive);
    // Switching blending on is not enough here; the factors must be set back as well. With
    // Additive's factors still in place red would be 100 + 100 = 200 instead of 150.
    device.SetBlendMode(2);
    EXPECT_EQ(device.Blend(), TBlendKind::Alpha);
    ASSERT_TRUE(device.FillPolygon(kColor, square, 4));
    const TFrame& f = Finish();
    TArgb expected = kBlack;
    for (int shift : {16, 8, 0}) {
        const auto ch = [shift](TArgb v) { return static_cast<int32_t>((v >> shift) & 255); };
        expected |=
            static_cast<TArgb>(KindChannel(TBlendKind::Alpha, ch(kColor), 128, ch(kBackground)))
            << shift;
    }
    EXPECT_EQ(f.Argb(8, 8), expected);
}

// Pixels lit by the drawing, each counted by the 0x20 that additive blending adds per hit.
std::string HitsDiffer(const TFrame& f, const std::vector<std::pair<int32_t, int32_t>>& lit) {
    // Scans row by row and describes the first pixel that is wrong, or returns an empty string
    // when all match. The value reported is the blue channel: 32 is one hit, 64 is two, 0 is none.
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool expected = std::find(lit.begin(), lit.end(), std::pair{x, y}) != lit.end();
            const TArgb want = expected ? 0xFF202020u : kBlack;
            if (f.Argb(x, y) != want)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       std::to_string(f.Argb(x, y) & 255);
        }
    return "";
}

TEST_F(GameDevicePixels, LinesPolylinesAndOutlinesLightEachPixelOnce) {
    constexpr TArgb kStep = 0xFF202020u;
    struct TCase {
        const char* What;
        std::vector<TColorPoint> Line;  // two points: DrawLine; more: DrawLines; empty: outline
        int32_t X, Y, W, H;
        std::vector<std::pair<int32_t, int32_t>> Lit;
    };
    std::vector<TCase> cases;
    {
        TCase c{"a line, both ends lit", {{2, 3, kStep}, {9, 3, kStep}}, 0, 0, 0, 0, {}};
        for (int32_t x = 2; x <= 9; ++x) c.Lit.push_back({x, 3});
        cases.push_back(c);
    }
    {
        TCase c{"a diagonal line upwards", {{9, 9, kStep}, {3, 3, kStep}}, 0, 0, 0, 0, {}};
        for (int32_t i = 3; i <= 9; ++i) c.Lit.push_back({i, i});
        cases.push_back(c);
    }
    {
        TCase c{"a polyline turning back on itself",
                {{2, 20, kStep}, {12, 20, kStep}, {12, 28, kStep}, {6, 28, kStep}},
                0,
                0,
                0,
                0,
                {}};
        // Each corner is listed in one segment alone: the first loop stops before x = 12, the
        // second before y = 28, and the last includes both its ends. A device that drew the joints
        // twice would leave 0x40 there.
        for (int32_t x = 2; x < 12; ++x) c.Lit.push_back({x, 20});
        for (int32_t y = 20; y < 28; ++y) c.Lit.push_back({12, y});
        for (int32_t x = 6; x <= 12; ++x) c.Lit.push_back({x, 28});
        cases.push_back(c);
    }
    {
        TCase c{"an outline", {}, 5, 6, 7, 4, {}};
        // Width 7 from 5 covers columns 5 to 11 and height 4 from 6 covers rows 6 to 9. The sides
        // take rows 7 and 8 only, as the corners belong to top and bottom, for 14 + 4 = 18 pixels.
        for (int32_t x = 5; x < 12; ++x) c.Lit.insert(c.Lit.end(), {{x, 6}, {x, 9}});
        for (int32_t y = 7; y < 9; ++y) c.Lit.insert(c.Lit.end(), {{5, y}, {11, y}});
        cases.push_back(c);
    }
    // With a height of 1 the top and bottom edges fall on the same row, which must still be lit
    // just once.
    cases.push_back({"an outline one pixel high",
                     {},
                     20,
                     2,
                     5,
                     1,
                     {{20, 2}, {21, 2}, {22, 2}, {23, 2}, {24, 2}}});
    cases.push_back({"an outline of one pixel", {}, 30, 30, 1, 1, {{30, 30}}});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Additive blending would otherwise add this case's hits to those of the case before.
        ASSERT_TRUE(device.Clear(kBlack));
        ASSERT_TRUE(device.BeginScene());
        device.SetBlend(TBlendKind::Additive);
        if (c.Line.size() == 2)
            ASSERT_TRUE(device.DrawLine(c.Line[0].X, c.Line[0].Y, c.Line[1].X, c.Line[1].Y,
                                        c.Line[0].Color, c.Line[1].Color));
        else if (!c.Line.empty())
            ASSERT_TRUE(device.DrawLines(c.Line));
        else
            ASSERT_TRUE(device.DrawRectOutline(c.X, c.Y, c.W, c.H, kStep, kStep, kStep, kStep));
        ASSERT_EQ(HitsDiffer(Finish(), c.Lit), "");
    }
    // Refused input: an outline without width, and a polyline of a single point, which has no
    // segment.
    EXPECT_FALSE(device.DrawRectOutline(1, 1, 0, 5, kStep, kStep, kStep, kStep));
    EXPECT_FALSE(device.DrawLines(std::vector<TColorPoint>{{1, 1, kStep}}));
}

// The corners of an outline take their own colours, the sides run between them.
TEST_F(GameDevicePixels, OutlineColoursRunBetweenTheCorners) {
    ASSERT_TRUE(device.Clear(kBlack));
    ASSERT_TRUE(device.BeginScene());
    // The colours go round clockwise from the top left. The far corner is the last pixel inside
    // the size: 2 + 11 - 1 = 12 across and 2 + 6 - 1 = 7 down.
    ASSERT_TRUE(
        device.DrawRectOutline(2, 2, 11, 6, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu));
    const TFrame& f = Finish();
    EXPECT_EQ(f.Argb(2, 2), 0xFFFF0000u);
    EXPECT_EQ(f.Argb(12, 2), 0xFF00FF00u);
    EXPECT_EQ(f.Argb(12, 7), 0xFF0000FFu);
    EXPECT_EQ(f.Argb(2, 7), 0xFFFFFFFFu);
    EXPECT_EQ(f.Argb(7, 2), 0xFF808000u);  // halfway along the top: 127.5 rounds up
    EXPECT_EQ(f.Argb(5, 5), kBlack);       // inside
}

TEST(GameDeviceWithoutDirect3D, DrawsNothingAndSaysSo) {
    TWindow window{RECT{0, 0, 64, 48}};
    TGameDevice device{&window};
    device.SetBlend(TBlendKind::Additive);
    // Init was never called, so the kind asked for is not taken and the device keeps reporting the
    // one it started with.
    EXPECT_EQ(device.Blend(), TBlendKind::Opaque);
    EXPECT_FALSE(device.DrawLine(0, 0, 4, 4, kBlack, kBlack));
    EXPECT_FALSE(device.DrawRectOutline(0, 0, 4, 4, kBlack, kBlack, kBlack, kBlack));
}

}  // namespace
