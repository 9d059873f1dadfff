#pragma once
// The choice of span routine: once per primitive, from its pipeline state and the target's
// format, among routines specialised to that state (scalar, SSE2, AVX2 or AVX-512, the best the
// CPU has)
// or the general span where no specialised routine covers the state.
#include <cstdint>

#include "platform/d3d9/span_job.h"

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

// Fills *job for the primitive; false when no specialised routine covers its state. *index is
// the routine's place in TSpanRoutines.
bool MakeSpanJob(const TPrimitiveShading& sh, D3DFORMAT format, TSpanJob* job, int* index);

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
