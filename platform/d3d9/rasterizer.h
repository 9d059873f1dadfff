#pragma once
// Which pixels a polygon covers. A pixel is covered when its centre, the integer point (x, y),
// lies inside; a centre exactly on an edge counts for left edges and for top edges (an edge is
// "top" when it is horizontal with the polygon below it). Vertices are snapped to 1/256 pixel and
// edges are evaluated exactly: in 64-bit integers for vertices up to kExactRange pixels from the
// origin, in 128-bit integers up to kWideRange, and beyond it, at any float coordinate, in 320-bit
// integers (far_triangle.h). Coverage is clipped to the target before any row is stepped.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace soft3d {

inline constexpr int kSubPixelBits = 8;
inline constexpr int64_t kSubPixels = 1 << kSubPixelBits;
// Vertices within +-2^21 pixels keep edge products below 2^62.
inline constexpr double kExactRange = 2097152.0;
// Vertices within +-2^52 pixels keep them below 2^123, exact in 128 bits. Triangles reaching
// farther go to RasterizeFarTriangle.
inline constexpr double kWideRange = 4503599627370496.0;
__extension__ typedef __int128 TWideInt;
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

// v x 256 rounded to nearest, halves to even; v is held within +-kWideRange (NaN gives 0).
inline int64_t SnapWideCoordinate(double v) {
    const double held = v < -kWideRange ? -kWideRange : v > kWideRange ? kWideRange : v;
    return held == held ? static_cast<int64_t>(std::nearbyint(held * kSubPixels)) : 0;
}

template <class TInt>
TInt FloorDiv(TInt n, TInt d) {  // d > 0
    const TInt q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// floor(n / 256) and ceil(n / 256) by arithmetic shifts: the pixel rows or columns about a
// position n in 1/256 pixel (|n| < 2^62).
inline int64_t FloorPixel(int64_t n) {
    return n >> kSubPixelBits;
}
inline int64_t CeilPixel(int64_t n) {
    return -(-n >> kSubPixelBits);
}

// Twice the signed area of triangle abc, in 1/256-pixel units squared: positive when a, b, c run
// clockwise on the screen (y grows downwards).
inline int64_t DoubledArea(const TSnapped& a, const TSnapped& b, const TSnapped& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
}
// The same for vertices within kWideRange.
inline TWideInt WideDoubledArea(const TSnapped& a, const TSnapped& b, const TSnapped& c) {
    return TWideInt{b.X - a.X} * (c.Y - a.Y) - TWideInt{c.X - a.X} * (b.Y - a.Y);
}

// The rows [Begin, End) of the target that a draw may change: all of them, or one band of a frame
// drawn on two threads. Every path finds the same pixels in a row whichever band it draws.
struct TRowBand {
    int32_t Begin = 0, End = 0;
};

// The covered pixels of an axis-aligned rectangle: columns [X0, X1), rows [Y0, Y1).
struct TPixelRect {
    int32_t X0, Y0, X1, Y1;
    bool Empty() const { return X0 >= X1 || Y0 >= Y1; }
};

// The rectangle from (x0, y0) to (x1, y1), x0 < x1 and y0 < y1 in 1/256 pixel, clipped to the
// columns [0, width) and the rows of band: its left and top edges include the centres on them,
// right and bottom do not.
inline __attribute__((always_inline)) TPixelRect RectCoverage(int64_t x0, int64_t y0, int64_t x1,
                                                              int64_t y1, int32_t width,
                                                              TRowBand band) {
    const auto clamp = [](int64_t v, int32_t lo, int32_t hi) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
    };
    return TPixelRect{clamp(CeilPixel(x0), 0, width), clamp(CeilPixel(y0), band.Begin, band.End),
                      clamp(CeilPixel(x1), 0, width), clamp(CeilPixel(y1), band.Begin, band.End)};
}

// A polygon vertex in double precision, for clipping.
struct TClipPoint {
    double X, Y;
};

// Sutherland-Hodgman against one axis-aligned half-plane: writes to out the part of the convex
// polygon in[0..n) where sign x X (sign x Y when useY) <= limit, and returns its vertex count, at
// most n + 1. A crossing vertex lies exactly on the limit line.
inline int ClipPolygon(const TClipPoint* in, int n, TClipPoint* out, bool useY, double sign,
                       double limit) {
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const TClipPoint& p = in[i];
        const TClipPoint& q = in[i + 1 == n ? 0 : i + 1];
        const double pv = sign * (useY ? p.Y : p.X), qv = sign * (useY ? q.Y : q.X);
        if (pv <= limit) out[k++] = p;
        if ((pv <= limit) != (qv <= limit)) {
            const double t = (limit - pv) / (qv - pv);
            out[k++] = useY ? TClipPoint{p.X + t * (q.X - p.X), sign * limit}
                            : TClipPoint{sign * limit, p.Y + t * (q.Y - p.Y)};
        }
    }
    return k;
}

namespace detail {

// The column bound that one slanted edge sets on a row, stepped from row to row without division:
// Bound is the first covered column (left edges) or the last (right edges), Rem the remainder that
// keeps the step exact. TInt holds the edge function: int64_t within kExactRange, TWideInt within
// kWideRange.
template <class TInt>
struct TEdgeBound {
    TInt Bound, Rem, Div, StepBound, StepRem;
    bool Left;
    static constexpr int kSignShift = static_cast<int>(sizeof(TInt)) * 8 - 1;

    // The edge from a to b (in the polygon's clockwise order, b.Y != a.Y) at row y. With E(X, Y) =
    // dx (256 Y - a.Y) - dy (256 X - a.X) positive inside, a centre on a left edge counts (left
    // edges are the ones that go up, dy < 0); with the bias E' = E + 1 there, a centre is inside
    // when E' >= 1.
    void Start(const TSnapped& a, const TSnapped& b, int64_t y) {
        const TInt dx = TInt{b.X} - a.X;
        const TInt dy = TInt{b.Y} - a.Y;
        Left = dy < 0;
        const TInt r = dx * (TInt{kSubPixels} * y - a.Y) + dy * a.X + (Left ? 1 : 0);
        const TInt stepY = kSubPixels * dx;  // E' per row
        if (Left) {
            // X >= ceil((1 - r) / d), d = E' per column; the numerator falls by stepY per row.
            const TInt d = -kSubPixels * dy;
            const TInt num = 1 - r;
            const TInt q = FloorDiv<TInt>(num, d);
            const TInt m = num - q * d;
            Div = d;
            Bound = m == 0 ? q : q + 1;
            Rem = m == 0 ? 0 : d - m;  // Bound x d - num, in [0, d)
            StepBound = FloorDiv<TInt>(-stepY, d);
            StepRem = -stepY - StepBound * d;
        } else {
            // X <= floor((r - 1) / d), d = -(E' per column); the numerator grows by stepY.
            const TInt d = kSubPixels * dy;
            const TInt num = r - 1;
            Div = d;
            Bound = FloorDiv<TInt>(num, d);
            Rem = num - Bound * d;  // in [0, d)
            StepBound = FloorDiv<TInt>(stepY, d);
            StepRem = stepY - StepBound * d;
        }
    }

    // One row down. The carry is taken without a branch: it comes irregularly, row by row.
    void StepLeft() {
        Rem -= StepRem;
        const TInt borrow = Rem >> kSignShift;  // -1 when Rem fell below 0
        Rem += Div & borrow;
        Bound += StepBound - borrow;
    }
    void StepRight() {
        Rem += StepRem;
        const TInt carry = ~((Rem - Div) >> kSignShift);  // -1 when Rem reached Div
        Rem -= Div & carry;
        Bound += StepBound - carry;
    }
};

// Polygons reaching far beyond the target's sides (shadows) meet its columns in fewer rows than
// their height. The polygon is clipped to the columns in double precision and the rows are
// narrowed to the clipped part, with a margin that covers any rounding (two rows, more for
// vertices far beyond kExactRange): only rows that certainly hold no covered pixel are skipped.
// False when no row is left.
inline bool NarrowRowsToColumns(const TSnapped* v, int n, int32_t width, int64_t* yFirst,
                                int64_t* yLast) {
    const double lo = -static_cast<double>(kSubPixels),
                 hi = static_cast<double>(width) * kSubPixels;
    bool inside = true;
    for (int i = 0; i < n && inside; ++i) inside = v[i].X >= lo && v[i].X <= hi;
    if (inside) return true;

    TClipPoint a[kMaxPolygon + 2], b[kMaxPolygon + 2];
    for (int i = 0; i < n; ++i) a[i] = {static_cast<double>(v[i].X), static_cast<double>(v[i].Y)};
    int m = ClipPolygon(a, n, b, false, 1.0, hi);
    m = ClipPolygon(b, m, a, false, -1.0, -lo);
    if (m == 0) return false;
    double extent = 0;
    for (int i = 0; i < n; ++i)
        extent = std::max({extent, std::fabs(static_cast<double>(v[i].X)),
                           std::fabs(static_cast<double>(v[i].Y))});
    double minY = a[0].Y, maxY = a[0].Y;
    for (int i = 1; i < m; ++i) {
        minY = std::min(minY, a[i].Y);
        maxY = std::max(maxY, a[i].Y);
    }
    const double scale = 1.0 / static_cast<double>(kSubPixels);
    // The rounding error stays below extent x 2^-50 units; the margin takes 2^6 times that.
    const int64_t margin = 2 + static_cast<int64_t>(extent * 0x1p-44 * scale);
    *yFirst = std::max<int64_t>(*yFirst, static_cast<int64_t>(std::floor(minY * scale)) - margin);
    *yLast = std::min<int64_t>(*yLast, static_cast<int64_t>(std::ceil(maxY * scale)) + margin);
    return *yFirst <= *yLast;
}

}  // namespace detail

// Calls emit(y, x0, x1) for every row y of band, top to bottom, in which the convex polygon
// v[0..n) covers the columns [x0, x1) (clipped to [0, width), never empty). Each edge starts at
// the band's first row exactly as it would have been stepped there, so a band finds the rows of
// the whole target. The polygon must run clockwise on the screen, n <= kMaxPolygon, with no two
// neighbouring vertices equal, and within kExactRange (TInt int64_t) or kWideRange (TInt
// TWideInt).
//
// On any row of a convex polygon the binding edges are the one left edge and the one right edge
// that span the row (the other edges' lines lie outside it there), so the rows are walked down the
// two chains from the top vertex: the right chain in vertex order, the left chain against it.
// Horizontal edges bound no column: a top edge lets its own row in through the edges that meet
// it, and no row at the bottom-most y is ever covered (its centres lie on a right or a bottom
// edge), so rows end before it.
template <class TInt = int64_t, class Emit>
void RasterizeConvex(const TSnapped* v, int n, int32_t width, TRowBand band, Emit&& emit) {
    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (v[i].Y < v[top].Y) top = i;
        if (v[i].Y > v[bottom].Y) bottom = i;
    }
    int64_t yFirst = std::max<int64_t>(band.Begin, CeilPixel(v[top].Y));
    int64_t yLast = std::min<int64_t>(band.End - 1, CeilPixel(v[bottom].Y) - 1);
    if (yFirst > yLast) return;
    if (!detail::NarrowRowsToColumns(v, n, width, &yFirst, &yLast)) return;

    const auto before = [n](int i) { return i == 0 ? n - 1 : i - 1; };
    const auto after = [n](int i) { return i + 1 == n ? 0 : i + 1; };
    // Each chain's current edge runs from vertex *At down to vertex *Next.
    int leftAt = top, leftNext = before(top);
    int rightAt = top, rightNext = after(top);
    detail::TEdgeBound<TInt> left{}, right{};
    const int64_t maxColumn = width - 1;
    bool leftLive = false, rightLive = false;  // the edge's stepper stands at row y

    for (int64_t y = yFirst; y <= yLast;) {
        // The edges that span row y, past horizontal edges and edges that end above it. An edge
        // that still spans the row keeps its stepper; a new one starts (two divisions).
        const int64_t rowY = kSubPixels * y;
        if (!leftLive || v[leftNext].Y < rowY) {
            while (v[leftNext].Y < rowY || v[leftNext].Y <= v[leftAt].Y) {
                leftAt = leftNext;
                leftNext = before(leftAt);
            }
            left.Start(v[leftNext], v[leftAt], y);  // clockwise order: leftNext comes first
            leftLive = true;
        }
        if (!rightLive || v[rightNext].Y < rowY) {
            while (v[rightNext].Y < rowY || v[rightNext].Y <= v[rightAt].Y) {
                rightAt = rightNext;
                rightNext = after(rightAt);
            }
            right.Start(v[rightAt], v[rightNext], y);
            rightLive = true;
        }
        // Rows down to where the first of the two edges ends.
        const int64_t segmentEnd =
            std::min(yLast, FloorPixel(std::min(v[leftNext].Y, v[rightNext].Y)));
        for (; y <= segmentEnd; ++y) {
            const int64_t x0 = static_cast<int64_t>(std::max<TInt>(0, left.Bound));
            const int64_t x1 = static_cast<int64_t>(std::min<TInt>(maxColumn, right.Bound));
            if (x0 <= x1)
                emit(static_cast<int32_t>(y), static_cast<int32_t>(x0),
                     static_cast<int32_t>(x1 + 1));
            left.StepLeft();
            right.StepRight();
        }
    }
}

}  // namespace soft3d
