/*
 * Builds the complete set of Direct3D 9 default states as a plain value, touching no device. The
 * arrays of TDeviceStates start zeroed, so only defaults other than zero need an entry in the
 * table of render states, whose values are copied over the zeros. The depth-test state follows
 * from the argument, and loops then fill the texture stages and samplers, where some values are
 * written although they equal zero.
 */
#include "platform/d3d9/device_states.h"

#include <bit>

namespace soft3d {

namespace {

// Direct3D passes float states as the raw bits of the float in a DWORD. 1.0f becomes 0x3F800000; a
// numeric conversion would store 1, which reads back as a tiny denormal.
constexpr DWORD FloatBits(float f) {
    return std::bit_cast<DWORD>(f);
}

struct TStateDefault {
    // Used directly as an index into Render with no bounds check, so it must stay below
    // kRenderStateCount.
    uint32_t State;
    DWORD Value;
};

// Render states whose default is not 0.
constexpr TStateDefault kRenderDefaults[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {37, FloatBits(1.0f)},  // FOGEND
    {38, FloatBits(1.0f)},  // FOGDENSITY
    {53, 1},                // STENCILFAIL: KEEP
    {54, 1},                // STENCILZFAIL: KEEP
    {55, 1},                // STENCILPASS: KEEP
    {56, D3DCMP_ALWAYS},    // STENCILFUNC
    {58, 0xFFFFFFFFu},      // STENCILMASK
    {59, 0xFFFFFFFFu},      // STENCILWRITEMASK
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {136, TRUE},  // CLIPPING
    {D3DRS_LIGHTING, TRUE},
    {141, TRUE},              // COLORVERTEX
    {142, TRUE},              // LOCALVIEWER
    {145, 1},                 // DIFFUSEMATERIALSOURCE: COLOR1
    {146, 2},                 // SPECULARMATERIALSOURCE: COLOR2
    {154, FloatBits(1.0f)},   // POINTSIZE
    {155, FloatBits(1.0f)},   // POINTSIZE_MIN
    {158, FloatBits(1.0f)},   // POINTSCALE_A
    {161, TRUE},              // MULTISAMPLEANTIALIAS
    {162, 0xFFFFFFFFu},       // MULTISAMPLEMASK
    {166, FloatBits(64.0f)},  // POINTSIZE_MAX
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {172, 3},                // POSITIONDEGREE: CUBIC
    {173, 1},                // NORMALDEGREE: LINEAR
    {178, FloatBits(1.0f)},  // MINTESSELLATIONLEVEL
    {179, FloatBits(1.0f)},  // MAXTESSELLATIONLEVEL
    {182, FloatBits(1.0f)},  // ADAPTIVETESS_Z
    {186, 1},                // CCW_STENCILFAIL: KEEP
    {187, 1},                // CCW_STENCILZFAIL: KEEP
    {188, 1},                // CCW_STENCILPASS: KEEP
    {189, D3DCMP_ALWAYS},    // CCW_STENCILFUNC
    {190, 0xF},              // COLORWRITEENABLE1
    {191, 0xF},              // COLORWRITEENABLE2
    {192, 0xF},              // COLORWRITEENABLE3
    {193, 0xFFFFFFFFu},      // BLENDFACTOR
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

}  // namespace

TDeviceStates DefaultDeviceStates(bool depthBuffer) {
    TDeviceStates s;
    for (const TStateDefault& d : kRenderDefaults) s.Render[d.State] = d.Value;
    // Kept out of the table because its default varies with the device.
    s.Render[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;

    for (uint32_t stage = 0; stage < kStageCount; ++stage) {
        auto& t = s.Stage[stage];
        // Stage 0 multiplies texture by CURRENT, which at the first stage is the diffuse colour.
        // The first disabled colour operation ends the cascade, so stages 1 to 7 have no effect
        // until enabled.
        t[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        // Alpha comes from the texture alone: SELECTARG1 ignores the second argument, so diffuse
        // alpha has no effect by default.
        t[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with the coordinate set of its own number, so stage 3 reads set 3.
        t[D3DTSS_TEXCOORDINDEX] = stage;
        // Needs writing because a zero argument would mean D3DTA_DIFFUSE, not CURRENT.
        t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    // Sampler states not named here, such as the border colour and the mip bias, keep their zero.
    for (auto& sampler : s.Sampler) {
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
    return s;
}

}  // namespace soft3d
