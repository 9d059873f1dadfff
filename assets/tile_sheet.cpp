#include "assets/tile_sheet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t Last = TileSize - 1;

// An opaque colour, for the arithmetic of shading.
struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
};

TRgba Opaque(TRgb c) {
    return TRgba{c.R, c.G, c.B, 255};
}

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

uint8_t Clamp(int32_t v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

TRgb Lighter(TRgb c, int32_t d) {
    return TRgb{Clamp(c.R + d), Clamp(c.G + d), Clamp(c.B + d)};
}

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
    if (fx == 1 || fy == 1) c = Lighter(c, 14);     // worn edge catching the light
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

// The outline of a cap, seen from above, runs along its open sides: left, right and back (the
// top edge). For the alpha, a back corner where two open sides meet is rounded. The front is
// never open: there the cap turns down into the face.
constexpr double CornerRadius = 10.0;
// The rim along the outline fades from transparent at the outline to opaque this far inside.
constexpr double RimWidth = 4.0;
// Light falls from the top left: (-1, -1) / sqrt(2).
constexpr double LightX = -0.70710678118654752;
constexpr double LightY = -0.70710678118654752;

struct TCapEdge {
    double Inside = 1e9;  // distance of the texel's centre inside the outline, in pixels
    double Lit = 0;       // how squarely the nearest stretch of outline faces the light, -1 to 1
};

TCapEdge CapEdge(int32_t x, int32_t y, int32_t bits, bool rounded) {
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    const double far = TileSize - CornerRadius;
    TCapEdge e;
    // Keeps the nearest stretch of outline; (nx, ny) is its outward direction.
    const auto nearer = [&e](double inside, double nx, double ny) {
        if (inside < e.Inside) e = TCapEdge{inside, nx * LightX + ny * LightY};
    };
    if (!(bits & WallLeft)) nearer(cx, -1, 0);
    if (!(bits & WallRight)) nearer(TileSize - cx, 1, 0);
    if (!(bits & WallAbove)) nearer(cy, 0, -1);
    // Inside the square of a rounded corner the arc is nearer than either straight side.
    const auto corner = [&](double ox, double oy) {
        const double dx = cx - ox;
        const double dy = cy - oy;
        const double d = std::sqrt(dx * dx + dy * dy);  // exact squares, a correctly rounded root
        e = TCapEdge{CornerRadius - d, (dx * LightX + dy * LightY) / d};
    };
    if (rounded && !(bits & WallAbove) && cy < CornerRadius) {
        if (!(bits & WallLeft) && cx < CornerRadius) corner(CornerRadius, CornerRadius);
        if (!(bits & WallRight) && cx > far) corner(far, CornerRadius);
    }
    return e;
}

// Opaque inside the rim, fading to 1 at the outline; 0 outside it only (the rounded corners).
// A cap with a wall above it lies over that wall's base, the same wall: opaque throughout, so
// the joint shows no seam.
uint8_t CapAlpha(double inside, int32_t bits) {
    if (bits & WallAbove) return 255;
    if (inside <= 0) return 0;
    if (inside >= RimWidth) return 255;
    return static_cast<uint8_t>(std::clamp(std::lround(255 * inside / RimWidth), 1L, 254L));
}

// The cap of a wall seen from above: mottled stone with a bevel along its open sides, lit on
// the sides facing the light, and a dark outline at their edge. The front edge (no wall below)
// has a bright lip where the cap turns into the face. Joined sides carry on the stone with a
// faint block joint. The colours are those of a square cap and only the alpha follows the
// rounded outline: drawn without alpha the cap is a tidy square block, the alpha test cuts its
// back corners round, and blending softens its rim as well.
TRgba CapPixel(int32_t x, int32_t y, int32_t bits) {
    const bool up = bits & WallAbove;
    const bool down = bits & WallBelow;
    const bool left = bits & WallLeft;
    const TCapEdge edge = CapEdge(x, y, bits, false);
    const uint8_t alpha = CapAlpha(CapEdge(x, y, bits, true).Inside, bits);
    const auto with = [alpha](TRgb c) { return TRgba{c.R, c.G, c.B, alpha}; };
    if (edge.Inside < 1) return with(Outline);
    if (!down && y == Last) return with(Outline);
    // Mottled stone: patches three pixels across with a fine grain over them.
    TRgb c = Lighter(CapStone, Jitter(x / 3, y / 3, 8, 5) + Jitter(x, y, 4, 3));
    if (up && y == 0) c = Lighter(c, -10);
    if (left && x == 0) c = Lighter(c, -10);
    if (!down && y == Last - 1) c = Lighter(c, 38);
    if (!down && y == Last - 2) c = Lighter(c, 16);
    // The bevel: strongest just inside the outline, gone a rim's width further in.
    const double bevel = 1.0 - (edge.Inside - 1) / RimWidth;
    if (bevel > 0) c = Lighter(c, static_cast<int32_t>(std::lround(edge.Lit * 40 * bevel)));
    return with(c);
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
void DrawTile(TRgbaImage& sheet, int32_t column, int32_t row, Paint paint) {
    for (int32_t y = 0; y < TileSize; ++y) {
        for (int32_t x = 0; x < TileSize; ++x) {
            sheet.At(column * TileSize + x, row * TileSize + y) = paint(x, y);
        }
    }
}

}  // namespace

TRgbaImage DrawTileSheet() {
    TRgbaImage sheet(SheetColumns * TileSize, SheetRows * TileSize);
    for (int32_t bits = 0; bits < 16; ++bits) {
        DrawTile(sheet, bits, 0, [bits](int32_t x, int32_t y) { return CapPixel(x, y, bits); });
        // Under a wall below, the base is covered by that wall's cap; it carries on the cap,
        // opaque, since nothing but the background lies under a wall's own cell.
        DrawTile(sheet, bits, 1, [bits](int32_t x, int32_t y) {
            if (!(bits & WallBelow)) return Opaque(FacePixel(x, y, bits));
            TRgba c = CapPixel(x, y, bits);
            c.A = 255;
            return c;
        });
    }
    for (int32_t row = 0; row < SheetRows; ++row) {
        DrawTile(sheet, 16, row, [](int32_t x, int32_t y) { return Opaque(FloorPixel(x, y)); });
        DrawTile(sheet, 17, row,
                 [](int32_t x, int32_t y) { return Opaque(FloorByWallPixel(x, y)); });
    }
    return sheet;
}
