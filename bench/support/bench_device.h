#pragma once
// The library's device (TGameDevice, a TD3DDevice) as the program starts it (full screen 640 x 480
// at 16 bits on a window without a display), together with the software IDirect3DDevice9 it made,
// which the benchmarks read the back buffer and the drawing statistics of.
#include <memory>

#include "gfx/game_device.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/windows/window.h"

inline constexpr int32_t kScreenW = 640;
inline constexpr int32_t kScreenH = 480;

class TBenchDevice {
  public:
    TBenchDevice();
    ~TBenchDevice();
    TBenchDevice(const TBenchDevice&) = delete;
    TBenchDevice& operator=(const TBenchDevice&) = delete;

    TGameDevice& Gfx() { return device_; }
    IDirect3DDevice9* D3D() const { return d3d_; }
    TSoftwareBackBuffer BackBuffer() const;
    TSoftwareDrawStats Stats() const;

    // A texture of the device holding texels (A8R8G8B8, width x height, rows packed) in its
    // top-left corner; freed with the device.
    PTextureInfo MakeTexture(int32_t width, int32_t height, const uint32_t* texels);

  private:
    TWindow window_;
    TGameDevice device_;
    IDirect3DDevice9* d3d_ = nullptr;  // owned by device_
    std::vector<PTextureInfo> textures_;
};
