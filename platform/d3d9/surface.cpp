/*
 * Holds a drawing target as tightly packed pixels and fills rectangles of it, packing the colour
 * once per fill and writing it in runs.
 */
#include "platform/d3d9/surface.h"

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/span_fill.h"

namespace soft3d {

void TSurface::Allocate(D3DFORMAT format, int32_t width, int32_t height) {
    Format = format;
    Layout = PixelFormatOf(format);
    Width = width;
    Height = height;
    BytesPerPixel = pix::BytesPerPixel(Layout);
    Pitch = width * BytesPerPixel;
    Pixels.assign(static_cast<size_t>(Pitch) * static_cast<size_t>(height), 0);
    Fill(0, 0, width, height, 0xFF000000u);
}

void TSurface::Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb) {
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t packed = pix::PackPixel(Layout, argb);
    // Pitch is exactly Width * BytesPerPixel, so full rows touch in memory; a padded pitch would
    // break this.
    if (x0 == 0 && x1 == Width) {  // whole rows: one run
        FillRow(Row(y0), (y1 - y0) * Width, packed, BytesPerPixel);
        return;
    }
    for (int32_t y = y0; y < y1; ++y) FillRow(At(x0, y), x1 - x0, packed, BytesPerPixel);
}

}  // namespace soft3d
