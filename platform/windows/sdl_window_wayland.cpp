// What a Wayland compositor knows of a window on SDL2, apart from the rest of the window: SDL's
// window manager record names the connection SDL's Wayland video holds.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/windows/sdl_window.h"

wl_display* TSdlWindow::WaylandDisplay() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window_ == nullptr || SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return nullptr;
    }
    return info.info.wl.display;
}
