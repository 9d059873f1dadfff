#pragma once
// Pixel formats of back buffers and textures, as Direct3D names them. The packing and widening
// of pixels is the platform's one pixel vocabulary (platform/pixels), brought in here by name.
#include <cstdint>

#include "platform/d3d9/d3d9_types.h"
#include "platform/pixels/pixel_pack.h"

namespace soft3d {

using pix::kBlue5;
using pix::kGreen555;
using pix::kGreen565;
using pix::kRed555;
using pix::kRed565;
using pix::Load16;
using pix::Load32;
using pix::NarrowChannel;
using pix::PackR5G6B5;
using pix::PackX1R5G5B5;
using pix::PackX8R8G8B8;
using pix::Store16;
using pix::Store32;
using pix::UnpackR5G6B5;
using pix::UnpackX1R5G5B5;
using pix::Widen5;
using pix::Widen6;

// The back-buffer formats this renderer draws into and presents.
constexpr bool IsBackBufferFormat(D3DFORMAT f) {
    return f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 || f == D3DFMT_X8R8G8B8;
}
// The formats of every surface it draws into: the back-buffer formats, and A8R8G8B8 for render
// targets, which keep the alpha the pipeline gives.
constexpr bool IsTargetFormat(D3DFORMAT f) {
    return IsBackBufferFormat(f) || f == D3DFMT_A8R8G8B8;
}

// The layout of a target format's pixels, the one numbering of formats inside the renderer (the
// span routines are specialised to it); only for target formats.
constexpr pix::TPixelFormat PixelFormatOf(D3DFORMAT f) {
    switch (f) {
        case D3DFMT_R5G6B5:
            return pix::TPixelFormat::R5G6B5;
        case D3DFMT_X1R5G5B5:
            return pix::TPixelFormat::X1R5G5B5;
        case D3DFMT_A8R8G8B8:
            return pix::TPixelFormat::A8R8G8B8;
        default:
            return pix::TPixelFormat::X8R8G8B8;
    }
}
constexpr int32_t TargetBytesPerPixel(D3DFORMAT f) {
    return pix::BytesPerPixel(PixelFormatOf(f));
}

constexpr uint32_t UnpackTarget(D3DFORMAT f, uint32_t pixel) {
    return pix::UnpackPixel(PixelFormatOf(f), pixel);
}

}  // namespace soft3d
