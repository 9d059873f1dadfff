#pragma once
// Texel-exact rectangles: axis-aligned quads whose pixels each sample one texel at its very centre
// (a sprite drawn 1:1 with the -0.5 offset). Their rows are copies of the texture's rows converted
// to the back-buffer format, or blends of the texels themselves, with the pixels the general path
// gives.
#include "platform/d3d9/primitive_shading.h"
#include "platform/d3d9/rasterizer.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

// Draws the covered rectangle r of the primitive when it is texel-exact under an untinted stage:
// every pixel (x, y) samples texel (k + x, m + y) at its centre (weight 0 in both directions),
// which the point and the bilinear filter both return unchanged. False, with nothing drawn,
// otherwise.
bool DrawTexelRect(const TPrimitiveShading& sh, const TPixelRect& r, TSurface& target,
                   TSoftwareDrawStats& stats);

}  // namespace soft3d
