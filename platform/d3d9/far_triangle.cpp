#include "platform/d3d9/far_triangle.h"

#include <algorithm>

namespace soft3d {

namespace {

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

}  // namespace

void FarTriangleRows(const TFarPoint* v, int32_t width, int32_t yBegin, int32_t yEnd,
                     std::vector<TFarRow>& rows) {
    rows.clear();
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
    TFarEdge edges[3] = {{v[0], v[1], firstRow}, {v[1], v[2], firstRow}, {v[2], v[0], firstRow}};
    for (int32_t y = firstRow; y < endRow; ++y) {
        int32_t x0 = 0, x1 = width;
        for (const TFarEdge& e : edges)
            if (x0 < x1) e.Narrow(&x0, &x1);
        if (x0 < x1) rows.push_back(TFarRow{y, x0, x1});
        for (TFarEdge& e : edges) e.StepRow();
    }
}

}  // namespace soft3d
