#pragma once
// TGameDevice: the Direct3D 9 device with what a game draws beyond the device contract.
//
// Render targets and reading pixels back (game_device_targets.cpp): textures to draw into and then
// draw with as sprites, the current frame as ARGB pixels, and screenshots saved as BMP or PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/d3d_device.h"

class TGameDevice : public TD3DDevice {
  public:
    using TD3DDevice::TD3DDevice;

    // A texture of Width x Height pixels to draw into, in the back buffer's format, drawn with like
    // any texture (DrawSprite, DrawTexture) once it is no longer the target. Nil without a device.
    PTextureInfo CreateRenderTarget(int32_t Width, int32_t Height);
    // Draws from now on into Target (made by CreateRenderTarget), or into the back buffer for nil.
    // False, with LastError saying why, when Direct3D refuses (a texture locked, say).
    bool SetRenderTarget(PTextureInfo Target);
    // The current target as Width x Height ARGB pixels, top row first, alpha 255. False, with
    // LastError saying why, without a device or when the pixels cannot be read.
    bool ReadPixels(std::vector<TArgb>& Pixels, int32_t& Width, int32_t& Height);
    // Writes the current target (the frame, unless a texture is the target) to FileName: a 32-bit
    // BMP file for .bmp, a PNG file for .png. Throws std::runtime_error naming the file otherwise,
    // or when the pixels cannot be read or the file cannot be written.
    void SaveScreenshot(const std::string& FileName);
    // What the last refused operation of this class failed at, in plain words; empty at start.
    const std::string& LastError() const { return lastError_; }

  private:
    bool Fail(const std::string& Why);

    std::string lastError_;
};
