#include "platform/d3d9/texel_copy_paths.h"

#include <cstring>

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/pixel_shading.h"
#include "platform/d3d9/span_fill.h"

namespace soft3d {

namespace {

// The texel offsets (k, m) of a texel-exact rectangle: pixel (x, y) samples texel (k + x, m + y),
// all inside the texture. False when the planes do not put every pixel on a texel centre.
bool TexelOffsets(const TPrimitiveShading& sh, const TPixelRect& r, int64_t* k, int64_t* m) {
    constexpr int64_t kOne = int64_t{1} << kPlaneFractionBits;
    constexpr int64_t kHalfStep = kHalfWeightStep;  // half of 1/256 texel
    const auto bounded = [](const TPlane& pl) {
        constexpr int64_t kBig = int64_t{1} << 60, kSlope = int64_t{1} << 46;
        return pl.C > -kBig && pl.C < kBig && pl.Dx > -kSlope && pl.Dx < kSlope &&
               pl.Dy > -kSlope && pl.Dy < kSlope;
    };
    if (!bounded(sh.S) || !bounded(sh.T)) return false;
    const int32_t xa = r.X0, xb = r.X1 - 1, ya = r.Y0, yb = r.Y1 - 1;
    const int64_t s0 = RoundTo256ths(sh.S.At(xa, ya));
    const int64_t t0 = RoundTo256ths(sh.T.At(xa, ya));
    if ((s0 & 0xFF) != 0 || (t0 & 0xFF) != 0) return false;
    *k = (s0 >> 8) - xa;
    *m = (t0 >> 8) - ya;
    // The offsets from the exact texel centres are affine, so the corners bound them.
    const int32_t xs[2] = {xa, xb}, ys[2] = {ya, yb};
    for (int32_t x : xs)
        for (int32_t y : ys) {
            const int64_t fs = sh.S.At(x, y) - (*k + x) * kOne;
            const int64_t ft = sh.T.At(x, y) - (*m + y) * kOne;
            if (fs < -kHalfStep || fs >= kHalfStep || ft < -kHalfStep || ft >= kHalfStep)
                return false;
        }
    const TTexelView& tex = sh.Texels;
    return *k + xa >= 0 && *k + xb < tex.Width && *m + ya >= 0 && *m + yb < tex.Height;
}

// The rectangle r as rows of the texture converted to the target format; with the alpha test
// on, texels that fail it leave their pixels alone.
void CopyTexelRect(const TPipeline& p, const TTexelView& tex, TSurface& target, const TPixelRect& r,
                   int64_t k, int64_t m, TSoftwareDrawStats& stats) {
    const size_t bpp = static_cast<size_t>(target.BytesPerPixel);
    const size_t pitch = static_cast<size_t>(target.Pitch);
    const size_t count = static_cast<size_t>(r.X1 - r.X0);
    stats.CopiedPixels += count * static_cast<size_t>(r.Y1 - r.Y0);
    // Opaque texels all pass the alpha test or all fail it.
    const bool masked = p.AlphaTest && !tex.OpaqueAlpha;
    if (p.AlphaTest && tex.OpaqueAlpha && !AlphaTestPasses(p.AlphaFunc, 255 * 255, p.AlphaRef255))
        return;
    const uint8_t* converted = p.Texture->ConvertedLevel0(target.Layout);
    const uint16_t* opaqueRuns = masked ? p.Texture->OpaqueRunsLevel0() : nullptr;
    const size_t texPitch = static_cast<size_t>(tex.Width);
    size_t first = static_cast<size_t>(m + r.Y0) * texPitch + static_cast<size_t>(k + r.X0);
    uint8_t* out = target.At(r.X0, r.Y0);
    const size_t rowBytes = count * bpp;
    if (!masked) {  // no texel can fail the test: nothing but rows to copy
        const uint8_t* in = converted + first * bpp;
        const size_t inPitch = texPitch * bpp;
        for (int32_t y = r.Y0; y < r.Y1; ++y, in += inPitch, out += pitch)
            CopyRow(out, in, rowBytes);
        return;
    }
    for (int32_t y = r.Y0; y < r.Y1; ++y, first += texPitch, out += pitch) {
        const uint8_t* in = converted + first * bpp;
        // A row of opaque texels passes the test whole or fails it whole.
        if (opaqueRuns[first] >= count && p.AlphaPasses[255]) {
            CopyRow(out, in, rowBytes);
            continue;
        }
        const uint32_t* texel = tex.Texels + first;
        for (size_t i = 0; i < count; ++i)
            if (p.AlphaPasses[texel[i] >> 24])
                std::memcpy(out + i * bpp, in + i * bpp, bpp == 2 ? 2 : 4);
    }
}

// The rectangle r through the blend: texel (k + x, m + y) is the source colour of pixel (x, y).
// Fully opaque and fully transparent texels take shortcuts where the blend factors make the
// result the texel or the destination.
void BlendTexelRect(const TPipeline& p, const TTexelView& tex, TSurface& target,
                    const TPixelRect& r, int64_t k, int64_t m, TSoftwareDrawStats& stats) {
    const size_t bpp = static_cast<size_t>(target.BytesPerPixel);
    const size_t pitch = static_cast<size_t>(target.Pitch);
    const size_t count = static_cast<size_t>(r.X1 - r.X0);
    stats.TexelBlendPixels += count * static_cast<size_t>(r.Y1 - r.Y0);
    const uint32_t alphaOr = tex.OpaqueAlpha ? 0xFF000000u : 0;
    // Both shortcuts hold for the sum of the factor products only.
    const bool adds = p.BlendOp == D3DBLENDOP_ADD;
    const bool opaqueGivesTexel =
        adds && (p.SrcBlend == D3DBLEND_ONE || p.SrcBlend == D3DBLEND_SRCALPHA) &&
        (p.DestBlend == D3DBLEND_ZERO || p.DestBlend == D3DBLEND_INVSRCALPHA);
    const bool clearKeepsDest =
        adds && (p.SrcBlend == D3DBLEND_ZERO || p.SrcBlend == D3DBLEND_SRCALPHA) &&
        (p.DestBlend == D3DBLEND_ONE || p.DestBlend == D3DBLEND_INVSRCALPHA);
    const pix::TPixelFormat format = target.Layout;
    // Rows of opaque texels that the blend leaves as they are become copies.
    const bool opaqueRowsCopy = opaqueGivesTexel && (!p.AlphaTest || p.AlphaPasses[255]);
    const uint8_t* converted = opaqueRowsCopy ? p.Texture->ConvertedLevel0(format) : nullptr;
    const uint16_t* opaqueRuns = opaqueRowsCopy ? p.Texture->OpaqueRunsLevel0() : nullptr;
    const size_t texPitch = static_cast<size_t>(tex.Width);
    size_t first = static_cast<size_t>(m + r.Y0) * texPitch + static_cast<size_t>(k + r.X0);
    uint8_t* out = target.At(r.X0, r.Y0);
    for (int32_t y = r.Y0; y < r.Y1; ++y, first += texPitch, out += pitch) {
        if (opaqueRowsCopy && opaqueRuns[first] >= count) {
            CopyRow(out, converted + first * bpp, count * bpp);
            continue;
        }
        const uint32_t* row = tex.Texels + first;
        uint8_t* o = out;
        for (size_t i = 0; i < count; ++i, o += bpp) {
            const uint32_t texel = row[i] | alphaOr;
            const uint32_t a = texel >> 24;
            if (p.AlphaTest && !p.AlphaPasses[a]) continue;
            if (a == 0 && clearKeepsDest) continue;
            uint32_t color = texel;
            if (a != 255 || !opaqueGivesTexel) {
                const uint32_t dst = pix::UnpackPixel(format, bpp == 2 ? Load16(o) : Load32(o));
                color = BlendPixel(p, texel, dst, pix::HasAlpha(format));
            }
            const uint32_t packed = pix::PackPixel(format, color);
            if (bpp == 2)
                Store16(o, packed);
            else
                Store32(o, packed);
        }
    }
}

}  // namespace

bool DrawTexelRect(const TPrimitiveShading& sh, const TPixelRect& r, TSurface& target,
                   TSoftwareDrawStats& stats) {
    const TPipeline& p = *sh.Pipeline;
    if (!sh.Sampled || !p.OutputIsTexel) return false;
    if (p.ReadsDiffuse && (!sh.ConstantDiffuse || sh.Diffuse != 0xFFFFFFFFu)) return false;
    int64_t k = 0, m = 0;
    if (!TexelOffsets(sh, r, &k, &m)) return false;
    if (p.Blend)
        BlendTexelRect(p, sh.Texels, target, r, k, m, stats);
    else
        CopyTexelRect(p, sh.Texels, target, r, k, m, stats);
    return true;
}

}  // namespace soft3d
