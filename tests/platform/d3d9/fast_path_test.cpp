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

namespace {

constexpr int32_t kW = 96, kH = 64;

class TRandomScene {
  public:
    explicit TRandomScene(uint32_t seed) : rng_(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    template <class T>
    T Pick(std::initializer_list<T> values) {
        return values.begin()[Int(0, static_cast<int>(values.size()) - 1)];
    }
    uint32_t Color() {
        switch (Int(0, 3)) {
            case 0:
                return 0xFFFFFFFFu;
            case 1:
                return static_cast<uint32_t>(rng_()) | 0xFF000000u;
            case 2:
                return static_cast<uint32_t>(rng_()) & 0x00FFFFFFu;
            default:
                return static_cast<uint32_t>(rng_());
        }
    }
    // A coordinate in 1/256 pixel steps around the target, now and then far outside it.
    float Coord(int extent) {
        if (Chance(5)) return static_cast<float>(Int(-1000000, 1000000)) + Int(0, 255) / 256.0f;
        return static_cast<float>(Int(-12 * 256, (extent + 12) * 256)) / 256.0f;
    }
    std::mt19937& Rng() { return rng_; }

  private:
    std::mt19937 rng_;
};

// One set of render states, applied alike to both devices.
struct TStates {
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> render;
    std::vector<std::pair<D3DTEXTURESTAGESTATETYPE, DWORD>> stage;
    std::vector<std::pair<D3DSAMPLERSTATETYPE, DWORD>> sampler;
};

TStates RandomStates(TRandomScene& r) {
    TStates s;
    const DWORD blends[] = {D3DBLEND_ZERO,        D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,
                            D3DBLEND_INVSRCCOLOR, D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA,
                            D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA, D3DBLEND_DESTCOLOR,
                            D3DBLEND_INVDESTCOLOR};
    const int mode = r.Int(0, 3);  // the library's three modes, or anything
    s.render.push_back({D3DRS_ALPHABLENDENABLE, mode == 2 || (mode == 3 && r.Chance(50))});
    s.render.push_back({D3DRS_ALPHATESTENABLE, mode == 1 || (mode == 3 && r.Chance(50))});
    const bool libraryBlend = mode != 3 || r.Chance(30);
    s.render.push_back({D3DRS_SRCBLEND, libraryBlend ? D3DBLEND_SRCALPHA : blends[r.Int(0, 9)]});
    s.render.push_back(
        {D3DRS_DESTBLEND, libraryBlend ? D3DBLEND_INVSRCALPHA : blends[r.Int(0, 9)]});
    s.render.push_back({D3DRS_ALPHAFUNC, mode == 3 ? static_cast<DWORD>(r.Int(1, 8))
                                                   : static_cast<DWORD>(D3DCMP_NOTEQUAL)});
    s.render.push_back(
        {D3DRS_ALPHAREF, r.Pick<DWORD>({0, 0, 1, 128, 255, static_cast<DWORD>(r.Int(0, 255))})});
    s.render.push_back({D3DRS_CULLMODE, r.Chance(80) ? D3DCULL_NONE : r.Pick<DWORD>({2, 3})});
    s.render.push_back({D3DRS_SHADEMODE, r.Chance(85) ? D3DSHADE_GOURAUD : D3DSHADE_FLAT});
    s.render.push_back({D3DRS_TEXTUREFACTOR, static_cast<DWORD>(r.Rng()())});

    const bool libraryStage = r.Chance(70);
    const auto arg = [&] {
        DWORD a = r.Pick<DWORD>({D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTA_TFACTOR});
        if (r.Chance(15)) a |= D3DTA_COMPLEMENT;
        if (r.Chance(15)) a |= D3DTA_ALPHAREPLICATE;
        return a;
    };
    const auto op = [&] {
        return r.Pick<DWORD>({D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE,
                              D3DTOP_MODULATE2X, D3DTOP_ADD});
    };
    s.stage.push_back({D3DTSS_COLORARG1, libraryStage ? D3DTA_TEXTURE : arg()});
    s.stage.push_back({D3DTSS_COLORARG2, libraryStage ? D3DTA_DIFFUSE : arg()});
    s.stage.push_back({D3DTSS_COLOROP, libraryStage ? D3DTOP_MODULATE : op()});
    s.stage.push_back({D3DTSS_ALPHAARG1, libraryStage ? D3DTA_TEXTURE : arg()});
    s.stage.push_back({D3DTSS_ALPHAARG2, libraryStage ? D3DTA_DIFFUSE : arg()});
    s.stage.push_back({D3DTSS_ALPHAOP, libraryStage ? D3DTOP_MODULATE : op()});

    const DWORD filter = r.Chance(70) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    s.sampler.push_back({D3DSAMP_MINFILTER, r.Chance(80) ? filter : D3DTEXF_POINT});
    s.sampler.push_back({D3DSAMP_MAGFILTER, filter});
    const auto address = [&] {
        return r.Chance(60) ? D3DTADDRESS_WRAP
                            : r.Pick<DWORD>({D3DTADDRESS_CLAMP, D3DTADDRESS_MIRROR,
                                             D3DTADDRESS_BORDER, D3DTADDRESS_MIRRORONCE});
    };
    s.sampler.push_back({D3DSAMP_ADDRESSU, address()});
    s.sampler.push_back({D3DSAMP_ADDRESSV, address()});
    s.sampler.push_back({D3DSAMP_BORDERCOLOR, static_cast<DWORD>(r.Rng()())});
    return s;
}

void Apply(IDirect3DDevice9* d, const TStates& s) {
    for (auto [k, v] : s.render) d->SetRenderState(k, v);
    for (auto [k, v] : s.stage) d->SetTextureStageState(0, k, v);
    for (auto [k, v] : s.sampler) d->SetSamplerState(0, k, v);
}

struct TTexture {
    UINT Width, Height;
    D3DFORMAT Format;
    std::vector<uint32_t> Texels;
};

TTexture RandomTexture(TRandomScene& r) {
    TTexture t;
    t.Width = r.Chance(60) ? (1u << r.Int(0, 6)) : static_cast<UINT>(r.Int(1, 70));
    t.Height = r.Chance(60) ? (1u << r.Int(0, 6)) : static_cast<UINT>(r.Int(1, 70));
    t.Format = r.Chance(80) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    t.Texels.resize(static_cast<size_t>(t.Width) * t.Height);
    const int alphaKind = r.Int(0, 2);  // opaque, 0 or 255, anything
    for (uint32_t& v : t.Texels) {
        v = static_cast<uint32_t>(r.Rng()()) & 0x00FFFFFFu;
        const uint32_t a = alphaKind == 0   ? 255
                           : alphaKind == 1 ? (r.Chance(30) ? 0 : 255)
                                            : r.Int(0, 255);
        v |= a << 24;
    }
    return t;
}

// The vertices of one random draw, as a fan or list of TXyzrhwColorTex.
struct TDraw {
    D3DPRIMITIVETYPE Type = D3DPT_TRIANGLEFAN;
    std::vector<TXyzrhwColorTex> Vertices;
};

TDraw RandomDraw(TRandomScene& r, const TTexture& tex) {
    TDraw d;
    const uint32_t color = r.Color();
    const bool oneColor = r.Chance(75);
    const auto vertexColor = [&] { return oneColor ? color : r.Color(); };
    switch (r.Int(0, 4)) {
        case 0:
        case 1: {  // a 1:1 sprite with the -0.5 offset, its source mostly inside the texture
            const int texW = static_cast<int>(tex.Width), texH = static_cast<int>(tex.Height);
            const bool inside = r.Chance(70);
            const int w = inside ? r.Int(1, std::min(40, texW)) : r.Int(1, 40);
            const int h = inside ? r.Int(1, std::min(40, texH)) : r.Int(1, 40);
            const int srcX = inside ? r.Int(0, texW - w) : r.Int(-8, texW + 4);
            const int srcY = inside ? r.Int(0, texH - h) : r.Int(-8, texH + 4);
            d.Vertices =
                TTestDevice::SpriteQuad(r.Int(-30, kW + 5), r.Int(-30, kH + 5), srcX, srcY, w, h,
                                        texW, texH, r.Chance(70) ? 0xFFFFFFFFu : color);
            if (r.Chance(20))
                std::rotate(d.Vertices.begin(), d.Vertices.begin() + r.Int(1, 3), d.Vertices.end());
            break;
        }
        case 2: {  // an axis-aligned rectangle with arbitrary corners and texture coordinates
            const float x0 = r.Coord(kW), x1 = r.Coord(kW), y0 = r.Coord(kH), y1 = r.Coord(kH);
            const float u0 = r.Int(-512, 512) / 256.0f, u1 = r.Int(-512, 512) / 256.0f;
            const float v0 = r.Int(-512, 512) / 256.0f, v1 = r.Int(-512, 512) / 256.0f;
            d.Vertices = {{x0, y0, 0, 1, vertexColor(), u0, v0},
                          {x1, y0, 0, 1, vertexColor(), u1, v0},
                          {x1, y1, 0, 1, vertexColor(), u1, v1},
                          {x0, y1, 0, 1, vertexColor(), u0, v1}};
            break;
        }
        case 3: {  // a fan of 3 to 7 arbitrary points (convex or not)
            const int n = r.Int(3, 7);
            for (int i = 0; i < n; ++i)
                d.Vertices.push_back({r.Coord(kW), r.Coord(kH), 0, 1, vertexColor(),
                                      r.Int(-512, 512) / 256.0f, r.Int(-512, 512) / 256.0f});
            break;
        }
        default: {  // a list of triangles
            d.Type = D3DPT_TRIANGLELIST;
            const int n = 3 * r.Int(1, 3);
            for (int i = 0; i < n; ++i)
                d.Vertices.push_back({r.Coord(kW), r.Coord(kH), 0, 1, vertexColor(),
                                      r.Int(-512, 512) / 256.0f, r.Int(-512, 512) / 256.0f});
        }
    }
    return d;
}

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
            const TDraw dr = RandomDraw(r, tex);
            // The layout without a diffuse colour drops the colour field.
            std::vector<uint8_t> bytes;
            const size_t stride = fvf == kFvfColorTex ? 28 : 24;
            for (const TXyzrhwColorTex& v : dr.Vertices) {
                const size_t at = bytes.size();
                bytes.resize(at + stride);
                std::memcpy(&bytes[at], &v, 16);
                const void* rest = fvf == kFvfColorTex ? static_cast<const void*>(&v.Color)
                                                       : static_cast<const void*>(&v.U);
                std::memcpy(&bytes[at + 16], rest, stride - 16);
            }
            const UINT count = dr.Type == D3DPT_TRIANGLEFAN
                                   ? static_cast<UINT>(dr.Vertices.size() - 2)
                                   : static_cast<UINT>(dr.Vertices.size() / 3);
            for (TTestDevice* d : {&fast, &general}) {
                Apply(d->Get(), states);
                (*d)->SetTexture(0, textured ? pair.TextureOf(d) : nullptr);
                (*d)->SetFVF(fvf);
                ASSERT_EQ(
                    (*d)->DrawPrimitiveUP(dr.Type, count, bytes.data(), static_cast<UINT>(stride)),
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

// States the specialised span routines cover, mostly, and now and then one they leave to the
// general span.
TStates SpanStates(TRandomScene& r) {
    TStates s;
    const DWORD blend = r.Pick<DWORD>({0, 1, 1, 2});  // off, SRCALPHA/INVSRCALPHA, ONE/ZERO
    s.render.push_back({D3DRS_ALPHABLENDENABLE, blend != 0});
    s.render.push_back({D3DRS_SRCBLEND, blend == 2 ? D3DBLEND_ONE : D3DBLEND_SRCALPHA});
    s.render.push_back({D3DRS_DESTBLEND, blend == 2 ? D3DBLEND_ZERO : D3DBLEND_INVSRCALPHA});
    s.render.push_back({D3DRS_ALPHATESTENABLE, r.Chance(35)});
    s.render.push_back({D3DRS_ALPHAFUNC, static_cast<DWORD>(r.Int(1, 8))});
    s.render.push_back(
        {D3DRS_ALPHAREF, r.Pick<DWORD>({0, 1, 128, 255, static_cast<DWORD>(r.Int(0, 255))})});
    s.render.push_back({D3DRS_CULLMODE, D3DCULL_NONE});
    s.render.push_back({D3DRS_SHADEMODE, r.Chance(90) ? D3DSHADE_GOURAUD : D3DSHADE_FLAT});
    const auto plain = [&] { return r.Pick<DWORD>({D3DTA_TEXTURE, D3DTA_DIFFUSE}); };
    const auto op = [&](DWORD& a1, DWORD& a2) {
        const DWORD o = r.Pick<DWORD>({D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTOP_SELECTARG1,
                                       D3DTOP_SELECTARG2, D3DTOP_DISABLE});
        a1 = plain();
        a2 = o == D3DTOP_MODULATE ? (a1 == D3DTA_TEXTURE ? D3DTA_DIFFUSE : D3DTA_TEXTURE) : plain();
        if (r.Chance(5)) a2 |= D3DTA_COMPLEMENT;  // left to the general span
        return o;
    };
    DWORD c1, c2, a1, a2;
    const DWORD colorOp = op(c1, c2), alphaOp = op(a1, a2);
    s.stage.push_back({D3DTSS_COLORARG1, c1});
    s.stage.push_back({D3DTSS_COLORARG2, c2});
    s.stage.push_back({D3DTSS_COLOROP, colorOp});
    s.stage.push_back({D3DTSS_ALPHAARG1, a1});
    s.stage.push_back({D3DTSS_ALPHAARG2, a2});
    s.stage.push_back({D3DTSS_ALPHAOP, alphaOp});
    const DWORD filter = r.Chance(60) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    s.sampler.push_back({D3DSAMP_MINFILTER, filter});
    s.sampler.push_back({D3DSAMP_MAGFILTER, filter});
    const auto address = [&] {
        return r.Chance(93) ? r.Pick<DWORD>({D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP})
                            : r.Pick<DWORD>({D3DTADDRESS_MIRROR, D3DTADDRESS_BORDER});
    };
    s.sampler.push_back({D3DSAMP_ADDRESSU, address()});
    s.sampler.push_back({D3DSAMP_ADDRESSV, address()});
    s.sampler.push_back({D3DSAMP_BORDERCOLOR, static_cast<DWORD>(r.Rng()())});
    return s;
}

// A sprite: a rectangle of w x h pixels centred at (cx, cy), turned by angle, showing texture
// coordinates [u0, u1] x [v0, v1]; tiny, huge, clipped at the target's edges, unrotated now and
// then, and with corner colours alike or not.
std::vector<TXyzrhwColorTex> RandomSprite(TRandomScene& r) {
    const double cx = r.Int(-40, kW + 40) + r.Int(0, 255) / 256.0;
    const double cy = r.Int(-40, kH + 40) + r.Int(0, 255) / 256.0;
    const double w = r.Chance(15) ? r.Int(1, 4) / 2.0 : r.Int(2, 140) + r.Int(0, 3) / 4.0;
    const double h = r.Chance(15) ? r.Int(1, 4) / 2.0 : r.Int(2, 140) + r.Int(0, 3) / 4.0;
    const double angle = r.Chance(40) ? 0.0 : r.Int(0, 3599) * 3.14159265358979 / 1800.0;
    const auto uv = [&] {
        return r.Chance(60) ? r.Int(0, 256) / 256.0f : r.Int(-1024, 1024) / 256.0f;
    };
    const float u0 = uv(), u1 = uv(), v0 = uv(), v1 = uv();
    const uint32_t color = r.Color();
    const bool oneColor = r.Chance(70);
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<TXyzrhwColorTex> out;
    const double corners[4][2] = {
        {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        const double x = cx + corners[i][0] * c - corners[i][1] * s;
        const double y = cy + corners[i][0] * s + corners[i][1] * c;
        out.push_back({static_cast<float>(x), static_cast<float>(y), 0, 1,
                       oneColor ? color : r.Color(), us[i], vs[i]});
    }
    if (r.Chance(3))  // far beyond any texture: the routines hand such spans on
        for (auto& v : out) v.U = v.U * 1e6f + 3e6f;
    return out;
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
            std::vector<TXyzrhwColorTex> v = RandomSprite(r);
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
                                           TSoftwareSimd::Avx2),
                         [](const auto& info) {
                             switch (info.param) {
                                 case TSoftwareSimd::Scalar:
                                     return "Scalar";
                                 case TSoftwareSimd::Sse2:
                                     return "Sse2";
                                 default:
                                     return "Avx2";
                             }
                         });

}  // namespace
