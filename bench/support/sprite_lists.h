#pragma once
// The sprite workloads every renderer draws: seeded lists of centred sprites, each with the quad
// the library's sprite geometry gives it (SpriteCorners), so that every renderer draws exactly
// the same quads.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx_types.h"

// A sprite's picture: Width x Height texels, A8R8G8B8, rows packed, every texel opaque.
struct TSpriteTexture {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Texels;
};

struct TSpriteDraw {
    int32_t X = 0, Y = 0;  // the centre, as DrawSprite takes it with centring on
    int32_t Alpha = 255, Bright = 255, Angle = 0, Scale = 100;
    // The corners showing the picture's top-left, top-right, bottom-right and bottom-left, in
    // Direct3D screen space (pixel centres on whole numbers).
    std::array<TFloatPoint, 4> Corners{};
};

struct TSpriteList {
    std::string Name;
    bool Blended = false;   // alpha blending on; off, the sprites are drawn opaque
    bool Additive = false;  // additive light instead: colour x alpha + destination
    TSpriteTexture Texture;
    std::vector<TSpriteDraw> Sprites;
};

// The workloads by name: W1 (500 sprites 64 x 64, random whole-degree angle, opaque), W2 (500 at
// 150 %, upright, opaque), W2b (the same at 50 %), W3 (500, random angle, scale 75-200 %, Bright
// and Alpha 128-255, blended), W5 (count sprites 32 x 32, random angle, Alpha 128-255, blended),
// P (count particles 16 x 16, upright, Alpha 128-255, additive). Throws on another name.
TSpriteList MakeSpriteList(const std::string& name, int32_t count = 500);

// The sprites of a workload when not asked otherwise: 2,000 for the particles P, 500 for the rest.
int32_t DefaultSpriteCount(const std::string& name);

// The first count sprites of list.
TSpriteList FirstSprites(const TSpriteList& list, size_t count);

// Pixels whose centres lie inside the sprites' quads, clipped to the 640 x 480 screen, summed
// over the sprites (overdraw counts every time).
uint64_t CoveredPixels(const TSpriteList& list);

// The background every renderer clears to first.
inline constexpr uint32_t kSpriteBackground = 0xFF102040u;
