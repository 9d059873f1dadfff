#include "platform/d3d9/span_perspective.h"

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/pixel_shading.h"

namespace soft3d {

void ShadeSpanPerspective(const TPrimitiveShading& sh, TSurface& target, int32_t y, int32_t x0,
                          int32_t x1) {
    const TPipeline& p = *sh.Pipeline;
    const auto& pp = sh.Projected;
    const bool two = target.BytesPerPixel == 2;
    uint8_t* out = target.At(x0, y);
    for (int32_t x = x0; x < x1; ++x, out += target.BytesPerPixel) {
        // attribute x RHW over RHW, then the rounding steps of the affine planes.
        const double w = 1.0 / pp.Rhw.At(x, y);
        const auto value = [&](const TAffine& a) { return ToPlaneFixed(a.At(x, y) * w); };
        uint32_t texel = 0xFFFFFFFFu;
        if (sh.Sampled) {
            const int64_t s = value(pp.S);
            const int64_t t = value(pp.T);
            texel = sh.Bilinear
                        ? SampleBilinear(sh.Texels, p.Sampler, RoundTo256ths(s), RoundTo256ths(t))
                        : SamplePoint(sh.Texels, p.Sampler, s, t);
        }
        uint32_t diffuse = sh.Diffuse;
        if (!sh.ConstantDiffuse)
            diffuse = MakeArgb(
                RoundToChannel(value(pp.Channel[0])), RoundToChannel(value(pp.Channel[1])),
                RoundToChannel(value(pp.Channel[2])), RoundToChannel(value(pp.Channel[3])));
        const TStageResult r = CombineStage(p, texel, diffuse);
        if (p.AlphaTest && !AlphaTestPasses(p.AlphaFunc, r.A, p.AlphaRef255)) continue;
        uint32_t color = StageResultArgb(r);
        if (p.Blend)
            color =
                BlendPixel(p, color, UnpackTarget(target.Format, two ? Load16(out) : Load32(out)));
        const uint32_t packed = PackTarget(target.Format, color);
        if (two)
            Store16(out, packed);
        else
            Store32(out, packed);
    }
}

}  // namespace soft3d
