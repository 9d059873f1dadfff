// Presenting the maze frame (640 x 480 R5G6B5, drawn through the software Direct3D 9) to a
// full-screen window of the display this runs on, two ways in one run:
//
//   BM_Present            our presenter: TSdlWindow scales and converts the frame into the
//                         window's own surface in one pass and hands it to the display.
//   BM_PresentSdlRenderer the way SDL does it on its own: a streaming texture in the frame's
//                         format, SDL_RenderCopy letterboxed on SDL's software renderer.
//   BM_ScaleIntoMemory    our scaler alone, into memory laid out as the window's surface.
//   BM_CopyFrameBytes     the floor: one plain memcpy of as many bytes as the scaled frame
//                         holds on that surface (its width x height x bytes per pixel).
//
// CPU time is this process's (the display server's own work is not in it); real time includes
// waiting for the display. Run under Xvfb at the screen sizes of interest
// (scripts/run-present-bench.sh); the screen is named in each line's label.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixels/pixel_view.h"
#include "platform/windows/frame_fit.h"
#include "platform/windows/frame_scaler.h"
#include "platform/windows/sdl_window.h"
#include "support/d3d_frame.h"
#include "support/frame_scene.h"

namespace {

// The maze frame with the player in the middle, drawn once.
const pix::TPixelView& MazeFrame() {
    static const TFrameScene scene = RecordFrameScene(320, 240);
    static const std::unique_ptr<TD3DFrame> frame = [] {
        auto f = std::make_unique<TD3DFrame>(scene);
        f->Draw();
        return f;
    }();
    static const pix::TPixelView view = frame->Device().BackBuffer().View();
    return view;
}

// Lets the display catch up with a window's changes until it covers the screen.
bool CoverScreen(SDL_Window* window) {
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return false;
    for (int i = 0; i < 200; ++i) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w == screen.w && h == screen.h) return true;
        SDL_Delay(10);
    }
    return false;
}

std::string ScreenName(SDL_Window* window) {
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode);
    return "screen " + std::to_string(mode.w) + "x" + std::to_string(mode.h) + "x" +
           std::to_string(SDL_BITSPERPIXEL(mode.format));
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") != nullptr) return true;
    state.SkipWithError("needs a display (DISPLAY is not set)");
    return false;
}

// Our window, full screen, once it covers the screen; the screen named in the label.
SDL_Window* ShowFullScreen(TSdlWindow& window, benchmark::State& state) {
    window.Show();
    window.SetFullScreen(true);
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window.Id());
    if (!CoverScreen(sdlWindow)) state.SkipWithError("the window did not cover the screen");
    state.SetLabel(ScreenName(sdlWindow));
    return sdlWindow;
}

void BM_Present(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const pix::TPixelView& frame = MazeFrame();
    TSdlWindow window("present", RECT{0, 0, 640, 480});
    ShowFullScreen(window, state);
    for (auto _ : state) {
        if (!window.PresentFrame(frame)) {
            state.SkipWithError(SDL_GetError());
            break;
        }
    }
}
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_PresentSdlRenderer(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const pix::TPixelView& frame = MazeFrame();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Rect screen{};
    SDL_GetDisplayBounds(0, &screen);
    SDL_Window* window = SDL_CreateWindow("present, SDL", screen.x, screen.y, screen.w, screen.h,
                                          SDL_WINDOW_BORDERLESS);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                                                   SDL_TEXTUREACCESS_STREAMING,
                                                                   frame.Width, frame.Height)
                                               : nullptr;
    if (texture == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        if (!CoverScreen(window)) state.SkipWithError("the window did not cover the screen");
        state.SetLabel(ScreenName(window));
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const RECT fit = FitFrame(frame.Width, frame.Height, w, h, TFrameFit::Letterbox);
        const SDL_Rect target{fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top};
        for (auto _ : state) {
            SDL_UpdateTexture(texture, nullptr, frame.Pixels, frame.Pitch);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, &target);
            SDL_RenderPresent(renderer);
        }
    }
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PresentSdlRenderer)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_ScaleIntoMemory(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const pix::TPixelView& frame = MazeFrame();
    // The window's surface format and size, then memory laid out the same.
    TSdlWindow window("layout", RECT{0, 0, 640, 480});
    SDL_Window* sdlWindow = ShowFullScreen(window, state);
    const SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    if (surface == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const SDL_PixelFormat& f = *surface->format;
    std::vector<uint8_t> pixels(static_cast<size_t>(surface->pitch) * surface->h);
    const TScreenImage screen{pixels.data(), surface->w, surface->h, surface->pitch,
                              TScreenFormat{f.BytesPerPixel, f.Rmask, f.Gmask, f.Bmask, f.Amask}};
    const RECT fit =
        FitFrame(frame.Width, frame.Height, screen.Width, screen.Height, TFrameFit::Letterbox);
    TFrameScaler scaler;
    for (auto _ : state) {
        scaler.Draw(frame, screen, fit);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{fit.right - fit.left} *
                            (fit.bottom - fit.top) * f.BytesPerPixel);
}
BENCHMARK(BM_ScaleIntoMemory)->Unit(benchmark::kMicrosecond);

void BM_CopyFrameBytes(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const pix::TPixelView& frame = MazeFrame();
    TSdlWindow window("copy", RECT{0, 0, 640, 480});
    SDL_Window* sdlWindow = ShowFullScreen(window, state);
    const SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    if (surface == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const RECT fit =
        FitFrame(frame.Width, frame.Height, surface->w, surface->h, TFrameFit::Letterbox);
    const size_t bytes = static_cast<size_t>(fit.right - fit.left) *
                         static_cast<size_t>(fit.bottom - fit.top) * surface->format->BytesPerPixel;
    // Written once, so that neither buffer is first touched inside the loop.
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_CopyFrameBytes)->Unit(benchmark::kMicrosecond);

// SDL goes with the program, so that what it started on its own is let go.
struct TSdlShutdown {
    ~TSdlShutdown() { SDL_Quit(); }
} sdlShutdown;

}  // namespace

BENCHMARK_MAIN();
