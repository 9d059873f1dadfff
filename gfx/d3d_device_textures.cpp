// TD3DDevice: texture records, their sizes under the device's restrictions, and filling them.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "gfx/d3d_device.h"
#include "gfx/d3d_device_texels.h"

namespace {

// The smallest power of two that is at least 4 and not less than Size; none when that exceeds
// the 32-bit range.
std::optional<int32_t> PowerOfTwoFor(int32_t Size) {
    int64_t side = 4;
    while (side < Size) side *= 2;
    if (side > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(side);
}

}  // namespace

PTextureInfo TD3DDevice::CreateTexture(int32_t Width, int32_t Height) {
    if (!D3DDevice) return nullptr;
    // The capabilities are read afresh; the ones kept by Init are not used here.
    D3DCAPS9 caps{};
    if (D3DDevice->GetDeviceCaps(&caps) != D3D_OK) return nullptr;

    int32_t TexWidth = Width;
    int32_t TexHeight = Height;
    if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) {
        const std::optional<int32_t> w = PowerOfTwoFor(Width);
        const std::optional<int32_t> h = PowerOfTwoFor(Height);
        if (!w || !h) return nullptr;  // no texture can be that large
        TexWidth = *w;
        TexHeight = *h;
    }
    if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) {
        TexWidth = TexHeight = std::max(TexWidth, TexHeight);
    }

    ComRef<IDirect3DTexture9> texture;
    if (D3DDevice->CreateTexture(static_cast<UINT>(TexWidth), static_cast<UINT>(TexHeight), 0, 0,
                                 TextureFormat, D3DPOOL_MANAGED, texture.Put(),
                                 nullptr) != D3D_OK) {
        return nullptr;
    }
    auto Tex = std::make_unique<TTextureInfo>();
    Tex->Width = Width;
    Tex->Height = Height;
    Tex->TexWidth = TexWidth;
    Tex->TexHeight = TexHeight;
    Tex->Format = TextureFormat;
    Tex->Texture = std::move(texture);
    return Tex.release();
}

bool TD3DDevice::FreeTexture(PTextureInfo Tex) {
    if (Tex == nullptr) return false;
    // Dropping the record drops its texture reference; a binding of it keeps its own.
    delete Tex;
    return true;
}

bool TD3DDevice::WriteTexture(PTextureInfo Tex, const void* Pixels, int32_t Width, int32_t Height,
                              int32_t BitDepth, int32_t Pitch, const TArgb* Palette) {
    if (Tex == nullptr) return false;
    if (!Tex->Texture) return true;
    D3DLOCKED_RECT locked{};
    if (Tex->Texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return true;
    // Never beyond the locked level: a larger source is cut to the allocated size.
    const int32_t w = std::min(Width, Tex->TexWidth);
    const int32_t h = std::min(Height, Tex->TexHeight);
    WriteTexels(locked.pBits, locked.Pitch, Tex->Format, Pixels, w, h, BitDepth, Pitch, Palette);
    Tex->Texture->UnlockRect(0);
    return true;
}

bool TD3DDevice::GetTextureSize(PTextureInfo Tex, int32_t* pWidth, int32_t* pHeight) {
    if (Tex == nullptr) return false;
    if (pWidth != nullptr) *pWidth = Tex->Width;
    if (pHeight != nullptr) *pHeight = Tex->Height;
    return true;
}
