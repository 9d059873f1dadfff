#pragma once
// A surface drawn into (the back buffer, a render target, a plain surface): packed pixels of one
// target format, rows Pitch bytes apart.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9_types.h"
#include "platform/pixels/pixel_pack.h"

namespace soft3d {

struct TSurface {
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    pix::TPixelFormat Layout = pix::TPixelFormat::X8R8G8B8;  // Format's layout (PixelFormatOf)
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Pitch = 0;
    int32_t BytesPerPixel = 0;
    std::vector<uint8_t> Pixels;

    // Sizes the surface for a target format; the pixels start black. Throws std::bad_alloc.
    void Allocate(D3DFORMAT format, int32_t width, int32_t height);

    uint8_t* Row(int32_t y) { return Pixels.data() + static_cast<size_t>(y) * Pitch; }
    uint8_t* At(int32_t x, int32_t y) { return Row(y) + static_cast<size_t>(x) * BytesPerPixel; }

    // Fills columns [x0, x1) of rows [y0, y1) with argb; the rectangle must lie inside.
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb);
};

}  // namespace soft3d
