/*
 * Keeps texels as 32-bit ARGB, lends them out through locks, and derives packed copies and opaque
 * run lengths from level 0 for drawing. Each change to level 0 raises generation_, and a derived
 * buffer is rebuilt when next asked for if its own stamp differs. Draws still held elsewhere are
 * finished before texels are lent out or overwritten. A render target is locked through its
 * surface instead, and its texels follow only when TakeTargetPixels runs.
 */
#include "platform/d3d9/texture.h"

#include <algorithm>

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/software_surface.h"

namespace soft3d {

TSoftwareTexture::TSoftwareTexture(UINT width, UINT height, UINT levels, D3DFORMAT format)
    : format_(format) {
    if (levels == 0) levels = FullChainLength(width, height);
    levels_.resize(levels);
    for (UINT i = 0; i < levels; ++i) {
        TLevel& level = levels_[i];
        // The shorter side reaches 0 first and is held at 1: for 256 x 64, level 7 is 2 x 1.
        level.Width = std::max<UINT>(1, width >> i);
        level.Height = std::max<UINT>(1, height >> i);
        level.Texels.assign(static_cast<size_t>(level.Width) * level.Height, 0);
    }
}

TSoftwareTexture::TSoftwareTexture(UINT width, UINT height, D3DFORMAT format, bool renderTarget)
    : TSoftwareTexture(width, height, 1, renderTarget ? D3DFMT_X8R8G8B8 : format) {
    // Replaces the X8R8G8B8 handed on for a render target, so Format() reports the surface's own
    // format.
    format_ = format;
    if (renderTarget) {
        target_ = std::make_unique<TSoftwareSurface>(format, static_cast<int32_t>(width),
                                                     static_cast<int32_t>(height),
                                                     D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, this);
        TakeTargetPixels();
    }
}

TSoftwareTexture::~TSoftwareTexture() = default;

UINT TSoftwareTexture::FullChainLength(UINT width, UINT height) {
    UINT n = 1;
    // The longer side decides: 256 x 64 halves 256 eight times to reach 1, giving 9 levels.
    for (UINT side = std::max(width, height); side > 1; side >>= 1) ++n;
    return n;
}

HRESULT TSoftwareTexture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                   DWORD /*Flags*/) {
    if (pLockedRect == nullptr || Level >= levels_.size()) return D3DERR_INVALIDCALL;
    // Held draws need no finishing here: they read levels_, which this lock does not expose.
    if (target_) return target_->LockPixels(pLockedRect, pRect);
    // Draws still to be carried out read the texels as they were when they were asked for.
    FinishPendingReads();
    TLevel& level = levels_[Level];
    if (level.Locked) return D3DERR_INVALIDCALL;
    RECT r{0, 0, static_cast<LONG>(level.Width), static_cast<LONG>(level.Height)};
    if (pRect != nullptr) {
        if (pRect->left < 0 || pRect->top < 0 || pRect->left >= pRect->right ||
            pRect->top >= pRect->bottom || pRect->right > r.right || pRect->bottom > r.bottom)
            return D3DERR_INVALIDCALL;
        r = *pRect;
    }
    level.Locked = true;
    pLockedRect->Pitch = static_cast<INT>(level.Width * 4);
    // Pitch counts bytes but this offset counts texels: left 3, top 2 in a level 16 wide is texel
    // 35, with a pitch of 64.
    pLockedRect->pBits = level.Texels.data() + static_cast<size_t>(r.top) * level.Width +
                         static_cast<size_t>(r.left);
    return D3D_OK;
}

HRESULT TSoftwareTexture::UnlockRect(UINT Level) {
    if (target_ && Level == 0) return target_->UnlockPixels();
    if (Level >= levels_.size() || !levels_[Level].Locked) return D3DERR_INVALIDCALL;
    levels_[Level].Locked = false;
    // The lock flags are ignored, so even a lock meant only for reading makes the derived buffers
    // stale.
    if (Level == 0) ++generation_;
    return D3D_OK;
}

HRESULT TSoftwareTexture::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) {
    if (ppSurfaceLevel == nullptr) return D3DERR_INVALIDCALL;
    *ppSurfaceLevel = nullptr;
    if (!target_ || Level != 0) return D3DERR_INVALIDCALL;
    target_->AddRef();
    *ppSurfaceLevel = target_.get();
    return D3D_OK;
}

void TSoftwareTexture::FinishPendingReads() {
    std::vector<std::weak_ptr<TPendingTextureReads>> pending;
    // The list is emptied before any call goes out, so an entry added during those calls cannot
    // upset the loop.
    pending.swap(pendingReads_);
    for (const auto& weak : pending)
        if (const auto reads = weak.lock()) reads->FinishTextureReads();
}

void TSoftwareTexture::TakeTargetPixels() {
    FinishPendingReads();
    TSurface& s = target_->Pixels();
    TLevel& level = levels_[0];
    for (int32_t y = 0; y < s.Height; ++y) {
        uint32_t* out = level.Texels.data() + static_cast<size_t>(y) * level.Width;
        const uint8_t* in = s.Row(y);
        for (int32_t x = 0; x < s.Width; ++x)
            out[x] = pix::UnpackPixel(
                s.Layout, s.BytesPerPixel == 2 ? Load16(in + 2 * x) : Load32(in + 4 * x));
    }
    ++generation_;
}

void TSoftwareTexture::AddPendingReads(const std::weak_ptr<TPendingTextureReads>& reads) {
    // Weak pointers have no equality; two that order neither way share one owner, even once
    // expired.
    const auto same = [&reads](const std::weak_ptr<TPendingTextureReads>& held) {
        return !held.owner_before(reads) && !reads.owner_before(held);
    };
    for (const auto& held : pendingReads_)
        if (same(held)) return;
    std::erase_if(pendingReads_, [](const auto& held) { return held.expired(); });
    pendingReads_.push_back(reads);
}

TTexelView TSoftwareTexture::Level0() const {
    const TLevel& level = levels_[0];
    return TTexelView{level.Texels.data(), static_cast<int32_t>(level.Width),
                      static_cast<int32_t>(level.Height), format_ == D3DFMT_X8R8G8B8};
}

template <class Build>
void TSoftwareTexture::BuildOnce(std::atomic<uint64_t>& builtFrom, Build&& build) {
    // The acquire pairs with the release store below, so a matching stamp means the finished
    // buffer is visible. generation_ is a plain integer and must not change while another thread
    // is in here.
    if (builtFrom.load(std::memory_order_acquire) == generation_) return;
    const std::lock_guard<std::mutex> lock(copiesMutex_);
    // Another thread may have built it while this one waited for the lock.
    if (builtFrom.load(std::memory_order_relaxed) == generation_) return;
    build();
    // Stamped last: if build() throws, the old stamp stays and the next request tries again.
    builtFrom.store(generation_, std::memory_order_release);
}

const uint8_t* TSoftwareTexture::ConvertedLevel0(pix::TPixelFormat target) {
    TConverted& c = converted_[static_cast<size_t>(target)];
    BuildOnce(c.Generation, [&] { ConvertLevel0(target, c.Pixels); });
    // The pointer holds until a later rebuild, which reuses the same vector.
    return c.Pixels.data();
}

void TSoftwareTexture::ConvertLevel0(pix::TPixelFormat target, std::vector<uint8_t>& pixels) const {
    const TLevel& level = levels_[0];
    const size_t count = level.Texels.size();
    const size_t bytes = static_cast<size_t>(pix::BytesPerPixel(target));
    pixels.resize(count * bytes);
    uint8_t* out = pixels.data();
    // The unused top byte of X8R8G8B8 may hold anything, so it is forced to 255 before packing.
    const uint32_t alpha = format_ == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t packed = pix::PackPixel(target, level.Texels[i] | alpha);
        if (bytes == 2)
            Store16(out + i * 2, packed);
        else
            Store32(out + i * 4, packed);
    }
}

const uint16_t* TSoftwareTexture::OpaqueRunsLevel0() {
    BuildOnce(opaqueRunsGeneration_, [this] { FindOpaqueRunsLevel0(); });
    return opaqueRuns_.data();
}

void TSoftwareTexture::FindOpaqueRunsLevel0() {
    const TLevel& level = levels_[0];
    opaqueRuns_.resize(level.Texels.size());
    const bool allOpaque = format_ == D3DFMT_X8R8G8B8;
    for (size_t y = 0; y < level.Height; ++y) {
        const size_t row = y * level.Width;
        uint32_t run = 0;
        // Right to left, so each texel extends the run of its right neighbour: alphas 255, 255, 0,
        // 255 give 2, 1, 0, 1.
        for (size_t x = level.Width; x-- > 0;) {
            const bool opaque = allOpaque || (level.Texels[row + x] >> 24) == 0xFF;
            run = opaque ? std::min<uint32_t>(run + 1, 0xFFFF) : 0;
            opaqueRuns_[row + x] = static_cast<uint16_t>(run);
        }
    }
}

}  // namespace soft3d
