// TGameDevice: the blend kinds, each a SetBlendMode of TD3DDevice and Direct3D 9's blend factors
// and operation.
#include "gfx/game_device.h"

#include <iterator>

namespace {

struct TBlendStates {
    uint8_t Mode;  // SetBlendMode's: 0 opaque, 1 alpha test, 2 blending
    DWORD Source, Dest, Op;
};

// By TBlendKind, in its order.
constexpr TBlendStates kStates[] = {
    {0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},  // Opaque
    {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},  // AlphaTest
    {2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},  // Alpha
    {2, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD},          // Additive
    {2, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD},        // Multiply
    {2, D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR, D3DBLENDOP_ADD},       // Screen
    {2, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT},  // Subtract
    {2, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MIN},               // Min
    {2, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MAX},               // Max
    {2, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},       // Premultiplied
};
static_assert(std::size(kStates) == static_cast<size_t>(TBlendKind::Premultiplied) + 1);

}  // namespace

void TGameDevice::SetBlend(TBlendKind NewKind) {
    IDirect3DDevice9* d = Direct3DDevice();
    if (d == nullptr) return;
    // Set every time: the software device keeps its drawing set-up while a state keeps its value.
    const auto index = static_cast<size_t>(NewKind);
    if (index >= std::size(kStates)) return;
    const TBlendStates& s = kStates[index];
    d->SetRenderState(D3DRS_SRCBLEND, s.Source);
    d->SetRenderState(D3DRS_DESTBLEND, s.Dest);
    d->SetRenderState(D3DRS_BLENDOP, s.Op);
    TD3DDevice::SetBlendMode(s.Mode);
    Kind = NewKind;
}

void TGameDevice::SetBlendMode(uint8_t Mode) {
    // The device's own mode switch leaves the factors alone, which are the alpha blend's unless a
    // kind beyond it changed them.
    if (Mode <= static_cast<uint8_t>(TBlendKind::Alpha) && Kind > TBlendKind::Alpha &&
        Direct3DDevice() != nullptr) {
        SetBlend(static_cast<TBlendKind>(Mode));
        return;
    }
    TD3DDevice::SetBlendMode(Mode);
    if (Mode <= static_cast<uint8_t>(TBlendKind::Alpha)) Kind = static_cast<TBlendKind>(Mode);
}
