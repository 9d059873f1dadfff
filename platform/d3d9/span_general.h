#pragma once
// The general span: every pixel goes through sampling, texture stage 0, the alpha test and the
// blend one by one. Every fast path gives the pixels this gives.
#include <cstdint>

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/pixel_shading.h"
#include "platform/d3d9/primitive_shading.h"
#include "platform/d3d9/sampler.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

// The texel at texel coordinates s, t (32.32 fixed point) under the primitive's filter: LINEAR
// on the position rounded to 1/256 texel, POINT on the exact one.
inline uint32_t SampleTexel(const TPrimitiveShading& sh, int64_t s, int64_t t) {
    const TSamplerSetup& sampler = sh.Pipeline->Sampler;
    return sh.Bilinear ? SampleBilinear(sh.Texels, sampler, RoundTo256ths(s), RoundTo256ths(t))
                       : SamplePoint(sh.Texels, sampler, s, t);
}

// The pixel at p of the target as ARGB, and ARGB written there in the target's format.
inline uint32_t ReadTarget(const TSurface& target, const uint8_t* p) {
    return pix::UnpackPixel(target.Layout, target.BytesPerPixel == 2 ? Load16(p) : Load32(p));
}
inline void WriteTarget(const TSurface& target, uint8_t* p, uint32_t argb) {
    const uint32_t packed = pix::PackPixel(target.Layout, argb);
    if (target.BytesPerPixel == 2)
        Store16(p, packed);
    else
        Store32(p, packed);
}

// One pixel after sampling: texture stage 0, the alpha test and the blend, written at out.
inline void FinishPixel(const TPipeline& p, TSurface& target, uint8_t* out, uint32_t texel,
                        uint32_t diffuse) {
    const TStageResult r = CombineStage(p, texel, diffuse);
    if (p.AlphaTest && !AlphaTestPasses(p.AlphaFunc, r.A, p.AlphaRef255)) return;
    uint32_t color = StageResultArgb(r);
    if (p.Blend)
        color = BlendPixel(p, color, ReadTarget(target, out), pix::HasAlpha(target.Layout));
    WriteTarget(target, out, color);
}

// Shades columns [x0, x1) of row y.
void ShadeSpanGeneral(const TPrimitiveShading& sh, TSurface& target, int32_t y, int32_t x0,
                      int32_t x1);

// Draws the constant source colour src over columns [x0, x1) of row y through the blend.
void BlendSpanSolid(const TPipeline& p, uint32_t src, TSurface& target, int32_t y, int32_t x0,
                    int32_t x1);

}  // namespace soft3d
