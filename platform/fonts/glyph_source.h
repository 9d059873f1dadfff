#pragma once
// Where a font's glyphs come from: FreeType for font files, our own bitmaps for the built-in font.
// A source renders one glyph at a time to coverage; the font keeps what it rendered.
#include <cstdint>
#include <vector>

// One rendered glyph: Width x Height coverage values (0 none to 255 full), rows from the top,
// placed Left pixels right of the pen and its top row Top pixels above the baseline. Advance is
// how far the pen moves after it, in 1/64 pixel.
struct TGlyphImage {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int64_t Advance = 0;
    std::vector<uint8_t> Coverage;
};

// The lines of a font at its size, in whole pixels: the ascent above the baseline, the descent
// below it, and the distance from one baseline to the next.
struct TFontMetrics {
    int32_t Ascent = 0;
    int32_t Descent = 0;
    int32_t LineHeight = 0;
};

class TGlyphSource {
  public:
    virtual ~TGlyphSource() = default;

    virtual TFontMetrics Metrics() const = 0;
    // The widest and tallest glyph RenderGlyph returns.
    virtual int32_t MaxGlyphSide() const = 0;
    // The glyph that shows Character, or the font's missing-glyph glyph when it has none.
    virtual uint32_t GlyphIndex(char32_t Character) = 0;
    // The glyph rendered at the font's size; an empty image that still advances when it cannot
    // be rendered within the limits of the atlas.
    virtual TGlyphImage RenderGlyph(uint32_t Glyph) = 0;
    // Whether Kerning can be other than 0, and the move of the pen between Left and Right, in
    // 1/64 pixel.
    virtual bool HasKerning() const = 0;
    virtual int64_t Kerning(uint32_t Left, uint32_t Right) = 0;
};
