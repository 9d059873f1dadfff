// The built-in font's glyphs: every printable ASCII character has one of its own, inked, within
// the 5 x 9 grid; everything else is the missing-glyph box.
#include "gfx/builtin_glyphs.h"

#include <gtest/gtest.h>

#include <map>

#include "gfx/builtin_glyph_source.h"

namespace {

TEST(BuiltinGlyphs, EveryPrintableCharacterHasAGlyphOfItsOwn) {
    std::map<TBuiltinGlyph, char> seen;
    const TBuiltinGlyph& missing = BuiltinGlyph(0);
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        const TBuiltinGlyph& g = BuiltinGlyph(c);
        const char name = static_cast<char>(c);
        for (uint8_t row : g) EXPECT_EQ(row & ~0x1Fu, 0u) << "'" << name << "' leaves its columns";
        bool inked = false;
        for (uint8_t row : g) inked = inked || row != 0;
        EXPECT_EQ(inked, c != ' ') << "'" << name << "'";
        EXPECT_NE(g, missing) << "'" << name << "' looks like the missing-glyph box";
        const auto [it, fresh] = seen.emplace(g, name);
        EXPECT_TRUE(fresh) << "'" << name << "' looks like '" << it->second << "'";
    }
}

TEST(BuiltinGlyphs, CharactersBeyondAsciiShowTheBox) {
    for (char32_t c : {char32_t{0}, char32_t{0x1F}, char32_t{0x7F}, char32_t{0xE9},
                       char32_t{0xFFFD}, char32_t{0x10FFFF}}) {
        EXPECT_EQ(&BuiltinGlyph(c), &BuiltinGlyph(0)) << static_cast<uint32_t>(c);
    }
    const TBuiltinGlyph& box = BuiltinGlyph(0);
    EXPECT_EQ(box[0], 0x1F);
    EXPECT_EQ(box[6], 0x1F);
}

// Each rendered glyph, at every scale, lies inside its cell: right of the pen, before the next
// cell, within the ascent above the baseline and the descent below it.
TEST(BuiltinGlyphs, RenderedGlyphsStayInTheirCells) {
    for (int32_t scale : {1, 2, 3}) {
        const auto source = MakeBuiltinGlyphSource(scale);
        const TFontMetrics m = source->Metrics();
        EXPECT_EQ(m.LineHeight, kBuiltinCellHeight * scale);
        EXPECT_EQ(m.Ascent + m.Descent, m.LineHeight);
        for (char32_t c = 0x20; c <= 0x7F; ++c) {
            const TGlyphImage g = source->RenderGlyph(source->GlyphIndex(c));
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", character " << int(c));
            EXPECT_EQ(g.Advance, int64_t{kBuiltinCellWidth} * scale * 64);
            EXPECT_GE(g.Left, 0);
            EXPECT_LE(g.Left + g.Width, kBuiltinCellWidth * scale);
            EXPECT_LE(g.Top, m.Ascent);
            EXPECT_LE(g.Height - g.Top, m.Descent);
            ASSERT_EQ(g.Coverage.size(), static_cast<size_t>(g.Width) * g.Height);
        }
    }
}

}  // namespace
