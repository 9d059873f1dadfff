#pragma once
// Strings on the screen: UTF-8 text drawn with a font (gfx/font.h) as one textured quad a glyph
// through the font's device, and measured before it is drawn. Lines break at '\n'; the pen moves
// by each glyph's advance and the font's kerning and stays on whole pixels, so glyphs land on
// whole pixels and come out crisp. Bytes that are not UTF-8 show as U+FFFD.
#include <cstdint>
#include <string_view>

#include "gfx/font.h"
#include "gfx/gfx_types.h"

// What drawing a string with its first baseline at (0, 0) covers. Width is the widest line's
// advance and Height the lines' count times the line height, the box's top Ascent above the first
// baseline; the ink rectangle, right and bottom edges excluded, holds every pixel drawing
// colours and touches the outermost on each side (all four 0 when nothing shows).
struct TTextExtent {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Ascent = 0;
    int32_t InkLeft = 0;
    int32_t InkTop = 0;
    int32_t InkRight = 0;
    int32_t InkBottom = 0;
};

// The extent of Text in Font, rendering glyphs not used before into the font's atlas.
TTextExtent MeasureText(TFont& Font, std::string_view Text);

// Draws Text with Font's device, the first line's baseline starting at (X, Y), each glyph's
// coverage times Color (its alpha too) in the blend mode the device is in. False when the
// device made no texture for a glyph that shows.
bool DrawText(TFont& Font, int32_t X, int32_t Y, std::string_view Text, TArgb Color);
