/*
 * Declares the abstract boundary between calling code and the Direct3D implementation behind it,
 * either the software adapter or whatever an installed factory returns. Control starts at
 * Direct3DCreate9, whose object makes a device; the device then makes textures and surfaces, holds
 * the states and draws with them. The vtables contain just the methods listed, in this order, so
 * callers and implementations must both be built against these declarations and not the SDK's.
 */
#pragma once
// The Direct3D 9 interfaces, with exactly the operations the device library uses, and
// Direct3DCreate9.
#include "platform/d3d9/com_ref.h"
#include "platform/d3d9/d3d9_types.h"

// Declared ahead because IDirect3D9::CreateDevice names the device before its definition.
struct IDirect3DDevice9;

struct IDirect3DBaseTexture9 : IUnknown {
  protected:
    // Protected and not virtual, so delete through an interface pointer does not compile; a holder
    // gives up its reference with Release instead.
    ~IDirect3DBaseTexture9() = default;
};

struct IDirect3DSurface9 : IUnknown {
    virtual HRESULT GetDesc(D3DSURFACE_DESC* pDesc) = 0;
    // Rows lie Pitch bytes apart, which can be more than the width times the pixel size, so step
    // by Pitch. The pointer is valid only until UnlockRect.
    virtual HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
    virtual HRESULT UnlockRect() = 0;

  protected:
    ~IDirect3DSurface9() = default;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
    virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                             DWORD Flags) = 0;
    virtual HRESULT UnlockRect(UINT Level) = 0;
    // The surface comes back with a reference that the caller must release.
    virtual HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) = 0;

  protected:
    ~IDirect3DTexture9() = default;
};

struct IDirect3D9 : IUnknown {
    virtual HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                    D3DFORMAT BackBufferFormat, BOOL bWindowed) = 0;
    virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                 DWORD BehaviorFlags,
                                 D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice9** ppReturnedDeviceInterface) = 0;

  protected:
    ~IDirect3D9() = default;
};

struct IDirect3DDevice9 : IUnknown {
    virtual HRESULT GetDeviceCaps(D3DCAPS9* pCaps) = 0;
    virtual HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    // TDeviceStates has room for stages 0 to 7 and state codes 0 to 32; an index past either would
    // run off its arrays.
    virtual HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                         DWORD Value) = 0;
    virtual HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) = 0;
    virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) = 0;
    // Describes the vertex layout that DrawPrimitiveUP reads, so it has to be set before the draw.
    virtual HRESULT SetFVF(DWORD FVF) = 0;
    // PrimitiveCount counts primitives, not vertices: for n of them a triangle fan reads n + 2
    // vertices, a triangle list 3n, a line list 2n and a line strip n + 1. A fan of 2 thus needs 4
    // vertices, or 4 * VertexStreamZeroStride bytes.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                    const void* pVertexStreamZeroData,
                                    UINT VertexStreamZeroStride) = 0;
    virtual HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                          DWORD Stencil) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect,
                            HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) = 0;
    // Levels of 0 asks for the whole mipmap chain, though the software triangle and line drawers
    // sample level 0 alone.
    virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                  D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                                  HANDLE* pSharedHandle) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                D3DPOOL Pool, IDirect3DSurface9** ppSurface,
                                                HANDLE* pSharedHandle) = 0;
    virtual HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                  IDirect3DSurface9** ppBackBuffer) = 0;
    virtual HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) = 0;
    virtual HRESULT GetRenderTarget(DWORD RenderTargetIndex,
                                    IDirect3DSurface9** ppRenderTarget) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* pViewport) = 0;
    // A device without viewports of its own (a recording stand-in) refuses one.
    virtual HRESULT SetViewport(const D3DVIEWPORT9* /*pViewport*/) { return D3DERR_INVALIDCALL; }
    virtual HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                                D3DTEXTUREFILTERTYPE Filter) = 0;
    // Copies towards the CPU: the destination is a system-memory surface of the same size and
    // format, which can then be locked and read.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget,
                                        IDirect3DSurface9* pDestSurface) = 0;

  protected:
    ~IDirect3DDevice9() = default;
};

// Makes the Direct3D object: the software adapter for SDK version 31, nil for any other version.
// The caller owns the one reference of the result. While a factory is installed (tests), the call
// goes to it instead.
IDirect3D9* Direct3DCreate9(UINT SDKVersion);

using Direct3DCreate9Factory = IDirect3D9* (*)(UINT SDKVersion);
// Installs factory in place of the software adapter (nullptr restores it); returns the previous.
Direct3DCreate9Factory SetDirect3DCreate9Factory(Direct3DCreate9Factory factory);
