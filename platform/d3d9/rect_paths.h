#pragma once
// Axis-aligned rectangles: a quad whose snapped corners make a rectangle covers whole columns of
// whole rows, found without walking edges.
#include <algorithm>
#include <cstdint>

#include "platform/d3d9/rasterizer.h"

namespace soft3d {

// True when the four corners, in fan order, make an axis-aligned rectangle.
inline bool IsAxisAlignedRect(const TSnapped q[4]) {
    return (q[0].Y == q[1].Y && q[1].X == q[2].X && q[2].Y == q[3].Y && q[3].X == q[0].X) ||
           (q[0].X == q[1].X && q[1].Y == q[2].Y && q[2].X == q[3].X && q[3].Y == q[0].Y);
}

// The covered pixels of the axis-aligned rectangle q in the columns [0, width) of band. Inlined
// always: it is a handful of instructions on the path of every tile of the maze.
inline __attribute__((always_inline)) TPixelRect AxisAlignedRectCoverage(const TSnapped q[4],
                                                                         int32_t width,
                                                                         TRowBand band) {
    return RectCoverage(std::min(q[0].X, q[2].X), std::min(q[0].Y, q[2].Y),
                        std::max(q[0].X, q[2].X), std::max(q[0].Y, q[2].Y), width, band);
}

// Calls emit(y, x0, x1) for every row of the non-empty rectangle r, top to bottom, as
// RasterizeConvex does for a polygon.
template <class Emit>
void RasterizeRect(const TPixelRect& r, Emit&& emit) {
    for (int32_t y = r.Y0; y < r.Y1; ++y) emit(y, r.X0, r.X1);
}

}  // namespace soft3d
