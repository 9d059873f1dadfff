// TD3DDevice drawing through the software Direct3D 9: the frames presented to the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/d3d_device.h"
#include "platform/windows/window.h"

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr TArgb kBlack = 0xFF000000u;
constexpr TArgb kGrey = 0xFF646464u;  // 100 in each channel

// A windowed device gets a 32-bit back buffer, so colours come back unrounded.
class DevicePixels : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(device.Init(kWidth, kHeight, 32, false)); }
    void TearDown() override {
        for (PTextureInfo t : textures) device.FreeTexture(t);
        device.Shutdown();
    }

    // A texture holding a w x h picture of 32-bit ARGB pixels.
    PTextureInfo Texture(int32_t w, int32_t h, const std::vector<uint32_t>& pixels) {
        PTextureInfo tex = device.CreateTexture(w, h);
        EXPECT_NE(tex, nullptr);
        if (tex == nullptr) return nullptr;
        EXPECT_TRUE(device.WriteTexture(tex, pixels.data(), w, h, 32, w * 4, nullptr));
        textures.push_back(tex);
        return tex;
    }

    void Begin(TArgb background) {
        ASSERT_TRUE(device.Clear(background));
        ASSERT_TRUE(device.BeginScene());
    }
    const TFrame& Finish() {
        EXPECT_TRUE(device.EndScene());
        EXPECT_TRUE(device.Present());
        const TFrame& f = window.LastFrame();
        EXPECT_EQ(f.Width, kWidth);
        EXPECT_EQ(f.Height, kHeight);
        return f;
    }

    TWindow window{RECT{0, 0, 640, 480}};
    TD3DDevice device{&window};
    std::vector<PTextureInfo> textures;
};

// Every texel of a tile sheet different from its neighbours: two 24 x 24 tiles side by side.
uint32_t SheetTexel(int32_t x, int32_t y) {
    return 0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 10) << 8 | uint32_t((x + y) * 3);
}

TEST_F(DevicePixels, InitLeavesTheScreenOpaqueBlack) {
    const TFrame& f = window.LastFrame();
    ASSERT_EQ(f.Width, kWidth);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) ASSERT_EQ(f.Argb(x, y), kBlack) << x << ", " << y;
    }
}

// A sprite drawn 1:1 shows its texels exactly, without bleeding from the neighbouring tile or
// beyond its rectangle; DrawTexture draws the same.
TEST_F(DevicePixels, SpriteOneToOneShowsItsTexelsExactly) {
    std::vector<uint32_t> sheet(48 * 24);
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 48; ++x) sheet[y * 48 + x] = SheetTexel(x, y);
    }
    PTextureInfo tex = Texture(48, 24, sheet);  // 64 x 32 allocated
    ASSERT_NE(tex, nullptr);

    for (bool sprite : {true, false}) {
        SCOPED_TRACE(sprite ? "DrawSprite" : "DrawTexture");
        Begin(kBlack);
        if (sprite) {
            ASSERT_TRUE(device.DrawSprite(10, 8, tex, 24, 0, 24, 24, 255, 255, 0, 100));
        } else {
            ASSERT_TRUE(device.DrawTexture(10, 8, tex, 24, 0, 24, 24));
        }
        const TFrame& f = Finish();
        for (int32_t y = 7; y <= 32; ++y) {
            for (int32_t x = 9; x <= 34; ++x) {
                const bool inside = x >= 10 && x < 34 && y >= 8 && y < 32;
                const uint32_t expected = inside ? SheetTexel(x - 10 + 24, y - 8) : kBlack;
                ASSERT_EQ(f.Argb(x, y), expected) << x << ", " << y;
            }
        }
    }
}

// Bright darkens the three colour channels evenly (texel x Bright / 255, rounded); Alpha only
// shows when blending.
TEST_F(DevicePixels, BrightAndAlphaTint) {
    PTextureInfo tex = Texture(4, 4, std::vector<uint32_t>(16, 0xFFC86440u));  // 200, 100, 64
    ASSERT_NE(tex, nullptr);
    const struct {
        const char* Name;
        uint8_t Mode;
        int32_t Alpha, Bright;
        TArgb Expected;  // over grey 100
    } cases[] = {
        {"untinted", 0, 255, 255, 0xFFC86440u},
        {"bright 128", 0, 255, 128, 0xFF643220u},  // 100, 50, 32
        {"bright 0", 0, 255, 0, kBlack},
        {"alpha 128 opaque in mode 0", 0, 128, 255, 0xFFC86440u},
        // 200 x 128 / 255 + 100 x 127 / 255 = 100 + 50; 50 + 50; 32 + 50.
        {"alpha 128 blended in mode 2", 2, 128, 255, 0xFF966452u},
        {"alpha 0 blended in mode 2", 2, 0, 255, kGrey},
        // 255 x 64 / 255 = 64 < 255: the test passes every non-zero alpha.
        {"alpha 64 tested in mode 1", 1, 64, 255, 0xFFC86440u},
        {"alpha 0 tested in mode 1", 1, 0, 255, kGrey},
    };
    for (const auto& c : cases) {
        device.SetBlendMode(c.Mode);
        Begin(kGrey);
        ASSERT_TRUE(device.DrawSprite(20, 10, tex, 0, 0, 0, 0, c.Alpha, c.Bright, 0, 100));
        const TFrame& f = Finish();
        EXPECT_EQ(f.Argb(21, 11), c.Expected) << c.Name;
        EXPECT_EQ(f.Argb(19, 11), kGrey) << c.Name;
    }
}

// A texture whose columns carry alpha 0, 1, 128 and 255 over grey: mode 0 draws every texel
// opaque, mode 1 drops alpha 0 only, mode 2 blends by the texel's alpha.
TEST_F(DevicePixels, BlendModesOnATextureWithAlpha) {
    const uint32_t alpha[4] = {0x00, 0x01, 0x80, 0xFF};
    std::vector<uint32_t> pixels(16);
    for (int32_t i = 0; i < 16; ++i) pixels[i] = alpha[i % 4] << 24 | 0xC86440u;
    PTextureInfo tex = Texture(4, 4, pixels);
    ASSERT_NE(tex, nullptr);
    const struct {
        uint8_t Mode;
        TArgb Expected[4];
    } cases[] = {
        {0, {0xFFC86440u, 0xFFC86440u, 0xFFC86440u, 0xFFC86440u}},
        {1, {kGrey, 0xFFC86440u, 0xFFC86440u, 0xFFC86440u}},
        // alpha 1: 200 x 1 / 255 + 100 x 254 / 255 = 1 + 100 in red, 0 + 100 elsewhere.
        {2, {kGrey, 0xFF656464u, 0xFF966452u, 0xFFC86440u}},
    };
    for (const auto& c : cases) {
        device.SetBlendMode(c.Mode);
        Begin(kGrey);
        ASSERT_TRUE(device.DrawSprite(20, 10, tex, 0, 0, 0, 0, 255, 255, 0, 100));
        const TFrame& f = Finish();
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                EXPECT_EQ(f.Argb(20 + x, 10 + y), c.Expected[x])
                    << "mode " << int{c.Mode} << " at " << x << ", " << y;
            }
        }
    }
}

// A polygon's points are used as they are: the rectangle from (10, 10) to (20, 15) covers the
// pixel centres 10..19 by 10..14.
TEST_F(DevicePixels, FillPolygonCoversThePixelCentresInside) {
    const TFloatPoint quad[4] = {{10, 10}, {20, 10}, {20, 15}, {10, 15}};
    Begin(kBlack);
    ASSERT_TRUE(device.FillPolygon(0xFF0000FFu, quad, 4));
    const TFrame& f = Finish();
    for (int32_t y = 8; y <= 16; ++y) {
        for (int32_t x = 8; x <= 21; ++x) {
            const bool inside = x >= 10 && x < 20 && y >= 10 && y < 15;
            ASSERT_EQ(f.Argb(x, y), inside ? 0xFF0000FFu : kBlack) << x << ", " << y;
        }
    }
}

// The freed texture stays referenced while bound, so a texture made right after it is bound
// and drawn, not mistaken for the freed one.
TEST_F(DevicePixels, TextureMadeAfterFreeingTheBoundOneIsDrawn) {
    PTextureInfo red = device.CreateTexture(4, 4);
    ASSERT_NE(red, nullptr);
    const std::vector<uint32_t> redPixels(16, 0xFFFF0000u);
    device.WriteTexture(red, redPixels.data(), 4, 4, 32, 16, nullptr);
    Begin(kBlack);
    device.DrawSprite(0, 0, red, 0, 0, 0, 0, 255, 255, 0, 100);
    EXPECT_EQ(Finish().Argb(1, 1), 0xFFFF0000u);
    ASSERT_TRUE(device.FreeTexture(red));

    PTextureInfo green = Texture(4, 4, std::vector<uint32_t>(16, 0xFF00FF00u));
    ASSERT_NE(green, nullptr);
    Begin(kBlack);
    device.DrawSprite(0, 0, green, 0, 0, 0, 0, 255, 255, 0, 100);
    EXPECT_EQ(Finish().Argb(1, 1), 0xFF00FF00u);
}

}  // namespace
