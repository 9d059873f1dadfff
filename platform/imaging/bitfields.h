#pragma once
// Colour masks of 16- and 32-bit pixels: their validation and the unpacking of a pixel into
// 8-bit channels.
#include <cstdint>
#include <string>

#include "platform/imaging/dib_picture.h"

// Throws EImageError naming Name unless red, green and blue are each one non-empty run of bits
// within the BitCount bits of a pixel, the alpha mask is empty or such a run, and no two overlap.
void CheckColorMasks(const TColorMasks& Masks, int32_t BitCount, const std::string& Name);

// One channel of a valid mask: its position and width, and its value scaled to 0..255.
class TMaskChannel {
  public:
    explicit TMaskChannel(uint32_t Mask);
    bool Present() const { return Bits > 0; }
    // The channel of Pixel scaled to 8 bits: wider channels keep their top 8 bits, narrower ones
    // are scaled to the nearest of 0..255, so that a full channel becomes 255.
    uint8_t Extract(uint32_t Pixel) const;

  private:
    uint32_t Mask;
    int Shift = 0;
    int Bits = 0;
};

// Unpacks pixels of one mask layout into 0xAARRGGBB; alpha is 0xFF when the layout has none.
class TMaskDecoder {
  public:
    explicit TMaskDecoder(const TColorMasks& Masks);
    uint32_t ToArgb(uint32_t Pixel) const;

  private:
    TMaskChannel Red, Green, Blue, Alpha;
};
