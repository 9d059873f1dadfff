#pragma once
// What the specialised span routines read: the state of one primitive boiled down once to
// constants, so that the loops over pixels hold no branch on the pipeline state. The routines
// give the bytes of the general span (span_general.h) for every pixel.
#include <cstdint>

#include "platform/d3d9/attribute_plane.h"
#include "platform/d3d9/primitive_shading.h"
#include "platform/d3d9/surface.h"
#include "platform/pixels/pixel_pack.h"

namespace soft3d {

// The most lanes of any instruction set's span routines (AVX-512: 16 of 32 bits).
inline constexpr int kMostLanes = 16;

// A tracked value is split below its 1/256 steps: the high part counts those steps (texel index
// and bilinear weight), the low part holds the kTrackLowBits under them.
inline constexpr int kTrackLowBits = kBelowWeightBits;
inline constexpr uint32_t kTrackLowMask = (uint32_t{1} << kTrackLowBits) - 1;

// One value tracked across a span: u = plane + Offset in 32.32 fixed point, held per pixel as
// u >> 24 (32 bits) and u mod 2^24, so 32-bit lanes step it exactly. For a texel axis the top
// bits give the texel index and the next 8 the bilinear weight.
struct TSpanTrack {
    TPlane Plane{};
    int64_t Offset = 0;
    // WRAP axes keep u in [0, Period), Period = size x 2^32: u >> 24 stays in [0, 256 x size), so
    // texel indices need no division. 0 for values that are not wrapped.
    int64_t Period = 0;
    int64_t StepMod = 0;  // Plane.Dx mod Period
    // k steps along x (k = 0..kMostLanes; mod Period for WRAP) split as u is: the offsets of the
    // lanes from the first, and (k = lanes) the step of a whole group. Set by SetLaneSteps.
    uint32_t LaneHi[kMostLanes + 1] = {}, LaneLo[kMostLanes + 1] = {};
};

// Fills the lane offsets of a track whose Plane, Period and StepMod are set.
void SetLaneSteps(TSpanTrack& track);

// One texel axis: how the index i and the index i + 1 of the second tap come into the texture.
// CLAMP: min(max(i, 0), MaxIndex); WRAP: i is in [0, size) already, i + 1 = size becomes 0.
struct TSpanAxis {
    TSpanTrack Track;
    int32_t PeriodHi = 0x7FFFFFFF;  // 256 x size for WRAP: where u >> 24 starts over
    int32_t MaxIndex = 0;           // size - 1
    int32_t OverIndex = 0;          // what i + 1 > MaxIndex becomes: 0 (WRAP) or MaxIndex (CLAMP)
};

struct TSpanJob;
using TSpanFn = void (*)(const TSpanJob& job, TSurface& target, int32_t y, int32_t x0, int32_t x1);

struct TSpanJob {
    const TPrimitiveShading* Shading = nullptr;
    TSpanFn Fallback = nullptr;  // the general span, for spans whose values leave 32 bits

    const uint32_t* Texels = nullptr;
    int32_t TexWidth = 0;
    uint32_t TexelOr = 0;  // 0xFF000000 for X8R8G8B8 textures
    TSpanAxis U, V;

    // Texture stage 0 as texel x diffuse per channel, rounded once: a channel the stage takes
    // from the diffuse colour alone has its texel forced to 255, and the other way round, so the
    // selections are modulations by 255 (exact).
    uint32_t TexelForce = 0;
    uint32_t DiffuseForce = 0;
    uint32_t Diffuse = 0xFFFFFFFFu;  // constant diffuse colour, DiffuseForce included
    TSpanTrack Channel[4];           // interpolated diffuse A, R, G, B (offset: rounding)

    // The alpha test on the exact stage alpha (texel alpha x diffuse alpha, 255-scaled): passes
    // when the comparison with Ref255 comes out in a set mask (all ones) or not at all (0).
    uint32_t PassLess = ~0u, PassEqual = ~0u, PassGreater = ~0u;
    int32_t Ref255 = 0;

    // The general blend: each factor as (source colour & Color) | (source alpha & Alpha) |
    // (destination colour & Dest) | (destination alpha & DestAlpha, targets with alpha only),
    // then ^ Invert, masks of all ones or none; BlendOp a D3DBLENDOP code.
    struct TFactorMasks {
        uint32_t Color = 0, Alpha = 0, Dest = 0, Invert = 0, DestAlpha = 0;
    };
    TFactorMasks SrcFactor, DestFactor;
    uint32_t BlendOp = D3DBLENDOP_ADD;
};

// The texel rows of one destination row of an unrotated scaled rectangle: every pixel of the row
// samples the same two texel rows with the same vertical weight, and column x the texel columns
// Col0[x], Col1[x] with weight ColW[x] (0 for POINT), the weight in both 16-bit halves of its
// word. The three tables hold at least kMostLanes more entries than the row has pixels, zeros, so
// that whole groups of lanes can be read.
struct TRowTaps {
    const uint32_t* Row0 = nullptr;
    const uint32_t* Row1 = nullptr;
    uint32_t WeightV = 0;
    int32_t ColumnMin = 0, ColumnMax = 0;  // the texel columns the pixels read
    const int32_t* Col0 = nullptr;
    const int32_t* Col1 = nullptr;
    const uint32_t* ColW = nullptr;
    // Per group of 8 pixels (x / 8): the lowest texel column they read when all their columns lie
    // within 16 of it, else -1.
    const int32_t* GroupLow = nullptr;
    // 2 x texture width + 16 words for the vertically filtered texels: the R/B sums, then the A/G
    // sums, then 16 words that may be read, never used.
    uint32_t* Scratch = nullptr;
};
// Shades count pixels from out along one destination row.
using TRowFn = void (*)(const TSpanJob& job, const TRowTaps& taps, uint8_t* out, int32_t count);

// The routines of one instruction set, indexed by SpanRoutineIndex: one per target format
// (pix::TPixelFormat), filter, tint and blend kind.
inline constexpr int kFormatKinds = pix::kPixelFormats;
inline constexpr int kTintKinds = 3;  // none (diffuse white), constant, interpolated
// The blend: none (SRCBLEND ONE, DESTBLEND ZERO, ADD), alpha blending (SRCALPHA, INVSRCALPHA,
// ADD), any other factors and operation.
inline constexpr int kBlendKinds = 3;
inline constexpr int kSpanBlendNone = 0, kSpanBlendAlpha = 1, kSpanBlendGeneral = 2;
inline constexpr int kRoutineCount = kFormatKinds * 2 * kTintKinds * kBlendKinds;

constexpr int SpanRoutineIndex(pix::TPixelFormat format, bool linear, int tint, int blend) {
    return ((static_cast<int>(format) * 2 + (linear ? 1 : 0)) * kTintKinds + tint) * kBlendKinds +
           blend;
}

struct TSpanRoutines {
    TSpanFn Span[kRoutineCount];
    TRowFn Row[kRoutineCount];  // null for interpolated diffuse
};

// One table per instruction set, each from its own translation unit.
const TSpanRoutines& ScalarSpanRoutines();
const TSpanRoutines& Sse2SpanRoutines();
const TSpanRoutines& Avx2SpanRoutines();
const TSpanRoutines& Avx512SpanRoutines();

}  // namespace soft3d
