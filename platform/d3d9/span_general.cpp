/*
 * Shades one row of a target pixel by pixel, reading and writing through the target's own format.
 * Plane values are evaluated once at x0 and then stepped by Dx, and an empty range writes nothing.
 */
#include "platform/d3d9/span_general.h"

namespace soft3d {

void ShadeSpanGeneral(const TPrimitiveShading& sh, TSurface& target, int32_t y, int32_t x0,
                      int32_t x1) {
    const TPipeline& p = *sh.Pipeline;
    // Only the planes the primitive has are read.
    int64_t s = 0, t = 0, channel[4] = {};
    if (sh.Sampled) {
        s = sh.S.At(x0, y);
        t = sh.T.At(x0, y);
    }
    if (!sh.ConstantDiffuse)
        for (int i = 0; i < 4; ++i) channel[i] = sh.Channel[i].At(x0, y);

    uint8_t* out = target.At(x0, y);
    for (int32_t x = x0; x < x1; ++x, out += target.BytesPerPixel) {
        // Without a texture the texel is opaque white, so a MODULATE stage yields the diffuse
        // colour unchanged.
        uint32_t texel = 0xFFFFFFFFu;
        if (sh.Sampled) {
            texel = SampleTexel(sh, s, t);
            s = TPlane::Step(s, sh.S.Dx);
            t = TPlane::Step(t, sh.T.Dx);
        }
        uint32_t diffuse = sh.Diffuse;
        if (!sh.ConstantDiffuse) {
            diffuse = MakeArgb(RoundToChannel(channel[0]), RoundToChannel(channel[1]),
                               RoundToChannel(channel[2]), RoundToChannel(channel[3]));
            // Steps the unrounded values, so rounding to 8 bits does not build up along the span.
            for (int i = 0; i < 4; ++i) channel[i] = TPlane::Step(channel[i], sh.Channel[i].Dx);
        }
        FinishPixel(p, target, out, texel, diffuse);
    }
}

// Neither p.Blend nor the alpha test is consulted here, so the caller settles both for src
// beforehand.
void BlendSpanSolid(const TPipeline& p, uint32_t src, TSurface& target, int32_t y, int32_t x0,
                    int32_t x1) {
    uint8_t* out = target.At(x0, y);
    // Whether the target has alpha is decided once per span, which keeps that branch out of the
    // loops.
    if (pix::HasAlpha(target.Layout)) {
        for (int32_t x = x0; x < x1; ++x, out += target.BytesPerPixel)
            WriteTarget(target, out, BlendPixelOf<true>(p, src, ReadTarget(target, out)));
        return;
    }
    for (int32_t x = x0; x < x1; ++x, out += target.BytesPerPixel)
        WriteTarget(target, out, BlendPixelOf<false>(p, src, ReadTarget(target, out)));
}

}  // namespace soft3d
