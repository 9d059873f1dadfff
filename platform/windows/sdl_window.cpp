#include "platform/windows/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/windows/frame_fit.h"
#include "platform/windows/wayland_display_loss.h"
#include "platform/windows/wayland_seat.h"
#include "platform/windows/window_error.h"
#include "platform/windows/window_open_failure.h"
#include "platform/windows/x_display_loss.h"
#include "platform/windows/x_screen_depth.h"

namespace {

// The name under which an SDL window keeps its TSdlWindow.
constexpr const char* kOwnerKey = "maze2d.window";

[[noreturn]] void FailToOpen(const std::string& reason) {
    throw EWindowError(CannotOpenWindow(DisplayInUse(), reason));
}

// True when the driver list (comma-separated, as SDL_VIDEODRIVER takes it) names Wayland.
bool NamesWayland(const char* drivers) {
    return drivers != nullptr && std::strstr(drivers, "wayland") != nullptr;
}

// Only drivers that put a window in front of a user. Left to itself SDL would fall back to its
// offscreen driver, and a program started without a display would run on unseen. As SDL itself
// does, X11 comes before Wayland, and Wayland is asked only when its display is named, as probing
// it otherwise prints a complaint of its own. A user's own SDL_VIDEODRIVER comes first. A Wayland
// compositor without a seat is left out, or refused in plain words when it is the only choice:
// SDL's Wayland video would crash on it. True when it was left out.
constexpr const char* kNoSeat =
    "the Wayland compositor there offers no seat (no keyboard or pointer), which SDL's Wayland "
    "video needs";

bool ChooseVideoDrivers() {
    const char* own = std::getenv("SDL_VIDEODRIVER");
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const bool wayland = waylandDisplay != nullptr || NamesWayland(own);
    const bool seatless =
        wayland && WaylandOffersSeat(waylandDisplay != nullptr ? waylandDisplay : "") == false;
    if (seatless && own != nullptr && NamesWayland(own)) {
        if (std::strcmp(own, "wayland") == 0) FailToOpen(kNoSeat);
        // The user's other drivers, in their order, without Wayland.
        std::string others;
        for (const char* d = own; *d != '\0';) {
            const char* end = std::strchr(d, ',');
            const std::string name(d, end != nullptr ? end : d + std::strlen(d));
            if (name != "wayland" && !name.empty()) others += (others.empty() ? "" : ",") + name;
            d = end != nullptr ? end + 1 : d + std::strlen(d);
        }
        setenv("SDL_VIDEODRIVER", others.c_str(), 1);
    }
    std::string drivers = "x11";
    if (waylandDisplay != nullptr && !seatless) drivers += ",wayland";
    drivers += ",KMSDRM";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return seatless;
}

bool OnXDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// The colour depth of the screen the window would open on; 0 when the display does not say. SDL
// names no format for a screen of colour tables (8 bits); the X server then says its depth.
int32_t ScreenDepth() {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.format != SDL_PIXELFORMAT_UNKNOWN) {
        return static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
    }
    if (!OnXDisplay()) return 0;
    const char* display = std::getenv("DISPLAY");
    return XScreenDepth(display != nullptr ? display : "");
}

// The SDL pixel format of a frame's layout.
uint32_t SdlFormatOf(pix::TPixelFormat format) {
    switch (format) {
        case pix::TPixelFormat::R5G6B5:
            return SDL_PIXELFORMAT_RGB565;
        case pix::TPixelFormat::X1R5G5B5:
            return SDL_PIXELFORMAT_RGB555;
        default:
            return SDL_PIXELFORMAT_RGB888;
    }
}

// The layout of a surface's pixels as the scaler writes them.
TScreenFormat ScreenFormatOf(const SDL_PixelFormat& f) {
    return TScreenFormat{f.BytesPerPixel, f.Rmask, f.Gmask, f.Bmask, f.Amask};
}

// A renderer that waits for the retrace when the display has one; nullptr otherwise, and then
// frames go to the window's own surface. A display that gives no refresh rate (Xvfb) has no
// retrace to wait for.
SDL_Renderer* MakeRenderer(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const bool hasRetrace =
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
        mode.refresh_rate > 0;
    if (hasRetrace) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(
                window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer, &info);
            if ((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0) return renderer;
            SDL_DestroyRenderer(renderer);
        }
    }
    // The window surface is then the display's own framebuffer (shared memory on X11), not a GPU
    // texture that would bring in a graphics driver for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return nullptr;
}

}  // namespace

TSdlWindow::TSdlWindow(const std::string& caption, RECT bounds, DWORD style)
    : TWindow(bounds, style) {
    TWindow::SetCaption(caption);
    const bool seatless = ChooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        FailToOpen(seatless ? kNoSeat : WhyVideoDidNotStart(SDL_GetError()));
    }
    if (OnXDisplay()) EndProgramOnXDisplayLoss();
    if (const std::string problem = DepthProblem(ScreenDepth()); !problem.empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        FailToOpen(problem);
    }
    const RECT client = ClientBounds();
    window_ = SDL_CreateWindow(caption.c_str(), client.left, client.top,
                               std::max<LONG>(1, client.right - client.left),
                               std::max<LONG>(1, client.bottom - client.top),
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ != nullptr) renderer_ = MakeRenderer(window_);
    const bool canShow =
        window_ != nullptr && (renderer_ != nullptr || SDL_GetWindowSurface(window_) != nullptr);
    if (!canShow) {
        const std::string error = SDL_GetError();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        FailToOpen(error);
    }
    // Whole back-buffer pixels, never smeared, however the frame is scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetWindowData(window_, kOwnerKey, this);
    SDL_AddEventWatch(&TSdlWindow::WatchExposure, this);
    if (wl_display* compositor = WaylandDisplay()) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        WatchWaylandDisplay(compositor, name != nullptr ? name : "wayland-0");
        watchesCompositor_ = true;
    }
}

TSdlWindow* TSdlWindow::FromId(uint32_t id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window == nullptr) return nullptr;
    return static_cast<TSdlWindow*>(SDL_GetWindowData(window, kOwnerKey));
}

SIZE TSdlWindow::ShownAreaSize() const {
    // In the window's own units, those its mouse positions come in.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return SIZE{width, height};
}

SIZE TSdlWindow::ShownAreaPixels() const {
    // What frames are fitted in: the renderer's output, or the window's surface, both in pixels.
    int width = 0;
    int height = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    }
    return SIZE{width, height};
}

int TSdlWindow::WatchExposure(void* self, SDL_Event* event) {
    auto* window = static_cast<TSdlWindow*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED &&
        event->window.windowID == window->Id()) {
        window->exposed_ = true;
    }
    return 1;
}

TSdlWindow::~TSdlWindow() {
    if (watchesCompositor_) UnwatchWaylandDisplay();
    SDL_DelEventWatch(&TSdlWindow::WatchExposure, this);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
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

uint32_t TSdlWindow::Id() const {
    return SDL_GetWindowID(window_);
}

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

bool TSdlWindow::PresentFrame(const pix::TPixelView& frame) {
    if (!frame.Valid()) return false;
    NoteFrameSize(frame.Width, frame.Height);
    return renderer_ != nullptr ? PresentThroughRenderer(frame) : PresentToSurface(frame);
}

bool TSdlWindow::PresentThroughRenderer(const pix::TPixelView& frame) {
    const uint32_t sdlFormat = SdlFormatOf(frame.Format);
    if (!EnsureTexture(frame.Width, frame.Height, sdlFormat)) return false;
    if (SDL_UpdateTexture(texture_, nullptr, frame.Pixels, frame.Pitch) != 0) return false;
    int areaWidth = 0;
    int areaHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &areaWidth, &areaHeight) != 0) return false;
    const RECT fit = FitFrame(frame.Width, frame.Height, areaWidth, areaHeight, FrameFit());
    const SDL_Rect target{fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (SDL_RenderCopy(renderer_, texture_, nullptr, &target) != 0) return false;
    SDL_RenderPresent(renderer_);
    return true;
}

bool TSdlWindow::PresentToSurface(const pix::TPixelView& frame) {
    // SDL makes a new surface when the window's size changes; asking every time picks it up.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format == nullptr) return false;
    const TScreenFormat format = ScreenFormatOf(*surface->format);
    if (!IsScreenFormat(format)) {
        SDL_SetError("the display's pixel format %s is not one frames can be shown in",
                     SDL_GetPixelFormatName(surface->format->format));
        return false;
    }
    const RECT fit = FitFrame(frame.Width, frame.Height, surface->w, surface->h, FrameFit());
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const TScreenImage screen{static_cast<uint8_t*>(surface->pixels), surface->w, surface->h,
                              surface->pitch, format};
    const bool relaid = scaler_.Draw(frame, screen, fit);
    // A surface this window has not drawn on yet is marked through its user data; the bars around
    // the frame are drawn on it once, and again only when the frame's place changes.
    const bool fresh = surface->userdata != this;
    if (relaid || fresh) ClearAround(screen, fit);
    surface->userdata = this;
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // The display is sent the frame alone while the bars on the screen stay as they were; all
    // of the surface when they are new or part of the window was uncovered.
    const bool whole = relaid || fresh || exposed_;
    exposed_ = false;
    if (whole) return SDL_UpdateWindowSurface(window_) == 0;
    const SDL_Rect rect{fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top};
    return SDL_UpdateWindowSurfaceRects(window_, &rect, 1) == 0;
}
