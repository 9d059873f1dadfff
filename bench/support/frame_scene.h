#pragma once
// The draw list of one maze frame, exactly as the frame routine issues it: clear, floor sprites,
// shadow quads, wall bases, the player, wall tops. Each benchmark draws this list its own way.
#include <cstdint>
#include <vector>

#include "gfx/gfx_types.h"

inline constexpr int32_t kScreenW = 640;
inline constexpr int32_t kScreenH = 480;
inline constexpr int32_t kCell = 24;
inline constexpr int32_t kSheetTexW = 512;  // the texture holding the 432 x 48 tile sheet
inline constexpr int32_t kSheetTexH = 64;
inline constexpr uint32_t kBackground = 0xFF200080u;

struct TFrameOp {
    bool IsSprite = true;
    // A 24 x 24 sprite: top-left corner on the screen and in the sheet.
    int32_t X = 0, Y = 0, SrcX = 0, SrcY = 0;
    // A filled quad.
    uint32_t Color = 0;
    TFloatPoint Points[4] = {};
};

struct TFrameScene {
    int32_t PlayerX = 0, PlayerY = 0;
    std::vector<TFrameOp> Ops;
    int32_t Sprites = 0, Polygons = 0;
};

TFrameScene BuildFrameScene(int32_t playerX, int32_t playerY);

// The 512 x 64 texels: a 432 x 48 sheet of recognisable tiles (frame, diagonal, index marks) in
// the top-left corner. Every channel value is a 5- or 6-bit value widened by repeating its top
// bits, so rounding and truncating to R5G6B5 agree and the peers' images can be compared.
std::vector<uint32_t> MakeTileSheetTexels();
