// WebAssembly has no SSE2, AVX2 or AVX-512. Built with -msimd128, the page runs the 4-lane span
// routines in WebAssembly's 128-bit SIMD under the name of the 4-lane set (Sse2SpanRoutines), and
// the dispatch picks them there; the two wider names, which it never picks, stand for them.
// Without -msimd128 all three stand for the scalar routines.
#if defined(__wasm_simd128__)
#include "platform/d3d9/simd/span_kernel.h"
#else
#include "platform/d3d9/span_job.h"
#endif

namespace soft3d {

const TSpanRoutines& Sse2SpanRoutines() {
#if defined(__wasm_simd128__)
    return RoutinesOf<4>();
#else
    return ScalarSpanRoutines();
#endif
}

const TSpanRoutines& Avx2SpanRoutines() {
    return Sse2SpanRoutines();
}

const TSpanRoutines& Avx512SpanRoutines() {
    return Sse2SpanRoutines();
}

}  // namespace soft3d
