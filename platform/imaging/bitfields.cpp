/*
 * Checks colour masks and turns masked pixels into 0xAARRGGBB. CheckColorMasks rejects masks that
 * the unpacking could not handle, so it has to run before a decoder is built from masks read from
 * a file. TMaskDecoder holds one TMaskChannel per colour, whose constructor works out position,
 * width and widening once. ToArgb then costs a mask, a shift and a table lookup or multiplication
 * per channel.
 */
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

// Moves the lowest set bit to bit 0; a single run then has the form 2^n - 1, which shares no bit
// with its successor. 0x07E0 becomes 0x3F, and 0x3F & 0x40 is 0; 0x05 gives 5 & 6 = 4 and fails.
// The mask must not be 0, since the shift would then be by 32, which is undefined.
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
    // Shifting a 32-bit value by 32 is undefined, so full width has its own case; 16 bits give
    // 0xFFFF.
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
    // An empty alpha mask passes here, as it shares no bit with another mask.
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

TMaskChannel::TMaskChannel(uint32_t Mask, TWidening Widening) : mask_(Mask) {
    if (Mask == 0) return;  // no channel: Extract gives 0
    shift_ = std::countr_zero(Mask);
    bits_ = std::popcount(Mask);
    // Computed in 64 bits so that a mask of 32 bits does not shift by the full width of the type.
    const uint64_t full = (uint64_t{1} << bits_) - 1;
    if (bits_ > 8) {
        // Full is odd, so no value lies halfway between two 8-bit values: the rounding of a
        // double, exact to far more than the one part in 2^33 that separates them, is exact.
        scale_ = 255.0 / static_cast<double>(full);
        return;
    }
    for (uint64_t v = 0; v <= full; ++v) {
        // Adding half of full before dividing rounds to nearest. For 5 bits, 16 becomes (4080 +
        // 15) / 31 = 132 by Round but 128 by Shift.
        narrow_[v] = Widening == TWidening::Shift
                         ? static_cast<uint8_t>(v << (8 - bits_))
                         : static_cast<uint8_t>((v * 255 + full / 2) / full);
    }
}

bool IsDeviceLayout(const TColorMasks& Masks, int32_t BitCount) {
    const TColorMasks rgb{Masks.Red, Masks.Green, Masks.Blue, 0};
    if (BitCount == 16) return rgb == Masks555 || rgb == Masks565;
    return BitCount == 32 && rgb == Masks888;
}

TMaskDecoder::TMaskDecoder(const TColorMasks& Masks, int32_t BitCount)
    : red_(Masks.Red, IsDeviceLayout(Masks, BitCount) ? TWidening::Shift : TWidening::Round),
      green_(Masks.Green, IsDeviceLayout(Masks, BitCount) ? TWidening::Shift : TWidening::Round),
      blue_(Masks.Blue, IsDeviceLayout(Masks, BitCount) ? TWidening::Shift : TWidening::Round),
      alpha_(Masks.Alpha, TWidening::Round) {}

uint32_t TMaskDecoder::ToArgb(uint32_t Pixel) const {
    const uint32_t a = alpha_.Present() ? alpha_.Extract(Pixel) : 0xFFu;
    return (a << 24) | (uint32_t{red_.Extract(Pixel)} << 16) |
           (uint32_t{green_.Extract(Pixel)} << 8) | blue_.Extract(Pixel);
}
