#pragma once
// The recorded frame replayed through the library's TD3DDevice on the software Direct3D 9, call
// for call as the frame routine made them (without the present).
#include "bench_device.h"
#include "frame_scene.h"

class TD3DFrame {
  public:
    // blendMode as the device's SetBlendMode: 0 opaque, 1 alpha test, 2 alpha blending.
    explicit TD3DFrame(const TFrameScene& scene, uint8_t blendMode = 0);
    void Draw();
    const TBenchDevice& Device() const { return device_; }

  private:
    const TFrameScene& scene_;
    TBenchDevice device_;
    PTextureInfo sheet_ = nullptr;
};
