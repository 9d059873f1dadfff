// The specialised span routines one pixel at a time, in plain scalar code.
#include "platform/d3d9/simd/span_kernel.h"

namespace soft3d {

const TSpanRoutines& ScalarSpanRoutines() {
    return RoutinesOf<1>();
}

}  // namespace soft3d
