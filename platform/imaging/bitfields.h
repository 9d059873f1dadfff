#pragma once
// Colour masks of 16- and 32-bit pixels: their validation and the unpacking of a pixel into
// 8-bit channels.
#include <cstdint>
#include <string>

#include "platform/imaging/dib_picture.h"

// Throws EImageError naming Name unless red, green and blue are each one non-empty run of bits
// within the BitCount bits of a pixel, the alpha mask is empty or such a run, and no two overlap.
void CheckColorMasks(const TColorMasks& Masks, int32_t BitCount, const std::string& Name);

// How a channel narrower than 8 bits is widened.
enum class TWidening {
    // Into the top bits, the low bits 0: 5 bits of 0x1F give 0xF8. This is what the device does
    // with the standard 16-bit layouts it receives, so every layout widens the same way.
    Shift,
    // The top bits repeated into the low ones, so that a full channel gives 0xFF: for alpha,
    // where full must stay opaque.
    Replicate,
};

// One channel of a valid mask: its position and width, and its value widened to 8 bits.
class TMaskChannel {
  public:
    TMaskChannel(uint32_t Mask, TWidening Widening);
    bool Present() const { return bits_ > 0; }
    // The channel of Pixel at 8 bits: wider channels keep their top 8 bits, narrower ones are
    // widened as the channel was told.
    uint8_t Extract(uint32_t Pixel) const;

  private:
    uint32_t mask_;
    TWidening widening_;
    int shift_ = 0;
    int bits_ = 0;
};

// Unpacks pixels of one mask layout into 0xAARRGGBB; alpha is 0xFF when the layout has none.
// Red, green and blue widen by shift, alpha by replication.
class TMaskDecoder {
  public:
    explicit TMaskDecoder(const TColorMasks& Masks);
    uint32_t ToArgb(uint32_t Pixel) const;

  private:
    TMaskChannel red_, green_, blue_, alpha_;
};
