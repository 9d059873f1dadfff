// The specialised span routines sixteen pixels at a time with AVX-512. This file alone is built
// with -mavx512f -mavx512bw -mavx512vl -mavx512dq, and its code runs only after the CPU was asked
// whether it has all four.
#include "platform/d3d9/simd/span_kernel.h"

namespace soft3d {

const TSpanRoutines& Avx512SpanRoutines() {
    return RoutinesOf<16>();
}

}  // namespace soft3d
