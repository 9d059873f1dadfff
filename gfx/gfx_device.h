#pragma once
// The drawing contract of the library: nineteen operations, in this order, that every device
// implements. Construction from a window handle is the first of them: a concrete device is built
// from the handle of the window it draws into and nothing else.
#include <concepts>
#include <cstdint>
#include <span>

#include "gfx/gfx_types.h"
#include "platform/windows/window_handle.h"

class TGfxDevice {
  public:
    virtual ~TGfxDevice() = default;
    TGfxDevice(const TGfxDevice&) = delete;
    TGfxDevice& operator=(const TGfxDevice&) = delete;

    virtual void Shutdown() = 0;
    virtual bool Init(int32_t Width, int32_t Height, int32_t BitDepth, bool FullScreen) = 0;
    virtual void SetBlendMode(uint8_t Mode) = 0;
    virtual void SetCentered(uint8_t Value) = 0;
    virtual PTextureInfo CreateTexture(int32_t Width, int32_t Height) = 0;
    virtual bool FreeTexture(PTextureInfo Tex) = 0;
    virtual bool WriteTexture(PTextureInfo Tex, const void* Pixels, int32_t Width, int32_t Height,
                              int32_t BitDepth, int32_t Pitch, const TArgb* Palette) = 0;
    virtual bool GetTextureSize(PTextureInfo Tex, int32_t* pWidth, int32_t* pHeight) = 0;
    virtual bool Clear(TArgb Color) = 0;
    virtual bool ClearRect(TArgb Color, int32_t X, int32_t Y, int32_t W, int32_t H) = 0;
    virtual bool FillPolygon(TArgb Color, std::span<const TFloatPoint> Points, int32_t Count) = 0;
    virtual bool DrawTexFan(PTextureInfo Tex, std::span<const TTexVertex> Vertices) = 0;
    virtual bool DrawTexColorFan(PTextureInfo Tex, std::span<const TTexColorVertex> Vertices) = 0;
    virtual bool DrawTexture(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY,
                             int32_t W, int32_t H) = 0;
    virtual bool DrawSprite(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY,
                            int32_t W, int32_t H, int32_t Alpha, int32_t Bright, int32_t Angle,
                            int32_t Scale) = 0;
    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    virtual bool Present() = 0;

  protected:
    TGfxDevice() = default;
};

// What makes a class a device of the contract: derived from TGfxDevice, built from a window handle.
template <class D>
concept GfxDeviceClass =
    std::derived_from<D, TGfxDevice> && std::constructible_from<D, HWND> && !std::is_abstract_v<D>;
