// Blend factors and operations over every pair of 8-bit source and destination values: a
// 256 x 256 texture of sources drawn over a 256 x 256 picture of destinations, through the
// general per-pixel path, the 1:1 texel rows and the span routines of every instruction set,
// against the blend evaluated here channel by channel in plain arithmetic. Into the back buffer,
// and into an A8R8G8B8 render target, whose alpha channel is blended as the colour channels are
// (every pair of source and destination alphas meets too).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "d3d_test_device.h"

namespace {

constexpr int32_t kSize = 256;

// Pixel (x, y): the red channels meet as source x over destination y, green as y over x, blue as
// 255 - x over (x + y) mod 256, so every pair of values meets in red and in green.
uint32_t SourceAt(uint32_t x, uint32_t y) {
    const uint32_t alpha = (x * 7 + y * 3) & 255;
    return alpha << 24 | x << 16 | y << 8 | (255 - x);
}
// The destination's alpha (kept by a target with alpha) and the source's meet in every pair too:
// (7x + 3y, x + 2y) mod 256 takes every value once, its determinant 11 being odd.
uint32_t DestinationAt(uint32_t x, uint32_t y, bool alpha) {
    const uint32_t a = alpha ? (x + 2 * y) & 255 : 255;
    return a << 24 | y << 16 | x << 8 | ((x + y) & 255);
}

// round(v x f / 255) in exact integers: 255 is odd, so no product lies halfway.
int32_t Product(uint32_t v, uint32_t f) {
    return static_cast<int32_t>((2 * v * f + 255) / 510);
}

// alpha: the target keeps alpha, blended as a fourth channel; else the result is opaque and the
// destination's alpha reads as 255.
uint32_t ExpectedBlend(uint32_t src, uint32_t dst, DWORD srcBlend, DWORD destBlend, DWORD op,
                       bool alpha) {
    const uint32_t a = src >> 24, da = alpha ? dst >> 24 : 255;
    uint32_t out = alpha ? 0 : 0xFF000000u;
    for (int shift : {24, 16, 8, 0}) {
        if (shift == 24 && !alpha) continue;
        const uint32_t s = (src >> shift) & 255, d = (dst >> shift) & 255;
        const int32_t ps = Product(s, BlendFactorValue(srcBlend, s, d, a, da));
        const int32_t pd = Product(d, BlendFactorValue(destBlend, s, d, a, da));
        int32_t v = 0;
        switch (op) {
            case D3DBLENDOP_SUBTRACT:
                v = ps - pd;
                break;
            case D3DBLENDOP_REVSUBTRACT:
                v = pd - ps;
                break;
            case D3DBLENDOP_MIN:
                v = static_cast<int32_t>(std::min(s, d));
                break;
            case D3DBLENDOP_MAX:
                v = static_cast<int32_t>(std::max(s, d));
                break;
            default:
                v = ps + pd;
                break;
        }
        out |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
    }
    return out;
}

struct TBlendCase {
    DWORD SrcBlend, DestBlend, Op;
};

// Every factor on each side under every operation that reads the factors, the modes a game names
// (additive, multiply, screen, premultiplied, subtractive) and MIN and MAX.
std::vector<TBlendCase> BlendCases() {
    const DWORD factors[] = {D3DBLEND_ZERO,        D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,
                             D3DBLEND_INVSRCCOLOR, D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA,
                             D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA, D3DBLEND_DESTCOLOR,
                             D3DBLEND_INVDESTCOLOR};
    std::vector<TBlendCase> cases = {
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD},
        {D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR, D3DBLENDOP_ADD},
        {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT},
        {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MIN},
        {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MAX},
    };
    for (DWORD op : {D3DBLENDOP_ADD, D3DBLENDOP_SUBTRACT, D3DBLENDOP_REVSUBTRACT})
        for (int i = 0; i < 10; ++i) cases.push_back({factors[i], factors[(i * 3 + 1) % 10], op});
    return cases;
}

const char* SimdName(TSoftwareSimd simd) {
    switch (simd) {
        case TSoftwareSimd::Scalar:
            return "scalar";
        case TSoftwareSimd::Sse2:
            return "sse2";
        case TSoftwareSimd::Avx2:
            return "avx2";
        default:
            return "avx512";
    }
}

class SoftwareBlendTableTest : public ::testing::Test {
  protected:
    SoftwareBlendTableTest() : device_(D3DFMT_X8R8G8B8, kSize, kSize) {
        std::vector<uint32_t> sources, destinations, alphaDestinations;
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x) {
                sources.push_back(SourceAt(x, y));
                destinations.push_back(DestinationAt(x, y, false));
                alphaDestinations.push_back(DestinationAt(x, y, true));
            }
        source_ = device_.MakeTexture(kSize, kSize, sources);
        destination_ = device_.MakeTexture(kSize, kSize, destinations, D3DFMT_X8R8G8B8);
        alphaDestination_ = device_.MakeTexture(kSize, kSize, alphaDestinations);
        alphaTarget_ = MakeTarget(device_.Get(), kSize, kSize, D3DFMT_A8R8G8B8);
        EXPECT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer_.Put()), D3D_OK);
        device_.SetLibraryStates();
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device_->SetFVF(kFvfColorTex);
        previous_ = GetSoftwareSimd();
    }
    ~SoftwareBlendTableTest() override { SetSoftwareSimd(previous_); }

    // Draws from now on into the A8R8G8B8 target (alpha) or the back buffer.
    void DrawInto(bool alpha) {
        alpha_ = alpha;
        ASSERT_EQ(device_->SetRenderTarget(
                      0, alpha ? LevelOf(alphaTarget_.Get()).Get() : backBuffer_.Get()),
                  D3D_OK);
    }

    // The destinations (with their alphas on a target that keeps them: blending off writes the
    // alpha the stage gives), then the sources blended over them: 1:1 (shift 0), or a quarter
    // texel off (every pixel still samples its texel under POINT, but no longer at its centre), as
    // one fan or as a list of two triangles.
    void Draw(const TBlendCase& c, float shift, bool asList) {
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device_->SetTexture(0, alpha_ ? alphaDestination_.Get() : destination_.Get());
        ASSERT_EQ(device_.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, kSize, kSize, kSize, kSize)),
                  D3D_OK);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, c.SrcBlend);
        device_->SetRenderState(D3DRS_DESTBLEND, c.DestBlend);
        device_->SetRenderState(D3DRS_BLENDOP, c.Op);
        device_->SetTexture(0, source_.Get());
        std::vector<TXyzrhwColorTex> q =
            TTestDevice::SpriteQuad(0, 0, 0, 0, kSize, kSize, kSize, kSize);
        for (auto& v : q) v.U += shift / kSize;
        if (asList) q = {q[0], q[1], q[2], q[0], q[2], q[3]};
        ASSERT_EQ(device_->DrawPrimitiveUP(asList ? D3DPT_TRIANGLELIST : D3DPT_TRIANGLEFAN, 2,
                                           q.data(), sizeof q[0]),
                  D3D_OK);
    }

    // The first pixel that differs from the expected blend, or empty.
    std::string FirstWrongPixel(const TBlendCase& c) const {
        const TSoftwareBackBuffer b = device_.BackBuffer();
        TReadBack target;
        if (alpha_) target = ReadBack(device_.Get(), LevelOf(alphaTarget_.Get()).Get());
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x) {
                const uint32_t expected = ExpectedBlend(SourceAt(x, y), DestinationAt(x, y, alpha_),
                                                        c.SrcBlend, c.DestBlend, c.Op, alpha_);
                const auto px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
                const uint32_t got = alpha_ ? target.Raw(px, py) : b.Argb(px, py);
                if (got != expected)
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                           std::to_string(got) + " instead of " + std::to_string(expected);
            }
        return "";
    }

    TTestDevice device_;
    ComRef<IDirect3DTexture9> source_, destination_, alphaDestination_, alphaTarget_;
    ComRef<IDirect3DSurface9> backBuffer_;
    bool alpha_ = false;
    TSoftwareSimd previous_;
};

TEST_F(SoftwareBlendTableTest, EveryPairOfValuesOnTheGeneralPathAndTheTexelRows) {
    for (const bool alpha : {false, true}) {
        DrawInto(alpha);
        for (const TBlendCase& c : BlendCases())
            for (const bool fast : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << (alpha ? "A8R8G8B8 target" : "back buffer") << " src " << c.SrcBlend
                             << " dest " << c.DestBlend << " op " << c.Op
                             << (fast ? " 1:1 rows" : " general"));
                SetSoftwareFastPaths(device_.Get(), fast);
                Draw(c, 0.0f, false);
                ASSERT_EQ(FirstWrongPixel(c), "");
            }
    }
}

TEST_F(SoftwareBlendTableTest, EveryPairOfValuesInTheSpanRoutinesOfEachInstructionSet) {
    for (const TSoftwareSimd simd :
         {TSoftwareSimd::Scalar, TSoftwareSimd::Sse2, TSoftwareSimd::Avx2, TSoftwareSimd::Avx512}) {
        if (!SetSoftwareSimd(simd)) continue;  // this CPU lacks the instruction set
        const int level = static_cast<int>(simd);
        for (const bool alpha : {false, true})
            for (const TBlendCase& c : BlendCases())
                for (const bool asList : {false, true}) {
                    DrawInto(alpha);
                    SCOPED_TRACE(testing::Message()
                                 << SimdName(simd) << (alpha ? " A8R8G8B8 target" : " back buffer")
                                 << " src " << c.SrcBlend << " dest " << c.DestBlend << " op "
                                 << c.Op << (asList ? " spans" : " rows"));
                    const TSoftwareSpanCounts before = GetSoftwareSpanCounts();
                    Draw(c, 0.25f, asList);
                    ASSERT_EQ(FirstWrongPixel(c), "");
                    // The routines of this instruction set drew the blend, not the general span.
                    const TSoftwareSpanCounts after = GetSoftwareSpanCounts();
                    const uint64_t drawn = asList ? after.Span[level] - before.Span[level]
                                                  : after.Row[level] - before.Row[level];
                    EXPECT_EQ(drawn, uint64_t{kSize} * kSize);
                }
    }
}

}  // namespace
