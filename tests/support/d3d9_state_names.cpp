/*
 * Turns a Direct3D 9 state code and its value into one "STATE, VALUE" text for a call log. Each
 * public function switches on the state to choose how the value reads: through a table of names,
 * as a texture argument made of flags, or as a plain decimal. It then puts the state's own name in
 * front. Lookups go through NameOf, which falls back to the number, so an unlisted code still
 * gives usable text. The tables are constant, and calls may come in any order.
 */
#include "tests/support/d3d9_state_names.h"

#include <initializer_list>
#include <utility>

namespace recording_d3d9 {

namespace {

using TNames = std::initializer_list<std::pair<DWORD, const char*>>;

// Searches from the front and returns the first match, which is enough for tables this small.
// Passing the list by value copies only a view of its entries, not the entries themselves.
std::string NameOf(DWORD code, TNames names) {
    for (const auto& [value, name] : names) {
        if (value == code) return name;
    }
    return std::to_string(code);
}

// Being listed here names the state only; how its value prints is decided by the switch in
// RenderStateText. D3DRS_FILLMODE is named here but has no case there, so solid fill prints as
// "D3DRS_FILLMODE, 3".
const TNames kRenderStates = {
    {D3DRS_ZENABLE, "D3DRS_ZENABLE"},
    {D3DRS_FILLMODE, "D3DRS_FILLMODE"},
    {D3DRS_SHADEMODE, "D3DRS_SHADEMODE"},
    {D3DRS_ZWRITEENABLE, "D3DRS_ZWRITEENABLE"},
    {D3DRS_ALPHATESTENABLE, "D3DRS_ALPHATESTENABLE"},
    {D3DRS_LASTPIXEL, "D3DRS_LASTPIXEL"},
    {D3DRS_SRCBLEND, "D3DRS_SRCBLEND"},
    {D3DRS_DESTBLEND, "D3DRS_DESTBLEND"},
    {D3DRS_CULLMODE, "D3DRS_CULLMODE"},
    {D3DRS_ZFUNC, "D3DRS_ZFUNC"},
    {D3DRS_ALPHAREF, "D3DRS_ALPHAREF"},
    {D3DRS_ALPHAFUNC, "D3DRS_ALPHAFUNC"},
    {D3DRS_DITHERENABLE, "D3DRS_DITHERENABLE"},
    {D3DRS_ALPHABLENDENABLE, "D3DRS_ALPHABLENDENABLE"},
    {D3DRS_FOGENABLE, "D3DRS_FOGENABLE"},
    {D3DRS_SPECULARENABLE, "D3DRS_SPECULARENABLE"},
    {D3DRS_STENCILENABLE, "D3DRS_STENCILENABLE"},
    {D3DRS_TEXTUREFACTOR, "D3DRS_TEXTUREFACTOR"},
    {D3DRS_LIGHTING, "D3DRS_LIGHTING"},
    {D3DRS_COLORWRITEENABLE, "D3DRS_COLORWRITEENABLE"},
    {D3DRS_BLENDOP, "D3DRS_BLENDOP"},
    {D3DRS_SCISSORTESTENABLE, "D3DRS_SCISSORTESTENABLE"},
    {D3DRS_SEPARATEALPHABLENDENABLE, "D3DRS_SEPARATEALPHABLENDENABLE"},
    {D3DRS_SRCBLENDALPHA, "D3DRS_SRCBLENDALPHA"},
    {D3DRS_DESTBLENDALPHA, "D3DRS_DESTBLENDALPHA"},
    {D3DRS_BLENDOPALPHA, "D3DRS_BLENDOPALPHA"},
};

// Serves the colour and the separate alpha factors alike. A factor left out prints as its number,
// such as 11 for D3DBLEND_SRCALPHASAT.
const TNames kBlends = {
    {D3DBLEND_ZERO, "D3DBLEND_ZERO"},           {D3DBLEND_ONE, "D3DBLEND_ONE"},
    {D3DBLEND_SRCCOLOR, "D3DBLEND_SRCCOLOR"},   {D3DBLEND_INVSRCCOLOR, "D3DBLEND_INVSRCCOLOR"},
    {D3DBLEND_SRCALPHA, "D3DBLEND_SRCALPHA"},   {D3DBLEND_INVSRCALPHA, "D3DBLEND_INVSRCALPHA"},
    {D3DBLEND_DESTALPHA, "D3DBLEND_DESTALPHA"}, {D3DBLEND_INVDESTALPHA, "D3DBLEND_INVDESTALPHA"},
    {D3DBLEND_DESTCOLOR, "D3DBLEND_DESTCOLOR"}, {D3DBLEND_INVDESTCOLOR, "D3DBLEND_INVDESTCOLOR"},
};

// Shared by the depth test and the alpha test, which take the same comparison codes.
const TNames kComparisons = {
    {D3DCMP_NEVER, "D3DCMP_NEVER"},
    {D3DCMP_LESS, "D3DCMP_LESS"},
    {D3DCMP_EQUAL, "D3DCMP_EQUAL"},
    {D3DCMP_LESSEQUAL, "D3DCMP_LESSEQUAL"},
    {D3DCMP_GREATER, "D3DCMP_GREATER"},
    {D3DCMP_NOTEQUAL, "D3DCMP_NOTEQUAL"},
    {D3DCMP_GREATEREQUAL, "D3DCMP_GREATEREQUAL"},
    {D3DCMP_ALWAYS, "D3DCMP_ALWAYS"},
};

// D3DCULL_NONE is 1, not 0, so a zero passed by mistake for "no culling" shows as "0" instead of a
// name.
const TNames kCullModes = {
    {D3DCULL_NONE, "D3DCULL_NONE"}, {D3DCULL_CW, "D3DCULL_CW"}, {D3DCULL_CCW, "D3DCULL_CCW"}};

const TNames kShadeModes = {{D3DSHADE_FLAT, "D3DSHADE_FLAT"},
                            {D3DSHADE_GOURAUD, "D3DSHADE_GOURAUD"}};

// Only exact 0 and 1 have names. A caller that passes 2 for true gets "2" in the log, so the odd
// value stays visible.
const TNames kBooleans = {{0, "FALSE"}, {1, "TRUE"}};

const TNames kTextureStageStates = {
    {D3DTSS_COLOROP, "D3DTSS_COLOROP"},
    {D3DTSS_COLORARG1, "D3DTSS_COLORARG1"},
    {D3DTSS_COLORARG2, "D3DTSS_COLORARG2"},
    {D3DTSS_ALPHAOP, "D3DTSS_ALPHAOP"},
    {D3DTSS_ALPHAARG1, "D3DTSS_ALPHAARG1"},
    {D3DTSS_ALPHAARG2, "D3DTSS_ALPHAARG2"},
    {D3DTSS_TEXCOORDINDEX, "D3DTSS_TEXCOORDINDEX"},
    {D3DTSS_TEXTURETRANSFORMFLAGS, "D3DTSS_TEXTURETRANSFORMFLAGS"},
    {D3DTSS_COLORARG0, "D3DTSS_COLORARG0"},
    {D3DTSS_ALPHAARG0, "D3DTSS_ALPHAARG0"},
    {D3DTSS_RESULTARG, "D3DTSS_RESULTARG"},
    {D3DTSS_CONSTANT, "D3DTSS_CONSTANT"},
};

// Operations past D3DTOP_ADD print as numbers, for instance D3DTOP_ADDSIGNED as 8.
const TNames kTextureOps = {
    {D3DTOP_DISABLE, "D3DTOP_DISABLE"},
    {D3DTOP_SELECTARG1, "D3DTOP_SELECTARG1"},
    {D3DTOP_SELECTARG2, "D3DTOP_SELECTARG2"},
    {D3DTOP_MODULATE, "D3DTOP_MODULATE"},
    {D3DTOP_MODULATE2X, "D3DTOP_MODULATE2X"},
    {D3DTOP_MODULATE4X, "D3DTOP_MODULATE4X"},
    {D3DTOP_ADD, "D3DTOP_ADD"},
};

// These are matched after the modifier flags are masked off, so the entries hold bare sources.
// D3DTA_DIFFUSE is 0, which means an argument of 0 reads as a real source and not as nothing.
const TNames kArgSources = {
    {D3DTA_DIFFUSE, "D3DTA_DIFFUSE"},   {D3DTA_CURRENT, "D3DTA_CURRENT"},
    {D3DTA_TEXTURE, "D3DTA_TEXTURE"},   {D3DTA_TFACTOR, "D3DTA_TFACTOR"},
    {D3DTA_SPECULAR, "D3DTA_SPECULAR"}, {D3DTA_TEMP, "D3DTA_TEMP"},
};

// "D3DTA_TEXTURE | D3DTA_COMPLEMENT"
std::string ArgumentText(DWORD value) {
    // The source is a number in the low four bits, not a set of flags, so it is masked out and
    // looked up whole. 0x12 splits into source 2 and flag 0x10 and gives "D3DTA_TEXTURE |
    // D3DTA_COMPLEMENT".
    std::string text = NameOf(value & D3DTA_SELECTMASK, kArgSources);
    if (value & D3DTA_COMPLEMENT) text += " | D3DTA_COMPLEMENT";
    if (value & D3DTA_ALPHAREPLICATE) text += " | D3DTA_ALPHAREPLICATE";
    // Bits that neither the source nor the two flags account for are appended as a decimal so that
    // none is lost: 0x42 gives "D3DTA_TEXTURE | 64".
    const DWORD rest = value & ~(D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE);
    if (rest != 0) text += " | " + std::to_string(rest);
    return text;
}

const TNames kSamplerStates = {
    {D3DSAMP_ADDRESSU, "D3DSAMP_ADDRESSU"},       {D3DSAMP_ADDRESSV, "D3DSAMP_ADDRESSV"},
    {D3DSAMP_ADDRESSW, "D3DSAMP_ADDRESSW"},       {D3DSAMP_BORDERCOLOR, "D3DSAMP_BORDERCOLOR"},
    {D3DSAMP_MAGFILTER, "D3DSAMP_MAGFILTER"},     {D3DSAMP_MINFILTER, "D3DSAMP_MINFILTER"},
    {D3DSAMP_MIPFILTER, "D3DSAMP_MIPFILTER"},     {D3DSAMP_MIPMAPLODBIAS, "D3DSAMP_MIPMAPLODBIAS"},
    {D3DSAMP_MAXMIPLEVEL, "D3DSAMP_MAXMIPLEVEL"}, {D3DSAMP_MAXANISOTROPY, "D3DSAMP_MAXANISOTROPY"},
    {D3DSAMP_SRGBTEXTURE, "D3DSAMP_SRGBTEXTURE"},
};

const TNames kAddressModes = {
    {D3DTADDRESS_WRAP, "D3DTADDRESS_WRAP"},
    {D3DTADDRESS_MIRROR, "D3DTADDRESS_MIRROR"},
    {D3DTADDRESS_CLAMP, "D3DTADDRESS_CLAMP"},
    {D3DTADDRESS_BORDER, "D3DTADDRESS_BORDER"},
    {D3DTADDRESS_MIRRORONCE, "D3DTADDRESS_MIRRORONCE"},
};

const TNames kFilters = {
    {D3DTEXF_NONE, "D3DTEXF_NONE"},
    {D3DTEXF_POINT, "D3DTEXF_POINT"},
    {D3DTEXF_LINEAR, "D3DTEXF_LINEAR"},
    {D3DTEXF_ANISOTROPIC, "D3DTEXF_ANISOTROPIC"},
};

}  // namespace

std::string RenderStateText(D3DRENDERSTATETYPE state, DWORD value) {
    std::string valueText;
    switch (state) {
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
        case D3DRS_SRCBLENDALPHA:
        case D3DRS_DESTBLENDALPHA:
            valueText = NameOf(value, kBlends);
            break;
        case D3DRS_ALPHAFUNC:
        case D3DRS_ZFUNC:
            valueText = NameOf(value, kComparisons);
            break;
        case D3DRS_CULLMODE:
            valueText = NameOf(value, kCullModes);
            break;
        case D3DRS_SHADEMODE:
            valueText = NameOf(value, kShadeModes);
            break;
        // D3DRS_ZENABLE is not in this group: it also takes D3DZB_USEW, which is 2, so it prints
        // as a number through the default.
        case D3DRS_ZWRITEENABLE:
        case D3DRS_ALPHATESTENABLE:
        case D3DRS_LASTPIXEL:
        case D3DRS_DITHERENABLE:
        case D3DRS_ALPHABLENDENABLE:
        case D3DRS_FOGENABLE:
        case D3DRS_SPECULARENABLE:
        case D3DRS_STENCILENABLE:
        case D3DRS_LIGHTING:
        case D3DRS_SCISSORTESTENABLE:
        case D3DRS_SEPARATEALPHABLENDENABLE:
            valueText = NameOf(value, kBooleans);
            break;
        // Takes states whose values are masks, references or codes without a table here, as well
        // as states this switch does not know. D3DRS_ALPHAREF with 128 prints "D3DRS_ALPHAREF,
        // 128".
        default:
            valueText = std::to_string(value);
            break;
    }
    // The state falls back separately from its value, so an unknown state 9999 set to 5 still
    // reads "9999, 5".
    return NameOf(state, kRenderStates) + ", " + valueText;
}

std::string TextureStageStateText(D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    std::string valueText;
    switch (type) {
        case D3DTSS_COLOROP:
        case D3DTSS_ALPHAOP:
            valueText = NameOf(value, kTextureOps);
            break;
        case D3DTSS_COLORARG0:
        case D3DTSS_COLORARG1:
        case D3DTSS_COLORARG2:
        case D3DTSS_ALPHAARG0:
        case D3DTSS_ALPHAARG1:
        case D3DTSS_ALPHAARG2:
        // The result argument names a destination register, but it uses the same D3DTA codes as
        // the inputs and so shares their formatting.
        case D3DTSS_RESULTARG:
            valueText = ArgumentText(value);
            break;
        // Coordinate indices, transform flags and the stage constant print as decimals.
        default:
            valueText = std::to_string(value);
            break;
    }
    return NameOf(type, kTextureStageStates) + ", " + valueText;
}

std::string SamplerStateText(D3DSAMPLERSTATETYPE type, DWORD value) {
    std::string valueText;
    switch (type) {
        case D3DSAMP_ADDRESSU:
        case D3DSAMP_ADDRESSV:
        case D3DSAMP_ADDRESSW:
            valueText = NameOf(value, kAddressModes);
            break;
        case D3DSAMP_MAGFILTER:
        case D3DSAMP_MINFILTER:
        case D3DSAMP_MIPFILTER:
            valueText = NameOf(value, kFilters);
            break;
        // D3DSAMP_MIPMAPLODBIAS carries the bits of a float in its DWORD, so a bias of -1.0 prints
        // as 3212836864 and not as -1.
        default:
            valueText = std::to_string(value);
            break;
    }
    return NameOf(type, kSamplerStates) + ", " + valueText;
}

}  // namespace recording_d3d9
