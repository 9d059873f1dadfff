#pragma once
// A decoded picture as the bitmap holds it: rows of Width pixels at BitCount bits, each row padded
// to a multiple of 4 bytes, stored bottom-up (the BMP default) or top-down, with the colour masks
// of 16- and 32-bit pixels and the colour table of pictures of 8 bits or fewer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/imaging/gdi_objects.h"
#include "platform/imaging/pixel_buffer.h"

struct TColorMasks {
    uint32_t Red = 0;
    uint32_t Green = 0;
    uint32_t Blue = 0;
    uint32_t Alpha = 0;  // 0: the pixels carry no alpha channel
    friend bool operator==(const TColorMasks&, const TColorMasks&) = default;
};

// The layouts that pass on unchanged: 16-bit X1R5G5B5 (also the layout of 16-bit pictures without
// masks) and R5G6B5, and 32-bit with blue, green, red in its first three bytes.
inline constexpr TColorMasks Masks555{0x7C00, 0x03E0, 0x001F, 0};
inline constexpr TColorMasks Masks565{0xF800, 0x07E0, 0x001F, 0};
inline constexpr TColorMasks Masks888{0x00FF0000, 0x0000FF00, 0x000000FF, 0};

struct TDibPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitCount = 0;  // 1, 4, 8, 16, 24 or 32
    bool TopDown = false;
    TColorMasks Masks;                     // 16 and 32 bits; Masks555, Masks565 or Masks888
    std::vector<PALETTEENTRY> ColorTable;  // up to 256 entries; 1, 4 and 8 bits
    size_t Stride = 0;                     // bytes per stored row
    TPixelBuffer Bits;                     // the rows in storage order

    // Address of row Row, row 0 being the top row of the picture; 0 <= Row < Height.
    uint8_t* Row(int32_t Row) { return Bits.data() + StorageRow(Row) * Stride; }
    const uint8_t* Row(int32_t Row) const { return Bits.data() + StorageRow(Row) * Stride; }
    // Signed distance in bytes from one row to the next one down the picture.
    ptrdiff_t Pitch() const {
        return TopDown ? static_cast<ptrdiff_t>(Stride) : -static_cast<ptrdiff_t>(Stride);
    }

  private:
    size_t StorageRow(int32_t Row) const {
        return static_cast<size_t>(TopDown ? Row : Height - 1 - Row);
    }
};

// Bytes per stored row of Width pixels at BitCount bits, padded to a multiple of 4.
size_t StrideOf(int32_t Width, int32_t BitCount);

// Gives Picture zeroed storage for its Width, Height and BitCount, which the caller has checked
// against the limits. Throws EImageError naming Name when the memory cannot be had.
void AllocatePixels(TDibPicture& Picture, const std::string& Name);
// A top-down picture of 32-bit pixels with alpha (blue, green, red, alpha), zeroed, as the PNG
// decoders fill it; the caller has checked Width and Height. Throws as AllocatePixels.
TDibPicture NewArgbPicture(int32_t Width, int32_t Height, const std::string& Name);

// The handles under which GetObject and GetPaletteEntries see a picture.
HBITMAP BitmapHandleOf(const TDibPicture* Picture);
HPALETTE PaletteHandleOf(const TDibPicture* Picture);
