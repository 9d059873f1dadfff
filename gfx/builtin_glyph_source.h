#pragma once
// The built-in font as a glyph source: our own bitmaps, each pixel of a glyph a square of Scale
// screen pixels, in cells 6 columns wide and 11 rows high.
#include <cstdint>
#include <memory>

#include "platform/fonts/glyph_source.h"

inline constexpr int32_t kBuiltinCellWidth = 6;
inline constexpr int32_t kBuiltinCellHeight = 11;
inline constexpr int32_t kBuiltinAscent = 8;
inline constexpr int32_t kMaxBuiltinScale = 16;

// Scale is kept within 1 to kMaxBuiltinScale.
std::unique_ptr<TGlyphSource> MakeBuiltinGlyphSource(int32_t Scale);
