#pragma once
// Fonts for text drawn through any device of the contract: a font file at one pixel size (through
// FreeType; not in the web version), or the built-in font of our own bitmaps (printable ASCII).
// Each glyph is rendered once, when first drawn or measured, into texture pages of the font's
// device; gfx/text.h draws and measures strings.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "gfx/gfx_device.h"
#include "gfx/gfx_types.h"
#include "gfx/glyph_atlas.h"
#include "platform/fonts/glyph_source.h"

// A glyph as the font keeps it: its number in the font, the rectangle of its coverage (Width x
// Height, Left right of the pen, Top above the baseline, nothing outside it is covered), the
// pen's advance in 1/64 pixel, and where it lies in the atlas (page -1 when it covers nothing).
struct TFontGlyph {
    uint32_t Index = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int64_t Advance = 0;
    TAtlasSlot Slot;
};

class TFont {
  public:
    // Made by LoadFont, LoadFontFromMemory and CreateBuiltinFont.
    TFont(TGfxDevice& Device, std::unique_ptr<TGlyphSource> Source);
    ~TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    // Whole pixels above and below the baseline that the font's glyphs reach, and the distance
    // from one baseline to the next.
    int32_t Ascent() const { return metrics_.Ascent; }
    int32_t Descent() const { return metrics_.Descent; }
    int32_t LineHeight() const { return metrics_.LineHeight; }

    // The device whose textures hold the glyphs; the font draws only through it.
    TGfxDevice& Device() const { return atlas_.Device(); }

    // The glyph of Character, rendered into the atlas on first use; the font's missing-glyph box
    // when it has none. Valid until the next call: a full atlas starts over.
    const TFontGlyph& Glyph(char32_t Character) {
        if (Character < ascii_.size() && ascii_[Character] != nullptr) return *ascii_[Character];
        return FindGlyph(Character);
    }
    // The move of the pen between two glyphs, in 1/64 pixel: the font's kerning, or 0.
    int64_t Kerning(uint32_t LeftGlyph, uint32_t RightGlyph) {
        if (kerning_ == nullptr) return 0;
        const uint64_t pair = (uint64_t{LeftGlyph} << 32 | RightGlyph) + 1;
        TKerningSlot& slot = (*kerning_)[(pair * 0x9E3779B97F4A7C15ull) >> 52];
        if (slot.Pair != pair) {
            slot.Pair = pair;
            slot.Kerning = FindKerning(LeftGlyph, RightGlyph);
        }
        return slot.Kerning;
    }
    // The texture of an atlas page with all its glyphs written; nil when the device makes none.
    PTextureInfo PageTexture(int32_t Page) { return atlas_.Texture(Page); }
    // How many times the atlas has started over, its pages full.
    uint32_t StartsOver() const { return startsOver_; }
    // Whether an atlas page has glyphs its texture does not have yet.
    bool PageUnwritten(int32_t Page) const { return atlas_.Unwritten(Page); }

  private:
    const TFontGlyph& FindGlyph(char32_t Character);
    int64_t FindKerning(uint32_t LeftGlyph, uint32_t RightGlyph);
    TFontGlyph MakeGlyph(uint32_t Index);
    void StartOver();

    std::unique_ptr<TGlyphSource> source_;
    TFontMetrics metrics_;
    TGlyphAtlas atlas_;
    uint32_t startsOver_ = 0;
    std::unordered_map<uint32_t, TFontGlyph> byIndex_;
    std::array<const TFontGlyph*, 128> ascii_{};
    std::unordered_map<char32_t, const TFontGlyph*> others_;
    // The kerning of pairs met lately, one pair a slot by a hash of the pair (asking the font
    // costs a search of its table every time); none for a font without kerning.
    struct TKerningSlot {
        uint64_t Pair = 0;  // (left << 32 | right) + 1; 0 for a slot not used yet
        int64_t Kerning = 0;
    };
    std::unique_ptr<std::array<TKerningSlot, 4096>> kerning_;
};

// The font in FileName drawn PixelSize pixels high (1 to 256), its glyphs in textures of Device,
// which must outlive it. A file that cannot be read, is no font, or cannot be drawn at that size
// raises EFontError naming the file and what is wrong.
std::unique_ptr<TFont> LoadFont(TGfxDevice& Device, const std::string& FileName, int32_t PixelSize);

// LoadFont on a font file already in memory; Name stands for the file in errors.
std::unique_ptr<TFont> LoadFontFromMemory(TGfxDevice& Device, std::span<const uint8_t> Bytes,
                                          const std::string& Name, int32_t PixelSize);

// The built-in font, printable ASCII in cells of 6 x 11 pixels, each pixel of its bitmaps drawn
// as a Scale x Scale square (1 to 16); every other character shows as a box. Never fails.
std::unique_ptr<TFont> CreateBuiltinFont(TGfxDevice& Device, int32_t Scale = 1);
