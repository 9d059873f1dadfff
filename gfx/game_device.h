#pragma once
// TGameDevice: TD3DDevice with what a game draws beyond the device contract: more blend modes
// (additive light, multiply, screen, subtractive, min, max, premultiplied alpha); lines,
// polylines and rectangle outlines with a colour per point; render targets (textures to draw into
// and then draw with as sprites), the current frame read back as ARGB pixels, and screenshots
// saved as BMP or PNG.
//
// Split by concern: game_device.cpp (blend modes), game_device_lines.cpp (lines),
// game_device_targets.cpp (render targets, reading pixels back, screenshots).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/d3d_device.h"

// How what is drawn meets the back buffer. Opaque, AlphaTest and Alpha are SetBlendMode's 0, 1
// and 2; the others blend every colour channel with Direct3D 9's factors and operations.
enum class TBlendKind : uint8_t {
    Opaque,         // the colour replaces the pixel
    AlphaTest,      // texels of alpha 0 are left out, the rest replace the pixel
    Alpha,          // colour x alpha + pixel x (1 - alpha)
    Additive,       // colour x alpha + pixel: light
    Multiply,       // colour x pixel: shade
    Screen,         // colour + pixel x (1 - colour): soft light
    Subtract,       // pixel - colour x alpha
    Min,            // the darker of colour and pixel, per channel
    Max,            // the lighter of colour and pixel, per channel
    Premultiplied,  // colour + pixel x (1 - alpha), for colours already multiplied by alpha
};

// A point of a polyline with its colour.
struct TColorPoint {
    float X, Y;
    TArgb Color;
};

class TGameDevice : public TD3DDevice {
  public:
    explicit TGameDevice(HWND Handle) : TD3DDevice(Handle) {}

    // Draws what follows in the given blend kind, until the next SetBlend or SetBlendMode.
    // Opaque, AlphaTest and Alpha give exactly SetBlendMode(0), (1) and (2).
    void SetBlend(TBlendKind Kind);
    // The contract's modes 0, 1 and 2 as SetBlend's Opaque, AlphaTest and Alpha: after a kind with
    // other factors, blending takes the alpha factors again. Other modes are only stored.
    void SetBlendMode(uint8_t Mode) override;
    // The kind set last (Opaque at first).
    TBlendKind Blend() const { return Kind; }

    // A line from the centre of pixel (X0, Y0) to (X1, Y1), both ends lit, its colour running
    // from Color0 to Color1. False without a device.
    bool DrawLine(float X0, float Y0, float X1, float Y1, TArgb Color0, TArgb Color1);
    // A polyline through Points in order, each joint lit once, the last point lit; colours run
    // between the points'. False without a device or with fewer than two points.
    bool DrawLines(std::span<const TColorPoint> Points);
    // The outline of the W x H pixels from (X, Y): every pixel of the border lit once, colours
    // running between the corners' (top-left, top-right, bottom-right, bottom-left). False
    // without a device or for an empty rectangle.
    bool DrawRectOutline(int32_t X, int32_t Y, int32_t W, int32_t H, TArgb TopLeft, TArgb TopRight,
                         TArgb BottomRight, TArgb BottomLeft);

    // A texture of Width x Height pixels to draw into, in the back buffer's format, drawn with like
    // any texture (DrawSprite, DrawTexture) once it is no longer the target. With KeepAlpha it is
    // A8R8G8B8 and keeps the alpha drawn (Clear's, a sprite's in mode 0, alpha blended like the
    // colour in mode 2), so it is drawn with later as transparent as it was drawn. Nil without a
    // device.
    PTextureInfo CreateRenderTarget(int32_t Width, int32_t Height, bool KeepAlpha = false);
    // Draws from now on into Target (made by CreateRenderTarget), or into the back buffer for nil.
    // False, with LastError saying why, when Direct3D refuses (a texture locked, say).
    bool SetRenderTarget(PTextureInfo Target);
    // Keeps drawing (sprites, rectangles, lines, Clear) within the W x H pixels from (X, Y) of the
    // current target, until the next SetViewport or SetRenderTarget, which make it the whole
    // target again. False, with LastError saying why, for a rectangle not wholly in the target.
    bool SetViewport(int32_t X, int32_t Y, int32_t W, int32_t H);
    // The current target as Width x Height ARGB pixels, top row first, alpha 255 (a target made
    // with KeepAlpha: its alpha). False, with
    // LastError saying why, without a device or when the pixels cannot be read.
    bool ReadPixels(std::vector<TArgb>& Pixels, int32_t& Width, int32_t& Height);
    // Writes the current target (the frame, unless a texture is the target) to FileName: a 32-bit
    // BMP file for .bmp, a PNG file for .png. Throws std::runtime_error naming the file otherwise,
    // or when the pixels cannot be read or the file cannot be written.
    void SaveScreenshot(const std::string& FileName);
    // What the last refused operation of this class failed at, in plain words; empty at start.
    const std::string& LastError() const { return lastError_; }

  private:
    bool Fail(const std::string& Why);
    // Draws count segments of a list or strip of colour vertices, with or without the pixel of
    // the last point.
    bool DrawColorLines(D3DPRIMITIVETYPE Type, UINT Count, const TColorVertex* Vertices,
                        bool LastPixel);

    TBlendKind Kind = TBlendKind::Opaque;
    std::string lastError_;
};

static_assert(GfxDeviceClass<TGameDevice>);
