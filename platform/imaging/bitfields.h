#pragma once
// Colour masks of 16- and 32-bit pixels: their validation and the unpacking of a pixel into
// 8-bit channels.
#include <array>
#include <cstdint>
#include <string>

#include "platform/imaging/dib_picture.h"

// Throws EImageError naming Name unless red, green and blue are each one non-empty run of bits
// within the BitCount bits of a pixel, the alpha mask is empty or such a run, and no two overlap.
void CheckColorMasks(const TColorMasks& Masks, int32_t BitCount, const std::string& Name);

// True for the mask layouts the device takes as they are: 16-bit X1R5G5B5 and R5G6B5, and 32-bit
// with blue, green and red in its first three bytes, whatever the alpha mask.
bool IsDeviceLayout(const TColorMasks& Masks, int32_t BitCount);

// How a channel is brought to 8 bits.
enum class TWidening {
    // Into the top bits, the low bits 0: 5 bits of 0x1F give 0xF8. This is what the device does
    // with the 16-bit layouts it receives as they are (X1R5G5B5 and R5G6B5), so those layouts
    // give the same colours whether the device or the colour-key path widens them.
    Shift,
    // To the nearest 8-bit value of the same fraction of full: round(v x 255 / (2^bits - 1)), so
    // that zero is 0 and full is 255 at every width, and a 10-bit channel is narrowed by the same
    // rule. For every layout the device does not take as it is, and for alpha.
    Round,
};

// One channel of a valid mask: its position and width, and its value brought to 8 bits.
class TMaskChannel {
  public:
    TMaskChannel(uint32_t Mask, TWidening Widening);
    bool Present() const { return bits_ > 0; }
    // The channel of Pixel at 8 bits.
    uint8_t Extract(uint32_t Pixel) const {
        const uint32_t v = (Pixel & mask_) >> shift_;
        return bits_ <= 8 ? narrow_[v] : static_cast<uint8_t>(v * scale_ + 0.5);
    }

  private:
    uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
    std::array<uint8_t, 256> narrow_{};  // channels of up to 8 bits: each value at 8 bits
    double scale_ = 0;                   // wider channels: 255 / full
};

// Unpacks pixels of one mask layout into 0xAARRGGBB; alpha is 0xFF when the layout has none.
// The device's own layouts widen red, green and blue by shift, every other layout, and alpha
// always, by rounding (TWidening).
class TMaskDecoder {
  public:
    TMaskDecoder(const TColorMasks& Masks, int32_t BitCount);
    uint32_t ToArgb(uint32_t Pixel) const;

  private:
    TMaskChannel red_, green_, blue_, alpha_;
};
