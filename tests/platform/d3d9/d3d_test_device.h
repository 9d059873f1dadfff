#pragma once
// A software device on a window without a display, with the helpers the pixel tests share: vertex
// records, drawing, textures, reading the back buffer, and an independent per-pixel coverage
// check.
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/windows/window.h"

struct TXyzrhwColor {
    float X, Y, Z, RHW;
    uint32_t Color;
};
struct TXyzrhwColorTex {
    float X, Y, Z, RHW;
    uint32_t Color;
    float U, V;
};
inline constexpr DWORD kFvfColor = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
inline constexpr DWORD kFvfColorTex = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Presentation parameters of a back buffer of the given format and size, one buffer, discarded
// on presenting, lockable.
D3DPRESENT_PARAMETERS TestPresentParams(bool windowed, D3DFORMAT format, UINT width, UINT height);

class TTestDevice {
  public:
    // A windowed device with a width x height back buffer of the given format.
    TTestDevice(D3DFORMAT format, UINT width, UINT height);

    IDirect3DDevice9* operator->() const { return device_.Get(); }
    IDirect3DDevice9* Get() const { return device_.Get(); }
    TSoftwareBackBuffer BackBuffer() const;

    // The pixel at (x, y) as 0xFFRRGGBB (16-bit channels widened) and as stored.
    uint32_t Argb(int32_t x, int32_t y) const { return BackBuffer().Argb(x, y); }
    uint32_t Raw(int32_t x, int32_t y) const { return BackBuffer().Raw(x, y); }

    // Draws a fan of solid-colour vertices; returns the result of DrawPrimitiveUP.
    HRESULT FillFan(const std::vector<TXyzrhwColor>& v);
    HRESULT FillFan(std::initializer_list<TXyzrhwColor> v) { return FillFan(std::vector(v)); }
    HRESULT TexFan(const std::vector<TXyzrhwColorTex>& v);

    // A width x height A8R8G8B8 (or X8R8G8B8) texture whose level 0 holds texels row by row.
    ComRef<IDirect3DTexture9> MakeTexture(UINT width, UINT height,
                                          const std::vector<uint32_t>& texels,
                                          D3DFORMAT format = D3DFMT_A8R8G8B8);
    // The 1:1 quad of the tile (srcX, srcY, w, h) of a texW x texH texture at (x, y), built with
    // the -0.5 offset.
    static std::vector<TXyzrhwColorTex> SpriteQuad(int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                                   int32_t w, int32_t h, int32_t texW, int32_t texH,
                                                   uint32_t color = 0xFFFFFFFFu);

    // Sets the states the library sets up once: modulate, linear filtering, no culling.
    void SetLibraryStates();

    TWindow& Window() { return window_; }

  private:
    TWindow window_;
    ComRef<IDirect3D9> d3d_;
    ComRef<IDirect3DDevice9> device_;
};

// A point snapped the way vertices are: 1/256 pixel, rounded to nearest, halves to even.
struct TSubPixelPoint {
    int64_t X, Y;
};
TSubPixelPoint SnapPoint(float x, float y);

// True when the centre of pixel (x, y) lies inside the convex polygon (either winding) under the
// top-left rule. Evaluated directly for the one pixel, in 64-bit integers.
bool CentreCovered(const std::vector<TSubPixelPoint>& polygon, int32_t x, int32_t y);

// round(x) for the expectations of the colour tests, computed in double precision.
uint32_t RoundDiv(uint64_t numerator, uint64_t denominator);

// A blend factor of one 8-bit channel as Direct3D defines it: s and d the channel's source and
// destination, a the source alpha, da the destination alpha (255 on a target without alpha). For
// the alpha channel itself s, d and a are the alphas.
uint32_t BlendFactorValue(DWORD code, uint32_t s, uint32_t d, uint32_t a, uint32_t da = 255);

// The pixels of a surface, read back through a system-memory copy: rows of raw 16- or 32-bit
// pixels.
struct TReadBack {
    int32_t Width = 0, Height = 0, BytesPerPixel = 0;
    std::vector<uint8_t> Bytes;

    uint32_t Raw(int32_t x, int32_t y) const;
};
TReadBack ReadBack(IDirect3DDevice9* d, IDirect3DSurface9* target);

// A w x h render-target texture of the format, and its surface.
ComRef<IDirect3DTexture9> MakeTarget(IDirect3DDevice9* d, UINT w, UINT h, D3DFORMAT format);
ComRef<IDirect3DSurface9> LevelOf(IDirect3DTexture9* t);
