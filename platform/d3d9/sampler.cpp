/*
 * Turns fixed-point texel coordinates into a 32-bit colour. Both samplers derive integer texel
 * indices that may lie outside the texture; Fetch brings each axis into range through
 * AddressTexel, then reads the row-major texels. Width and height must be positive, since wrapping
 * divides by them.
 */
#include "platform/d3d9/sampler.h"

#include <cstddef>

namespace soft3d {

namespace {

int64_t Wrap(int64_t i, int64_t n) {
    // The remainder takes the sign of i, so negatives are shifted up: i = -1, n = 4 gives -1, then
    // 3.
    const int64_t m = i % n;
    return m < 0 ? m + n : m;
}

uint32_t Fetch(const TTexelView& tex, const TSamplerSetup& sampler, int64_t i, int64_t j) {
    const int32_t x = AddressTexel(i, tex.Width, sampler.AddressU);
    const int32_t y = AddressTexel(j, tex.Height, sampler.AddressV);
    // Only BORDER yields -1; one axis outside is enough, and the border colour keeps its own alpha
    // even when OpaqueAlpha is set.
    if (x < 0 || y < 0) return sampler.BorderColor;
    const uint32_t texel = tex.Texels[static_cast<size_t>(y) * static_cast<size_t>(tex.Width) +
                                      static_cast<size_t>(x)];
    return tex.OpaqueAlpha ? texel | 0xFF000000u : texel;
}

}  // namespace

int32_t AddressTexel(int64_t i, int32_t n, uint32_t mode) {
    switch (mode) {
        case D3DTADDRESS_CLAMP:
            return static_cast<int32_t>(i < 0 ? 0 : i >= n ? n - 1 : i);
        case D3DTADDRESS_BORDER:
            return i < 0 || i >= n ? -1 : static_cast<int32_t>(i);
        case D3DTADDRESS_MIRROR: {
            // The pattern repeats every 2n texels, edge texels doubled: for n = 4, i = 4 gives 3,
            // and i = -1 wraps to 7 and gives 0.
            const int64_t m = Wrap(i, 2 * static_cast<int64_t>(n));
            return static_cast<int32_t>(m < n ? m : 2 * static_cast<int64_t>(n) - 1 - m);
        }
        case D3DTADDRESS_MIRRORONCE: {
            const int64_t m = i < 0 ? -1 - i : i;
            return static_cast<int32_t>(m >= n ? n - 1 : m);
        }
        default:  // D3DTADDRESS_WRAP, and values without a meaning
            return static_cast<int32_t>(Wrap(i, n));
    }
}

uint32_t SamplePoint(const TTexelView& tex, const TSamplerSetup& sampler, int64_t s, int64_t t) {
    // The nearest texel centre; a coordinate halfway between two centres takes the higher.
    return Fetch(tex, sampler, ContainingTexel(s), ContainingTexel(t));
}

uint32_t SampleBilinear(const TTexelView& tex, const TSamplerSetup& sampler, int64_t s, int64_t t) {
    // The shift rounds down, so the fraction is never negative: s = -64 gives i = -1 and wu = 192.
    const int64_t i = s >> kTexelFractionBits;
    const int64_t j = t >> kTexelFractionBits;
    const uint32_t wu = static_cast<uint32_t>(s & 0xFF);
    const uint32_t wv = static_cast<uint32_t>(t & 0xFF);
    const uint32_t t00 = Fetch(tex, sampler, i, j);
    if (wu == 0 && wv == 0) return t00;  // exactly on a texel centre: the formula below gives t00
    const uint32_t t10 = Fetch(tex, sampler, i + 1, j);
    const uint32_t t01 = Fetch(tex, sampler, i, j + 1);
    const uint32_t t11 = Fetch(tex, sampler, i + 1, j + 1);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c00 = (t00 >> shift) & 0xFF;
        const uint32_t c10 = (t10 >> shift) & 0xFF;
        const uint32_t c01 = (t01 >> shift) & 0xFF;
        const uint32_t c11 = (t11 >> shift) & 0xFF;
        const uint32_t top = c00 * (256 - wu) + c10 * wu;
        const uint32_t bottom = c01 * (256 - wu) + c11 * wu;
        // The four weights sum to 65536, so v stays within 255 and cannot spill into the next
        // channel.
        const uint32_t v = (top * (256 - wv) + bottom * wv + 32768) >> 16;
        out |= v << shift;
    }
    return out;
}

}  // namespace soft3d
