// Frames held and drawn in bands of rows on several threads against the same frames drawn at once:
// the same bytes, whatever the draws, the states, the clears between them, the changes made to
// their textures before the frame is read, and the number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "d3d_test_device.h"
#include "random_scene.h"

namespace {

void WriteTexels(IDirect3DTexture9* tex, const TTexture& t) {
    D3DLOCKED_RECT lr;
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < t.Height; ++y)
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch,
                    t.Texels.data() + static_cast<size_t>(y) * t.Width, t.Width * 4);
    ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
}

// The same frames sent to a device drawing at once and to one holding every frame for bands on
// the given number of threads.
struct TFramePair {
    TFramePair(D3DFORMAT format, UINT width, UINT height, int32_t threads)
        : AtOnce(format, width, height), Banded(format, width, height) {
        EXPECT_TRUE(SetSoftwareBanding(AtOnce.Get(), TSoftwareBanding::Off));
        EXPECT_TRUE(SetSoftwareBanding(Banded.Get(), TSoftwareBanding::Always));
        EXPECT_TRUE(SetSoftwareBandCount(Banded.Get(), threads));
    }

    std::string FirstDifference() const {
        const TSoftwareBackBuffer a = AtOnce.BackBuffer(), b = Banded.BackBuffer();
        for (int32_t y = 0; y < a.Height; ++y)
            for (int32_t x = 0; x < a.Width; ++x)
                if (a.Raw(x, y) != b.Raw(x, y))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y);
        return "";
    }

    TTestDevice AtOnce, Banded;
};

// Now and then a draw reaches beyond the exact range of the rasterizer, or beyond 2^52 pixels, or
// has differing RHWs.
void Stretch(TRandomScene& r, TDraw& d) {
    if (r.Chance(6)) {
        const float scale = r.Chance(50) ? 4096.0f : 1e20f;
        for (auto& v : d.Vertices)
            if (r.Chance(40)) v.X = v.X * scale + 3e6f;
    }
    if (r.Chance(8))
        for (auto& v : d.Vertices) v.RHW = static_cast<float>(r.Int(1, 64)) / 16.0f;
}

TEST(SoftwareBandingTest, RandomFramesInBandsGiveTheBytesOfDrawingAtOnce) {
    const std::pair<UINT, UINT> sizes[] = {{96, 64}, {97, 61}, {640, 480}, {31, 2}};
    const int32_t threadCounts[] = {2, 3, 4, 8};
    for (uint32_t seed = 1; seed <= 160; ++seed) {
        TRandomScene r(seed * 104729u);
        const auto [w, h] = sizes[seed % 16 == 0 ? 2 : r.Int(0, 3) == 3 ? 3 : r.Int(0, 1)];
        const D3DFORMAT format =
            r.Pick<D3DFORMAT>({D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8});
        const int32_t threads = threadCounts[seed % 4];
        TFramePair pair(format, w, h, threads);
        TTestDevice* const devices[2] = {&pair.AtOnce, &pair.Banded};
        TTexture tex = RandomTexture(r);
        ComRef<IDirect3DTexture9> textures[2];
        for (int i = 0; i < 2; ++i)
            textures[i] = devices[i]->MakeTexture(tex.Width, tex.Height, tex.Texels, tex.Format);

        for (int frame = 0; frame < 3; ++frame) {
            const uint32_t background = r.Color();
            for (TTestDevice* d : devices)
                (*d)->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1, 0);
            const int draws = r.Int(5, seed % 16 == 0 ? 300 : 40);
            for (int draw = 0; draw < draws; ++draw) {
                const int what = r.Int(0, 99);
                if (what < 4) {  // a clear of two rectangles
                    const D3DRECT rects[2] = {
                        {r.Int(-5, w), r.Int(-5, h), r.Int(0, w + 5), r.Int(0, h + 5)},
                        {r.Int(-5, w), r.Int(-5, h), r.Int(0, w + 5), r.Int(0, h + 5)}};
                    const uint32_t color = r.Color();
                    for (TTestDevice* d : devices)
                        ASSERT_EQ((*d)->Clear(2, rects, D3DCLEAR_TARGET, color, 1, 0), D3D_OK);
                    continue;
                }
                if (what < 7) {  // a new texture; the held draws keep the old one alive
                    tex = RandomTexture(r);
                    for (int i = 0; i < 2; ++i)
                        textures[i] =
                            devices[i]->MakeTexture(tex.Width, tex.Height, tex.Texels, tex.Format);
                    continue;
                }
                if (what < 10) {  // the texels of the same texture rewritten
                    TTexture next = RandomTexture(r);
                    next.Width = tex.Width;
                    next.Height = tex.Height;
                    next.Format = tex.Format;
                    next.Texels.resize(tex.Texels.size());
                    tex = next;
                    for (const auto& t : textures) WriteTexels(t.Get(), tex);
                    continue;
                }
                const bool sprite = r.Chance(50);
                const TStates states = sprite ? SpanStates(r) : RandomStates(r);
                TDraw dr;
                if (sprite)
                    dr.Vertices = RandomSprite(r, static_cast<int32_t>(w), static_cast<int32_t>(h));
                else
                    dr = RandomDraw(r, tex, static_cast<int32_t>(w), static_cast<int32_t>(h));
                Stretch(r, dr);
                const DWORD fvf = r.Chance(90) ? kFvfColorTex : D3DFVF_XYZRHW | D3DFVF_TEX1;
                const TDrawBytes laid = LayOut(dr, fvf);
                const bool textured = r.Chance(85);
                for (int i = 0; i < 2; ++i) {
                    Apply(devices[i]->Get(), states);
                    (*devices[i])->SetTexture(0, textured ? textures[i].Get() : nullptr);
                    (*devices[i])->SetFVF(fvf);
                    ASSERT_EQ(
                        (*devices[i])
                            ->DrawPrimitiveUP(dr.Type, laid.Count, laid.Bytes.data(), laid.Stride),
                        D3D_OK);
                }
            }
            ASSERT_EQ(pair.FirstDifference(), "")
                << "seed " << seed << " frame " << frame << ", " << w << " x " << h << ", "
                << threads << " threads";
        }
        // The frames were cut into pieces that several threads drew.
        std::vector<TSoftwareBandShare> shares;
        ASSERT_TRUE(GetSoftwareBandShares(pair.Banded.Get(), &shares));
        ASSERT_GE(shares.size(), 2u) << "seed " << seed;
        ASSERT_LE(shares.size(), static_cast<size_t>(threads)) << "seed " << seed;
        // Every pixel was visited as often in bands as at once: none twice, none left out.
        TSoftwareDrawStats a, b;
        ASSERT_TRUE(GetSoftwareDrawStats(pair.AtOnce.Get(), &a));
        ASSERT_TRUE(GetSoftwareDrawStats(pair.Banded.Get(), &b));
        EXPECT_EQ(a.DrawnPixels(), b.DrawnPixels()) << "seed " << seed;
        EXPECT_EQ(a.ClearedPixels, b.ClearedPixels) << "seed " << seed;
    }
}

TEST(SoftwareBandingTest, HeldDrawsReadTheirTexturesAsTheyWereWhenDrawn) {
    for (const TSoftwareBanding banding :
         {TSoftwareBanding::Off, TSoftwareBanding::Auto, TSoftwareBanding::Always}) {
        SCOPED_TRACE(testing::Message() << "banding " << static_cast<int>(banding));
        TTestDevice d(D3DFMT_X8R8G8B8, 64, 48);
        ASSERT_TRUE(SetSoftwareBanding(d.Get(), banding));
        d.SetLibraryStates();
        ComRef<IDirect3DTexture9> tex = d.MakeTexture(1, 1, {0xFFFF0000u});
        d->SetTexture(0, tex.Get());
        ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 32, 48, 32, 48)), D3D_OK);
        // Rewritten after the draw: the draw keeps the old texel.
        WriteTexels(tex.Get(), TTexture{1, 1, D3DFMT_A8R8G8B8, {0xFF0000FFu}});
        ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(32, 0, 0, 0, 16, 48, 16, 48)), D3D_OK);
        // Let go of entirely after the draw: the draw still reads it.
        ComRef<IDirect3DTexture9> gone = d.MakeTexture(1, 1, {0xFF00FF00u});
        d->SetTexture(0, gone.Get());
        ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(48, 0, 0, 0, 16, 48, 16, 48)), D3D_OK);
        d->SetTexture(0, nullptr);
        gone.Reset();
        tex.Reset();
        for (int32_t y : {0, 24, 47}) {
            EXPECT_EQ(d.Argb(0, y), 0xFFFF0000u);
            EXPECT_EQ(d.Argb(31, y), 0xFFFF0000u);
            EXPECT_EQ(d.Argb(32, y), 0xFF0000FFu);
            EXPECT_EQ(d.Argb(47, y), 0xFF0000FFu);
            EXPECT_EQ(d.Argb(48, y), 0xFF00FF00u);
            EXPECT_EQ(d.Argb(63, y), 0xFF00FF00u);
        }
    }
}

// A frame of many blended turned sprites holds far more work than one part the band threads
// draw while the next draws are held: the parts are drawn in order, and a texture rewritten
// between draws, a clear, and a frame read mid-way meet the parts drawn so far.
TEST(SoftwareBandingTest, AFrameDrawnInPartsWhileHeldGivesTheBytesOfDrawingAtOnce) {
    for (const int32_t threads : {2, 3, 8}) {
        TFramePair pair(D3DFMT_R5G6B5, 640, 480, threads);
        TTestDevice* const devices[2] = {&pair.AtOnce, &pair.Banded};
        TRandomScene r(7919u * static_cast<uint32_t>(threads));
        std::vector<uint32_t> texels(64 * 64);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = static_cast<uint32_t>(i * 2654435761u) | 0x40000000u;
        ComRef<IDirect3DTexture9> textures[2];
        for (int i = 0; i < 2; ++i) {
            devices[i]->SetLibraryStates();
            (*devices[i])->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            (*devices[i])->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            (*devices[i])->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            textures[i] = devices[i]->MakeTexture(64, 64, texels);
            (*devices[i])->SetTexture(0, textures[i].Get());
        }
        for (int frame = 0; frame < 2; ++frame) {
            for (TTestDevice* d : devices) (*d)->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
            for (int sprite = 0; sprite < 1200; ++sprite) {
                if (sprite % 400 == 399) {  // the texels rewritten: the held draws are drawn first
                    for (uint32_t& t : texels) t = t * 1103515245u + 12345u;
                    for (const auto& t : textures)
                        WriteTexels(t.Get(), TTexture{64, 64, D3DFMT_A8R8G8B8, texels});
                }
                if (sprite == 700) {
                    const D3DRECT rect{r.Int(0, 300), r.Int(0, 200), r.Int(300, 640),
                                       r.Int(200, 480)};
                    for (TTestDevice* d : devices)
                        (*d)->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF336699u, 1, 0);
                }
                if (sprite == 900) {
                    ASSERT_EQ(pair.FirstDifference(), "") << threads << " threads";
                }
                const float angle = static_cast<float>(r.Int(0, 359)) * 0.0174533f;
                const float c = std::cos(angle), s = std::sin(angle), half = 60;
                const auto cx = static_cast<float>(r.Int(0, 639)),
                           cy = static_cast<float>(r.Int(0, 479));
                const uint32_t color = static_cast<uint32_t>(r.Int(64, 255)) << 24 | 0xFFFFFFu;
                const auto at = [&](float x, float y, float u, float v) {
                    return TXyzrhwColorTex{
                        cx + x * c - y * s, cy + x * s + y * c, 0, 1, color, u, v};
                };
                for (TTestDevice* d : devices)
                    ASSERT_EQ(d->TexFan({at(-half, -half, 0, 0), at(half, -half, 1, 0),
                                         at(half, half, 1, 1), at(-half, half, 0, 1)}),
                              D3D_OK);
            }
            ASSERT_EQ(pair.FirstDifference(), "") << threads << " threads, frame " << frame;
        }
        TSoftwareDrawStats a, b;
        ASSERT_TRUE(GetSoftwareDrawStats(pair.AtOnce.Get(), &a));
        ASSERT_TRUE(GetSoftwareDrawStats(pair.Banded.Get(), &b));
        EXPECT_EQ(a.DrawnPixels(), b.DrawnPixels()) << threads << " threads";
        EXPECT_EQ(a.ClearedPixels, b.ClearedPixels) << threads << " threads";
        std::vector<TSoftwareBandShare> shares;
        ASSERT_TRUE(GetSoftwareBandShares(pair.Banded.Get(), &shares));
        ASSERT_EQ(shares.size(), static_cast<size_t>(threads));
    }
}

TEST(SoftwareBandingTest, OnlyAFrameAfterALargeOneIsHeld) {
    TTestDevice d(D3DFMT_R5G6B5, 640, 480);
    ASSERT_TRUE(SetSoftwareBanding(d.Get(), TSoftwareBanding::Auto));
    d.SetLibraryStates();
    std::vector<uint32_t> texels(64 * 64);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | (i * 2654435761u);
    ComRef<IDirect3DTexture9> tex = d.MakeTexture(64, 64, texels);
    d->SetTexture(0, tex.Get());
    // A view taken once shows, without ending a frame, what has been drawn so far.
    const TSoftwareBackBuffer view = d.BackBuffer();
    // A frame of a few pixels: drawn at once, seen through the view before it is read.
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
    ASSERT_EQ(d.FillFan({{10, 10, 0, 1, 0xFFFFFFFFu},
                         {20, 10, 0, 1, 0xFFFFFFFFu},
                         {20, 20, 0, 1, 0xFFFFFFFFu},
                         {10, 20, 0, 1, 0xFFFFFFFFu}}),
              D3D_OK);
    EXPECT_EQ(view.Raw(15, 15), 0xFFFFu);
    // A frame turning a texture over the whole target, many pixels through the span routines.
    d.BackBuffer();
    d->SetTexture(0, tex.Get());
    const float s = 0.7f, c = 0.7f;
    const auto turned = [&](float x, float y) {
        return TXyzrhwColorTex{320 + x * c - y * s, 240 + x * s + y * c, 0,        1,
                               0xFFFFFFFFu,         x / 64.0f,           y / 64.0f};
    };
    ASSERT_EQ(
        d.TexFan({turned(-500, -500), turned(500, -500), turned(500, 500), turned(-500, 500)}),
        D3D_OK);
    d.BackBuffer();
    // The frame after it: held until read, where a second thread can draw half of it.
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
    const bool held = view.Raw(320, 240) != 0;
    EXPECT_EQ(d.Argb(320, 240), 0xFF000000u);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_TRUE(held) << "the clear was drawn at once after a large frame";
    }
    // Its work was small: the frame after that is drawn at once again.
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1, 0);
    EXPECT_EQ(view.Raw(320, 240), 0xFFFFu);
}

}  // namespace

// Lines held and drawn in bands light the rows of each band alone: random lists and strips, long
// and short, across the boundary of the bands, in random states.
TEST(SoftwareBandingTest, LinesInBandsGiveTheBytesOfDrawingAtOnce) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        TRandomScene r(seed * 7907u);
        const UINT w = seed % 2 == 0 ? 97 : 640, h = seed % 2 == 0 ? 61 : 480;
        const int32_t threads =
            seed % 4 == 0 ? 8 : static_cast<int32_t>(seed % 4) + 1;  // 2, 3, 4, 8
        TFramePair pair(r.Pick<D3DFORMAT>({D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}), w, h, threads);
        TTestDevice* const devices[2] = {&pair.AtOnce, &pair.Banded};
        const TTexture tex = RandomTexture(r);
        ComRef<IDirect3DTexture9> textures[2];
        for (int i = 0; i < 2; ++i)
            textures[i] = devices[i]->MakeTexture(tex.Width, tex.Height, tex.Texels, tex.Format);
        const uint32_t background = r.Color();
        for (TTestDevice* d : devices) (*d)->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1, 0);
        for (int draw = 0; draw < 30; ++draw) {
            const bool list = r.Chance(50);
            const UINT count = static_cast<UINT>(r.Int(1, 6));
            std::vector<TXyzrhwColorTex> v(list ? 2 * count : count + 1);
            for (auto& p : v)
                p = {r.Coord(static_cast<int>(w)), r.Coord(static_cast<int>(h)), 0, 1, r.Color(),
                     r.Int(-512, 512) / 256.0f,    r.Int(-512, 512) / 256.0f};
            const TStates states = RandomStates(r);
            const bool lastPixel = r.Chance(70), textured = r.Chance(50);
            for (int i = 0; i < 2; ++i) {
                Apply(devices[i]->Get(), states);
                (*devices[i])->SetRenderState(D3DRS_LASTPIXEL, lastPixel);
                (*devices[i])->SetTexture(0, textured ? textures[i].Get() : nullptr);
                (*devices[i])->SetFVF(kFvfColorTex);
                ASSERT_EQ((*devices[i])
                              ->DrawPrimitiveUP(list ? D3DPT_LINELIST : D3DPT_LINESTRIP, count,
                                                v.data(), sizeof v[0]),
                          D3D_OK);
            }
        }
        ASSERT_EQ(pair.FirstDifference(), "") << "seed " << seed << ", " << w << " x " << h;
    }
}
