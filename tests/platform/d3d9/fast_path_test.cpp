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

namespace {

constexpr int32_t kW = 96, kH = 64;

// Two devices of one random format, one drawing through the fast paths and one through the
// general path, with the same random texture each, cleared alike.
struct TDevicePair {
    explicit TDevicePair(TRandomScene& r)
        : Format(r.Pick<D3DFORMAT>({D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8})),
          Fast(Format, kW, kH),
          General(Format, kW, kH),
          Tex(RandomTexture(r)) {
        SetSoftwareFastPaths(General.Get(), false);
        FastTex = Fast.MakeTexture(Tex.Width, Tex.Height, Tex.Texels, Tex.Format);
        GeneralTex = General.MakeTexture(Tex.Width, Tex.Height, Tex.Texels, Tex.Format);
        const uint32_t background = r.Color();
        for (TTestDevice* d : {&Fast, &General})
            (*d)->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    }

    IDirect3DTexture9* TextureOf(const TTestDevice* d) const {
        return d == &Fast ? FastTex.Get() : GeneralTex.Get();
    }

    // The first pixel whose bytes differ between the two back buffers; empty when none does.
    std::string FirstDifference() const {
        const TSoftwareBackBuffer a = Fast.BackBuffer(), b = General.BackBuffer();
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                if (a.Raw(x, y) != b.Raw(x, y))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y);
        return "";
    }

    D3DFORMAT Format;
    TTestDevice Fast, General;
    TTexture Tex;
    ComRef<IDirect3DTexture9> FastTex, GeneralTex;
};

TEST(SoftwareFastPathTest, RandomScenesGiveTheSameBytesOnBothPaths) {
    TSoftwareDrawStats totals;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        TRandomScene r(seed);
        TDevicePair pair(r);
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
    EXPECT_GT(totals.FilledPixels, 100000u);
    EXPECT_GT(totals.CopiedPixels, 10000u);
    EXPECT_GT(totals.BlendedSolidPixels, 20000u);
    EXPECT_GT(totals.TexelBlendPixels, 10000u);
}

class SpanRoutineTest : public ::testing::TestWithParam<TSoftwareSimd> {
  protected:
    void SetUp() override {
        previous_ = GetSoftwareSimd();
        if (!SetSoftwareSimd(GetParam())) GTEST_SKIP() << "this CPU lacks the instruction set";
    }
    void TearDown() override { SetSoftwareSimd(previous_); }

  private:
    TSoftwareSimd previous_ = TSoftwareSimd::Scalar;
};

TEST_P(SpanRoutineTest, RandomSpritesGiveTheGeneralBytes) {
    const int level = static_cast<int>(GetParam());
    const TSoftwareSpanCounts before = GetSoftwareSpanCounts();
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        TRandomScene r(seed * 7919u);
        TDevicePair pair(r);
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

INSTANTIATE_TEST_SUITE_P(Software, SpanRoutineTest,
                         ::testing::Values(TSoftwareSimd::Scalar, TSoftwareSimd::Sse2,
                                           TSoftwareSimd::Avx2, TSoftwareSimd::Avx512),
                         [](const auto& info) {
                             switch (info.param) {
                                 case TSoftwareSimd::Scalar:
                                     return "Scalar";
                                 case TSoftwareSimd::Sse2:
                                     return "Sse2";
                                 case TSoftwareSimd::Avx2:
                                     return "Avx2";
                                 default:
                                     return "Avx512";
                             }
                         });

}  // namespace
