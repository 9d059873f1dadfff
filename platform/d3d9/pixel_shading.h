#pragma once
// What happens to one pixel after its texel and diffuse colour are known: texture stage 0, the
// alpha test on the exact stage alpha, and the blend with the back buffer.
#include <cstdint>

#include "platform/d3d9/colour_math.h"
#include "platform/d3d9/pipeline.h"

namespace soft3d {

// The output of texture stage 0 before rounding: each channel 255 x its exact value, 0 to 65025.
struct TStageResult {
    uint32_t A, R, G, B;
};

inline uint32_t ArgSourceValue(const TStageArg& a, uint32_t texel, uint32_t diffuse) {
    switch (a.Source) {
        case TArgSource::Diffuse:
            return diffuse;
        case TArgSource::Texture:
            return texel;
        default:
            return a.Constant;
    }
}

inline uint32_t ArgColor(const TStageArg& a, uint32_t texel, uint32_t diffuse) {
    uint32_t v = ArgSourceValue(a, texel, diffuse);
    if (a.AlphaReplicate) v = (v >> 24) * 0x01010101u;
    return a.Complement ? ~v : v;
}

inline uint32_t ArgAlpha(const TStageArg& a, uint32_t texel, uint32_t diffuse) {
    const uint32_t v = ArgSourceValue(a, texel, diffuse) >> 24;
    return a.Complement ? 255 - v : v;
}

// One channel of a stage operation on two 8-bit arguments, 255-scaled.
inline uint32_t StageChannel(uint32_t op, uint32_t x, uint32_t y) {
    constexpr uint32_t kMax = 255 * 255;
    switch (op) {
        case D3DTOP_SELECTARG1:
            return x * 255;
        case D3DTOP_SELECTARG2:
            return y * 255;
        case D3DTOP_MODULATE:
            return x * y;
        case D3DTOP_MODULATE2X:
            return std::min(kMax, 2 * x * y);
        case D3DTOP_MODULATE4X:
            return std::min(kMax, 4 * x * y);
        default:
            return std::min(kMax, (x + y) * 255);  // D3DTOP_ADD
    }
}

inline TStageResult CombineStage(const TPipeline& p, uint32_t texel, uint32_t diffuse) {
    const uint32_t c1 = ArgColor(p.Color.Arg1, texel, diffuse);
    const uint32_t c2 = ArgColor(p.Color.Arg2, texel, diffuse);
    const uint32_t a1 = ArgAlpha(p.Alpha.Arg1, texel, diffuse);
    const uint32_t a2 = ArgAlpha(p.Alpha.Arg2, texel, diffuse);
    return TStageResult{StageChannel(p.Alpha.Op, a1, a2),
                        StageChannel(p.Color.Op, ChannelR(c1), ChannelR(c2)),
                        StageChannel(p.Color.Op, ChannelG(c1), ChannelG(c2)),
                        StageChannel(p.Color.Op, ChannelB(c1), ChannelB(c2))};
}

inline uint32_t StageResultArgb(const TStageResult& r) {
    return MakeArgb(Div255(r.A), Div255(r.R), Div255(r.G), Div255(r.B));
}

// The alpha test compares the exact stage alpha with ALPHAREF, both 255-scaled.
inline bool AlphaTestPasses(uint32_t func, uint32_t alpha255, uint32_t ref255) {
    switch (func) {
        case D3DCMP_NEVER:
            return false;
        case D3DCMP_LESS:
            return alpha255 < ref255;
        case D3DCMP_EQUAL:
            return alpha255 == ref255;
        case D3DCMP_LESSEQUAL:
            return alpha255 <= ref255;
        case D3DCMP_GREATER:
            return alpha255 > ref255;
        case D3DCMP_NOTEQUAL:
            return alpha255 != ref255;
        case D3DCMP_GREATEREQUAL:
            return alpha255 >= ref255;
        default:
            return true;  // D3DCMP_ALWAYS and codes without a meaning
    }
}

// A blend factor as an ARGB value of 8-bit channel factors, the alpha channel's factor in the top
// byte. dst is the destination as read: a target without alpha reads its alpha as 255. isSource
// picks the default of codes without a meaning (ONE for the source, ZERO for the destination).
inline uint32_t BlendFactor(uint32_t code, uint32_t src, uint32_t dst, bool isSource) {
    const uint32_t srcAlpha = (src >> 24) * 0x01010101u;
    const uint32_t dstAlpha = (dst >> 24) * 0x01010101u;
    switch (code) {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_ONE:
            return 0xFFFFFFFFu;
        case D3DBLEND_SRCCOLOR:
            return src;
        case D3DBLEND_INVSRCCOLOR:
            return ~src;
        case D3DBLEND_SRCALPHA:
            return srcAlpha;
        case D3DBLEND_INVSRCALPHA:
            return ~srcAlpha;
        case D3DBLEND_DESTALPHA:
            return dstAlpha;
        case D3DBLEND_INVDESTALPHA:
            return ~dstAlpha;
        case D3DBLEND_DESTCOLOR:
            return dst;
        case D3DBLEND_INVDESTCOLOR:
            return ~dst;
        default:
            return isSource ? 0xFFFFFFFFu : 0;
    }
}

// The blend of the pipeline's factors and operation per channel (BlendChannel). Alpha: a target
// with alpha has its alpha blended as the colour channels are (the factors' alpha parts, the same
// operation); a target without alpha gets an opaque result. The operation is chosen once per
// pixel, not per channel.
template <uint32_t Op, bool Alpha>
inline uint32_t BlendPixelBy(uint32_t fs, uint32_t src, uint32_t fd, uint32_t dst) {
    const uint32_t a = Alpha ? BlendChannel(Op, src >> 24, fs >> 24, dst >> 24, fd >> 24) : 255;
    return MakeArgb(a, BlendChannel(Op, ChannelR(src), ChannelR(fs), ChannelR(dst), ChannelR(fd)),
                    BlendChannel(Op, ChannelG(src), ChannelG(fs), ChannelG(dst), ChannelG(fd)),
                    BlendChannel(Op, ChannelB(src), ChannelB(fs), ChannelB(dst), ChannelB(fd)));
}
template <bool Alpha>
inline uint32_t BlendPixelOf(const TPipeline& p, uint32_t src, uint32_t dst) {
    const uint32_t fs = BlendFactor(p.SrcBlend, src, dst, true);
    const uint32_t fd = BlendFactor(p.DestBlend, src, dst, false);
    switch (p.BlendOp) {
        case D3DBLENDOP_SUBTRACT:
            return BlendPixelBy<D3DBLENDOP_SUBTRACT, Alpha>(fs, src, fd, dst);
        case D3DBLENDOP_REVSUBTRACT:
            return BlendPixelBy<D3DBLENDOP_REVSUBTRACT, Alpha>(fs, src, fd, dst);
        case D3DBLENDOP_MIN:
            return BlendPixelBy<D3DBLENDOP_MIN, Alpha>(fs, src, fd, dst);
        case D3DBLENDOP_MAX:
            return BlendPixelBy<D3DBLENDOP_MAX, Alpha>(fs, src, fd, dst);
        default:
            return BlendPixelBy<D3DBLENDOP_ADD, Alpha>(fs, src, fd, dst);
    }
}
// targetAlpha: the target keeps alpha (A8R8G8B8).
inline uint32_t BlendPixel(const TPipeline& p, uint32_t src, uint32_t dst, bool targetAlpha) {
    return targetAlpha ? BlendPixelOf<true>(p, src, dst) : BlendPixelOf<false>(p, src, dst);
}

// True when the blend result does not depend on the destination: the operation reads it only
// through its factor (not MIN or MAX), no factor reads it and the destination factor is zero in
// every channel the target has.
inline bool BlendIgnoresDestination(const TPipeline& p, uint32_t src, bool targetAlpha) {
    if (p.BlendOp == D3DBLENDOP_MIN || p.BlendOp == D3DBLENDOP_MAX) return false;
    const auto readsDest = [targetAlpha](uint32_t code) {
        return code == D3DBLEND_DESTCOLOR || code == D3DBLEND_INVDESTCOLOR ||
               (targetAlpha && (code == D3DBLEND_DESTALPHA || code == D3DBLEND_INVDESTALPHA));
    };
    if (readsDest(p.SrcBlend) || readsDest(p.DestBlend)) return false;
    const uint32_t channels = targetAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    return (BlendFactor(p.DestBlend, src, 0xFF000000u, false) & channels) == 0;
}

}  // namespace soft3d
