#pragma once
// Which pixels a polygon covers. A pixel is covered when its centre, the integer point (x, y),
// lies inside; a centre exactly on an edge counts for left edges and for top edges (an edge is
// "top" when it is horizontal with the polygon below it). Vertices are snapped to 1/256 pixel and
// edges are evaluated exactly in 64-bit integers, for vertices up to kExactRange pixels from the
// origin. Coverage is clipped to the target before any row is stepped.
#include <algorithm>
#include <cstdint>

namespace soft3d {

inline constexpr int kSubPixelBits = 8;
inline constexpr int64_t kSubPixels = 1 << kSubPixelBits;
// Vertices within +-2^21 pixels keep edge products below 2^62.
inline constexpr double kExactRange = 2097152.0;
inline constexpr int kMaxPolygon = 8;

struct TSnapped {
    int64_t X, Y;  // 1/256 pixel
    friend bool operator==(const TSnapped&, const TSnapped&) = default;
};

// v x 256 rounded to nearest, halves to even. |v| must not exceed kExactRange.
inline int64_t SnapCoordinate(double v) {
    // Adding and removing 1.5 x 2^52 leaves the value rounded in the default rounding mode.
    constexpr double kRound = 6755399441055744.0;
    const double scaled = v * static_cast<double>(kSubPixels);
    return static_cast<int64_t>((scaled + kRound) - kRound);
}

inline int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}
inline int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }  // d > 0

// Twice the signed area of triangle abc, in 1/256-pixel units squared: positive when a, b, c run
// clockwise on the screen (y grows downwards).
inline int64_t DoubledArea(const TSnapped& a, const TSnapped& b, const TSnapped& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
}

// The covered pixels of an axis-aligned rectangle: columns [X0, X1), rows [Y0, Y1).
struct TPixelRect {
    int32_t X0, Y0, X1, Y1;
    bool Empty() const { return X0 >= X1 || Y0 >= Y1; }
};

// The rectangle from (x0, y0) to (x1, y1), x0 < x1 and y0 < y1 in 1/256 pixel, clipped to a
// width x height target: its left and top edges include the centres on them, right and bottom
// do not.
inline TPixelRect RectCoverage(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width,
                               int32_t height) {
    const auto clamp = [](int64_t v, int32_t hi) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, 0, hi));
    };
    return TPixelRect{clamp(CeilDiv(x0, kSubPixels), width), clamp(CeilDiv(y0, kSubPixels), height),
                      clamp(CeilDiv(x1, kSubPixels), width), clamp(CeilDiv(y1, kSubPixels), height)};
}

namespace detail {

// The column bound that one slanted edge sets on a row, stepped from row to row without division:
// Bound is the first covered column (left edges) or the last (right edges), Rem the remainder that
// makes the step exact.
struct TEdgeBound {
    int64_t Bound, Rem, Div, StepBound, StepRem;
};

// A horizontal edge lets a whole row in or out: inside while Value >= 1.
struct THorizontalEdge {
    int64_t Value, Step;
};

}  // namespace detail

// Calls emit(y, x0, x1) for every row y of the target, top to bottom, in which the convex polygon
// v[0..n) covers the columns [x0, x1) (clipped to the target, never empty). The polygon must run
// clockwise on the screen, n <= kMaxPolygon, with no two neighbouring vertices equal.
template <class Emit>
void RasterizeConvex(const TSnapped* v, int n, int32_t width, int32_t height, Emit&& emit) {
    int64_t minY = v[0].Y, maxY = v[0].Y;
    for (int i = 1; i < n; ++i) {
        minY = std::min(minY, v[i].Y);
        maxY = std::max(maxY, v[i].Y);
    }
    const int64_t yFirst = std::max<int64_t>(0, CeilDiv(minY, kSubPixels));
    const int64_t yLast = std::min<int64_t>(height - 1, FloorDiv(maxY, kSubPixels));
    if (yFirst > yLast) return;

    detail::TEdgeBound left[kMaxPolygon], right[kMaxPolygon];
    detail::THorizontalEdge flat[kMaxPolygon];
    int nLeft = 0, nRight = 0, nFlat = 0;
    for (int i = 0; i < n; ++i) {
        const TSnapped& a = v[i];
        const TSnapped& b = v[i + 1 == n ? 0 : i + 1];
        const int64_t dx = b.X - a.X;
        const int64_t dy = b.Y - a.Y;
        if (dx == 0 && dy == 0) continue;
        // E(X, Y) = dx (256 Y - a.Y) - dy (256 X - a.X) is positive inside. Centres on a left or
        // top edge count, so with the bias E' = E + 1 there a centre is inside when E' >= 1.
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        const int64_t r = dx * (kSubPixels * yFirst - a.Y) + dy * a.X + (topLeft ? 1 : 0);
        const int64_t stepX = -kSubPixels * dy;  // E' per column
        const int64_t stepY = kSubPixels * dx;   // E' per row
        if (stepX > 0) {
            // Left edge: X >= ceil((1 - r) / stepX).
            const int64_t num = 1 - r;
            const int64_t q = FloorDiv(num, stepX);
            const int64_t m = num - q * stepX;
            detail::TEdgeBound& e = left[nLeft++];
            e.Div = stepX;
            e.Bound = m == 0 ? q : q + 1;
            e.Rem = m == 0 ? 0 : stepX - m;  // Bound x stepX - num
            // The numerator falls by stepY per row.
            e.StepBound = FloorDiv(-stepY, stepX);
            e.StepRem = -stepY - e.StepBound * stepX;
        } else if (stepX < 0) {
            // Right edge: X <= floor((r - 1) / d) with d = -stepX.
            const int64_t d = -stepX;
            const int64_t num = r - 1;
            detail::TEdgeBound& e = right[nRight++];
            e.Div = d;
            e.Bound = FloorDiv(num, d);
            e.Rem = num - e.Bound * d;
            e.StepBound = FloorDiv(stepY, d);
            e.StepRem = stepY - e.StepBound * d;
        } else {
            flat[nFlat++] = detail::THorizontalEdge{r, stepY};
        }
    }

    for (int64_t y = yFirst; y <= yLast; ++y) {
        int64_t x0 = 0;
        int64_t x1 = width - 1;
        for (int i = 0; i < nLeft; ++i) {
            detail::TEdgeBound& e = left[i];
            x0 = std::max(x0, e.Bound);
            // Bound x Div - num stays in [0, Div) as num falls by the row step.
            e.Bound += e.StepBound;
            e.Rem -= e.StepRem;
            if (e.Rem < 0) {
                e.Rem += e.Div;
                e.Bound += 1;
            }
        }
        for (int i = 0; i < nRight; ++i) {
            detail::TEdgeBound& e = right[i];
            x1 = std::min(x1, e.Bound);
            e.Bound += e.StepBound;
            e.Rem += e.StepRem;
            if (e.Rem >= e.Div) {
                e.Rem -= e.Div;
                e.Bound += 1;
            }
        }
        bool rowInside = true;
        for (int i = 0; i < nFlat; ++i) {
            rowInside = rowInside && flat[i].Value >= 1;
            flat[i].Value += flat[i].Step;
        }
        if (rowInside && x0 <= x1)
            emit(static_cast<int32_t>(y), static_cast<int32_t>(x0), static_cast<int32_t>(x1 + 1));
    }
}

}  // namespace soft3d
