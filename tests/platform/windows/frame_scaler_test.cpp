// The presenter's scaler against a plain reference: for every screen pixel inside the frame's
// rectangle, the frame pixel nearest to its centre, widened to 8 bits and packed by hand into the
// screen's layout. Frames of every back-buffer layout, screens of the layouts displays use.
#include "platform/windows/frame_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "platform/windows/frame_fit.h"

namespace {

constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;
constexpr uint8_t kUntouched = 0xA5;  // the byte a screen starts filled with

// A frame of random pixels, with rows longer than the pixels they hold. The unused top bits of
// X1R5G5B5 and X8R8G8B8 pixels are random too: they must not show.
struct TTestFrame {
    std::vector<uint8_t> Bytes;
    pix::TPixelView View;

    TTestFrame(pix::TPixelFormat format, uint32_t seed, int32_t width = kFrameWidth,
               int32_t height = kFrameHeight) {
        const int32_t bytes = format == pix::TPixelFormat::X8R8G8B8 ? 4 : 2;
        const int32_t pitch = width * bytes + 12;
        Bytes.resize(static_cast<size_t>(pitch) * height);
        std::mt19937 rng(seed);
        for (uint8_t& b : Bytes) b = static_cast<uint8_t>(rng());
        View = {Bytes.data(), width, height, pitch, format};
    }
};

// The frame pixel at (x, y) as 8-bit red, green, blue, widened by repeating top bits.
struct TRgb {
    uint32_t R, G, B;
};
TRgb FramePixel(const pix::TPixelView& f, int32_t x, int32_t y) {
    const uint8_t* p = f.Pixels + static_cast<size_t>(y) * f.Pitch;
    if (f.Format == pix::TPixelFormat::X8R8G8B8) {
        p += 4 * x;  // little-endian B, G, R, X
        return {p[2], p[1], p[0]};
    }
    p += 2 * x;
    const uint32_t v = p[0] | uint32_t{p[1]} << 8;
    auto widen = [](uint32_t c, int bits) { return c << (8 - bits) | c >> (2 * bits - 8); };
    if (f.Format == pix::TPixelFormat::R5G6B5)
        return {widen(v >> 11 & 31, 5), widen(v >> 5 & 63, 6), widen(v & 31, 5)};
    return {widen(v >> 10 & 31, 5), widen(v >> 5 & 31, 5), widen(v & 31, 5)};
}

// A screen layout spelled out field by field: where each channel sits and how wide it is.
struct TLayoutCase {
    const char* Name;
    int32_t Bytes;
    int RShift, RBits, GShift, GBits, BShift, BBits, AShift, ABits;

    TScreenFormat Format() const {
        auto mask = [](int shift, int bits) {
            return bits == 0 ? 0u : ((uint32_t{1} << bits) - 1) << shift;
        };
        return {Bytes, mask(RShift, RBits), mask(GShift, GBits), mask(BShift, BBits),
                mask(AShift, ABits)};
    }
    // round(v * max / 255) for each channel, in place; alpha all ones.
    uint32_t Pack(TRgb c) const {
        auto put = [](uint32_t v, int shift, int bits) {
            const uint32_t max = (uint32_t{1} << bits) - 1;
            return static_cast<uint32_t>(std::lround(v * max / 255.0)) << shift;
        };
        uint32_t p = put(c.R, RShift, RBits) | put(c.G, GShift, GBits) | put(c.B, BShift, BBits);
        if (ABits > 0) p |= ((uint32_t{1} << ABits) - 1) << AShift;
        return p;
    }
};

const TLayoutCase kLayouts[] = {
    {"XRGB8888", 4, 16, 8, 8, 8, 0, 8, 0, 0},
    {"XBGR8888", 4, 0, 8, 8, 8, 16, 8, 0, 0},
    {"ARGB8888", 4, 16, 8, 8, 8, 0, 8, 24, 8},
    {"ARGB2101010", 4, 20, 10, 10, 10, 0, 10, 30, 2},
    {"RGB565", 2, 11, 5, 5, 6, 0, 5, 0, 0},
    {"RGB555", 2, 10, 5, 5, 5, 0, 5, 0, 0},
    {"BGR565", 2, 0, 5, 5, 6, 11, 5, 0, 0},
    {"RGB24 (B, G, R in memory)", 3, 16, 8, 8, 8, 0, 8, 0, 0},
    {"BGR24 (R, G, B in memory)", 3, 0, 8, 8, 8, 16, 8, 0, 0},
};

constexpr pix::TPixelFormat kFrameFormats[] = {
    pix::TPixelFormat::R5G6B5, pix::TPixelFormat::X1R5G5B5, pix::TPixelFormat::X8R8G8B8};

struct TTestScreen {
    std::vector<uint8_t> Bytes;
    TScreenImage Image;

    TTestScreen(int32_t width, int32_t height, const TScreenFormat& format) {
        const int32_t pitch = width * format.BytesPerPixel + 8;
        Bytes.assign(static_cast<size_t>(pitch) * height, kUntouched);
        Image = {Bytes.data(), width, height, pitch, format};
    }
    uint32_t At(int32_t x, int32_t y) const {
        const uint8_t* p = Bytes.data() + static_cast<size_t>(y) * Image.Pitch +
                           static_cast<size_t>(x) * Image.Format.BytesPerPixel;
        uint32_t v = 0;
        for (int32_t i = 0; i < Image.Format.BytesPerPixel; ++i) v |= uint32_t{p[i]} << (8 * i);
        return v;
    }
    bool Untouched(int32_t x, int32_t y) const {
        const uint8_t* p = Bytes.data() + static_cast<size_t>(y) * Image.Pitch +
                           static_cast<size_t>(x) * Image.Format.BytesPerPixel;
        for (int32_t i = 0; i < Image.Format.BytesPerPixel; ++i)
            if (p[i] != kUntouched) return false;
        return true;
    }
};

// Compares the whole screen with the reference: the frame inside target, everything outside
// left as it was. Stops at the first wrong pixel.
::testing::AssertionResult MatchesReference(const TTestScreen& screen, const pix::TPixelView& frame,
                                            RECT target, const TLayoutCase& layout) {
    const double spanX = target.right - target.left, spanY = target.bottom - target.top;
    for (int32_t y = 0; y < screen.Image.Height; ++y) {
        for (int32_t x = 0; x < screen.Image.Width; ++x) {
            if (x < target.left || x >= target.right || y < target.top || y >= target.bottom) {
                if (!screen.Untouched(x, y))
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") outside the frame was written";
                continue;
            }
            const auto fx = static_cast<int32_t>((x - target.left + 0.5) * frame.Width / spanX);
            const auto fy = static_cast<int32_t>((y - target.top + 0.5) * frame.Height / spanY);
            const uint32_t expected = layout.Pack(FramePixel(frame, fx, fy));
            if (screen.At(x, y) != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is 0x" << std::hex << screen.At(x, y)
                       << ", expected 0x" << expected << " from frame pixel (" << std::dec << fx
                       << ", " << fy << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// After ClearAround: every pixel outside target black, the bytes inside as drawn.
::testing::AssertionResult BarsBlackFrameKept(const TTestScreen& screen,
                                              const std::vector<uint8_t>& drawn, RECT target,
                                              const TLayoutCase& layout) {
    const uint32_t black = layout.Pack({0, 0, 0});
    const int32_t bytes = screen.Image.Format.BytesPerPixel;
    for (int32_t y = 0; y < screen.Image.Height; ++y) {
        for (int32_t x = 0; x < screen.Image.Width; ++x) {
            const bool inside =
                x >= target.left && x < target.right && y >= target.top && y < target.bottom;
            const size_t at =
                static_cast<size_t>(y) * screen.Image.Pitch + static_cast<size_t>(x) * bytes;
            const bool ok = inside ? std::memcmp(&screen.Bytes[at], &drawn[at], bytes) == 0
                                   : screen.At(x, y) == black;
            if (!ok)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is 0x" << std::hex << screen.At(x, y)
                       << (inside ? ", changed inside the frame" : ", expected black");
        }
    }
    return ::testing::AssertionSuccess();
}

struct TScreenSize {
    int32_t Width, Height;
    bool FullScreen;
};

TEST(FrameScaler, MatchesTheReferenceOnEveryScreenAndLayout) {
    // Full screens of the sizes users have (letterboxed: bars at the sides, above and below, or
    // none) and windows the frame is stretched over, larger and smaller than the frame. The large
    // screens in the layouts displays mostly have; the smaller ones in every layout.
    const std::vector<int> common = {0, 4, 7};  // XRGB8888, RGB565, RGB24
    std::vector<int> every;
    for (int i = 0; i < static_cast<int>(std::size(kLayouts)); ++i) every.push_back(i);
    const std::pair<TScreenSize, const std::vector<int>*> screens[] = {
        {{1920, 1080, true}, &common}, {{1280, 1024, true}, &common}, {{1024, 768, true}, &common},
        {{640, 480, true}, &every},    {{800, 600, true}, &every},    {{961, 601, true}, &every},
        {{320, 240, false}, &every},   {{333, 197, false}, &every},   {{1000, 500, false}, &every},
    };
    for (const auto& [size, layouts] : screens) {
        const RECT target = FitFrame(kFrameWidth, kFrameHeight, size.Width, size.Height,
                                     size.FullScreen ? TFrameFit::Letterbox : TFrameFit::Stretch);
        for (pix::TPixelFormat frameFormat : kFrameFormats) {
            const TTestFrame frame(frameFormat, 7 + static_cast<uint32_t>(frameFormat));
            for (int layoutIndex : *layouts) {
                const TLayoutCase& layout = kLayouts[layoutIndex];
                SCOPED_TRACE(testing::Message()
                             << size.Width << "x" << size.Height << ", frame layout "
                             << static_cast<int>(frameFormat) << ", screen " << layout.Name);
                TTestScreen screen(size.Width, size.Height, layout.Format());
                TFrameScaler scaler;
                EXPECT_TRUE(scaler.Draw(frame.View, screen.Image, target));
                ASSERT_TRUE(MatchesReference(screen, frame.View, target, layout));
                // The bars turn black; the frame stays as it is.
                const std::vector<uint8_t> drawn = screen.Bytes;
                ClearAround(screen.Image, target);
                ASSERT_TRUE(BarsBlackFrameKept(screen, drawn, target, layout));
            }
        }
    }
}

TEST(FrameScaler, PortableWayDrawsTheSamePixelsAsTheSimdWay) {
    // Screen rows both 16-byte aligned and not (the test screen's pitch has 8 bytes over).
    const TScreenSize sizes[] = {{1920, 1080, true}, {1024, 768, true}, {800, 600, true},
                                 {1000, 500, false}, {643, 481, false}, {320, 240, false}};
    for (const TScreenSize& size : sizes) {
        const RECT target = FitFrame(kFrameWidth, kFrameHeight, size.Width, size.Height,
                                     size.FullScreen ? TFrameFit::Letterbox : TFrameFit::Stretch);
        for (pix::TPixelFormat frameFormat : kFrameFormats) {
            const TTestFrame frame(frameFormat, 21 + static_cast<uint32_t>(frameFormat));
            for (const TLayoutCase& layout : kLayouts) {
                SCOPED_TRACE(testing::Message()
                             << size.Width << "x" << size.Height << ", frame layout "
                             << static_cast<int>(frameFormat) << ", screen " << layout.Name);
                TTestScreen simd(size.Width, size.Height, layout.Format());
                TTestScreen portable(size.Width, size.Height, layout.Format());
                TFrameScaler(true).Draw(frame.View, simd.Image, target);
                TFrameScaler(false).Draw(frame.View, portable.Image, target);
                ASSERT_TRUE(simd.Bytes == portable.Bytes);
            }
        }
    }
}

TEST(FrameScaler, FollowsEveryChangeOfLayout) {
    // One scaler through a sequence of frames and screens, as a window meets them: each step must
    // match the reference, and say whether its layout differs from the step before.
    const TLayoutCase& xrgb = kLayouts[0];
    const TLayoutCase& rgb565 = kLayouts[4];
    struct TStep {
        pix::TPixelFormat FrameFormat;
        uint32_t Seed;
        const TLayoutCase* Layout;
        TScreenSize Size;
        bool Changed;
    };
    const TStep steps[] = {
        {pix::TPixelFormat::R5G6B5, 1, &xrgb, {1920, 1080, true}, true},
        // A new frame on the same screen: same layout.
        {pix::TPixelFormat::R5G6B5, 2, &xrgb, {1920, 1080, true}, false},
        // The window is resized, then made a window again.
        {pix::TPixelFormat::R5G6B5, 3, &xrgb, {1024, 768, true}, true},
        {pix::TPixelFormat::R5G6B5, 4, &xrgb, {500, 300, false}, true},
        // The display changes depth; then the frame changes layout.
        {pix::TPixelFormat::R5G6B5, 5, &rgb565, {500, 300, false}, true},
        {pix::TPixelFormat::X1R5G5B5, 6, &rgb565, {500, 300, false}, true},
        {pix::TPixelFormat::X8R8G8B8, 7, &rgb565, {500, 300, false}, true},
        {pix::TPixelFormat::X8R8G8B8, 8, &xrgb, {1920, 1080, true}, true},
        {pix::TPixelFormat::R5G6B5, 9, &xrgb, {1920, 1080, true}, true},
    };
    TFrameScaler scaler;
    int index = 0;
    for (const TStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        const TTestFrame frame(s.FrameFormat, s.Seed);
        const RECT target = FitFrame(kFrameWidth, kFrameHeight, s.Size.Width, s.Size.Height,
                                     s.Size.FullScreen ? TFrameFit::Letterbox : TFrameFit::Stretch);
        TTestScreen screen(s.Size.Width, s.Size.Height, s.Layout->Format());
        EXPECT_EQ(scaler.Draw(frame.View, screen.Image, target), s.Changed);
        ASSERT_TRUE(MatchesReference(screen, frame.View, target, *s.Layout));
    }
}

TEST(FrameScaler, ClipsATargetThatLeavesTheScreen) {
    // The frame scaled to 800x600 at (-100, -50) on a 640x480 screen: what shows is the part of
    // that rectangle on the screen, nothing is written outside it.
    const TLayoutCase& layout = kLayouts[0];
    const TTestFrame frame(pix::TPixelFormat::R5G6B5, 11);
    TTestScreen screen(640, 480, layout.Format());
    const RECT target{-100, -50, 700, 550};
    TFrameScaler scaler;
    EXPECT_TRUE(scaler.Draw(frame.View, screen.Image, target));
    for (int32_t y = 0; y < 480; y += 7) {
        for (int32_t x = 0; x < 640; x += 5) {
            const auto fx = static_cast<int32_t>((x + 100 + 0.5) * 640 / 800.0);
            const auto fy = static_cast<int32_t>((y + 50 + 0.5) * 480 / 600.0);
            ASSERT_EQ(screen.At(x, y), layout.Pack(FramePixel(frame.View, fx, fy)))
                << x << ", " << y;
        }
    }
    // Rows end where the screen's pitch leaves its padding.
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t i = 640 * 4; i < screen.Image.Pitch; ++i)
            ASSERT_EQ(screen.Bytes[static_cast<size_t>(y) * screen.Image.Pitch + i], kUntouched);
}

TEST(FrameScaler, RefusesWhatItCannotDraw) {
    const TTestFrame frame(pix::TPixelFormat::R5G6B5, 3);
    const RECT target{0, 0, 64, 48};
    struct TRefusal {
        const char* Why;
        TScreenFormat Format;
    };
    const TRefusal refusals[] = {
        {"one byte a pixel", {1, 0xE0, 0x1C, 0x03, 0}},
        {"five bytes a pixel", {5, 0xFF0000, 0xFF00, 0xFF, 0}},
        {"no green", {4, 0xFF0000, 0, 0xFF, 0}},
        {"green in two pieces", {4, 0xFF0000, 0xF00F, 0xF0, 0}},
        {"red and green overlap", {4, 0xFF0000, 0x01FF00, 0xFF, 0}},
        {"alpha over blue", {4, 0xFF0000, 0xFF00, 0xFF, 0xFF0000FF}},
        {"blue beyond a 16-bit pixel", {2, 0xF800, 0x07E0, 0x1F0000, 0}},
    };
    for (const TRefusal& r : refusals) {
        SCOPED_TRACE(r.Why);
        EXPECT_FALSE(IsScreenFormat(r.Format));
        TTestScreen screen(64, 48, r.Format);
        TFrameScaler scaler;
        EXPECT_FALSE(scaler.Draw(frame.View, screen.Image, target));
        EXPECT_TRUE(screen.Untouched(0, 0));
    }

    // A frame that is no valid image, an empty target.
    TTestScreen screen(64, 48, kLayouts[0].Format());
    TFrameScaler scaler;
    pix::TPixelView shortRows = frame.View;
    shortRows.Pitch = 2 * kFrameWidth - 2;
    EXPECT_FALSE(scaler.Draw(shortRows, screen.Image, target));
    EXPECT_FALSE(scaler.Draw(frame.View, screen.Image, RECT{10, 10, 10, 40}));
    EXPECT_TRUE(screen.Untouched(10, 10));
    EXPECT_TRUE(screen.Untouched(0, 0));
}

}  // namespace
