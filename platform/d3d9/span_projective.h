#pragma once
// The span of a primitive whose vertices differ in RHW: texel coordinates and colour channels
// interpolated perspective-correctly, then every pixel through sampling, texture stage 0, the
// alpha test and the blend as in the general span.
#include <cstdint>

#include "platform/d3d9/primitive_shading.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

// Shades columns [x0, x1) of row y of a primitive marked Perspective.
void ShadeSpanProjective(const TPrimitiveShading& sh, TSurface& target, int32_t y, int32_t x0,
                         int32_t x1);

}  // namespace soft3d
