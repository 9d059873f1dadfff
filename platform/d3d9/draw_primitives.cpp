#include "platform/d3d9/draw_primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d9/draw_lines.h"
#include "platform/d3d9/far_triangle.h"
#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/pixel_shading.h"
#include "platform/d3d9/primitive_shading.h"
#include "platform/d3d9/rasterizer.h"
#include "platform/d3d9/rect_paths.h"
#include "platform/d3d9/scaled_rows.h"
#include "platform/d3d9/span_dispatch.h"
#include "platform/d3d9/span_fill.h"
#include "platform/d3d9/span_general.h"
#include "platform/d3d9/span_projective.h"
#include "platform/d3d9/texel_copy_paths.h"
#include "platform/d3d9/vertex_fetch.h"

namespace soft3d {

namespace {

bool InWideRange(const TVertex& v) {
    return std::fabs(v.X) <= kWideRange && std::fabs(v.Y) <= kWideRange;
}

TSnapped Snap(const TVertex& v) {
    return TSnapped{SnapCoordinate(v.X), SnapCoordinate(v.Y)};
}

TSnapped SnapWide(const TVertex& v) {
    return TSnapped{SnapWideCoordinate(v.X), SnapWideCoordinate(v.Y)};
}

TPlaneFrame FrameOf(const TSnapped& a, const TSnapped& b, const TSnapped& c) {
    constexpr double k = 1.0 / static_cast<double>(kSubPixels);
    return MakePlaneFrame(static_cast<double>(a.X) * k, static_cast<double>(a.Y) * k,
                          static_cast<double>(b.X) * k, static_cast<double>(b.Y) * k,
                          static_cast<double>(c.X) * k, static_cast<double>(c.Y) * k);
}

// A texel footprint larger than one pixel along either screen axis selects the minification
// filter. Decided on the fixed-point planes, so equal planes always choose alike.
bool Minifies(const TPlane& s, const TPlane& t) {
    const double sx = static_cast<double>(s.Dx), tx = static_cast<double>(t.Dx);
    const double sy = static_cast<double>(s.Dy), ty = static_cast<double>(t.Dy);
    constexpr double kOne = 18446744073709551616.0;  // (2^32)^2: one texel per pixel
    return std::max(sx * sx + tx * tx, sy * sy + ty * ty) > kOne;
}

class TDrawer {
  public:
    TDrawer(const TPipeline& p, TSurface& target, TRowBand band, bool fastPaths,
            TSoftwareDrawStats& stats)
        : p_(p),
          target_(target),
          band_(band),
          stats_(stats),
          fast_(fastPaths),
          sampled_(p.ReadsTexture && p.Texture != nullptr),
          pixels_(target.Pixels.data()),
          pitch_(static_cast<size_t>(target.Pitch)),
          bpp_(static_cast<size_t>(target.BytesPerPixel)),
          left_(p.ViewX0),
          right_(std::min(target.Width, p.ViewX1)) {
        if (sampled_) texels_ = p.Texture->Level0();
    }

    void DrawFan(const uint8_t* data, uint32_t count) {
        const TVertex v0 = Fetch(data, 0);
        if (fast_ && count == 2) {
            const TVertex q[4] = {v0, Fetch(data, 1), Fetch(data, 2), Fetch(data, 3)};
            if (Quad(q)) return;
            Triangle(q[0], q[1], q[2], q[1].Color);
            Triangle(q[0], q[2], q[3], q[2].Color);
            return;
        }
        TVertex prev = Fetch(data, 1);
        for (uint32_t i = 0; i < count; ++i) {
            const TVertex next = Fetch(data, size_t{i} + 2);
            Triangle(v0, prev, next, prev.Color);  // flat shading: the fan's vertex i + 1
            prev = next;
        }
    }

    void DrawList(const uint8_t* data, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            const size_t first = size_t{i} * 3;
            const TVertex a = Fetch(data, first);
            Triangle(a, Fetch(data, first + 1), Fetch(data, first + 2), a.Color);
        }
    }

  private:
    TVertex Fetch(const uint8_t* data, size_t index) const {
        return FetchVertex(p_, sampled_, texels_, data, index);
    }

    // clockwise: the vertices run clockwise on the screen.
    bool Culled(bool clockwise) const {
        return (p_.CullMode == D3DCULL_CW && clockwise) ||
               (p_.CullMode == D3DCULL_CCW && !clockwise);
    }

    // The planes of triangle abc, made from its vertex positions as given. Only when those lie on
    // one line while the snapped ones (which decide coverage) do not, the snapped ones make them.
    void Setup(TPrimitiveShading& sh, const TVertex& a, const TVertex& b, const TVertex& c,
               uint32_t flatColor) const {
        sh.Pipeline = &p_;
        sh.Sampled = sampled_;
        if (!p_.ReadsDiffuse) {
            sh.ConstantDiffuse = true;  // any value: the stage does not read it
            sh.Diffuse = 0xFFFFFFFFu;
        } else if (p_.FlatShading) {
            sh.ConstantDiffuse = true;
            sh.Diffuse = flatColor;
        } else if (a.Color == b.Color && b.Color == c.Color) {
            sh.ConstantDiffuse = true;
            sh.Diffuse = a.Color;
        } else {
            sh.ConstantDiffuse = false;
        }
        // A primitive of one colour and no texture (the shadows) needs no planes at all.
        sh.Perspective = false;
        if (!sh.Sampled && sh.ConstantDiffuse) return;

        TPlaneFrame f = MakePlaneFrame(a.X, a.Y, b.X, b.Y, c.X, c.Y);
        if (!std::isfinite(f.InvDet)) f = FrameOf(SnapWide(a), SnapWide(b), SnapWide(c));
        if (sh.Sampled) {
            sh.Texels = texels_;
            sh.S = MakePlane(f, a.S, b.S, c.S);
            sh.T = MakePlane(f, a.T, b.T, c.T);
            const uint32_t filter =
                Minifies(sh.S, sh.T) ? p_.Sampler.MinFilter : p_.Sampler.MagFilter;
            sh.Bilinear = filter >= D3DTEXF_LINEAR;
            if (!sh.Bilinear) [[unlikely]]
                PointPlanes(sh, f, a, b, c);
        }
        if (!sh.ConstantDiffuse) {
            for (int i = 0; i < 4; ++i) {
                const int shift = 24 - 8 * i;
                sh.Channel[i] = MakePlaneUp(f, (a.Color >> shift) & 0xFF, (b.Color >> shift) & 0xFF,
                                            (c.Color >> shift) & 0xFF);
            }
        }
        // Differing RHWs matter only to attributes that vary.
        sh.Perspective = !(a.Rhw == b.Rhw && b.Rhw == c.Rhw);
        if (sh.Perspective) SetupPerspective(sh, f, a, b, c);
    }

    // POINT takes the texel containing the position, the upper one on a boundary between two:
    // the texel planes again, rounded up. Out of line, off the path of the library's LINEAR.
    __attribute__((noinline, cold)) static void PointPlanes(TPrimitiveShading& sh,
                                                            const TPlaneFrame& f, const TVertex& a,
                                                            const TVertex& b, const TVertex& c) {
        sh.S = MakePlaneUp(f, a.S, b.S, c.S);
        sh.T = MakePlaneUp(f, a.T, b.T, c.T);
    }

    static void SetupPerspective(TPrimitiveShading& sh, const TPlaneFrame& f, const TVertex& a,
                                 const TVertex& b, const TVertex& c) {
        auto& pp = sh.Projected;
        pp.Rhw = MakeAffine(f, a.Rhw, b.Rhw, c.Rhw);
        if (sh.Sampled) {
            pp.S = MakeAffine(f, a.S * a.Rhw, b.S * b.Rhw, c.S * c.Rhw);
            pp.T = MakeAffine(f, a.T * a.Rhw, b.T * b.Rhw, c.T * c.Rhw);
        }
        if (!sh.ConstantDiffuse)
            for (int i = 0; i < 4; ++i) {
                const int shift = 24 - 8 * i;
                const auto channel = [shift](const TVertex& v) {
                    return static_cast<double>((v.Color >> shift) & 0xFF) * v.Rhw;
                };
                pp.Channel[i] = MakeAffine(f, channel(a), channel(b), channel(c));
            }
    }

    // Runs raster(emit) with the span routine that suits the primitive (ShadeSpans), the spans
    // cut at the viewport's left edge where that is not column 0.
    template <class Raster>
    void Shade(const TPrimitiveShading& sh, Raster&& raster) {
        if (left_ <= 0) [[likely]] {
            ShadeSpans(sh, raster);
            return;
        }
        ShadeSpans(sh, [&](auto&& emit) {
            raster([&](int32_t y, int32_t x0, int32_t x1) {
                x0 = std::max(x0, left_);
                if (x0 < x1) emit(y, x0, x1);
            });
        });
    }

    // The one place where the spans of every primitive are shaded.
    template <class Raster>
    void ShadeSpans(const TPrimitiveShading& sh, Raster&& raster) {
        if (sh.Perspective) {
            raster([&](int32_t y, int32_t x0, int32_t x1) {
                ShadeSpanProjective(sh, target_, y, x0, x1);
                stats_.GeneralPixels += static_cast<uint64_t>(x1 - x0);
            });
            return;
        }
        if (fast_ && !sh.Sampled && sh.ConstantDiffuse) {
            const TStageResult r = CombineStage(p_, 0xFFFFFFFFu, sh.Diffuse);
            if (p_.AlphaTest && !AlphaTestPasses(p_.AlphaFunc, r.A, p_.AlphaRef255)) return;
            const uint32_t src = StageResultArgb(r);
            const bool alpha = pix::HasAlpha(target_.Layout);
            if (!p_.Blend || BlendIgnoresDestination(p_, src, alpha)) {
                const uint32_t color = p_.Blend ? BlendPixel(p_, src, 0xFF000000u, alpha) : src;
                const uint32_t packed = pix::PackPixel(target_.Layout, color);
                uint64_t filled = 0;
                if (bpp_ == 2)
                    raster([&](int32_t y, int32_t x0, int32_t x1) {
                        FillRow16(Pixel(x0, y), x1 - x0, packed);
                        filled += static_cast<uint64_t>(x1 - x0);
                    });
                else
                    raster([&](int32_t y, int32_t x0, int32_t x1) {
                        FillRow32(Pixel(x0, y), x1 - x0, packed);
                        filled += static_cast<uint64_t>(x1 - x0);
                    });
                stats_.FilledPixels += filled;
            } else {
                raster([&](int32_t y, int32_t x0, int32_t x1) {
                    BlendSpanSolid(p_, src, target_, y, x0, x1);
                    stats_.BlendedSolidPixels += static_cast<uint64_t>(x1 - x0);
                });
            }
            return;
        }
        const TSpanShader shade(sh, target_, fast_);
        raster([&](int32_t y, int32_t x0, int32_t x1) {
            shade(target_, y, x0, x1);
            stats_.GeneralPixels += static_cast<uint64_t>(x1 - x0);
        });
    }

    void Triangle(const TVertex& a, const TVertex& b, const TVertex& c, uint32_t flatColor) {
        if ((a.Range | b.Range | c.Range) != 0) {  // far, or clipped away (GuardedTriangle)
            GuardedTriangle(a, b, c, flatColor);
            return;
        }
        TSnapped pts[3] = {Snap(a), Snap(b), Snap(c)};
        if (OutsideBand(pts, 3)) return;
        const int64_t area = DoubledArea(pts[0], pts[1], pts[2]);
        if (area == 0 || Culled(area > 0)) return;
        TPrimitiveShading sh;
        Setup(sh, a, b, c, flatColor);
        if (area < 0) std::swap(pts[1], pts[2]);
        Shade(sh, [&](auto&& emit) { RasterizeConvex(pts, 3, right_, band_, emit); });
    }

    // A triangle with a vertex beyond kExactRange. Within kWideRange its edges are evaluated in
    // 128-bit integers; a triangle reaching farther is rasterized on 320-bit integers, so coverage
    // and the top-left rule stay exact at any float coordinate. Its attributes keep the planes of
    // the whole triangle.
    void GuardedTriangle(const TVertex& a, const TVertex& b, const TVertex& c, uint32_t flatColor) {
        for (const TVertex* v : {&a, &b, &c})
            if (!std::isfinite(v->X) || !std::isfinite(v->Y) || v->NanZ()) return;
        if (!InWideRange(a) || !InWideRange(b) || !InWideRange(c)) {
            TFarPoint corners[3];
            const TVertex* given[3] = {&a, &b, &c};
            for (int i = 0; i < 3; ++i)
                corners[i] = {SnapFarCoordinate(given[i]->X), SnapFarCoordinate(given[i]->Y)};
            const int turn = FarDoubledArea(corners[0], corners[1], corners[2]).Sign();
            if (turn == 0 || Culled(turn > 0)) return;
            if (turn < 0) std::swap(corners[1], corners[2]);
            TPrimitiveShading sh;
            Setup(sh, a, b, c, flatColor);
            Shade(sh, [&](auto&& emit) {
                RasterizeFarTriangle(corners, right_, band_.Begin, band_.End, emit);
            });
            return;
        }
        TSnapped pts[3] = {SnapWide(a), SnapWide(b), SnapWide(c)};
        const TWideInt area = WideDoubledArea(pts[0], pts[1], pts[2]);
        if (area == 0 || Culled(area > 0)) return;
        if (area < 0) std::swap(pts[1], pts[2]);
        TPrimitiveShading sh;
        Setup(sh, a, b, c, flatColor);
        Shade(sh, [&](auto&& emit) { RasterizeConvex<TWideInt>(pts, 3, right_, band_, emit); });
    }

    // The fan of two triangles drawn as one convex quadrilateral, which covers the same pixels
    // when both triangles turn the same way and share their planes. False when that does not
    // hold; nothing is drawn then.
    bool Quad(const TVertex v[4]) {
        if ((v[0].Range | v[1].Range | v[2].Range | v[3].Range) != 0) return false;
        const TSnapped q[4] = {Snap(v[0]), Snap(v[1]), Snap(v[2]), Snap(v[3])};
        if (OutsideBand(q, 4)) return true;
        // Every corner must turn the same way; a rectangle's all do as its first one.
        const bool rect = IsAxisAlignedRect(q);
        const int64_t turn = DoubledArea(q[0], q[1], q[2]);
        if (turn == 0) return false;
        const bool clockwise = turn > 0;
        if (!rect)
            for (const int64_t other :
                 {DoubledArea(q[1], q[2], q[3]), DoubledArea(q[2], q[3], q[0]),
                  DoubledArea(q[3], q[0], q[1])})
                if (other == 0 || (other > 0) != clockwise) return false;
        if (Culled(clockwise)) return true;

        TPrimitiveShading sh, second;
        Setup(sh, v[0], v[1], v[2], v[1].Color);
        Setup(second, v[0], v[2], v[3], v[2].Color);
        if (sh.Perspective || second.Perspective || !sh.SamePlanes(second)) return false;

        if (rect) {
            TPixelRect r = AxisAlignedRectCoverage(q, right_, band_);
            r.X0 = std::max(r.X0, left_);
            if (r.Empty() || DrawTexelRect(sh, r, target_, stats_) ||
                DrawScaledRows(sh, target_, r, stats_)) {
                return true;
            }
            Shade(sh, [&](auto&& emit) { RasterizeRect(r, emit); });
            return true;
        }
        const TSnapped poly[4] = {q[0], clockwise ? q[1] : q[3], q[2], clockwise ? q[3] : q[1]};
        Shade(sh, [&](auto&& emit) { RasterizeConvex(poly, 4, right_, band_, emit); });
        return true;
    }

    // True when no row of the band lies in the rows the snapped points span, so nothing of the
    // primitive is drawn here (a frame drawn in bands sets up each primitive only where it shows).
    bool OutsideBand(const TSnapped* pts, int n) const {
        int64_t top = pts[0].Y, bottom = pts[0].Y;
        for (int i = 1; i < n; ++i) {
            top = std::min(top, pts[i].Y);
            bottom = std::max(bottom, pts[i].Y);
        }
        return CeilPixel(bottom) <= band_.Begin || CeilPixel(top) >= band_.End;
    }

    uint8_t* Pixel(int32_t x, int32_t y) const {
        return pixels_ + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * bpp_;
    }

    const TPipeline& p_;
    TSurface& target_;
    const TRowBand band_;
    TSoftwareDrawStats& stats_;
    const bool fast_;
    const bool sampled_;
    uint8_t* const pixels_;
    const size_t pitch_;
    const size_t bpp_;
    // The viewport's columns: the rasterizers clip to [0, right_), spans and rectangles are cut
    // at left_ where it is not 0.
    const int32_t left_;
    const int32_t right_;
    TTexelView texels_;
};

}  // namespace

void DrawTriangles(const TPipeline& p, TSurface& target, TRowBand band, bool fastPaths,
                   TSoftwareDrawStats& stats, D3DPRIMITIVETYPE type, uint32_t count,
                   const uint8_t* vertices) {
    // Only the rows of the viewport are drawn.
    band.Begin = std::max(band.Begin, p.ViewY0);
    band.End = std::min(band.End, p.ViewY1);
    if (count == 0 || band.Begin >= band.End) return;  // no vertex is read
    // Fans first: the maze draws nothing else.
    if (type == D3DPT_TRIANGLEFAN) {
        TDrawer(p, target, band, fastPaths, stats).DrawFan(vertices, count);
    } else if (type == D3DPT_TRIANGLELIST) {
        TDrawer(p, target, band, fastPaths, stats).DrawList(vertices, count);
    } else {
        DrawLines(p, target, band, stats, type, count, vertices);
    }
}

}  // namespace soft3d
