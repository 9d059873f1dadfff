// Lines: which pixels a line list or strip lights (the diamond-exit rule and the last pixel),
// checked pixel by pixel against a clip of each segment to each pixel's diamond, and what colour
// they get along the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "d3d_test_device.h"

namespace {

constexpr int32_t kSize = 24;
constexpr int64_t kHalf = 128;  // half a pixel in 1/256 pixel

// a / b with b > 0, compared exactly.
struct TFraction {
    int64_t Num, Den;
};
bool Less(TFraction a, TFraction b) {
    return a.Num * b.Den < b.Num * a.Den;
}

// True when the segment a-b has a point in the open diamond |dx| + |dy| < 1/2 around the centre
// of pixel (x, y): the segment's parameter t in [0, 1] clipped to each of the diamond's four
// sides, s1 dx + s2 dy < 1/2, one after the other.
bool SegmentMeetsDiamond(TSubPixelPoint a, TSubPixelPoint b, int32_t x, int32_t y) {
    const int64_t cx = int64_t{x} * 256, cy = int64_t{y} * 256;
    TFraction lower{0, 1}, upper{1, 1};  // closed ends
    bool strictLower = false, strictUpper = false;
    for (const int64_t s1 : {-1, 1})
        for (const int64_t s2 : {-1, 1}) {
            // g(t) = g0 + t g1 < kHalf
            const int64_t g0 = s1 * (a.X - cx) + s2 * (a.Y - cy);
            const int64_t g1 = s1 * (b.X - a.X) + s2 * (b.Y - a.Y);
            if (g1 == 0) {
                if (g0 >= kHalf) return false;
            } else if (g1 > 0) {
                const TFraction bound{kHalf - g0, g1};  // t < bound
                if (!Less(upper, bound)) {
                    upper = bound;
                    strictUpper = true;
                }
            } else {
                const TFraction bound{g0 - kHalf, -g1};  // t > bound
                if (!Less(bound, lower)) {
                    lower = bound;
                    strictLower = true;
                }
            }
        }
    if (strictLower || strictUpper) return Less(lower, upper);
    return !Less(upper, lower);
}

bool PointInDiamond(TSubPixelPoint p, int32_t x, int32_t y) {
    return std::abs(p.X - int64_t{x} * 256) + std::abs(p.Y - int64_t{y} * 256) < kHalf;
}

// How many times each pixel of the target is lit by the strip through points (or by its pairs,
// as a list): each segment lights the pixels whose diamond it leaves; the last point lights the
// pixel whose square holds it unless its segment lit that already.
std::vector<int> ExpectedHits(const std::vector<TSubPixelPoint>& points, bool list,
                              bool lastPixel) {
    std::vector<int> hits(kSize * kSize, 0);
    const size_t step = list ? 2 : 1;
    for (size_t i = 0; i + 1 < points.size(); i += step) {
        const TSubPixelPoint a = points[i], b = points[i + 1];
        std::vector<bool> lit(kSize * kSize, false);
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
                lit[y * kSize + x] = SegmentMeetsDiamond(a, b, x, y) && !PointInDiamond(b, x, y);
        for (int32_t k = 0; k < kSize * kSize; ++k) hits[k] += lit[k] ? 1 : 0;
        const bool ends = list || i + 2 == points.size();
        if (lastPixel && ends) {
            const int64_t x = (b.X + kHalf) >> 8, y = (b.Y + kHalf) >> 8;
            if (x >= 0 && x < kSize && y >= 0 && y < kSize && !lit[y * kSize + x])
                ++hits[y * kSize + x];
        }
    }
    return hits;
}

// The first pixel whose count of hits differs, drawn with 0x20 added per hit.
std::string FirstWrongPixel(const TTestDevice& d, const std::vector<int>& hits) {
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            const uint32_t v = std::min(255u, 0x20u * static_cast<uint32_t>(hits[y * kSize + x]));
            const uint32_t expected = 0xFF000000u | v * 0x010101u;
            if (d.Argb(x, y) != expected)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " lit " +
                       std::to_string((d.Argb(x, y) & 0xFF) / 0x20) + " times, not " +
                       std::to_string(hits[y * kSize + x]);
        }
    return "";
}

// Draws the points as a list or strip, adding 0x20 per channel per hit on black.
void DrawAdded(TTestDevice& d, const std::vector<TXyzrhwColor>& v, bool list, bool lastPixel) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_LASTPIXEL, lastPixel ? TRUE : FALSE);
    d->SetFVF(kFvfColor);
    const UINT count = static_cast<UINT>(list ? v.size() / 2 : v.size() - 1);
    ASSERT_EQ(
        d->DrawPrimitiveUP(list ? D3DPT_LINELIST : D3DPT_LINESTRIP, count, v.data(), sizeof v[0]),
        D3D_OK);
}

struct TLineCase {
    const char* What;
    float X0, Y0, X1, Y1;
};

TEST(SoftwareLineTest, EachLineLightsThePixelsWhoseDiamondItLeaves) {
    const TLineCase cases[] = {
        {"horizontal on centres", 2, 3, 12, 3},
        {"horizontal leftwards", 12, 3, 2, 3},
        {"vertical on centres", 5, 2, 5, 15},
        {"vertical upwards", 5, 15, 5, 2},
        {"diagonal down right", 1, 1, 9, 9},
        {"diagonal up left", 9, 9, 1, 1},
        {"diagonal up right", 2, 12, 10, 4},
        {"on the half-pixel row", 1, 4.5f, 10, 4.5f},
        {"through diamond corners", 0.5f, 0, 10.5f, 10},
        {"shallow, octant 1", 1.25f, 2.75f, 17.5f, 7.125f},
        {"steep, octant 2", 3.125f, 1.5f, 8.75f, 19.25f},
        {"steep, octant 3", 15.5f, 0.75f, 9.375f, 20.0f},
        {"shallow, octant 4", 20.0f, 3.25f, 2.5f, 9.875f},
        {"shallow, octant 5", 21.0f, 17.0f, 1.25f, 9.5f},
        {"steep, octant 6", 13.0f, 22.5f, 7.75f, 1.0f},
        {"steep, octant 7", 6.5f, 21.0f, 12.25f, 2.5f},
        {"shallow, octant 8", 2.0f, 20.0f, 22.75f, 13.125f},
        {"sub-pixel ends", 3.0039f, 4.496f, 7.5039f, 5.0f},
        {"shorter than a pixel", 4.3f, 4.2f, 4.8f, 4.6f},
        {"zero length", 6.25f, 6.75f, 6.25f, 6.75f},
        {"zero length between diamonds", 6.5f, 6.5f, 6.5f, 6.5f},
        {"leaving the target", -5.5f, 10.25f, 30.0f, 14.0f},
    };
    TTestDevice d(D3DFMT_X8R8G8B8, kSize, kSize);
    for (const TLineCase& c : cases)
        for (const bool lastPixel : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.What << (lastPixel ? "" : ", no last pixel"));
            const std::vector<TXyzrhwColor> v = {{c.X0, c.Y0, 0, 1, 0xFF202020u},
                                                 {c.X1, c.Y1, 0, 1, 0xFF202020u}};
            DrawAdded(d, v, true, lastPixel);
            const std::vector<int> hits =
                ExpectedHits({SnapPoint(c.X0, c.Y0), SnapPoint(c.X1, c.Y1)}, true, lastPixel);
            ASSERT_EQ(FirstWrongPixel(d, hits), "");
        }
}

// Random lists and strips with ends on a 1/256 grid, in every direction: a strip lights its last
// pixel once, at its end, and every joint once (the next segment's).
TEST(SoftwareLineTest, RandomListsAndStripsMatchTheDiamondRule) {
    TTestDevice d(D3DFMT_X8R8G8B8, kSize, kSize);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-2 * 256, (kSize + 2) * 256);
    for (int round = 0; round < 300; ++round) {
        const bool list = round % 2 == 0;
        const int n = list ? 2 * (1 + round % 3) : 2 + round % 5;
        std::vector<TXyzrhwColor> v;
        std::vector<TSubPixelPoint> points;
        for (int i = 0; i < n; ++i) {
            // Now and then a point on a pixel centre or a half, where ties lie.
            int x = coord(rng), y = coord(rng);
            if (round % 5 == 1) x &= ~127;
            if (round % 7 == 2) y &= ~127;
            const float fx = static_cast<float>(x) / 256.0f, fy = static_cast<float>(y) / 256.0f;
            v.push_back({fx, fy, 0, 1, 0xFF202020u});
            points.push_back(SnapPoint(fx, fy));
        }
        const bool lastPixel = round % 3 != 0;
        SCOPED_TRACE(testing::Message() << "round " << round << (list ? " list" : " strip"));
        DrawAdded(d, v, list, lastPixel);
        ASSERT_EQ(FirstWrongPixel(d, ExpectedHits(points, list, lastPixel)), "");
    }
}

// Colour runs along the major axis from the first point's to the last one's, rounded to nearest
// at each pixel centre's place; a line passes through texture stage 0 and the blend as a triangle
// does (here: alpha blending over white).
TEST(SoftwareLineTest, ColourIsInterpolatedAlongTheMajorAxis) {
    TTestDevice d(D3DFMT_X8R8G8B8, 64, 64);
    d->SetFVF(kFvfColor);
    d->SetRenderState(D3DRS_LASTPIXEL, TRUE);
    struct TCase {
        float X0, Y0, X1, Y1;
        uint32_t C0, C1;
    };
    const TCase cases[] = {
        {0, 1, 51, 1, 0xFF000000u, 0xFFFF3300u},     // red 5 per pixel, green 1 per pixel
        {2, 60, 2, 9, 0xFF0000FFu, 0xFF000000u},     // vertical, upwards
        {1, 2, 41, 22, 0xFF00FF00u, 0xFF000000u},    // shallow: along x
        {3, 1, 13, 61, 0xFF000000u, 0xFF00003Cu},    // steep: along y, 1 per pixel
        {10, 10, 10, 10, 0xFF123456u, 0xFFFFFFFFu},  // a point: the first colour
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X0 << "," << c.Y0 << " to " << c.X1 << "," << c.Y1);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
        const TXyzrhwColor v[2] = {{c.X0, c.Y0, 0, 1, c.C0}, {c.X1, c.Y1, 0, 1, c.C1}};
        ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_LINELIST, 1, v, sizeof v[0]), D3D_OK);
        // The ends lie on pixel centres: the fraction along the line is at / len exactly.
        const bool xMajor = std::abs(c.X1 - c.X0) >= std::abs(c.Y1 - c.Y0);
        int64_t len = static_cast<int64_t>(xMajor ? c.X1 - c.X0 : c.Y1 - c.Y0);
        const int64_t sign = len < 0 ? -1 : 1;
        len *= sign;
        int checked = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                if (d.Argb(x, y) == 0xFFFFFFFFu) continue;
                ++checked;
                const int64_t from = sign * (xMajor ? x - static_cast<int64_t>(c.X0)
                                                    : y - static_cast<int64_t>(c.Y0));
                const int64_t at = std::clamp<int64_t>(from, 0, len);
                const int64_t den = len == 0 ? 1 : len;
                uint32_t expected = 0xFF000000u;
                for (int shift : {16, 8, 0}) {
                    const int64_t c0 = (c.C0 >> shift) & 255, c1 = (c.C1 >> shift) & 255;
                    // floor(c0 + (c1 - c0) at / den + 1/2), halves up
                    const int64_t twice = 2 * (c0 * den + (c1 - c0) * at) + den;
                    expected |= static_cast<uint32_t>(twice / (2 * den)) << shift;
                }
                ASSERT_EQ(d.Argb(x, y), expected) << "pixel " << x << "," << y;
            }
        EXPECT_GT(checked, 0);
    }
    // Alpha blending: half-transparent black over white, each term rounded on its own:
    // round(255 x 127 / 255) = 127 of white, 0 of black.
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    d.SetLibraryStates();  // the stage passes the diffuse alpha on; SRCALPHA, INVSRCALPHA
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    const TXyzrhwColor v[2] = {{4, 4, 0, 1, 0x80000000u}, {20, 4, 0, 1, 0x80000000u}};
    ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_LINELIST, 1, v, sizeof v[0]), D3D_OK);
    EXPECT_EQ(d.Argb(10, 4), 0xFF7F7F7Fu);
    EXPECT_EQ(d.Argb(10, 5), 0xFFFFFFFFu);
}

}  // namespace
