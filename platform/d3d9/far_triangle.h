#pragma once
// Coverage of triangles reaching beyond kWideRange, exact at any float coordinate. Each edge
// function is evaluated in 320-bit integers at the pixel centres themselves: on every row, each
// edge's first or last covered column is found by a binary search over the target's columns on
// the sign of the edge function, so no division rounds and no clipped vertex moves an edge. The
// rule is that of RasterizeConvex: a centre exactly on an edge counts for left edges and for top
// edges only.
#include <algorithm>
#include <cmath>
#include <cstdint>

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

namespace detail {

// The edge from a to b in the clockwise order on one row, as G(x) = E - (kept ? 0 : 1) at the
// centre of column x, where E(X, Y) = dx (Y - a.Y) - dy (X - a.X) is positive inside and kept
// says whether a centre on the edge counts: the centre is inside when G(x) >= 0.
class TFarEdge {
  public:
    TFarEdge(const TFarPoint& a, const TFarPoint& b, int32_t y) {
        const TFarInt dx = b.X - a.X, dy = b.Y - a.Y;
        const TFarInt zero;
        slope_ = dy.Sign();
        const bool kept = slope_ < 0 || (slope_ == 0 && dx > zero);  // left or top
        const TFarInt subPixels(kSubPixels);
        atColumn0_ = dx * (subPixels * TFarInt(y) - a.Y) + dy * a.X - TFarInt(kept ? 0 : 1);
        perColumn_ = subPixels * dy;
        perRow_ = subPixels * dx;
    }

    // Narrows the columns [*x0, *x1) of the current row to those inside this edge.
    void Narrow(int32_t* x0, int32_t* x1) const {
        if (slope_ == 0) {
            if (atColumn0_.Sign() < 0) *x1 = *x0;
            return;
        }
        // G grows to the right of a left edge (dy < 0) and falls to the right of a right edge:
        // searched is the first column inside a left edge, or the first outside a right edge.
        int32_t lo = *x0, hi = *x1;
        const bool leftEdge = slope_ < 0;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            const bool inside = (atColumn0_ - perColumn_ * TFarInt(mid)).Sign() >= 0;
            if (inside == leftEdge)
                hi = mid;
            else
                lo = mid + 1;
        }
        if (leftEdge)
            *x0 = lo;
        else
            *x1 = lo;
    }

    void StepRow() { atColumn0_ = atColumn0_ + perRow_; }

  private:
    TFarInt atColumn0_, perColumn_, perRow_;
    int slope_;  // the sign of dy
};

}  // namespace detail

// Calls emit(y, x0, x1) for every row y in [yBegin, yEnd), top to bottom, in which the triangle
// v[0..3) covers the columns [x0, x1) of a target width columns wide (clipped to it, never
// empty). The triangle must run clockwise on the screen with a non-zero area. The rows at the
// bottom-most y hold no covered centre: each lies on a right edge or a bottom edge.
template <class Emit>
void RasterizeFarTriangle(const TFarPoint* v, int32_t width, int32_t yBegin, int32_t yEnd,
                          Emit&& emit) {
    // Only the rows from the top-most y down to, not including, the bottom-most y can be covered.
    const TFarInt top = std::min({v[0].Y, v[1].Y, v[2].Y});
    const TFarInt bottom = std::max({v[0].Y, v[1].Y, v[2].Y});
    const auto firstRowFrom = [&](const TFarInt& limit) {  // the first row y with 256 y >= limit
        int32_t lo = yBegin, hi = yEnd;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (TFarInt(int64_t{mid} * kSubPixels) >= limit)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const int32_t firstRow = firstRowFrom(top), endRow = firstRowFrom(bottom);
    if (width <= 0 || firstRow >= endRow) return;
    detail::TFarEdge edges[3] = {
        {v[0], v[1], firstRow}, {v[1], v[2], firstRow}, {v[2], v[0], firstRow}};
    for (int32_t y = firstRow; y < endRow; ++y) {
        int32_t x0 = 0, x1 = width;
        for (const detail::TFarEdge& e : edges)
            if (x0 < x1) e.Narrow(&x0, &x1);
        if (x0 < x1) emit(y, x0, x1);
        for (detail::TFarEdge& e : edges) e.StepRow();
    }
}

}  // namespace soft3d
