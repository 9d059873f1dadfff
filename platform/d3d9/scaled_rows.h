#pragma once
// Unrotated scaled rectangles, drawn row by row: along a row only the texel column changes, by a
// constant step, so the texel columns and weights of the pixels are worked out once per
// rectangle and the two texel rows and their weight once per row.
#include "platform/d3d9/primitive_shading.h"
#include "platform/d3d9/rasterizer.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

// Draws the covered pixels r of a rectangle whose texel coordinate s changes only along x and t
// only along y, with the bytes of the general span. False, with nothing drawn, when the
// rectangle is not such a one or no specialised routine covers its state. The pixels drawn are
// counted in stats.
bool DrawScaledRows(const TPrimitiveShading& sh, TSurface& target, const TPixelRect& r,
                    TSoftwareDrawStats& stats);

}  // namespace soft3d
