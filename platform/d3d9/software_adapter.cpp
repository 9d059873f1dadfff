/*
 * Answers which display and back-buffer formats the one HAL adapter offers, and turns a caller's
 * presentation parameters into a finished set from which a software device is built. CreateDevice
 * refuses what cannot be honoured, fills in the zero or unknown fields on a private copy, and
 * hands that copy to the device. Full-screen requests have their format judged by CheckDeviceType,
 * while windowed ones take missing values from the desktop format and the window's client area.
 * The adapter keeps no state between calls.
 */
#include "platform/d3d9/software_adapter.h"

#include <algorithm>
#include <new>

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/software_device.h"
#include "platform/windows/window.h"

namespace soft3d {

HRESULT TSoftwareAdapter::CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                          D3DFORMAT BackBufferFormat, BOOL bWindowed) {
    if (Adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (DevType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    // Display formats have no alpha; the back buffer matches the display. A windowed device
    // shows on the desktop, whose format is fixed.
    if (!IsBackBufferFormat(AdapterFormat)) return D3DERR_NOTAVAILABLE;
    if (bWindowed && AdapterFormat != kDesktopFormat) return D3DERR_NOTAVAILABLE;
    // A windowed caller may leave the back-buffer format unknown, which stands for the desktop
    // format; full screen it has to be named.
    if (BackBufferFormat != AdapterFormat && !(bWindowed && BackBufferFormat == D3DFMT_UNKNOWN))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT TSoftwareAdapter::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                       DWORD BehaviorFlags,
                                       D3DPRESENT_PARAMETERS* pPresentationParameters,
                                       IDirect3DDevice9** ppReturnedDeviceInterface) {
    if (ppReturnedDeviceInterface == nullptr) return D3DERR_INVALIDCALL;
    *ppReturnedDeviceInterface = nullptr;
    // The caller's device pointer is already null here, so every later failure leaves it null.
    if (Adapter != D3DADAPTER_DEFAULT || pPresentationParameters == nullptr)
        return D3DERR_INVALIDCALL;
    if (DeviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;

    // Exactly one kind of vertex processing.
    const DWORD processing =
        BehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    // The masked bits must equal one flag exactly: none set gives 0 and software plus hardware
    // gives 0x60, and neither matches.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;

    // Work on a copy, so a refused call leaves the caller's structure untouched.
    D3DPRESENT_PARAMETERS pp = *pPresentationParameters;
    const bool windowed = pp.Windowed != FALSE;
    const HWND window = pp.hDeviceWindow != nullptr ? pp.hDeviceWindow : hFocusWindow;
    // Full screen needs the focus window even when a device window is given, because the device
    // takes the screen through it.
    if (window == nullptr || (!windowed && hFocusWindow == nullptr)) return D3DERR_INVALIDCALL;
    if (pp.BackBufferCount > 3) return D3DERR_INVALIDCALL;
    if (pp.SwapEffect < D3DSWAPEFFECT_DISCARD || pp.SwapEffect > D3DSWAPEFFECT_COPY)
        return D3DERR_INVALIDCALL;
    if (pp.MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
    if (pp.EnableAutoDepthStencil) return D3DERR_NOTAVAILABLE;  // no depth buffers here

    if (windowed) {
        if (pp.BackBufferFormat == D3DFMT_UNKNOWN) pp.BackBufferFormat = kDesktopFormat;
        if (!IsBackBufferFormat(pp.BackBufferFormat)) return D3DERR_NOTAVAILABLE;
        const RECT client = window->ClientBounds();
        // Each zero side is filled on its own. An empty client area still gives one pixel: 640 by
        // 0 becomes 640 by 1.
        if (pp.BackBufferWidth == 0)
            pp.BackBufferWidth = static_cast<UINT>(std::max<LONG>(1, client.right - client.left));
        if (pp.BackBufferHeight == 0)
            pp.BackBufferHeight = static_cast<UINT>(std::max<LONG>(1, client.bottom - client.top));
    } else {
        // The same format goes in as display and back buffer, so only whether it is a back-buffer
        // format is left to decide.
        if (FAILED(CheckDeviceType(Adapter, DeviceType, pp.BackBufferFormat, pp.BackBufferFormat,
                                   FALSE)))
            return D3DERR_NOTAVAILABLE;
        if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
    }
    // Checked after the defaults are filled in, so that sizes taken from the window are bounded
    // too.
    if (pp.BackBufferWidth > kMaxSurfaceSide || pp.BackBufferHeight > kMaxSurfaceSide)
        return D3DERR_INVALIDCALL;
    // Zero back buffers means one.
    pp.BackBufferCount = std::max<UINT>(1, pp.BackBufferCount);

    try {
        *ppReturnedDeviceInterface = new TSoftwareDevice(this, hFocusWindow, pp);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    *pPresentationParameters = pp;  // the values in use, as Direct3D reports them
    return D3D_OK;
}

}  // namespace soft3d
