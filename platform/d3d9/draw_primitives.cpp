#include "platform/d3d9/draw_primitives.h"

#include <cmath>
#include <cstring>

#include "platform/d3d9/pixel_format.h"
#include "platform/d3d9/pixel_shading.h"
#include "platform/d3d9/primitive_shading.h"
#include "platform/d3d9/rasterizer.h"
#include "platform/d3d9/scaled_rows.h"
#include "platform/d3d9/span_dispatch.h"
#include "platform/d3d9/span_fill.h"
#include "platform/d3d9/span_general.h"

namespace soft3d {

namespace {

// One vertex as read from the caller's buffer.
struct TVertex {
    double X, Y;     // position in pixels
    uint32_t Color;  // diffuse ARGB
    double S, T;     // texel coordinates: u x width - 0.5, v x height - 0.5
};

bool InExactRange(const TVertex& v) {
    return std::fabs(v.X) <= kExactRange && std::fabs(v.Y) <= kExactRange;
}

TSnapped Snap(const TVertex& v) {
    return TSnapped{SnapCoordinate(v.X), SnapCoordinate(v.Y)};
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

bool IsAxisAlignedRect(const TSnapped q[4]) {
    return (q[0].Y == q[1].Y && q[1].X == q[2].X && q[2].Y == q[3].Y && q[3].X == q[0].X) ||
           (q[0].X == q[1].X && q[1].Y == q[2].Y && q[2].X == q[3].X && q[3].Y == q[0].Y);
}

class TDrawer {
  public:
    TDrawer(const TPipeline& p, TSurface& target, bool fastPaths, TSoftwareDrawStats& stats)
        : p_(p),
          target_(target),
          stats_(stats),
          fast_(fastPaths),
          sampled_(p.ReadsTexture && p.Texture != nullptr),
          pixels_(target.Pixels.data()),
          pitch_(static_cast<size_t>(target.Pitch)),
          bpp_(static_cast<size_t>(target.BytesPerPixel)) {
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
        const uint8_t* v = data + index * p_.Stride;
        float xy[2];
        std::memcpy(xy, v, sizeof xy);
        TVertex out{xy[0], xy[1], 0xFFFFFFFFu, -0.5, -0.5};
        if (p_.DiffuseOffset >= 0) std::memcpy(&out.Color, v + p_.DiffuseOffset, 4);
        if (sampled_ && p_.TexOffset >= 0) {
            float uv[2];
            std::memcpy(uv, v + p_.TexOffset, sizeof uv);
            out.S = static_cast<double>(uv[0]) * texels_.Width - 0.5;
            out.T = static_cast<double>(uv[1]) * texels_.Height - 0.5;
        }
        return out;
    }

    // clockwise: the vertices run clockwise on the screen.
    bool Culled(bool clockwise) const {
        return (p_.CullMode == D3DCULL_CW && clockwise) ||
               (p_.CullMode == D3DCULL_CCW && !clockwise);
    }

    void Setup(TPrimitiveShading& sh, const TPlaneFrame& f, const TVertex& a, const TVertex& b,
               const TVertex& c, uint32_t flatColor) const {
        sh.Pipeline = &p_;
        sh.Sampled = sampled_;
        if (sampled_) {
            sh.Texels = texels_;
            sh.S = MakePlane(f, a.S, b.S, c.S);
            sh.T = MakePlane(f, a.T, b.T, c.T);
            const uint32_t filter =
                Minifies(sh.S, sh.T) ? p_.Sampler.MinFilter : p_.Sampler.MagFilter;
            sh.Bilinear = filter >= D3DTEXF_LINEAR;
        }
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
            for (int i = 0; i < 4; ++i) {
                const int shift = 24 - 8 * i;
                sh.Channel[i] = MakePlane(f, (a.Color >> shift) & 0xFF, (b.Color >> shift) & 0xFF,
                                          (c.Color >> shift) & 0xFF);
            }
        }
    }

    // Runs raster(emit) with the span routine that suits the primitive.
    template <class Raster>
    void Shade(const TPrimitiveShading& sh, Raster&& raster) {
        if (fast_ && !sh.Sampled && sh.ConstantDiffuse) {
            const TStageResult r = CombineStage(p_, 0xFFFFFFFFu, sh.Diffuse);
            if (p_.AlphaTest && !AlphaTestPasses(p_.AlphaFunc, r.A, p_.AlphaRef255)) return;
            const uint32_t src = StageResultArgb(r);
            if (!p_.Blend || BlendIgnoresDestination(p_, src)) {
                const uint32_t color = p_.Blend ? BlendPixel(p_, src, 0xFF000000u) : src;
                const uint32_t packed = PackTarget(target_.Format, color);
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
        if (!InExactRange(a) || !InExactRange(b) || !InExactRange(c)) {
            GuardedTriangle(a, b, c, flatColor);
            return;
        }
        TSnapped pts[3] = {Snap(a), Snap(b), Snap(c)};
        const int64_t area = DoubledArea(pts[0], pts[1], pts[2]);
        if (area == 0 || Culled(area > 0)) return;
        TPrimitiveShading sh;
        Setup(sh, FrameOf(pts[0], pts[1], pts[2]), a, b, c, flatColor);
        if (area < 0) std::swap(pts[1], pts[2]);
        Shade(sh,
              [&](auto&& emit) { RasterizeConvex(pts, 3, target_.Width, target_.Height, emit); });
    }

    // A triangle with a vertex beyond kExactRange: clipped in double precision to a square just
    // inside that range, then drawn as the convex polygon that remains. Its attributes keep the
    // planes of the whole triangle.
    void GuardedTriangle(const TVertex& a, const TVertex& b, const TVertex& c, uint32_t flatColor) {
        for (const TVertex* v : {&a, &b, &c})
            if (!std::isfinite(v->X) || !std::isfinite(v->Y)) return;
        const double area = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
        if (area == 0 || Culled(area > 0)) return;
        TPrimitiveShading sh;
        Setup(sh, MakePlaneFrame(a.X, a.Y, b.X, b.Y, c.X, c.Y), a, b, c, flatColor);

        struct TPoint {
            double X, Y;
        };
        TPoint poly[kMaxPolygon], next[kMaxPolygon];
        int n = 3;
        poly[0] = {a.X, a.Y};
        poly[1] = area > 0 ? TPoint{b.X, b.Y} : TPoint{c.X, c.Y};
        poly[2] = area > 0 ? TPoint{c.X, c.Y} : TPoint{b.X, b.Y};
        constexpr double kLimit = kExactRange - 1.0;
        // Keeps the part where sign x coordinate <= kLimit, for x or y.
        const auto clip = [&](bool useY, double sign) {
            int m = 0;
            const auto value = [&](const TPoint& p) { return sign * (useY ? p.Y : p.X); };
            for (int i = 0; i < n; ++i) {
                const TPoint& p = poly[i];
                const TPoint& q = poly[(i + 1) % n];
                const bool pIn = value(p) <= kLimit;
                const bool qIn = value(q) <= kLimit;
                if (pIn) next[m++] = p;
                if (pIn != qIn) {
                    const double t = (kLimit - value(p)) / (value(q) - value(p));
                    next[m++] = useY ? TPoint{p.X + t * (q.X - p.X), sign * kLimit}
                                     : TPoint{sign * kLimit, p.Y + t * (q.Y - p.Y)};
                }
            }
            n = m;
            std::copy(next, next + m, poly);
        };
        clip(false, 1.0);
        clip(false, -1.0);
        clip(true, 1.0);
        clip(true, -1.0);

        TSnapped pts[kMaxPolygon];
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const TSnapped s{SnapCoordinate(poly[i].X), SnapCoordinate(poly[i].Y)};
            if (count == 0 || !(s == pts[count - 1])) pts[count++] = s;
        }
        while (count > 1 && pts[count - 1] == pts[0]) --count;
        if (count < 3) return;
        int64_t doubledArea = 0;
        for (int i = 1; i + 1 < count; ++i) doubledArea += DoubledArea(pts[0], pts[i], pts[i + 1]);
        if (doubledArea <= 0) return;
        Shade(sh, [&](auto&& emit) {
            RasterizeConvex(pts, count, target_.Width, target_.Height, emit);
        });
    }

    // The fan of two triangles drawn as one convex quadrilateral, which covers the same pixels
    // when both triangles turn the same way and share their planes. False when that does not
    // hold; nothing is drawn then.
    bool Quad(const TVertex v[4]) {
        for (int i = 0; i < 4; ++i)
            if (!InExactRange(v[i])) return false;
        const TSnapped q[4] = {Snap(v[0]), Snap(v[1]), Snap(v[2]), Snap(v[3])};
        const int64_t turns[4] = {DoubledArea(q[3], q[0], q[1]), DoubledArea(q[0], q[1], q[2]),
                                  DoubledArea(q[1], q[2], q[3]), DoubledArea(q[2], q[3], q[0])};
        const bool clockwise = turns[1] > 0;
        for (int64_t turn : turns)
            if (turn == 0 || (turn > 0) != clockwise) return false;
        if (Culled(clockwise)) return true;

        TPrimitiveShading sh, second;
        Setup(sh, FrameOf(q[0], q[1], q[2]), v[0], v[1], v[2], v[1].Color);
        Setup(second, FrameOf(q[0], q[2], q[3]), v[0], v[2], v[3], v[2].Color);
        if (!sh.SamePlanes(second)) return false;

        if (IsAxisAlignedRect(q)) {
            const TPixelRect r = RectCoverage(std::min(q[0].X, q[2].X), std::min(q[0].Y, q[2].Y),
                                              std::max(q[0].X, q[2].X), std::max(q[0].Y, q[2].Y),
                                              target_.Width, target_.Height);
            if (r.Empty()) return true;
            if (TexelCopy(sh, r) || DrawScaledRows(sh, target_, r)) return true;
            Shade(sh, [&](auto&& emit) {
                for (int32_t y = r.Y0; y < r.Y1; ++y) emit(y, r.X0, r.X1);
            });
            return true;
        }
        const TSnapped poly[4] = {q[0], clockwise ? q[1] : q[3], q[2], clockwise ? q[3] : q[1]};
        Shade(sh,
              [&](auto&& emit) { RasterizeConvex(poly, 4, target_.Width, target_.Height, emit); });
        return true;
    }

    // Texel-exact rectangles: every covered pixel (x, y) samples texel (k + x, m + y) at its very
    // centre (weight 0 in both directions), which the point and the bilinear filter both return
    // unchanged. With an untinted stage the rows are copies of the texture's rows converted to
    // the back-buffer format, or blends of the texels themselves. False when the rectangle is
    // not such a case.
    bool TexelCopy(const TPrimitiveShading& sh, const TPixelRect& r) {
        if (!sh.Sampled || !p_.OutputIsTexel) return false;
        if (p_.ReadsDiffuse && (!sh.ConstantDiffuse || sh.Diffuse != 0xFFFFFFFFu)) return false;
        constexpr int64_t kOne = int64_t{1} << kPlaneFractionBits;
        constexpr int64_t kHalfStep = int64_t{1} << 23;  // half of 1/256 texel
        const auto bounded = [](const TPlane& pl) {
            constexpr int64_t kBig = int64_t{1} << 60, kSlope = int64_t{1} << 46;
            return pl.C > -kBig && pl.C < kBig && pl.Dx > -kSlope && pl.Dx < kSlope &&
                   pl.Dy > -kSlope && pl.Dy < kSlope;
        };
        if (!bounded(sh.S) || !bounded(sh.T)) return false;
        const int32_t xa = r.X0, xb = r.X1 - 1, ya = r.Y0, yb = r.Y1 - 1;
        const int64_t s0 = RoundTo256ths(sh.S.At(xa, ya));
        const int64_t t0 = RoundTo256ths(sh.T.At(xa, ya));
        if ((s0 & 0xFF) != 0 || (t0 & 0xFF) != 0) return false;
        const int64_t k = (s0 >> 8) - xa;
        const int64_t m = (t0 >> 8) - ya;
        // The offsets from the exact texel centres are affine, so the corners bound them.
        const int32_t xs[2] = {xa, xb}, ys[2] = {ya, yb};
        for (int32_t x : xs)
            for (int32_t y : ys) {
                const int64_t fs = sh.S.At(x, y) - (k + x) * kOne;
                const int64_t ft = sh.T.At(x, y) - (m + y) * kOne;
                if (fs < -kHalfStep || fs >= kHalfStep || ft < -kHalfStep || ft >= kHalfStep)
                    return false;
            }
        const TTexelView& tex = sh.Texels;
        if (k + xa < 0 || k + xb >= tex.Width || m + ya < 0 || m + yb >= tex.Height) return false;

        if (p_.Blend) {
            TexelBlend(tex, r, k, m);
            return true;
        }
        const size_t bpp = bpp_;
        const size_t count = static_cast<size_t>(r.X1 - r.X0);
        stats_.CopiedPixels += count * static_cast<size_t>(r.Y1 - r.Y0);
        // Opaque texels all pass the alpha test or all fail it.
        const bool masked = p_.AlphaTest && !tex.OpaqueAlpha;
        if (p_.AlphaTest && tex.OpaqueAlpha &&
            !AlphaTestPasses(p_.AlphaFunc, 255 * 255, p_.AlphaRef255))
            return true;
        const uint8_t* converted = p_.Texture->ConvertedLevel0(target_.Format);
        const uint16_t* opaqueRuns = masked ? p_.Texture->OpaqueRunsLevel0() : nullptr;
        const size_t texPitch = static_cast<size_t>(tex.Width);
        size_t first = static_cast<size_t>(m + ya) * texPitch + static_cast<size_t>(k + xa);
        uint8_t* out = Pixel(xa, ya);
        const size_t rowBytes = count * bpp;
        for (int32_t y = r.Y0; y < r.Y1; ++y, first += texPitch, out += pitch_) {
            const uint8_t* in = converted + first * bpp;
            // A row of opaque texels passes the test whole or fails it whole.
            if (!masked || (opaqueRuns[first] >= count && p_.AlphaPasses[255])) {
                CopyRow(out, in, rowBytes);
                continue;
            }
            const uint32_t* texel = tex.Texels + first;
            for (size_t i = 0; i < count; ++i)
                if (p_.AlphaPasses[texel[i] >> 24])
                    std::memcpy(out + i * bpp, in + i * bpp, bpp == 2 ? 2 : 4);
        }
        return true;
    }

    // The texel-exact rectangle r through the blend: texel (k + x, m + y) is the source colour
    // of pixel (x, y). Fully opaque and fully transparent texels take shortcuts where the blend
    // factors make the result the texel or the destination.
    void TexelBlend(const TTexelView& tex, const TPixelRect& r, int64_t k, int64_t m) {
        const size_t count = static_cast<size_t>(r.X1 - r.X0);
        stats_.TexelBlendPixels += count * static_cast<size_t>(r.Y1 - r.Y0);
        const uint32_t alphaOr = tex.OpaqueAlpha ? 0xFF000000u : 0;
        const bool opaqueGivesTexel =
            (p_.SrcBlend == D3DBLEND_ONE || p_.SrcBlend == D3DBLEND_SRCALPHA) &&
            (p_.DestBlend == D3DBLEND_ZERO || p_.DestBlend == D3DBLEND_INVSRCALPHA);
        const bool clearKeepsDest =
            (p_.SrcBlend == D3DBLEND_ZERO || p_.SrcBlend == D3DBLEND_SRCALPHA) &&
            (p_.DestBlend == D3DBLEND_ONE || p_.DestBlend == D3DBLEND_INVSRCALPHA);
        const D3DFORMAT format = target_.Format;
        // Rows of opaque texels that the blend leaves as they are become copies.
        const bool opaqueRowsCopy = opaqueGivesTexel && (!p_.AlphaTest || p_.AlphaPasses[255]);
        const uint8_t* converted =
            opaqueRowsCopy ? p_.Texture->ConvertedLevel0(target_.Format) : nullptr;
        const uint16_t* opaqueRuns = opaqueRowsCopy ? p_.Texture->OpaqueRunsLevel0() : nullptr;
        const size_t texPitch = static_cast<size_t>(tex.Width);
        size_t first = static_cast<size_t>(m + r.Y0) * texPitch + static_cast<size_t>(k + r.X0);
        uint8_t* out = Pixel(r.X0, r.Y0);
        for (int32_t y = r.Y0; y < r.Y1; ++y, first += texPitch, out += pitch_) {
            if (opaqueRowsCopy && opaqueRuns[first] >= count) {
                CopyRow(out, converted + first * bpp_, count * bpp_);
                continue;
            }
            const uint32_t* row = tex.Texels + first;
            uint8_t* o = out;
            for (size_t i = 0; i < count; ++i, o += bpp_) {
                const uint32_t texel = row[i] | alphaOr;
                const uint32_t a = texel >> 24;
                if (p_.AlphaTest && !p_.AlphaPasses[a]) continue;
                if (a == 0 && clearKeepsDest) continue;
                uint32_t color = texel;
                if (a != 255 || !opaqueGivesTexel) {
                    const uint32_t dst = UnpackTarget(format, bpp_ == 2 ? Load16(o) : Load32(o));
                    color = BlendPixel(p_, texel, dst);
                }
                const uint32_t packed = PackTarget(format, color);
                if (bpp_ == 2)
                    Store16(o, packed);
                else
                    Store32(o, packed);
            }
        }
    }

    uint8_t* Pixel(int32_t x, int32_t y) const {
        return pixels_ + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * bpp_;
    }

    const TPipeline& p_;
    TSurface& target_;
    TSoftwareDrawStats& stats_;
    const bool fast_;
    const bool sampled_;
    uint8_t* const pixels_;
    const size_t pitch_;
    const size_t bpp_;
    TTexelView texels_;
};

}  // namespace

void DrawTriangles(const TPipeline& p, TSurface& target, bool fastPaths, TSoftwareDrawStats& stats,
                   D3DPRIMITIVETYPE type, uint32_t count, const uint8_t* vertices) {
    if (count == 0) return;  // no vertex is read
    TDrawer drawer(p, target, fastPaths, stats);
    if (type == D3DPT_TRIANGLEFAN)
        drawer.DrawFan(vertices, count);
    else
        drawer.DrawList(vertices, count);
}

}  // namespace soft3d
