#include "platform/d3d9/span_general.h"

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/pixel_shading.h"

namespace soft3d {

namespace {

uint32_t ReadTarget(const TSurface& target, const uint8_t* p) {
    return UnpackTarget(target.Format, target.BytesPerPixel == 2 ? Load16(p) : Load32(p));
}

void WriteTarget(const TSurface& target, uint8_t* p, uint32_t argb) {
    const uint32_t packed = PackTarget(target.Format, argb);
    if (target.BytesPerPixel == 2)
        Store16(p, packed);
    else
        Store32(p, packed);
}

}  // namespace

void ShadeSpanGeneral(const TPrimitiveShading& sh, TSurface& target, int32_t y, int32_t x0,
                      int32_t x1) {
    const TPipeline& p = *sh.Pipeline;
    int64_t s = sh.S.At(x0, y);
    int64_t t = sh.T.At(x0, y);
    int64_t channel[4];
    for (int i = 0; i < 4; ++i) channel[i] = sh.Channel[i].At(x0, y);

    uint8_t* out = target.At(x0, y);
    for (int32_t x = x0; x < x1; ++x, out += target.BytesPerPixel) {
        uint32_t texel = 0xFFFFFFFFu;
        if (sh.Sampled) {
            texel = sh.Bilinear
                        ? SampleBilinear(sh.Texels, p.Sampler, RoundTo256ths(s), RoundTo256ths(t))
                        : SamplePoint(sh.Texels, p.Sampler, s, t);
            s = TPlane::Step(s, sh.S.Dx);
            t = TPlane::Step(t, sh.T.Dx);
        }
        uint32_t diffuse = sh.Diffuse;
        if (!sh.ConstantDiffuse) {
            diffuse = MakeArgb(RoundToChannel(channel[0]), RoundToChannel(channel[1]),
                               RoundToChannel(channel[2]), RoundToChannel(channel[3]));
            for (int i = 0; i < 4; ++i) channel[i] = TPlane::Step(channel[i], sh.Channel[i].Dx);
        }
        const TStageResult r = CombineStage(p, texel, diffuse);
        if (p.AlphaTest && !AlphaTestPasses(p.AlphaFunc, r.A, p.AlphaRef255)) continue;
        uint32_t color = StageResultArgb(r);
        if (p.Blend) color = BlendPixel(p, color, ReadTarget(target, out));
        WriteTarget(target, out, color);
    }
}

void BlendSpanSolid(const TPipeline& p, uint32_t src, TSurface& target, int32_t y, int32_t x0,
                    int32_t x1) {
    uint8_t* out = target.At(x0, y);
    for (int32_t x = x0; x < x1; ++x, out += target.BytesPerPixel)
        WriteTarget(target, out, BlendPixel(p, src, ReadTarget(target, out)));
}

}  // namespace soft3d
