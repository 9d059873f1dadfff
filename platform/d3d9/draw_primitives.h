#pragma once
// The triangles of one DrawPrimitiveUP call, drawn into the back buffer.
//
// Which path draws what; every path gives the pixels of the general span:
//   primitive and states                                          path             file
//   a vertex beyond +-2^21 pixels                                 guarded triangle draw_primitives
//   fan of two triangles making one convex quad, equal planes     merged quad      draw_primitives
//     whose snapped corners make an axis-aligned rectangle        rectangle rows   rect_paths
//     ... texel-exact, untinted texels, blend off                 1:1 texel copy   texel_copy_paths
//     ... texel-exact, untinted texels, blend on                  1:1 texel blend  texel_copy_paths
//   no texel read, constant diffuse, blend off or blind to target solid fill       draw_primitives
//   no texel read, constant diffuse, blend reads the target       solid blend      span_general
//   anything else                                                 general span     span_general
// The spans of every primitive are routed in one function, TDrawer::Shade (draw_primitives.cpp).
#include <cstdint>

#include "platform/d3d9/pipeline.h"
#include "platform/d3d9/rasterizer.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

// Draws, in the rows of band, count triangles of a D3DPT_TRIANGLEFAN or D3DPT_TRIANGLELIST whose
// vertices are laid out as the pipeline says (or count lines of a D3DPT_LINELIST or
// D3DPT_LINESTRIP, handed to DrawLines). With fastPaths false every triangle takes the
// general per-pixel path; the pixels are the same either way, and the same whether the target is
// drawn whole or band by band (a path may be chosen per band, so the counts by path may differ).
// The spans drawn are counted in stats.
void DrawTriangles(const TPipeline& p, TSurface& target, TRowBand band, bool fastPaths,
                   TSoftwareDrawStats& stats, D3DPRIMITIVETYPE type, uint32_t count,
                   const uint8_t* vertices);

}  // namespace soft3d
