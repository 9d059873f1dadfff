// TD3DDevice textures: allocated sizes under the device's restrictions, the records, and every
// pixel conversion of WriteTexture, observed in the recording stand-in's texture memory.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/d3d_device.h"
#include "platform/windows/window.h"
#include "tests/support/recording_d3d9.h"

namespace {

using recording_d3d9::TRecorder;
using recording_d3d9::TRecordingTexture;
using Lines = std::vector<std::string>;

constexpr uint8_t kFill = TRecordingTexture::kFill;
// The byte 0xCD repeated over one texel, which is how a texel no write has reached is expected to
// read back. No expected conversion result equals either value, so a written texel cannot pass for
// an untouched one.
constexpr uint32_t kUntouched32 = 0xCDCDCDCDu;
constexpr uint16_t kUntouched16 = 0xCDCD;

// Tests of CreateTexture, GetTextureSize and FreeTexture call Ready first, because they go through
// an initialised device. Tests of WriteTexture alone can skip it and use Record, since writing
// works on the texture held by the record.
class DeviceTextures : public ::testing::Test {
  protected:
    void Ready(DWORD textureCaps) {
        // The answer is set before Init so that the device sees the same capabilities from its
        // first query on. Clearing the log afterwards lets a test compare rec.Calls with its own
        // calls only.
        rec.Answers.TextureCaps = textureCaps;
        ASSERT_TRUE(device.Init(640, 480, 16, true));
        rec.ClearLog();
    }

    // A record over a stand-in texture of the given format and size, as a device of that
    // format would make it.
    TTextureInfo Record(int32_t w, int32_t h, D3DFORMAT format) {
        TTextureInfo t;
        // Picture size and allocated size are equal here, so the w and h given are also the limits
        // at which WriteTexture has to clip.
        t.Width = t.TexWidth = w;
        t.Height = t.TexHeight = h;
        t.Format = format;
        t.Texture = ComRef<IDirect3DTexture9>::Attach(
            rec.MakeTexture(static_cast<UINT>(w), static_cast<UINT>(h), format));
        return t;
    }

    // The downcast holds only for textures made by the recorder, whether through MakeTexture or
    // through the device's CreateTexture. The record must hold a texture, as the pointer is
    // dereferenced unchecked.
    static TRecordingTexture& Level(const TTextureInfo& t) {
        return *static_cast<TRecordingTexture*>(t.Texture.Get());
    }

    // Members are destroyed in reverse order, so the recorder must stay first: it then outlives
    // the device, which may still call into it while shutting down.
    TRecorder rec;
    TWindow window{RECT{0, 0, 640, 480}};
    TD3DDevice device{&window};
};

// Allocated sizes by texture capabilities.
struct TSizeCase {
    DWORD Caps;
    int32_t Width, Height;
    int32_t TexWidth, TexHeight;
};

TEST_F(DeviceTextures, AllocatedSizesFollowTheCapabilities) {
    const DWORD pow2 = D3DPTEXTURECAPS_POW2;
    const DWORD square = D3DPTEXTURECAPS_SQUAREONLY;
    // With POW2 each side grows to the next power of two, but to no less than 4: 5 x 3 gives 8 x
    // 4. SQUAREONLY then raises the shorter side to the longer: 300 x 20 becomes 512 x 32, then
    // 512 x 512. Without POW2 there is no minimum, so 1 x 1 stays as it is and 5 x 3 becomes 5 x 5
    // when square.
    const TSizeCase cases[] = {
        {pow2, 1, 1, 4, 4},
        {pow2, 5, 3, 8, 4},
        {pow2, 256, 256, 256, 256},
        {pow2, 300, 20, 512, 32},
        {pow2 | square, 1, 1, 4, 4},
        {pow2 | square, 5, 3, 8, 8},
        {pow2 | square, 256, 256, 256, 256},
        {pow2 | square, 300, 20, 512, 512},
        {square, 1, 1, 1, 1},
        {square, 5, 3, 5, 5},
        {square, 256, 256, 256, 256},
        {square, 300, 20, 300, 300},
        {0, 1, 1, 1, 1},
        {0, 5, 3, 5, 3},
        {0, 256, 256, 256, 256},
        {0, 300, 20, 300, 20},
    };
    Ready(0);
    for (const TSizeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "caps " << c.Caps << ", " << c.Width << " x " << c.Height);
        rec.Answers.TextureCaps = c.Caps;  // read afresh by every CreateTexture
        rec.ClearLog();
        PTextureInfo tex = device.CreateTexture(c.Width, c.Height);
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->Width, c.Width);
        EXPECT_EQ(tex->Height, c.Height);
        EXPECT_EQ(tex->TexWidth, c.TexWidth);
        EXPECT_EQ(tex->TexHeight, c.TexHeight);
        // 21 is D3DFMT_A8R8G8B8, chosen even though Ready passes 16 to Init.
        EXPECT_EQ(tex->Format, 21u);
        // Comparing the whole log also proves that the capabilities are asked once, before a
        // single creation. The arguments after the size are levels 0, usage 0, format 21 and pool
        // 1, which is D3DPOOL_MANAGED.
        EXPECT_EQ(rec.Calls, (Lines{"GetDeviceCaps(caps)",
                                    "CreateTexture(" + std::to_string(c.TexWidth) + ", " +
                                        std::to_string(c.TexHeight) + ", 0, 0, 21, 1, out, nil)"}));
        // The size reported is that of the picture, not of the allocation: 300 x 20 even where the
        // texture is 512 x 32. Starting from -1 shows that both values were really written.
        int32_t w = -1, h = -1;
        EXPECT_TRUE(device.GetTextureSize(tex, &w, &h));
        EXPECT_EQ(w, c.Width);
        EXPECT_EQ(h, c.Height);
        EXPECT_TRUE(device.FreeTexture(tex));
    }
    EXPECT_EQ(rec.LiveTextures(), 0);
}

TEST_F(DeviceTextures, CreateTextureFailsWithoutAllocating) {
    Ready(D3DPTEXTURECAPS_POW2);
    rec.Answers.GetDeviceCaps = D3DERR_INVALIDCALL;
    EXPECT_EQ(device.CreateTexture(16, 16), nullptr);
    // A failed capability query ends the call at once; no texture is requested with a guessed
    // size.
    EXPECT_EQ(rec.Calls, Lines{"GetDeviceCaps(caps)"});

    // The query has to succeed again, or the second failure would never reach CreateTexture.
    rec.Answers.GetDeviceCaps = D3D_OK;
    rec.Answers.CreateTexture = D3DERR_OUTOFVIDEOMEMORY;
    EXPECT_EQ(device.CreateTexture(16, 16), nullptr);
    EXPECT_EQ(rec.LiveTextures(), 0);
}

// A side whose power of two lies beyond 32 bits cannot be allocated: nil, without asking.
TEST_F(DeviceTextures, PowerOfTwoBeyondThirtyTwoBitsGivesNil) {
    Ready(D3DPTEXTURECAPS_POW2);
    // Both sides round up to 2^31, one more than an int32_t can hold. 2^30 is itself a power of
    // two and would stay, so 2^30 + 1 is the smallest side that fails.
    EXPECT_EQ(device.CreateTexture(INT_MAX, 1), nullptr);
    EXPECT_EQ(device.CreateTexture(1, (1 << 30) + 1), nullptr);
    EXPECT_EQ(rec.Calls, (Lines{"GetDeviceCaps(caps)", "GetDeviceCaps(caps)"}));
}

TEST_F(DeviceTextures, GetTextureSizeWritesOnlyWhereAsked) {
    Ready(D3DPTEXTURECAPS_POW2);
    PTextureInfo tex = device.CreateTexture(100, 50);
    ASSERT_NE(tex, nullptr);
    // 100 x 50 is allocated as 128 x 64, so the picture size checked below cannot be confused with
    // the allocated one.
    EXPECT_EQ(tex->TexWidth, 128);
    EXPECT_EQ(tex->TexHeight, 64);
    int32_t w = -1, h = -1;
    EXPECT_TRUE(device.GetTextureSize(tex, nullptr, &h));
    EXPECT_EQ(h, 50);
    EXPECT_TRUE(device.GetTextureSize(tex, &w, nullptr));
    EXPECT_EQ(w, 100);
    EXPECT_TRUE(device.GetTextureSize(tex, nullptr, nullptr));
    // Reset so that the call with a nil texture can be seen to leave both outputs alone.
    w = h = -1;
    EXPECT_FALSE(device.GetTextureSize(nullptr, &w, &h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_FALSE(device.FreeTexture(nullptr));
    EXPECT_TRUE(device.FreeTexture(tex));
    EXPECT_EQ(rec.LiveTextures(), 0);
}

// One source pixel into texel (0, 0): the conversion examples.
struct TConversionCase {
    const char* Name;
    D3DFORMAT Format;
    int32_t BitDepth;
    std::vector<uint8_t> Pixel;  // the source bytes in memory order
    uint32_t Texel;              // expected; a 16-bit texel in the low half
};

// Entry 1 is half transparent to show that its alpha is carried over, and entry 2 is a grey for
// the 5-6-5 case. The entries not listed are zero.
const TArgb kPalette[256] = {0x00000000u, 0x80FF0000u, 0xFF808080u};

// Widening shifts the bits up and leaves the low ones zero: 31 << 3 is 0xF8 and 63 << 2 is 0xFC,
// so white does not reach 0xFF. Packing drops low bits: 0x80 gives 16, 32 and 16, and 16 << 11 |
// 32 << 5 | 16 is 0x8410. From X1R5G5B5 a green of 31 becomes 62 of 63, hence 0xFFDF.
const TConversionCase kConversions[] = {
    {"R5G6B5 white", D3DFMT_A8R8G8B8, 16, {0xFF, 0xFF}, 0xFFF8FCF8u},
    {"X1R5G5B5 white", D3DFMT_A8R8G8B8, 15, {0xFF, 0x7F}, 0xFFF8F8F8u},
    {"X1R5G5B5 white with bit 15", D3DFMT_A8R8G8B8, 15, {0xFF, 0xFF}, 0xFFF8F8F8u},
    {"24-bit blue green red", D3DFMT_A8R8G8B8, 24, {0x10, 0x20, 0x30}, 0xFF302010u},
    {"32-bit alpha 0 kept", D3DFMT_A8R8G8B8, 32, {0x56, 0x34, 0x12, 0x00}, 0x00123456u},
    {"palette entry unchanged", D3DFMT_A8R8G8B8, 8, {0x01}, 0x80FF0000u},
    {"X8R8G8B8 takes the 32-bit writer", D3DFMT_X8R8G8B8, 24, {0x10, 0x20, 0x30}, 0xFF302010u},
    {"32-bit into 5-6-5", D3DFMT_R5G6B5, 32, {0x80, 0x80, 0x80, 0xFF}, 0x8410u},
    {"X1R5G5B5 into 5-6-5", D3DFMT_R5G6B5, 15, {0xFF, 0x7F}, 0xFFDFu},
    {"palette into 5-6-5", D3DFMT_R5G6B5, 8, {0x02}, 0x8410u},
    {"X1R5G5B5 texture packs 5-6-5", D3DFMT_X1R5G5B5, 32, {0x80, 0x80, 0x80, 0xFF}, 0x8410u},
    {"A1R5G5B5 texture packs 5-6-5", D3DFMT_A1R5G5B5, 32, {0x80, 0x80, 0x80, 0xFF}, 0x8410u},
    // Depths and formats without a conversion leave the texel as it was.
    {"R5G6B5 into 5-6-5 has no conversion", D3DFMT_R5G6B5, 16, {0xFF, 0xFF}, kUntouched16},
    {"24-bit into 5-6-5 has no conversion", D3DFMT_R5G6B5, 24, {1, 2, 3}, kUntouched16},
    {"4-bit has no conversion", D3DFMT_A8R8G8B8, 4, {0x11}, kUntouched32},
    {"A4R4G4B4 has no writer", D3DFMT_A4R4G4B4, 32, {1, 2, 3, 4}, kUntouched16},
};

// GoogleTest finds this overload through the parameter's namespace and shows the case by name in
// its messages instead of dumping the bytes of the struct.
void PrintTo(const TConversionCase& c, std::ostream* os) {
    *os << c.Name;
}

class TextureConversion : public ::testing::TestWithParam<TConversionCase> {};

TEST_P(TextureConversion, WritesTheExpectedTexel) {
    const TConversionCase& c = GetParam();
    TRecorder rec;
    TD3DDevice device{nullptr};  // WriteTexture needs no Direct3D device
    TTextureInfo tex;
    tex.Width = tex.Height = tex.TexWidth = tex.TexHeight = 4;
    tex.Format = c.Format;
    tex.Texture = ComRef<IDirect3DTexture9>::Attach(rec.MakeTexture(4, 4, c.Format));
    const auto& level = *static_cast<TRecordingTexture*>(tex.Texture.Get());

    // The result is true even for the cases without a conversion, so only the texel tells whether
    // anything was written.
    EXPECT_TRUE(device.WriteTexture(&tex, c.Pixel.data(), 1, 1, c.BitDepth, 4, kPalette));
    // Selects how the texel is read back: four bytes for the two 8-8-8-8 formats, two bytes for
    // the others.
    const bool wide = c.Format == D3DFMT_A8R8G8B8 || c.Format == D3DFMT_X8R8G8B8;
    EXPECT_EQ(wide ? level.Texel32(0, 0) : level.Texel16(0, 0), c.Texel);
    // Only texel (0, 0) may change.
    EXPECT_EQ(wide ? level.Texel32(1, 0) : level.Texel16(1, 0), wide ? kUntouched32 : kUntouched16);
    // The whole of level 0 is locked and unlocked once, also when no conversion applies. Each case
    // has its own recorder, so its texture is logged as tex1.
    EXPECT_EQ(rec.Calls, (Lines{"tex1.LockRect(0, locked, nil, 0)", "tex1.UnlockRect(0)"}));
}

// Test names may not contain the spaces and hyphens of the case names, so the index is used, which
// is also unique.
INSTANTIATE_TEST_SUITE_P(Examples, TextureConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Rows are found from the signed source pitch and the locked pitch, never from the width.
TEST_F(DeviceTextures, RowsFollowBothPitchesAndBottomUpSources) {
    TTextureInfo tex = Record(4, 4, D3DFMT_A8R8G8B8);
    // A 3 x 2 picture of 24-bit pixels stored bottom-up, rows 12 bytes apart (9 used).
    // Row 0 (the top) is stored last.
    uint8_t stored[2][12] = {};
    for (int x = 0; x < 3; ++x) {
        stored[1][x * 3 + 0] = static_cast<uint8_t>(0x10 + x);  // top row, blue
        stored[0][x * 3 + 0] = static_cast<uint8_t>(0x20 + x);  // bottom row, blue
    }
    // The pointer is to the top row and the pitch is negative: row 1 is read 12 bytes earlier, at
    // stored[0]. Stepping by the 9 used bytes instead would miss it.
    EXPECT_TRUE(device.WriteTexture(&tex, stored[1], 3, 2, 24, -12, nullptr));
    const TRecordingTexture& level = Level(tex);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(level.Texel32(x, 0), 0xFF000010u + x);
        EXPECT_EQ(level.Texel32(x, 1), 0xFF000020u + x);
    }
    // Column 3 and rows 2 and 3 lie outside the 3 x 2 picture and must keep their fill.
    for (UINT y = 0; y < 4; ++y) {
        for (UINT x = 0; x < 4; ++x) {
            if (x < 3 && y < 2) continue;
            EXPECT_EQ(level.Texel32(x, y), kUntouched32) << x << ", " << y;
        }
    }
}

// A source larger than the allocated texture is cut to it: nothing lands beyond a row or the
// last row of the locked level.
TEST_F(DeviceTextures, WritesAreClippedToTheAllocatedTexture) {
    TTextureInfo tex = Record(4, 2, D3DFMT_A8R8G8B8);
    const int32_t w = 7, h = 5;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0xFF112233u);
    // Clipping shortens what is copied, not the step through the source: the rows stay 28 bytes
    // apart although only 16 bytes of each fit.
    EXPECT_TRUE(device.WriteTexture(&tex, pixels.data(), w, h, 32, w * 4, nullptr));
    const TRecordingTexture& level = Level(tex);
    for (UINT y = 0; y < 2; ++y) {
        for (UINT x = 0; x < 4; ++x) EXPECT_EQ(level.Texel32(x, y), 0xFF112233u);
        // The padding after each row is left alone.
        const size_t rowEnd = static_cast<size_t>(y) * level.Pitch() + 4 * 4;
        // Row y uses 16 bytes; the bytes from there to the locked pitch belong to no texel.
        for (size_t i = rowEnd; i < static_cast<size_t>(y + 1) * level.Pitch(); ++i) {
            EXPECT_EQ(level.Bytes()[i], kFill) << "byte " << i;
        }
    }
}

TEST_F(DeviceTextures, NothingToWriteStillLocksAndUnlocks) {
    TTextureInfo tex = Record(4, 4, D3DFMT_A8R8G8B8);
    const uint32_t pixel = 0xFFFFFFFFu;
    const struct {
        const char* Name;
        int32_t W, H, Depth;
        const TArgb* Palette;
    } cases[] = {
        {"width 0", 0, 1, 32, nullptr},
        {"height 0", 1, 0, 32, nullptr},
        {"negative", -1, -1, 32, nullptr},
        {"8 bits, nil palette", 1, 1, 8, nullptr},
    };
    // One texture serves all the cases, which works because none of them may change it; the log is
    // cleared so that each shows its own pair of calls.
    for (const auto& c : cases) {
        rec.ClearLog();
        EXPECT_TRUE(device.WriteTexture(&tex, &pixel, c.W, c.H, c.Depth, 4, c.Palette)) << c.Name;
        EXPECT_EQ(rec.Calls, (Lines{"tex1.LockRect(0, locked, nil, 0)", "tex1.UnlockRect(0)"}))
            << c.Name;
        EXPECT_EQ(Level(tex).Texel32(0, 0), kUntouched32) << c.Name;
    }
}

TEST_F(DeviceTextures, FailedLockWritesNothingAndIsNotUnlocked) {
    TTextureInfo tex = Record(4, 4, D3DFMT_A8R8G8B8);
    rec.Answers.LockRect = D3DERR_INVALIDCALL;
    const uint32_t pixel = 0xFFFFFFFFu;
    // A failed lock is still reported as true; only a nil texture gives false, and it does so
    // before any lock, as the unchanged call count below shows.
    EXPECT_TRUE(device.WriteTexture(&tex, &pixel, 1, 1, 32, 4, nullptr));
    EXPECT_EQ(rec.Calls, Lines{"tex1.LockRect(0, locked, nil, 0)"});
    EXPECT_FALSE(device.WriteTexture(nullptr, &pixel, 1, 1, 32, 4, nullptr));
    EXPECT_EQ(rec.Calls.size(), 1u);
}

TEST_F(DeviceTextures, CreatedTextureIsFilledThroughItsLockedLevel) {
    Ready(D3DPTEXTURECAPS_POW2);
    PTextureInfo tex = device.CreateTexture(3, 1);  // 4 x 4 allocated
    ASSERT_NE(tex, nullptr);
    const uint8_t row[3] = {0, 1, 2};
    // The source pitch of 3 is exactly one row of three 8-bit indices, which select palette
    // entries 0 to 2.
    EXPECT_TRUE(device.WriteTexture(tex, row, 3, 1, 8, 3, kPalette));
    const TRecordingTexture& level = Level(*tex);
    EXPECT_EQ(level.Texel32(0, 0), 0x00000000u);
    EXPECT_EQ(level.Texel32(1, 0), 0x80FF0000u);
    EXPECT_EQ(level.Texel32(2, 0), 0xFF808080u);
    // The fourth column exists only because 3 was rounded up to 4, and the write stops at the
    // picture's width.
    EXPECT_EQ(level.Texel32(3, 0), kUntouched32);
    EXPECT_FALSE(level.Locked());
    device.FreeTexture(tex);
}

}  // namespace
