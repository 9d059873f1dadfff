#pragma once
// The records that cross the device contract: colours, points, vertices and the texture record.
#include <cstddef>
#include <cstdint>

#include "platform/d3d9/com_ref.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_types.h"

// 32-bit colour, alpha in bits 24-31, red 16-23, green 8-15, blue 0-7. 0xFF000000 is opaque black.
using TArgb = uint32_t;

struct TFloatPoint {
    float X;
    float Y;
};

// Pre-transformed vertices, handed to Direct3D exactly as laid out.
struct TColorVertex {
    float X, Y, Z, RHW;
    TArgb Color;
};
struct TTexVertex {
    float X, Y, Z, RHW;
    float U, V;
};
struct TTexColorVertex {
    float X, Y, Z, RHW;
    TArgb Color;
    float U, V;
};

static_assert(sizeof(TFloatPoint) == 8);
static_assert(sizeof(TColorVertex) == 20 && offsetof(TColorVertex, Color) == 16);
static_assert(sizeof(TTexVertex) == 24 && offsetof(TTexVertex, U) == 16 &&
              offsetof(TTexVertex, V) == 20);
static_assert(sizeof(TTexColorVertex) == 28 && offsetof(TTexColorVertex, Color) == 16 &&
              offsetof(TTexColorVertex, U) == 20 && offsetof(TTexColorVertex, V) == 24);

// Vertex format codes of the three records.
inline constexpr DWORD FVF_COLORVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;                   // 0x44
inline constexpr DWORD FVF_TEXVERTEX = D3DFVF_XYZRHW | D3DFVF_TEX1;                        // 0x104
inline constexpr DWORD FVF_TEXCOLORVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 0x144
static_assert(FVF_COLORVERTEX == 0x44 && FVF_TEXVERTEX == 0x104 && FVF_TEXCOLORVERTEX == 0x144);

// One texture. The image occupies the top-left Width x Height texels of the TexWidth x TexHeight
// texture; texture coordinates are taken against the allocated size.
struct TTextureInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t TexWidth = 0;
    int32_t TexHeight = 0;
    uint32_t Format = 0;  // D3DFORMAT code
    ComRef<IDirect3DTexture9> Texture;
};
using PTextureInfo = TTextureInfo*;
