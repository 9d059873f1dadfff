#pragma once
// The software adapter behind Direct3DCreate9: one HAL adapter whose display takes R5G6B5,
// X1R5G5B5 and X8R8G8B8, and whose devices draw in memory.
#include "platform/d3d9/d3d9.h"

namespace soft3d {

// The maximum back-buffer side, and the maximum texture side the caps report.
inline constexpr UINT kMaxSurfaceSide = 8192;
// The format of the desktop that windowed devices present to.
inline constexpr D3DFORMAT kDesktopFormat = D3DFMT_X8R8G8B8;

class TSoftwareAdapter final : public TRefCounted<IDirect3D9> {
  public:
    TSoftwareAdapter() = default;

    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                            D3DFORMAT BackBufferFormat, BOOL bWindowed) override;
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                         DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override;

  private:
    ~TSoftwareAdapter() = default;
};

// The TextureCaps that software devices report (D3DPTEXTURECAPS_POW2 unless set otherwise).
DWORD SoftwareTextureCaps();

}  // namespace soft3d
