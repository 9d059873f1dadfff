// Which pixels a triangle or polygon covers: pixel centres, the top-left rule, shared edges,
// coordinates far off the target, and culling.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "d3d_test_device.h"
#include "platform/d3d9/far_triangle.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

std::vector<TXyzrhwColor> Polygon(const std::vector<std::pair<float, float>>& points,
                                  uint32_t color = kWhite) {
    std::vector<TXyzrhwColor> v;
    for (auto [x, y] : points) v.push_back({x, y, 0.5f, 1.0f, color});
    return v;
}

std::vector<TSubPixelPoint> Snapped(const std::vector<std::pair<float, float>>& points) {
    std::vector<TSubPixelPoint> s;
    for (auto [x, y] : points) s.push_back(SnapPoint(x, y));
    return s;
}

// Draws the polygon white on black and compares every pixel with the per-pixel check.
void ExpectCoverage(TTestDevice& d, const std::vector<std::pair<float, float>>& points) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    ASSERT_EQ(d.FillFan(Polygon(points)), D3D_OK);
    const std::vector<TSubPixelPoint> poly = Snapped(points);
    const TSoftwareBackBuffer bb = d.BackBuffer();
    int64_t covered = 0;
    for (int32_t y = 0; y < bb.Height; ++y)
        for (int32_t x = 0; x < bb.Width; ++x) {
            const bool expected = CentreCovered(poly, x, y);
            covered += expected;
            ASSERT_EQ(bb.Argb(x, y), expected ? kWhite : kBlack) << "pixel " << x << "," << y;
        }
    EXPECT_GT(covered, 0) << "the case covers no pixel at all";
}

class CoverageTest : public testing::TestWithParam<bool> {
  protected:
    CoverageTest() : d(D3DFMT_X8R8G8B8, 64, 48) {
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        SetSoftwareFastPaths(d.Get(), GetParam());
    }
    TTestDevice d;
};

TEST_P(CoverageTest, HalfPixelCornersCoverTheCentresInside) {
    // Corners on .5 coordinates: no centre lies on an edge of the rectangles, so the covered
    // pixels are exactly those with centres inside.
    struct Case {
        float x0, y0, x1, y1;
        int32_t columns0, columns1, rows0, rows1;  // covered: columns [c0, c1), rows [r0, r1)
    };
    const Case cases[] = {
        {1.5f, 2.5f, 5.5f, 4.5f, 2, 6, 3, 5},
        {-0.5f, -0.5f, 23.5f, 23.5f, 0, 24, 0, 24},
        {-10.5f, 40.5f, 3.5f, 60.5f, 0, 4, 41, 48},
        {60.5f, 0.5f, 70.5f, 1.5f, 61, 64, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " .. " << c.x1 << "," << c.y1);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        ASSERT_EQ(d.FillFan(Polygon({{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}})),
                  D3D_OK);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const bool inside =
                    x >= c.columns0 && x < c.columns1 && y >= c.rows0 && y < c.rows1;
                ASSERT_EQ(d.Argb(x, y), inside ? kWhite : kBlack) << x << "," << y;
            }
    }
    // Slanted quadrilaterals with .5 corners against the per-pixel check.
    ExpectCoverage(d, {{10.5f, 2.5f}, {30.5f, 12.5f}, {20.5f, 40.5f}, {2.5f, 20.5f}});
    ExpectCoverage(d, {{0.5f, 0.5f}, {40.5f, 0.5f}, {10.5f, 30.5f}});
}

TEST_P(CoverageTest, TopLeftRuleSplitsASquareFifteenAndTen) {
    // The square from (0, 0) to (5, 5) split on its diagonal: 25 centres, those on the diagonal
    // go to the triangle whose left edge it is.
    const auto count = [&](const std::vector<std::pair<float, float>>& tri) {
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        EXPECT_EQ(d.FillFan(Polygon(tri)), D3D_OK);
        int n = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) n += d.Argb(x, y) == kWhite;
        return n;
    };
    EXPECT_EQ(count({{0, 0}, {5, 0}, {5, 5}}), 15);
    EXPECT_EQ(count({{0, 0}, {5, 5}, {0, 5}}), 10);
    EXPECT_EQ(count({{0, 0}, {0, 5}, {5, 5}}), 10);  // the other winding
    EXPECT_EQ(count({{0, 0}, {5, 0}, {5, 5}, {0, 5}}), 25);
}

// Adds 1 to every channel of every covered pixel: a pixel drawn twice shows 2.
class OverlapTest : public CoverageTest {
  protected:
    OverlapTest() {
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
    static constexpr uint32_t kOne = 0xFF010101u;

    void ExpectEachPixelOnce(const std::vector<TSubPixelPoint>& polygon) {
        const TSoftwareBackBuffer bb = d.BackBuffer();
        int64_t covered = 0;
        for (int32_t y = 0; y < bb.Height; ++y)
            for (int32_t x = 0; x < bb.Width; ++x) {
                const bool inside = CentreCovered(polygon, x, y);
                covered += inside;
                ASSERT_EQ(bb.Raw(x, y) & 0xFFFFFF, inside ? 0x010101u : 0u)
                    << "pixel " << x << "," << y;
            }
        EXPECT_GT(covered, 0);
    }
};

TEST_P(OverlapTest, FansDrawEveryPixelExactlyOnce) {
    // Convex polygons with integer corners put many centres exactly on the shared edges.
    const std::vector<std::vector<std::pair<float, float>>> polygons = {
        {{0, 0}, {20, 0}, {20, 20}, {0, 20}},
        {{32, 0}, {48, 8}, {56, 24}, {48, 40}, {32, 46}, {16, 40}, {8, 24}, {16, 8}},
        {{5, 5}, {60, 10}, {40, 40}},
        {{10.25f, 3.75f}, {50.5f, 2.125f}, {62.0f, 30.0f}, {33.0f, 47.5f}, {1.0f, 28.0f}},
        {{30, 1}, {31, 1}, {60, 46}, {1, 46}},
    };
    for (const auto& points : polygons) {
        const std::vector<TSubPixelPoint> snapped = Snapped(points);
        for (bool reversed : {false, true})
            for (size_t start = 0; start < points.size(); ++start) {
                SCOPED_TRACE(testing::Message() << points.size() << " corners, start " << start
                                                << (reversed ? ", reversed" : ""));
                std::vector<std::pair<float, float>> order;
                for (size_t i = 0; i < points.size(); ++i) {
                    const size_t k = reversed ? (start + points.size() - i) % points.size()
                                              : (start + i) % points.size();
                    order.push_back(points[k]);
                }
                d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
                ASSERT_EQ(d.FillFan(Polygon(order, kOne)), D3D_OK);
                ExpectEachPixelOnce(snapped);
            }
    }
}

TEST_P(OverlapTest, TrianglesSharingAnEdgeInEveryOrientation) {
    // Two triangles of a list sharing the edge a-c, a fan of many thin triangles around a centre.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 63 * 4);
    for (int round = 0; round < 40; ++round) {
        std::pair<float, float> p[4];
        for (auto& q : p) q = {coord(rng) / 4.0f, coord(rng) / 4.0f * 0.75f};
        const auto cross = [](auto o, auto a, auto b) {
            return (a.first - o.first) * (b.second - o.second) -
                   (b.first - o.first) * (a.second - o.second);
        };
        // Keep quadrilaterals whose diagonal a-c separates b and d.
        if (!(cross(p[0], p[2], p[1]) * cross(p[0], p[2], p[3]) < 0)) continue;
        const std::vector<TXyzrhwColor> list = Polygon({p[0], p[1], p[2], p[0], p[2], p[3]}, kOne);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        d->SetFVF(kFvfColor);
        ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list.data(), sizeof(TXyzrhwColor)),
                  D3D_OK);
        const TSoftwareBackBuffer bb = d.BackBuffer();
        const std::vector<TSubPixelPoint> t1 = Snapped({p[0], p[1], p[2]});
        const std::vector<TSubPixelPoint> t2 = Snapped({p[0], p[2], p[3]});
        for (int32_t y = 0; y < bb.Height; ++y)
            for (int32_t x = 0; x < bb.Width; ++x) {
                const uint32_t n = CentreCovered(t1, x, y) + CentreCovered(t2, x, y);
                ASSERT_LE(n, 1u) << "a centre inside both triangles: " << x << "," << y;
                ASSERT_EQ(bb.Raw(x, y) & 0xFF, n)
                    << "round " << round << " pixel " << x << "," << y;
            }
    }
    // A fan of 36 thin triangles around (32, 24) with integer rim points.
    std::vector<std::pair<float, float>> fan = {{32, 24}};
    for (int i = 0; i <= 36; ++i) {
        const double a = i * 2 * 3.14159265358979 / 36;
        fan.push_back({static_cast<float>(std::round(32 + 30 * std::cos(a))),
                       static_cast<float>(std::round(24 + 22 * std::sin(a)))});
    }
    fan.back() = fan[1];
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    ASSERT_EQ(d.FillFan(Polygon(fan, kOne)), D3D_OK);
    std::vector<std::pair<float, float>> rim(fan.begin() + 1, fan.end() - 1);
    const TSoftwareBackBuffer bb = d.BackBuffer();
    for (int32_t y = 0; y < bb.Height; ++y)
        for (int32_t x = 0; x < bb.Width; ++x) ASSERT_LE(bb.Raw(x, y) & 0xFF, 1u) << x << "," << y;
}

TEST_P(CoverageTest, QuadsReachingAMillionPixelsClipExactly) {
    // Shadow-like quads: two corners near the target, two pushed far beyond its edges.
    TTestDevice big(D3DFMT_R5G6B5, 640, 480);
    big->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetSoftwareFastPaths(big.Get(), GetParam());
    const std::vector<std::vector<std::pair<float, float>>> quads = {
        {{300, 200}, {-1000000.5f, -700000.25f}, {-999999.75f, 999999.5f}, {300, 230}},
        {{288, 264}, {288, 1000000}, {-575472, 1000000}, {264, 264}},
        {{336, 216}, {1000128, -999872}, {1000128, 24000}, {336, 240}},
        {{178.5f, 240.25f}, {178.5f, -999999.75f}, {-62000.125f, -999999.75f}, {154.5f, 240.25f}},
        {{0.5f, 0.5f}, {999999.5f, 1.5f}, {1000000.5f, 3.75f}, {0.5f, 3.5f}},
    };
    for (const auto& q : quads) {
        SCOPED_TRACE(testing::Message() << "quad from " << q[0].first << "," << q[0].second);
        ExpectCoverage(big, q);
    }
}

TEST_P(OverlapTest, EdgesToVerticesMillionsOfPixelsAwayKeepTheTopLeftRule) {
    // Quads split on a diagonal that runs from near the target to a corner millions of pixels
    // away, through many pixel centres exactly: each centre on it goes to one triangle alone.
    struct Case {
        std::pair<float, float> near, far, side1, side2;  // fan: near, side1, far, side2
    };
    const Case cases[] = {
        {{2, 2}, {3000002, 1000002}, {3000002, -5}, {-3000000, 3000000}},        // slope 1/3
        {{-5, 40}, {6999995, -1999960}, {-3000000, -3000000}, {7000002, 9000}},  // slope -2/7
        {{60, -3}, {-2999940, 2999997}, {-3000000, -3}, {64, 3000000}},          // slope -1
        {{5, 1}, {3000005, 7000001}, {3000005, 1}, {5, 7000001}},                // slope 7/3
        {{1, 3}, {7000001, 3000003}, {7000001, 3}, {1, 3000003}},                // slope 3/7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "diagonal to " << c.far.first << "," << c.far.second);
        const std::vector<std::pair<float, float>> first = {c.near, c.side1, c.far};
        const std::vector<std::pair<float, float>> second = {c.near, c.far, c.side2};
        const std::vector<TSubPixelPoint> t1 = Snapped(first), t2 = Snapped(second);
        // The diagonal passes through centres inside the target.
        const TSubPixelPoint a = SnapPoint(c.near.first, c.near.second);
        const TSubPixelPoint b = SnapPoint(c.far.first, c.far.second);
        int onDiagonal = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                onDiagonal += (b.X - a.X) * (y * 256 - a.Y) == (b.Y - a.Y) * (x * 256 - a.X);
        ASSERT_GT(onDiagonal, 5);

        // Each triangle alone, then the two as one fan: every centre is drawn exactly as often as
        // the per-pixel check says, never by both triangles.
        for (const auto* tri : {&first, &second}) {
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
            ASSERT_EQ(d.FillFan(Polygon(*tri, kOne)), D3D_OK);
            ExpectEachPixelOnce(Snapped(*tri));
        }
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_EQ(d.FillFan(Polygon({c.near, c.side1, c.far, c.side2}, kOne)), D3D_OK);
        const TSoftwareBackBuffer bb = d.BackBuffer();
        for (int32_t y = 0; y < bb.Height; ++y)
            for (int32_t x = 0; x < bb.Width; ++x) {
                const uint32_t n = CentreCovered(t1, x, y) + CentreCovered(t2, x, y);
                ASSERT_LE(n, 1u) << "a centre inside both triangles: " << x << "," << y;
                ASSERT_EQ(bb.Raw(x, y) & 0xFF, n) << "pixel " << x << "," << y;
            }
    }
}

TEST_P(OverlapTest, EdgesToVerticesAtAnyFloatDistanceKeepTheTopLeftRule) {
    // The quadrant at a near corner split by a diagonal to a corner 2^70 to 2^126 pixels away
    // (the far end near the largest float), along a line through pixel centres: the near corner
    // is m (p, q), the far one dir 2^k (p, q). The other two corners lie on the horizontal and the
    // vertical line through the near corner, dir x side and the far corner's y away.
    struct Case {
        float m, p, q;
        int k;
        float dir;   // +1: the quadrant right of and below the near corner; -1: left and above
        float side;  // how far the horizontal side reaches
    };
    const float kMax = std::numeric_limits<float>::max();
    const Case cases[] = {
        {0, 3, 1, 70, 1, 0x1p71f},    {10, 3, 1, 70, -1, 0x1p72f}, {1, 2, 7, 100, 1, 0x1p101f},
        {6, 2, 7, 100, -1, 0x1p101f}, {20, 1, 1, 126, 1, kMax},    {20, 1, 1, 126, -1, kMax},
        {10, 3, 1, 126, -1, kMax},    {3, 7, 2, 125, 1, kMax},     {9, 7, 2, 125, -1, kMax},
        {6, 2, 7, 125, -1, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "diagonal along " << c.p << "," << c.q << " to " << c.dir
                                        << " x 2^" << c.k << " from " << c.m);
        const std::pair<float, float> near{c.m * c.p, c.m * c.q};
        const std::pair<float, float> far{c.dir * std::ldexp(c.p, c.k),
                                          c.dir * std::ldexp(c.q, c.k)};
        const std::vector<std::pair<float, float>> first = {
            near, {c.dir * c.side, near.second}, far};
        const std::vector<std::pair<float, float>> second = {near, far, {near.first, far.second}};
        // The expectation comes from the same triangles scaled down about the near corner: their
        // sides through it lie on the same lines, and their far sides stay off the target too.
        const float scale = 4096 * c.dir;
        const std::pair<float, float> nearFar{near.first + scale * c.p, near.second + scale * c.q};
        const std::vector<TSubPixelPoint> t1 =
            Snapped({near, {near.first + scale, near.second}, nearFar});
        const std::vector<TSubPixelPoint> t2 =
            Snapped({near, nearFar, {near.first, nearFar.second}});
        int onDiagonal = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                onDiagonal += c.q * (x - near.first) == c.p * (y - near.second) &&
                              CentreCovered(t1, x, y) + CentreCovered(t2, x, y) > 0;
        ASSERT_GT(onDiagonal, 5);

        for (const auto* tri : {&first, &second}) {
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
            ASSERT_EQ(d.FillFan(Polygon(*tri, kOne)), D3D_OK);
            ExpectEachPixelOnce(tri == &first ? t1 : t2);
        }
        // The fan of both covers the quadrant: its top and left sides keep their centres.
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_EQ(d.FillFan(Polygon({near, first[1], far, second[2]}, kOne)), D3D_OK);
        const TSoftwareBackBuffer bb = d.BackBuffer();
        for (int32_t y = 0; y < bb.Height; ++y)
            for (int32_t x = 0; x < bb.Width; ++x) {
                const uint32_t n = CentreCovered(t1, x, y) + CentreCovered(t2, x, y);
                ASSERT_LE(n, 1u) << "a centre inside both triangles: " << x << "," << y;
                const bool quadrant = c.dir > 0 ? x >= near.first && y >= near.second
                                                : x < near.first && y < near.second;
                ASSERT_EQ(n, quadrant ? 1u : 0u) << "pixel " << x << "," << y;
                ASSERT_EQ(bb.Raw(x, y) & 0xFF, n) << "pixel " << x << "," << y;
            }
    }
}

TEST_P(CoverageTest, CoordinatesBeyondTheExactRangeStillDraw) {
    // Triangles around the whole target with corners far beyond +-2^21 pixels, up to the largest
    // float, cover every pixel.
    const float kMax = std::numeric_limits<float>::max();
    for (const auto& tri :
         {std::vector<std::pair<float, float>>{{-1e9f, -1e9f}, {3e9f, -1e9f}, {-1e9f, 3e9f}},
          {{-1e20f, -1e20f}, {3e20f, -1e20f}, {-1e20f, 3e20f}},
          {{-kMax, -kMax}, {kMax, -kMax}, {0, kMax}}}) {
        SCOPED_TRACE(testing::Message() << "corner " << tri[0].first);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        ASSERT_EQ(d.FillFan(Polygon(tri)), D3D_OK);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(d.Argb(x, y), kWhite) << x << "," << y;
    }

    // A triangle with one vertex 10^12 pixels away whose near side crosses the target.
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    ASSERT_EQ(d.FillFan(Polygon({{10.5f, 0.5f}, {10.5f, 20.5f}, {1e12f, 10.5f}})), D3D_OK);
    EXPECT_EQ(d.Argb(10, 10), kBlack);
    EXPECT_EQ(d.Argb(11, 1), kWhite);
    EXPECT_EQ(d.Argb(11, 20), kWhite);
    EXPECT_EQ(d.Argb(63, 10), kWhite);
    EXPECT_EQ(d.Argb(63, 0), kBlack);

    // Not a number or an infinity: nothing is drawn.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    EXPECT_EQ(d.FillFan(Polygon({{0, 0}, {nan, 0}, {40, 40}})), D3D_OK);
    EXPECT_EQ(d.FillFan(Polygon({{0, 0}, {inf, 0}, {40, 40}})), D3D_OK);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(d.Argb(x, y), kBlack) << x << "," << y;
}

// A vertex whose z is not a number clips away every triangle it belongs to, as a real runtime
// does, through every path: solid and textured quads (the rectangle and quad paths), fans, lists,
// a triangle reaching far outside the target, and lines. What is left equals the fan's other
// triangles drawn alone; the same primitives with that z finite, or infinite, draw whole.
TEST_P(CoverageTest, AVertexWithZNotANumberClipsItsTrianglesAway) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<float, float>> shapes[] = {
        {{4, 4}, {40, 4}, {40, 30}, {4, 30}},             // a rectangle
        {{4, 4}, {50, 10}, {40, 40}, {2, 30}},            // a convex quad
        {{3.5f, 2.25f}, {60, 20}, {10, 44}},              // a triangle
        {{10.5f, 0.5f}, {10.5f, 40.5f}, {1e12f, 20.5f}},  // reaching 10^12 pixels away
    };
    const std::vector<uint32_t> texels(16, 0xFF40C080u);
    const ComRef<IDirect3DTexture9> texture = d.MakeTexture(4, 4, texels);
    d->SetFVF(kFvfColorTex);
    const auto drawList = [&](const std::vector<TXyzrhwColorTex>& list) {
        if (list.empty()) return;
        ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(list.size() / 3),
                                     list.data(), sizeof list[0]),
                  D3D_OK);
    };
    const auto pixels = [&] {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) out.push_back(d.Argb(x, y));
        return out;
    };
    for (const auto& shape : shapes)
        for (size_t at = 0; at < shape.size(); ++at)
            for (const float z : {nan, 0.25f, std::numeric_limits<float>::infinity()})
                for (const bool textured : {false, true})
                    for (const bool asList : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << "shape of " << shape.size() << " corners, vertex " << at
                                     << ", z " << z << (textured ? ", textured" : ", solid")
                                     << (asList ? ", list" : ", fan"));
                        d->SetTexture(0, textured ? texture.Get() : nullptr);
                        std::vector<TXyzrhwColorTex> v;
                        for (auto [x, y] : shape)
                            v.push_back({x, y, 0.5f, 1.0f, kWhite, x / 8, y / 8});
                        // The fan's triangles that keep: all of them unless z is NaN.
                        std::vector<TXyzrhwColorTex> kept;
                        for (size_t i = 1; i + 1 < v.size(); ++i)
                            if (!(z != z) || (at != 0 && at != i && at != i + 1))
                                kept.insert(kept.end(), {v[0], v[i], v[i + 1]});
                        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
                        drawList(kept);
                        const std::vector<uint32_t> expected = pixels();

                        v[at].Z = z;
                        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
                        if (asList) {
                            std::vector<TXyzrhwColorTex> list;
                            for (size_t i = 1; i + 1 < v.size(); ++i)
                                list.insert(list.end(), {v[0], v[i], v[i + 1]});
                            drawList(list);
                        } else {
                            ASSERT_EQ(d.TexFan(v), D3D_OK);
                        }
                        const std::vector<uint32_t> got = pixels();
                        ASSERT_EQ(got, expected);
                        if (!(z != z)) {
                            ASSERT_NE(got, std::vector<uint32_t>(64 * 48, kBlack));
                        }
                    }
    d->SetTexture(0, nullptr);

    // Lines: a segment with a NaN z at either end draws nothing; a strip loses the segments that
    // end at that vertex.
    d->SetFVF(kFvfColor);
    for (const int at : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "line vertex " << at);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        TXyzrhwColor strip[3] = {
            {2, 5, 0.5f, 1, kWhite}, {30, 5, 0.5f, 1, kWhite}, {30, 40, 0.5f, 1, kWhite}};
        strip[at].Z = nan;
        ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_LINESTRIP, 2, strip, sizeof strip[0]), D3D_OK);
        EXPECT_EQ(d.Argb(10, 5) == kWhite, at == 2) << "the first segment";
        EXPECT_EQ(d.Argb(30, 20) == kWhite, at == 0) << "the second segment";
    }
}

TEST_P(CoverageTest, CullModes) {
    // (2,2) (20,2) (2,20) runs clockwise on the screen; the reverse runs counter-clockwise. So
    // does the square (2,2) (20,2) (20,20) (2,20) from any of its corners, and its reverse.
    std::vector<std::vector<TXyzrhwColor>> cw = {Polygon({{2, 2}, {20, 2}, {2, 20}})};
    std::vector<std::vector<TXyzrhwColor>> ccw = {Polygon({{2, 2}, {2, 20}, {20, 2}})};
    const std::array<std::pair<float, float>, 4> square = {{{2, 2}, {20, 2}, {20, 20}, {2, 20}}};
    for (int first = 0; first < 4; ++first) {
        std::vector<std::pair<float, float>> forward, backward;
        for (int i = 0; i < 4; ++i) {
            forward.push_back(square[(first + i) % 4]);
            backward.push_back(square[(first + 4 - i) % 4]);
        }
        cw.push_back(Polygon(forward));
        ccw.push_back(Polygon(backward));
    }
    struct Case {
        DWORD mode;
        bool cwDrawn, ccwDrawn;
    };
    for (const Case& c : {Case{D3DCULL_NONE, true, true}, Case{D3DCULL_CW, false, true},
                          Case{D3DCULL_CCW, true, false}}) {
        SCOPED_TRACE(testing::Message() << "cull mode " << c.mode);
        d->SetRenderState(D3DRS_CULLMODE, c.mode);
        for (const bool clockwise : {true, false}) {
            const auto& shapes = clockwise ? cw : ccw;
            const bool drawn = clockwise ? c.cwDrawn : c.ccwDrawn;
            for (size_t i = 0; i < shapes.size(); ++i) {
                SCOPED_TRACE(testing::Message()
                             << (clockwise ? "clockwise" : "counter-clockwise") << " shape " << i);
                d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
                EXPECT_EQ(d.FillFan(shapes[i]), D3D_OK);
                EXPECT_EQ(d.Argb(5, 5), drawn ? kWhite : kBlack);
            }
        }
    }
}

TEST(SoftwareDefaultStatesTest, CounterClockwiseTrianglesAreCulledByDefault) {
    TTestDevice d(D3DFMT_X8R8G8B8, 32, 32);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    EXPECT_EQ(d.FillFan(Polygon({{2, 2}, {2, 20}, {20, 2}})), D3D_OK);
    EXPECT_EQ(d.Argb(5, 5), kBlack);
    EXPECT_EQ(d.FillFan(Polygon({{2, 2}, {20, 2}, {2, 20}})), D3D_OK);
    EXPECT_EQ(d.Argb(5, 5), kWhite);
}

TEST(FarCoverageIntegerTest, SumsProductsAndOrderAreExactAtAnyFloatMagnitude) {
    using soft3d::TFarInt;
    const auto big = [](double mantissa, int exponent) {
        return TFarInt::FromIntegral(std::ldexp(mantissa, exponent));
    };
    // Against 128-bit arithmetic where that holds the result.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 200; ++i) {
        const int64_t a = static_cast<int64_t>(rng()) >> (i % 40);
        const int64_t b = static_cast<int64_t>(rng()) >> (i % 23);
        __extension__ typedef __int128 TWide;
        const TWide product = TWide{a} * b;
        const auto fromWide = [&](TWide v) {
            return TFarInt(static_cast<int64_t>(v >> 64)) * big(1, 64) +
                   (TFarInt(static_cast<int64_t>(static_cast<uint64_t>(v) >> 1)) * TFarInt(2) +
                    TFarInt(static_cast<int64_t>(v & 1)));
        };
        ASSERT_EQ(TFarInt(a) * TFarInt(b), fromWide(product)) << a << " x " << b;
        ASSERT_EQ(TFarInt(a) - TFarInt(b), fromWide(TWide{a} - b)) << a << " - " << b;
        ASSERT_EQ(TFarInt(a) <=> TFarInt(b), a <=> b) << a << " <=> " << b;
        ASSERT_EQ(TFarInt::FromIntegral(static_cast<double>(a >> 11)), TFarInt(a >> 11));
    }
    // Beyond it: products of snapped float coordinates, carries across every limb, signs.
    EXPECT_EQ(big(3, 130) * big(5, 120), big(15, 250));
    EXPECT_EQ(big(-3, 130) * big(5, 120), big(-15, 250));
    EXPECT_EQ(big(-3, 130) * big(-5, 120), big(15, 250));
    EXPECT_EQ(big(1, 255) - TFarInt(1) + TFarInt(1), big(1, 255));
    EXPECT_EQ((big(1, 137) - TFarInt(1)) * (big(1, 137) + TFarInt(1)), big(1, 274) - TFarInt(1));
    const float kMax = std::numeric_limits<float>::max();  // 0xFFFFFF x 2^104
    EXPECT_EQ(TFarInt::FromIntegral(static_cast<double>(kMax) * 256),
              TFarInt(0xFFFFFF) * big(1, 112));
    const TFarInt ordered[] = {big(-1, 255), big(-3, 130), TFarInt(-1), TFarInt(),
                               TFarInt(1),   big(1, 64),   big(1, 200), big(3, 200)};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(ordered[i], ordered[i + 1]) << i;
        EXPECT_EQ(ordered[i].Sign(), i < 3 ? -1 : i == 3 ? 0 : 1) << i;
    }
}

TEST(FarCoverageRowsTest, BandsOfRowsJoinToTheWholeTarget) {
    // Rows drawn in bands, as screen bands on separate threads are, give the spans of the whole.
    using soft3d::SnapFarCoordinate;
    using soft3d::TFarPoint;
    const auto point = [](float x, float y) {
        return TFarPoint{SnapFarCoordinate(x), SnapFarCoordinate(y)};
    };
    const float kMax = std::numeric_limits<float>::max();
    const TFarPoint triangles[][3] = {
        {point(30, 10), point(0x1p72f, 10), point(0x1p71f * 3, 0x1p71f)},
        {point(-kMax, -kMax), point(kMax, -kMax), point(0, kMax)},
        {point(12.5f, 40.25f), point(-0x1p100f, -0x1p98f), point(0x1p90f, -0x1p99f)},
    };
    using TSpans = std::vector<std::array<int32_t, 3>>;
    for (const auto& tri : triangles) {
        TSpans whole, banded;
        soft3d::RasterizeFarTriangle(tri, 64, 0, 48, [&](int32_t y, int32_t x0, int32_t x1) {
            whole.push_back({y, x0, x1});
        });
        const int32_t bands[] = {0, 1, 17, 17, 30, 48};
        for (size_t i = 0; i + 1 < std::size(bands); ++i)
            soft3d::RasterizeFarTriangle(tri, 64, bands[i], bands[i + 1],
                                         [&](int32_t y, int32_t x0, int32_t x1) {
                                             EXPECT_GE(y, bands[i]);
                                             EXPECT_LT(y, bands[i + 1]);
                                             banded.push_back({y, x0, x1});
                                         });
        EXPECT_FALSE(whole.empty());
        EXPECT_EQ(banded, whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Software, CoverageTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "FastPaths" : "GeneralPath"; });
INSTANTIATE_TEST_SUITE_P(Software, OverlapTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "FastPaths" : "GeneralPath"; });

}  // namespace
