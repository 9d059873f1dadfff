/*
 * Serves the built-in bitmap font through the glyph-source interface, enlarging each glyph pixel
 * to a square of scale_ pixels. A character becomes a glyph number in GlyphIndex, and RenderGlyph
 * expands that number's row bytes into one coverage byte per pixel. The scale is fixed at
 * construction, so metrics, image sizes and advance stay in proportion.
 */
#include "gfx/builtin_glyph_source.h"

#include <algorithm>

#include "gfx/builtin_glyphs.h"

namespace {

class TBuiltinGlyphSource final : public TGlyphSource {
  public:
    explicit TBuiltinGlyphSource(int32_t Scale) : scale_(Scale) {}

    TFontMetrics Metrics() const override {
        return TFontMetrics{.Ascent = kBuiltinAscent * scale_,
                            .Descent = (kBuiltinCellHeight - kBuiltinAscent) * scale_,
                            .LineHeight = kBuiltinCellHeight * scale_};
    }

    // A glyph has more rows (9) than columns (5), so its height is the longer side.
    int32_t MaxGlyphSide() const override { return kBuiltinGlyphRows * scale_; }

    // Glyph numbers are the characters themselves; 0 is the missing-glyph box.
    uint32_t GlyphIndex(char32_t Character) override {
        return Character >= 0x20 && Character <= 0x7E ? static_cast<uint32_t>(Character) : 0;
    }

    TGlyphImage RenderGlyph(uint32_t Glyph) override {
        const TBuiltinGlyph& rows = BuiltinGlyph(Glyph);
        TGlyphImage image;
        image.Width = kBuiltinGlyphColumns * scale_;
        image.Height = kBuiltinGlyphRows * scale_;
        image.Top = kBuiltinRowsAboveBaseline * scale_;
        // In 64ths of a pixel: at scale 2 this is 6 * 2 * 64 = 768, or 12 pixels.
        image.Advance = int64_t{kBuiltinCellWidth} * scale_ * 64;
        image.Coverage.resize(static_cast<size_t>(image.Width) * image.Height);
        for (int32_t y = 0; y < image.Height; ++y) {
            const uint8_t bits = rows[y / scale_];
            for (int32_t x = 0; x < image.Width; ++x) {
                const int32_t column = x / scale_;
                // The left column is bit 4. At scale 2, x = 3 falls in column 1, read from bit 3.
                const bool lit = (bits >> (kBuiltinGlyphColumns - 1 - column)) & 1;
                image.Coverage[static_cast<size_t>(y) * image.Width + x] = lit ? 255 : 0;
            }
        }
        return image;
    }

    bool HasKerning() const override { return false; }
    int64_t Kerning(uint32_t, uint32_t) override { return 0; }

  private:
    int32_t scale_;
};

}  // namespace

std::unique_ptr<TGlyphSource> MakeBuiltinGlyphSource(int32_t Scale) {
    // The lower bound also keeps RenderGlyph from dividing by zero.
    return std::make_unique<TBuiltinGlyphSource>(std::clamp(Scale, 1, kMaxBuiltinScale));
}
