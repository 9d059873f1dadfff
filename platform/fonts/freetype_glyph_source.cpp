// Font files through FreeType: the face read from memory, glyphs hinted and rendered to 8-bit
// coverage at one pixel size, kerning from the font's 'kern' table.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fonts/font_error.h"
#include "platform/fonts/font_file_source.h"
#include "platform/fonts/font_limits.h"

namespace {

std::string FreeTypeFault(const char* What, FT_Error Error) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(Error));
    return std::string(What) + " (FreeType error " + code + ")";
}

// Whether the bytes begin as a TrueType, OpenType or WOFF font, a collection of them, or a
// PostScript font does: FreeType's drivers may fail on reading other short files before any of
// them says the format is unknown.
bool StartsLikeAFont(const std::vector<uint8_t>& Bytes) {
    if (Bytes.size() < 12) return false;
    const std::string head(reinterpret_cast<const char*>(Bytes.data()), 4);
    for (const char* tag : {"true", "OTTO", "ttcf", "typ1", "wOFF", "wOF2", "%!PS", "%!Fo"}) {
        if (head == tag) return true;
    }
    return head == std::string("\0\1\0\0", 4) || (Bytes[0] == 0x80 && Bytes[1] == 0x01);
}

// Whole pixels from 26.6 fixed point, rounded down and up.
int32_t FloorPixels(FT_Pos v) {
    return static_cast<int32_t>(v >> 6);
}
int32_t CeilPixels(FT_Pos v) {
    return static_cast<int32_t>((v + 63) >> 6);
}

class TFreeTypeGlyphSource final : public TGlyphSource {
  public:
    TFreeTypeGlyphSource(std::vector<uint8_t> Bytes, const std::string& FileName, int32_t PixelSize)
        : bytes_(std::move(Bytes)), sideLimit_(GlyphSideLimit(PixelSize)) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            throw EFontError(FileName, "FreeType could not start");
        }
        const FT_Error opened = FT_New_Memory_Face(library_, bytes_.data(),
                                                   static_cast<FT_Long>(bytes_.size()), 0, &face_);
        if (opened != 0) {
            face_ = nullptr;
            Release();
            if (opened == FT_Err_Unknown_File_Format || !StartsLikeAFont(bytes_)) {
                throw EFontError(FileName, "the file is not a font (no format FreeType reads)");
            }
            throw EFontError(FileName, FreeTypeFault("the font file is damaged", opened));
        }
        if (face_->num_glyphs <= 0) {
            Release();
            throw EFontError(FileName, "the font has no glyphs");
        }
        if (!SetSize(PixelSize)) {
            Release();
            throw EFontError(
                FileName, "the font cannot be drawn " + std::to_string(PixelSize) + " pixels high");
        }
        // A missing-glyph box needs glyph 0; a face without a Unicode map finds no characters.
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
        const FT_Size_Metrics& m = face_->size->metrics;
        // A hostile font's lines are kept within a few glyphs' height.
        metrics_.Ascent = std::clamp(CeilPixels(m.ascender), 0, 2 * sideLimit_);
        metrics_.Descent = std::clamp(CeilPixels(-m.descender), 0, 2 * sideLimit_);
        metrics_.LineHeight = std::clamp(CeilPixels(m.height), 1, 4 * sideLimit_);
    }

    ~TFreeTypeGlyphSource() override { Release(); }

    TFontMetrics Metrics() const override { return metrics_; }
    int32_t MaxGlyphSide() const override { return sideLimit_; }

    uint32_t GlyphIndex(char32_t Character) override {
        return FT_Get_Char_Index(face_, static_cast<FT_ULong>(Character));
    }

    TGlyphImage RenderGlyph(uint32_t Glyph) override {
        TGlyphImage image;
        if (FT_Load_Glyph(face_, Glyph, FT_LOAD_DEFAULT) != 0) return image;
        FT_GlyphSlot slot = face_->glyph;
        image.Advance = slot->advance.x;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // The size is known before rendering: a hostile outline is not rendered at all.
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            if (CeilPixels(box.xMax) - FloorPixels(box.xMin) > sideLimit_ ||
                CeilPixels(box.yMax) - FloorPixels(box.yMin) > sideLimit_) {
                return image;
            }
        }
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return image;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        const auto width = static_cast<int32_t>(bitmap.width);
        const auto height = static_cast<int32_t>(bitmap.rows);
        if (width > sideLimit_ || height > sideLimit_ || width <= 0 || height <= 0) return image;
        image.Width = width;
        image.Height = height;
        image.Left = slot->bitmap_left;
        image.Top = slot->bitmap_top;
        image.Coverage.resize(static_cast<size_t>(width) * height);
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            uint8_t* out = image.Coverage.data() + static_cast<size_t>(y) * width;
            for (int32_t x = 0; x < width; ++x) out[x] = Coverage(bitmap, row, x);
        }
        return image;
    }

    bool HasKerning() const override { return FT_HAS_KERNING(face_); }

    int64_t Kerning(uint32_t Left, uint32_t Right) override {
        FT_Vector delta{};
        if (FT_Get_Kerning(face_, Left, Right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
        return delta.x;
    }

  private:
    bool SetSize(int32_t PixelSize) {
        const auto pixels = static_cast<FT_UInt>(PixelSize);
        if (FT_IS_SCALABLE(face_)) return FT_Set_Pixel_Sizes(face_, 0, pixels) == 0;
        // A font of bitmaps only: the strike nearest the size asked for.
        if (face_->num_fixed_sizes <= 0) return false;
        FT_Int best = 0;
        for (FT_Int i = 1; i < face_->num_fixed_sizes; ++i) {
            const auto d = std::abs(face_->available_sizes[i].height - PixelSize);
            if (d < std::abs(face_->available_sizes[best].height - PixelSize)) best = i;
        }
        return face_->available_sizes[best].height <= kMaxFontPixels &&
               FT_Select_Size(face_, best) == 0;
    }

    // One pixel's coverage from the bitmap modes FreeType renders or a font embeds.
    static uint8_t Coverage(const FT_Bitmap& Bitmap, const uint8_t* Row, int32_t X) {
        switch (Bitmap.pixel_mode) {
            case FT_PIXEL_MODE_GRAY:
                return Bitmap.num_grays == 256
                           ? Row[X]
                           : static_cast<uint8_t>(std::min<int32_t>(
                                 255, Row[X] * 255 / std::max<int32_t>(1, Bitmap.num_grays - 1)));
            case FT_PIXEL_MODE_MONO:
                return (Row[X >> 3] >> (7 - (X & 7))) & 1 ? 255 : 0;
            case FT_PIXEL_MODE_BGRA:
                return Row[X * 4 + 3];
            default:
                return 0;
        }
    }

    void Release() {
        if (face_ != nullptr) FT_Done_Face(face_);
        face_ = nullptr;
        if (library_ != nullptr) FT_Done_FreeType(library_);
        library_ = nullptr;
    }

    std::vector<uint8_t> bytes_;  // the face reads from these as long as it lives
    int32_t sideLimit_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    TFontMetrics metrics_;
};

}  // namespace

std::unique_ptr<TGlyphSource> MakeFontFileSource(std::vector<uint8_t> Bytes,
                                                 const std::string& FileName, int32_t PixelSize) {
    return std::make_unique<TFreeTypeGlyphSource>(std::move(Bytes), FileName, PixelSize);
}
