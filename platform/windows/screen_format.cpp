/*
 * Checks a screen's channel masks and packs 8-bit colours into them. PackScreenPixel does no
 * checking itself and relies on masks that IsScreenFormat accepts.
 */
#include "platform/windows/screen_format.h"

#include <bit>

namespace {

// A mask of one run of consecutive bits.
bool IsRun(uint32_t mask) {
    if (mask == 0) return false;
    const uint32_t low = mask >> std::countr_zero(mask);
    // A run moved down to bit 0 is one less than a power of two: 0x1F & 0x20 is 0, while 0x5 & 0x6
    // is not.
    return (low & (low + 1)) == 0;
}

// The 8-bit channel v scaled to the width of mask and put in its place.
uint32_t PlaceChannel(uint32_t mask, uint32_t v) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint64_t max = mask >> shift;
    // Adding 127 rounds to nearest: 128 under mask 0x07E0 is (128 * 63 + 127) / 255 = 32, placed
    // as 0x400.
    return static_cast<uint32_t>((v * max + 127) / 255) << shift;
}

}  // namespace

bool IsScreenFormat(const TScreenFormat& f) {
    if (f.BytesPerPixel < 2 || f.BytesPerPixel > 4) return false;
    const uint32_t inside =
        f.BytesPerPixel == 4 ? 0xFFFFFFFFu : (uint32_t{1} << (8 * f.BytesPerPixel)) - 1;
    const uint32_t masks[] = {f.RedMask, f.GreenMask, f.BlueMask};
    // Starting from the alpha mask makes a colour channel that overlaps it fail too.
    uint32_t seen = f.AlphaMask;
    if ((f.AlphaMask & ~inside) != 0) return false;
    for (uint32_t m : masks) {
        if (!IsRun(m) || (m & ~inside) != 0 || (m & seen) != 0) return false;
        seen |= m;
    }
    return true;
}

uint32_t PackScreenPixel(const TScreenFormat& f, uint32_t argb) {
    return PlaceChannel(f.RedMask, (argb >> 16) & 0xFF) |
           PlaceChannel(f.GreenMask, (argb >> 8) & 0xFF) | PlaceChannel(f.BlueMask, argb & 0xFF) |
           f.AlphaMask;
}
