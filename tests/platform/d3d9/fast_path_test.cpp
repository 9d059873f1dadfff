// The fast paths (merged quads, solid spans, 1:1 texel rows, span routines specialised to the
// render state under each instruction set, rows of scaled rectangles) against the general
// per-pixel path: random scenes drawn twice, once each way, must give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "d3d_test_device.h"
#include "random_scene.h"
#include "simd_param_test.h"

namespace {

constexpr int32_t kW = 96, kH = 64;

// Two devices drawing into one random back-buffer format, or (alphaTarget) each into an A8R8G8B8
// render target, one through the fast paths and one through the general path, with the same
// random texture each, cleared alike.
struct TDevicePair {
    explicit TDevicePair(TRandomScene& r, bool alphaTarget = false)
        : Format(alphaTarget
                     ? D3DFMT_A8R8G8B8
                     : r.Pick<D3DFORMAT>({D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8})),
          Fast(alphaTarget ? D3DFMT_X8R8G8B8 : Format, kW, kH),
          General(alphaTarget ? D3DFMT_X8R8G8B8 : Format, kW, kH),
          Tex(RandomTexture(r)) {
        SetSoftwareFastPaths(General.Get(), false);
        FastTex = Fast.MakeTexture(Tex.Width, Tex.Height, Tex.Texels, Tex.Format);
        GeneralTex = General.MakeTexture(Tex.Width, Tex.Height, Tex.Texels, Tex.Format);
        if (alphaTarget) {
            FastTarget = MakeTarget(Fast.Get(), kW, kH, Format);
            GeneralTarget = MakeTarget(General.Get(), kW, kH, Format);
            EXPECT_EQ(Fast->SetRenderTarget(0, LevelOf(FastTarget.Get()).Get()), D3D_OK);
            EXPECT_EQ(General->SetRenderTarget(0, LevelOf(GeneralTarget.Get()).Get()), D3D_OK);
        }
        const uint32_t background = r.Color();
        for (TTestDevice* d : {&Fast, &General})
            (*d)->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    }

    IDirect3DTexture9* TextureOf(const TTestDevice* d) const {
        return d == &Fast ? FastTex.Get() : GeneralTex.Get();
    }

    // The first pixel whose bytes differ between the two targets; empty when none does.
    std::string FirstDifference() const {
        const auto differ = [](const auto& a, const auto& b) -> std::string {
            for (int32_t y = 0; y < kH; ++y)
                for (int32_t x = 0; x < kW; ++x)
                    if (a.Raw(x, y) != b.Raw(x, y))
                        return "pixel " + std::to_string(x) + "," + std::to_string(y);
            return "";
        };
        if (FastTarget)
            return differ(ReadBack(Fast.Get(), LevelOf(FastTarget.Get()).Get()),
                          ReadBack(General.Get(), LevelOf(GeneralTarget.Get()).Get()));
        return differ(Fast.BackBuffer(), General.BackBuffer());
    }

    D3DFORMAT Format;
    TTestDevice Fast, General;
    TTexture Tex;
    ComRef<IDirect3DTexture9> FastTex, GeneralTex;
    ComRef<IDirect3DTexture9> FastTarget, GeneralTarget;  // A8R8G8B8 targets only
};

// Seeds past 300 draw into A8R8G8B8 render targets, whose alpha is compared too.
TEST(SoftwareFastPathTest, RandomScenesGiveTheSameBytesOnBothPaths) {
    TSoftwareDrawStats totals;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        TRandomScene r(seed);
        TDevicePair pair(r, seed > 300);
        TTestDevice &fast = pair.Fast, &general = pair.General;
        const TTexture& tex = pair.Tex;

        for (int draw = 0; draw < 12; ++draw) {
            const TStates states = RandomStates(r);
            const bool textured = r.Chance(75);
            const DWORD fvf = r.Chance(85) ? kFvfColorTex : D3DFVF_XYZRHW | D3DFVF_TEX1;
            const TDraw dr = RandomDraw(r, tex, kW, kH);
            const TDrawBytes laid = LayOut(dr, fvf);
            for (TTestDevice* d : {&fast, &general}) {
                Apply(d->Get(), states);
                (*d)->SetTexture(0, textured ? pair.TextureOf(d) : nullptr);
                (*d)->SetFVF(fvf);
                ASSERT_EQ(
                    (*d)->DrawPrimitiveUP(dr.Type, laid.Count, laid.Bytes.data(), laid.Stride),
                    D3D_OK);
            }
            ASSERT_EQ(pair.FirstDifference(), "") << "seed " << seed << " draw " << draw;
        }
        TSoftwareDrawStats s;
        ASSERT_TRUE(GetSoftwareDrawStats(fast.Get(), &s));
        totals.FilledPixels += s.FilledPixels;
        totals.CopiedPixels += s.CopiedPixels;
        totals.BlendedSolidPixels += s.BlendedSolidPixels;
        totals.TexelBlendPixels += s.TexelBlendPixels;
        TSoftwareDrawStats g;
        ASSERT_TRUE(GetSoftwareDrawStats(general.Get(), &g));
        ASSERT_EQ(g.FilledPixels + g.CopiedPixels + g.BlendedSolidPixels + g.TexelBlendPixels, 0u);
    }
    // The comparison means something only if every fast path was taken a fair number of times.
    // (The scenes depend on the standard library's distributions: the page's build, on another
    // library, draws other scenes, with fewer blended texels.)
    EXPECT_GT(totals.FilledPixels, 100000u);
    EXPECT_GT(totals.CopiedPixels, 10000u);
    EXPECT_GT(totals.BlendedSolidPixels, 20000u);
    EXPECT_GT(totals.TexelBlendPixels, 5000u);
}

class SpanRoutineTest : public SimdParamTest {};

TEST_P(SpanRoutineTest, RandomSpritesGiveTheGeneralBytes) {
    const int level = static_cast<int>(GetParam());
    const TSoftwareSpanCounts before = GetSoftwareSpanCounts();
    for (uint32_t seed = 1; seed <= 160; ++seed) {  // past 120: A8R8G8B8 render targets
        TRandomScene r(seed * 7919u);
        TDevicePair pair(r, seed > 120);
        for (TTestDevice* d : {&pair.Fast, &pair.General}) (*d)->SetFVF(kFvfColorTex);
        for (int draw = 0; draw < 10; ++draw) {
            const TStates states = SpanStates(r);
            std::vector<TXyzrhwColorTex> v = RandomSprite(r, kW, kH);
            const bool list = r.Chance(25);  // two triangles, each drawn on its own
            if (list) v = {v[0], v[1], v[2], v[0], v[2], v[3]};
            for (TTestDevice* d : {&pair.Fast, &pair.General}) {
                Apply(d->Get(), states);
                (*d)->SetTexture(0, pair.TextureOf(d));
                ASSERT_EQ((*d)->DrawPrimitiveUP(list ? D3DPT_TRIANGLELIST : D3DPT_TRIANGLEFAN, 2,
                                                v.data(), sizeof v[0]),
                          D3D_OK);
            }
            ASSERT_EQ(pair.FirstDifference(), "") << "seed " << seed << " draw " << draw;
        }
    }
    // Every kind of routine of this instruction set drew its share, and some spans were handed
    // on.
    const TSoftwareSpanCounts after = GetSoftwareSpanCounts();
    EXPECT_GT(after.Span[level] - before.Span[level], 100000u);
    EXPECT_GT(after.Row[level] - before.Row[level], 20000u);
    EXPECT_GT(after.OutOfRange, before.OutOfRange);
    EXPECT_GT(after.General, before.General);
}

// A real Direct3D 9 device takes, with POINT, the texel whose square holds the sample position:
// 1/1024 texel short of the boundary between texels 1 and 2 gives texel 1, however the
// coordinates would round to 1/256. Both through the quad's rows and through the spans of its
// two triangles, on both paths.
TEST_P(SpanRoutineTest, PointTakesTheTexelContainingThePosition) {
    const std::vector<uint32_t> texels = {0xFF000010u, 0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu};
    for (const bool fastPaths : {true, false})
        for (const bool asList : {false, true})
            for (const int side : {-1, 1}) {
                TTestDevice d(D3DFMT_X8R8G8B8, 16, 16);
                SetSoftwareFastPaths(d.Get(), fastPaths);
                d.SetLibraryStates();
                d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
                d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
                ComRef<IDirect3DTexture9> tex = d.MakeTexture(4, 1, texels);
                d->SetTexture(0, tex.Get());
                // s = u x 4 - 0.5 = 1.5 + side / 1024 everywhere; t = 0.
                const float u = 0.5f + static_cast<float>(side) / 4096.0f;
                const TXyzrhwColorTex q[4] = {{2, 2, 0, 1, 0xFFFFFFFFu, u, 0.5f},
                                              {12, 2, 0, 1, 0xFFFFFFFFu, u, 0.5f},
                                              {12, 12, 0, 1, 0xFFFFFFFFu, u, 0.5f},
                                              {2, 12, 0, 1, 0xFFFFFFFFu, u, 0.5f}};
                const std::vector<TXyzrhwColorTex> v =
                    asList ? std::vector{q[0], q[1], q[2], q[0], q[2], q[3]}
                           : std::vector<TXyzrhwColorTex>(q, q + 4);
                d->SetFVF(kFvfColorTex);
                ASSERT_EQ(d->DrawPrimitiveUP(asList ? D3DPT_TRIANGLELIST : D3DPT_TRIANGLEFAN, 2,
                                             v.data(), sizeof v[0]),
                          D3D_OK);
                const uint32_t expected = side < 0 ? texels[1] : texels[2];
                for (int32_t y = 2; y < 12; ++y)
                    for (int32_t x = 2; x < 12; ++x)
                        ASSERT_EQ(d.Argb(x, y), expected)
                            << "fast " << fastPaths << " list " << asList << " side " << side
                            << " pixel " << x << "," << y;
            }
}

// Values exactly on a boundary follow the rule whatever the slope: a 4 x 4 texture magnified 3
// times on whole-pixel corners starts every texel on time under POINT (pixel 3k takes texel k, on
// the boundary between k - 1 and k, slope 1/3), and a colour channel of exactly 25.5 (slope
// 17/6 per pixel) rounds up to 26. Through the quad's rows and the spans of its two triangles, on
// both paths.
TEST_P(SpanRoutineTest, ValuesOnABoundaryFollowTheRuleAtAnySlope) {
    std::vector<uint32_t> texels(16);
    for (uint32_t i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (i * 16) << 16 | (i * 8);
    for (const bool fastPaths : {true, false})
        for (const bool asList : {false, true}) {
            SCOPED_TRACE(testing::Message() << "fast " << fastPaths << " list " << asList);
            TTestDevice d(D3DFMT_X8R8G8B8, 16, 16);
            SetSoftwareFastPaths(d.Get(), fastPaths);
            d.SetLibraryStates();
            d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            d->SetFVF(kFvfColorTex);
            const auto draw = [&](const TXyzrhwColorTex(&q)[4]) {
                const std::vector<TXyzrhwColorTex> v =
                    asList ? std::vector{q[0], q[1], q[2], q[0], q[2], q[3]}
                           : std::vector<TXyzrhwColorTex>(q, q + 4);
                ASSERT_EQ(d->DrawPrimitiveUP(asList ? D3DPT_TRIANGLELIST : D3DPT_TRIANGLEFAN, 2,
                                             v.data(), sizeof v[0]),
                          D3D_OK);
            };
            ComRef<IDirect3DTexture9> tex = d.MakeTexture(4, 4, texels);
            d->SetTexture(0, tex.Get());
            const uint32_t white = 0xFFFFFFFFu;
            draw({{0, 0, 0, 1, white, 0, 0},
                  {12, 0, 0, 1, white, 1, 0},
                  {12, 12, 0, 1, white, 1, 1},
                  {0, 12, 0, 1, white, 0, 1}});
            for (int32_t y = 0; y < 12; ++y)
                for (int32_t x = 0; x < 12; ++x)
                    ASSERT_EQ(d.Argb(x, y), texels[static_cast<size_t>((y / 3) * 4 + x / 3)])
                        << "pixel " << x << "," << y;
            // Red from 0 at x = 0 to 34 at x = 12 over a white texel: 17 x / 6 at pixel x.
            ComRef<IDirect3DTexture9> whiteTex = d.MakeTexture(1, 1, {white});
            d->SetTexture(0, whiteTex.Get());
            draw({{0, 12, 0, 1, 0xFF000000u, 0, 0},
                  {12, 12, 0, 1, 0xFF220000u, 1, 0},
                  {12, 16, 0, 1, 0xFF220000u, 1, 1},
                  {0, 16, 0, 1, 0xFF000000u, 0, 1}});
            for (int32_t x = 0; x < 12; ++x) {
                const auto red = static_cast<uint32_t>((68 * x + 12) / 24);  // 17 x / 6, halves up
                ASSERT_EQ(d.Argb(x, 13), 0xFF000000u | red << 16) << "pixel " << x << ",13";
            }
            EXPECT_EQ((d.Argb(9, 13) >> 16) & 255, 26u);
        }
}

INSTANTIATE_TEST_SUITE_P(Software, SpanRoutineTest, AllSimd(), SimdName);

}  // namespace
