#include "platform/windows/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/windows/frame_fit.h"
#include "platform/windows/window_error.h"
#include "platform/windows/window_open_failure.h"
#include "platform/windows/x_screen_depth.h"

namespace {

// Only drivers that put a window in front of a user. Left to itself SDL would fall back to its
// offscreen driver, and a program started without a display would run on unseen. Wayland is asked
// only when its display is named, as probing it otherwise prints a complaint of its own. A user's
// own SDL_VIDEODRIVER comes first.
void ChooseVideoDrivers() {
    std::string drivers = "x11";
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) drivers += ",wayland";
    drivers += ",KMSDRM";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

[[noreturn]] void FailToOpen(const std::string& reason) {
    throw EWindowError(CannotOpenWindow(DisplayInUse(), reason));
}

// The colour depth of the screen the window would open on; 0 when the display does not say. SDL
// names no format for a screen of colour tables (8 bits); the X server then says its depth.
int32_t ScreenDepth() {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.format != SDL_PIXELFORMAT_UNKNOWN) {
        return static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return 0;
    const char* display = std::getenv("DISPLAY");
    return XScreenDepth(display != nullptr ? display : "");
}

// The SDL pixel format of a back buffer in the Direct3D format code; 0 for one we cannot show.
uint32_t SdlFormatOf(uint32_t d3dFormat) {
    switch (d3dFormat) {
        case 23: return SDL_PIXELFORMAT_RGB565;    // R5G6B5
        case 24: return SDL_PIXELFORMAT_RGB555;    // X1R5G5B5
        case 22: return SDL_PIXELFORMAT_RGB888;    // X8R8G8B8
        case 21: return SDL_PIXELFORMAT_ARGB8888;  // A8R8G8B8
        default: return 0;
    }
}

// A renderer that waits for the retrace when the display has one. A display that gives no
// refresh rate (Xvfb) has no retrace to wait for: there the software renderer, which costs the
// same there and loads no graphics driver, presents at the timer's pace. Failing all else, the
// software renderer.
SDL_Renderer* MakeRenderer(SDL_Window* window, bool& vsync) {
    SDL_DisplayMode mode{};
    const bool hasRetrace =
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
        mode.refresh_rate > 0;
    vsync = false;
    if (hasRetrace) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(
                window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer, &info);
            vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            return renderer;
        }
    }
    // Straight to the display's own framebuffer (shared memory on X11), not through a GPU
    // texture that would bring in a graphics driver for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

TSdlWindow::TSdlWindow(const std::string& caption, RECT bounds, DWORD style)
    : TWindow(bounds, style) {
    TWindow::SetCaption(caption);
    ChooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailToOpen(WhyVideoDidNotStart(SDL_GetError()));
    if (const std::string problem = DepthProblem(ScreenDepth()); !problem.empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        FailToOpen(problem);
    }
    const RECT client = ClientBounds();
    window_ = SDL_CreateWindow(caption.c_str(), client.left, client.top,
                               std::max<LONG>(1, client.right - client.left),
                               std::max<LONG>(1, client.bottom - client.top),
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window_ != nullptr) renderer_ = MakeRenderer(window_, vsync_);
    if (renderer_ == nullptr) {
        const std::string error = SDL_GetError();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        FailToOpen(error);
    }
    // Whole back-buffer pixels, never smeared, however the frame is scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
}

TSdlWindow::~TSdlWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void TSdlWindow::Show() {
    TWindow::Show();
    SDL_ShowWindow(window_);
}

void TSdlWindow::Hide() {
    TWindow::Hide();
    SDL_HideWindow(window_);
}

void TSdlWindow::SetCaption(const std::string& caption) {
    TWindow::SetCaption(caption);
    SDL_SetWindowTitle(window_, caption.c_str());
}

uint32_t TSdlWindow::Id() const { return SDL_GetWindowID(window_); }

void TSdlWindow::SetBounds(RECT bounds) {
    TWindow::SetBounds(bounds);
    const RECT client = ClientBounds();
    SDL_SetWindowPosition(window_, client.left, client.top);
    SDL_SetWindowSize(window_, std::max<LONG>(1, client.right - client.left),
                      std::max<LONG>(1, client.bottom - client.top));
}

void TSdlWindow::SetFullScreen(bool on) {
    TWindow::SetFullScreen(on);
    if (on) {
        // Cover the screen first: a display without a window manager (Xvfb) leaves the
        // full-screen request unanswered, and the window must cover the screen all the same.
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SetBounds(Bounds());
        SDL_ShowCursor(SDL_ENABLE);
    }
}

bool TSdlWindow::EnsureTexture(int32_t width, int32_t height, uint32_t sdlFormat) {
    if (texture_ != nullptr && width == textureWidth_ && height == textureHeight_ &&
        sdlFormat == textureFormat_) {
        return true;
    }
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, sdlFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = width;
    textureHeight_ = height;
    textureFormat_ = sdlFormat;
    return true;
}

bool TSdlWindow::PresentFrame(const void* pixels, int32_t width, int32_t height, int32_t pitch,
                              uint32_t format) {
    const uint32_t sdlFormat = SdlFormatOf(format);
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch <= 0 || sdlFormat == 0) {
        return false;
    }
    if (!EnsureTexture(width, height, sdlFormat)) return false;

    // Copy the rows into the streaming texture, which may have a pitch of its own.
    void* texels = nullptr;
    int texturePitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &texels, &texturePitch) != 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * SDL_BYTESPERPIXEL(sdlFormat);
    const auto* from = static_cast<const uint8_t*>(pixels);
    auto* to = static_cast<uint8_t*>(texels);
    if (texturePitch == pitch && rowBytes == static_cast<size_t>(pitch)) {
        std::memcpy(to, from, rowBytes * static_cast<size_t>(height));
    } else {
        for (int32_t y = 0; y < height; ++y) {
            std::memcpy(to + static_cast<size_t>(y) * static_cast<size_t>(texturePitch),
                        from + static_cast<size_t>(y) * static_cast<size_t>(pitch), rowBytes);
        }
    }
    SDL_UnlockTexture(texture_);

    int areaWidth = 0;
    int areaHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &areaWidth, &areaHeight) != 0) return false;
    const RECT fit = FitFrame(width, height, areaWidth, areaHeight, FullScreen());
    const SDL_Rect target{fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (SDL_RenderCopy(renderer_, texture_, nullptr, &target) != 0) return false;
    SDL_RenderPresent(renderer_);
    return true;
}
