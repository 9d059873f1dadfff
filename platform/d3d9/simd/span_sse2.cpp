// The specialised span routines four pixels at a time in the SSE2 registers every x86-64 CPU has.
#include "platform/d3d9/simd/span_kernel.h"

namespace soft3d {

const TSpanRoutines& Sse2SpanRoutines() {
    return RoutinesOf<4>();
}

}  // namespace soft3d
