// The tile sheet the frame routine draws from: the committed file is the one make_tiles draws,
// it has the layout the frame routine expects, and its walls join up across the 16 neighbour codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "assets/bmp_file.h"
#include "assets/tile_sheet.h"
#include "gfx/texture_loader.h"
#include "tests/app/frame_recorder.h"

namespace {

int Luma(const TRgb& c) { return (c.R * 299 + c.G * 587 + c.B * 114) / 1000; }

class TileSheet : public ::testing::Test {
protected:
    TRgbImage sheet_ = DrawTileSheet();
    // Pixel (x, y) of tile column t in tile row k.
    const TRgb& Texel(int32_t t, int32_t k, int32_t x, int32_t y) const {
        return sheet_.At(t * TileSize + x, k * TileSize + y);
    }
    // Mean brightness difference between the right column of tile a and the left column of tile
    // b in tile row k, over the rows away from the corners: small where the picture runs on.
    double Seam(int32_t a, int32_t b, int32_t k) const {
        double sum = 0;
        for (int32_t y = 2; y < TileSize - 2; ++y)
            sum += std::abs(Luma(Texel(a, k, TileSize - 1, y)) - Luma(Texel(b, k, 0, y)));
        return sum / (TileSize - 4);
    }
    // Mean brightness of a column of a tile, away from the corners.
    double Column(int32_t t, int32_t k, int32_t x) const {
        double sum = 0;
        for (int32_t y = 2; y < TileSize - 2; ++y) sum += Luma(Texel(t, k, x, y));
        return sum / (TileSize - 4);
    }
};

TEST_F(TileSheet, TheCommittedSheetIsTheOneMakeTilesDraws) {
    std::ifstream file(MAZE_TILES_BMP, std::ios::binary);
    ASSERT_TRUE(file) << MAZE_TILES_BMP;
    const std::vector<uint8_t> onDisk{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(onDisk == EncodeBmp24(sheet_)) << "run `make tiles` and commit assets/tiles.bmp";
}

TEST_F(TileSheet, LoadsAsOneTextureOfTheLayoutTheFrameNeeds) {
    TFrameRecorder device;
    PTextureInfo tex = LoadTexture(device, MAZE_TILES_BMP);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(device.Calls.size(), 2u);
    EXPECT_EQ(device.Calls[0].Args, (std::vector<int64_t>{432, 48}));  // 18 tiles by 2
    EXPECT_EQ(device.Calls[1].Op, "WriteTexture");
    EXPECT_EQ(device.Calls[1].Args[2], 24) << "a 24-bit picture";
    device.FreeTexture(tex);
}

TEST_F(TileSheet, WallsJoinWhereTheyMeetAndAreClosedWhereTheyDoNot) {
    for (int32_t k = 0; k < 2; ++k) {
        for (int32_t a = 0; a < 16; ++a) {
            // The base of a wall with a wall below is hidden; only faces count in row 1.
            if (k == 1 && (a & WallBelow)) continue;
            SCOPED_TRACE(testing::Message() << "tile " << a << " of row " << k);
            for (int32_t b = 0; b < 16; ++b) {
                if (k == 1 && (b & WallBelow)) continue;
                const int32_t vertical = WallAbove | WallBelow;
                if ((a & WallRight) && (b & WallLeft) && (a & vertical) == (b & vertical)) {
                    EXPECT_LT(Seam(a, b, k), 24.0) << "joined to tile " << b;
                }
            }
            // Open sides are closed by a dark edge; joined sides carry on the stone.
            EXPECT_EQ(Column(a, k, 0) < 60, !(a & WallLeft)) << Column(a, k, 0);
            EXPECT_EQ(Column(a, k, TileSize - 1) < 60, !(a & WallRight)) << Column(a, k, TileSize - 1);
        }
    }
}

TEST_F(TileSheet, TheFloorReadsAsFloorAndDarkensTowardAWallOnItsRight) {
    const int floor = Luma(Texel(16, 0, 12, 12));
    EXPECT_GT(floor, 60) << "lighter than the shadows";
    EXPECT_LT(Column(17, 0, TileSize - 1), Column(16, 0, TileSize - 1) * 0.7);
    EXPECT_EQ(Luma(Texel(17, 0, 5, 5)), Luma(Texel(16, 0, 5, 5))) << "the left part is plain floor";
}

}  // namespace
