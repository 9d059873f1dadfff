// What the X display knows of a window on SDL2, apart from the rest of the window: SDL's window
// manager record brings Xlib's names along with it.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>

#include "platform/windows/sdl_window.h"

namespace {

bool OnX(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
           info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

std::string TSdlWindow::XDisplayName() const {
    SDL_SysWMinfo info;
    if (!OnX(window_, info)) return {};
    const char* name = DisplayString(info.info.x11.display);
    return name != nullptr ? name : "";
}

unsigned long TSdlWindow::XWindow() const {
    SDL_SysWMinfo info;
    return OnX(window_, info) ? info.info.x11.window : 0;
}
