#include "platform/d3d9/stretch_rect.h"

#include <cstring>
#include <vector>

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/sampler.h"

namespace soft3d {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Pixel i of n destination pixels over m source pixels: the source pixel containing its centre,
// floor((i + 1/2) x m / n).
int32_t PointSource(int64_t i, int64_t n, int64_t m) {
    return static_cast<int32_t>(FloorDiv((2 * i + 1) * m, 2 * n));
}

// The same centre in source pixel coordinates (centre of pixel k at k), in 1/256 of a pixel
// rounded to nearest, halves up: floor(256 x ((i + 1/2) x m / n - 1/2) + 1/2).
int64_t LinearSource(int64_t i, int64_t n, int64_t m) {
    return FloorDiv(256 * ((2 * i + 1) * m - n) + n, 2 * n);
}

uint32_t ReadPixel(const TSurface& s, int32_t x, int32_t y) {
    const uint8_t* p = s.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s.Pitch) +
                       static_cast<size_t>(x) * static_cast<size_t>(s.BytesPerPixel);
    return pix::UnpackPixel(s.Layout, s.BytesPerPixel == 2 ? Load16(p) : Load32(p));
}

}  // namespace

void StretchSurface(const TSurface& src, const RECT& srcRect, TSurface& dst, const RECT& dstRect,
                    bool linear) {
    const int32_t sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
    const int32_t dw = dstRect.right - dstRect.left, dh = dstRect.bottom - dstRect.top;
    if (src.Layout == dst.Layout && sw == dw && sh == dh) {  // every centre on a pixel centre
        const size_t bytes = static_cast<size_t>(sw) * static_cast<size_t>(src.BytesPerPixel);
        for (int32_t y = 0; y < sh; ++y)
            std::memcpy(
                dst.At(dstRect.left, dstRect.top + y),
                src.Pixels.data() +
                    static_cast<size_t>(srcRect.top + y) * static_cast<size_t>(src.Pitch) +
                    static_cast<size_t>(srcRect.left) * static_cast<size_t>(src.BytesPerPixel),
                bytes);
        return;
    }
    // The source rectangle as ARGB texels, sampled with its edges clamped.
    std::vector<uint32_t> texels(static_cast<size_t>(sw) * static_cast<size_t>(sh));
    for (int32_t y = 0; y < sh; ++y)
        for (int32_t x = 0; x < sw; ++x)
            texels[static_cast<size_t>(y) * static_cast<size_t>(sw) + static_cast<size_t>(x)] =
                ReadPixel(src, srcRect.left + x, srcRect.top + y);
    const TTexelView view{texels.data(), sw, sh, false};
    TSamplerSetup clamp;
    clamp.AddressU = clamp.AddressV = D3DTADDRESS_CLAMP;
    for (int32_t y = 0; y < dh; ++y) {
        uint8_t* out = dst.At(dstRect.left, dstRect.top + y);
        for (int32_t x = 0; x < dw; ++x) {
            const uint32_t argb =
                linear
                    ? SampleBilinear(view, clamp, LinearSource(x, dw, sw), LinearSource(y, dh, sh))
                    : texels[static_cast<size_t>(PointSource(y, dh, sh)) * static_cast<size_t>(sw) +
                             static_cast<size_t>(PointSource(x, dw, sw))];
            const uint32_t packed = pix::PackPixel(dst.Layout, argb);
            if (dst.BytesPerPixel == 2)
                Store16(out + 2 * x, packed);
            else
                Store32(out + 4 * x, packed);
        }
    }
}

}  // namespace soft3d
