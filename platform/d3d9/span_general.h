#pragma once
// The general span: every pixel goes through sampling, texture stage 0, the alpha test and the
// blend one by one. Every fast path gives the pixels this gives.
#include <cstdint>

#include "platform/d3d9/primitive_shading.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

// Shades columns [x0, x1) of row y.
void ShadeSpanGeneral(const TPrimitiveShading& sh, TSurface& target, int32_t y, int32_t x0,
                      int32_t x1);

// Draws the constant source colour src over columns [x0, x1) of row y through the blend.
void BlendSpanSolid(const TPipeline& p, uint32_t src, TSurface& target, int32_t y, int32_t x0,
                    int32_t x1);

}  // namespace soft3d
