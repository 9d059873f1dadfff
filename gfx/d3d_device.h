#pragma once
// TD3DDevice: the device contract on Direct3D 9.
//
// Split by concern: d3d_device.cpp (construction, start-up, render state, blend mode, texture
// binding, frame calls), d3d_device_window.cpp (sizing the window of a windowed device),
// d3d_device_textures.cpp and d3d_device_texels.cpp (texture records and pixel conversion),
// d3d_device_drawing.cpp (the six drawing operations) and d3d_device_sprite.cpp (sprite corners).
#include <cstdint>
#include <span>

#include "gfx/gfx_device.h"
#include "gfx/gfx_types.h"
#include "platform/d3d9/d3d9.h"
#include "platform/windows/window_handle.h"

// Every texture the device makes has this format.
inline constexpr D3DFORMAT TextureFormat = D3DFMT_A8R8G8B8;

// Derived devices (TGameDevice, game_device.h) add operations; the contract's stay final, so a
// call through a TD3DDevice or a derived device is a direct one.
class TD3DDevice : public TGfxDevice {
  public:
    // Records the window to draw into; acquires nothing.
    explicit TD3DDevice(HWND Handle);

    // Operations that need the Direct3D device (made by a successful Init) do nothing when there
    // is none: they return False or nil and draw nothing.
    void Shutdown() override final;
    bool Init(int32_t Width, int32_t Height, int32_t BitDepth, bool FullScreen) override final;
    void SetBlendMode(uint8_t Mode) override;
    void SetCentered(uint8_t Value) override final;
    PTextureInfo CreateTexture(int32_t Width, int32_t Height) override final;
    bool FreeTexture(PTextureInfo Tex) override final;
    bool WriteTexture(PTextureInfo Tex, const void* Pixels, int32_t Width, int32_t Height,
                      int32_t BitDepth, int32_t Pitch, const TArgb* Palette) override final;
    bool GetTextureSize(PTextureInfo Tex, int32_t* pWidth, int32_t* pHeight) override final;
    bool Clear(TArgb Color) override final;
    bool ClearRect(TArgb Color, int32_t X, int32_t Y, int32_t W, int32_t H) override final;
    bool FillPolygon(TArgb Color, std::span<const TFloatPoint> Points,
                     int32_t Count) override final;
    bool DrawTexFan(PTextureInfo Tex, std::span<const TTexVertex> Vertices) override final;
    bool DrawTexColorFan(PTextureInfo Tex,
                         std::span<const TTexColorVertex> Vertices) override final;
    bool DrawTexture(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY, int32_t W,
                     int32_t H) override final;
    bool DrawSprite(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY, int32_t W,
                    int32_t H, int32_t Alpha, int32_t Bright, int32_t Angle,
                    int32_t Scale) override final;
    bool BeginScene() override final;
    bool EndScene() override final;
    bool Present() override final;

    // The full-screen back-buffer format for BitDepth 16 or 32 that Direct3D accepts, or
    // D3DFMT_UNKNOWN for a windowed device.
    D3DFORMAT ChooseBackBufferFormat(int32_t BitDepth, bool FullScreen);
    // A new Direct3D device on Window: windowed when Format is D3DFMT_UNKNOWN or FullScreen is
    // False. Nil when Direct3D refuses.
    ComRef<IDirect3DDevice9> CreateD3DDevice(HWND Window, int32_t Width, int32_t Height,
                                             D3DFORMAT Format, bool FullScreen);
    // Sets the texture of Stage unless it is the one bound last; keeps a reference to it.
    void BindTexture(DWORD Stage, IDirect3DBaseTexture9* Texture);

  protected:
    // The Direct3D device of a successful Init, or nil; derived devices draw through it.
    IDirect3DDevice9* Direct3DDevice() const { return D3DDevice.Get(); }
    // The texture BindTexture set last on stage 0, or nil.
    IDirect3DBaseTexture9* BoundStageTexture() const { return BoundTexture.Get(); }

  private:
    // Declared in this order; destruction drops BoundTexture, then D3DDevice, then D3D.
    HWND Handle;
    ComRef<IDirect3D9> D3D;
    ComRef<IDirect3DDevice9> D3DDevice;
    D3DCAPS9 Caps{};
    D3DDISPLAYMODE DisplayMode{};
    uint8_t BlendMode = 0;
    uint8_t Centered = 0;
    ComRef<IDirect3DBaseTexture9> BoundTexture;
};

static_assert(GfxDeviceClass<TD3DDevice>);

// Gives Window the outer size whose client area is Width x Height, keeping its top-left corner.
// Leaves the window as it is when its information or the adjusted rectangle cannot be had.
void ResizeClientArea(HWND Window, int32_t Width, int32_t Height);
