#include "platform/imaging/bitfields.h"

#include <bit>
#include <cstdio>

#include "platform/imaging/image_error.h"

namespace {

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

bool IsOneRun(uint32_t mask) {
    const uint32_t low = mask >> std::countr_zero(mask);
    return (low & (low + 1)) == 0;  // all ones from bit 0 up
}

}  // namespace

void CheckColorMasks(const TColorMasks& Masks, int32_t BitCount, const std::string& Name) {
    struct Named {
        const char* name;
        uint32_t mask;
    };
    const Named masks[] = {
        {"red", Masks.Red}, {"green", Masks.Green}, {"blue", Masks.Blue}, {"alpha", Masks.Alpha}};
    const uint32_t pixelBits = BitCount >= 32 ? 0xFFFFFFFFu : (1u << BitCount) - 1;
    for (int i = 0; i < 4; ++i) {
        const Named& m = masks[i];
        if (m.mask == 0) {
            if (i == 3) continue;  // no alpha channel
            throw EImageError(Name, std::string("the ") + m.name + " colour mask is empty");
        }
        if (!IsOneRun(m.mask)) {
            throw EImageError(Name, std::string("the ") + m.name + " colour mask " + Hex(m.mask) +
                                        " is not one run of bits");
        }
        if ((m.mask & ~pixelBits) != 0) {
            throw EImageError(Name, std::string("the ") + m.name + " colour mask " + Hex(m.mask) +
                                        " does not fit in a " + std::to_string(BitCount) +
                                        "-bit pixel");
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            if ((masks[i].mask & masks[j].mask) != 0) {
                throw EImageError(Name, std::string("the ") + masks[i].name + " colour mask " +
                                            Hex(masks[i].mask) + " overlaps the " + masks[j].name +
                                            " colour mask " + Hex(masks[j].mask));
            }
        }
    }
}

TMaskChannel::TMaskChannel(uint32_t Mask, TWidening Widening) : mask_(Mask), widening_(Widening) {
    if (Mask != 0) {
        shift_ = std::countr_zero(Mask);
        bits_ = std::popcount(Mask);
    }
}

uint8_t TMaskChannel::Extract(uint32_t Pixel) const {
    if (bits_ == 0) return 0;
    const uint32_t v = (Pixel & mask_) >> shift_;
    if (bits_ >= 8) return static_cast<uint8_t>(v >> (bits_ - 8));
    uint32_t wide = v << (8 - bits_);
    if (widening_ == TWidening::Replicate) {
        for (int filled = bits_; filled < 8; filled += bits_) wide |= wide >> filled;
    }
    return static_cast<uint8_t>(wide);
}

TMaskDecoder::TMaskDecoder(const TColorMasks& Masks)
    : red_(Masks.Red, TWidening::Shift),
      green_(Masks.Green, TWidening::Shift),
      blue_(Masks.Blue, TWidening::Shift),
      alpha_(Masks.Alpha, TWidening::Replicate) {}

uint32_t TMaskDecoder::ToArgb(uint32_t Pixel) const {
    const uint32_t a = alpha_.Present() ? alpha_.Extract(Pixel) : 0xFFu;
    return (a << 24) | (uint32_t{red_.Extract(Pixel)} << 16) |
           (uint32_t{green_.Extract(Pixel)} << 8) | blue_.Extract(Pixel);
}
