#pragma once
// StretchRect's pixels: a rectangle of one surface scaled into a rectangle of another. Each
// destination pixel centre is mapped into the source rectangle; POINT takes the pixel containing
// it, LINEAR filters the four around it with 8-bit weights like the sampler, clamped to the
// source rectangle, so nothing outside it is read. Pixels convert between formats by widening
// and rounding like every write to a target.
#include "platform/d3d9/surface.h"

namespace soft3d {

// Both rectangles are non-empty and lie inside their surfaces; src and dst are not the same.
void StretchSurface(const TSurface& src, const RECT& srcRect, TSurface& dst, const RECT& dstRect,
                    bool linear);

}  // namespace soft3d
