#pragma once
// A device of the contract for the loader tests: it records CreateTexture and WriteTexture and
// keeps each texture's texels, converted by the rules of the 32-bit texture writer. Every other
// operation does nothing.
#include <map>
#include <vector>

#include "gfx/gfx_device.h"

class TRecordingDevice final : public TGfxDevice {
  public:
    // What a texel holds before anything is written to it.
    static constexpr TArgb Untouched = 0x5A5A5A5A;

    struct TWrite {
        int32_t Width, Height, BitDepth, Pitch;
        bool WithPalette;
    };

    TRecordingDevice() = default;
    ~TRecordingDevice() override;

    // Settings: CreateTexture answers nil; textures get power-of-two sides of at least 4.
    bool RefuseTextures = false;
    bool PowerOfTwo = false;

    // Records.
    int CreateCalls = 0;
    std::vector<TWrite> Writes;

    // Texel (x, y) of Tex, as allocated (TexWidth x TexHeight).
    TArgb Texel(PTextureInfo Tex, int32_t X, int32_t Y) const;
    // The top-left Width x Height texels, top row first.
    std::vector<std::vector<TArgb>> Picture(PTextureInfo Tex) const;

    void Shutdown() override {}
    bool Init(int32_t, int32_t, int32_t, bool) override { return true; }
    void SetBlendMode(uint8_t) override {}
    void SetCentered(uint8_t) override {}
    PTextureInfo CreateTexture(int32_t Width, int32_t Height) override;
    bool FreeTexture(PTextureInfo Tex) override;
    bool WriteTexture(PTextureInfo Tex, const void* Pixels, int32_t Width, int32_t Height,
                      int32_t BitDepth, int32_t Pitch, const TArgb* Palette) override;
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

  private:
    std::map<PTextureInfo, std::vector<TArgb>> Texels;
};
