#include "gfx/text.h"

#include <algorithm>
#include <limits>

#include "gfx/utf8.h"

namespace {

// Whole pixels of a pen position in 1/64 pixel, the nearest, halves up.
int64_t PenPixels(int64_t Pen) {
    return (Pen + 32) >> 6;
}

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Walks Text glyph by glyph: Visit(glyph, x, baseline, character, next) with the glyph's pen
// position and baseline in whole pixels from the first line's origin and the position of the
// character after it, then EndLine(pen x in pixels) after each line. The glyph is valid only
// during its visit.
template <class Visit, class EndLine>
void LayOut(TFont& Font, std::string_view Text, Visit&& visit, EndLine&& endLine) {
    int64_t pen = 0;
    int64_t baseline = 0;
    bool hasPrevious = false;
    uint32_t previous = 0;
    size_t pos = 0;
    while (pos < Text.size()) {
        const char32_t c = ReadCharacter(Text, pos);
        if (c == U'\n') {
            endLine(PenPixels(pen));
            pen = 0;
            baseline += Font.LineHeight();
            hasPrevious = false;
            continue;
        }
        const TFontGlyph& glyph = Font.Glyph(c);
        // Kept apart: the visit may start the atlas over, and the glyph with it.
        const uint32_t index = glyph.Index;
        const int64_t advance = glyph.Advance;
        if (hasPrevious) pen += Font.Kerning(previous, index);
        visit(glyph, PenPixels(pen), baseline, c, pos);
        pen += advance;
        previous = index;
        hasPrevious = true;
    }
    endLine(PenPixels(pen));
}

// Renders the glyphs of Text into the atlas, so that the pages are then written to the device
// once for all the new glyphs of a string rather than once for each. It stops where the atlas
// starts over: a string of more glyphs than the atlas holds fills it once each time round.
void Prepare(TFont& Font, std::string_view Text) {
    const uint32_t startsOver = Font.StartsOver();
    size_t pos = 0;
    while (pos < Text.size() && Font.StartsOver() == startsOver) {
        Font.Glyph(ReadCharacter(Text, pos));
    }
}

}  // namespace

TTextExtent MeasureText(TFont& Font, std::string_view Text) {
    int64_t width = 0;
    int64_t lines = 0;
    int64_t inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    bool inked = false;
    LayOut(
        Font, Text,
        [&](const TFontGlyph& glyph, int64_t x, int64_t baseline, char32_t, size_t) {
            if (glyph.Width == 0) return;
            const int64_t left = x + glyph.Left;
            const int64_t top = baseline - glyph.Top;
            if (!inked) {
                inkLeft = left, inkTop = top;
                inkRight = left + glyph.Width, inkBottom = top + glyph.Height;
                inked = true;
            }
            inkLeft = std::min(inkLeft, left);
            inkTop = std::min(inkTop, top);
            inkRight = std::max(inkRight, left + glyph.Width);
            inkBottom = std::max(inkBottom, top + glyph.Height);
        },
        [&](int64_t lineWidth) {
            width = std::max(width, lineWidth);
            ++lines;
        });
    return TTextExtent{.Width = Clamp32(width),
                       .Height = Clamp32(lines * Font.LineHeight()),
                       .Ascent = Font.Ascent(),
                       .InkLeft = Clamp32(inkLeft),
                       .InkTop = Clamp32(inkTop),
                       .InkRight = Clamp32(inkRight),
                       .InkBottom = Clamp32(inkBottom)};
}

bool DrawText(TFont& Font, int32_t X, int32_t Y, std::string_view Text, TArgb Color) {
    TGfxDevice& device = Font.Device();
    bool drewAll = true;
    LayOut(
        Font, Text,
        [&](const TFontGlyph& laidOut, int64_t x, int64_t baseline, char32_t c, size_t next) {
            const TFontGlyph* g = &laidOut;
            if (g->Width == 0) return;
            if (Font.PageUnwritten(g->Slot.Page)) {
                // New glyphs: the rest of the string's first, then the pages are written once.
                // A full atlas may start over meanwhile, so the glyph is looked up again.
                Prepare(Font, Text.substr(next));
                g = &Font.Glyph(c);
            }
            const TFontGlyph& glyph = *g;
            PTextureInfo tex = Font.PageTexture(glyph.Slot.Page);
            if (tex == nullptr) {
                drewAll = false;
                return;
            }
            // The quad's edges lie half a pixel before the pixel centres it covers, its texture
            // coordinates on texel edges: at one texel a pixel the glyph is copied exactly.
            const auto left = static_cast<float>(X + x + glyph.Left) - 0.5f;
            const auto top = static_cast<float>(Y + baseline - glyph.Top) - 0.5f;
            const float right = left + static_cast<float>(glyph.Width);
            const float bottom = top + static_cast<float>(glyph.Height);
            const float du = 1.0f / static_cast<float>(tex->TexWidth);
            const float dv = 1.0f / static_cast<float>(tex->TexHeight);
            const float u0 = static_cast<float>(glyph.Slot.X) * du;
            const float v0 = static_cast<float>(glyph.Slot.Y) * dv;
            const float u1 = static_cast<float>(glyph.Slot.X + glyph.Width) * du;
            const float v1 = static_cast<float>(glyph.Slot.Y + glyph.Height) * dv;
            const TTexColorVertex quad[4] = {
                {left, top, 0.0f, 1.0f, Color, u0, v0},
                {right, top, 0.0f, 1.0f, Color, u1, v0},
                {right, bottom, 0.0f, 1.0f, Color, u1, v1},
                {left, bottom, 0.0f, 1.0f, Color, u0, v1},
            };
            device.DrawTexColorFan(tex, quad);
        },
        [](int64_t) {});
    return drewAll;
}
