// WebAssembly has neither SSE2 nor AVX2: the browser build asks no CPU for them and runs the
// scalar spans. These two names, which the dispatch never picks there, stand for the scalar
// routines, so the page carries one set of span routines instead of three.
#include "platform/d3d9/span_job.h"

namespace soft3d {

const TSpanRoutines& Sse2SpanRoutines() {
    return ScalarSpanRoutines();
}

const TSpanRoutines& Avx2SpanRoutines() {
    return ScalarSpanRoutines();
}

}  // namespace soft3d
