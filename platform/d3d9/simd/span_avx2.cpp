// The specialised span routines eight pixels at a time with AVX2. This file alone is built with
// -mavx2, and its code runs only after the CPU was asked whether it has AVX2.
#include "platform/d3d9/simd/span_kernel.h"

namespace soft3d {

const TSpanRoutines& Avx2SpanRoutines() {
    return RoutinesOf<8>();
}

}  // namespace soft3d
