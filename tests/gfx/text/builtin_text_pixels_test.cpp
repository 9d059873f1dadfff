// The built-in font drawn through TD3DDevice: every printable ASCII character and one it lacks,
// at scales 1 and 2, each glyph pixel a lit square in its cell and nothing else lit.
#include <gtest/gtest.h>

#include <string>

#include "gfx/builtin_glyph_source.h"
#include "gfx/builtin_glyphs.h"
#include "gfx/d3d_device.h"
#include "gfx/font.h"
#include "gfx/text.h"
#include "platform/windows/window.h"

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 100;
constexpr int32_t kX = 2;
constexpr int32_t kY = 16;
constexpr int32_t kPerLine = 32;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kInk = 0xFFF0C020u;

TEST(BuiltinTextPixels, EveryGlyphLandsInItsCellAtEveryScale) {
    TWindow window{RECT{0, 0, 640, 480}};
    TD3DDevice device{&window};
    ASSERT_TRUE(device.Init(kWidth, kHeight, 32, false));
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
        device.SetBlendMode(2);
        device.Clear(kBlack);
        device.BeginScene();
        ASSERT_TRUE(DrawText(*font, kX, kY, text, kInk));
        device.EndScene();
        device.Present();
        const TFrame& f = window.LastFrame();

        std::vector<uint32_t> expected(kWidth * kHeight, kBlack);
        int32_t column = 0, line = 0;
        for (char32_t c : characters) {
            if (c == U'\n') {
                column = 0, ++line;
                continue;
            }
            const TBuiltinGlyph& g = BuiltinGlyph(c);
            const int32_t cellX = kX + column * kBuiltinCellWidth * scale;
            const int32_t top = kY + line * kBuiltinCellHeight * scale - 7 * scale;
            for (int32_t row = 0; row < kBuiltinGlyphRows; ++row) {
                for (int32_t col = 0; col < kBuiltinGlyphColumns; ++col) {
                    if (!((g[row] >> (4 - col)) & 1)) continue;
                    for (int32_t dy = 0; dy < scale; ++dy) {
                        for (int32_t dx = 0; dx < scale; ++dx) {
                            const int32_t x = cellX + col * scale + dx;
                            const int32_t y = top + row * scale + dy;
                            if (x < kWidth && y < kHeight) expected[y * kWidth + x] = kInk;
                        }
                    }
                }
            }
            ++column;
        }
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                ASSERT_EQ(f.Argb(x, y), expected[y * kWidth + x]) << x << ", " << y;
            }
        }
        const TTextExtent e = MeasureText(*font, text);
        EXPECT_EQ(e.Width, kPerLine * kBuiltinCellWidth * scale);
        EXPECT_EQ(e.Height, 3 * kBuiltinCellHeight * scale);
    }
    device.Shutdown();
}

}  // namespace
