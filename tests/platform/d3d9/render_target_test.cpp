// Render targets: a scene drawn into a texture gives the bytes of the same scene drawn into the
// back buffer (fast paths against the general path, held in bands against drawn at once, under
// every instruction set), the texture then drawn as a sprite in the same frame, the refusals of a
// texture read while it is drawn into, and reading a target back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "d3d_test_device.h"
#include "random_scene.h"
#include "simd_param_test.h"

namespace {

std::string FirstDifference(const TReadBack& a, const TSoftwareBackBuffer& b, int32_t atX = 0,
                            int32_t atY = 0) {
    for (int32_t y = 0; y < a.Height; ++y)
        for (int32_t x = 0; x < a.Width; ++x)
            if (a.Raw(x, y) != b.Raw(atX + x, atY + y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

ComRef<IDirect3DSurface9> BackBufferOf(IDirect3DDevice9* d) {
    ComRef<IDirect3DSurface9> s;
    EXPECT_EQ(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, s.Put()), D3D_OK);
    return s;
}

// A random scene of clears, draws and sprites on a width x height target, drawn the same on every
// device given (each with its own copy of the texture), with r seeded alike.
void DrawScene(TRandomScene& r, int32_t w, int32_t h, IDirect3DDevice9* d,
               IDirect3DTexture9* texture, const TTexture& tex) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET, r.Color(), 1, 0);
    const int draws = r.Int(5, 30);
    for (int draw = 0; draw < draws; ++draw) {
        if (r.Chance(5)) {
            const D3DRECT rect{r.Int(-5, w), r.Int(-5, h), r.Int(0, w + 5), r.Int(0, h + 5)};
            ASSERT_EQ(d->Clear(1, &rect, D3DCLEAR_TARGET, r.Color(), 1, 0), D3D_OK);
            continue;
        }
        const bool sprite = r.Chance(50);
        const TStates states = sprite ? SpanStates(r) : RandomStates(r);
        TDraw dr;
        if (sprite)
            dr.Vertices = RandomSprite(r, w, h);
        else
            dr = RandomDraw(r, tex, w, h);
        const TDrawBytes laid = LayOut(dr, kFvfColorTex);
        Apply(d, states);
        d->SetTexture(0, r.Chance(85) ? texture : nullptr);
        d->SetFVF(kFvfColorTex);
        ASSERT_EQ(d->DrawPrimitiveUP(dr.Type, laid.Count, laid.Bytes.data(), laid.Stride), D3D_OK);
    }
}

class RenderTargetTest : public SimdParamTest {};

// One device draws each scene into a render texture with its fast paths, held in bands; the other
// draws it into its back buffer through the general path at once. The texture's pixels equal the
// back buffer's, in every target format.
TEST_P(RenderTargetTest, AScenePaintedIntoATextureEqualsItInTheBackBuffer) {
    const std::pair<UINT, UINT> sizes[] = {{96, 64}, {61, 97}, {200, 150}};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        TRandomScene pick(seed * 7877u);
        const auto [w, h] = sizes[pick.Int(0, 2)];
        const D3DFORMAT format =
            pick.Pick<D3DFORMAT>({D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8});
        const TTexture tex = RandomTexture(pick);
        // The back buffer of the drawing device differs from the texture in size and format.
        TTestDevice drawn(D3DFMT_X8R8G8B8, 40, 30), reference(format, w, h);
        ASSERT_TRUE(SetSoftwareBanding(drawn.Get(), TSoftwareBanding::Always));
        ASSERT_TRUE(SetSoftwareBanding(reference.Get(), TSoftwareBanding::Off));
        ASSERT_TRUE(SetSoftwareFastPaths(reference.Get(), false));
        const ComRef<IDirect3DTexture9> target = MakeTarget(drawn.Get(), w, h, format);
        const ComRef<IDirect3DSurface9> level = LevelOf(target.Get());
        const auto texDrawn = drawn.MakeTexture(tex.Width, tex.Height, tex.Texels, tex.Format);
        const auto texRef = reference.MakeTexture(tex.Width, tex.Height, tex.Texels, tex.Format);
        ASSERT_EQ(drawn->SetRenderTarget(0, level.Get()), D3D_OK);
        for (int frame = 0; frame < 2; ++frame) {
            const uint32_t sceneSeed = seed * 31u + static_cast<uint32_t>(frame);
            TRandomScene a(sceneSeed), b(sceneSeed);
            DrawScene(a, static_cast<int32_t>(w), static_cast<int32_t>(h), drawn.Get(),
                      texDrawn.Get(), tex);
            DrawScene(b, static_cast<int32_t>(w), static_cast<int32_t>(h), reference.Get(),
                      texRef.Get(), tex);
            ASSERT_EQ(FirstDifference(ReadBack(drawn.Get(), level.Get()), reference.BackBuffer()),
                      "")
                << "seed " << seed << " frame " << frame << ", " << w << " x " << h << ", format "
                << format;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Software, RenderTargetTest, AllSimd(), SimdName);

// A texture drawn into, then drawn 1:1 as a sprite into the back buffer in the same frame, shows
// the pixels of the same scene drawn straight into a back buffer; a sprite held before the texture
// is drawn into again keeps showing what it held.
TEST(RenderTargetFrameTest, ATextureDrawnIntoIsASpriteInTheSameFrame) {
    for (const TSoftwareBanding banding : {TSoftwareBanding::Off, TSoftwareBanding::Always}) {
        for (const D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
            SCOPED_TRACE(testing::Message()
                         << "banding " << static_cast<int>(banding) << ", format " << format);
            constexpr int32_t kSide = 32, kAtX = 7, kAtY = 5;
            TTestDevice d(format, 64, 48), reference(format, kSide, kSide);
            ASSERT_TRUE(SetSoftwareBanding(d.Get(), banding));
            TRandomScene pick(99);
            const TTexture tex = RandomTexture(pick);
            const auto texD = d.MakeTexture(tex.Width, tex.Height, tex.Texels, tex.Format);
            const auto texRef =
                reference.MakeTexture(tex.Width, tex.Height, tex.Texels, tex.Format);
            const ComRef<IDirect3DTexture9> target = MakeTarget(d.Get(), kSide, kSide, format);
            const ComRef<IDirect3DSurface9> back = BackBufferOf(d.Get());

            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030u, 1, 0);
            ASSERT_EQ(d->SetRenderTarget(0, LevelOf(target.Get()).Get()), D3D_OK);
            TRandomScene a(5), b(5);
            DrawScene(a, kSide, kSide, d.Get(), texD.Get(), tex);
            DrawScene(b, kSide, kSide, reference.Get(), texRef.Get(), tex);
            ASSERT_EQ(d->SetRenderTarget(0, back.Get()), D3D_OK);
            // Opaque 1:1 texels: the copy path.
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            ASSERT_EQ(d->SetTexture(0, target.Get()), D3D_OK);
            ASSERT_EQ(
                d.TexFan(TTestDevice::SpriteQuad(kAtX, kAtY, 0, 0, kSide, kSide, kSide, kSide)),
                D3D_OK);
            // The texture drawn into again: the sprite above keeps the first scene.
            ASSERT_EQ(d->SetTexture(0, nullptr), D3D_OK);
            ASSERT_EQ(d->SetRenderTarget(0, LevelOf(target.Get()).Get()), D3D_OK);
            ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1, 0), D3D_OK);
            ASSERT_EQ(d->SetRenderTarget(0, back.Get()), D3D_OK);

            const TSoftwareBackBuffer frame = d.BackBuffer(), expected = reference.BackBuffer();
            // 0xFF102030 as stored: 16, 32, 48 rounded to 2, 8 and 6 in R5G6B5.
            const uint32_t background = format == D3DFMT_R5G6B5 ? 0x1106u : 0xFF102030u;
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    const bool inside =
                        x >= kAtX && x < kAtX + kSide && y >= kAtY && y < kAtY + kSide;
                    const uint32_t want = inside ? expected.Raw(x - kAtX, y - kAtY) : background;
                    ASSERT_EQ(frame.Raw(x, y), want) << "pixel " << x << "," << y;
                }
            // The texture now holds the white clear.
            EXPECT_EQ(ReadBack(d.Get(), LevelOf(target.Get()).Get()).Raw(3, 3),
                      format == D3DFMT_R5G6B5 ? 0xFFFFu : 0xFFFFFFFFu);
        }
    }
}

// An A8R8G8B8 target keeps the alpha drawn: Clear's, the stage's with blending off, and the
// alpha blended by the colour's factors with blending on. Drawn with afterwards, that alpha is the
// texel alpha: it weighs the blend over the back buffer and decides the alpha test. Expected pixels
// computed here, on the fast paths and the general path, drawn at once and in bands.
TEST(RenderTargetFrameTest, AnAlphaTargetKeepsTheAlphaDrawnAndShowsIt) {
    constexpr int32_t kSide = 32, kAtX = 9, kAtY = 6;
    constexpr uint32_t kClear = 0x40112233u, kSolid = 0x80FF0000u, kBlended = 0x6000FF00u;
    constexpr uint32_t kBackground = 0xFF3060A0u;
    const auto product = [](uint32_t v, uint32_t f) { return (2 * v * f + 255) / 510; };
    // Source over destination with SRCALPHA / INVSRCALPHA, every channel (alpha too).
    const auto over = [&](uint32_t src, uint32_t dst) {
        const uint32_t a = src >> 24;
        uint32_t out = 0;
        for (int shift : {24, 16, 8, 0})
            out |= std::min<uint32_t>(255, product((src >> shift) & 255, a) +
                                               product((dst >> shift) & 255, 255 - a))
                   << shift;
        return out;
    };
    std::vector<uint32_t> texels(16 * 16);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = ((i * 37) & 255) << 24 | (i * 5 & 255) << 16 | (255 - i % 256) << 8 | 0x5A;
    // The target: texels 1:1 in the top left 16 x 16, the solid colour to their right, the blended
    // one over the clear below them.
    const auto drawnAt = [&](int32_t x, int32_t y) {
        if (y < 16) return x < 16 ? texels[static_cast<size_t>(y * 16 + x)] : kSolid;
        return x < 16 ? over(kBlended, kClear) : kClear;
    };
    for (const bool fast : {true, false})
        for (const TSoftwareBanding banding : {TSoftwareBanding::Off, TSoftwareBanding::Always}) {
            SCOPED_TRACE(testing::Message() << (fast ? "fast paths" : "general path")
                                            << ", banding " << static_cast<int>(banding));
            TTestDevice d(D3DFMT_X8R8G8B8, 64, 48);
            ASSERT_TRUE(SetSoftwareFastPaths(d.Get(), fast));
            ASSERT_TRUE(SetSoftwareBanding(d.Get(), banding));
            d.SetLibraryStates();
            d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            const auto tex = d.MakeTexture(16, 16, texels);
            const ComRef<IDirect3DTexture9> target =
                MakeTarget(d.Get(), kSide, kSide, D3DFMT_A8R8G8B8);
            const ComRef<IDirect3DSurface9> back = BackBufferOf(d.Get());

            ASSERT_EQ(d->SetRenderTarget(0, LevelOf(target.Get()).Get()), D3D_OK);
            ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1, 0), D3D_OK);
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            d->SetTexture(0, tex.Get());
            ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(0, 0, 0, 0, 16, 16, 16, 16)), D3D_OK);
            d->SetTexture(0, nullptr);
            ASSERT_EQ(d.FillFan({{16, 0, 0, 1, kSolid},
                                 {32, 0, 0, 1, kSolid},
                                 {32, 16, 0, 1, kSolid},
                                 {16, 16, 0, 1, kSolid}}),
                      D3D_OK);
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            ASSERT_EQ(d.FillFan({{0, 16, 0, 1, kBlended},
                                 {16, 16, 0, 1, kBlended},
                                 {16, 32, 0, 1, kBlended},
                                 {0, 32, 0, 1, kBlended}}),
                      D3D_OK);
            const TReadBack held = ReadBack(d.Get(), LevelOf(target.Get()).Get());
            for (int32_t y = 0; y < kSide; ++y)
                for (int32_t x = 0; x < kSide; ++x)
                    ASSERT_EQ(held.Raw(x, y), drawnAt(x, y)) << "target pixel " << x << "," << y;

            // Drawn with: blended over the back buffer by its alpha, then (beside it) through the
            // alpha test alone.
            ASSERT_EQ(d->SetRenderTarget(0, back.Get()), D3D_OK);
            ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1, 0), D3D_OK);
            ASSERT_EQ(d->SetTexture(0, target.Get()), D3D_OK);
            ASSERT_EQ(
                d.TexFan(TTestDevice::SpriteQuad(kAtX, kAtY, 0, 0, kSide, kSide, kSide, kSide)),
                D3D_OK);
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
            d->SetRenderState(D3DRS_ALPHAREF, 0x50);
            ASSERT_EQ(d.TexFan(TTestDevice::SpriteQuad(kAtX, kAtY + kSide - 16, 0, 0, kSide, 16,
                                                       kSide, kSide)),
                      D3D_OK);
            d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    const int32_t tx = x - kAtX, ty = y - kAtY;
                    uint32_t want = kBackground;
                    if (tx >= 0 && tx < kSide && ty >= 0 && ty < kSide)
                        want = over(drawnAt(tx, ty), kBackground) | 0xFF000000u;
                    const int32_t sy = y - (kAtY + kSide - 16);  // the tested sprite's row
                    if (tx >= 0 && tx < kSide && sy >= 0 && sy < 16 &&
                        (drawnAt(tx, sy) >> 24) > 0x50)
                        want = drawnAt(tx, sy) | 0xFF000000u;
                    ASSERT_EQ(d.Argb(x, y), want) << "pixel " << x << "," << y;
                }
        }
}

// What is drawn into a render target counts in the device's counts, as what is drawn into the
// back buffer does: read while the target is current and after it is left, each pixel once.
TEST(RenderTargetFrameTest, DrawsIntoATargetCountInTheDevicesCounts) {
    for (const TSoftwareBanding banding : {TSoftwareBanding::Off, TSoftwareBanding::Always}) {
        SCOPED_TRACE(testing::Message() << "banding " << static_cast<int>(banding));
        TTestDevice d(D3DFMT_X8R8G8B8, 64, 48);
        ASSERT_TRUE(SetSoftwareBanding(d.Get(), banding));
        const ComRef<IDirect3DTexture9> target = MakeTarget(d.Get(), 32, 16, D3DFMT_A8R8G8B8);
        const ComRef<IDirect3DSurface9> back = BackBufferOf(d.Get());
        const auto counts = [&] {
            TSoftwareDrawStats s;
            EXPECT_TRUE(GetSoftwareDrawStats(d.Get(), &s));
            return s;
        };
        const auto solid = [&](float x0, float y0, float x1, float y1) {
            ASSERT_EQ(d.FillFan({{x0, y0, 0, 1, 0xFF00FF00u},
                                 {x1, y0, 0, 1, 0xFF00FF00u},
                                 {x1, y1, 0, 1, 0xFF00FF00u},
                                 {x0, y1, 0, 1, 0xFF00FF00u}}),
                      D3D_OK);
        };
        ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0), D3D_OK);
        solid(0, 0, 4, 4);
        const TSoftwareDrawStats start = counts();
        EXPECT_EQ(start.ClearedPixels, 64u * 48u);
        EXPECT_EQ(start.FilledPixels, 16u);

        ASSERT_EQ(d->SetRenderTarget(0, LevelOf(target.Get()).Get()), D3D_OK);
        ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80000000u, 1, 0), D3D_OK);
        solid(2, 2, 12, 12);
        const TSoftwareDrawStats current = counts();
        EXPECT_EQ(current.ClearedPixels, start.ClearedPixels + 32u * 16u);
        EXPECT_EQ(current.FilledPixels, start.FilledPixels + 100u);
        solid(20, 0, 30, 10);
        ASSERT_EQ(d->SetRenderTarget(0, back.Get()), D3D_OK);
        const TSoftwareDrawStats left = counts();
        EXPECT_EQ(left.ClearedPixels, current.ClearedPixels);
        EXPECT_EQ(left.FilledPixels, current.FilledPixels + 100u);
        EXPECT_EQ(left.DrawnPixels(), start.DrawnPixels() + 200u);
    }
}

// A viewport leaves pre-transformed vertices where they are and keeps what is drawn inside it:
// random scenes of clears, draws, sprites and lines give, inside the viewport, the pixels of the
// same scene drawn with the whole target as viewport, and outside it the background untouched.
// On the fast paths and the general path, at once and in bands, into the back buffer and into an
// A8R8G8B8 target.
TEST(RenderTargetFrameTest, TheViewportClipsDrawsAndClears) {
    constexpr int32_t kW = 72, kH = 50;
    const D3DVIEWPORT9 viewports[] = {
        {9, 6, 40, 30, 0, 1}, {0, 0, 25, 50, 0, 1}, {30, 12, 42, 38, 0, 1},
        {71, 0, 1, 50, 0, 1}, {5, 5, 0, 10, 0, 1},
    };
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        TRandomScene pick(seed * 6151u);
        const D3DVIEWPORT9 vp = viewports[seed % std::size(viewports)];
        const bool fast = pick.Chance(70), alphaTarget = pick.Chance(30);
        const TSoftwareBanding banding =
            pick.Chance(50) ? TSoftwareBanding::Always : TSoftwareBanding::Off;
        const TTexture tex = RandomTexture(pick);
        const uint32_t background = pick.Color();
        SCOPED_TRACE(testing::Message()
                     << "seed " << seed << ", viewport " << vp.X << "," << vp.Y << " " << vp.Width
                     << " x " << vp.Height << (fast ? ", fast" : ", general")
                     << (alphaTarget ? ", A8R8G8B8 target" : ""));
        TTestDevice clipped(D3DFMT_X8R8G8B8, kW, kH), whole(D3DFMT_X8R8G8B8, kW, kH);
        ComRef<IDirect3DTexture9> targets[2];
        std::vector<TReadBack> pictures;
        for (TTestDevice* d : {&clipped, &whole}) {
            ASSERT_TRUE(SetSoftwareFastPaths(d->Get(), fast));
            ASSERT_TRUE(SetSoftwareBanding(d->Get(), banding));
            ComRef<IDirect3DTexture9>& target = targets[d == &whole];
            if (alphaTarget) {
                target = MakeTarget(d->Get(), kW, kH, D3DFMT_A8R8G8B8);
                ASSERT_EQ((*d)->SetRenderTarget(0, LevelOf(target.Get()).Get()), D3D_OK);
            }
            ASSERT_EQ((*d)->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1, 0), D3D_OK);
            if (d == &clipped) {
                ASSERT_EQ((*d)->SetViewport(&vp), D3D_OK);
            }
            const auto texture = d->MakeTexture(tex.Width, tex.Height, tex.Texels, tex.Format);
            TRandomScene scene(seed);
            DrawScene(scene, kW, kH, d->Get(), texture.Get(), tex);
            // Lines across the viewport's edges.
            (*d)->SetTexture(0, nullptr);
            (*d)->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            (*d)->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            (*d)->SetFVF(kFvfColor);
            std::vector<TXyzrhwColor> strip;
            for (int i = 0; i < 6; ++i)
                strip.push_back({scene.Coord(kW), scene.Coord(kH), 0.5f, 1, scene.Color()});
            ASSERT_EQ((*d)->DrawPrimitiveUP(D3DPT_LINESTRIP, 5, strip.data(), sizeof strip[0]),
                      D3D_OK);
            pictures.push_back(ReadBack(d->Get(), alphaTarget ? LevelOf(target.Get()).Get()
                                                              : BackBufferOf(d->Get()).Get()));
        }
        // Outside: the background as the target stores it (the clear of the whole device).
        const uint32_t stored =
            pictures[1].BytesPerPixel == 4 && !alphaTarget ? background | 0xFF000000u : background;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) {
                const bool inside =
                    x >= static_cast<int32_t>(vp.X) && x < static_cast<int32_t>(vp.X + vp.Width) &&
                    y >= static_cast<int32_t>(vp.Y) && y < static_cast<int32_t>(vp.Y + vp.Height);
                ASSERT_EQ(pictures[0].Raw(x, y), inside ? pictures[1].Raw(x, y) : stored)
                    << "pixel " << x << "," << y << (inside ? " inside" : " outside");
            }
    }
}

// StretchRect into a back buffer whose frame is held: it lands after the draws before it and under
// those after it.
TEST(RenderTargetFrameTest, StretchRectTakesItsPlaceAmongHeldDraws) {
    for (const TSoftwareBanding banding : {TSoftwareBanding::Off, TSoftwareBanding::Always}) {
        TTestDevice d(D3DFMT_X8R8G8B8, 8, 8);
        ASSERT_TRUE(SetSoftwareBanding(d.Get(), banding));
        ComRef<IDirect3DSurface9> green, back = BackBufferOf(d.Get());
        ASSERT_EQ(d->CreateOffscreenPlainSurface(2, 2, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                                 green.Put(), nullptr),
                  D3D_OK);
        constexpr uint32_t kGreen = 0xFF00FF00u;
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(green->LockRect(&lr, nullptr, 0), D3D_OK);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + 4 * x, &kGreen, 4);
        ASSERT_EQ(green->UnlockRect(), D3D_OK);

        ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1, 0), D3D_OK);
        const RECT to{0, 0, 4, 4};
        ASSERT_EQ(d->StretchRect(green.Get(), nullptr, back.Get(), &to, D3DTEXF_POINT), D3D_OK);
        const D3DRECT blue{2, 2, 6, 6};
        ASSERT_EQ(d->Clear(1, &blue, D3DCLEAR_TARGET, 0xFF0000FFu, 1, 0), D3D_OK);
        const std::pair<int, uint32_t> expected[] = {
            {0, 0xFF00FF00u}, {3, 0xFF0000FFu}, {5, 0xFF0000FFu}, {7, 0xFFFF0000u}};
        for (const auto& [at, color] : expected)
            EXPECT_EQ(d.Argb(at, at), color)
                << "banding " << static_cast<int>(banding) << ", pixel " << at << "," << at;
    }
}

}  // namespace
