// TSoftwareDevice: render targets, plain surfaces, StretchRect and reading a target back.
#include <cstring>
#include <new>

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/software_adapter.h"
#include "platform/d3d9/software_device.h"
#include "platform/d3d9/stretch_rect.h"
#include "platform/d3d9/texture.h"

namespace soft3d {

namespace {

// The cast gives nil both for a nil pointer and for a surface of another implementation, so
// callers test one result for both cases.
TSoftwareSurface* SoftwareSurface(IDirect3DSurface9* surface) {
    return dynamic_cast<TSoftwareSurface*>(surface);
}

// The rectangle asked for, or the whole surface for nil; false when it is empty or leaves it.
bool SurfaceRect(const TSurface& s, const RECT* asked, RECT* out) {
    *out = RECT{0, 0, s.Width, s.Height};
    if (asked == nullptr) return true;
    // Right and bottom are exclusive: on a surface 640 wide, right = 640 passes and 641 fails.
    // Together with left < right and top < bottom, these tests bound all four edges.
    if (asked->left < 0 || asked->top < 0 || asked->left >= asked->right ||
        asked->top >= asked->bottom || asked->right > s.Width || asked->bottom > s.Height)
        return false;
    *out = *asked;
    return true;
}

}  // namespace

// The back buffer belongs to no texture, so while it is the target the answer is false whatever is
// asked. The cast brings both pointers to one base type before they are compared.
bool TSoftwareDevice::IsCurrentTarget(IDirect3DBaseTexture9* texture) const {
    return texture != nullptr && target_->Texture() != nullptr &&
           static_cast<IDirect3DBaseTexture9*>(target_->Texture()) == texture;
}

// Works on target_, so SetRenderTarget must call it before switching. The order matters: ending
// the frame puts the held draws into the pixels, only then can the texture take them as texels,
// and the counts are complete only once those draws are done.
void TSoftwareDevice::LeaveTarget() {
    target_->SetCurrentTarget(false);
    if (target_ == backBufferSurface_.get()) return;  // the frame stays held until it is read
    target_->Queue()->EndFrame();
    target_->PixelsChanged();
    // TakeStats also zeroes the surface's counts, so a texture that becomes the target again later
    // is not added twice.
    stats_ += target_->TakeStats();  // what was drawn into a texture counts as drawn
}

HRESULT TSoftwareDevice::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                     D3DPOOL Pool, IDirect3DSurface9** ppSurface,
                                                     HANDLE* pSharedHandle) {
    if (ppSurface == nullptr) return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    // The result was set to nil just before, so a caller sees nil after any refusal from here on.
    if (pSharedHandle != nullptr || !IsTargetFormat(Format)) return D3DERR_INVALIDCALL;
    if (Pool != D3DPOOL_SYSTEMMEM && Pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    // Must precede the casts to int32_t below, which could turn a huge UINT into a negative size.
    if (Width == 0 || Height == 0 || Width > kMaxSurfaceSide || Height > kMaxSurfaceSide)
        return D3DERR_INVALIDCALL;
    // Usage 0 and a nil texture make a plain surface that counts its own references. It starts
    // with one, which passes to the caller.
    try {
        *ppSurface = new TSoftwareSurface(Format, static_cast<int32_t>(Width),
                                          static_cast<int32_t>(Height), 0, Pool, nullptr);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT TSoftwareDevice::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                       IDirect3DSurface9** ppBackBuffer) {
    if (ppBackBuffer == nullptr) return D3DERR_INVALIDCALL;
    *ppBackBuffer = nullptr;
    if (iSwapChain != 0 || iBackBuffer != 0 || Type != D3DBACKBUFFER_TYPE_MONO)
        return D3DERR_INVALIDCALL;
    // The reference is counted through the device, so a caller that holds the back buffer holds
    // the device too.
    backBufferSurface_->AddRef();
    *ppBackBuffer = backBufferSurface_.get();
    return D3D_OK;
}

HRESULT TSoftwareDevice::SetRenderTarget(DWORD RenderTargetIndex,
                                         IDirect3DSurface9* pRenderTarget) {
    // One target; it is never nil.
    if (RenderTargetIndex != 0 || pRenderTarget == nullptr) return D3DERR_INVALIDCALL;
    TSoftwareSurface* next = SoftwareSurface(pRenderTarget);
    // LockRect is refused for the current target; refusing a locked surface here keeps the other
    // half of that rule.
    if (next == nullptr || !next->IsRenderTarget() || next->Locked()) return D3DERR_INVALIDCALL;
    // Only this device's back buffer or a texture's level will do. Another device's back buffer
    // has no texture and is turned away here. Up to this point nothing has changed, so a refused
    // call leaves target and viewport as they were.
    if (next != backBufferSurface_.get() && next->Texture() == nullptr) return D3DERR_INVALIDCALL;
    // The viewport becomes the whole of the target, also when it stays the same.
    const TSurface& s = next->Pixels();
    viewport_ =
        D3DVIEWPORT9{0, 0, static_cast<DWORD>(s.Width), static_cast<DWORD>(s.Height), 0.0f, 1.0f};
    pipelineDirty_ = true;
    // Setting the same target again only resets the viewport; its held draws stay in the queue.
    if (next == target_) return D3D_OK;
    LeaveTarget();
    ComRef<IDirect3DSurface9> held;  // the old target is let go only after the switch
    // Dropping the last reference could destroy the surface and queue that target_ and
    // targetQueue_ still point to, so it waits in a local until the function returns.
    held = std::move(heldTarget_);
    target_ = next;
    targetQueue_ = next->Queue();
    target_->SetCurrentTarget(true);
    pipelineDirty_ = true;  // whether the texture of stage 0 is the target
    // The back buffer is not retained: it is counted through the device, which would then keep
    // itself alive.
    if (next != backBufferSurface_.get()) {
        heldTarget_ = ComRef<IDirect3DSurface9>::Retain(next);
        // The queue belongs to the surface and may not have seen this device's settings, or only
        // older ones, so they are handed over at each switch.
        next->Queue()->SetBandThreads(bands_);
        next->Queue()->SetFastPaths(fastPaths_);
        if (banding_) next->Queue()->SetBanding(*banding_);
        if (bandCount_) next->Queue()->SetBandCount(*bandCount_);
    }
    return D3D_OK;
}

HRESULT TSoftwareDevice::GetRenderTarget(DWORD RenderTargetIndex,
                                         IDirect3DSurface9** ppRenderTarget) {
    if (ppRenderTarget == nullptr) return D3DERR_INVALIDCALL;
    *ppRenderTarget = nullptr;
    if (RenderTargetIndex != 0) return D3DERR_NOTFOUND;
    // Counted through the target's owner, the texture or the device; the caller releases it.
    target_->AddRef();
    *ppRenderTarget = target_;
    return D3D_OK;
}

HRESULT TSoftwareDevice::GetViewport(D3DVIEWPORT9* pViewport) {
    if (pViewport == nullptr) return D3DERR_INVALIDCALL;
    *pViewport = viewport_;
    return D3D_OK;
}

HRESULT TSoftwareDevice::SetViewport(const D3DVIEWPORT9* pViewport) {
    if (pViewport == nullptr) return D3DERR_INVALIDCALL;
    const D3DVIEWPORT9& v = *pViewport;
    // Within the current target, its depth range within [0, 1].
    const TSurface& s = target_->Pixels();
    const auto w = static_cast<uint64_t>(s.Width), h = static_cast<uint64_t>(s.Height);
    // Added in 64 bits, since X = 0xFFFFFFFF with Width = 2 would wrap to 1 in 32 bits and pass.
    if (uint64_t{v.X} + v.Width > w || uint64_t{v.Y} + v.Height > h) return D3DERR_INVALIDCALL;
    // Stated as what must hold and then negated, so a NaN depth, which fails every comparison, is
    // refused. MinZ equal to MaxZ is allowed.
    if (!(v.MinZ >= 0.0f && v.MinZ <= v.MaxZ && v.MaxZ <= 1.0f)) return D3DERR_INVALIDCALL;
    viewport_ = v;
    pipelineDirty_ = true;
    return D3D_OK;
}

HRESULT TSoftwareDevice::StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                     IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                                     D3DTEXTUREFILTERTYPE Filter) {
    TSoftwareSurface* src = SoftwareSurface(pSourceSurface);
    TSoftwareSurface* dst = SoftwareSurface(pDestSurface);
    if (src == nullptr || dst == nullptr || src == dst) return D3DERR_INVALIDCALL;
    // Between surfaces in the device's memory, into a target or a plain surface there.
    if (src->Pool() != D3DPOOL_DEFAULT || dst->Pool() != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    if (src->Locked() || dst->Locked()) return D3DERR_INVALIDCALL;
    if (Filter != D3DTEXF_NONE && Filter != D3DTEXF_POINT && Filter != D3DTEXF_LINEAR)
        return D3DERR_INVALIDCALL;
    RECT from{}, to{};
    if (!SurfaceRect(src->Pixels(), pSourceRect, &from) ||
        !SurfaceRect(dst->Pixels(), pDestRect, &to))
        return D3DERR_INVALIDCALL;
    // The source's held draws must land before it is read. The destination's must land before it
    // is written, or they would later be drawn over the stretched pixels.
    src->FinishDraws();
    dst->FinishDraws();
    StretchSurface(src->Pixels(), from, dst->Pixels(), to, Filter == D3DTEXF_LINEAR);
    // The current target's texture is brought up to date by LeaveTarget when the device moves on.
    if (!dst->IsCurrentTarget()) dst->PixelsChanged();
    return D3D_OK;
}

HRESULT TSoftwareDevice::GetRenderTargetData(IDirect3DSurface9* pRenderTarget,
                                             IDirect3DSurface9* pDestSurface) {
    TSoftwareSurface* src = SoftwareSurface(pRenderTarget);
    TSoftwareSurface* dst = SoftwareSurface(pDestSurface);
    if (src == nullptr || dst == nullptr || !src->IsRenderTarget()) return D3DERR_INVALIDCALL;
    if (dst->Pool() != D3DPOOL_SYSTEMMEM || dst->Locked()) return D3DERR_INVALIDCALL;
    TSurface& from = src->Pixels();
    TSurface& to = dst->Pixels();
    // Nothing is converted or scaled here, so format and size must match; one row length then
    // serves both surfaces.
    if (from.Format != to.Format || from.Width != to.Width || from.Height != to.Height)
        return D3DERR_INVALIDCALL;
    src->FinishDraws();
    const size_t rowBytes =
        static_cast<size_t>(from.Width) * static_cast<size_t>(from.BytesPerPixel);
    // Copied row by row because each surface finds its rows by itself; only the pixels are copied,
    // for example 640 x 4 = 2560 bytes for a 32-bit row of 640.
    for (int32_t y = 0; y < from.Height; ++y) std::memcpy(to.Row(y), from.Row(y), rowBytes);
    return D3D_OK;
}

}  // namespace soft3d
