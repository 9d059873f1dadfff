#include "platform/d3d9/software_device.h"

#include <algorithm>
#include <new>

#include "platform/d3d9/draw_primitives.h"
#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/software_adapter.h"
#include "platform/d3d9/texture.h"
#include "platform/windows/window.h"

namespace soft3d {

namespace {

// The most triangles one draw may ask for, as the caps of small cards reported it.
constexpr UINT kMaxPrimitiveCount = 0xFFFFF;
constexpr UINT kDefaultRefreshRate = 60;

}  // namespace

TSoftwareDevice::TSoftwareDevice(IDirect3D9* adapter, HWND focusWindow,
                                 const D3DPRESENT_PARAMETERS& params)
    : adapter_(ComRef<IDirect3D9>::Retain(adapter)),
      focusWindow_(focusWindow),
      params_(params),
      states_(DefaultDeviceStates(params.EnableAutoDepthStencil != FALSE)) {
    backBuffer_.Allocate(params.BackBufferFormat, static_cast<int32_t>(params.BackBufferWidth),
                         static_cast<int32_t>(params.BackBufferHeight));
    bands_ = std::make_shared<TDeviceBands>();
    queue_ = std::make_shared<TDrawQueue>(backBuffer_, stats_);
    queue_->SetBandThreads(bands_);
    backBufferSurface_ = std::make_unique<TSoftwareSurface>(backBuffer_, queue_, this);
    target_ = backBufferSurface_.get();
    targetQueue_ = queue_.get();
    target_->SetCurrentTarget(true);
    viewport_ = D3DVIEWPORT9{0, 0, params.BackBufferWidth, params.BackBufferHeight, 0.0f, 1.0f};
    // A full-screen device takes the screen through its focus window.
    if (!params.Windowed && focusWindow_ != nullptr) focusWindow_->SetFullScreen(true);
}

TSoftwareDevice::~TSoftwareDevice() {
    // Nobody can see the back buffer any more: what is held is dropped, not drawn. A texture that
    // is the target keeps what was drawn into it at once and drops what its queue holds.
    queue_->Discard();
    target_->SetCurrentTarget(false);
    TargetQueue().Discard();
    if (target_ != backBufferSurface_.get()) target_->PixelsChanged();
}

const TSurface& TSoftwareDevice::BackBuffer() {
    queue_->EndFrame();
    return backBuffer_;
}

const TSoftwareDrawStats& TSoftwareDevice::Stats() {
    queue_->EndFrame();
    if (target_ != backBufferSurface_.get()) {  // the draws held for the target count too
        target_->Queue()->EndFrame();
        stats_ += target_->TakeStats();
    }
    return stats_;
}

void TSoftwareDevice::SetFastPaths(bool enabled) {
    fastPaths_ = enabled;
    queue_->SetFastPaths(enabled);
    TargetQueue().SetFastPaths(enabled);
}

void TSoftwareDevice::SetBanding(TSoftwareBanding banding) {
    banding_ = banding;
    queue_->SetBanding(banding);
    TargetQueue().SetBanding(banding);
}

void TSoftwareDevice::SetBandCount(int32_t bands) {
    bandCount_ = bands;
    queue_->SetBandCount(bands);
    TargetQueue().SetBandCount(bands);
}

HRESULT TSoftwareDevice::GetDeviceCaps(D3DCAPS9* pCaps) {
    if (pCaps == nullptr) return D3DERR_INVALIDCALL;
    *pCaps = D3DCAPS9{};
    pCaps->DeviceType = D3DDEVTYPE_HAL;
    pCaps->AdapterOrdinal = D3DADAPTER_DEFAULT;
    pCaps->TextureCaps = SoftwareTextureCaps();
    pCaps->MaxTextureWidth = kMaxSurfaceSide;
    pCaps->MaxTextureHeight = kMaxSurfaceSide;
    pCaps->MaxTextureAspectRatio = kMaxSurfaceSide;
    pCaps->MaxAnisotropy = 1;
    pCaps->MaxVertexW = 1.0f;
    return D3D_OK;
}

HRESULT TSoftwareDevice::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) {
    if (iSwapChain != 0 || pMode == nullptr) return D3DERR_INVALIDCALL;
    // Full screen the display takes the back buffer's mode. A windowed device reports the desktop
    // as the size of its back buffer in the desktop format.
    pMode->Width = params_.BackBufferWidth;
    pMode->Height = params_.BackBufferHeight;
    pMode->Format = params_.Windowed ? kDesktopFormat : params_.BackBufferFormat;
    pMode->RefreshRate = !params_.Windowed && params_.FullScreen_RefreshRateInHz != 0
                             ? params_.FullScreen_RefreshRateInHz
                             : kDefaultRefreshRate;
    return D3D_OK;
}

HRESULT TSoftwareDevice::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    if (State >= kRenderStateCount) return D3DERR_INVALIDCALL;
    if (states_.Render[State] != Value) {
        states_.Render[State] = Value;
        pipelineDirty_ = true;
    }
    return D3D_OK;
}

HRESULT TSoftwareDevice::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                              DWORD Value) {
    if (Stage >= kStageCount || Type >= kStageStateCount) return D3DERR_INVALIDCALL;
    if (states_.Stage[Stage][Type] != Value) {
        states_.Stage[Stage][Type] = Value;
        if (Stage == 0) pipelineDirty_ = true;
    }
    return D3D_OK;
}

HRESULT TSoftwareDevice::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) {
    if (Sampler >= kSamplerCount || Type >= kSamplerStateCount) return D3DERR_INVALIDCALL;
    if (states_.Sampler[Sampler][Type] != Value) {
        states_.Sampler[Sampler][Type] = Value;
        if (Sampler == 0) pipelineDirty_ = true;
    }
    return D3D_OK;
}

HRESULT TSoftwareDevice::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) {
    if (Stage >= textures_.size()) return D3DERR_INVALIDCALL;
    if (pTexture != nullptr && dynamic_cast<TSoftwareTexture*>(pTexture) == nullptr)
        return D3DERR_INVALIDCALL;  // a texture of another device kind
    if (textures_[Stage].Get() != pTexture) {
        textures_[Stage] = ComRef<IDirect3DBaseTexture9>::Retain(pTexture);
        if (Stage == 0) pipelineDirty_ = true;
    }
    // The texture of the current target is refused; it stays set, so that no texture set before
    // is drawn with in its place, and every draw is refused while it is both.
    return IsCurrentTarget(pTexture) ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT TSoftwareDevice::SetFVF(DWORD FVF) {
    if (fvf_ != FVF) {
        fvf_ = FVF;
        pipelineDirty_ = true;
    }
    return D3D_OK;
}

void TSoftwareDevice::RebuildPipeline() {
    pipeline_ = BuildPipeline(states_, fvf_, static_cast<TSoftwareTexture*>(textures_[0].Get()));
    ++pipelineGeneration_;
    pipelineDirty_ = false;
    // A texture is not read while it is drawn into: such a pipeline is marked undrawable, so the
    // one check every draw makes refuses it.
    if (IsCurrentTarget(textures_[0].Get())) pipeline_.LayoutValid = false;
    pipeline_.ViewX0 = static_cast<int32_t>(viewport_.X);
    pipeline_.ViewY0 = static_cast<int32_t>(viewport_.Y);
    pipeline_.ViewX1 = static_cast<int32_t>(viewport_.X + viewport_.Width);
    pipeline_.ViewY1 = static_cast<int32_t>(viewport_.Y + viewport_.Height);
}

HRESULT TSoftwareDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                         const void* pVertexStreamZeroData,
                                         UINT VertexStreamZeroStride) {
    if (pVertexStreamZeroData == nullptr) return D3DERR_INVALIDCALL;
    // Fans, the maze's every draw, are told apart first with one comparison.
    if (__builtin_expect(PrimitiveType != D3DPT_TRIANGLEFAN, 0) &&
        PrimitiveType != D3DPT_TRIANGLELIST && PrimitiveType != D3DPT_LINELIST &&
        PrimitiveType != D3DPT_LINESTRIP)
        return D3DERR_INVALIDCALL;
    if (PrimitiveCount > kMaxPrimitiveCount) return D3DERR_INVALIDCALL;
    if (pipelineDirty_) RebuildPipeline();
    if (!pipeline_.LayoutValid || VertexStreamZeroStride != pipeline_.Stride)
        return D3DERR_INVALIDCALL;
    TargetQueue().Draw(pipeline_, pipelineGeneration_, PrimitiveType, PrimitiveCount,
                       static_cast<const uint8_t*>(pVertexStreamZeroData));
    return D3D_OK;
}

HRESULT TSoftwareDevice::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                               float /*Z*/, DWORD /*Stencil*/) {
    if ((Count == 0) != (pRects == nullptr)) return D3DERR_INVALIDCALL;
    // Only the render target exists: no depth or stencil buffer to clear.
    if (Flags != D3DCLEAR_TARGET) return D3DERR_INVALIDCALL;
    // Within the viewport, which lies within the target.
    const auto left = static_cast<LONG>(viewport_.X), top = static_cast<LONG>(viewport_.Y);
    const auto right = static_cast<LONG>(viewport_.X + viewport_.Width);
    const auto bottom = static_cast<LONG>(viewport_.Y + viewport_.Height);
    TDrawQueue& queue = TargetQueue();
    if (Count == 0) {
        if (left < right && top < bottom) queue.Clear(left, top, right, bottom, Color);
        return D3D_OK;
    }
    for (DWORD i = 0; i < Count; ++i) {
        const D3DRECT& r = pRects[i];
        const LONG x0 = std::clamp<LONG>(r.x1, left, right),
                   y0 = std::clamp<LONG>(r.y1, top, bottom);
        const LONG x1 = std::clamp<LONG>(r.x2, left, right),
                   y1 = std::clamp<LONG>(r.y2, top, bottom);
        if (x0 < x1 && y0 < y1) queue.Clear(x0, y0, x1, y1, Color);
    }
    return D3D_OK;
}

HRESULT TSoftwareDevice::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT TSoftwareDevice::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT TSoftwareDevice::Present(const RECT* pSourceRect, const RECT* pDestRect,
                                 HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) {
    // The whole back buffer goes to the whole client area; partial presents are not offered.
    if (pSourceRect != nullptr || pDestRect != nullptr || pDirtyRegion != nullptr)
        return D3DERR_INVALIDCALL;
    HWND window = hDestWindowOverride;
    if (window == nullptr) window = params_.hDeviceWindow;
    if (window == nullptr) window = focusWindow_;
    if (window == nullptr) return D3DERR_INVALIDCALL;
    queue_->EndFrame();
    const pix::TPixelView frame{backBuffer_.Pixels.data(), backBuffer_.Width, backBuffer_.Height,
                                backBuffer_.Pitch, PixelFormatOf(backBuffer_.Format)};
    const bool shown = window->PresentFrame(frame);
    return shown ? D3D_OK : E_FAIL;
}

HRESULT TSoftwareDevice::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                       D3DFORMAT Format, D3DPOOL Pool,
                                       IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) {
    if (ppTexture == nullptr) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
    if (Width == 0 || Height == 0 || Width > kMaxSurfaceSide || Height > kMaxSurfaceSide)
        return D3DERR_INVALIDCALL;
    if (Usage == D3DUSAGE_RENDERTARGET) {
        // One level in a format the device draws into, in the device's own memory.
        if (Pool != D3DPOOL_DEFAULT || Levels > 1 || !IsTargetFormat(Format))
            return D3DERR_INVALIDCALL;
        try {
            *ppTexture = new TSoftwareTexture(Width, Height, Format, true);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return D3D_OK;
    }
    if (Usage != 0 || Pool != D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    if (Format != D3DFMT_A8R8G8B8 && Format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
    if (Levels > TSoftwareTexture::FullChainLength(Width, Height)) return D3DERR_INVALIDCALL;
    try {
        *ppTexture = new TSoftwareTexture(Width, Height, Levels, Format);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

}  // namespace soft3d
