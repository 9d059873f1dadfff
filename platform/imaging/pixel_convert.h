#pragma once
// Conversions of a held picture to another depth. Each returns a new picture of the same size and
// row order; the source is left as it was.
#include <string>

#include "platform/imaging/dib_picture.h"

// 32 bits per pixel, bytes blue, green, red and a fourth byte. A 32-bit source with blue, green
// and red in its first three bytes keeps its pixels unchanged, fourth byte included; every other
// source gets the fourth byte from its alpha mask, or 0xFF when it has none. Colours come from the
// colour table for 1, 4 and 8 bits and from the colour masks for 16 and 32 bits: colour channels
// of fewer than 8 bits land in the top bits with the low bits 0, as the device widens the 16-bit
// pictures it receives, and a narrow alpha channel repeats its bits so that full stays opaque
// (bitfields.h).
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
