// Strings drawn through TD3DDevice into a 32-bit back buffer and compared pixel for pixel with
// the glyphs FreeType renders for the same font here in the test, placed where the font's
// advances and kerning put them; the extent MeasureText gives is the box of what was drawn.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/d3d_device.h"
#include "gfx/font.h"
#include "gfx/text.h"
#include "platform/windows/window.h"

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 64;
constexpr int32_t kPixels = 16;
constexpr int32_t kX = 3;
constexpr int32_t kY = 20;

std::string TestFontPath() {
    const char* dir = std::getenv("MAZE_FIXTURES");
    return std::string(dir ? dir : ".") + "/test_sans.ttf";
}

// One channel blended as the device blends: round(s x a / 255) + round(d x (255 - a) / 255).
uint32_t Blend(uint32_t s, uint32_t d, uint32_t a) {
    return std::min<uint32_t>(255, (s * a + 127) / 255 + (d * (255 - a) + 127) / 255);
}

// What the test expects: a picture painted glyph by glyph from FreeType's own rendering.
class TExpected {
  public:
    explicit TExpected(uint32_t background) : pixels_(kWidth * kHeight, background) {}

    // A glyph's coverage at (left, top), each pixel Color times the coverage, blended.
    void Paint(const FT_Bitmap& bitmap, int32_t left, int32_t top, uint32_t color) {
        for (int32_t y = 0; y < static_cast<int32_t>(bitmap.rows); ++y) {
            for (int32_t x = 0; x < static_cast<int32_t>(bitmap.width); ++x) {
                const uint32_t c = bitmap.buffer[y * bitmap.pitch + x];
                const int32_t px = left + x, py = top + y;
                if (c == 0 || px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
                const uint32_t a = (c * (color >> 24) + 127) / 255;
                uint32_t& d = pixels_[py * kWidth + px];
                uint32_t out = 0xFF000000u;
                for (int shift : {16, 8, 0}) {
                    out |= Blend(color >> shift & 0xFF, d >> shift & 0xFF, a) << shift;
                }
                d = out;
            }
        }
    }
    uint32_t At(int32_t x, int32_t y) const { return pixels_[y * kWidth + x]; }

  private:
    std::vector<uint32_t> pixels_;
};

// The string laid out by FreeType's metrics alone: the pen in 1/64 pixel, moved by each glyph's
// hinted advance and the font's kerning, rounded to whole pixels where a glyph is placed.
struct TReference {
    int64_t Width = 0;  // the widest line's pen, whole pixels
    int32_t Lines = 1;
};

class TextPixels : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        ASSERT_EQ(FT_New_Face(library, TestFontPath().c_str(), 0, &face), 0) << TestFontPath();
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, kPixels), 0);
        ASSERT_TRUE(device.Init(kWidth, kHeight, 32, false));
        font = LoadFont(device, TestFontPath(), kPixels);
    }
    void TearDown() override {
        font.reset();
        device.Shutdown();
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    TReference Paint(TExpected& expected, const std::u32string& text, uint32_t color) {
        TReference r;
        const int32_t lineHeight = static_cast<int32_t>((face->size->metrics.height + 63) >> 6);
        int64_t pen = 0;
        int32_t baseline = kY;
        FT_UInt previous = 0;
        for (char32_t c : text) {
            if (c == U'\n') {
                r.Width = std::max(r.Width, (pen + 32) >> 6);
                pen = 0;
                previous = 0;
                baseline += lineHeight;
                ++r.Lines;
                continue;
            }
            const FT_UInt glyph = FT_Get_Char_Index(face, c);
            if (previous != 0 || pen != 0) {
                FT_Vector kern{};
                FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
                pen += kern.x;
            }
            EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_RENDER), 0);
            const FT_GlyphSlot slot = face->glyph;
            const int32_t x = kX + static_cast<int32_t>((pen + 32) >> 6) + slot->bitmap_left;
            expected.Paint(slot->bitmap, x, baseline - slot->bitmap_top, color);
            pen += slot->advance.x;
            previous = glyph;
        }
        r.Width = std::max(r.Width, (pen + 32) >> 6);
        return r;
    }

    const TFrame& Draw(const std::string& text, uint32_t color, uint32_t background, uint8_t mode) {
        device.SetBlendMode(mode);
        EXPECT_TRUE(device.Clear(background));
        EXPECT_TRUE(device.BeginScene());
        EXPECT_TRUE(DrawText(*font, kX, kY, text, color));
        EXPECT_TRUE(device.EndScene());
        EXPECT_TRUE(device.Present());
        return window.LastFrame();
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    TWindow window{RECT{0, 0, 640, 480}};
    TD3DDevice device{&window};
    std::unique_ptr<TFont> font;
};

TEST_F(TextPixels, StringsMatchFreeTypesGlyphsPixelForPixel) {
    ASSERT_TRUE(FT_HAS_KERNING(face));
    const std::string longLine(120, 'x');
    const struct {
        const char* Name;
        std::string Utf8;
        std::u32string Characters;  // what the bytes say, as FreeType is asked for them
    } cases[] = {
        {"ASCII", "Hello, World! 0123 {x}", U"Hello, World! 0123 {x}"},
        {"kerned pairs", "AVATar LToWa Yo", U"AVATar LToWa Yo"},
        {"accented Latin",
         "D\xC3\xA9j\xC3\xA0 vu: \xC3\xA7"
         "a, \xC3\xBC"
         "ber \xC3\x85\xC3\x9F",
         U"D\u00E9j\u00E0 vu: \u00E7a, \u00FCber \u00C5\u00DF"},
        {"Greek", "\xCE\xB1\xCE\xB2\xCE\xB3 \xCE\xB4\xCE\xBB\xCF\x80 \xCE\xA9\xCE\xA3\xCE\x94",
         U"\u03B1\u03B2\u03B3 \u03B4\u03BB\u03C0 \u03A9\u03A3\u0394"},
        {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\x96\xD0\xB6",
         U"\u041F\u0440\u0438\u0432\u0435\u0442 \u0416\u0436"},
        {"a glyph the font lacks",
         "a\xE4\xB8\xAD"
         "b",
         U"a\u4E2Db"},
        {"invalid UTF-8", "ok\xC3(\xFF\xE2\x82 end", U"ok\uFFFD(\uFFFD\uFFFD end"},
        {"empty", "", U""},
        {"two lines", "first\nsecond, 2nd", U"first\nsecond, 2nd"},
        {"a line longer than the screen", "Long " + longLine, U"Long " + std::u32string(120, U'x')},
    };
    constexpr uint32_t kBlack = 0xFF000000u;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TExpected expected(kBlack);
        const TReference r = Paint(expected, c.Characters, 0xFFFFFFFFu);
        const TFrame& f = Draw(c.Utf8, 0xFFFFFFFFu, kBlack, 2);
        int32_t left = kWidth, top = kHeight, right = 0, bottom = 0;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                ASSERT_EQ(f.Argb(x, y), expected.At(x, y)) << x << ", " << y;
                if (f.Argb(x, y) == kBlack) continue;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
            }
        }
        const TTextExtent e = MeasureText(*font, c.Utf8);
        EXPECT_EQ(e.Width, r.Width);
        EXPECT_EQ(e.Height, r.Lines * font->LineHeight());
        EXPECT_EQ(e.Ascent, font->Ascent());
        if (right == 0) {
            EXPECT_EQ(e.InkRight - e.InkLeft, 0);
            continue;
        }
        // Ink left of the screen's edge is cut off by the screen; the rest is what was drawn.
        EXPECT_EQ(kX + e.InkLeft, left);
        EXPECT_EQ(kY + e.InkTop, top);
        EXPECT_EQ(std::min(kX + e.InkRight, kWidth), right);
        EXPECT_EQ(kY + e.InkBottom, bottom);
    }
}

// The test font's kerning narrows its pairs, and not across a line break; every character the
// font lacks shows the same missing-glyph box, which is not the font's U+FFFD.
TEST_F(TextPixels, KerningNarrowsPairsAndMissingGlyphsShowTheFontsBox) {
    EXPECT_LT(MeasureText(*font, "AV").Width,
              MeasureText(*font, "A").Width + MeasureText(*font, "V").Width);
    EXPECT_EQ(MeasureText(*font, "A\nV").Width, MeasureText(*font, "V").Width);
    const TTextExtent missing = MeasureText(*font, "\xE4\xB8\xAD");
    const TTextExtent otherMissing = MeasureText(*font, "\xE4\xB8\x80");
    EXPECT_EQ(missing.Width, otherMissing.Width);
    EXPECT_GT(missing.InkRight - missing.InkLeft, 0);
    EXPECT_NE(MeasureText(*font, "\xEF\xBF\xBD").Width - missing.Width, 0);
}

// Colour and alpha tint the glyphs in the blend mode the device is in: blended by coverage times
// the colour's alpha in mode 2; in mode 1 every covered pixel in the colour, opaque.
TEST_F(TextPixels, ColourAndAlphaFollowTheBlendMode) {
    const uint32_t grey = 0xFF646464u;
    const uint32_t color = 0x80FF8040u;
    TExpected blended(grey);
    Paint(blended, U"Ag", color);
    const TFrame& f = Draw("Ag", color, grey, 2);
    int32_t partial = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            ASSERT_EQ(f.Argb(x, y), blended.At(x, y)) << x << ", " << y;
            partial += f.Argb(x, y) != grey;
        }
    }
    EXPECT_GT(partial, 0);

    TExpected tested(grey);
    Paint(tested, U"Ag", 0xFFFF8040u);  // the covered pixels, to be checked for any coverage
    const TFrame& g = Draw("Ag", color, grey, 1);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t want = tested.At(x, y) == grey ? grey : 0xFFFF8040u;
            ASSERT_EQ(g.Argb(x, y), want) << x << ", " << y;
        }
    }
}

}  // namespace
