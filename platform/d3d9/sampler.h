#pragma once
// Texel addressing and filtering of sampler 0. Texel coordinates are measured so that texel i has
// its centre at i (the texture coordinate u maps to u * size - 0.5).
//
// LINEAR follows the habit of filtering hardware: the coordinates are rounded to 1/256 of a texel
// first, the 8-bit fractions are the weights, and the weighted sum of the four taps is rounded
// once at the end. POINT takes the texel that contains the exact (unrounded) sample position, so
// a position 1/1024 texel short of a boundary between texels never takes the neighbour.
#include <cstdint>

#include "platform/d3d9/attribute_plane.h"
#include "platform/d3d9/texture.h"

namespace soft3d {

inline constexpr int kTexelFractionBits = 8;

struct TSamplerSetup {
    uint32_t MinFilter = D3DTEXF_POINT;
    uint32_t MagFilter = D3DTEXF_POINT;
    uint32_t AddressU = D3DTADDRESS_WRAP;
    uint32_t AddressV = D3DTADDRESS_WRAP;
    uint32_t BorderColor = 0;
};

// Index i of a row or column of n texels under an address mode, i outside [0, n).
int32_t AddressOutsideTexel(int64_t i, int32_t n, uint32_t mode);

// Index i of a row or column of n texels under an address mode; -1 for the border colour. Every
// mode leaves an index inside the texture as it is.
inline int32_t AddressTexel(int64_t i, int32_t n, uint32_t mode) {
    return i >= 0 && i < n ? static_cast<int32_t>(i) : AddressOutsideTexel(i, n, mode);
}

// The texel whose square holds the 32.32 fixed-point coordinate v: floor(v + 1/2), computed
// modulo 2^64 like the planes.
inline int64_t ContainingTexel(int64_t v) {
    return static_cast<int64_t>(static_cast<uint64_t>(v) + uint64_t{kPlaneHalf}) >>
           kPlaneFractionBits;
}

// s and t are 32.32 fixed-point texel coordinates, not rounded.
uint32_t SamplePoint(const TTexelView& tex, const TSamplerSetup& sampler, int64_t s, int64_t t);
// s and t are in 1/256 texel.
uint32_t SampleBilinear(const TTexelView& tex, const TSamplerSetup& sampler, int64_t s, int64_t t);

}  // namespace soft3d
