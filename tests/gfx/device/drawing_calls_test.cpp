// The drawing operations as the vertices and calls they hand to Direct3D, observed through the
// recording stand-in.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/d3d_device.h"
#include "platform/windows/window.h"
#include "tests/support/recording_d3d9.h"

namespace {

using recording_d3d9::TDraw;
using recording_d3d9::TRecorder;
using Lines = std::vector<std::string>;

// Half a unit in the fifth decimal, since the turned sprite's expected corners are written out to
// five decimals. Texture coordinates get a tighter bound of their own in ExpectCorners.
constexpr double kFiveDecimals = 0.5e-5;

// The expected position and texture coordinates of one corner.
struct TCorner {
    double X, Y, U, V;
};

// The recorder is declared before the device, so it is destroyed after it and still exists while
// the device drops its references. SetUp creates the sheet first and the image second, which is
// why the recorded lines call them tex1 and tex2; swapping the two calls would break the expected
// lines.
class DeviceDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        rec.NameWindow(&window, "window");
        ASSERT_TRUE(device.Init(640, 480, 16, true));
        sheet = device.CreateTexture(512, 512);  // 512 x 512 allocated
        image = device.CreateTexture(300, 20);   // 512 x 32 allocated
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(image, nullptr);
        // Drops the calls of Init and of the two creations, so a test can compare the complete log
        // with the calls it makes itself.
        rec.ClearLog();
    }
    void TearDown() override {
        device.FreeTexture(sheet);
        device.FreeTexture(image);
    }

    // The one draw since the log was cleared, with its calls.
    const TDraw& OnlyDraw() {
        // A wrong count is reported without stopping here, so at() matters: with no draw recorded
        // it throws, which fails the test, where plain indexing would read past an empty vector.
        EXPECT_EQ(rec.Draws.size(), 1u);
        return rec.Draws.at(0);
    }

    // Works for both textured vertex types because it touches nothing but X, Y, U, V and RHW. The
    // size assertion leaves this helper alone, so a test calling it carries on after a failure.
    template <class V>
    void ExpectCorners(const std::vector<V>& v, const TCorner (&expected)[4]) {
        ASSERT_EQ(v.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(v[i].X, expected[i].X, kFiveDecimals) << "corner " << i;
            EXPECT_NEAR(v[i].Y, expected[i].Y, kFiveDecimals) << "corner " << i;
            EXPECT_NEAR(v[i].U, expected[i].U, 1e-7) << "corner " << i;
            EXPECT_NEAR(v[i].V, expected[i].V, 1e-7) << "corner " << i;
            EXPECT_EQ(v[i].RHW, 1.0f) << "corner " << i;
        }
    }

    TRecorder rec;
    TWindow window{RECT{0, 0, 640, 480}};
    TD3DDevice device{&window};
    PTextureInfo sheet = nullptr;
    PTextureInfo image = nullptr;
};

TEST_F(DeviceDrawing, ClearRectClearsTheRectangleFromCornerToCorner) {
    EXPECT_TRUE(device.ClearRect(0x80FF0000u, 10, 20, 30, 40));
    // The far corner wraps on 32 bits rather than overflowing.
    EXPECT_TRUE(device.ClearRect(0xFF000000u, INT_MAX, 0, 1, 5));
    // The recorded rectangle holds corners, not a size: 10 + 30 = 40 and 20 + 40 = 60. In the
    // second call 2147483647 + 1 becomes -2147483648, while the bottom edge is plainly 0 + 5.
    EXPECT_EQ(rec.Calls, (Lines{"Clear(1, {10, 20, 40, 60}, 1, 0x80FF0000, 1, 0)",
                                "Clear(1, {2147483647, 0, -2147483648, 5}, 1, 0xFF000000, 1, 0)"}));
}

TEST_F(DeviceDrawing, FillPolygonSendsThePointsUnshiftedAsAFan) {
    // The quarter pixel is exact in a float, so the points can be compared for equality below. A
    // half-pixel shift such as the textured draws apply would show at once.
    const TFloatPoint quad[4] = {{10, 20}, {30.25f, 20}, {30.25f, 40}, {10, 40}};
    device.DrawTexture(0, 0, sheet, 0, 0, 0, 0);  // something bound, to be unbound
    rec.ClearLog();

    ASSERT_TRUE(device.FillPolygon(0xFF0000FFu, quad, 4));
    // The texture has to go first, because Init sets stage 0 to multiply texture by vertex colour
    // and a bound sheet would alter the fill. Four points give 4 - 2 = 2 triangles.
    EXPECT_EQ(rec.Calls,
              (Lines{"SetTexture(0, nil)", "SetFVF(0x44)", "DrawPrimitiveUP(6, 2, vertices, 20)"}));
    const TDraw& draw = OnlyDraw();
    EXPECT_EQ(draw.Stride, sizeof(TColorVertex));
    const std::vector<TColorVertex> v = draw.As<TColorVertex>();
    ASSERT_EQ(v.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].X, quad[i].X);
        EXPECT_EQ(v[i].Y, quad[i].Y);
        EXPECT_EQ(v[i].Z, 0.5f);
        EXPECT_EQ(v[i].RHW, 1.0f);
        EXPECT_EQ(v[i].Color, 0xFF0000FFu);
    }

    rec.ClearLog();
    // Takes the first three of the four points, hence one triangle. No SetTexture appears this
    // time, as the previous fill has already left nil bound.
    ASSERT_TRUE(device.FillPolygon(0xFF0000FFu, quad, 3));
    EXPECT_EQ(rec.Calls, (Lines{"SetFVF(0x44)", "DrawPrimitiveUP(6, 1, vertices, 20)"}));
}

// Counts that would read beyond the points given or the polygon's fixed array, or make no
// triangle, draw nothing.
TEST_F(DeviceDrawing, FillPolygonRefusesCountsOutsideItsPoints) {
    // One point more than the largest accepted count, so that 101 is refused because of the limit
    // and not for want of points; 100 of the same points are drawn further down.
    std::vector<TFloatPoint> many(101, TFloatPoint{1, 1});
    const TFloatPoint four[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const struct {
        std::span<const TFloatPoint> Points;
        int32_t Count;
    } cases[] = {{four, 5}, {four, 2}, {four, 0}, {four, -1}, {many, 101}, {{}, 3}};
    for (const auto& c : cases) {
        EXPECT_FALSE(device.FillPolygon(0xFFFFFFFFu, c.Points, c.Count)) << c.Count;
    }
    // The refusal comes before any state is touched: not even the vertex format has been set.
    EXPECT_TRUE(rec.Calls.empty());
    EXPECT_TRUE(device.FillPolygon(0xFFFFFFFFu, many, 100));
    // A fan has two triangles fewer than points: 100 - 2 = 98.
    EXPECT_EQ(OnlyDraw().PrimitiveCount, 98u);
}

TEST_F(DeviceDrawing, FansAreSentUnchanged) {
    const TTexVertex fan[5] = {{1, 2, 0.25f, 1, 0, 0},
                               {3, 4, 0.25f, 1, 1, 0},
                               {5, 6, 0.25f, 1, 1, 1},
                               {7, 8, 0.25f, 1, 0, 1},
                               {9, 10, 0.25f, 1, 0.5f, 0.5f}};
    const TTexColorVertex colorFan[3] = {{1, 2, 0, 1, 0x11223344u, 0, 0},
                                         {3, 4, 0, 1, 0x55667788u, 1, 0},
                                         {5, 6, 0, 1, 0x99AABBCCu, 1, 1}};
    // Both fan calls must still answer true with this failure in place, unlike FillPolygon, which
    // reports the result of its draw.
    rec.Answers.DrawPrimitiveUP = D3DERR_INVALIDCALL;  // not looked at
    EXPECT_TRUE(device.DrawTexFan(sheet, fan));
    EXPECT_TRUE(device.DrawTexColorFan(image, colorFan));
    EXPECT_EQ(rec.Calls, (Lines{"SetTexture(0, tex1)", "SetFVF(0x104)",
                                "DrawPrimitiveUP(6, 3, vertices, 24)", "SetTexture(0, tex2)",
                                "SetFVF(0x144)", "DrawPrimitiveUP(6, 1, vertices, 28)"}));
    ASSERT_EQ(rec.Draws.size(), 2u);
    // The size is asserted first so that memcmp stays within the recorded bytes. Five vertices of
    // 24 bytes make 120, three of 28 make 84, and the comparison also covers the depth of 0.25 and
    // the colours.
    ASSERT_EQ(rec.Draws[0].Bytes.size(), sizeof fan);
    EXPECT_EQ(std::memcmp(rec.Draws[0].Bytes.data(), fan, sizeof fan), 0);
    ASSERT_EQ(rec.Draws[1].Bytes.size(), sizeof colorFan);
    EXPECT_EQ(std::memcmp(rec.Draws[1].Bytes.data(), colorFan, sizeof colorFan), 0);
}

// Fewer than three vertices make no triangle: the texture and format are set, nothing is drawn.
TEST_F(DeviceDrawing, FansOfFewerThanThreeVerticesDrawNothing) {
    const TTexVertex two[2] = {};
    const TTexColorVertex one[1] = {};
    // Too few vertices still count as success here, whereas FillPolygon answers false for two
    // points.
    EXPECT_TRUE(device.DrawTexFan(sheet, two));
    EXPECT_TRUE(device.DrawTexColorFan(sheet, one));
    EXPECT_TRUE(device.DrawTexColorFan(sheet, {}));
    EXPECT_TRUE(rec.Draws.empty());
}

TEST_F(DeviceDrawing, NilTextureMakesNoCallAndKeepsTheBinding) {
    device.DrawTexture(0, 0, sheet, 0, 0, 0, 0);
    rec.ClearLog();
    const TTexVertex fan[3] = {};
    const TTexColorVertex colorFan[3] = {};
    EXPECT_FALSE(device.DrawTexFan(nullptr, fan));
    EXPECT_FALSE(device.DrawTexColorFan(nullptr, colorFan));
    EXPECT_FALSE(device.DrawTexture(0, 0, nullptr, 0, 0, 0, 0));
    EXPECT_FALSE(device.DrawSprite(0, 0, nullptr, 0, 0, 0, 0, 255, 255, 0, 100));
    EXPECT_TRUE(rec.Calls.empty());
    // Had one of the nil calls above changed the binding, this draw would have to begin with
    // SetTexture(0, tex1).
    device.DrawTexture(0, 0, sheet, 0, 0, 0, 0);
    EXPECT_EQ(rec.Calls.at(0), "SetFVF(0x104)");  // still bound: no SetTexture
}

TEST_F(DeviceDrawing, DrawTextureMapsTheSourceRectangleOneToOne) {
    ASSERT_TRUE(device.DrawTexture(48, 72, sheet, 384, 0, 24, 24));
    EXPECT_EQ(rec.Calls, (Lines{"SetTexture(0, tex1)", "SetFVF(0x104)",
                                "DrawPrimitiveUP(6, 2, vertices, 24)"}));
    const std::vector<TTexVertex> v = OnlyDraw().As<TTexVertex>();
    // Direct3D 9 puts pixel centres on whole coordinates, so the quad is moved by half a pixel to
    // lay texels on pixels: 48 - 0.5 = 47.5, and 47.5 + 24 = 71.5. The texture side is 384 / 512 =
    // 0.75 to 408 / 512 = 0.796875, and 24 / 512 = 0.046875 downwards.
    ExpectCorners(v, {{47.5, 71.5, 0.75, 0},
                      {71.5, 71.5, 0.796875, 0},
                      {71.5, 95.5, 0.796875, 0.046875},
                      {47.5, 95.5, 0.75, 0.046875}});
    for (const TTexVertex& t : v) EXPECT_EQ(t.Z, 1.0f);
}

TEST_F(DeviceDrawing, DrawTextureCentredAndWholeImage) {
    device.SetCentered(1);
    ASSERT_TRUE(device.DrawTexture(48, 72, sheet, 384, 0, 24, 24));
    // Centring takes off half the size as well as the half pixel: 48 - 12 - 0.5 = 35.5 and 72 - 12
    // - 0.5 = 59.5. The texture coordinates stay as they were.
    ExpectCorners(OnlyDraw().As<TTexVertex>(), {{35.5, 59.5, 0.75, 0},
                                                {59.5, 59.5, 0.796875, 0},
                                                {59.5, 83.5, 0.796875, 0.046875},
                                                {35.5, 83.5, 0.75, 0.046875}});
    device.SetCentered(0);
    rec.ClearLog();
    // W and H 0: the whole 300 x 20 image of the 512 x 32 texture.
    ASSERT_TRUE(device.DrawTexture(0, 0, image, 0, 0, 0, 0));
    // The coordinates end at the image's edge and not at 1, because the allocation is larger than
    // the image: 300 / 512 = 0.5859375 and 20 / 32 = 0.625.
    ExpectCorners(OnlyDraw().As<TTexVertex>(), {{-0.5, -0.5, 0, 0},
                                                {299.5, -0.5, 300.0 / 512, 0},
                                                {299.5, 19.5, 300.0 / 512, 20.0 / 32},
                                                {-0.5, 19.5, 0, 20.0 / 32}});
}

TEST_F(DeviceDrawing, DrawSpriteBuildsTintedVerticesFromTheCorners) {
    ASSERT_TRUE(device.DrawSprite(48, 72, sheet, 384, 0, 24, 24, 128, 64, 0, 100));
    EXPECT_EQ(rec.Calls, (Lines{"SetTexture(0, tex1)", "SetFVF(0x144)",
                                "DrawPrimitiveUP(6, 2, vertices, 28)"}));
    const std::vector<TTexColorVertex> v = OnlyDraw().As<TTexColorVertex>();
    ExpectCorners(v, {{47.5, 71.5, 0.75, 0},
                      {71.5, 71.5, 0.796875, 0},
                      {71.5, 95.5, 0.796875, 0.046875},
                      {47.5, 95.5, 0.75, 0.046875}});
    for (const TTexColorVertex& t : v) {
        EXPECT_EQ(t.Z, 0.0f);
        // Alpha 128 becomes the top byte 0x80, and the single shade 64 is repeated as 0x40 in red,
        // green and blue.
        EXPECT_EQ(t.Color, 0x80404040u);
    }
}

TEST_F(DeviceDrawing, DrawSpriteTurnsAboutTheCentreWhenCentred) {
    device.SetCentered(1);
    ASSERT_TRUE(device.DrawSprite(100, 100, sheet, 0, 0, 24, 24, 255, 255, 90, 100));
    const std::vector<TTexColorVertex> v = OnlyDraw().As<TTexColorVertex>();
    const double du = 24.0 / 512;
    // The centre is 100 - 0.5 = 99.5 and each corner lies 12.02082 from it on both axes, which is
    // 17 divided by the square root of 2 and slightly more than half of 24. The image's top left
    // corner lands at the bottom left, so 90 turns counter-clockwise on the screen.
    ExpectCorners(v, {{87.47918, 111.52082, 0, 0},
                      {87.47918, 87.47918, du, 0},
                      {111.52082, 87.47918, du, du},
                      {111.52082, 111.52082, 0, du}});
    EXPECT_EQ(v[0].Color, 0xFFFFFFFFu);
}

TEST_F(DeviceDrawing, DrawSpriteWithWholeImageAndNeutralTintMatchesDrawTexture) {
    ASSERT_TRUE(device.DrawSprite(7, 9, image, 0, 0, 0, 0, 255, 255, 0, 100));
    ASSERT_TRUE(device.DrawTexture(7, 9, image, 0, 0, 0, 0));
    ASSERT_EQ(rec.Draws.size(), 2u);
    const std::vector<TTexColorVertex> sprite = rec.Draws[0].As<TTexColorVertex>();
    const std::vector<TTexVertex> plain = rec.Draws[1].As<TTexVertex>();
    ExpectCorners(plain, {{6.5, 8.5, 0, 0},
                          {306.5, 8.5, 300.0 / 512, 0},
                          {306.5, 28.5, 300.0 / 512, 20.0 / 32},
                          {6.5, 28.5, 0, 20.0 / 32}});
    // Compared exactly, not within a tolerance: an unturned, unscaled sprite has to give the very
    // same floats as DrawTexture, or the two could cover different pixels.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sprite[i].X, plain[i].X);
        EXPECT_EQ(sprite[i].Y, plain[i].Y);
        EXPECT_EQ(sprite[i].U, plain[i].U);
        EXPECT_EQ(sprite[i].V, plain[i].V);
    }
}

}  // namespace
