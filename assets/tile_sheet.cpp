#include "assets/tile_sheet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t Last = TileSize - 1;

// A fixed pseudo-random number for a pixel, so the sheet comes out the same every time.
uint32_t Hash(int32_t x, int32_t y, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
                 salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A value between -amount and amount.
int32_t Jitter(int32_t x, int32_t y, uint32_t salt, int32_t amount) {
    return static_cast<int32_t>(Hash(x, y, salt) % static_cast<uint32_t>(2 * amount + 1)) - amount;
}

uint8_t Clamp(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

TRgb Lighter(TRgb c, int32_t d) { return TRgb{Clamp(c.R + d), Clamp(c.G + d), Clamp(c.B + d)}; }

TRgb Scaled(TRgb c, double f) {
    return TRgb{Clamp(static_cast<int32_t>(std::lround(c.R * f))),
                Clamp(static_cast<int32_t>(std::lround(c.G * f))),
                Clamp(static_cast<int32_t>(std::lround(c.B * f)))};
}

// Sandstone flags, four to a cell, with grout between them.
constexpr TRgb FloorStone{138, 122, 98};
constexpr TRgb FloorGrout{92, 80, 64};
// Grey-violet stone for the walls: a light cap and a darker brick face.
constexpr TRgb CapStone{156, 152, 170};
constexpr TRgb Outline{40, 36, 52};
constexpr TRgb Brick{112, 106, 130};
constexpr TRgb Mortar{64, 60, 78};

TRgb FloorPixel(int32_t x, int32_t y) {
    const int32_t fx = x % 12;
    const int32_t fy = y % 12;
    if (fx == 0 || fy == 0) return Lighter(FloorGrout, Jitter(x, y, 1, 3));
    TRgb c = Lighter(FloorStone, Jitter(x / 12, y / 12, 2, 9) + Jitter(x, y, 3, 5));
    if (fx == 1 || fy == 1) c = Lighter(c, 14);    // worn edge catching the light
    if (fx == 11 || fy == 11) c = Lighter(c, -12);  // and the side turned away
    return c;
}

// Floor beside a wall on its right: it darkens toward the wall's foot.
TRgb FloorByWallPixel(int32_t x, int32_t y) {
    const TRgb c = FloorPixel(x, y);
    if (x < 15) return c;
    const double t = (x - 14) / 9.0;
    return Scaled(c, 1.0 - 0.5 * std::pow(t, 1.5));
}

// The cap of a wall seen from above. Open sides get a dark outline with a bevel inside it; the
// front edge (no wall below) a bright lip where the cap turns into the face. Joined sides carry
// on the stone with a faint block joint.
TRgb CapPixel(int32_t x, int32_t y, int32_t bits) {
    const bool up = bits & WallAbove;
    const bool right = bits & WallRight;
    const bool down = bits & WallBelow;
    const bool left = bits & WallLeft;
    if ((!up && y == 0) || (!left && x == 0) || (!right && x == Last) || (!down && y == Last)) {
        return Outline;
    }
    // Mottled stone: patches three pixels across with a fine grain over them.
    TRgb c = Lighter(CapStone, Jitter(x / 3, y / 3, 8, 5) + Jitter(x, y, 4, 3));
    if (up && y == 0) c = Lighter(c, -10);
    if (left && x == 0) c = Lighter(c, -10);
    if (!up && y == 1) c = Lighter(c, 26);
    if (!left && x == 1) c = Lighter(c, 26);
    if (!right && x == Last - 1) c = Lighter(c, -26);
    if (!down && y == Last - 1) c = Lighter(c, 38);
    if (!down && y == Last - 2) c = Lighter(c, 16);
    return c;
}

// The face of a wall with no wall below: courses of bricks 12 wide and 6 high, every other
// course shifted by half a brick, so neighbouring faces continue one another.
TRgb FacePixel(int32_t x, int32_t y, int32_t bits) {
    const bool right = bits & WallRight;
    const bool left = bits & WallLeft;
    if ((!left && x == 0) || (!right && x == Last)) return Outline;
    if (y == Last) return Outline;  // foot of the wall on the floor
    const int32_t course = y / 6;
    const int32_t shifted = x + (course % 2 == 1 ? 6 : 0);
    TRgb c;
    if (y % 6 == 5 || shifted % 12 == 0) {
        c = Lighter(Mortar, Jitter(x, y, 5, 3));
    } else {
        c = Lighter(Brick, Jitter(shifted / 12, course, 6, 10) + Jitter(x, y, 7, 4));
        if (y % 6 == 0) c = Lighter(c, 10);  // top of each brick catches the light
    }
    if (y < 3) c = Lighter(c, -30 + 10 * y);  // shade under the cap's lip
    if (y == Last - 1) c = Lighter(c, -18);
    if (!left && x == 1) c = Lighter(c, 12);
    if (!right && x == Last - 1) c = Lighter(c, -20);
    return c;
}

template <class Paint>
void DrawTile(TRgbImage& sheet, int32_t column, int32_t row, Paint paint) {
    for (int32_t y = 0; y < TileSize; ++y) {
        for (int32_t x = 0; x < TileSize; ++x) {
            sheet.At(column * TileSize + x, row * TileSize + y) = paint(x, y);
        }
    }
}

}  // namespace

TRgbImage DrawTileSheet() {
    TRgbImage sheet(SheetColumns * TileSize, SheetRows * TileSize);
    for (int32_t bits = 0; bits < 16; ++bits) {
        DrawTile(sheet, bits, 0, [bits](int32_t x, int32_t y) { return CapPixel(x, y, bits); });
        // Under a wall below, the base is covered by that wall's cap; it carries on the cap.
        DrawTile(sheet, bits, 1, [bits](int32_t x, int32_t y) {
            return (bits & WallBelow) ? CapPixel(x, y, bits) : FacePixel(x, y, bits);
        });
    }
    for (int32_t row = 0; row < SheetRows; ++row) {
        DrawTile(sheet, 16, row, FloorPixel);
        DrawTile(sheet, 17, row, FloorByWallPixel);
    }
    return sheet;
}
