#pragma once
// Texel addressing and filtering of sampler 0. Texel coordinates arrive rounded to 1/256 of a
// texel, measured so that texel i has its centre at i (the texture coordinate u maps to
// u * size - 0.5). Bilinear weights are those 1/256 fractions, the same on every path.
#include <cstdint>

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

// Index i of a row or column of n texels under an address mode; -1 for the border colour.
int32_t AddressTexel(int64_t i, int32_t n, uint32_t mode);

// Texel coordinates s and t are in 1/256 texel.
uint32_t SamplePoint(const TTexelView& tex, const TSamplerSetup& sampler, int64_t s, int64_t t);
uint32_t SampleBilinear(const TTexelView& tex, const TSamplerSetup& sampler, int64_t s, int64_t t);

}  // namespace soft3d
