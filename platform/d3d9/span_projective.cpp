/*
 * Shades one row with perspective-correct attributes. Each pixel evaluates its planes afresh and
 * divides by RHW, because the quotient is not linear in x and cannot be stepped.
 */
#include "platform/d3d9/span_projective.h"

#include "platform/d3d9/span_general.h"

namespace soft3d {

void ShadeSpanProjective(const TPrimitiveShading& sh, TSurface& target, int32_t y, int32_t x0,
                         int32_t x1) {
    const TPipeline& p = *sh.Pipeline;
    const auto& pp = sh.Projected;
    uint8_t* out = target.At(x0, y);
    for (int32_t x = x0; x < x1; ++x, out += target.BytesPerPixel) {
        // attribute x RHW over RHW, then the rounding steps of the affine planes.
        const double w = 1.0 / pp.Rhw.At(x, y);
        // With attribute 3 and RHW 0.5 the plane holds 1.5 and w is 2, so the product gives back 3
        // before the fixed-point conversion.
        const auto value = [&](const TAffine& a) { return ToPlaneFixed(a.At(x, y) * w); };
        uint32_t texel = 0xFFFFFFFFu;
        if (sh.Sampled) texel = SampleTexel(sh, value(pp.S), value(pp.T));
        uint32_t diffuse = sh.Diffuse;
        if (!sh.ConstantDiffuse)
            diffuse = MakeArgb(
                RoundToChannel(value(pp.Channel[0])), RoundToChannel(value(pp.Channel[1])),
                RoundToChannel(value(pp.Channel[2])), RoundToChannel(value(pp.Channel[3])));
        FinishPixel(p, target, out, texel, diffuse);
    }
}

}  // namespace soft3d
