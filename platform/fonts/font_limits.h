#pragma once
// What a font may cost: the sizes it can be drawn at, the largest file read, and the atlas that
// holds its glyphs. A hostile font meets these limits instead of exhausting memory.
#include <cstdint>

inline constexpr int32_t kMinFontPixels = 1;
inline constexpr int32_t kMaxFontPixels = 256;
inline constexpr int64_t kMaxFontFileBytes = int64_t{64} << 20;
// An atlas page is a square texture; a font has at most this many before it starts over.
inline constexpr int32_t kMaxAtlasPages = 8;
inline constexpr int32_t kMaxAtlasSide = 1024;

// The widest and tallest glyph a font of PixelSize pixels may render: four ems, at least 64, and
// small enough for an atlas page with a texel of space on each side. A glyph beyond it is left
// empty rather than rendered.
constexpr int32_t GlyphSideLimit(int32_t PixelSize) {
    const int32_t side = PixelSize * 4 < 64 ? 64 : PixelSize * 4;
    return side > kMaxAtlasSide - 2 ? kMaxAtlasSide - 2 : side;
}

// The side of the atlas pages of a font whose glyphs are at most GlyphSide wide and high: a power
// of two from 256 to kMaxAtlasSide holding such a glyph with its spacing.
constexpr int32_t AtlasSideFor(int32_t GlyphSide) {
    int32_t side = 256;
    while (side < GlyphSide + 2 && side < kMaxAtlasSide) side *= 2;
    return side;
}
