// TGameDevice: render targets and viewports, reading the current target back, screenshots.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "gfx/game_device.h"
#include "platform/d3d9/pixel_format.h"
#include "platform/imaging/bmp_writer.h"
#include "platform/imaging/png_writer.h"
#include "util/strings.h"

namespace {

// A failing HRESULT is negative, so it is cast to unsigned for %X. The text is "0x" and eight
// digits, 11 bytes with the terminator, which fits the 16.
std::string HResultText(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

}  // namespace

// Returns false in every case, so a bool method can report and leave in one statement. No success
// clears the text, so LastError means something only right after a refusal.
bool TGameDevice::Fail(const std::string& Why) {
    lastError_ = Why;
    return false;
}

// Without a device this returns nil and leaves LastError as it was; the other failures set it.
PTextureInfo TGameDevice::CreateRenderTarget(int32_t Width, int32_t Height, bool KeepAlpha) {
    if (Direct3DDevice() == nullptr) return nullptr;
    if (Width <= 0 || Height <= 0) {
        Fail("a render target needs a positive width and height");
        return nullptr;
    }
    // The back buffer is asked for its format even with KeepAlpha, so a failure here refuses both
    // kinds of target.
    ComRef<IDirect3DSurface9> back;
    D3DSURFACE_DESC desc{};
    if (Direct3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Put()) != D3D_OK ||
        back->GetDesc(&desc) != D3D_OK) {
        Fail("the back buffer's format cannot be read");
        return nullptr;
    }
    const D3DFORMAT format = KeepAlpha ? D3DFMT_A8R8G8B8 : desc.Format;
    ComRef<IDirect3DTexture9> texture;
    // Direct3D 9 accepts D3DUSAGE_RENDERTARGET only in D3DPOOL_DEFAULT. One level is made, the one
    // SetRenderTarget later takes as level 0.
    const HRESULT hr = Direct3DDevice()->CreateTexture(
        static_cast<UINT>(Width), static_cast<UINT>(Height), 1, D3DUSAGE_RENDERTARGET, format,
        D3DPOOL_DEFAULT, texture.Put(), nullptr);
    if (hr != D3D_OK) {
        Fail("Direct3D refused a render target of " + std::to_string(Width) + " x " +
             std::to_string(Height) + " pixels (" + HResultText(hr) + ")");
        return nullptr;
    }
    auto Tex = std::make_unique<TTextureInfo>();
    // The image fills the whole allocation: a 300 x 200 target records 300 x 200 for both sizes,
    // so texture coordinate 1 is the image's own edge.
    Tex->Width = Tex->TexWidth = Width;
    Tex->Height = Tex->TexHeight = Height;
    Tex->Format = format;
    Tex->Texture = std::move(texture);
    // Ownership passes to the caller here; until then the unique_ptr frees the record, and its
    // texture reference, on an early exit.
    return Tex.release();
}

bool TGameDevice::SetRenderTarget(PTextureInfo Target) {
    if (Direct3DDevice() == nullptr) return Fail("there is no Direct3D device");
    ComRef<IDirect3DSurface9> surface;
    if (Target == nullptr) {
        // The back buffer is fetched on each call and the reference dropped on return, so none is
        // held between calls.
        if (Direct3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, surface.Put()) != D3D_OK)
            return Fail("the back buffer cannot be had");
    } else {
        if (!Target->Texture || Target->Texture->GetSurfaceLevel(0, surface.Put()) != D3D_OK)
            return Fail("the texture is not a render target (make it with CreateRenderTarget)");
        // A texture cannot be drawn with while it is drawn into.
        if (BoundStageTexture() == Target->Texture.Get()) BindTexture(0, nullptr);
    }
    // The bound texture was released before this call, so after a refusal it stays unbound
    // although the target has not changed.
    const HRESULT hr = Direct3DDevice()->SetRenderTarget(0, surface.Get());
    if (hr != D3D_OK)
        return Fail("Direct3D refused the render target; is its texture locked? (" +
                    HResultText(hr) + ")");
    return true;
}

bool TGameDevice::SetViewport(int32_t X, int32_t Y, int32_t W, int32_t H) {
    if (Direct3DDevice() == nullptr) return Fail("there is no Direct3D device");
    // Checked before the casts to DWORD, where -1 would become 4294967295. The far edges are left
    // for Direct3D to compare with the target.
    if (X < 0 || Y < 0 || W <= 0 || H <= 0)
        return Fail("a viewport needs a positive width and height from a corner in the target");
    const D3DVIEWPORT9 viewport{static_cast<DWORD>(X),
                                static_cast<DWORD>(Y),
                                static_cast<DWORD>(W),
                                static_cast<DWORD>(H),
                                0.0f,
                                1.0f};
    const HRESULT hr = Direct3DDevice()->SetViewport(&viewport);
    if (hr != D3D_OK)
        return Fail("Direct3D refused the viewport of " + std::to_string(W) + " x " +
                    std::to_string(H) + " pixels from (" + std::to_string(X) + ", " +
                    std::to_string(Y) + "): it must lie within the target (" + HResultText(hr) +
                    ")");
    return true;
}

// Pixels, Width and Height are written only once the surface is locked, so a false return leaves
// them untouched.
bool TGameDevice::ReadPixels(std::vector<TArgb>& Pixels, int32_t& Width, int32_t& Height) {
    if (Direct3DDevice() == nullptr) return Fail("there is no Direct3D device");
    ComRef<IDirect3DSurface9> target, copy;
    D3DSURFACE_DESC desc{};
    if (Direct3DDevice()->GetRenderTarget(0, target.Put()) != D3D_OK ||
        target->GetDesc(&desc) != D3D_OK)
        return Fail("the current render target cannot be had");
    // GetRenderTargetData copies only into a system memory surface of the target's own size and
    // format, hence the values from desc.
    HRESULT hr = Direct3DDevice()->CreateOffscreenPlainSurface(
        desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, copy.Put(), nullptr);
    // Each step runs only if the one before succeeded, so hr keeps the first failure's code and a
    // failed chain leaves nothing locked.
    if (hr == D3D_OK) hr = Direct3DDevice()->GetRenderTargetData(target.Get(), copy.Get());
    D3DLOCKED_RECT locked{};
    if (hr == D3D_OK) hr = copy->LockRect(&locked, nullptr, 0);
    if (hr != D3D_OK)
        return Fail("the pixels of the render target cannot be read (" + HResultText(hr) + ")");
    Width = static_cast<int32_t>(desc.Width);
    Height = static_cast<int32_t>(desc.Height);
    const bool wide = soft3d::TargetBytesPerPixel(desc.Format) == 4;
    Pixels.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height));
    for (int32_t y = 0; y < Height; ++y) {
        // Rows are stepped by Pitch, which may exceed the pixels' bytes: 100 pixels of 4 bytes
        // need 400, but the next row may start later. The output rows are packed.
        const uint8_t* row =
            static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
        TArgb* out = Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width);
        for (int32_t x = 0; x < Width; ++x)
            out[x] = soft3d::UnpackTarget(
                desc.Format, wide ? soft3d::Load32(row + 4 * x) : soft3d::Load16(row + 2 * x));
    }
    copy->UnlockRect();
    return true;
}

void TGameDevice::SaveScreenshot(const std::string& FileName) {
    // Lower case lets ".PNG" pass as ".png". The check precedes the reading, so a wrong extension
    // costs no copy and creates no file.
    const std::string kind = LowerCase(ExtractFileExt(FileName));
    if (kind != ".bmp" && kind != ".png")
        throw std::runtime_error(FileName + ": a screenshot is saved as a .bmp or a .png file");
    std::vector<TArgb> pixels;
    int32_t width = 0, height = 0;
    if (!ReadPixels(pixels, width, height))
        throw std::runtime_error(FileName + ": no screenshot taken: " + lastError_);
    // The picture is encoded in memory before the file is opened with trunc, so a failed encoding
    // leaves an existing file as it was.
    std::vector<uint8_t> bytes;
    try {
        bytes = kind == ".png" ? EncodePng32(width, height, pixels)
                               : EncodeBmp32(width, height, pixels);
    } catch (const std::exception& e) {
        throw std::runtime_error(FileName + ": " + e.what());
    }
    std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
    if (file) {
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a late write error shows in the stream's
        // state for the test below; the destructor would not report it.
        file.close();
    }
    if (!file)
        throw std::runtime_error(FileName +
                                 ": the screenshot cannot be written: " + std::strerror(errno));
}
