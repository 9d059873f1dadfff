#pragma once
// Coverage of triangles reaching beyond kWideRange, exact at any float coordinate. Each edge
// function is evaluated in 320-bit integers at the pixel centres themselves: on every row, each
// edge's first or last covered column is found by a binary search over the target's columns on
// the sign of the edge function, so no division rounds and no clipped vertex moves an edge. The
// rule is that of RasterizeConvex: a centre exactly on an edge counts for left edges and for top
// edges only.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/d3d9/rasterizer.h"
#include "platform/d3d9/wide_integer.h"

namespace soft3d {

struct TFarPoint {
    TFarInt X, Y;  // 1/256 pixel
};

// v x 256 rounded to nearest, halves to even; v finite with |v| < 2^128 (any float).
inline TFarInt SnapFarCoordinate(double v) {
    return TFarInt::FromIntegral(std::nearbyint(v * static_cast<double>(kSubPixels)));
}

// Twice the signed area of triangle abc: positive when a, b, c run clockwise on the screen.
inline TFarInt FarDoubledArea(const TFarPoint& a, const TFarPoint& b, const TFarPoint& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
}

// One covered row: columns [X0, X1) of row Y.
struct TFarRow {
    int32_t Y, X0, X1;
};

// The rows y in [yBegin, yEnd), top to bottom, in which the triangle v[0..3) covers some columns
// of a target width columns wide, with those columns (clipped to it, never empty), in rows
// (emptied first). The triangle must run clockwise on the screen with a non-zero area. The rows
// at the bottom-most y hold no covered centre: each lies on a right edge or a bottom edge.
void FarTriangleRows(const TFarPoint* v, int32_t width, int32_t yBegin, int32_t yEnd,
                     std::vector<TFarRow>& rows);

// Calls emit(y, x0, x1) for the rows FarTriangleRows finds. The search is compiled once, not
// once per kind of span: such triangles are rare.
template <class Emit>
void RasterizeFarTriangle(const TFarPoint* v, int32_t width, int32_t yBegin, int32_t yEnd,
                          Emit&& emit) {
    std::vector<TFarRow> rows;
    FarTriangleRows(v, width, yBegin, yEnd, rows);
    for (const TFarRow& r : rows) emit(r.Y, r.X0, r.X1);
}

}  // namespace soft3d
