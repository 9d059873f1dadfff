// WebAssembly has neither SSE2, AVX2 nor AVX-512: the browser build asks no CPU for them and runs
// the scalar spans. These three names, which the dispatch never picks there, stand for the scalar
// routines, so the page carries one set of span routines instead of three.
#include "platform/d3d9/span_job.h"

namespace soft3d {

const TSpanRoutines& Sse2SpanRoutines() {
    return ScalarSpanRoutines();
}

const TSpanRoutines& Avx2SpanRoutines() {
    return ScalarSpanRoutines();
}

const TSpanRoutines& Avx512SpanRoutines() {
    return ScalarSpanRoutines();
}

}  // namespace soft3d
