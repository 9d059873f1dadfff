#include "platform/d3d9/draw_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "platform/d3d9/attribute_plane.h"
#include "platform/d3d9/span_general.h"
#include "platform/d3d9/vertex_fetch.h"

namespace soft3d {

namespace {

// Half the diagonal of a pixel's diamond, in 1/256 pixel.
constexpr int64_t kHalf = kSubPixels / 2;

// Where the segment a-b crosses the column of c (x = c.X), |y - c.Y| < 1/2: in exact integers,
// |(a.Y - c.Y) dx + (c.X - a.X) dy| < 1/2 |dx|. False when it does not cross the column.
bool CrossesColumnNear(TSnapped a, TSnapped b, TSnapped c) {
    const int64_t dx = b.X - a.X, dy = b.Y - a.Y;
    return std::abs((a.Y - c.Y) * dx + (c.X - a.X) * dy) < kHalf * std::abs(dx);
}

// True when some point of the segment a-b lies in the open diamond around c. Along the line the
// distance |dx| + |dy| is convex and piecewise linear, least where the line crosses c's column
// (an x-major line) or row (a y-major one): where the segment reaches that crossing, the crossing
// decides; elsewhere the least value over the segment lies at an end or at the other crossing.
bool EntersDiamond(TSnapped a, TSnapped b, TSnapped c, bool xMajor) {
    const TSnapped ta{a.Y, a.X}, tb{b.Y, b.X}, tc{c.Y, c.X};  // rows as columns
    const auto [pa, pb, pc] = xMajor ? std::tuple{a, b, c} : std::tuple{ta, tb, tc};
    const bool reaches = std::min(pa.X, pb.X) <= pc.X && pc.X <= std::max(pa.X, pb.X);
    if (reaches && pa.X != pb.X) return CrossesColumnNear(pa, pb, pc);
    const auto inside = [&](TSnapped p) {
        return std::abs(p.X - c.X) + std::abs(p.Y - c.Y) < kHalf;
    };
    if (inside(a) || inside(b)) return true;
    const auto [qa, qb, qc] = xMajor ? std::tuple{ta, tb, tc} : std::tuple{a, b, c};
    return qa.X != qb.X && std::min(qa.X, qb.X) <= qc.X && qc.X <= std::max(qa.X, qb.X) &&
           CrossesColumnNear(qa, qb, qc);
}

bool InDiamond(TSnapped p, TSnapped c) {
    return std::abs(p.X - c.X) + std::abs(p.Y - c.Y) < kHalf;
}

// The pixel whose square holds p: floor(p + 1/2) in each axis.
int64_t PixelOf(int64_t v) {
    return (v + kHalf) >> kSubPixelBits;
}

class TLineDrawer {
  public:
    TLineDrawer(const TPipeline& p, TSurface& target, TRowBand band, TSoftwareDrawStats& stats)
        : p_(p),
          target_(target),
          band_(band),
          stats_(stats),
          sampled_(p.ReadsTexture && p.Texture != nullptr) {
        if (sampled_) texels_ = p.Texture->Level0();
    }

    TVertex Fetch(const uint8_t* data, size_t index) const {
        return FetchVertex(p_, sampled_, texels_, data, index);
    }

    // The segment a-b; with lastPixel the pixel of b as well, unless the segment lit it.
    void Segment(const TVertex& a, const TVertex& b, bool lastPixel) {
        if (!Usable(a) || !Usable(b)) return;
        const TSnapped sa{SnapCoordinate(a.X), SnapCoordinate(a.Y)};
        const TSnapped sb{SnapCoordinate(b.X), SnapCoordinate(b.Y)};
        const bool xMajor = std::abs(sb.X - sa.X) >= std::abs(sb.Y - sa.Y);
        const int64_t lastX = PixelOf(sb.X), lastY = PixelOf(sb.Y);
        bool litLast = false;
        // The candidates: along the major axis every pixel whose diamond the segment's extent
        // reaches, across it the pixel nearest the line and its two neighbours.
        const int64_t lo = xMajor ? std::min(sa.X, sb.X) : std::min(sa.Y, sb.Y);
        const int64_t hi = xMajor ? std::max(sa.X, sb.X) : std::max(sa.Y, sb.Y);
        const int64_t limit = xMajor ? target_.Width : band_.End;
        const int64_t first = std::max<int64_t>(xMajor ? 0 : band_.Begin, PixelOf(lo - kHalf));
        const int64_t last = std::min<int64_t>(limit - 1, PixelOf(hi + kHalf));
        const double da =
            xMajor ? static_cast<double>(sb.X - sa.X) : static_cast<double>(sb.Y - sa.Y);
        const double db =
            xMajor ? static_cast<double>(sb.Y - sa.Y) : static_cast<double>(sb.X - sa.X);
        const int64_t a0 = xMajor ? sa.X : sa.Y, b0 = xMajor ? sa.Y : sa.X;
        for (int64_t major = first; major <= last; ++major) {
            const int64_t at = std::clamp(major * kSubPixels, lo, hi);
            const double across =
                da == 0 ? static_cast<double>(b0)
                        : static_cast<double>(b0) + static_cast<double>(at - a0) * db / da;
            const int64_t nearest = PixelOf(static_cast<int64_t>(std::floor(across)));
            for (int64_t minor = nearest - 1; minor <= nearest + 1; ++minor) {
                // A diamond the segment enters lies within a pixel of it across this column
                // (with a margin for the rounding of across): the others are passed over at once.
                if (std::fabs(across - static_cast<double>(minor * kSubPixels)) >
                    static_cast<double>(kSubPixels + 1))
                    continue;
                const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
                const TSnapped c{x * kSubPixels, y * kSubPixels};
                if (InDiamond(sb, c) || !EntersDiamond(sa, sb, c, xMajor)) continue;
                if (x == lastX && y == lastY) litLast = true;
                Plot(a, b, xMajor, x, y);
            }
        }
        if (lastPixel && !litLast) Plot(a, b, xMajor, lastX, lastY);
    }

  private:
    static bool Usable(const TVertex& v) { return v.Exact(); }

    // Pixel (x, y) of the segment a-b, its attributes at the pixel centre's place along the major
    // axis (held to the segment).
    void Plot(const TVertex& a, const TVertex& b, bool xMajor, int64_t x, int64_t y) {
        if (x < p_.ViewX0 || x >= std::min<int64_t>(target_.Width, p_.ViewX1) || y < band_.Begin ||
            y >= band_.End)
            return;
        const double span = xMajor ? b.X - a.X : b.Y - a.Y;
        const double from = (xMajor ? static_cast<double>(x) - a.X : static_cast<double>(y) - a.Y);
        // The exact fraction num / den of the way from a to b, within [0, 1].
        double num = span == 0 ? 0.0 : std::clamp(span > 0 ? from : -from, 0.0, std::fabs(span));
        const double den = span == 0 ? 1.0 : std::fabs(span);
        uint32_t diffuse = a.Color;
        if (p_.ReadsDiffuse && !p_.FlatShading && a.Color != b.Color) {
            diffuse = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const double c0 = (a.Color >> shift) & 0xFF, c1 = (b.Color >> shift) & 0xFF;
                // Round to nearest, halves up, on c0 + (c1 - c0) num / den.
                const double v = (c0 * den + (c1 - c0) * num) / den;
                diffuse |= static_cast<uint32_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0))
                           << shift;
            }
        }
        uint32_t texel = 0xFFFFFFFFu;
        if (sampled_) {
            const double k = num / den;
            const double s = a.S + (b.S - a.S) * k, t = a.T + (b.T - a.T) * k;
            constexpr double kFixed = kPlaneScale, kMost = 9.0e18;
            const auto fixed = [&](double v) {
                return static_cast<int64_t>(std::clamp(std::nearbyint(v * kFixed), -kMost, kMost));
            };
            const double steps = std::max(std::fabs(b.S - a.S), std::fabs(b.T - a.T));
            const bool minifies = steps > std::fabs(span);
            const uint32_t filter = minifies ? p_.Sampler.MinFilter : p_.Sampler.MagFilter;
            texel = filter >= D3DTEXF_LINEAR
                        ? SampleBilinear(texels_, p_.Sampler, RoundTo256ths(fixed(s)),
                                         RoundTo256ths(fixed(t)))
                        : SamplePoint(texels_, p_.Sampler, fixed(s), fixed(t));
        }
        FinishPixel(p_, target_, target_.At(static_cast<int32_t>(x), static_cast<int32_t>(y)),
                    texel, diffuse);
        ++stats_.GeneralPixels;
    }

    const TPipeline& p_;
    TSurface& target_;
    const TRowBand band_;
    TSoftwareDrawStats& stats_;
    const bool sampled_;
    TTexelView texels_;
};

}  // namespace

void DrawLines(const TPipeline& p, TSurface& target, TRowBand band, TSoftwareDrawStats& stats,
               D3DPRIMITIVETYPE type, uint32_t count, const uint8_t* vertices) {
    if (count == 0 || band.Begin >= band.End) return;
    TLineDrawer drawer(p, target, band, stats);
    if (type == D3DPT_LINELIST) {
        for (uint32_t i = 0; i < count; ++i)
            drawer.Segment(drawer.Fetch(vertices, size_t{i} * 2),
                           drawer.Fetch(vertices, size_t{i} * 2 + 1), p.LastPixel);
        return;
    }
    TVertex prev = drawer.Fetch(vertices, 0);
    for (uint32_t i = 1; i <= count; ++i) {
        const TVertex next = drawer.Fetch(vertices, i);
        drawer.Segment(prev, next, p.LastPixel && i == count);
        prev = next;
    }
}

}  // namespace soft3d
