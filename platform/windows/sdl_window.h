#pragma once
// The window on the display behind a window handle. It keeps the rectangle of TWindow in step
// with the window on the screen and shows presented frames: in whole pixels in a window
// (letterboxed where it is smaller than the frame), letterboxed over the whole screen in full
// screen, fitted in the screen's own pixels, which on a high-density screen are more than the
// window's units its size and mouse positions come in. Where the display has a vertical
// retrace and a renderer that waits for it, that renderer scales the frame; everywhere else the
// frame is scaled and converted by us, in one pass, straight into the window's own surface in the
// display's pixel format.
#include <cstdint>
#include <string>

#include "platform/windows/frame_scaler.h"
#include "platform/windows/window.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct wl_display;

class TSdlWindow final : public TWindow {
  public:
    // Opens a hidden window whose client area is that of the outer rectangle bounds. Throws
    // EWindowError ("cannot open a window on display :7: no X server answers there") when there
    // is no display, its colour depth cannot show frames, or the window cannot be made.
    TSdlWindow(const std::string& caption, RECT bounds, DWORD style = WS_OVERLAPPEDWINDOW);
    ~TSdlWindow() override;

    void Show() override;
    void Hide() override;
    void SetCaption(const std::string& caption) override;

    void SetBounds(RECT bounds) override;
    void SetFullScreen(bool on) override;
    bool PresentFrame(const pix::TPixelView& frame) override;
    // The renderer is made only where it waits for the retrace.
    bool PresentWaitsForRetrace() const override { return renderer_ != nullptr; }

    // The display's number for this window, which its events carry.
    uint32_t Id() const;
    // The X display and X window behind this window; empty and 0 on any other display.
    std::string XDisplayName() const;
    unsigned long XWindow() const;
    // The connection to the Wayland compositor behind this window; nullptr on any other display.
    wl_display* WaylandDisplay() const;
    // The window whose display number is id; nullptr when it is none of ours.
    static TSdlWindow* FromId(uint32_t id);

  protected:
    SIZE ShownAreaSize() const override;
    SIZE ShownAreaPixels() const override;

  private:
    bool EnsureTexture(int32_t width, int32_t height, uint32_t sdlFormat);
    bool PresentThroughRenderer(const pix::TPixelView& frame);
    bool PresentToSurface(const pix::TPixelView& frame);
    // Notes that the display uncovered part of this window (an SDL event watch).
    static int WatchExposure(void* self, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    uint32_t textureFormat_ = 0;
    TFrameScaler scaler_;             // without a renderer
    bool exposed_ = true;             // the display must be sent the whole surface next time
    bool watchesCompositor_ = false;  // a lost Wayland connection ends the program
};
