#pragma once
// The software Direct3D 9 device: its states, the stage textures, one back buffer in memory, and
// the scene bracket. Drawing goes through the pipeline derived from the states, rebuilt only
// after a state that it depends on has changed, and then through the queue, which draws at once
// or holds the frame's draws until the frame is read.
#include <array>
#include <memory>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device_states.h"
#include "platform/d3d9/draw_queue.h"
#include "platform/d3d9/pipeline.h"
#include "platform/d3d9/software_hooks.h"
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

    // Both end the frame: what is held is drawn first.
    const TSurface& BackBuffer();
    const TSoftwareDrawStats& Stats();
    // Off: every triangle is drawn through the general per-pixel path (tests compare the two).
    void SetFastPaths(bool enabled) { queue_->SetFastPaths(enabled); }
    void SetBanding(TSoftwareBanding banding) { queue_->SetBanding(banding); }
    void SetBandCount(int32_t bands) { queue_->SetBandCount(bands); }
    const std::vector<TSoftwareBandShare>& BandShares() const { return queue_->LastShares(); }

  private:
    ~TSoftwareDevice();
    void RebuildPipeline();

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
    bool inScene_ = false;
    TSoftwareDrawStats stats_;
    std::shared_ptr<TDrawQueue> queue_;  // textures it may read keep a weak reference
};

}  // namespace soft3d
