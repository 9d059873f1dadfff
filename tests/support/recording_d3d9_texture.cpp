// The recording texture: one level in memory, locked and unlocked as the caller asks.
#include <cstring>

#include "tests/support/recording_d3d9.h"
#include "tests/support/recording_d3d9_device.h"

namespace recording_d3d9 {

namespace {

// Sets the row pitch of a new texture. Every format not named here is treated as having 16-bit
// texels.
INT BytesPerTexel(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            return 4;
        case D3DFMT_R8G8B8:
            return 3;
        default:
            return 2;
    }
}

}  // namespace

// The pitch is the row's bytes plus a configurable padding: width 5 at 4 bytes with padding 12
// gives 32. With padding, code that steps rows by width instead of Pitch lands in the wrong place.
// bits_ is sized from pitch_, so pitch_ must stay declared before it in the class. Every byte
// starts as kFill until something is written over it.
TRecordingTexture::TRecordingTexture(TRecorder& rec, std::string name, UINT width, UINT height,
                                     D3DFORMAT format)
    : rec_(rec),
      name_(std::move(name)),
      width_(width),
      height_(height),
      format_(format),
      pitch_(static_cast<INT>(width) * BytesPerTexel(format) + rec.Answers.TexturePitchPadding),
      bits_(static_cast<size_t>(pitch_) * height, kFill) {}

// Tells the recorder that this texture is gone, so the recorder has to outlive its textures.
TRecordingTexture::~TRecordingTexture() {
    rec_.Gone(this);
}

HRESULT TRecordingTexture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                    DWORD Flags) {
    std::string rect = "nil";
    if (pRect) {
        rect = LogLine("{%d, %d, %d, %d}", pRect->left, pRect->top, pRect->right, pRect->bottom);
    }
    rec_.Log(LogLine("%s.LockRect(%u, %s, %s, %u)", name_.c_str(), Level,
                     pLockedRect ? "locked" : "nil", rect.c_str(), Flags));
    // A configured failure returns before locked_ is set, so a failed lock must not be followed by
    // an unlock.
    if (rec_.Answers.LockRect != D3D_OK) return rec_.Answers.LockRect;
    // A second lock without an unlock between is refused, as is any level but 0.
    if (Level != 0 || pLockedRect == nullptr || locked_) return D3DERR_INVALIDCALL;
    locked_ = true;
    pLockedRect->Pitch = pitch_;
    pLockedRect->pBits = bits_.data();
    return D3D_OK;
}

HRESULT TRecordingTexture::UnlockRect(UINT Level) {
    rec_.Log(LogLine("%s.UnlockRect(%u)", name_.c_str(), Level));
    if (Level != 0 || !locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

HRESULT TRecordingTexture::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) {
    rec_.Log(LogLine("%s.GetSurfaceLevel(%u)", name_.c_str(), Level));
    if (ppSurfaceLevel != nullptr) *ppSurfaceLevel = nullptr;
    return D3DERR_INVALIDCALL;  // the stand-in makes no render targets
}

// Reads a texel of a 4-byte format; x and y must lie inside the texture. With pitch 32, texel (2,
// 1) starts at byte 32 + 8 = 40. memcpy is used because the padding may leave a row unaligned for
// a 32-bit read.
uint32_t TRecordingTexture::Texel32(UINT x, UINT y) const {
    uint32_t v;
    std::memcpy(&v, bits_.data() + static_cast<size_t>(y) * pitch_ + x * 4u, 4);
    return v;
}

// The same for 2-byte formats: with pitch 32, texel (2, 1) starts at byte 36.
uint16_t TRecordingTexture::Texel16(UINT x, UINT y) const {
    uint16_t v;
    std::memcpy(&v, bits_.data() + static_cast<size_t>(y) * pitch_ + x * 2u, 2);
    return v;
}

}  // namespace recording_d3d9
