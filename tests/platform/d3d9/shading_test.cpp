// What colour a covered pixel gets: texels at 1:1, bilinear weights, texture stage 0, the alpha
// test, blending, and the rounding of 16-bit back buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "d3d_test_device.h"
#include "platform/d3d9/attribute_plane.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

uint32_t Ch(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// The stored pixel of argb in a back-buffer format, each channel rounded to nearest.
uint32_t ExpectedPixel(D3DFORMAT f, uint32_t argb) {
    const uint32_t r = Ch(argb, 16), g = Ch(argb, 8), b = Ch(argb, 0);
    switch (f) {
        case D3DFMT_R5G6B5:
            return RoundDiv(r * 31, 255) << 11 | RoundDiv(g * 63, 255) << 5 | RoundDiv(b * 31, 255);
        case D3DFMT_X1R5G5B5:
            return 0x8000u | RoundDiv(r * 31, 255) << 10 | RoundDiv(g * 31, 255) << 5 |
                   RoundDiv(b * 31, 255);
        default:
            return argb | 0xFF000000u;
    }
}

std::vector<uint32_t> RandomTexels(size_t n, uint32_t seed, uint32_t alphaMask = 0xFF000000u) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> t(n);
    for (uint32_t& v : t) v = static_cast<uint32_t>(rng()) | alphaMask;
    return t;
}

const D3DFORMAT kTargets[] = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8};

TEST(SoftwareTexelTest, OneToOneQuadsReproduceTheTexels) {
    constexpr UINT kTexW = 64, kTexH = 32;
    const std::vector<uint32_t> texels = RandomTexels(kTexW * kTexH, 1);
    struct Sprite {
        int32_t x, y, srcX, srcY, w, h;
    };
    const Sprite sprites[] = {{0, 0, 0, 0, 24, 24},
                              {30, 7, 40, 8, 24, 24},
                              {-5, 50, 3, 1, 17, 9},
                              {90, 60, 0, 0, 64, 32},
                              {7, 3, 63, 31, 1, 1}};
    for (D3DFORMAT f : kTargets)
        for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR})
            for (bool fast : {true, false}) {
                SCOPED_TRACE(testing::Message() << "format " << f << " filter " << filter
                                                << (fast ? " fast" : " general"));
                TTestDevice d(f, 160, 100);
                d.SetLibraryStates();
                SetSoftwareFastPaths(d.Get(), fast);
                d->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
                d->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
                ComRef<IDirect3DTexture9> tex = d.MakeTexture(kTexW, kTexH, texels);
                d->SetTexture(0, tex.Get());
                for (const Sprite& s : sprites) {
                    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
                    ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(s.x, s.y, s.srcX, s.srcY, s.w, s.h,
                                                               kTexW, kTexH)),
                              D3D_OK);
                    for (int32_t y = 0; y < 100; ++y)
                        for (int32_t x = 0; x < 160; ++x) {
                            const bool inside =
                                x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h;
                            const uint32_t argb =
                                inside ? texels[(s.srcY + y - s.y) * kTexW + s.srcX + x - s.x]
                                       : kBlack;
                            ASSERT_EQ(d.Raw(x, y), ExpectedPixel(f, argb)) << x << "," << y;
                        }
                }
            }
}

TEST(SoftwareTexelTest, RewrittenTexelsAreDrawnAfterUnlock) {
    // 1:1 rows come from copies of level 0 kept per back-buffer format; writing the level again
    // must show in the next draw, under each mode that keeps such copies.
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        TTestDevice d(D3DFMT_R5G6B5, 4, 1);
        d.SetLibraryStates();
        d->SetRenderState(D3DRS_ALPHATESTENABLE, mode == 1);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, mode == 2);
        ComRef<IDirect3DTexture9> tex =
            d.MakeTexture(4, 1, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u});
        d->SetTexture(0, tex.Get());
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 4, 1, 4, 1)), D3D_OK);
        ASSERT_EQ(d.Argb(2, 0), 0xFFFF0000u);

        D3DLOCKED_RECT lr;
        ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
        const uint32_t now[4] = {0xFF00FF00u, 0x00FFFFFFu, 0xFF0000FFu, 0xFF00FF00u};
        std::memcpy(lr.pBits, now, sizeof now);
        ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 4, 1, 4, 1)), D3D_OK);
        EXPECT_EQ(d.Argb(0, 0), 0xFF00FF00u);
        EXPECT_EQ(d.Argb(2, 0), 0xFF0000FFu);
        // The clear texel: white when drawn opaque, the black background otherwise.
        EXPECT_EQ(d.Argb(1, 0), mode == 0 ? 0xFFFFFFFFu : kBlack);
    }
}

// A one-pixel quad at (0, 0) whose centre samples texel coordinate (s, t) of a w x h texture,
// texel i centred on i.
std::vector<TXyzrhwColorTex> SamplingQuad(double s, double t, int w, int h,
                                          uint32_t color = 0xFFFFFFFFu) {
    const float u = static_cast<float>((s + 0.5) / w), v = static_cast<float>((t + 0.5) / h);
    const float du = 0.5f / static_cast<float>(w), dv = 0.5f / static_cast<float>(h);
    return {{-0.5f, -0.5f, 0, 1, color, u - du, v - dv},
            {0.5f, -0.5f, 0, 1, color, u + du, v - dv},
            {0.5f, 0.5f, 0, 1, color, u + du, v + dv},
            {-0.5f, 0.5f, 0, 1, color, u - du, v + dv}};
}

TEST(SoftwareTexelTest, BilinearHalfwayBetweenTexelsAveragesThem) {
    TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
    d.SetLibraryStates();
    const uint32_t a = 0xFF204060u, b = 0xFF40A0E0u, c = 0xFF000000u, e = 0xFFFEFCFAu;
    ComRef<IDirect3DTexture9> tex =
        d.MakeTexture(4, 4, {a, b, a, b, c, e, c, e, a, b, a, b, c, e, c, e});
    d->SetTexture(0, tex.Get());
    struct Case {
        double s, t;
        uint32_t expected;
    };
    const Case cases[] = {
        {0.0, 0.0, a},            // on a texel centre
        {0.5, 0.0, 0xFF3070A0u},  // halfway between a and b
        {0.0, 0.5, 0xFF102030u},  // halfway between a and c
        // The mean of a, b, c and e; red (0x20 + 0x40 + 0x00 + 0xFE) / 4 = 87.5 rounds up.
        {0.5, 0.5, 0xFF58778Fu},
        {0.25, 0.0, 0xFF285880u},  // a quarter of the way from a to b: (3a + b) / 4
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "s " << k.s << " t " << k.t);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        ASSERT_EQ(d.TexFan(SamplingQuad(k.s, k.t, 4, 4)), D3D_OK);
        EXPECT_EQ(d.Argb(0, 0), k.expected);
    }
}

TEST(SoftwareTexelTest, AddressModesWrapClampMirrorAndBorder) {
    // Four texels in a row and a 1:1 strip of twelve pixels starting four texels to the left.
    const uint32_t t[4] = {0xFF000010u, 0xFF000020u, 0xFF000030u, 0xFF000040u};
    const uint32_t border = 0xFF00FF00u;
    struct Case {
        DWORD mode;
        int expected[12];  // texel index per pixel, -1 the border colour
    };
    const Case cases[] = {
        {D3DTADDRESS_WRAP, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},
        {D3DTADDRESS_CLAMP, {0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3}},
        {D3DTADDRESS_MIRROR, {3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0}},
        {D3DTADDRESS_BORDER, {-1, -1, -1, -1, 0, 1, 2, 3, -1, -1, -1, -1}},
        {D3DTADDRESS_MIRRORONCE, {3, 2, 1, 0, 0, 1, 2, 3, 3, 3, 3, 3}},
    };
    for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " filter " << filter);
            TTestDevice d(D3DFMT_X8R8G8B8, 12, 1);
            d.SetLibraryStates();
            d->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
            d->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
            d->SetSamplerState(0, D3DSAMP_ADDRESSU, c.mode);
            d->SetSamplerState(0, D3DSAMP_BORDERCOLOR, border);
            ComRef<IDirect3DTexture9> tex = d.MakeTexture(4, 1, {t[0], t[1], t[2], t[3]});
            d->SetTexture(0, tex.Get());
            ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, -4, 0, 12, 1, 4, 1)), D3D_OK);
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(d.Argb(x, 0), c.expected[x] < 0 ? border : t[c.expected[x]]) << x;
        }
}

TEST(SoftwareStageTest, ModulateBy80404040) {
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        TTestDevice d(D3DFMT_X8R8G8B8, 8, 8);
        d.SetLibraryStates();
        SetSoftwareFastPaths(d.Get(), fast);
        const std::vector<uint32_t> texels = {0xFFC08040u, 0xFFFFFFFFu, 0x80FF7F01u, 0x00123456u};
        ComRef<IDirect3DTexture9> tex = d.MakeTexture(4, 1, texels);
        d->SetTexture(0, tex.Get());
        const uint32_t color = 0x80404040u;
        // Opaque drawing shows the modulated colour.
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 4, 1, 4, 1, color)), D3D_OK);
        for (int x = 0; x < 4; ++x) {
            const uint32_t t = texels[x];
            const uint32_t expected = 0xFF000000u | RoundDiv(Ch(t, 16) * 0x40, 255) << 16 |
                                      RoundDiv(Ch(t, 8) * 0x40, 255) << 8 |
                                      RoundDiv(Ch(t, 0) * 0x40, 255);
            EXPECT_EQ(d.Argb(x, 0), expected) << x;
        }
        // Blending over white shows the modulated alpha: white x (1 - a) + colour x a.
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
        ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 4, 1, 4, 1, color)), D3D_OK);
        for (int x = 0; x < 4; ++x) {
            const uint32_t t = texels[x];
            const uint32_t a = RoundDiv(Ch(t, 24) * 0x80, 255);
            uint32_t expected = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                const uint32_t s = RoundDiv(Ch(t, shift) * 0x40, 255);
                expected |= std::min(255u, RoundDiv(s * a, 255) + RoundDiv(255 * (255 - a), 255))
                            << shift;
            }
            EXPECT_EQ(d.Argb(x, 0), expected) << x;
        }
    }
}

TEST(SoftwareStageTest, ANilTextureGivesTheVertexColour) {
    TTestDevice d(D3DFMT_X8R8G8B8, 8, 8);
    d.SetLibraryStates();
    d->SetTexture(0, nullptr);
    for (DWORD op : {D3DTOP_MODULATE, D3DTOP_SELECTARG2}) {
        d->SetTextureStageState(0, D3DTSS_COLOROP, op);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 8, 8, 8, 8, 0xFF336699u)), D3D_OK);
        EXPECT_EQ(d.Argb(4, 4), 0xFF336699u);
    }
    // Selecting the texture alone gives opaque white.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 8, 8, 8, 8, 0xFF336699u)), D3D_OK);
    EXPECT_EQ(d.Argb(4, 4), 0xFFFFFFFFu);
}

TEST(SoftwareStageTest, DefaultStagesSelectTheTexelAlphaAndModulateTheColour) {
    // A new device: COLOROP MODULATE(TEXTURE, CURRENT), ALPHAOP SELECTARG1(TEXTURE), point
    // filtering. The texel alpha passes unchanged: blending shows it.
    TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
    ComRef<IDirect3DTexture9> tex = d.MakeTexture(1, 1, {0x40FFFFFFu});
    d->SetTexture(0, tex.Get());
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 4, 4, 1, 1, 0x10808080u)), D3D_OK);
    const uint32_t c = RoundDiv(RoundDiv(255 * 0x80, 255) * 0x40, 255);  // vertex alpha unused
    EXPECT_EQ(d.Argb(1, 1), 0xFF000000u | c << 16 | c << 8 | c);
}

TEST(SoftwareStageTest, GouraudColoursAreInterpolatedAtPixelCentres) {
    // Red runs from 0 at x = -0.5 to 255 at x = 255.5: at centre x it is (x + 0.5) x 255 / 256.
    TTestDevice d(D3DFMT_X8R8G8B8, 256, 2);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(d.FillFan({{-0.5f, -0.5f, 0, 1, 0xFF000000u},
                         {255.5f, -0.5f, 0, 1, 0xFFFF0000u},
                         {255.5f, 1.5f, 0, 1, 0xFFFF0000u},
                         {-0.5f, 1.5f, 0, 1, 0xFF000000u}}),
              D3D_OK);
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(Ch(d.Argb(x, 1), 16), RoundDiv(static_cast<uint64_t>(2 * x + 1) * 255, 512)) << x;
}

// The value at (x, y) of the attribute that is a0, a1, a2 at the three points, by barycentric
// weights in double precision.
double Barycentric(const TXyzrhwColor v[3], double a0, double a1, double a2, double x, double y) {
    const auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    const double x0 = v[0].X, y0 = v[0].Y, x1 = v[1].X, y1 = v[1].Y, x2 = v[2].X, y2 = v[2].Y;
    const double area = cross(x1 - x0, y1 - y0, x2 - x0, y2 - y0);
    const double w1 = cross(x - x0, y - y0, x2 - x0, y2 - y0) / area;
    const double w2 = cross(x1 - x0, y1 - y0, x - x0, y - y0) / area;
    return a0 * (1 - w1 - w2) + a1 * w1 + a2 * w2;
}

TEST(SoftwareStageTest, ThinTrianglesInterpolateFromThePositionsAsGiven) {
    // Long slivers off the 1/256 grid whose colour changes by up to 255 across a pixel or two:
    // snapping moves a corner by up to 1/512 pixel, which would tilt the colour plane visibly.
    struct Case {
        TXyzrhwColor v[3];
    };
    const Case cases[] = {
        {{{1.3017f, 2.0009f, 0, 1, 0xFF000000u},
          {62.7013f, 30.4987f, 0, 1, 0xFFFF8000u},
          {1.6031f, 2.8993f, 0, 1, 0xFFFFFFFFu}}},
        {{{60.1f, 0.3f, 0, 1, 0xFF00FF00u},
          {0.2f, 40.6f, 0, 1, 0xFFFF0000u},
          {60.1019f, 1.1027f, 0, 1, 0xFF0000FFu}}},
        {{{3.33f, 47.1f, 0, 1, 0xFF10E020u},
          {3.7001f, 0.4f, 0, 1, 0xFFE01020u},
          {4.9003f, 0.41f, 0, 1, 0xFF2020E0u}}},
    };
    for (bool fast : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "from " << c.v[0].X << "," << c.v[0].Y
                                            << (fast ? " fast" : " general"));
            TTestDevice d(D3DFMT_X8R8G8B8, 64, 48);
            d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            SetSoftwareFastPaths(d.Get(), fast);
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
            d->SetFVF(kFvfColor);
            ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, c.v, sizeof(TXyzrhwColor)), D3D_OK);
            const std::vector<TSubPixelPoint> snapped = {SnapPoint(c.v[0].X, c.v[0].Y),
                                                         SnapPoint(c.v[1].X, c.v[1].Y),
                                                         SnapPoint(c.v[2].X, c.v[2].Y)};
            int covered = 0;
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    if (!CentreCovered(snapped, x, y)) continue;
                    ++covered;
                    for (int shift : {16, 8, 0}) {
                        const double want =
                            Barycentric(c.v, Ch(c.v[0].Color, shift), Ch(c.v[1].Color, shift),
                                        Ch(c.v[2].Color, shift), x, y);
                        const double clamped = std::clamp(want, 0.0, 255.0);
                        // One step either way where the exact value lies near a halfway point.
                        ASSERT_NEAR(Ch(d.Argb(x, y), shift), clamped, 0.5 + 1e-6)
                            << "pixel " << x << "," << y << " channel " << shift;
                    }
                }
            EXPECT_GT(covered, 20);
        }
}

TEST(SoftwareStageTest, DifferingRhwsInterpolatePerspectiveCorrectly) {
    // A quad across the whole target: the left corners have RHW w0, colour red 0 and u = 0; the
    // right ones RHW w1, red 255 and u = 1. At the fraction f of the way across, an attribute is
    // ((1 - f) a0 w0 + f a1 w1) / ((1 - f) w0 + f w1): linear when w0 = w1, and for w1 = w0 / 3
    // the screen midpoint gets a quarter of the way.
    constexpr int32_t kW = 64;
    std::vector<uint32_t> texels(kW);
    for (int i = 0; i < kW; ++i) texels[static_cast<size_t>(i)] = 0xFF000000u | (4u * i) << 8;
    struct Case {
        float w0, w1;
    };
    for (const Case& c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{1, 1.0f / 3}, Case{0.2f, 1}})
        for (bool fast : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "rhw " << c.w0 << ", " << c.w1 << (fast ? " fast" : " general"));
            TTestDevice d(D3DFMT_X8R8G8B8, kW, 4);
            d.SetLibraryStates();
            SetSoftwareFastPaths(d.Get(), fast);
            d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);  // texel green + vertex red
            ComRef<IDirect3DTexture9> tex = d.MakeTexture(kW, 1, texels);
            d->SetTexture(0, tex.Get());
            const float l = -0.5f, r = kW - 0.5f;
            ASSERT_EQ(d.TexFan({{l, -0.5f, 0, c.w0, 0xFF000000u, 0, 0},
                                {r, -0.5f, 0, c.w1, 0xFFFF0000u, 1, 0},
                                {r, 3.5f, 0, c.w1, 0xFFFF0000u, 1, 1},
                                {l, 3.5f, 0, c.w0, 0xFF000000u, 0, 1}}),
                      D3D_OK);
            const auto along = [&](double f, double a0, double a1) {
                return ((1 - f) * a0 * c.w0 + f * a1 * c.w1) / ((1 - f) * c.w0 + f * c.w1);
            };
            int checked = 0;
            for (int32_t y = 0; y < 4; ++y)
                for (int32_t x = 0; x < kW; ++x) {
                    const double f = (x + 0.5) / kW;
                    const double red = along(f, 0, 255);
                    // Texel coordinate s = u x 64 - 0.5; point sampling takes the nearest texel.
                    const double s = along(f, 0, 1) * kW - 0.5;
                    const double nearest = std::floor(s + 0.5);
                    const double redFraction = red - std::floor(red);
                    if (std::fabs(s + 0.5 - std::round(s + 0.5)) < 0.01 ||
                        std::fabs(redFraction - 0.5) < 0.01)
                        continue;  // too close to a rounding boundary to call
                    ++checked;
                    const uint32_t px = d.Argb(x, y);
                    ASSERT_EQ(Ch(px, 16), static_cast<uint32_t>(std::lround(red))) << x << "," << y;
                    ASSERT_EQ(Ch(px, 8), 4 * static_cast<uint32_t>(std::clamp(nearest, 0.0, 63.0)))
                        << x << "," << y;
                }
            EXPECT_GT(checked, 3 * kW);
            if (c.w0 == 1 && c.w1 < 1) {
                // The midpoint of the screen, between pixels 31 and 32, holds a quarter of red.
                EXPECT_NEAR((Ch(d.Argb(31, 0), 16) + Ch(d.Argb(32, 0), 16)) / 2.0, 255 * 0.25, 1.5);
            }
        }
}

// A vertex of RHW 1e30 outweighs the others wherever it weighs at all: every covered pixel takes
// its colour, except pixels lying exactly on the edge it faces, where its weight is 0 and the
// other two vertices' colour shows. Nothing turns black from the vertices' weights cancelling.
TEST(SoftwareStageTest, AHugeRhwOutweighsTheOtherVerticesUpToTheEdgeItFaces) {
    struct TCase {
        const char* What;
        float X[3], Y[3];
        bool OnEdgeAtXZero;  // the facing edge runs down x = 0, a left edge: its centres covered
    };
    const TCase cases[] = {
        {"facing edge down 286 pixel centres", {37.3f, 0, 0}, {101.7f, 3, 289}, true},
        {"off the grid", {17.3f, 0.4f, 1.1f}, {9.7f, 0.2f, 19.6f}, false},
        {"off the grid, the other way round", {2.6f, 22.9f, 21.7f}, {12.1f, 1.3f, 23.2f}, false},
    };
    for (const TCase& c : cases)
        for (bool fast : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.What << (fast ? " fast" : " general"));
            TTestDevice d(D3DFMT_X8R8G8B8, 48, 300);
            d.SetLibraryStates();
            SetSoftwareFastPaths(d.Get(), fast);
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
            d->SetFVF(kFvfColor);
            const TXyzrhwColor v[3] = {{c.X[0], c.Y[0], 0, 1e30f, 0xFFFF0000u},
                                       {c.X[1], c.Y[1], 0, 1, 0xFF0000FFu},
                                       {c.X[2], c.Y[2], 0, 1, 0xFF0000FFu}};
            ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof v[0]), D3D_OK);
            const std::vector<TSubPixelPoint> triangle = {
                SnapPoint(c.X[0], c.Y[0]), SnapPoint(c.X[1], c.Y[1]), SnapPoint(c.X[2], c.Y[2])};
            int covered = 0;
            for (int32_t y = 0; y < 300; ++y)
                for (int32_t x = 0; x < 48; ++x) {
                    const bool inside = CentreCovered(triangle, x, y);
                    const uint32_t expected = !inside                     ? 0xFF00FF00u
                                              : c.OnEdgeAtXZero && x == 0 ? 0xFF0000FFu
                                                                          : 0xFFFF0000u;
                    covered += inside ? 1 : 0;
                    ASSERT_EQ(d.Argb(x, y), expected) << x << "," << y;
                }
            EXPECT_GT(covered, 150);
        }
}

TEST(SoftwareStageTest, FlatShadingTakesEachFanTrianglesFirstVertex) {
    // Fan triangle i takes its colour from vertex i + 1.
    TTestDevice d(D3DFMT_X8R8G8B8, 20, 20);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    ASSERT_EQ(d.FillFan({{0, 0, 0, 1, 0xFF111111u},
                         {20, 0, 0, 1, 0xFF222222u},
                         {20, 20, 0, 1, 0xFF333333u},
                         {0, 20, 0, 1, 0xFF444444u}}),
              D3D_OK);
    EXPECT_EQ(d.Argb(15, 3), 0xFF222222u);  // triangle 0: upper right
    EXPECT_EQ(d.Argb(3, 15), 0xFF333333u);  // triangle 1: lower left
}

TEST(SoftwareAlphaTestTest, AllComparisonsOnTheExactProduct) {
    // Texel alpha times vertex alpha, compared unrounded with ALPHAREF: 1 x 1 / 255 is not 0.
    struct Case {
        uint32_t texelAlpha, vertexAlpha, ref;
        DWORD func;
        bool drawn;
    };
    const Case cases[] = {
        {1, 1, 0, D3DCMP_NOTEQUAL, true},
        {1, 1, 0, D3DCMP_EQUAL, false},
        {1, 1, 0, D3DCMP_GREATER, true},
        {1, 1, 1, D3DCMP_LESS, true},
        {255, 1, 1, D3DCMP_EQUAL, true},
        {255, 1, 1, D3DCMP_LESSEQUAL, true},
        {255, 2, 1, D3DCMP_LESSEQUAL, false},
        {128, 128, 64, D3DCMP_GREATEREQUAL, true},
        {128, 128, 65, D3DCMP_GREATEREQUAL, false},  // 128 x 128 / 255 = 64.25
        {0, 255, 0, D3DCMP_NOTEQUAL, false},
        {0, 255, 0, D3DCMP_ALWAYS, true},
        {255, 255, 255, D3DCMP_NEVER, false},
        {255, 255, 255, D3DCMP_GREATER, false},
        {100, 255, 99, D3DCMP_GREATER, true},
    };
    for (bool fast : {true, false}) {
        TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
        d.SetLibraryStates();
        SetSoftwareFastPaths(d.Get(), fast);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "texel alpha " << c.texelAlpha << " vertex alpha "
                                            << c.vertexAlpha << " ref " << c.ref << " func "
                                            << c.func << (fast ? " fast" : " general"));
            ComRef<IDirect3DTexture9> tex = d.MakeTexture(1, 1, {c.texelAlpha << 24 | 0xFFFFFF});
            d->SetTexture(0, tex.Get());
            d->SetRenderState(D3DRS_ALPHAREF, c.ref);
            d->SetRenderState(D3DRS_ALPHAFUNC, c.func);
            d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
            ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 4, 4, 1, 1,
                                                       c.vertexAlpha << 24 | 0xFFFFFF)),
                      D3D_OK);
            EXPECT_EQ(d.Argb(2, 2) != kBlack, c.drawn);
        }
    }
}

TEST(SoftwareAlphaTestTest, NotEqualZeroDropsExactlyTheTransparentTexels) {
    constexpr UINT kW = 32, kH = 16;
    std::vector<uint32_t> texels = RandomTexels(kW * kH, 5, 0);
    for (size_t i = 0; i < texels.size(); i += 3) texels[i] &= 0x00FFFFFFu;  // many alpha 0
    for (D3DFORMAT f : kTargets)
        for (bool fast : {true, false}) {
            SCOPED_TRACE(testing::Message() << "format " << f << (fast ? " fast" : " general"));
            TTestDevice d(f, kW, kH);
            d.SetLibraryStates();  // linear filtering, ALPHAREF 0, NOTEQUAL
            SetSoftwareFastPaths(d.Get(), fast);
            d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            ComRef<IDirect3DTexture9> tex = d.MakeTexture(kW, kH, texels);
            d->SetTexture(0, tex.Get());
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
            ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, kW, kH, kW, kH)), D3D_OK);
            for (UINT y = 0; y < kH; ++y)
                for (UINT x = 0; x < kW; ++x) {
                    const uint32_t t = texels[y * kW + x];
                    ASSERT_EQ(d.Raw(x, y), ExpectedPixel(f, (t >> 24) == 0 ? 0xFF00FF00u : t))
                        << x << "," << y;
                }
        }
}

TEST(SoftwareBlendTest, EachTermIsRoundedThenTheSumSaturates) {
    struct Case {
        uint32_t src, dst;
        DWORD srcBlend, destBlend;
    };
    const Case cases[] = {
        {0x66010101u, 0xFF040404u, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},  // 0.4 + 2.4 -> 2
        {0x80FF8000u, 0xFF0080FFu, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {0xFFC8C8C8u, 0xFF646464u, D3DBLEND_ONE, D3DBLEND_ONE},               // 200 + 100 saturates
        {0x00FFFFFFu, 0xFF123456u, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},  // a = 0: dst
        {0xC0806040u, 0xFF80C0FFu, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
        {0x40806040u, 0xFF80C0FFu, D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR},
        {0x40806040u, 0xFF80C0FFu, D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA},
    };
    for (bool fast : {true, false}) {
        TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
        d.SetLibraryStates();  // the stage passes the diffuse alpha on
        SetSoftwareFastPaths(d.Get(), fast);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.src << " over " << c.dst
                                            << (fast ? " fast" : " general"));
            d->SetRenderState(D3DRS_SRCBLEND, c.srcBlend);
            d->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
            d->Clear(0, nullptr, D3DCLEAR_TARGET, c.dst, 1.0f, 0);
            ASSERT_EQ(d.FillFan({{0, 0, 0, 1, c.src},
                                 {4, 0, 0, 1, c.src},
                                 {4, 4, 0, 1, c.src},
                                 {0, 4, 0, 1, c.src}}),
                      D3D_OK);
            uint32_t expected = 0xFF000000u;
            const uint32_t a = c.src >> 24;
            for (int shift : {16, 8, 0}) {
                const uint32_t s = Ch(c.src, shift), dd = Ch(c.dst, shift);
                expected |=
                    std::min(255u, RoundDiv(s * BlendFactorValue(c.srcBlend, s, dd, a), 255) +
                                       RoundDiv(dd * BlendFactorValue(c.destBlend, s, dd, a), 255))
                    << shift;
            }
            EXPECT_EQ(d.Argb(1, 1), expected);
        }
    }
}

TEST(SoftwareTargetTest, SixteenBitWritesRoundToNearest) {
    for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}) {
        TTestDevice d(f, 2, 1);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        for (uint32_t v = 0; v < 256; ++v) {
            SCOPED_TRACE(testing::Message() << "format " << f << " channel value " << v);
            const uint32_t argb = 0xFF000000u | v << 16 | (255 - v) << 8 | v;
            // Through Clear, and through a draw.
            ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, argb, 1.0f, 0), D3D_OK);
            EXPECT_EQ(d.Raw(0, 0), ExpectedPixel(f, argb));
            ASSERT_EQ(
                d.FillFan(
                    {{-0.5f, -0.5f, 0, 1, argb}, {2, -0.5f, 0, 1, argb}, {2, 0.5f, 0, 1, argb}}),
                D3D_OK);
            EXPECT_EQ(d.Raw(1, 0), ExpectedPixel(f, argb));
        }
    }
    // 4 and 5 lie either side of 255 / 62: 4 rounds down to 0, 5 up to 1 (truncation gives 0).
    EXPECT_EQ(ExpectedPixel(D3DFMT_R5G6B5, 0xFF050000u), 1u << 11);
    EXPECT_EQ(ExpectedPixel(D3DFMT_R5G6B5, 0xFF040000u), 0u);
}

TEST(SoftwareTargetTest, SixteenBitReadsRepeatTheTopBits) {
    // Half-transparent black over every 5-bit red and 6-bit green value of an R5G6B5 target:
    // the result shows which 8-bit value the stored field was read as.
    const auto widen5 = [](uint32_t k) { return k << 3 | k >> 2; };
    const auto widen6 = [](uint32_t k) { return k << 2 | k >> 4; };
    for (bool fast : {true, false}) {
        TTestDevice d(D3DFMT_R5G6B5, 1, 1);
        d.SetLibraryStates();  // SRCALPHA, INVSRCALPHA; the stage passes the diffuse alpha on
        SetSoftwareFastPaths(d.Get(), fast);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        for (uint32_t k = 0; k < 64; ++k) {
            SCOPED_TRACE(testing::Message()
                         << "field value " << k << (fast ? " fast" : " general"));
            const uint32_t r = widen5(k & 31), g = widen6(k);
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | r << 16 | g << 8, 1.0f, 0);
            ASSERT_EQ(d.Raw(0, 0), (k & 31) << 11 | k << 5);
            ASSERT_EQ(d.FillFan({{-1, -1, 0, 1, 0x80000000u},
                                 {2, -1, 0, 1, 0x80000000u},
                                 {-1, 2, 0, 1, 0x80000000u}}),
                      D3D_OK);
            const uint32_t r8 = RoundDiv(r * 127, 255), g8 = RoundDiv(g * 127, 255);
            EXPECT_EQ(d.Raw(0, 0), RoundDiv(r8 * 31, 255) << 11 | RoundDiv(g8 * 63, 255) << 5);
        }
    }
}

// Plane values are held in 32.32 fixed point: rounded to nearest (halves to even), saturated at
// +-2^62 so that far-off planes cannot overflow, and NaN (a degenerate triangle) gives 0.
TEST(SoftwarePlaneTest, FixedPointRoundsSaturatesAndDropsNan) {
    constexpr double kUnit = 1.0 / 4294967296.0;  // 2^-32, one step of the fixed point
    constexpr int64_t kTop = int64_t{1} << 62;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double In;
        int64_t Out;
    } cases[] = {
        {0.0, 0},
        {1.0, int64_t{1} << 32},
        {-2.5, -(int64_t{5} << 31)},
        {2.5 * kUnit, 2},  // half to even
        {3.5 * kUnit, 4},
        {-2.5 * kUnit, -2},
        {0x1.fffffffffffffp+29, 0x3ffffffffffffe00},  // the largest value below the limit
        {-0x1.fffffffffffffp+29, -0x3ffffffffffffe00},
        {0x1p30, kTop},  // exactly 2^62 once scaled
        {-0x1p30, -kTop},
        {1e300, kTop},
        {-1e300, -kTop},
        {inf, kTop},
        {-inf, -kTop},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(soft3d::ToPlaneFixed(c.In), c.Out) << c.In;
}

}  // namespace
