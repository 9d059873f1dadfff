#pragma once
// The software Direct3D 9 device: its states, the stage textures, one back buffer in memory, the
// current render target, and the scene bracket. Drawing goes through the pipeline derived from the
// states, rebuilt only after a state that it depends on has changed, and then through the queue of
// the current target, which draws at once or holds the draws until the target is read. The render
// target operations are in software_device_targets.cpp.
#include <array>
#include <memory>
#include <optional>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device_states.h"
#include "platform/d3d9/draw_queue.h"
#include "platform/d3d9/pipeline.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/d3d9/software_surface.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

class TSoftwareDevice final : public TRefCounted<IDirect3DDevice9> {
  public:
    // The parameters are those CreateDevice settled on: a target format and a size within limits.
    // Takes a reference to the adapter. Throws std::bad_alloc.
    TSoftwareDevice(IDirect3D9* adapter, HWND focusWindow, const D3DPRESENT_PARAMETERS& params);

    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                            const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                  DWORD Stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                          D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                          HANDLE* pSharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface,
                                        HANDLE* pSharedHandle) override;
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override;
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override;
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
    // The rectangle of the target drawn into: pre-transformed vertices stay where they are, and
    // what falls outside it is not drawn; Clear clears within it. The whole target at start and
    // after SetRenderTarget.
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override;
    HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                        IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                        D3DTEXTUREFILTERTYPE Filter) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget,
                                IDirect3DSurface9* pDestSurface) override;

    // Both end the frame: what is held is drawn first.
    const TSurface& BackBuffer();
    const TSoftwareDrawStats& Stats();
    // Off: every triangle is drawn through the general per-pixel path (tests compare the two).
    void SetFastPaths(bool enabled);
    void SetBanding(TSoftwareBanding banding);
    void SetBandCount(int32_t bands);
    const std::vector<TSoftwareBandShare>& BandShares() const { return queue_->LastShares(); }

  private:
    ~TSoftwareDevice();
    void RebuildPipeline();
    TDrawQueue& TargetQueue() const { return *targetQueue_; }
    // True when texture is the level of the current render target.
    bool IsCurrentTarget(IDirect3DBaseTexture9* texture) const;
    // The render target drawn into before: its held draws are carried out and a texture takes
    // them as its texels.
    void LeaveTarget();

    ComRef<IDirect3D9> adapter_;
    HWND focusWindow_;
    D3DPRESENT_PARAMETERS params_;
    TSurface backBuffer_;
    TDeviceStates states_;
    DWORD fvf_ = 0;
    std::array<ComRef<IDirect3DBaseTexture9>, 16> textures_;
    TPipeline pipeline_;
    uint64_t pipelineGeneration_ = 0;  // counts the rebuilds
    bool pipelineDirty_ = true;
    D3DVIEWPORT9 viewport_{};  // within the current target
    bool inScene_ = false;
    TSoftwareDrawStats stats_;
    // The band threads of every queue the device draws into (started by the first frame drawn
    // in bands); the queues borrow them, so a render target outliving the device has none.
    std::shared_ptr<TDeviceBands> bands_;
    std::shared_ptr<TDrawQueue> queue_;  // textures it may read keep a weak reference
    std::unique_ptr<TSoftwareSurface> backBufferSurface_;  // counted through the device
    TSoftwareSurface* target_ = nullptr;                   // the back buffer or heldTarget_
    TDrawQueue* targetQueue_ = nullptr;                    // target_'s
    ComRef<IDirect3DSurface9> heldTarget_;                 // a render-target texture's level
    bool fastPaths_ = true;
    std::optional<TSoftwareBanding> banding_;  // set by a test, else the queue's own choice
    std::optional<int32_t> bandCount_;         // set by a test, else one band a core
};

}  // namespace soft3d
