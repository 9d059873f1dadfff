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

    // Releases what Init acquired; harmless when nothing is held (twice, or before Init).
    virtual void Shutdown() = 0;
    // Readies a Width x Height back buffer: full screen at BitDepth bits (16 or 32) when
    // FullScreen and the display allow it, else in the window. Clears to black; False on failure.
    virtual bool Init(int32_t Width, int32_t Height, int32_t BitDepth, bool FullScreen) = 0;
    // Blend mode for what follows: 0 opaque, 1 alpha test (alpha 0 left out, the rest opaque),
    // 2 alpha blending. A new device draws in mode 0.
    virtual void SetBlendMode(uint8_t Mode) = 0;
    // 0: DrawTexture and DrawSprite place the top-left corner at (X, Y); 1: the centre.
    virtual void SetCentered(uint8_t Value) = 0;
    // A new texture record for a Width x Height image (texels undefined until WriteTexture), nil
    // when none can be made. The caller owns it and frees it with FreeTexture.
    virtual PTextureInfo CreateTexture(int32_t Width, int32_t Height) = 0;
    // Releases the texture and destroys its record. False (and nothing done) for nil.
    virtual bool FreeTexture(PTextureInfo Tex) = 0;
    // Copies a Width x Height picture of BitDepth 8 (indices into Palette's 256 ARGB colours),
    // 15, 16, 24 or 32 into the texture's top-left corner; Pitch is the signed row distance.
    virtual bool WriteTexture(PTextureInfo Tex, const void* Pixels, int32_t Width, int32_t Height,
                              int32_t BitDepth, int32_t Pitch, const TArgb* Palette) = 0;
    // The size the texture was made for (not the allocated one), through the non-nil addresses.
    virtual bool GetTextureSize(PTextureInfo Tex, int32_t* pWidth, int32_t* pHeight) = 0;
    // Fills the whole back buffer with Color.
    virtual bool Clear(TArgb Color) = 0;
    // Fills the rectangle from (X, Y) to (X + W, Y + H) with Color.
    virtual bool ClearRect(TArgb Color, int32_t X, int32_t Y, int32_t W, int32_t H) = 0;
    // Fills the convex polygon through the first Count points (3 to 100, either winding) with
    // Color, in the current blend mode.
    virtual bool FillPolygon(TArgb Color, std::span<const TFloatPoint> Points, int32_t Count) = 0;
    // Draws the vertices as one textured triangle fan, positions in pixels as given (a pixel's
    // centre is its whole coordinate), texture coordinates 0-1 across the allocated texture.
    virtual bool DrawTexFan(PTextureInfo Tex, std::span<const TTexVertex> Vertices) = 0;
    // The same, each vertex's colour multiplying the texels (colour and alpha).
    virtual bool DrawTexColorFan(PTextureInfo Tex, std::span<const TTexColorVertex> Vertices) = 0;
    // Draws the W x H texels at (SrcX, SrcY) of the image one to one at (X, Y); W or H 0 is the
    // whole image's width or height.
    virtual bool DrawTexture(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY,
                             int32_t W, int32_t H) = 0;
    // As DrawTexture, tinted by alpha Alpha and grey Bright (0-255 each), turned counter-clockwise
    // by Angle whole degrees and sized by Scale percent (100 is natural size).
    virtual bool DrawSprite(int32_t X, int32_t Y, PTextureInfo Tex, int32_t SrcX, int32_t SrcY,
                            int32_t W, int32_t H, int32_t Alpha, int32_t Bright, int32_t Angle,
                            int32_t Scale) = 0;
    // Open and close the drawing of one frame: Clear, BeginScene, the draws, EndScene, Present.
    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    // Shows the finished back buffer in the window the device was made for.
    virtual bool Present() = 0;

  protected:
    TGfxDevice() = default;
};

// What makes a class a device of the contract: derived from TGfxDevice, built from a window handle.
template <class D>
concept GfxDeviceClass =
    std::derived_from<D, TGfxDevice> && std::constructible_from<D, HWND> && !std::is_abstract_v<D>;
