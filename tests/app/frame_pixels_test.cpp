// Frames of the frame routine drawn for real: TD3DDevice on the software Direct3D 9, full screen
// at 640 x 480 in R5G6B5, presented to a window without a display that keeps the last frame; in
// the three drawing modes: opaque, alpha test and alpha blending.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "app/frame.h"
#include "app/maze_layout.h"
#include "app/tile_map.h"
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
    return 0xFF000000u | ((r5 << 3 | r5 >> 2) << 16) | ((g6 << 2 | g6 >> 4) << 8) |
           (b5 << 3 | b5 >> 2);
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
        const TRgba t = sheet_.At(x, y);
        return Through565(t.R, t.G, t.B);
    }

    TWindow window_{RECT{436, 308, 755, 508}};
    TD3DDevice device_{&window_};
    // Draws one frame in the mode and gives it.
    TFrame FrameInMode(uint8_t mode) {
        device_.SetBlendMode(mode);
        RenderFrame();
        return Shown();
    }

    TRgbaImage sheet_ = DrawTileSheet();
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

TEST_F(FramePixels, TheThreeDrawingModesShowThreeDifferentScreens) {
    PutTiles();
    const std::vector<uint8_t> opaque = FrameInMode(0).Pixels;
    const std::vector<uint8_t> tested = FrameInMode(1).Pixels;
    const std::vector<uint8_t> blended = FrameInMode(2).Pixels;
    EXPECT_FALSE(opaque == tested);
    EXPECT_FALSE(tested == blended);
    EXPECT_FALSE(opaque == blended);
    EXPECT_TRUE(FrameInMode(0).Pixels == opaque)
        << "back to opaque drawing, the first screen again";
}

// A wall cell with a wall below it shows that wall's top over its own base: one wall, with no
// floor or shadow beneath, so every drawing mode must show it alike. The L-shaped wall of rows 2
// and 3 (columns 3 to 5 and the leg at column 3) is one of them: its inner corner, where the leg's
// top meets the face of the row, stays solid in alpha blending.
TEST_F(FramePixels, WhereAWallsTopLiesOverItsOwnWallEveryModeDrawsTheSame) {
    PutTiles();
    const TFrame opaque = FrameInMode(0);
    const TTileMap map(MapRows);
    for (uint8_t mode : {uint8_t{1}, uint8_t{2}}) {
        const TFrame other = FrameInMode(mode);
        int joins = 0;
        for (int32_t r = 0; r < map.GetHeight(); ++r) {
            for (int32_t c = 0; c < map.GetWidth(); ++c) {
                if (!map.IsWall(c, r) || !map.IsWall(c, r + 1)) continue;
                ++joins;
                int differ = 0;
                for (int32_t y = r * 24; y < r * 24 + 24; ++y)
                    for (int32_t x = c * 24; x < c * 24 + 24; ++x)
                        if (opaque.Argb(x, y) != other.Argb(x, y) && ++differ <= 3)
                            ADD_FAILURE() << "mode " << int{mode} << ", cell (" << c << ", " << r
                                          << "): pixel " << x << ", " << y << " 0x" << std::hex
                                          << other.Argb(x, y) << " instead of 0x"
                                          << opaque.Argb(x, y) << std::dec;
            }
        }
        EXPECT_GT(joins, 40) << "the border's columns alone have 36";
    }
    // The inner corner of the L: the leg's top (drawn in cell (3, 2)) meets the face of (4, 2).
    const TFrame blended = FrameInMode(2);
    for (auto [x, y] : {std::pair{3 * 24 + 23, 2 * 24 + 1},
                        {3 * 24 + 23, 2 * 24 + 12},
                        {3 * 24 + 22, 2 * 24 + 23},
                        {4 * 24, 2 * 24 + 2}})
        EXPECT_EQ(blended.Argb(x, y), opaque.Argb(x, y)) << x << ", " << y;
}

// The screen pixels the alpha test leaves to the layers below: those where the last sprite drawn
// shows a texel of alpha 0. Worked out from the map and the sheet's alpha, layer by layer from
// the top: a wall's top one cell above the wall, the player's rectangle, a wall's base, the floor.
std::set<std::pair<int32_t, int32_t>> TransparentTexelsOnScreen(const TRgbaImage& sheet, int32_t px,
                                                                int32_t py) {
    const TTileMap map(MapRows);
    std::set<std::pair<int32_t, int32_t>> cut;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 480; ++x) {
            const int32_t c = x / 24;
            const int32_t r = y / 24;
            const int32_t tx = x % 24;
            const int32_t ty = y % 24;
            int32_t alpha;
            if (map.IsWall(c, r + 1)) {
                alpha = sheet.At((map.GetCell(c, r + 1) - 1) * 24 + tx, ty).A;
            } else if (x >= px - 9 && x < px + 9 && y >= py - 18 && y < py + 9) {
                alpha = 255;
            } else if (map.IsWall(c, r)) {
                alpha = sheet.At((map.GetCell(c, r) - 1) * 24 + tx, 24 + ty).A;
            } else {
                alpha = sheet.At((map.IsWall(c + 1, r) ? 17 : 16) * 24 + tx, ty).A;
            }
            if (alpha == 0) cut.insert({x, y});
        }
    }
    return cut;
}

TEST_F(FramePixels, TheAlphaTestLeavesExactlyTheTransparentTexelsUndrawn) {
    PutTiles();
    // At the start, and just behind the isolated wall (7, 2), whose cut corners show the player.
    for (auto [px, py] : {std::pair{320, 240}, {180, 38}}) {
        SCOPED_TRACE(testing::Message() << "player at " << px << ", " << py);
        ResetScene();
        PlayerX = px;
        PlayerY = py;
        const TFrame opaque = FrameInMode(0);
        const TFrame tested = FrameInMode(1);
        std::set<std::pair<int32_t, int32_t>> differ;
        for (int32_t y = 0; y < tested.Height; ++y)
            for (int32_t x = 0; x < tested.Width; ++x)
                if (opaque.Argb(x, y) != tested.Argb(x, y)) differ.insert({x, y});
        const auto expected = TransparentTexelsOnScreen(sheet_, px, py);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(differ.size(), expected.size());
        int shown = 0;
        for (const auto& p : expected)
            if (!differ.contains(p) && ++shown <= 5)
                ADD_FAILURE() << "drawn over a texel of alpha 0 at " << p.first << ", " << p.second;
        for (const auto& p : differ)
            if (!expected.contains(p) && ++shown <= 10)
                ADD_FAILURE() << "changed by the alpha test at " << p.first << ", " << p.second;
    }
}

TEST_F(FramePixels, BlendingMixesTheTopOfAWallWithThePlayerBehindItByTheTexelsAlpha) {
    PutTiles();
    // The top of the isolated wall (7, 2) lies over cell (7, 1), x 168 to 191 and y 24 to 47; the
    // player's rectangle, x 171 to 188 and y 20 to 46, is under it.
    PlayerX = 180;
    PlayerY = 38;
    FrameInMode(2);
    const int32_t pr = Player >> 16 & 0xFF, pg = Player >> 8 & 0xFF, pb = Player & 0xFF;
    int cut = 0, soft = 0;
    for (int32_t y = 24; y <= 46; ++y) {
        for (int32_t x = 171; x <= 188; ++x) {
            const TRgba t = sheet_.At(x - 168, y - 24);  // tile 0: no wall beside it
            cut += t.A == 0;
            soft += t.A > 0 && t.A < 255;
            // source x alpha + destination x (1 - alpha), the result kept in 5-6-5.
            const auto mix = [&t](int32_t s, int32_t d) {
                return static_cast<uint32_t>((s * t.A + d * (255 - t.A) + 127) / 255);
            };
            const uint32_t want = Through565(mix(t.R, pr), mix(t.G, pg), mix(t.B, pb));
            const uint32_t got = At(x, y);
            // Within one step of the 5 or 6 bits a channel keeps: the rounding is the
            // hardware's own.
            const auto steps = [got, want](int shift, int drop) {
                return std::abs(static_cast<int32_t>((got >> shift & 0xFF) >> drop) -
                                static_cast<int32_t>((want >> shift & 0xFF) >> drop));
            };
            EXPECT_TRUE(steps(16, 3) <= 1 && steps(8, 2) <= 1 && steps(0, 3) <= 1)
                << std::hex << "at " << std::dec << x << ", " << y << " alpha " << int{t.A}
                << std::hex << ": 0x" << got << ", expected 0x" << want;
            if (t.A == 0) {
                EXPECT_EQ(got, Player) << "a texel of alpha 0 leaves the player as it was";
            }
        }
    }
    // The region holds cut corners and a soft rim, not only opaque stone.
    EXPECT_GT(cut, 0);
    EXPECT_GT(soft, 0);
}

}  // namespace
