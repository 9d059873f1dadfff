// The device's operations as calls: their order, their arguments, and what each leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "d3d_test_device.h"

namespace {

// Release returns the count left after it, so the AddRef and Release pair reads the current count
// and leaves it unchanged. The object must be alive.
ULONG RefCount(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

TEST(SoftwareSceneTest, CallOrderErrors) {
    TTestDevice d(D3DFMT_X8R8G8B8, 8, 8);
    EXPECT_EQ(d->EndScene(), D3DERR_INVALIDCALL);  // no scene open
    EXPECT_EQ(d->BeginScene(), D3D_OK);
    // The refused call does not nest a second scene: a single EndScene closes it, and the next one
    // fails.
    EXPECT_EQ(d->BeginScene(), D3DERR_INVALIDCALL);  // already open
    EXPECT_EQ(d->EndScene(), D3D_OK);
    EXPECT_EQ(d->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->BeginScene(), D3D_OK);  // a new frame
    EXPECT_EQ(d->EndScene(), D3D_OK);
}

TEST(SoftwareDrawPrimitiveUPTest, InvalidArgumentsDrawNothing) {
    TTestDevice d(D3DFMT_X8R8G8B8, 8, 8);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Covers the whole 8x8 target, centres 0 to 7, so a draw that slipped through would turn
    // pixels white. One vertex takes 20 bytes: four floats and a colour.
    const TXyzrhwColor quad[4] = {{0, 0, 0, 1, 0xFFFFFFFFu},
                                  {8, 0, 0, 1, 0xFFFFFFFFu},
                                  {8, 8, 0, 1, 0xFFFFFFFFu},
                                  {0, 8, 0, 1, 0xFFFFFFFFu}};
    struct Case {
        const char* what;
        DWORD fvf;
        D3DPRIMITIVETYPE type;
        const void* data;
        UINT stride;
    };
    // Each row spoils one argument of the valid draw at the end. The untransformed format has
    // three floats and a colour, so its stride of 16 matches and only the position type is wrong.
    const Case cases[] = {
        {"nil vertices", kFvfColor, D3DPT_TRIANGLEFAN, nullptr, 20},
        {"stride not matching the format", kFvfColor, D3DPT_TRIANGLEFAN, quad, 24},
        {"point list", kFvfColor, D3DPT_POINTLIST, quad, 20},
        {"triangle strip", kFvfColor, D3DPT_TRIANGLESTRIP, quad, 20},
        {"untransformed positions", D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPT_TRIANGLEFAN, quad, 16},
        {"no vertex format", 0, D3DPT_TRIANGLEFAN, quad, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d->SetFVF(c.fvf);
        EXPECT_EQ(d->DrawPrimitiveUP(c.type, 2, c.data, c.stride), D3DERR_INVALIDCALL);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(d.Argb(x, y), 0xFF000000u);
    }
    // The same quad with valid arguments does draw, which shows that the black pixels above come
    // from the refusals.
    d->SetFVF(kFvfColor);
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, 20), D3D_OK);
    EXPECT_EQ(d.Argb(3, 3), 0xFFFFFFFFu);
}

TEST(SoftwareDrawPrimitiveUPTest, NoTrianglesReadNoVertices) {
    TTestDevice d(D3DFMT_X8R8G8B8, 8, 8);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    d->SetFVF(kFvfColor);
    // A buffer far smaller than one vertex: the sanitizer build reports any read of it.
    const auto byte = std::make_unique<uint8_t>(0);
    // Zero primitives is a valid request that succeeds and does nothing, for line types as well as
    // triangles.
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 0, byte.get(), 20), D3D_OK);
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, byte.get(), 20), D3D_OK);
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_LINELIST, 0, byte.get(), 20), D3D_OK);
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_LINESTRIP, 0, byte.get(), 20), D3D_OK);
    EXPECT_EQ(d.Argb(3, 3), 0xFF000000u);
}

TEST(SoftwareDrawPrimitiveUPTest, TriangleListDrawsEachTriple) {
    TTestDevice d(D3DFMT_X8R8G8B8, 8, 8);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Two triangles: the left half of row 1 and the right half of row 5.
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    // The first triangle spans y from 0.5 to 1.5 and the second from 4.5 to 5.5, so each holds the
    // centres of a single row.
    const TXyzrhwColor list[6] = {{0, 0.5f, 0, 1, red},  {4, 0.5f, 0, 1, red},
                                  {0, 1.5f, 0, 1, red},  {4, 4.5f, 0, 1, blue},
                                  {8, 4.5f, 0, 1, blue}, {8, 5.5f, 0, 1, blue}};
    d->SetFVF(kFvfColor);
    ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, sizeof(TXyzrhwColor)), D3D_OK);
    // Row 1 (centre y = 1) lies halfway down the first triangle: columns 0 and 1 are inside.
    EXPECT_EQ(d.Argb(0, 1), red);
    EXPECT_EQ(d.Argb(1, 1), red);
    // At y = 1 the slanted edge from (4, 0.5) to (0, 1.5) passes through x = 2, exactly on this
    // centre. It is a right edge, so the top-left rule leaves the pixel out.
    EXPECT_EQ(d.Argb(2, 1), 0xFF000000u);
    EXPECT_EQ(d.Argb(7, 5), blue);
    // At y = 5 the slanted edge from (8, 5.5) to (4, 4.5) passes through x = 6. Here it is a left
    // edge, so the pixel on it is drawn.
    EXPECT_EQ(d.Argb(6, 5), blue);
    EXPECT_EQ(d.Argb(5, 5), 0xFF000000u);
}

TEST(SoftwareClearTest, RectanglesAreClippedAndChecked) {
    TTestDevice d(D3DFMT_X8R8G8B8, 10, 6);
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0), D3D_OK);
    // Right and bottom are exclusive. Clipped to the 10x6 target, the first rectangle becomes (0,
    // 0) to (2, 3), six pixels, and the second (8, 4) to (10, 6), four pixels.
    const D3DRECT rects[2] = {{-5, -5, 2, 3}, {8, 4, 100, 100}};
    ASSERT_EQ(d->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0), D3D_OK);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            const bool inside = (x < 2 && y < 3) || (x >= 8 && y >= 4);
            EXPECT_EQ(d.Argb(x, y), inside ? 0xFFFFFFFFu : 0xFF102030u) << x << "," << y;
        }
    const D3DRECT empty = {5, 5, 2, 2};  // x2 < x1: nothing
    EXPECT_EQ(d->Clear(1, &empty, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(d.Argb(3, 3), 0xFF102030u);

    // The count and the pointer must agree: a count without rectangles is refused, and so are
    // rectangles with a count of 0.
    EXPECT_EQ(d->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->Clear(0, rects, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // The target flag alone would be valid, yet the whole call is refused. Had the target part
    // run, colour 0 would show at (3, 3) below.
    EXPECT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0),
              D3DERR_INVALIDCALL);  // no depth buffer
    EXPECT_EQ(d->Clear(0, nullptr, 0, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(d.Argb(3, 3), 0xFF102030u);
}

TEST(SoftwarePresentTest, TheBackBufferGoesToTheChosenWindow) {
    // Each back-buffer format reaches the window as the pixel layout it stores.
    const std::pair<D3DFORMAT, pix::TPixelFormat> layouts[] = {
        {D3DFMT_X1R5G5B5, pix::TPixelFormat::X1R5G5B5},
        {D3DFMT_X8R8G8B8, pix::TPixelFormat::X8R8G8B8},
        {D3DFMT_R5G6B5, pix::TPixelFormat::R5G6B5}};
    for (const auto& [format, layout] : layouts) {
        TTestDevice shown(format, 4, 3);
        // Pure red is full or zero in each channel, so it survives the 16-bit formats and reads
        // back unchanged after widening.
        shown->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
        ASSERT_EQ(shown->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        const TFrame& frame = shown.Window().LastFrame();
        EXPECT_EQ(frame.Width, 4);
        EXPECT_EQ(frame.Height, 3);
        EXPECT_EQ(frame.Format, layout) << format;
        EXPECT_EQ(frame.Argb(3, 2), 0xFFFF0000u) << format;
    }

    TTestDevice d(D3DFMT_R5G6B5, 4, 3);
    ASSERT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    TWindow other(RECT{0, 0, 50, 50});
    // The third argument overrides the device's window for this one call, so d's own count stays
    // at 1 from the present before it.
    ASSERT_EQ(d->Present(nullptr, nullptr, &other, nullptr), D3D_OK);
    EXPECT_EQ(other.PresentCount(), 1);
    EXPECT_EQ(d.Window().PresentCount(), 1);

    // A source rectangle is refused outright, not cropped, and the unchanged count shows that no
    // frame was sent.
    const RECT part{0, 0, 2, 2};
    EXPECT_EQ(d->Present(&part, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(d.Window().PresentCount(), 1);
}

TEST(SoftwareStateTest, OutOfRangeStatesAreRefused) {
    TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
    // Texture stages are numbered 0 to 7 and samplers 0 to 15, so 8 and 16 are the first indices
    // out of range.
    EXPECT_EQ(d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(256), 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(33), 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetSamplerState(16, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(14), 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetTexture(16, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
}

TEST(SoftwareTextureTest, LevelsZeroAllocatesTheWholeChain) {
    TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
    struct Case {
        UINT w, h, levels;
        std::vector<std::pair<UINT, UINT>> sizes;
    };
    // Both sides halve at each level, rounding down but not below 1, until the level is 1x1. So
    // 300x20 goes through 75x5 to 37x2 and 18x1, and ends after nine levels. A level count other
    // than 0 stops the chain early.
    const Case cases[] = {
        {512,
         64,
         0,
         {{512, 64},
          {256, 32},
          {128, 16},
          {64, 8},
          {32, 4},
          {16, 2},
          {8, 1},
          {4, 1},
          {2, 1},
          {1, 1}}},
        {4, 4, 0, {{4, 4}, {2, 2}, {1, 1}}},
        {1, 1, 0, {{1, 1}}},
        {300,
         20,
         0,
         {{300, 20}, {150, 10}, {75, 5}, {37, 2}, {18, 1}, {9, 1}, {4, 1}, {2, 1}, {1, 1}}},
        {256, 256, 1, {{256, 256}}},
        {64, 16, 3, {{64, 16}, {32, 8}, {16, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " levels " << c.levels);
        ComRef<IDirect3DTexture9> tex;
        ASSERT_EQ(d->CreateTexture(c.w, c.h, c.levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                   tex.Put(), nullptr),
                  D3D_OK);
        // Compared first, since the loop below walks the expected sizes and would miss extra
        // levels.
        ASSERT_EQ(GetSoftwareTextureLevelCount(tex.Get()), c.sizes.size());
        for (UINT i = 0; i < c.sizes.size(); ++i) {
            UINT w = 0, h = 0;
            ASSERT_TRUE(GetSoftwareTextureLevelSize(tex.Get(), i, &w, &h));
            EXPECT_EQ(w, c.sizes[i].first);
            EXPECT_EQ(h, c.sizes[i].second);
            D3DLOCKED_RECT lr{};
            ASSERT_EQ(tex->LockRect(i, &lr, nullptr, 0), D3D_OK);
            // Four bytes per texel and no padding at the end of a row, even at width 1.
            EXPECT_EQ(lr.Pitch, static_cast<INT>(w * 4));
            EXPECT_NE(lr.pBits, nullptr);
            EXPECT_EQ(tex->UnlockRect(i), D3D_OK);
        }
        EXPECT_FALSE(GetSoftwareTextureLevelSize(tex.Get(), static_cast<UINT>(c.sizes.size()),
                                                 nullptr, nullptr));
    }
}

TEST(SoftwareTextureTest, RefusedCreations) {
    TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
    struct Case {
        const char* what;
        UINT w, h, levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
    };
    // Each row departs from a valid request in one respect. An 8x8 chain has four levels (8, 4, 2,
    // 1), so five is one too many.
    const Case cases[] = {
        {"zero width", 0, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"too wide", 100000, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"more levels than the chain", 8, 8, 5, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"16-bit texels", 8, 8, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED},
        {"default pool", 8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
        {"a usage", 8, 8, 0, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a non-null address that is not dereferenced, so the check below proves that a
        // refused call writes null to the output.
        IDirect3DTexture9* tex = reinterpret_cast<IDirect3DTexture9*>(&d);  // not nil
        EXPECT_EQ(d->CreateTexture(c.w, c.h, c.levels, c.usage, c.format, c.pool, &tex, nullptr),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(tex, nullptr);
    }
    EXPECT_EQ(d->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr, nullptr),
              D3DERR_INVALIDCALL);
}

TEST(SoftwareTextureTest, LockingRules) {
    TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
    ComRef<IDirect3DTexture9> tex;
    ASSERT_EQ(d->CreateTexture(8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, tex.Put(), nullptr),
              D3D_OK);
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(tex->UnlockRect(0), D3DERR_INVALIDCALL);  // not locked
    EXPECT_EQ(tex->LockRect(0, nullptr, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(tex->LockRect(4, &lr, nullptr, 0), D3DERR_INVALIDCALL);  // 8x4 has 4 levels
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    // Locks are kept per level. The refused second lock leaves the first in force, so one
    // UnlockRect for level 0 is enough at the end.
    EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
    EXPECT_EQ(tex->LockRect(1, &lr, nullptr, 0), D3D_OK);              // another level
    EXPECT_EQ(tex->UnlockRect(1), D3D_OK);
    EXPECT_EQ(tex->UnlockRect(0), D3D_OK);

    // A sub-rectangle lock points at its top-left texel of the level.
    D3DLOCKED_RECT whole{}, part{};
    // Records where the level's first texel lies. The level is unlocked again because a second
    // lock would be refused; the comparison relies on its memory staying put in between.
    ASSERT_EQ(tex->LockRect(0, &whole, nullptr, 0), D3D_OK);
    tex->UnlockRect(0);
    // Left is 3 and top is 2. With 4 bytes per texel and a pitch of 32, the offset is 2 * 32 + 3 *
    // 4 = 76 bytes.
    const RECT r{3, 2, 5, 4};
    ASSERT_EQ(tex->LockRect(0, &part, &r, 0), D3D_OK);
    EXPECT_EQ(static_cast<uint8_t*>(part.pBits) - static_cast<uint8_t*>(whole.pBits),
              2 * whole.Pitch + 3 * 4);
    tex->UnlockRect(0);
    // Right is 9 on a level 8 wide. The lock is refused, whereas Clear crops such a rectangle.
    const RECT outside{6, 0, 9, 1};
    EXPECT_EQ(tex->LockRect(0, &part, &outside, 0), D3DERR_INVALIDCALL);
}

TEST(SoftwareTextureTest, ABoundTextureStaysAliveUntilUnbound) {
    TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
    // A raw pointer, so that the test holds just the one reference CreateTexture returns and
    // releases it by hand.
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(d->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr),
              D3D_OK);
    EXPECT_EQ(RefCount(tex), 1u);
    ASSERT_EQ(d->SetTexture(0, tex), D3D_OK);
    EXPECT_EQ(RefCount(tex), 2u);
    ASSERT_EQ(d->SetTexture(0, tex), D3D_OK);  // the same again takes no second reference
    EXPECT_EQ(RefCount(tex), 2u);
    EXPECT_EQ(tex->Release(), 1u);                 // the owner lets go; the device still holds it
    // After this call tex points to a destroyed object and must not be used.
    ASSERT_EQ(d->SetTexture(0, nullptr), D3D_OK);  // the last reference goes here
}

TEST(SoftwareTextureTest, ADeviceReleasesItsBoundTextures) {
    IDirect3DTexture9* tex = nullptr;
    {
        TTestDevice d(D3DFMT_X8R8G8B8, 4, 4);
        ASSERT_EQ(d->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr),
                  D3D_OK);
        d->SetTexture(0, tex);
        // Stages 0 and 3 take a reference each, which with the test's own makes three.
        d->SetTexture(3, tex);
        EXPECT_EQ(RefCount(tex), 3u);
    }
    // The device's destruction gave back both bound references. The texture is still alive on the
    // test's own reference, and the Release below ends it.
    EXPECT_EQ(RefCount(tex), 1u);
    EXPECT_EQ(tex->Release(), 0u);
}

}  // namespace
