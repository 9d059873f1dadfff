#pragma once
// The glyphs of the built-in font: printable ASCII and a missing-glyph box, each drawn in a grid
// of 5 columns by 9 rows. Rows 0-6 stand on the baseline, rows 7 and 8 hang below it.
#include <array>
#include <cstdint>

inline constexpr int32_t kBuiltinGlyphColumns = 5;
inline constexpr int32_t kBuiltinGlyphRows = 9;
inline constexpr int32_t kBuiltinRowsAboveBaseline = 7;

// One glyph, a row a byte from the top, the left column in bit 4.
using TBuiltinGlyph = std::array<uint8_t, kBuiltinGlyphRows>;

// The glyph of Character: its own for ' ' to '~', the missing-glyph box for every other.
const TBuiltinGlyph& BuiltinGlyph(char32_t Character);
