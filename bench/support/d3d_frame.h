#pragma once
// The frame drawn through the software IDirect3DDevice9 the way the library's device draws it:
// a full-screen R5G6B5 640 x 480 device with the library's fixed states, sprites as 24 x 24
// textured fans with the -0.5 offset and white vertex colour, polygons as untextured fans, the
// texture bound only when it changes.
#include <memory>

#include "frame_scene.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/software_device.h"
#include "platform/windows/window.h"

class TD3DFrame {
  public:
    // blendMode as the library's SetBlendMode: 0 opaque, 1 alpha test, 2 alpha blending.
    explicit TD3DFrame(const TFrameScene& scene, int blendMode = 0);
    void Draw();
    IDirect3DDevice9* Device() const { return device_.Get(); }
    TSoftwareBackBuffer BackBuffer() const;

  private:
    const TFrameScene& scene_;
    std::unique_ptr<TWindow> window_;
    ComRef<IDirect3D9> d3d_;
    ComRef<IDirect3DDevice9> device_;
    ComRef<IDirect3DTexture9> sheet_;
};
