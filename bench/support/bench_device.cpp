/*
 * Starts the library's device on the software Direct3D and gives access to its back buffer, draw
 * counters and textures. For the length of device_.Init the constructor installs PassingCreate as
 * the factory, so the device created inside the library leaves its raw pointer in gMadeDevice.
 * That pointer becomes d3d_, which the back buffer and statistics queries need. Since it travels
 * through a global, two TBenchDevice objects must not start at the same time.
 */
#include "bench_device.h"

#include <cstring>
#include <stdexcept>

namespace {

// While a TBenchDevice starts, Direct3DCreate9 gives this stand-in: it passes both calls on to
// the software adapter and keeps the device that CreateDevice made.
IDirect3DDevice9* gMadeDevice = nullptr;

class TPassingDirect3D final : public IDirect3D9 {
  public:
    explicit TPassingDirect3D(IDirect3D9* adapter) : adapter_(adapter) {}
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        // The wrapper owns one adapter reference and gives it up with its own last one. The count
        // is returned from a local because refs_ is gone after delete this.
        if (left == 0) {
            adapter_->Release();
            delete this;
        }
        return left;
    }
    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                            D3DFORMAT BackBufferFormat, BOOL bWindowed) override {
        return adapter_->CheckDeviceType(Adapter, DevType, AdapterFormat, BackBufferFormat,
                                         bWindowed);
    }
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                         DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override {
        const HRESULT hr =
            adapter_->CreateDevice(Adapter, DeviceType, hFocusWindow, BehaviorFlags,
                                   pPresentationParameters, ppReturnedDeviceInterface);
        // No reference is added, so the pointer is borrowed from whoever asked for the device.
        if (SUCCEEDED(hr)) gMadeDevice = *ppReturnedDeviceInterface;
        return hr;
    }

  private:
    ~TPassingDirect3D() = default;
    IDirect3D9* adapter_;
    ULONG refs_ = 1;
};

IDirect3D9* PassingCreate(UINT SDKVersion) {
    // With the factory still installed, Direct3DCreate9 would call back into this function without
    // end. It is put back afterwards so that a further call during Init is wrapped too.
    const Direct3DCreate9Factory self = SetDirect3DCreate9Factory(nullptr);
    IDirect3D9* adapter = Direct3DCreate9(SDKVersion);
    SetDirect3DCreate9Factory(self);
    return adapter == nullptr ? nullptr : new TPassingDirect3D(adapter);
}

}  // namespace

TBenchDevice::TBenchDevice() : window_(RECT{0, 0, kScreenW, kScreenH}), device_(&window_) {
    // Clears the pointer of an earlier TBenchDevice, which would otherwise pass the null check
    // below.
    gMadeDevice = nullptr;
    const Direct3DCreate9Factory previous = SetDirect3DCreate9Factory(&PassingCreate);
    const bool started = device_.Init(kScreenW, kScreenH, 16, true);
    // Restored before the checks, so a throw does not leave the factory installed.
    SetDirect3DCreate9Factory(previous);
    d3d_ = gMadeDevice;
    TSoftwareBackBuffer b;
    if (!started || d3d_ == nullptr || !GetSoftwareBackBuffer(d3d_, &b))
        throw std::runtime_error("the library's device did not start on the software Direct3D");
    if (b.Format != D3DFMT_R5G6B5 || b.Width != kScreenW || b.Height != kScreenH)
        throw std::runtime_error("the library's device did not get a 640 x 480 R5G6B5 back buffer");
}

TBenchDevice::~TBenchDevice() {
    for (PTextureInfo t : textures_) device_.FreeTexture(t);
    device_.Shutdown();
}

TSoftwareBackBuffer TBenchDevice::BackBuffer() const {
    TSoftwareBackBuffer b;
    GetSoftwareBackBuffer(d3d_, &b);
    return b;
}

TSoftwareDrawStats TBenchDevice::Stats() const {
    TSoftwareDrawStats s;
    GetSoftwareDrawStats(d3d_, &s);
    return s;
}

PTextureInfo TBenchDevice::MakeTexture(int32_t width, int32_t height, const uint32_t* texels) {
    PTextureInfo t = device_.CreateTexture(width, height);
    D3DLOCKED_RECT lr{};
    if (t == nullptr || !t->Texture || t->Texture->LockRect(0, &lr, nullptr, 0) != D3D_OK) {
        device_.FreeTexture(t);
        throw std::runtime_error("the library's device made no texture");
    }
    // Copies by row because Pitch may exceed the packed source row: at width 3, row 2 is read from
    // texel 6 but written at byte 2 * Pitch.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch,
                    texels + static_cast<size_t>(y) * width, static_cast<size_t>(width) * 4);
    t->Texture->UnlockRect(0);
    textures_.push_back(t);
    return t;
}
