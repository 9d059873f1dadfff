// StretchRect against a direct evaluation of its rule for each destination pixel: the centre
// (i + 1/2) mapped into the source rectangle; POINT takes the pixel containing it, LINEAR the four
// around it weighted by the position rounded to 1/256 pixel, clamped to the source rectangle,
// rounded once; then written like any pixel of the destination's format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "d3d_test_device.h"

namespace {

// Runs a table of stretches through the device and compares the whole destination with values
// computed apart from it. For each case the test fills a source surface, clears a render-target
// texture to a known colour, calls StretchRect between the two and locks the texture to read it
// back. Pixels inside the target rectangle must equal what Expected computes from the same source
// array, and those outside must still hold the clear colour in the destination's format. The
// random generator is shared by the cases, so the pixels of one depend on those before it.
struct TStretchCase {
    const char* Name;
    RECT From;  // in a 24 x 20 source
    RECT To;    // in a 40 x 36 destination
    // D3DTEXF_NONE takes the same branch as POINT in Expected, so only LINEAR blends.
    D3DTEXTUREFILTERTYPE Filter;
    // Expected packs the two 16-bit formats by name and treats any other as 32 bits with the top
    // byte set, so a new format needs its own case there and in the byte count of the test.
    D3DFORMAT DestFormat;
};

constexpr int32_t kSrcW = 24, kSrcH = 20, kDstW = 40, kDstH = 36;
constexpr uint32_t kUntouched = 0xFF00FF00u;  // the destination before the copy
// A sampler that strays past the edge of the rectangle picks this colour up, which shows as a
// mismatch along the border of the copy.
constexpr uint32_t kOutside = 0xFFFF00FFu;    // the source around every rectangle asked for

const TStretchCase kCases[] = {
    {"same size, point", {2, 3, 12, 9}, {5, 6, 15, 12}, D3DTEXF_POINT, D3DFMT_X8R8G8B8},
    {"same size, linear", {2, 3, 12, 9}, {5, 6, 15, 12}, D3DTEXF_LINEAR, D3DFMT_X8R8G8B8},
    {"twice, point", {4, 4, 12, 10}, {0, 0, 16, 12}, D3DTEXF_POINT, D3DFMT_X8R8G8B8},
    {"three times, point", {1, 1, 5, 5}, {3, 3, 15, 15}, D3DTEXF_POINT, D3DFMT_X8R8G8B8},
    {"three times, none is point", {1, 1, 5, 5}, {3, 3, 15, 15}, D3DTEXF_NONE, D3DFMT_X8R8G8B8},
    {"five to three, point", {0, 0, 5, 5}, {1, 2, 4, 5}, D3DTEXF_POINT, D3DFMT_X8R8G8B8},
    {"three to seven, linear", {6, 2, 9, 5}, {10, 10, 17, 17}, D3DTEXF_LINEAR, D3DFMT_X8R8G8B8},
    {"seven to three, linear", {3, 3, 10, 10}, {0, 0, 3, 3}, D3DTEXF_LINEAR, D3DFMT_X8R8G8B8},
    {"stretched one way, shrunk the other, linear",
     {2, 1, 7, 19},
     {4, 4, 37, 9},
     D3DTEXF_LINEAR,
     D3DFMT_X8R8G8B8},
    {"one pixel to many, linear", {9, 9, 10, 10}, {0, 0, 40, 36}, D3DTEXF_LINEAR, D3DFMT_X8R8G8B8},
    {"whole source into 16 bits, linear",
     {0, 0, 24, 20},
     {1, 1, 39, 35},
     D3DTEXF_LINEAR,
     D3DFMT_R5G6B5},
    {"same size into 15 bits, point",
     {2, 3, 12, 9},
     {5, 6, 15, 12},
     D3DTEXF_POINT,
     D3DFMT_X1R5G5B5},
};

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// The destination pixel for (i, j) of the rectangle c.To, from the source pixels src.
uint32_t Expected(const TStretchCase& c, const std::vector<uint32_t>& src, int32_t i, int32_t j) {
    const int32_t sw = c.From.right - c.From.left, sh = c.From.bottom - c.From.top;
    const int32_t dw = c.To.right - c.To.left, dh = c.To.bottom - c.To.top;
    // Takes coordinates relative to the rectangle and clamps them before adding its corner, so
    // neighbours past an edge repeat the edge pixel and the colour around the rectangle is never
    // read.
    const auto at = [&](int32_t x, int32_t y) {
        x = std::clamp(x, 0, sw - 1);
        y = std::clamp(y, 0, sh - 1);
        return src[static_cast<size_t>(c.From.top + y) * kSrcW + c.From.left + x];
    };
    // The centre in source pixels, the left edge of the rectangle at 0.
    const double cx = (i + 0.5) * sw / dw, cy = (j + 0.5) * sh / dh;
    uint32_t argb;
    // Shrinking five pixels to three puts the centres at 0.83, 2.5 and 4.17, so source pixels 0, 2
    // and 4 are taken.
    if (c.Filter != D3DTEXF_LINEAR) {
        argb = at(static_cast<int32_t>(std::floor(cx)), static_cast<int32_t>(std::floor(cy)));
    } else {
        // Stretching three pixels to seven, the first centre is 0.214; less a half and times 256
        // that is -73.1, which rounds to -73.
        const auto fine = [](double centre) {  // pixel centres at integers, in 1/256
            return static_cast<int64_t>(std::floor((centre - 0.5) * 256.0 + 0.5));
        };
        const int64_t u = fine(cx), v = fine(cy);
        // Floor rather than integer division, because u can be negative: -73 gives x0 = -1 and fu
        // = 183, while truncation would give 0 and a negative weight that wraps when made
        // unsigned.
        const auto x0 = static_cast<int32_t>(std::floor(u / 256.0));
        const auto y0 = static_cast<int32_t>(std::floor(v / 256.0));
        const uint64_t fu = static_cast<uint64_t>(u - 256 * int64_t{x0});
        const uint64_t fv = static_cast<uint64_t>(v - 256 * int64_t{y0});
        argb = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // The four weights add up to 65536, so a flat area keeps its colour exactly. The
            // 64-bit weights make the products 64-bit too.
            const uint64_t sum = Channel(at(x0, y0), shift) * (256 - fu) * (256 - fv) +
                                 Channel(at(x0 + 1, y0), shift) * fu * (256 - fv) +
                                 Channel(at(x0, y0 + 1), shift) * (256 - fu) * fv +
                                 Channel(at(x0 + 1, y0 + 1), shift) * fu * fv;
            // Divides by 65536 to the nearest: a sum of 32768, exactly one half, becomes 131072 /
            // 131072 = 1.
            argb |= static_cast<uint32_t>((2 * sum + 65536) / 131072) << shift;  // halves up
        }
    }
    // Scales 0-255 onto 0-levels, so full intensity stays full: 255 becomes 31 or 63.
    const auto narrow = [&](int shift, uint32_t levels) {
        return RoundDiv(uint64_t{Channel(argb, shift)} * levels, 255);
    };
    switch (c.DestFormat) {
        case D3DFMT_R5G6B5:
            return narrow(16, 31) << 11 | narrow(8, 63) << 5 | narrow(0, 31);
        case D3DFMT_X1R5G5B5:
            return 0x8000u | narrow(16, 31) << 10 | narrow(8, 31) << 5 | narrow(0, 31);  // X set
        default:
            return argb | 0xFF000000u;
    }
}

// Reads a pixel as stored, without unpacking it. With two bytes the upper half of v stays zero, so
// on a little-endian machine the result compares directly with the packed value from Expected.
uint32_t ReadRaw(const D3DLOCKED_RECT& lr, int32_t x, int32_t y, int bytes) {
    uint32_t v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(lr.pBits) + y * lr.Pitch + x * bytes,
                static_cast<size_t>(bytes));
    return v;
}

TEST(StretchRectTest, EveryDestinationPixelFollowsTheMappingOfItsCentre) {
    TTestDevice d(D3DFMT_X8R8G8B8, 8, 8);
    std::mt19937 rng(2024);
    for (const TStretchCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        // The source: random opaque pixels inside the rectangle, one colour around it.
        std::vector<uint32_t> src(static_cast<size_t>(kSrcW) * kSrcH, kOutside);
        for (int32_t y = c.From.top; y < c.From.bottom; ++y)
            for (int32_t x = c.From.left; x < c.From.right; ++x)
                src[static_cast<size_t>(y) * kSrcW + x] =
                    static_cast<uint32_t>(rng()) | 0xFF000000u;
        ComRef<IDirect3DSurface9> from;
        ASSERT_EQ(d->CreateOffscreenPlainSurface(kSrcW, kSrcH, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                                 from.Put(), nullptr),
                  D3D_OK);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(from->LockRect(&lr, nullptr, 0), D3D_OK);
        // Copied row by row, since the surface's pitch may be larger than the 96 bytes of a source
        // row.
        for (int32_t y = 0; y < kSrcH; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, &src[y * kSrcW], 4 * kSrcW);
        ASSERT_EQ(from->UnlockRect(), D3D_OK);

        ComRef<IDirect3DTexture9> target;
        ASSERT_EQ(d->CreateTexture(kDstW, kDstH, 1, D3DUSAGE_RENDERTARGET, c.DestFormat,
                                   D3DPOOL_DEFAULT, target.Put(), nullptr),
                  D3D_OK);
        ComRef<IDirect3DSurface9> to;
        ASSERT_EQ(target->GetSurfaceLevel(0, to.Put()), D3D_OK);
        ASSERT_EQ(d->SetRenderTarget(0, to.Get()), D3D_OK);
        ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, kUntouched, 1, 0), D3D_OK);
        ComRef<IDirect3DSurface9> back;
        ASSERT_EQ(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Put()), D3D_OK);
        // The back buffer is bound again so that the destination is no longer the current render
        // target when StretchRect writes to it.
        ASSERT_EQ(d->SetRenderTarget(0, back.Get()), D3D_OK);

        ASSERT_EQ(d->StretchRect(from.Get(), &c.From, to.Get(), &c.To, c.Filter), D3D_OK);

        const int bytes = c.DestFormat == D3DFMT_X8R8G8B8 ? 4 : 2;
        // A one-pixel copy passes the clear colour through the same packing as the other pixels:
        // 0x07E0 in R5G6B5, 0x83E0 in X1R5G5B5.
        const TStretchCase untouched{"", {0, 0, 1, 1}, {0, 0, 1, 1}, D3DTEXF_POINT, c.DestFormat};
        const uint32_t untouchedRaw = Expected(untouched, {kUntouched}, 0, 0);
        ASSERT_EQ(target->LockRect(0, &lr, nullptr, 0), D3D_OK);
        for (int32_t y = 0; y < kDstH; ++y)
            for (int32_t x = 0; x < kDstW; ++x) {
                // Right and bottom are exclusive, as in any RECT.
                const bool inside =
                    x >= c.To.left && x < c.To.right && y >= c.To.top && y < c.To.bottom;
                const uint32_t want =
                    inside ? Expected(c, src, x - c.To.left, y - c.To.top) : untouchedRaw;
                // An ASSERT leaves the test at the first wrong pixel, so a broken case prints one
                // failure and not up to 1440, and the cases after it do not run.
                ASSERT_EQ(ReadRaw(lr, x, y, bytes), want) << "pixel " << x << "," << y;
            }
        ASSERT_EQ(target->UnlockRect(0), D3D_OK);
    }
}

}  // namespace
