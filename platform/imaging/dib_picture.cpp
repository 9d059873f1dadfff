/*
 * Turns a picture's dimensions and depth into padded rows and storage; the fields must be set
 * before AllocatePixels, which derives Stride from them.
 */
#include "platform/imaging/dib_picture.h"

#include "platform/imaging/image_error.h"
#include "platform/imaging/image_faults.h"

size_t StrideOf(int32_t Width, int32_t BitCount) {
    const uint64_t bits = static_cast<uint64_t>(Width) * static_cast<uint64_t>(BitCount);
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, 151 / 32 = 4 words, 16
    // bytes.
    return static_cast<size_t>((bits + 31) / 32 * 4);
}

void AllocatePixels(TDibPicture& Picture, const std::string& Name) {
    Picture.Stride = StrideOf(Picture.Width, Picture.BitCount);
    const size_t bytes = Picture.Stride * static_cast<size_t>(Picture.Height);
    if (!Picture.Bits.Allocate(bytes)) {
        throw EImageError(Name, NoMemoryForPicture(Picture.Width, Picture.Height, bytes));
    }
}

TDibPicture NewArgbPicture(int32_t Width, int32_t Height, const std::string& Name) {
    TDibPicture picture;
    picture.Width = Width;
    picture.Height = Height;
    picture.BitCount = 32;
    picture.TopDown = true;
    picture.Masks = Masks888;
    // Masks888 has a zero alpha mask, which would mark the pixels as having no alpha.
    picture.Masks.Alpha = 0xFF000000u;
    AllocatePixels(picture, Name);
    return picture;
}
