#pragma once
// The drawing set-up derived from the device's states, its vertex format and the texture of stage
// 0. The device rebuilds it only when one of those changes, so a draw starts from it at no cost.
#include <array>
#include <cstdint>

#include "platform/d3d9/device_states.h"
#include "platform/d3d9/sampler.h"
#include "platform/d3d9/texture.h"

namespace soft3d {

// Where a texture stage argument comes from.
enum class TArgSource : uint8_t { Diffuse, Texture, Constant };

struct TStageArg {
    TArgSource Source = TArgSource::Diffuse;
    bool Complement = false;      // D3DTA_COMPLEMENT: 255 - x
    bool AlphaReplicate = false;  // D3DTA_ALPHAREPLICATE: the alpha in every channel
    uint32_t Constant = 0;        // the value of a Constant source (ARGB)
};

struct TStageOp {
    uint32_t Op = D3DTOP_DISABLE;
    TStageArg Arg1;
    TStageArg Arg2;
};

struct TPipeline {
    // Vertex layout of the current vertex format. Only pre-transformed positions (XYZRHW) with an
    // optional diffuse colour and one optional pair of texture coordinates are drawn. The device
    // also clears LayoutValid while the texture of stage 0 is its render target.
    bool LayoutValid = false;
    uint32_t Stride = 0;
    int32_t DiffuseOffset = -1;  // -1: no diffuse colour, the vertices are opaque white
    int32_t TexOffset = -1;      // -1: no texture coordinates, (0, 0) is used

    // Texture stage 0 (later stages are not drawn).
    bool StageDisabled = false;  // COLOROP DISABLE: the diffuse colour and alpha are drawn as is
    TStageOp Color;
    TStageOp Alpha;
    bool ReadsTexture = false;   // some argument of the stage reads the texture
    bool ReadsDiffuse = false;   // some argument of the stage reads the diffuse colour
    bool OutputIsTexel = false;  // with an opaque white diffuse colour the stage gives the texel
    TSoftwareTexture* Texture = nullptr;  // stage 0; the device holds the reference
    TSamplerSetup Sampler;

    bool AlphaTest = false;
    uint32_t AlphaFunc = D3DCMP_ALWAYS;
    uint32_t AlphaRef255 = 0;  // ALPHAREF x 255, in the scale of exact alpha products
    // With the alpha test on: whether a stage alpha of a x 255 passes, for each 8-bit a (the
    // alpha of an untinted texel).
    std::array<bool, 256> AlphaPasses{};
    bool Blend = false;
    uint32_t SrcBlend = D3DBLEND_ONE;
    uint32_t DestBlend = D3DBLEND_ZERO;
    uint32_t BlendOp = D3DBLENDOP_ADD;  // an operation without a meaning is drawn as ADD

    // The viewport: what is drawn stays in columns [ViewX0, ViewX1) and rows [ViewY0, ViewY1),
    // within the target.
    int32_t ViewX0 = 0, ViewY0 = 0;
    int32_t ViewX1 = INT32_MAX, ViewY1 = INT32_MAX;

    uint32_t CullMode = D3DCULL_CCW;
    bool FlatShading = false;
    bool LastPixel = true;  // a line strip or list lights the pixel of its last point
};

// True for the vertex formats that are drawn; the layout then goes to *pipeline.
bool DecodeVertexFormat(DWORD fvf, TPipeline* pipeline);

TPipeline BuildPipeline(const TDeviceStates& states, DWORD fvf, TSoftwareTexture* texture0);

}  // namespace soft3d
