// TGameDevice: the blend kinds, each a SetBlendMode of TD3DDevice and Direct3D 9's blend factors
// and operation.
#include "gfx/game_device.h"

namespace {

struct TBlendStates {
    uint8_t Mode;  // SetBlendMode's: 0 opaque, 1 alpha test, 2 blending
    DWORD Source, Dest, Op;
};

TBlendStates StatesOf(TBlendKind Kind) {
    switch (Kind) {
        case TBlendKind::Opaque:
            return {0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD};
        case TBlendKind::AlphaTest:
            return {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD};
        case TBlendKind::Alpha:
            return {2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD};
        case TBlendKind::Additive:
            return {2, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD};
        case TBlendKind::Multiply:
            return {2, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD};
        case TBlendKind::Screen:
            return {2, D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR, D3DBLENDOP_ADD};
        case TBlendKind::Subtract:
            return {2, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT};
        case TBlendKind::Min:
            return {2, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MIN};
        case TBlendKind::Max:
            return {2, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MAX};
        default:  // TBlendKind::Premultiplied
            return {2, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD};
    }
}

}  // namespace

void TGameDevice::SetBlend(TBlendKind NewKind) {
    IDirect3DDevice9* d = Direct3DDevice();
    if (d == nullptr) return;
    // Set every time: the software device keeps its drawing set-up while a state keeps its value.
    const TBlendStates s = StatesOf(NewKind);
    d->SetRenderState(D3DRS_SRCBLEND, s.Source);
    d->SetRenderState(D3DRS_DESTBLEND, s.Dest);
    d->SetRenderState(D3DRS_BLENDOP, s.Op);
    SetBlendMode(s.Mode);
    Kind = NewKind;
}
