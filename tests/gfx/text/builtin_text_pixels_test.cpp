// The built-in font drawn through TD3DDevice: every printable ASCII character and one it lacks,
// each glyph pixel a lit square of the scale in its cell and nothing else lit; at a scale whose
// glyphs overflow the atlas, drawn the same while the atlas starts over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/builtin_glyph_source.h"
#include "gfx/builtin_glyphs.h"
#include "gfx/d3d_device.h"
#include "gfx/font.h"
#include "gfx/text.h"
#include "platform/fonts/font_limits.h"
#include "platform/windows/window.h"

namespace {

constexpr int32_t kX = 2;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kInk = 0xFFF0C020u;

class BuiltinTextPixels : public ::testing::Test {
  protected:
    void Start(int32_t width, int32_t height) {
        width_ = width, height_ = height;
        ASSERT_TRUE(device.Init(width, height, 32, false));
    }
    void TearDown() override { device.Shutdown(); }

    // Draws Text (whose characters are Characters) with its first baseline at (kX, Y) and
    // compares every pixel with the font's bitmaps placed cell by cell.
    void DrawAndCompare(TFont& font, int32_t scale, int32_t y, const std::string& text,
                        const std::u32string& characters) {
        device.SetBlendMode(2);
        device.Clear(kBlack);
        device.BeginScene();
        ASSERT_TRUE(DrawText(font, kX, y, text, kInk));
        device.EndScene();
        device.Present();
        const TFrame& f = window.LastFrame();

        std::vector<uint32_t> expected(static_cast<size_t>(width_) * height_, kBlack);
        int32_t column = 0, line = 0;
        for (char32_t c : characters) {
            if (c == U'\n') {
                column = 0, ++line;
                continue;
            }
            const TBuiltinGlyph& g = BuiltinGlyph(c);
            const int32_t cellX = kX + column * kBuiltinCellWidth * scale;
            const int32_t top = y + line * kBuiltinCellHeight * scale - 7 * scale;
            for (int32_t row = 0; row < kBuiltinGlyphRows; ++row) {
                for (int32_t col = 0; col < kBuiltinGlyphColumns; ++col) {
                    if (!((g[row] >> (4 - col)) & 1)) continue;
                    for (int32_t dy = 0; dy < scale; ++dy) {
                        for (int32_t dx = 0; dx < scale; ++dx) {
                            const int32_t px = cellX + col * scale + dx;
                            const int32_t py = top + row * scale + dy;
                            if (px < width_ && py < height_) expected[py * width_ + px] = kInk;
                        }
                    }
                }
            }
            ++column;
        }
        for (int32_t py = 0; py < height_; ++py) {
            for (int32_t px = 0; px < width_; ++px) {
                ASSERT_EQ(f.Argb(px, py), expected[py * width_ + px]) << px << ", " << py;
            }
        }
    }

    TWindow window{RECT{0, 0, 640, 480}};
    TD3DDevice device{&window};
    int32_t width_ = 0, height_ = 0;
};

TEST_F(BuiltinTextPixels, EveryGlyphLandsInItsCellAtEveryScale) {
    Start(400, 100);
    constexpr int32_t kPerLine = 32;
    // Printable ASCII in lines of 32, then a character the font lacks (U+00E9).
    std::u32string characters;
    std::string text;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        if (c > 0x20 && (c - 0x20) % kPerLine == 0) characters += U'\n', text += '\n';
        characters += c;
        text += static_cast<char>(c);
    }
    characters += U'\u00E9';
    text += "\xC3\xA9";

    for (int32_t scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const auto font = CreateBuiltinFont(device, scale);
        DrawAndCompare(*font, scale, 16, text, characters);
        const TTextExtent e = MeasureText(*font, text);
        EXPECT_EQ(e.Width, kPerLine * kBuiltinCellWidth * scale);
        EXPECT_EQ(e.Height, 3 * kBuiltinCellHeight * scale);
    }
}

// At scale 16 a page holds at most six glyphs: the 94 printable ones need the atlas to start
// over within one string, and a second drawing starts it over again; the pixels stay the font's.
TEST_F(BuiltinTextPixels, MoreGlyphsThanTheAtlasHoldsDrawTheSame) {
    constexpr int32_t kScale = kMaxBuiltinScale;
    constexpr int32_t kPerLine = 6;
    Start(kPerLine * kBuiltinCellWidth * kScale + 8, 16 * kBuiltinCellHeight * kScale + 8 * kScale);
    ASSERT_LT(kMaxAtlasPages * 6, 94);
    std::string text;
    for (char c = '!'; c <= '~'; ++c) {
        if (c > '!' && (c - '!') % kPerLine == 0) text += '\n';
        text += c;
    }
    std::u32string characters(text.begin(), text.end());
    const auto font = CreateBuiltinFont(device, kScale);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "drawing " << round + 1);
        DrawAndCompare(*font, kScale, 8 * kScale, text, characters);
    }
    EXPECT_GE(font->StartsOver(), 2u);
}

}  // namespace
