#pragma once
// The software texture: A8R8G8B8 or X8R8G8B8 texels in a chain of levels, each level locked and
// unlocked on its own. Level 0 is what is drawn; a copy of it converted to a back-buffer format is
// kept for the drawing of untinted 1:1 texels and rebuilt after level 0 changes.
//
// A render-target texture has one level, a surface of a back-buffer format that the device draws
// into. Its texels are that surface's pixels widened to X8R8G8B8, taken again whenever the surface
// has been drawn into and is read as a texture.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/pixels/pixel_pack.h"

namespace soft3d {

// Read access to the texels of level 0.
struct TTexelView {
    const uint32_t* Texels = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    bool OpaqueAlpha = false;  // X8R8G8B8: every texel reads with alpha 255
};

// Draws held for later that may still read textures (a device's queue): they are carried out
// before the texels of such a texture can change.
class TPendingTextureReads {
  public:
    virtual void FinishTextureReads() = 0;

  protected:
    ~TPendingTextureReads() = default;
};

class TSoftwareSurface;

class TSoftwareTexture final : public TRefCounted<IDirect3DTexture9> {
  public:
    // Levels 0 asks for the whole chain down to 1 x 1. Sizes and formats are checked by the caller.
    TSoftwareTexture(UINT width, UINT height, UINT levels, D3DFORMAT format);
    // A render target of one level in a back-buffer format. Throws std::bad_alloc.
    TSoftwareTexture(UINT width, UINT height, D3DFORMAT format, bool renderTarget);

    // The number of levels of the whole chain for this size (1 for 1 x 1).
    static UINT FullChainLength(UINT width, UINT height);

    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                     DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;
    // Only a render target's level 0 is a surface.
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override;

    // The surface of a render target; nil for other textures.
    TSoftwareSurface* TargetSurface() const { return target_.get(); }
    // Takes the render target's pixels as the texels of level 0, after the draws that may still
    // read the old texels are carried out.
    void TakeTargetPixels();

    // Held draws that may read this texture; LockRect carries them out first.
    void AddPendingReads(const std::weak_ptr<TPendingTextureReads>& reads);

    D3DFORMAT Format() const { return format_; }
    UINT LevelCount() const { return static_cast<UINT>(levels_.size()); }
    UINT LevelWidth(UINT level) const { return levels_[level].Width; }
    UINT LevelHeight(UINT level) const { return levels_[level].Height; }

    TTexelView Level0() const;
    // Level 0 as packed pixels of a back-buffer format, Width pixels per row, rows one after the
    // other. Converted when first asked for after level 0 was unlocked.
    const uint8_t* ConvertedLevel0(pix::TPixelFormat target);
    // For every texel of level 0, how many texels from it to the right end of its row have alpha
    // 255 without a break (at most 65535); rebuilt like the converted copies.
    const uint16_t* OpaqueRunsLevel0();
    // Both may be asked for on two threads at once while the texture stays unlocked: the first
    // to ask builds the copy, the other waits for it.

  private:
    ~TSoftwareTexture();
    // Runs build() unless builtFrom already names the current level 0; of two threads asking at
    // once, one builds and the other waits for it. builtFrom is set when the build is done.
    template <class Build>
    void BuildOnce(std::atomic<uint64_t>& builtFrom, Build&& build);
    void ConvertLevel0(pix::TPixelFormat target, std::vector<uint8_t>& pixels) const;
    void FindOpaqueRunsLevel0();
    // Carries out the held draws that may read the texels, before they change.
    void FinishPendingReads();

    struct TLevel {
        UINT Width = 0;
        UINT Height = 0;
        std::vector<uint32_t> Texels;
        bool Locked = false;
    };
    struct TConverted {
        std::atomic<uint64_t> Generation{0};  // 0: never converted
        std::vector<uint8_t> Pixels;
    };

    D3DFORMAT format_;
    std::vector<TLevel> levels_;
    uint64_t generation_ = 1;                               // counts the unlocks of level 0
    std::array<TConverted, pix::kPixelFormats> converted_;  // by target layout
    std::atomic<uint64_t> opaqueRunsGeneration_{0};
    std::vector<uint16_t> opaqueRuns_;
    std::mutex copiesMutex_;  // held while a converted copy or the opaque runs are rebuilt
    std::vector<std::weak_ptr<TPendingTextureReads>> pendingReads_;
    std::unique_ptr<TSoftwareSurface> target_;  // a render target's level 0
};

}  // namespace soft3d
