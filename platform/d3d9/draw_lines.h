#pragma once
// The lines of one DrawPrimitiveUP call (D3DPT_LINELIST, D3DPT_LINESTRIP), drawn into the target.
//
// A line lights the pixels whose diamond, the points within |dx| + |dy| < 1/2 of the pixel's
// centre, it leaves: it passes through the diamond and its end point lies outside it. With
// D3DRS_LASTPIXEL (the default) the pixel of the last point is lit too, once for a strip and once
// for each line of a list, unless the line has lit it already. Ends snap to 1/256 pixel as
// triangle vertices do. Colour and texel coordinates are interpolated along the major axis from
// the ends as given, and every pixel goes through texture stage 0, the alpha test and the blend
// as a triangle's does.
#include <cstdint>

#include "platform/d3d9/pipeline.h"
#include "platform/d3d9/rasterizer.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

// Draws, in the rows of band, count lines of a list or a strip laid out as the pipeline says. The
// pixels are counted as general pixels in stats.
void DrawLines(const TPipeline& p, TSurface& target, TRowBand band, TSoftwareDrawStats& stats,
               D3DPRIMITIVETYPE type, uint32_t count, const uint8_t* vertices);

}  // namespace soft3d
