#pragma once
// Conversions of a held picture to another depth. Each returns a new picture of the same size and
// row order; the source is left as it was.
#include <string>

#include "platform/imaging/dib_picture.h"

// 32 bits per pixel, bytes blue, green, red and a fourth byte. A 32-bit source with blue, green
// and red in its first three bytes keeps its pixels unchanged, fourth byte included; every other
// source gets the fourth byte from its alpha mask, or 0xFF when it has none. Colours come from the
// colour table for 1, 4 and 8 bits and from the colour masks for 16 and 32 bits: the 16-bit
// X1R5G5B5 and R5G6B5 layouts widen by shift, as the device widens them when it receives them,
// and every other channel, alpha included, is rounded to 8 bits, so that full is 255 and zero is
// 0 (bitfields.h).
TDibPicture ConvertTo32(const TDibPicture& Source, const std::string& Name);

// 8 bits per pixel from a 1- or 4-bit source: the same colour indices, the same colour table.
TDibPicture ExpandTo8(const TDibPicture& Source, const std::string& Name);

// The colour index of pixel X of a row of a picture of 1, 4 or 8 bits.
inline uint8_t IndexAt(const uint8_t* Row, int32_t X, int32_t BitCount) {
    switch (BitCount) {
        case 1:
            return (Row[X / 8] >> (7 - X % 8)) & 1;
        case 4:
            return (Row[X / 2] >> (X % 2 == 0 ? 4 : 0)) & 0x0F;
        default:
            return Row[X];
    }
}
