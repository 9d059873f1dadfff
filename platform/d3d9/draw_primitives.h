#pragma once
// The triangles of one DrawPrimitiveUP call, drawn into the back buffer.
#include <cstdint>

#include "platform/d3d9/pipeline.h"
#include "platform/d3d9/software_device.h"
#include "platform/d3d9/surface.h"

namespace soft3d {

// Draws count triangles of a D3DPT_TRIANGLEFAN or D3DPT_TRIANGLELIST whose vertices are laid out
// as the pipeline says. With fastPaths false every triangle takes the general per-pixel path;
// the pixels are the same either way. The spans drawn are counted in stats.
void DrawTriangles(const TPipeline& p, TSurface& target, bool fastPaths, TSoftwareDrawStats& stats,
                   D3DPRIMITIVETYPE type, uint32_t count, const uint8_t* vertices);

}  // namespace soft3d
