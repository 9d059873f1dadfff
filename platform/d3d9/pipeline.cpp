/*
 * Condenses the raw device states, the vertex format code and the stage 0 texture into one
 * TPipeline for the drawing code. BuildPipeline decodes the vertex layout and the colour and alpha
 * ops first, swaps ops it does not know for a plain pass of the diffuse colour, and only then
 * derives what the ops read, because those flags must describe the ops as finally set. Only
 * texture stage 0 and sampler 0 are consulted.
 */
#include "platform/d3d9/pipeline.h"

#include "platform/d3d9/pixel_shading.h"

namespace soft3d {

namespace {

inline constexpr DWORD kTaConstant = 6;  // D3DTA_CONSTANT

// Constants are copied by value here, so a later change of the texture factor or the stage
// constant shows only in a pipeline built afterwards.
TStageArg DecodeArg(DWORD arg, const TDeviceStates& states) {
    TStageArg a;
    a.Complement = (arg & D3DTA_COMPLEMENT) != 0;
    a.AlphaReplicate = (arg & D3DTA_ALPHAREPLICATE) != 0;
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE:
        case D3DTA_CURRENT:  // stage 0: the diffuse colour
            a.Source = TArgSource::Diffuse;
            break;
        case D3DTA_TEXTURE:
            a.Source = TArgSource::Texture;
            break;
        case D3DTA_TFACTOR:
            a.Source = TArgSource::Constant;
            a.Constant = states.Render[D3DRS_TEXTUREFACTOR];
            break;
        case D3DTA_SPECULAR:  // no vertex here carries a specular colour: opaque white
            a.Source = TArgSource::Constant;
            a.Constant = 0xFFFFFFFFu;
            break;
        case kTaConstant:
            a.Source = TArgSource::Constant;
            a.Constant = states.Stage[0][D3DTSS_CONSTANT];
            break;
        default:  // D3DTA_TEMP and codes without a meaning: the temporary register, 0
            a.Source = TArgSource::Constant;
            a.Constant = 0;
            break;
    }
    return a;
}

// Relies on the op codes being consecutive from SELECTARG1 (2) to ADD (7). DISABLE (1) lies below
// the range and so counts as unknown, which both callers rely on.
bool KnownOp(DWORD op) {
    return op >= D3DTOP_SELECTARG1 && op <= D3DTOP_ADD;
}

bool ArgReads(const TStageArg& a, TArgSource source) {
    return a.Source == source;
}

// A select op ignores its other argument: SELECTARG1 with a diffuse Arg1 and a texture Arg2 reads
// no texel.
bool OpReads(const TStageOp& op, TArgSource source) {
    switch (op.Op) {
        case D3DTOP_SELECTARG1:
            return ArgReads(op.Arg1, source);
        case D3DTOP_SELECTARG2:
            return ArgReads(op.Arg2, source);
        default:
            return ArgReads(op.Arg1, source) || ArgReads(op.Arg2, source);
    }
}

bool PlainArg(const TStageArg& a, TArgSource source) {
    return a.Source == source && !a.Complement && !a.AlphaReplicate;
}

// True when the op gives the texel for a white, opaque diffuse colour.
bool GivesTexel(const TStageOp& op) {
    switch (op.Op) {
        case D3DTOP_SELECTARG1:
            return PlainArg(op.Arg1, TArgSource::Texture);
        case D3DTOP_SELECTARG2:
            return PlainArg(op.Arg2, TArgSource::Texture);
        // White is a factor of one, so the product is the texel, whichever argument holds it.
        // MODULATE2X and MODULATE4X scale the product and fall to the default.
        case D3DTOP_MODULATE:
            return (PlainArg(op.Arg1, TArgSource::Texture) &&
                    PlainArg(op.Arg2, TArgSource::Diffuse)) ||
                   (PlainArg(op.Arg1, TArgSource::Diffuse) &&
                    PlainArg(op.Arg2, TArgSource::Texture));
        default:
            return false;
    }
}

}  // namespace

// On false, p is left untouched. A diffuse colour with one texture coordinate set gives offsets 16
// and 20 and a stride of 28.
bool DecodeVertexFormat(DWORD fvf, TPipeline* p) {
    constexpr DWORD kTexCountMask = 0xF00;
    constexpr DWORD kPositionMask = 0x00E;
    // The position is a code, not a set of flags: XYZB1 (6) shares a bit with XYZRHW (4), so the
    // whole field is compared.
    if ((fvf & kPositionMask) != D3DFVF_XYZRHW) return false;
    const DWORD known = kPositionMask | D3DFVF_DIFFUSE | kTexCountMask;
    if ((fvf & ~known) != 0) return false;  // normals, specular, blend weights, texcoord sizes
    const DWORD texCount = (fvf & kTexCountMask) >> 8;
    if (texCount > 1) return false;
    uint32_t offset = 16;
    p->DiffuseOffset = -1;
    p->TexOffset = -1;
    if (fvf & D3DFVF_DIFFUSE) {
        p->DiffuseOffset = static_cast<int32_t>(offset);
        offset += 4;
    }
    if (texCount == 1) {
        p->TexOffset = static_cast<int32_t>(offset);
        offset += 8;
    }
    p->Stride = offset;
    return true;
}

TPipeline BuildPipeline(const TDeviceStates& states, DWORD fvf, TSoftwareTexture* texture0) {
    TPipeline p;
    p.LayoutValid = DecodeVertexFormat(fvf, &p);

    const auto& stage = states.Stage[0];
    const DWORD colorOp = stage[D3DTSS_COLOROP];
    DWORD alphaOp = stage[D3DTSS_ALPHAOP];
    // A colour op without a meaning is drawn as if the stage were off; an alpha op without one,
    // or DISABLE, passes the diffuse alpha on.
    p.StageDisabled = !KnownOp(colorOp);
    p.Color.Op = colorOp;
    p.Color.Arg1 = DecodeArg(stage[D3DTSS_COLORARG1], states);
    p.Color.Arg2 = DecodeArg(stage[D3DTSS_COLORARG2], states);
    if (!KnownOp(alphaOp)) {
        alphaOp = D3DTOP_SELECTARG1;
        p.Alpha.Arg1 = TStageArg{};  // the diffuse colour
        p.Alpha.Arg2 = TStageArg{};
    } else {
        p.Alpha.Arg1 = DecodeArg(stage[D3DTSS_ALPHAARG1], states);
        p.Alpha.Arg2 = DecodeArg(stage[D3DTSS_ALPHAARG2], states);
    }
    p.Alpha.Op = alphaOp;
    // Replaces both ops, even a known alpha op, so that leftover texture arguments cannot set
    // ReadsTexture below.
    if (p.StageDisabled) {
        p.Color = TStageOp{D3DTOP_SELECTARG1, TStageArg{}, TStageArg{}};
        p.Alpha = p.Color;
    }

    p.Texture = texture0;
    p.ReadsTexture = OpReads(p.Color, TArgSource::Texture) || OpReads(p.Alpha, TArgSource::Texture);
    p.ReadsDiffuse = OpReads(p.Color, TArgSource::Diffuse) || OpReads(p.Alpha, TArgSource::Diffuse);
    // Unlike ReadsTexture, which looks at the ops alone, this also needs a bound texture.
    p.OutputIsTexel = texture0 != nullptr && GivesTexel(p.Color) && GivesTexel(p.Alpha);

    const auto& sampler = states.Sampler[0];
    p.Sampler.MinFilter = sampler[D3DSAMP_MINFILTER];
    p.Sampler.MagFilter = sampler[D3DSAMP_MAGFILTER];
    p.Sampler.AddressU = sampler[D3DSAMP_ADDRESSU];
    p.Sampler.AddressV = sampler[D3DSAMP_ADDRESSV];
    p.Sampler.BorderColor = sampler[D3DSAMP_BORDERCOLOR];

    const auto& rs = states.Render;
    p.AlphaTest = rs[D3DRS_ALPHATESTENABLE] != FALSE;
    p.AlphaFunc = rs[D3DRS_ALPHAFUNC];
    // Scaled to match the a * 255 of the table below: a reference of 128 becomes 32640, which
    // alpha 128 equals exactly.
    p.AlphaRef255 = (rs[D3DRS_ALPHAREF] & 0xFF) * 255;
    // One entry for each 8-bit alpha, filled only when the test is on.
    if (p.AlphaTest)
        for (uint32_t a = 0; a < 256; ++a)
            p.AlphaPasses[a] = AlphaTestPasses(p.AlphaFunc, a * 255, p.AlphaRef255);
    p.Blend = rs[D3DRS_ALPHABLENDENABLE] != FALSE;
    p.SrcBlend = rs[D3DRS_SRCBLEND];
    p.DestBlend = rs[D3DRS_DESTBLEND];
    const DWORD op = rs[D3DRS_BLENDOP];
    // A code outside ADD (1) to MAX (5), zero included, blends as ADD.
    p.BlendOp = op >= D3DBLENDOP_ADD && op <= D3DBLENDOP_MAX ? op : D3DBLENDOP_ADD;
    p.CullMode = rs[D3DRS_CULLMODE];
    p.FlatShading = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    p.LastPixel = rs[D3DRS_LASTPIXEL] != FALSE;
    return p;
}

}  // namespace soft3d
