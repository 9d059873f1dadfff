#pragma once
// The window on the display behind a window handle. It keeps the rectangle of TWindow in step
// with the window on the screen and shows presented frames: stretched over the client area in a
// window, letterboxed over the whole screen in full screen, synchronised with the vertical
// retrace where the display offers it.
#include <cstdint>
#include <string>

#include "platform/windows/window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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
    bool PresentFrame(const void* pixels, int32_t width, int32_t height, int32_t pitch,
                      uint32_t format) override;

    // The display's number for this window, which its events carry.
    uint32_t Id() const;
    // True when presenting waits for the vertical retrace.
    bool SyncsToRetrace() const { return vsync_; }

private:
    bool EnsureTexture(int32_t width, int32_t height, uint32_t sdlFormat);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    uint32_t textureFormat_ = 0;
    bool vsync_ = false;
};
