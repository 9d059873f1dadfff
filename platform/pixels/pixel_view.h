#pragma once
// A read-only view of an image in one of the pixel layouts: row y starts at
// Pixels + y * Pitch. The view owns nothing.
#include <cstddef>
#include <cstdint>

#include "platform/pixels/pixel_pack.h"

namespace pix {

struct TPixelView {
    const uint8_t* Pixels = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Pitch = 0;
    TPixelFormat Format = TPixelFormat::X8R8G8B8;

    // True when the view describes an image that can be read: pixels, a known format, a positive
    // size and rows long enough for the width.
    bool Valid() const {
        return Pixels != nullptr && IsPixelFormat(Format) && Width > 0 && Height > 0 &&
               int64_t{Pitch} >= int64_t{Width} * BytesPerPixel(Format);
    }
    const uint8_t* Row(int32_t y) const { return Pixels + static_cast<ptrdiff_t>(y) * Pitch; }
    // The pixel at (x, y) as stored (16 or 32 bits).
    uint32_t Raw(int32_t x, int32_t y) const {
        const uint8_t* p = Row(y) + static_cast<ptrdiff_t>(x) * BytesPerPixel(Format);
        return BytesPerPixel(Format) == 2 ? Load16(p) : Load32(p);
    }
    // The pixel at (x, y) as 0xAARRGGBB, 5- and 6-bit channels widened, opaque where the format
    // has no alpha.
    uint32_t Argb(int32_t x, int32_t y) const { return UnpackPixel(Format, Raw(x, y)); }
};

}  // namespace pix
