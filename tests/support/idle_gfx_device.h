#pragma once
// A device of the contract that draws nothing and keeps nothing: every operation answers as a
// device without a drawing system would (False, or nil). Test devices derive from it and
// override only what they observe.
#include "gfx/gfx_device.h"

class TIdleGfxDevice : public TGfxDevice {
  public:
    void Shutdown() override {}
    bool Init(int32_t, int32_t, int32_t, bool) override { return false; }
    void SetBlendMode(uint8_t) override {}
    void SetCentered(uint8_t) override {}
    PTextureInfo CreateTexture(int32_t, int32_t) override { return nullptr; }
    bool FreeTexture(PTextureInfo) override { return false; }
    bool WriteTexture(PTextureInfo, const void*, int32_t, int32_t, int32_t, int32_t,
                      const TArgb*) override {
        return false;
    }
    bool GetTextureSize(PTextureInfo, int32_t*, int32_t*) override { return false; }
    bool Clear(TArgb) override { return false; }
    bool ClearRect(TArgb, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool FillPolygon(TArgb, std::span<const TFloatPoint>, int32_t) override { return false; }
    bool DrawTexFan(PTextureInfo, std::span<const TTexVertex>) override { return false; }
    bool DrawTexColorFan(PTextureInfo, std::span<const TTexColorVertex>) override { return false; }
    bool DrawTexture(int32_t, int32_t, PTextureInfo, int32_t, int32_t, int32_t, int32_t) override {
        return false;
    }
    bool DrawSprite(int32_t, int32_t, PTextureInfo, int32_t, int32_t, int32_t, int32_t, int32_t,
                    int32_t, int32_t, int32_t) override {
        return false;
    }
    bool BeginScene() override { return false; }
    bool EndScene() override { return false; }
    bool Present() override { return false; }
};
