// Frames of the frame routine drawn for real: TD3DDevice on the software Direct3D 9, full screen
// at 640 x 480 in R5G6B5, presented to a window without a display that keeps the last frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/frame.h"
#include "assets/tile_sheet.h"
#include "gfx/d3d_device.h"
#include "platform/windows/window.h"
#include "tests/app/frame_fixture.h"

namespace {

// A colour as the 16-bit back buffer keeps it and gives it back: each channel rounded to 5 or 6
// bits, then widened by repeating its top bits.
uint32_t Through565(uint32_t r, uint32_t g, uint32_t b) {
    const uint32_t r5 = (r * 31 + 127) / 255;
    const uint32_t g6 = (g * 63 + 127) / 255;
    const uint32_t b5 = (b * 31 + 127) / 255;
    return 0xFF000000u | ((r5 << 3 | r5 >> 2) << 16) | ((g6 << 2 | g6 >> 4) << 8) | (b5 << 3 | b5 >> 2);
}

constexpr uint32_t Player = 0xFF4261FF;      // 0xFF4060FF in R5G6B5
constexpr uint32_t Background = 0xFF210084;  // 0xFF200080 in R5G6B5
constexpr uint32_t Black = 0xFF000000;

class FramePixels : public TSceneFixture {
protected:
    void SetUp() override {
        StartScene(device_);
        ASSERT_TRUE(device_.Init(640, 480, 16, true));
    }
    const TFrame& Shown() const { return window_.LastFrame(); }
    uint32_t At(int32_t x, int32_t y) const { return window_.LastFrame().Argb(x, y); }
    // The sheet's texel at (x, y) as the frame shows it.
    uint32_t SheetTexel(int32_t x, int32_t y) const {
        const TRgb t = sheet_.At(x, y);
        return Through565(t.R, t.G, t.B);
    }

    TWindow window_{RECT{436, 308, 755, 508}};
    TD3DDevice device_{&window_};
    TRgbImage sheet_ = DrawTileSheet();
};

TEST_F(FramePixels, FirstFrameShowsThePlayerTheShadowsAndTheTiles) {
    PutTiles();
    RenderFrame();
    ASSERT_EQ(Shown().Width, 640);
    ASSERT_EQ(Shown().Height, 480);
    ASSERT_EQ(Shown().Format, pix::TPixelFormat::R5G6B5) << "a full-screen R5G6B5 back buffer";

    // The player: x 311 to 328, y 222 to 248 (18 wide, 27 tall), nothing beyond.
    for (auto [x, y] : {std::pair{311, 222}, {328, 222}, {311, 248}, {328, 248}, {320, 240}})
        EXPECT_EQ(At(x, y), Player) << x << ", " << y;
    for (auto [x, y] : {std::pair{310, 230}, {329, 230}, {320, 221}, {320, 249}})
        EXPECT_NE(At(x, y), Player) << x << ", " << y;

    // Behind the wall at column 14 of row 9, seen from the player, the floor of (16, 9) is in
    // shadow.
    EXPECT_EQ(At(390, 226), Black);
    // Open floor near the player shows the plain floor tile texel for texel.
    EXPECT_EQ(At(300, 260), SheetTexel(16 * 24 + 12, 20));
    EXPECT_EQ(At(289, 241), SheetTexel(16 * 24 + 1, 1));
    // The floor left of a wall is tile 17: cell (13, 9) has the wall (14, 9) on its right.
    EXPECT_EQ(At(13 * 24 + 22, 9 * 24 + 23), SheetTexel(17 * 24 + 22, 23));
    // The isolated wall (7, 2): its base in its own cell, its top one cell higher.
    EXPECT_EQ(At(7 * 24 + 5, 2 * 24 + 17), SheetTexel(5, 24 + 17));
    EXPECT_EQ(At(7 * 24 + 5, 1 * 24 + 17), SheetTexel(5, 17));
}

TEST_F(FramePixels, AWallTopHidesThePlayerStandingBehindIt) {
    PutTiles();
    // Just above the isolated wall (7, 2): the box is in cell (7, 1), the rectangle reaches into
    // the wall base of (7, 0) above it.
    PlayerX = 180;
    PlayerY = 38;
    RenderFrame();
    // Row 1 (y 24 to 47) is under the top of the wall (7, 2): the player does not show there.
    EXPECT_EQ(At(180, 30), SheetTexel(12, 6));
    EXPECT_EQ(At(172, 46), SheetTexel(4, 22));
    // Above it, in row 0, the player is drawn over the border's base.
    EXPECT_EQ(At(180, 22), Player);
    EXPECT_EQ(At(171, 20), Player);
    EXPECT_NE(At(170, 22), Player);
}

TEST_F(FramePixels, WithoutTheSheetOnlyBackgroundShadowsAndThePlayerShow) {
    RenderFrame();
    EXPECT_EQ(At(300, 260), Background);
    EXPECT_EQ(At(390, 226), Black);
    EXPECT_EQ(At(320, 240), Player);
    // A wall cell lies inside its own shadow, and no base tile covers it.
    EXPECT_EQ(At(348, 228), Black);
}

TEST_F(FramePixels, FramesStayTheSameUntilAKeyMovesThePlayer) {
    PutTiles();
    RenderFrame();
    const std::vector<uint8_t> first = Shown().Pixels;
    RenderFrame();
    EXPECT_TRUE(Shown().Pixels == first) << "no key held: the same frame";
    Hold({VK_DOWN});
    RenderFrame();  // still the old position; the move shows next tick
    EXPECT_TRUE(Shown().Pixels == first);
    RenderFrame();
    EXPECT_FALSE(Shown().Pixels == first);
    EXPECT_EQ(At(320, 249), Player);
    EXPECT_EQ(At(320, 250), Player);
}

}  // namespace
