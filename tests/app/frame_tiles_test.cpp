// The tile sheet the frame routine draws from: the committed file is the one make_tiles draws,
// it has the layout the frame routine expects, its walls join up across the 16 neighbour codes,
// and its alpha reaches the device: soft rims and cut corners on the tops of walls only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "assets/bmp_file.h"
#include "assets/tile_sheet.h"
#include "gfx/texture_loader.h"
#include "tests/app/frame_recorder.h"
#include "tests/support/idle_gfx_device.h"

namespace {

int Luma(const TRgba& c) {
    return (c.R * 299 + c.G * 587 + c.B * 114) / 1000;
}

class TileSheet : public ::testing::Test {
  protected:
    TRgbaImage sheet_ = DrawTileSheet();
    // Pixel (x, y) of tile column t in tile row k.
    const TRgba& Texel(int32_t t, int32_t k, int32_t x, int32_t y) const {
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
    EXPECT_TRUE(onDisk == EncodeBmp32(sheet_)) << "run `make tiles` and commit assets/tiles.bmp";
}

TEST_F(TileSheet, LoadsAsOneTextureOfTheLayoutTheFrameNeeds) {
    TFrameRecorder device;
    PTextureInfo tex = LoadTexture(device, MAZE_TILES_BMP);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(device.Calls.size(), 2u);
    EXPECT_EQ(device.Calls[0].Args, (std::vector<int64_t>{432, 48}));  // 18 tiles by 2
    EXPECT_EQ(device.Calls[1].Op, "WriteTexture");
    EXPECT_EQ(device.Calls[1].Args[2], 32) << "a 32-bit picture, alpha in the fourth byte";
    device.FreeTexture(tex);
}

// Keeps the pixels the loader writes into its one texture, as blue, green, red, alpha bytes.
class TTexelKeeper final : public TIdleGfxDevice {
  public:
    PTextureInfo CreateTexture(int32_t Width, int32_t Height) override {
        tex_ = TTextureInfo{Width, Height, Width, Height, 21, {}};
        return &tex_;
    }
    bool WriteTexture(PTextureInfo, const void* Pixels, int32_t Width, int32_t Height,
                      int32_t BitDepth, int32_t Pitch, const TArgb*) override {
        Depth = BitDepth;
        width_ = Width;
        Bytes.resize(static_cast<size_t>(Width) * Height * 4);
        for (int32_t r = 0; r < Height; ++r) {
            std::memcpy(&Bytes[static_cast<size_t>(r) * Width * 4],
                        static_cast<const uint8_t*>(Pixels) + static_cast<ptrdiff_t>(r) * Pitch,
                        static_cast<size_t>(Width) * 4);
        }
        return true;
    }
    const uint8_t* Pixel(int32_t x, int32_t y) const {
        return &Bytes[(static_cast<size_t>(y) * width_ + x) * 4];
    }

    int32_t Depth = 0;
    std::vector<uint8_t> Bytes;

  private:
    int32_t width_ = 0;
    TTextureInfo tex_{};
};

TEST_F(TileSheet, TheLoaderHandsTheDeviceEveryTexelWithItsAlpha) {
    // The sheet and its PNG copy (make_tiles writes both), each through its own reader.
    for (const char* file : {MAZE_TILES_BMP, MAZE_TILES_PNG}) {
        SCOPED_TRACE(file);
        TTexelKeeper device;
        ASSERT_NE(LoadTexture(device, file), nullptr);
        ASSERT_EQ(device.Depth, 32);
        ASSERT_EQ(device.Bytes.size(), static_cast<size_t>(sheet_.Width()) * sheet_.Height() * 4);
        int wrong = 0;
        for (int32_t y = 0; y < sheet_.Height(); ++y) {
            for (int32_t x = 0; x < sheet_.Width(); ++x) {
                const TRgba& t = sheet_.At(x, y);
                const uint8_t* p = device.Pixel(x, y);
                if (p[0] != t.B || p[1] != t.G || p[2] != t.R || p[3] != t.A) {
                    if (++wrong <= 5) {
                        ADD_FAILURE() << "texel (" << x << ", " << y << ") alpha " << int{p[3]}
                                      << ", drawn with alpha " << int{t.A};
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "run `make tiles` and commit assets/tiles.bmp and tiles.png";
    }
}

TEST_F(TileSheet, OnlyTheTopsOfWallsOverTheFloorHaveAlphaSoftRimsOnOpenSidesAndCutBackCorners) {
    for (int32_t bits = 0; bits < 16; ++bits) {
        SCOPED_TRACE(testing::Message() << "top tile " << bits);
        const bool up = bits & WallAbove;
        // The top of a wall with a wall above lies over that wall's base: solid all over.
        if (up) {
            for (int32_t y = 0; y < TileSize; ++y)
                for (int32_t x = 0; x < TileSize; ++x)
                    ASSERT_EQ(Texel(bits, 0, x, y).A, 255) << x << ", " << y;
            continue;
        }
        const bool left = bits & WallLeft;
        const bool right = bits & WallRight;
        // Half way along each side: soft on an open side, opaque where a wall joins and at the
        // front, where the top turns into the face.
        const struct {
            const char* side;
            int32_t x, y, dx, dy;
            bool open;
        } sides[] = {{"left", 0, 12, 1, 0, !left},
                     {"right", TileSize - 1, 12, -1, 0, !right},
                     {"back", 12, 0, 0, 1, true},
                     {"front", 12, TileSize - 1, 0, -1, false}};
        for (const auto& s : sides) {
            const int edge = Texel(bits, 0, s.x, s.y).A;
            if (!s.open) {
                EXPECT_EQ(edge, 255) << s.side;
                continue;
            }
            EXPECT_GT(edge, 0) << s.side;
            EXPECT_LT(edge, 128) << s.side;
            // Inward from the edge the rim grows more opaque until the stone is solid.
            int previous = edge;
            for (int32_t i = 1; i < 12; ++i) {
                const int a = Texel(bits, 0, s.x + i * s.dx, s.y + i * s.dy).A;
                EXPECT_GE(a, previous) << s.side << " side, " << i << " pixels in";
                previous = a;
            }
            EXPECT_EQ(previous, 255) << s.side;
        }
        // Corners: the back ones are cut where both of their sides are open; the front ones
        // never, and nothing in the middle of a top is ever transparent.
        EXPECT_EQ(Texel(bits, 0, 0, 0).A == 0, !left);
        EXPECT_EQ(Texel(bits, 0, TileSize - 1, 0).A == 0, !right);
        EXPECT_NE(Texel(bits, 0, 0, TileSize - 1).A, 0);
        EXPECT_NE(Texel(bits, 0, TileSize - 1, TileSize - 1).A, 0);
        for (int32_t y = 0; y < TileSize; ++y) {
            for (int32_t x = 0; x < TileSize; ++x) {
                const bool backCorner = y < TileSize / 2 && (x < TileSize / 2 ? !left : !right);
                if (!backCorner) {
                    EXPECT_NE(Texel(bits, 0, x, y).A, 0) << x << ", " << y;
                }
            }
        }
    }
    // The bases and the floor lie over the background: they are opaque throughout.
    for (int32_t t = 0; t < SheetColumns; ++t) {
        for (int32_t k = 0; k < SheetRows; ++k) {
            if (k == 0 && t < 16) continue;
            for (int32_t y = 0; y < TileSize; ++y)
                for (int32_t x = 0; x < TileSize; ++x)
                    ASSERT_EQ(Texel(t, k, x, y).A, 255) << "tile " << t << " of row " << k;
        }
    }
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
            EXPECT_EQ(Column(a, k, TileSize - 1) < 60, !(a & WallRight))
                << Column(a, k, TileSize - 1);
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
