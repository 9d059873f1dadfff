// TGameDevice's render targets through the software Direct3D 9: a scene drawn into a target
// equals it drawn into a back buffer, the target drawn as a texture in the same frame, the
// refusals, and screenshots read back by our BMP reader.
#include <gtest/gtest.h>
#include <spng.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/game_device.h"
#include "platform/imaging/bitmap.h"
#include "platform/windows/window.h"

namespace {

// The size of the target and of the back buffer it is compared with. It fits device A's 64 x 48
// even when drawn at 9, 7, since 9 + 40 = 49 and 7 + 30 = 37.
constexpr int32_t kW = 40, kH = 30;

// A picture whose every pixel differs from its neighbours, with soft alpha at the right.
std::vector<uint32_t> Picture(int32_t w, int32_t h) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    // Alpha is 255 in the left half and x * 9 beyond it, cut to eight bits by the shift: at x = 31
    // the 279 becomes 23. Red and green are not masked, so x must stay at 36 or less and y at 23
    // or less, or they spill into the next channel. The pictures used here are at most 32 x 16.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] = (x < w / 2 ? 0xFF000000u : uint32_t(x * 9) << 24) |
                                                uint32_t(x * 7) << 16 | uint32_t(y * 11) << 8 |
                                                uint32_t((x * y) & 0xFF);
    return p;
}

// Two independent devices, each with its own window declared before it and so destroyed after it.
// Textures are noted with the device that made them, because each must be freed by that device.
struct TGameDevicePair {
    TWindow windowA{RECT{0, 0, 320, 240}}, windowB{RECT{0, 0, 320, 240}};
    TGameDevice A{&windowA}, B{&windowB};
    std::vector<std::pair<TGameDevice*, PTextureInfo>> owned;

    PTextureInfo Texture(TGameDevice& d, int32_t w, int32_t h) {
        PTextureInfo t = d.CreateTexture(w, h);
        EXPECT_NE(t, nullptr);
        const std::vector<uint32_t> pixels = Picture(w, h);
        EXPECT_TRUE(d.WriteTexture(t, pixels.data(), w, h, 32, w * 4, nullptr));
        owned.emplace_back(&d, t);
        return t;
    }
    // The body of a destructor runs before the members are destroyed, so the textures are freed
    // while both devices still exist, also when a failed assertion leaves the test early.
    ~TGameDevicePair() {
        for (auto [d, t] : owned) d->FreeTexture(t);
    }
};

// The same scene on any device: a clear, a rectangle, a polygon and sprites in all three blend
// modes, one turned and scaled.
void DrawScene(TGameDevice& d, PTextureInfo tex) {
    // A failed assertion returns from DrawScene but not from the test that called it, which then
    // goes on to compare whatever was drawn so far.
    ASSERT_TRUE(d.Clear(0xFF203040u));
    ASSERT_TRUE(d.ClearRect(0xFF808000u, 3, 4, 12, 9));
    const TFloatPoint poly[] = {{2.5f, 20.0f}, {30.0f, 3.25f}, {38.0f, 27.0f}};
    ASSERT_TRUE(d.FillPolygon(0x80FF0000u, poly, 3));
    // The sprites go to (5, 6), (16, 11) and (27, 16), turned by 0, 30 and 60 and scaled to 100,
    // 140 and 180 percent. The loop leaves mode 2 set, so the DrawTexture after it is blended too.
    for (uint8_t mode = 0; mode < 3; ++mode) {
        d.SetBlendMode(mode);
        ASSERT_TRUE(d.DrawSprite(5 + mode * 11, 6 + mode * 5, tex, 0, 0, 16, 12, 200, 230,
                                 mode * 30, 100 + mode * 40));
    }
    ASSERT_TRUE(d.DrawTexture(20, 14, tex, 4, 2, 18, 14));
    // Back to mode 0, which neither blends nor tests alpha. The first test relies on this when it
    // draws the target as a texture and expects its pixels unaltered.
    d.SetBlendMode(0);
}

TEST(GameDeviceTargetsTest, AScenePaintedIntoATargetEqualsItInTheBackBuffer) {
    TGameDevicePair pair;
    ASSERT_TRUE(pair.A.Init(64, 48, 32, false));
    ASSERT_TRUE(pair.B.Init(kW, kH, 32, false));
    PTextureInfo target = pair.A.CreateRenderTarget(kW, kH);
    ASSERT_NE(target, nullptr);
    pair.owned.emplace_back(&pair.A, target);

    ASSERT_TRUE(pair.A.BeginScene());
    ASSERT_TRUE(pair.A.SetRenderTarget(target));
    DrawScene(pair.A, pair.Texture(pair.A, 32, 16));
    std::vector<TArgb> inTarget;
    int32_t w = 0, h = 0;
    // Reads the target while it is still set. The size must come back as 40 x 30 and not as the 64
    // x 48 of the back buffer.
    ASSERT_TRUE(pair.A.ReadPixels(inTarget, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // A null target returns drawing to the back buffer. This has to happen before the target is
    // used as a texture below, since it cannot be both at once.
    ASSERT_TRUE(pair.A.SetRenderTarget(nullptr));

    DrawScene(pair.B, pair.Texture(pair.B, 32, 16));
    std::vector<TArgb> inBackBuffer;
    ASSERT_TRUE(pair.B.ReadPixels(inBackBuffer, w, h));
    ASSERT_EQ(inTarget.size(), inBackBuffer.size());
    for (size_t i = 0; i < inTarget.size(); ++i)
        ASSERT_EQ(inTarget[i], inBackBuffer[i]) << "pixel " << i % kW << "," << i / kW;

    // The target as a texture in the same frame: drawn 1:1, it shows the same pixels.
    ASSERT_TRUE(pair.A.Clear(0xFF000000u));
    ASSERT_TRUE(pair.A.DrawTexture(9, 7, target, 0, 0, kW, kH));
    ASSERT_TRUE(pair.A.EndScene());
    ASSERT_TRUE(pair.A.Present());
    const TFrame& frame = pair.windowA.LastFrame();
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            ASSERT_EQ(frame.Argb(9 + x, 7 + y), inTarget[static_cast<size_t>(y) * kW + x])
                << "pixel " << x << "," << y;
}

// A viewport keeps the scene within its rectangle: inside it the pixels are the scene's as drawn
// on the whole target, outside them what was there before; one beyond the target is refused in
// words, and a new render target is drawn whole again.
TEST(GameDeviceTargetsTest, AViewportKeepsTheSceneWithinItsRectangle) {
    TGameDevicePair pair;
    ASSERT_TRUE(pair.A.Init(kW, kH, 32, false));
    ASSERT_TRUE(pair.B.Init(kW, kH, 32, false));
    constexpr TArgb kBefore = 0xFF10F010u;
    constexpr int32_t kX = 7, kY = 5, kVW = 21, kVH = 14;

    ASSERT_TRUE(pair.A.BeginScene());
    ASSERT_TRUE(pair.A.Clear(kBefore));
    EXPECT_FALSE(pair.A.SetViewport(30, 20, 11, 10));
    EXPECT_NE(pair.A.LastError().find("within the target"), std::string::npos)
        << pair.A.LastError();
    ASSERT_TRUE(pair.A.SetViewport(kX, kY, kVW, kVH));
    DrawScene(pair.A, pair.Texture(pair.A, 32, 16));
    std::vector<TArgb> clipped, whole;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(pair.A.ReadPixels(clipped, w, h));
    ASSERT_TRUE(pair.B.BeginScene());
    DrawScene(pair.B, pair.Texture(pair.B, 32, 16));
    ASSERT_TRUE(pair.B.ReadPixels(whole, w, h));
    ASSERT_EQ(clipped.size(), whole.size());
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const size_t i = static_cast<size_t>(y) * kW + x;
            const bool inside = x >= kX && x < kX + kVW && y >= kY && y < kY + kVH;
            ASSERT_EQ(clipped[i], inside ? whole[i] : kBefore) << "pixel " << x << "," << y;
        }
    }

    // Into a render target and back: the back buffer is drawn whole again.
    PTextureInfo target = pair.A.CreateRenderTarget(8, 8);
    ASSERT_NE(target, nullptr);
    pair.owned.emplace_back(&pair.A, target);
    ASSERT_TRUE(pair.A.SetRenderTarget(target));
    ASSERT_TRUE(pair.A.SetRenderTarget(nullptr));
    ASSERT_TRUE(pair.A.Clear(0xFF0000FFu));
    ASSERT_TRUE(pair.A.ReadPixels(clipped, w, h));
    for (size_t i = 0; i < clipped.size(); ++i)
        ASSERT_EQ(clipped[i], 0xFF0000FFu) << "pixel " << i % kW << "," << i / kW;
}

// A target made with KeepAlpha holds the alpha drawn into it: transparent where only the clear
// reached, the picture's own alpha where it was drawn in mode 0. Drawn in mode 2 afterwards, it
// blends by that alpha: the background shows where it was transparent.
TEST(GameDeviceTargetsTest, ATargetKeepingAlphaIsDrawnWithItsAlpha) {
    constexpr int32_t kPicW = 16, kPicH = 12, kTargetW = 20, kAtX = 5, kAtY = 7;
    constexpr TArgb kBackground = 0xFF102030u;
    TGameDevicePair pair;
    ASSERT_TRUE(pair.A.Init(64, 48, 32, false));
    PTextureInfo target = pair.A.CreateRenderTarget(kTargetW, kPicH, true);
    ASSERT_NE(target, nullptr);
    pair.owned.emplace_back(&pair.A, target);
    PTextureInfo picture = pair.Texture(pair.A, kPicW, kPicH);
    const std::vector<uint32_t> texels = Picture(kPicW, kPicH);
    const auto drawn = [&](int32_t x, int32_t y) -> TArgb {
        return x < kPicW ? texels[static_cast<size_t>(y) * kPicW + x] : 0x00000000u;
    };

    ASSERT_TRUE(pair.A.BeginScene());
    ASSERT_TRUE(pair.A.SetRenderTarget(target));
    ASSERT_TRUE(pair.A.Clear(0x00000000u));
    pair.A.SetBlendMode(0);
    ASSERT_TRUE(pair.A.DrawTexture(0, 0, picture, 0, 0, kPicW, kPicH));
    std::vector<TArgb> pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(pair.A.ReadPixels(pixels, w, h));
    ASSERT_EQ(w, kTargetW);
    for (int32_t y = 0; y < kPicH; ++y)
        for (int32_t x = 0; x < kTargetW; ++x)
            ASSERT_EQ(pixels[static_cast<size_t>(y) * kTargetW + x], drawn(x, y))
                << "target pixel " << x << "," << y;

    ASSERT_TRUE(pair.A.SetRenderTarget(nullptr));
    ASSERT_TRUE(pair.A.Clear(kBackground));
    pair.A.SetBlendMode(2);
    ASSERT_TRUE(pair.A.DrawTexture(kAtX, kAtY, target, 0, 0, kTargetW, kPicH));
    pair.A.SetBlendMode(0);
    ASSERT_TRUE(pair.A.EndScene());
    ASSERT_TRUE(pair.A.Present());
    const auto product = [](uint32_t v, uint32_t f) { return (2 * v * f + 255) / 510; };
    const TFrame& frame = pair.windowA.LastFrame();
    for (int32_t y = 0; y < kPicH; ++y)
        for (int32_t x = 0; x < kTargetW; ++x) {
            const TArgb src = drawn(x, y);
            const uint32_t a = src >> 24;
            TArgb want = 0xFF000000u;
            for (int shift : {16, 8, 0})
                want |= (product((src >> shift) & 255, a) +
                         product((kBackground >> shift) & 255, 255 - a))
                        << shift;
            ASSERT_EQ(frame.Argb(kAtX + x, kAtY + y), want) << "pixel " << x << "," << y;
        }
    EXPECT_EQ(frame.Argb(kAtX + kTargetW - 1, kAtY), kBackground);
}

TEST(GameDeviceTargetsTest, ATargetIsNotDrawnWithWhileItIsDrawnInto) {
    TGameDevicePair pair;
    ASSERT_TRUE(pair.A.Init(64, 48, 32, false));
    PTextureInfo target = pair.A.CreateRenderTarget(16, 16);
    ASSERT_NE(target, nullptr);
    pair.owned.emplace_back(&pair.A, target);
    PTextureInfo plain = pair.Texture(pair.A, 16, 16);

    EXPECT_FALSE(pair.A.SetRenderTarget(plain));
    EXPECT_NE(pair.A.LastError().find("not a render target"), std::string::npos)
        << pair.A.LastError();

    ASSERT_TRUE(pair.A.SetRenderTarget(target));
    ASSERT_TRUE(pair.A.Clear(0xFF00FF00u));
    // Direct3D refuses both draws (the contract's operations still answer true): nothing drawn.
    pair.A.DrawTexture(0, 0, target, 0, 0, 16, 16);
    pair.A.DrawSprite(8, 8, target, 0, 0, 16, 16, 255, 255, 45, 100);
    std::vector<TArgb> pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(pair.A.ReadPixels(pixels, w, h));
    // All 256 pixels must still be the clear colour; a single one changed by either draw fails the
    // comparison.
    EXPECT_EQ(pixels, std::vector<TArgb>(16 * 16, 0xFF00FF00u));
    // Drawing with another texture binds that one, and is drawn again.
    EXPECT_TRUE(pair.A.DrawTexture(0, 0, plain, 0, 0, 4, 4));
    ASSERT_TRUE(pair.A.ReadPixels(pixels, w, h));
    // The picture's first pixel is opaque black, 0xFF000000, and so differs from the green clear.
    // The draw covers 4 x 4 pixels, which leaves the far corner at 15, 15 green.
    EXPECT_EQ(pixels[0], Picture(16, 16)[0]);
    EXPECT_EQ(pixels[static_cast<size_t>(15) * 16 + 15], 0xFF00FF00u);
    ASSERT_TRUE(pair.A.SetRenderTarget(nullptr));
}

TEST(GameDeviceTargetsTest, AScreenshotReadsBackAsTheFrame) {
    TGameDevicePair pair;
    ASSERT_TRUE(pair.A.Init(kW, kH, 32, false));
    ASSERT_TRUE(pair.A.BeginScene());
    DrawScene(pair.A, pair.Texture(pair.A, 32, 16));
    ASSERT_TRUE(pair.A.EndScene());
    std::vector<TArgb> frame;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(pair.A.ReadPixels(frame, w, h));

    // The process id keeps test processes running side by side from writing and removing each
    // other's file.
    const std::string file =
        testing::TempDir() + "game_device_shot_" + std::to_string(::getpid()) + ".bmp";
    pair.A.SaveScreenshot(file);
    TBitmap bitmap;
    bitmap.LoadFromFile(file);
    std::remove(file.c_str());
    // Checked before the loop, which steps through each row four bytes at a time and would misread
    // another format.
    ASSERT_EQ(bitmap.PixelFormat(), pf32bit);
    for (int32_t y = 0; y < kH; ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        for (int32_t x = 0; x < kW; ++x) {
            uint32_t pixel = 0;
            // Copies the four bytes instead of casting the pointer, which avoids any alignment or
            // aliasing trouble. On a little-endian machine the bytes blue, green, red, alpha read
            // as 0xAARRGGBB, the layout of the frame.
            std::memcpy(&pixel, row + 4 * x, 4);
            ASSERT_EQ(pixel, frame[static_cast<size_t>(y) * kW + x]) << "pixel " << x << "," << y;
        }
    }

    // The same frame as PNG, read back by libspng's decoder.
    const std::string png =
        testing::TempDir() + "game_device_shot_" + std::to_string(::getpid()) + ".png";
    pair.A.SaveScreenshot(png);
    std::ifstream in(png, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::remove(png.c_str());
    spng_ctx* decoder = spng_ctx_new(0);
    ASSERT_NE(decoder, nullptr);
    ASSERT_EQ(spng_set_png_buffer(decoder, bytes.data(), bytes.size()), 0);
    spng_ihdr header{};
    ASSERT_EQ(spng_get_ihdr(decoder, &header), 0);
    // Both sizes in one number, 40 * 1000 + 30 = 40030, so one comparison covers width and height.
    EXPECT_EQ(header.width * 1000 + header.height, uint32_t{kW} * 1000 + kH);
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    ASSERT_EQ(spng_decode_image(decoder, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, 0), 0);
    spng_ctx_free(decoder);
    for (size_t i = 0; i < frame.size(); ++i) {
        // The decoder gives red, green, blue, alpha in byte order, so the pixel is put together by
        // shifts to match the frame's 0xAARRGGBB.
        const uint32_t pixel = uint32_t{rgba[4 * i + 3]} << 24 | uint32_t{rgba[4 * i]} << 16 |
                               uint32_t{rgba[4 * i + 1]} << 8 | rgba[4 * i + 2];
        ASSERT_EQ(pixel, frame[i]) << "pixel " << i % kW << "," << i / kW;
    }
}

TEST(GameDeviceTargetsTest, AScreenshotThatCannotBeSavedNamesItsFile) {
    TGameDevicePair pair;
    const std::string folder = testing::TempDir() + "no_such_folder/";
    // Without a device, into a folder that does not exist, and of a kind not offered.
    const std::pair<std::string, bool> cases[] = {
        {folder + "before_init.bmp", false},
        {folder + "shot.bmp", true},
        {testing::TempDir() + "shot.gif", true},
    };
    // The order counts: the first file is tried before the device has ever been initialised, and
    // the others after Init has succeeded.
    for (const auto& [file, init] : cases) {
        if (init && !pair.A.Init(kW, kH, 32, false)) FAIL() << "no device";
        try {
            pair.A.SaveScreenshot(file);
            ADD_FAILURE() << file << " was written";
        } catch (const std::runtime_error& e) {
            // Searching backwards from position 0 can match nowhere but at the start, so the
            // message has to begin with the file name and a colon.
            EXPECT_EQ(std::string(e.what()).rfind(file + ": ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
