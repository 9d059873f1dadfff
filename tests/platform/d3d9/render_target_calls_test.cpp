// The calls around render targets: what is refused while a texture is drawn into, the viewport
// following the target, the surfaces' counts and descriptions, and reading a target back.
#include <gtest/gtest.h>

#include <cstring>

#include "d3d_test_device.h"

namespace {

// Pins down the device's rules for render targets by making calls and comparing the HRESULT, the
// state read back and the pixels. Most tests build a fixture holding a device, a texture made as a
// target, that texture's level 0 surface and the device's own back buffer, then move the target
// between the last two. A refused call is often followed by a check that the target, viewport or
// pixels stayed as they were. Order matters throughout: a texture can be locked or drawn from
// again once the target has been moved back off it.
constexpr UINT kW = 32, kH = 16;

// The device is declared first, so it is destroyed last: Back, Level and Texture drop their
// references while it still exists. The 64 x 48 back buffer and the 32 x 16 texture differ in both
// dimensions, so a viewport size tells which of them is the target.
struct TTargetFixture {
    TTestDevice D{D3DFMT_X8R8G8B8, 64, 48};
    ComRef<IDirect3DTexture9> Texture;
    ComRef<IDirect3DSurface9> Level, Back;

    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow.
    TTargetFixture() {
        EXPECT_EQ(D->CreateTexture(kW, kH, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                   D3DPOOL_DEFAULT, Texture.Put(), nullptr),
                  D3D_OK);
        EXPECT_EQ(Texture->GetSurfaceLevel(0, Level.Put()), D3D_OK);
        // Taken before a test sets any target, so this is the device's own back buffer, which
        // tests later pass to SetRenderTarget to undo a switch.
        EXPECT_EQ(D->GetRenderTarget(0, Back.Put()), D3D_OK);
    }
};

TEST(RenderTargetCallsTest, OnlyTargetFormatsInTheDefaultPoolWithOneLevelAreMade) {
    TTestDevice d(D3DFMT_X8R8G8B8, 8, 8);
    struct TAsk {
        UINT Levels;
        D3DFORMAT Format;
        D3DPOOL Pool;
        HRESULT Result;
    };
    // The refused rows change one thing from an accepted one: an alpha or 24-bit format, a pool
    // other than DEFAULT, or two levels. Levels 0 is accepted although 2 is not.
    const TAsk asks[] = {
        {1, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3D_OK},
        {0, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, D3D_OK},
        {1, D3DFMT_X1R5G5B5, D3DPOOL_DEFAULT, D3D_OK},
        {1, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3D_OK},  // keeps the alpha drawn
        {1, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
        {1, D3DFMT_R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
        {1, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {1, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, D3DERR_INVALIDCALL},
        {2, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
    };
    for (const TAsk& a : asks) {
        ComRef<IDirect3DTexture9> t;
        EXPECT_EQ(d->CreateTexture(16, 8, a.Levels, D3DUSAGE_RENDERTARGET, a.Format, a.Pool,
                                   t.Put(), nullptr),
                  a.Result)
            << "format " << a.Format << ", pool " << a.Pool << ", levels " << a.Levels;
        // The reference is new for every row, so a refused call must leave it null and a
        // successful one must fill it; a texture from an earlier row cannot hide a mistake.
        EXPECT_EQ(t == nullptr, a.Result != D3D_OK);
    }
    // A texture that is not a target has no surfaces.
    const ComRef<IDirect3DTexture9> plain = d.MakeTexture(4, 4, std::vector<uint32_t>(16));
    ComRef<IDirect3DSurface9> s;
    EXPECT_EQ(plain->GetSurfaceLevel(0, s.Put()), D3DERR_INVALIDCALL);
    EXPECT_EQ(s, nullptr);
}

TEST(RenderTargetCallsTest, TheLevelDescribesItselfAndKeepsItsTextureAlive) {
    TTargetFixture f;
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(f.Level->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.Width, kW);
    EXPECT_EQ(desc.Height, kH);
    ComRef<IDirect3DSurface9> again;
    EXPECT_EQ(f.Texture->GetSurfaceLevel(1, again.Put()), D3DERR_INVALIDCALL);
    ASSERT_EQ(f.Texture->GetSurfaceLevel(0, again.Put()), D3D_OK);
    // Asking for the same level twice must give the same interface pointer, so callers may compare
    // surfaces by address, as other tests here do.
    EXPECT_EQ(again.Get(), f.Level.Get());
    // The surface counts through its texture: the texture outlives its own reference.
    IDirect3DSurface9* level = f.Level.Get();
    again.Reset();
    // From here f.Level holds the one reference left in the test; the raw pointer borrows from it.
    // The clear and lock that follow would touch freed memory if the surface did not keep its
    // texture alive.
    f.Texture.Reset();
    ASSERT_EQ(f.D->SetRenderTarget(0, level), D3D_OK);
    EXPECT_EQ(f.D->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456u, 1, 0), D3D_OK);
    // The target has to move away before the lock, since a surface being drawn into refuses
    // LockRect.
    ASSERT_EQ(f.D->SetRenderTarget(0, f.Back.Get()), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(level->LockRect(&lr, nullptr, 0), D3D_OK);
    uint32_t first = 0;
    std::memcpy(&first, lr.pBits, 4);
    EXPECT_EQ(first, 0xFF123456u);
    EXPECT_EQ(level->UnlockRect(), D3D_OK);
}

TEST(RenderTargetCallsTest, TheViewportFollowsTheTarget) {
    TTargetFixture f;
    D3DVIEWPORT9 vp{};
    ASSERT_EQ(f.D->GetViewport(&vp), D3D_OK);
    // Packs both sizes into one number, 64 x 48 becoming 64048, so a single comparison covers
    // them; this is unambiguous while heights stay below 1000.
    EXPECT_EQ(vp.Width * 1000 + vp.Height, 64u * 1000 + 48u);
    ASSERT_EQ(f.D->SetRenderTarget(0, f.Level.Get()), D3D_OK);
    ASSERT_EQ(f.D->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.X + vp.Y, 0u);
    EXPECT_EQ(vp.Width * 1000 + vp.Height, kW * 1000 + kH);
    ComRef<IDirect3DSurface9> current;
    ASSERT_EQ(f.D->GetRenderTarget(0, current.Put()), D3D_OK);
    EXPECT_EQ(current.Get(), f.Level.Get());
    ASSERT_EQ(f.D->SetRenderTarget(0, f.Back.Get()), D3D_OK);
    ASSERT_EQ(f.D->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.Width * 1000 + vp.Height, 64u * 1000 + 48u);
}

// SetViewport takes a rectangle within the current target with a depth range within [0, 1];
// GetViewport gives it back; setting a target, even the same one, makes it the whole target.
TEST(RenderTargetCallsTest, SetViewportTakesRectanglesWithinTheTarget) {
    TTargetFixture f;
    struct TAsk {
        D3DVIEWPORT9 Viewport;
        HRESULT Result;
    };
    // The edges are inclusive of the full target: 63 + 1 = 64 and 47 + 1 = 48 fit, while 1 + 64 =
    // 65 and 40 + 9 = 49 do not. In the wrapping row, 0xFFFFFFFF + 2 is 1 in 32 bits, so a check
    // on the plain sum would let it through.
    const TAsk asks[] = {
        {{0, 0, 64, 48, 0.0f, 1.0f}, D3D_OK},
        {{10, 5, 30, 25, 0.25f, 0.75f}, D3D_OK},
        {{63, 47, 1, 1, 0.0f, 1.0f}, D3D_OK},
        {{0, 0, 0, 0, 0.0f, 1.0f}, D3D_OK},  // draws nothing
        {{1, 0, 64, 48, 0.0f, 1.0f}, D3DERR_INVALIDCALL},
        {{0, 40, 64, 9, 0.0f, 1.0f}, D3DERR_INVALIDCALL},
        {{0xFFFFFFFFu, 0, 2, 2, 0.0f, 1.0f}, D3DERR_INVALIDCALL},  // X + Width wraps around
        {{0, 0, 8, 8, 0.75f, 0.25f}, D3DERR_INVALIDCALL},
        {{0, 0, 8, 8, -0.5f, 1.0f}, D3DERR_INVALIDCALL},
        {{0, 0, 8, 8, 0.0f, 1.5f}, D3DERR_INVALIDCALL},
    };
    // The viewport expected from GetViewport: it starts as the whole back buffer and changes on
    // accepted rows, so a refused call that altered the state would show at once.
    D3DVIEWPORT9 last{0, 0, 64, 48, 0.0f, 1.0f};
    for (const TAsk& a : asks) {
        const D3DVIEWPORT9& v = a.Viewport;
        SCOPED_TRACE(testing::Message() << v.X << "," << v.Y << " " << v.Width << " x " << v.Height
                                        << " z " << v.MinZ << "-" << v.MaxZ);
        EXPECT_EQ(f.D->SetViewport(&v), a.Result);
        if (a.Result == D3D_OK) last = v;
        D3DVIEWPORT9 got{};
        ASSERT_EQ(f.D->GetViewport(&got), D3D_OK);
        // A byte comparison is enough because D3DVIEWPORT9 is six 4-byte fields without padding.
        EXPECT_EQ(std::memcmp(&got, &last, sizeof got), 0);
    }
    EXPECT_EQ(f.D->SetViewport(nullptr), D3DERR_INVALIDCALL);
    // A target of its own size, and back: each time the whole target.
    for (IDirect3DSurface9* target : {f.Level.Get(), f.Level.Get(), f.Back.Get()}) {
        // Fits in both targets and equals neither one's full size, so a SetRenderTarget that left
        // the viewport alone would be noticed, also when the target is set to itself.
        const D3DVIEWPORT9 small{1, 1, 2, 2, 0.0f, 1.0f};
        ASSERT_EQ(f.D->SetViewport(&small), D3D_OK);
        ASSERT_EQ(f.D->SetRenderTarget(0, target), D3D_OK);
        D3DVIEWPORT9 got{};
        ASSERT_EQ(f.D->GetViewport(&got), D3D_OK);
        const uint32_t w = target == f.Back.Get() ? 64 : kW, h = target == f.Back.Get() ? 48 : kH;
        EXPECT_EQ(got.X + got.Y, 0u);
        EXPECT_EQ(got.Width * 1000 + got.Height, w * 1000 + h);
    }
}

TEST(RenderTargetCallsTest, SetRenderTargetTakesOnlyTargets) {
    TTargetFixture f;
    ComRef<IDirect3DSurface9> plain;
    // Matches the back buffer's format and sits in the default pool, but was not created as a
    // target, so that is what the refusal below rests on.
    ASSERT_EQ(f.D->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, plain.Put(),
                                               nullptr),
              D3D_OK);
    EXPECT_EQ(f.D->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    // Index 0 is the one target slot these tests use; a valid surface at index 1 is refused.
    EXPECT_EQ(f.D->SetRenderTarget(1, f.Level.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(f.D->SetRenderTarget(0, plain.Get()), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(f.Texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(f.D->SetRenderTarget(0, f.Level.Get()), D3DERR_INVALIDCALL);  // locked
    ASSERT_EQ(f.Texture->UnlockRect(0), D3D_OK);
    ComRef<IDirect3DSurface9> current;
    ASSERT_EQ(f.D->GetRenderTarget(0, current.Put()), D3D_OK);
    // After four refusals the back buffer must still be the target.
    EXPECT_EQ(current.Get(), f.Back.Get());
}

// While a texture is the target, whatever would read it is refused and nothing is drawn; once the
// back buffer is the target again, the same calls succeed.
TEST(RenderTargetCallsTest, ATextureBeingDrawnIntoCannotBeLockedOrRead) {
    TTargetFixture f;
    // The back buffer gets blue and the texture red, so a pixel read later shows which of them it
    // came from.
    ASSERT_EQ(f.D->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000080u, 1, 0), D3D_OK);
    ASSERT_EQ(f.D->SetTexture(0, f.Texture.Get()), D3D_OK);  // bound before it became the target
    ASSERT_EQ(f.D->SetRenderTarget(0, f.Level.Get()), D3D_OK);
    ASSERT_EQ(f.D->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF800000u, 1, 0), D3D_OK);

    const std::vector<TXyzrhwColorTex> quad = TTestDevice::SpriteQuad(0, 0, 0, 0, kW, kH, kW, kH);
    // The texture bound earlier is now the target, so the draw itself must fail; checking in
    // SetTexture alone would miss this order of calls.
    EXPECT_EQ(f.D.TexFan(quad), D3DERR_INVALIDCALL);
    EXPECT_EQ(f.D->SetTexture(0, f.Texture.Get()), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(f.Texture->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(f.Level->LockRect(&lr, nullptr, 0), D3DERR_INVALIDCALL);
    // The back buffer is never lockable.
    EXPECT_EQ(f.Back->LockRect(&lr, nullptr, 0), D3DERR_INVALIDCALL);

    ASSERT_EQ(f.D->SetTexture(0, nullptr), D3D_OK);
    ASSERT_EQ(f.D->SetRenderTarget(0, f.Back.Get()), D3D_OK);
    // The same call as the one refused above, now that the texture is no longer the target.
    ASSERT_EQ(f.D->SetTexture(0, f.Texture.Get()), D3D_OK);
    // Selecting the texture argument makes the stage output the texel unchanged by the vertex
    // colour, so the pixel can be compared with the clear colour exactly.
    f.D->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    f.D->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    EXPECT_EQ(f.D.TexFan(quad), D3D_OK);
    // The refused draw left the texture as cleared, and the sprite shows it.
    EXPECT_EQ(f.D.Argb(kW - 1, kH - 1), 0xFF800000u);
    // The sprite covers x 0 to 31 and y 0 to 15, so (32, 16) lies just past its corner and keeps
    // the back buffer's blue.
    EXPECT_EQ(f.D.Argb(kW, kH), 0xFF000080u);
    ASSERT_EQ(f.Texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(f.Texture->UnlockRect(0), D3D_OK);
}

// A texture that is the target when its device goes is a texture like any other afterwards.
TEST(RenderTargetCallsTest, ATargetOutlivingItsDeviceCanBeLocked) {
    ComRef<IDirect3DTexture9> texture;
    {
        TTargetFixture f;
        ASSERT_TRUE(SetSoftwareBanding(f.D.Get(), TSoftwareBanding::Off));
        ASSERT_EQ(f.D->SetRenderTarget(0, f.Level.Get()), D3D_OK);
        ASSERT_EQ(f.D->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF345678u, 1, 0), D3D_OK);
        // This second reference keeps the texture when the fixture goes. The target is
        // deliberately not moved back, so the device is destroyed with the texture still set, and
        // the mark that refuses locks must be gone by then.
        texture = f.Texture;
    }
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
    uint32_t last = 0;
    // The last pixel, at 15 rows of Pitch plus 31 x 4 = 124 bytes; the row step uses Pitch because
    // rows may be longer than 128 bytes.
    std::memcpy(&last, static_cast<uint8_t*>(lr.pBits) + (kH - 1) * lr.Pitch + (kW - 1) * 4, 4);
    EXPECT_EQ(last, 0xFF345678u);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
}

TEST(RenderTargetCallsTest, GetRenderTargetDataCopiesEqualFormatsExactly) {
    for (const D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        TTestDevice d(format, 23, 17);
        // A gradient through the colour interpolation: every pixel differs from its neighbours.
        ASSERT_EQ(d.FillFan({{-1, -1, 0, 1, 0xFF0000FFu},
                             {24, -1, 0, 1, 0xFFFF0000u},
                             {24, 18, 0, 1, 0xFF00FF00u},
                             {-1, 18, 0, 1, 0xFFFFFFFFu}}),
                  D3D_OK);
        // The wrong surfaces each differ from the good copy in one respect: a row fewer, another
        // format, or the default pool instead of system memory.
        ComRef<IDirect3DSurface9> back, copy, wrongSize, wrongFormat, notInMemory;
        ASSERT_EQ(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Put()), D3D_OK);
        ASSERT_EQ(
            d->CreateOffscreenPlainSurface(23, 17, format, D3DPOOL_SYSTEMMEM, copy.Put(), nullptr),
            D3D_OK);
        ASSERT_EQ(d->CreateOffscreenPlainSurface(23, 16, format, D3DPOOL_SYSTEMMEM, wrongSize.Put(),
                                                 nullptr),
                  D3D_OK);
        // Picks a format that differs from the current one in every round: R5G6B5 for X8R8G8B8,
        // and X8R8G8B8 for both 16-bit formats.
        const D3DFORMAT other = format == D3DFMT_X8R8G8B8 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
        ASSERT_EQ(d->CreateOffscreenPlainSurface(23, 17, other, D3DPOOL_SYSTEMMEM,
                                                 wrongFormat.Put(), nullptr),
                  D3D_OK);
        ASSERT_EQ(d->CreateOffscreenPlainSurface(23, 17, format, D3DPOOL_DEFAULT, notInMemory.Put(),
                                                 nullptr),
                  D3D_OK);
        EXPECT_EQ(d->GetRenderTargetData(back.Get(), wrongSize.Get()), D3DERR_INVALIDCALL);
        EXPECT_EQ(d->GetRenderTargetData(back.Get(), wrongFormat.Get()), D3DERR_INVALIDCALL);
        EXPECT_EQ(d->GetRenderTargetData(back.Get(), notInMemory.Get()), D3DERR_INVALIDCALL);
        // Size, format and pool suit a destination here, but the source is not a render target.
        EXPECT_EQ(d->GetRenderTargetData(copy.Get(), copy.Get()), D3DERR_INVALIDCALL);

        ASSERT_EQ(d->GetRenderTargetData(back.Get(), copy.Get()), D3D_OK);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(copy->LockRect(&lr, nullptr, 0), D3D_OK);
        const TSoftwareBackBuffer b = d.BackBuffer();
        // Rows are compared one by one because the two pitches may differ, and just over the
        // pixels: 23 x 4 = 92 bytes, or 23 x 2 = 46 in the 16-bit formats, leaving any padding
        // out.
        for (int32_t y = 0; y < 17; ++y)
            ASSERT_EQ(
                std::memcmp(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, b.Pixels + y * b.Pitch,
                            static_cast<size_t>(23 * (format == D3DFMT_X8R8G8B8 ? 4 : 2))),
                0)
                << "row " << y;
        ASSERT_EQ(copy->UnlockRect(), D3D_OK);
    }
}

TEST(RenderTargetCallsTest, StretchRectRefusesWhatItCannotCopy) {
    TTargetFixture f;
    ComRef<IDirect3DSurface9> inMemory;
    ASSERT_EQ(f.D->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                               inMemory.Put(), nullptr),
              D3D_OK);
    // RECT's right and bottom are exclusive: beyond reaches row 17 of a 16-row level, and empty
    // has left equal to right. The inside rectangle is valid, so its refusal below comes from the
    // source and destination being the same surface.
    const RECT inside{0, 0, 8, 8}, beyond{0, 0, 8, kH + 1}, empty{4, 4, 4, 8};
    EXPECT_EQ(f.D->StretchRect(inMemory.Get(), nullptr, f.Level.Get(), nullptr, D3DTEXF_POINT),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(f.D->StretchRect(f.Level.Get(), nullptr, inMemory.Get(), nullptr, D3DTEXF_POINT),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(f.D->StretchRect(f.Level.Get(), &inside, f.Level.Get(), nullptr, D3DTEXF_POINT),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(f.D->StretchRect(f.Level.Get(), &beyond, f.Back.Get(), nullptr, D3DTEXF_POINT),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(f.D->StretchRect(f.Level.Get(), &empty, f.Back.Get(), nullptr, D3DTEXF_POINT),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(f.D->StretchRect(f.Level.Get(), nullptr, f.Back.Get(), nullptr, D3DTEXF_ANISOTROPIC),
              D3DERR_INVALIDCALL);
    // The same arguments as the refused call before it apart from the filter, which shows that the
    // anisotropic filter was the reason. Null rectangles mean whole surfaces, so this scales 32 x
    // 16 up to 64 x 48.
    EXPECT_EQ(f.D->StretchRect(f.Level.Get(), nullptr, f.Back.Get(), nullptr, D3DTEXF_LINEAR),
              D3D_OK);
}

}  // namespace
