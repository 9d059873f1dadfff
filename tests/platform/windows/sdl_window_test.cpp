// The window on the display, under a display of the test's own (Xvfb, 960x600): frames presented
// to it are read back from the screen.
#include "platform/windows/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/windows/window_services.h"

namespace {

constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;

// R5G6B5 quadrants: red top left, green top right, blue bottom left, white bottom right.
std::vector<uint16_t> QuadrantFrame() {
    std::vector<uint16_t> pixels(kFrameWidth * kFrameHeight);
    for (int32_t y = 0; y < kFrameHeight; ++y) {
        for (int32_t x = 0; x < kFrameWidth; ++x) {
            const bool right = x >= kFrameWidth / 2;
            const bool bottom = y >= kFrameHeight / 2;
            pixels[y * kFrameWidth + x] =
                bottom ? (right ? 0xFFFF : 0x001F) : (right ? 0x07E0 : 0xF800);
        }
    }
    return pixels;
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
                   kBlack = 0x000000;

// The screen as 0xRRGGBB values, read back with ImageMagick.
class TScreen {
  public:
    TScreen() {
        const std::string path = ::testing::TempDir() + "sdl_window_screen.ppm";
        const std::string command = "import -window root -depth 8 " + path;
        if (std::system(command.c_str()) != 0) return;
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxval = 0;
        in >> magic >> width_ >> height_ >> maxval;
        in.get();
        if (magic != "P6" || maxval != 255) return;
        bytes_.resize(static_cast<size_t>(width_) * height_ * 3);
        in.read(reinterpret_cast<char*>(bytes_.data()),
                static_cast<std::streamsize>(bytes_.size()));
        std::remove(path.c_str());
    }
    bool Valid() const { return !bytes_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
        return uint32_t{bytes_[i]} << 16 | uint32_t{bytes_[i + 1]} << 8 | bytes_[i + 2];
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

// Lets the display catch up with the window's changes.
void Settle() {
    for (int i = 0; i < 20; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
}

// The quadrant frame as the window is handed it.
pix::TPixelView ViewOf(const std::vector<uint16_t>& frame) {
    return {reinterpret_cast<const uint8_t*>(frame.data()), kFrameWidth, kFrameHeight,
            kFrameWidth * 2, pix::TPixelFormat::R5G6B5};
}

// Presents the frame a few times over, as the program does on every tick, and lets it show.
bool PresentAndSettle(TSdlWindow& window, const std::vector<uint16_t>& frame) {
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        ok = ok && window.PresentFrame(ViewOf(frame));
        Settle();
    }
    return ok;
}

struct TProbe {
    int X, Y;
    uint32_t Expected;
};

// Each channel within 2 of the expected: the display's renderer may round a 5- or 6-bit channel
// to 8 bits its own way (254 for a full 6-bit green under Mesa).
bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > 2 || cb - ca > 2) return false;
    }
    return true;
}

void ExpectScreen(const TScreen& screen, std::initializer_list<TProbe> probes) {
    ASSERT_TRUE(screen.Valid()) << "could not read the screen back";
    for (const TProbe& p : probes) {
        EXPECT_TRUE(Near(screen.At(p.X, p.Y), p.Expected))
            << "at (" << p.X << ", " << p.Y << ") got " << std::hex << screen.At(p.X, p.Y)
            << ", expected " << p.Expected;
    }
}

class SdlWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display (run under with_xvfb.sh)";
    }
    std::vector<uint16_t> frame_ = QuadrantFrame();
};

// SDL goes with the test program, so that what it started on its own is let go.
class TSdlShutdown : public ::testing::Environment {
  public:
    void TearDown() override { SDL_Quit(); }
};
const auto* const sdlShutdown = ::testing::AddGlobalTestEnvironment(new TSdlShutdown);

TEST_F(SdlWindow, FullScreenLetterboxesTheFrame) {
    TSdlWindow window("full screen", RECT{100, 100, 420, 340});
    window.Show();
    window.SetFullScreen(true);
    EXPECT_TRUE(window.FullScreen());
    Settle();
    // 640x480 on a 960x600 screen: scaled by 1.25 to 800x600, 80-pixel bars left and right.
    ASSERT_TRUE(PresentAndSettle(window, frame_));
    const TScreen screen;
    ASSERT_EQ(screen.Width(), 960);
    ExpectScreen(screen, {{0, 0, kBlack},
                          {79, 300, kBlack},
                          {80, 0, kRed},
                          {478, 10, kRed},
                          {481, 10, kGreen},
                          {879, 0, kGreen},
                          {880, 300, kBlack},
                          {959, 599, kBlack},
                          {80, 599, kBlue},
                          {478, 301, kBlue},
                          {481, 301, kWhite},
                          {879, 599, kWhite}});
}

TEST_F(SdlWindow, BarsUncoveredByAnotherWindowAreShownAgain) {
    TSdlWindow window("full screen", RECT{100, 100, 420, 340});
    window.Show();
    window.SetFullScreen(true);
    Settle();
    ASSERT_TRUE(PresentAndSettle(window, frame_));
    {
        // A small window over the left bar, showing red.
        RECT outer{10, 200, 70, 260};
        AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
        TSdlWindow above("above", outer);
        above.Show();
        Settle();
        ASSERT_TRUE(PresentAndSettle(above, std::vector<uint16_t>(frame_.size(), 0xF800)));
        ExpectScreen(TScreen(), {{40, 230, kRed}});
    }
    ASSERT_TRUE(PresentAndSettle(window, frame_));
    ExpectScreen(TScreen(), {{40, 230, kBlack},
                             {12, 202, kBlack},
                             {68, 258, kBlack},
                             {80, 0, kRed},
                             {879, 599, kWhite}});
}

TEST_F(SdlWindow, WindowStretchesTheFrameOverItsClientAreaWhereverItMoves) {
    // Outer rectangle of a window whose client area is 320x240 at (200, 100).
    RECT client{200, 100, 520, 340};
    RECT outer = client;
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    TSdlWindow window("windowed", RECT{0, 0, 100, 100});
    window.Show();
    MoveWindow(&window, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
               TRUE);
    EXPECT_EQ(window.ClientBounds(), client);
    Settle();
    ASSERT_TRUE(PresentAndSettle(window, frame_));
    // Halved: each quadrant of the frame is 160x120 on the screen.
    ExpectScreen(TScreen(), {{200, 100, kRed},
                             {359, 219, kRed},
                             {360, 100, kGreen},
                             {519, 219, kGreen},
                             {200, 220, kBlue},
                             {359, 339, kBlue},
                             {360, 220, kWhite},
                             {519, 339, kWhite}});
}

TEST_F(SdlWindow, RefusesFramesItCannotShow) {
    TSdlWindow window("refusals", RECT{0, 0, 200, 200});
    pix::TPixelView noPixels = ViewOf(frame_);
    noPixels.Pixels = nullptr;
    pix::TPixelView noWidth = ViewOf(frame_);
    noWidth.Width = 0;
    pix::TPixelView shortRows = ViewOf(frame_);
    shortRows.Pitch = kFrameWidth * 2 - 1;
    pix::TPixelView unknownLayout = ViewOf(frame_);
    unknownLayout.Format = static_cast<pix::TPixelFormat>(7);
    for (const pix::TPixelView& refused : {noPixels, noWidth, shortRows, unknownLayout})
        EXPECT_FALSE(window.PresentFrame(refused));
    EXPECT_TRUE(window.PresentFrame(ViewOf(frame_)));
}

}  // namespace
