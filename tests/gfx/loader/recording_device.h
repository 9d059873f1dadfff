#pragma once
// A device of the contract for the loader tests: it records CreateTexture and WriteTexture and
// keeps each texture's texels, converted by the rules of the 32-bit texture writer. Every other
// operation does nothing.
#include <map>
#include <vector>

#include "tests/support/idle_gfx_device.h"

class TRecordingDevice final : public TIdleGfxDevice {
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

    PTextureInfo CreateTexture(int32_t Width, int32_t Height) override;
    bool FreeTexture(PTextureInfo Tex) override;
    bool WriteTexture(PTextureInfo Tex, const void* Pixels, int32_t Width, int32_t Height,
                      int32_t BitDepth, int32_t Pitch, const TArgb* Palette) override;

  private:
    std::map<PTextureInfo, std::vector<TArgb>> Texels;
};
