#pragma once
// The choice of span routine: once per primitive, from its pipeline state and the target's
// format, among routines specialised to that state (scalar, SSE2, AVX2 or AVX-512, the best the
// CPU has)
// or the general span where no specialised routine covers the state.
#include <cstdint>

#include "platform/d3d9/span_job.h"
#include "platform/pixels/pixel_pack.h"

namespace soft3d {

enum class TSimdLevel : uint8_t { Scalar, Sse2, Avx2, Avx512 };
inline constexpr int kSimdLevels = 4;

// The instruction set of the specialised routines: at start the best the CPU has, or the one the
// environment variable MAZE_SIMD names (scalar, sse2, avx2, avx512) if the CPU has it.
TSimdLevel SimdLevel();
// False (and no change) when the CPU lacks the instruction set.
bool SetSimdLevel(TSimdLevel level);

// Pixels given to each kind of routine since start. OutOfRange counts the spans a specialised
// routine handed to the general span because their values did not fit its 32-bit lanes.
struct TSpanCounts {
    uint64_t Span[kSimdLevels] = {};  // specialised spans, by instruction set
    uint64_t Row[kSimdLevels] = {};   // rows of unrotated scaled rectangles, by instruction set
    uint64_t General = 0;             // states no specialised routine covers
    uint64_t OutOfRange = 0;
};
TSpanCounts SpanCounts();
void CountRowPixels(TSimdLevel level, uint64_t pixels);

// The states the specialised routines cover, named as their paths. A routine is one row of
// kSpanBlendPaths (blending off counts as "replace") for one filter (POINT, LINEAR), one tint
// (none: diffuse white; one constant colour; colours interpolated) and one target format (every
// pix::TPixelFormat). Every routine takes texture stage 0's colour and its alpha each as the texel,
// the diffuse colour or their MODULATE, one of kSpanAddressModes on each axis, any alpha test, and
// textures of at most kSpanMaxTextureSide texels a side (2^30 in all). Other states take the
// general span.
struct TSpanBlendPath {
    const char* Name;
    int Kind;         // kSpanBlendNone, kSpanBlendAlpha or kSpanBlendGeneral
    bool AnyFactors;  // any SRCBLEND, DESTBLEND and BLENDOP, else the three below
    uint32_t Src, Dest, Op;
};
inline constexpr TSpanBlendPath kSpanBlendPaths[] = {
    {"replace", kSpanBlendNone, false, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD},
    {"alpha", kSpanBlendAlpha, false, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
    {"any factors and operation", kSpanBlendGeneral, true, 0, 0, 0},
};
inline constexpr uint32_t kSpanAddressModes[] = {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP};
inline constexpr int32_t kSpanMaxTextureSide = 1 << 16;

// Fills *job for the primitive; false when no specialised routine covers its state. *index is
// the routine's place in TSpanRoutines.
bool MakeSpanJob(const TPrimitiveShading& sh, pix::TPixelFormat format, TSpanJob* job, int* index);

const TSpanRoutines& RoutinesFor(TSimdLevel level);

// The span routine of one primitive, chosen when made.
class TSpanShader {
  public:
    // specialised false: always the general span.
    TSpanShader(const TPrimitiveShading& sh, const TSurface& target, bool specialised = true);
    // Adds the pixels shaded to the counts once, not span by span.
    ~TSpanShader();
    TSpanShader(const TSpanShader&) = delete;
    TSpanShader& operator=(const TSpanShader&) = delete;

    // Shades columns [x0, x1) of row y.
    void operator()(TSurface& target, int32_t y, int32_t x0, int32_t x1) const;

  private:
    TSpanJob job_;
    TSpanFn fn_;
    int counter_;                  // which count the spans go to
    mutable uint64_t pixels_ = 0;  // shaded so far, not yet counted
};

}  // namespace soft3d
