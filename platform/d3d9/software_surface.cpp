/*
 * Keeps a surface's pixels, reference count and lock state. Counting is passed to the texture or
 * device when there is one, and refs_ serves only a surface without either. A lock first carries
 * out the held draws and then hands out a pointer into the pixels; the unlock passes the changed
 * pixels on to the texture.
 */
#include "platform/d3d9/software_surface.h"

#include "platform/d3d9/texture.h"

namespace soft3d {

TSoftwareSurface::TSoftwareSurface(D3DFORMAT format, int32_t width, int32_t height, DWORD usage,
                                   D3DPOOL pool, TSoftwareTexture* texture)
    : pixels_(&ownPixels_), usage_(usage), pool_(pool), texture_(texture) {
    ownPixels_.Allocate(format, width, height);
    // Comes after Allocate because the queue is built on ownPixels_; usage_, which IsRenderTarget
    // reads, was set in the initialiser list.
    if (IsRenderTarget()) queue_ = std::make_shared<TDrawQueue>(ownPixels_, ownStats_);
}

TSoftwareSurface::TSoftwareSurface(TSurface& backBuffer, std::shared_ptr<TDrawQueue> queue,
                                   IDirect3DDevice9* device)
    : pixels_(&backBuffer),
      usage_(D3DUSAGE_RENDERTARGET),
      pool_(D3DPOOL_DEFAULT),
      device_(device),
      queue_(std::move(queue)) {}

// The queue of a back buffer was handed in and is shared, so it is not discarded here.
TSoftwareSurface::~TSoftwareSurface() {
    // Nobody can see these pixels any more: what is held is dropped, not drawn.
    if (queue_ && device_ == nullptr) queue_->Discard();
}

ULONG TSoftwareSurface::AddRef() {
    if (texture_ != nullptr) return texture_->AddRef();
    if (device_ != nullptr) return device_->AddRef();
    return ++refs_;
}

ULONG TSoftwareSurface::Release() {
    if (texture_ != nullptr) return texture_->Release();
    if (device_ != nullptr) return device_->Release();
    // The result is kept in a local because no member may be touched after the delete. The
    // decrement is atomic, so just one caller sees 0.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT TSoftwareSurface::GetDesc(D3DSURFACE_DESC* pDesc) {
    if (pDesc == nullptr) return D3DERR_INVALIDCALL;
    *pDesc = D3DSURFACE_DESC{};
    pDesc->Format = pixels_->Format;
    pDesc->Type = D3DRTYPE_SURFACE;
    pDesc->Usage = usage_;
    pDesc->Pool = pool_;
    pDesc->MultiSampleType = D3DMULTISAMPLE_NONE;
    pDesc->Width = static_cast<UINT>(pixels_->Width);
    pDesc->Height = static_cast<UINT>(pixels_->Height);
    return D3D_OK;
}

HRESULT TSoftwareSurface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                   DWORD /*Flags*/) {
    return LockPixels(pLockedRect, pRect);
}

HRESULT TSoftwareSurface::UnlockRect() {
    return UnlockPixels();
}

HRESULT TSoftwareSurface::LockPixels(D3DLOCKED_RECT* pLockedRect, const RECT* pRect) {
    if (pLockedRect == nullptr) return D3DERR_INVALIDCALL;
    // The back buffer is not lockable; the current target is being drawn into.
    if (device_ != nullptr || currentTarget_ || locked_) return D3DERR_INVALIDCALL;
    TSurface& s = *pixels_;
    RECT r{0, 0, s.Width, s.Height};
    if (pRect != nullptr) {
        if (pRect->left < 0 || pRect->top < 0 || pRect->left >= pRect->right ||
            pRect->top >= pRect->bottom || pRect->right > r.right || pRect->bottom > r.bottom)
            return D3DERR_INVALIDCALL;
        r = *pRect;
    }
    // Without this the caller would read pixels that lack the held draws, and those draws would
    // later overwrite what it writes.
    FinishDraws();
    locked_ = true;
    pLockedRect->Pitch = s.Pitch;
    // pBits is the top left pixel of the rectangle, but Pitch is that of the whole surface, so
    // stepping by Pitch reaches the next row of a partial lock too.
    pLockedRect->pBits = s.At(r.left, r.top);
    return D3D_OK;
}

HRESULT TSoftwareSurface::UnlockPixels() {
    // An unlock without a lock is refused before the texture is told of any change.
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    PixelsChanged();
    return D3D_OK;
}

void TSoftwareSurface::FinishDraws() {
    if (queue_) queue_->FinishTextureReads();
}

void TSoftwareSurface::PixelsChanged() {
    if (texture_ != nullptr) texture_->TakeTargetPixels();
}

}  // namespace soft3d
