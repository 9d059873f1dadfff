#pragma once
// The draw list of one maze frame, recorded from one real tick of the frame routine (RenderFrame
// drawing through the library's device, the tile sheet loaded from assets/tiles.bmp): the clear,
// then every sprite and polygon in order. Each benchmark draws this list its own way, so a change
// to the scene changes every benchmark with it.
#include <cstdint>
#include <vector>

#include "bench_device.h"
#include "gfx/gfx_types.h"

struct TFrameOp {
    bool IsSprite = true;
    // DrawSprite's arguments.
    int32_t X = 0, Y = 0, SrcX = 0, SrcY = 0, W = 0, H = 0;
    int32_t Alpha = 255, Bright = 255, Angle = 0, Scale = 100;
    // FillPolygon's colour and points.
    uint32_t Color = 0;
    std::vector<TFloatPoint> Points;
};

struct TFrameScene {
    int32_t PlayerX = 0, PlayerY = 0;
    uint32_t Background = 0;
    std::vector<TFrameOp> Ops;
    int32_t Sprites = 0, Polygons = 0;
    // The tile sheet's texture as the device holds it: TexW x TexH texels, A8R8G8B8, rows packed,
    // the picture (SheetW x SheetH) in the top-left corner.
    int32_t SheetW = 0, SheetH = 0, TexW = 0, TexH = 0;
    std::vector<uint32_t> Texels;
};

// Records the tick drawn with the player at (playerX, playerY). Throws when the tile sheet does
// not load or the frame makes a call the benchmarks cannot replay.
TFrameScene RecordFrameScene(int32_t playerX, int32_t playerY);
