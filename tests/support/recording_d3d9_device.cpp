// The recording Direct3D device.
#include "tests/support/recording_d3d9_device.h"

#include <cstdint>

#include "tests/support/d3d9_state_names.h"

namespace recording_d3d9 {

namespace {

// Gives how many vertices a draw of count primitives reads, which DrawPrimitiveUP needs to know
// how much of the caller's memory to copy. Two triangles take 6 vertices as a list but 4 as a
// strip or fan, since each triangle after the first adds one vertex.
UINT VerticesOf(D3DPRIMITIVETYPE type, UINT count) {
    switch (type) {
        case D3DPT_POINTLIST:
            return count;
        case D3DPT_LINELIST:
            return count * 2;
        case D3DPT_LINESTRIP:
            return count + 1;
        case D3DPT_TRIANGLELIST:
            return count * 3;
        default:  // strips and fans
            return count + 2;
    }
}

// Methods write their log line before they return, so refused and failing calls show in the log
// too. Results that a test can choose come from rec_.Answers. Between calls the device remembers
// just the vertex format and the stage 0 texture, because DrawPrimitiveUP has to store them with
// each draw.
class TRecordingDevice final : public TRefCounted<IDirect3DDevice9> {
  public:
    explicit TRecordingDevice(TRecorder& rec) : rec_(rec) { rec_.DeviceMade(); }

    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override {
        rec_.Log(LogLine("GetDeviceCaps(%s)", pCaps ? "caps" : "nil"));
        // The configured failure comes before the null check, and on either path the caller's
        // structure is left untouched.
        if (rec_.Answers.GetDeviceCaps != D3D_OK) return rec_.Answers.GetDeviceCaps;
        if (pCaps == nullptr) return D3DERR_INVALIDCALL;
        *pCaps = D3DCAPS9{};
        // The structure was zeroed just above, so every capability not set here reads as zero,
        // that is, as not supported.
        pCaps->DeviceType = D3DDEVTYPE_HAL;
        pCaps->TextureCaps = rec_.Answers.TextureCaps;
        pCaps->MaxTextureWidth = 4096;
        pCaps->MaxTextureHeight = 4096;
        return D3D_OK;
    }

    // The swap chain index is logged but does not change the answer: any index gets the configured
    // mode.
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override {
        rec_.Log(LogLine("GetDisplayMode(%u)", iSwapChain));
        if (pMode == nullptr) return D3DERR_INVALIDCALL;
        *pMode = rec_.Answers.DisplayMode;
        return D3D_OK;
    }

    // The value goes into the log as text and is not kept, so a draw record does not carry render
    // states; a test reads them from the order of the log lines.
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override {
        rec_.Log("SetRenderState(" + RenderStateText(State, Value) + ")");
        return D3D_OK;
    }

    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override {
        rec_.Log(LogLine("SetTextureStageState(%u, ", Stage) + TextureStageStateText(Type, Value) +
                 ")");
        return D3D_OK;
    }

    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override {
        rec_.Log(LogLine("SetSamplerState(%u, ", Sampler) + SamplerStateText(Type, Value) + ")");
        return D3D_OK;
    }

    // Like Direct3D, the device keeps a reference to the texture of stage 0.
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override {
        rec_.Log(LogLine("SetTexture(%u, %s)", Stage, rec_.NameOf(pTexture).c_str()));
        // Other stages are only logged, because a draw record holds a single texture. Holding a
        // reference keeps the texture alive for later draws even when the caller has released its
        // own.
        if (Stage == 0) texture_ = ComRef<IDirect3DBaseTexture9>::Retain(pTexture);
        return D3D_OK;
    }

    HRESULT SetFVF(DWORD FVF) override {
        rec_.Log(LogLine("SetFVF(0x%X)", FVF));
        // DrawPrimitiveUP has no argument for the vertex format, so the last one set is kept here
        // and copied into each draw.
        fvf_ = FVF;
        return D3D_OK;
    }

    // Stores the draw together with the state in force at this moment. The record is added even
    // when the configured answer is a failure or the vertex pointer is null, so the number of
    // entries in Draws equals the number of calls.
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                            const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override {
        rec_.Log(LogLine("DrawPrimitiveUP(%u, %u, %s, %u)", PrimitiveType, PrimitiveCount,
                         pVertexStreamZeroData ? "vertices" : "nil", VertexStreamZeroStride));
        TDraw draw;
        draw.Type = PrimitiveType;
        draw.PrimitiveCount = PrimitiveCount;
        draw.Stride = VertexStreamZeroStride;
        draw.Fvf = fvf_;
        draw.Texture = texture_.Get();
        // The vertices belong to the caller and may be gone or overwritten after the call, so
        // their bytes are copied. With a null pointer Bytes stays empty. A strip of 2 triangles
        // with a stride of 24 copies 4 * 24 = 96 bytes.
        if (pVertexStreamZeroData != nullptr) {
            const auto* bytes = static_cast<const uint8_t*>(pVertexStreamZeroData);
            // The vertex count is widened before it is multiplied by the stride, so where size_t
            // has 64 bits this product does not wrap at 32.
            const size_t n = static_cast<size_t>(VerticesOf(PrimitiveType, PrimitiveCount)) *
                             VertexStreamZeroStride;
            draw.Bytes.assign(bytes, bytes + n);
        }
        rec_.Draws.push_back(std::move(draw));
        return rec_.Answers.DrawPrimitiveUP;
    }

    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                  DWORD Stencil) override {
        std::string rects = "nil";
        // A null pointer logs as nil, while a pointer with a Count of 0 logs as empty text, so the
        // two can be told apart. Two rectangles come out as {0, 0, 8, 8} {8, 0, 16, 8}, with a
        // space only between them.
        if (pRects != nullptr) {
            rects.clear();
            for (DWORD i = 0; i < Count; ++i) {
                rects += LogLine("%s{%d, %d, %d, %d}", i ? " " : "", pRects[i].x1, pRects[i].y1,
                                 pRects[i].x2, pRects[i].y2);
            }
        }
        rec_.Log(LogLine("Clear(%u, %s, %u, 0x%08X, %g, %u)", Count, rects.c_str(), Flags, Color,
                         static_cast<double>(Z), Stencil));
        return rec_.Answers.Clear;
    }

    // Pairing with EndScene is not enforced or tracked; the log order is what shows whether the
    // calls match.
    HRESULT BeginScene() override {
        rec_.Log("BeginScene()");
        return rec_.Answers.BeginScene;
    }

    HRESULT EndScene() override {
        rec_.Log("EndScene()");
        return rec_.Answers.EndScene;
    }

    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override {
        // Rectangles and the dirty region are logged by presence only, without their coordinates;
        // the window is logged by the name the recorder gives it.
        rec_.Log(LogLine("Present(%s, %s, %s, %s)", pSourceRect ? "rect" : "nil",
                         pDestRect ? "rect" : "nil", rec_.NameOf(hDestWindowOverride).c_str(),
                         pDirtyRegion ? "region" : "nil"));
        return rec_.Answers.Present;
    }

    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                          D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                          HANDLE* pSharedHandle) override {
        rec_.Log(LogLine("CreateTexture(%u, %u, %u, %u, %u, %u, %s, %s)", Width, Height, Levels,
                         Usage, Format, Pool, ppTexture ? "out" : "nil",
                         pSharedHandle ? "handle" : "nil"));
        if (ppTexture == nullptr) return D3DERR_INVALIDCALL;
        *ppTexture = nullptr;
        // The out pointer has already been cleared, so after a configured failure the caller finds
        // null there and not a stale value.
        if (rec_.Answers.CreateTexture != D3D_OK) return rec_.Answers.CreateTexture;
        *ppTexture = rec_.NewTexture(Width, Height, Format);
        return D3D_OK;
    }

    // The stand-in has no surfaces: the surface calls are logged and refused.
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface,
                                        HANDLE* /*pSharedHandle*/) override {
        rec_.Log(
            LogLine("CreateOffscreenPlainSurface(%u, %u, %u, %u)", Width, Height, Format, Pool));
        return Refuse(ppSurface);
    }
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE /*Type*/,
                          IDirect3DSurface9** ppBackBuffer) override {
        rec_.Log(LogLine("GetBackBuffer(%u, %u)", iSwapChain, iBackBuffer));
        return Refuse(ppBackBuffer);
    }
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override {
        rec_.Log(LogLine("SetRenderTarget(%u, %s)", RenderTargetIndex,
                         pRenderTarget ? "surface" : "nil"));
        return D3DERR_INVALIDCALL;
    }
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override {
        rec_.Log(LogLine("GetRenderTarget(%u)", RenderTargetIndex));
        return Refuse(ppRenderTarget);
    }
    // Unlike the calls that go through Refuse, this one leaves the caller's structure as it was,
    // so its contents mean nothing after the failure.
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override {
        rec_.Log("GetViewport()");
        (void)pViewport;
        return D3DERR_INVALIDCALL;
    }
    HRESULT StretchRect(IDirect3DSurface9* /*pSourceSurface*/, const RECT* /*pSourceRect*/,
                        IDirect3DSurface9* /*pDestSurface*/, const RECT* /*pDestRect*/,
                        D3DTEXTUREFILTERTYPE Filter) override {
        rec_.Log(LogLine("StretchRect(%u)", Filter));
        return D3DERR_INVALIDCALL;
    }
    HRESULT GetRenderTargetData(IDirect3DSurface9* /*pRenderTarget*/,
                                IDirect3DSurface9* /*pDestSurface*/) override {
        rec_.Log("GetRenderTargetData()");
        return D3DERR_INVALIDCALL;
    }

  private:
    // Clears the out pointer as well as failing, so a caller that tests the pointer and not the
    // result sees no surface. A null out pointer is accepted.
    static HRESULT Refuse(IDirect3DSurface9** out) {
        if (out != nullptr) *out = nullptr;
        return D3DERR_INVALIDCALL;
    }

    // Private, so the device ends through its reference count and not by a delete from outside.
    // The body runs before texture_ is destroyed, so a texture that only this device still holds
    // reports its end to the recorder after the device has.
    ~TRecordingDevice() override { rec_.DeviceGone(); }

    // Held by reference and used up to the destructor, so the recorder must outlive the device.
    TRecorder& rec_;
    // Stays 0 until the first SetFVF, so a draw made before that is recorded with format 0.
    DWORD fvf_ = 0;
    ComRef<IDirect3DBaseTexture9> texture_;
};

}  // namespace

IDirect3DDevice9* NewRecordingDevice(TRecorder& rec) {
    return new TRecordingDevice(rec);
}

}  // namespace recording_d3d9
