#pragma once
// The software surface behind IDirect3DSurface9: packed pixels of one format (TSurface) with the
// pool and usage they were made for. Three kinds: a plain surface of its own (counted on its own),
// the level-0 surface of a render-target texture and a device's back buffer (both counted through
// their owner, the texture or the device, as Direct3D counts them). A surface that can be drawn
// into has a draw queue of its own, drawn in bands on its device's threads; the device sends its
// draws to the queue of the current target.
#include <atomic>
#include <memory>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/draw_queue.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

class TSoftwareTexture;

class TSoftwareSurface final : public IDirect3DSurface9 {
  public:
    // A surface with pixels of its own: a plain surface (owner nil, counted on its own) or the
    // level of a render-target texture (counted through owner). Throws std::bad_alloc.
    TSoftwareSurface(D3DFORMAT format, int32_t width, int32_t height, DWORD usage, D3DPOOL pool,
                     TSoftwareTexture* texture);
    // A device's back buffer: its pixels and its queue, counted through the device.
    TSoftwareSurface(TSurface& backBuffer, std::shared_ptr<TDrawQueue> queue,
                     IDirect3DDevice9* device);
    ~TSoftwareSurface();
    TSoftwareSurface(const TSoftwareSurface&) = delete;
    TSoftwareSurface& operator=(const TSoftwareSurface&) = delete;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    // Refused for the back buffer (not lockable) and for the device's current render target.
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

    TSurface& Pixels() { return *pixels_; }
    D3DPOOL Pool() const { return pool_; }
    bool IsRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }
    // The texture whose level this is; nil for the back buffer and plain surfaces.
    TSoftwareTexture* Texture() const { return texture_; }
    TDrawQueue* Queue() const { return queue_.get(); }

    // Set by the device while it draws into this surface.
    void SetCurrentTarget(bool current) { currentTarget_ = current; }
    bool IsCurrentTarget() const { return currentTarget_; }
    // Carries out the draws held for this surface (a read of its pixels follows).
    void FinishDraws();
    // After the pixels were changed other than by a lock (draws, StretchRect): a render-target
    // texture takes them as its texels.
    void PixelsChanged();
    bool Locked() const { return locked_; }
    // The counts of a render target's own queue since the last call, for the device's counts; only
    // once its held draws are done.
    TSoftwareDrawStats TakeStats() {
        const TSoftwareDrawStats taken = ownStats_;
        ownStats_ = {};
        return taken;
    }
    // Locks or unlocks the pixels as a level of the texture.
    HRESULT LockPixels(D3DLOCKED_RECT* pLockedRect, const RECT* pRect);
    HRESULT UnlockPixels();

  private:
    TSurface ownPixels_;
    TSurface* pixels_;
    DWORD usage_;
    D3DPOOL pool_;
    TSoftwareTexture* texture_ = nullptr;  // counts for a texture level
    IDirect3DDevice9* device_ = nullptr;   // counts for a back buffer
    std::atomic<ULONG> refs_{1};           // a plain surface's own count
    TSoftwareDrawStats ownStats_;          // the counts of a render target's own queue
    std::shared_ptr<TDrawQueue> queue_;    // nil for a plain surface
    bool currentTarget_ = false;
    bool locked_ = false;
};

}  // namespace soft3d
