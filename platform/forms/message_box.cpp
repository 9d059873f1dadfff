#include "platform/forms/message_box.h"

#include <SDL.h>

#include "platform/windows/sdl_window.h"

bool ShowErrorBox(TWindow* Parent, const std::string& Title, const std::string& Text) {
    auto* onDisplay = dynamic_cast<TSdlWindow*>(Parent);
    if (onDisplay == nullptr) return false;
    SDL_Window* window = SDL_GetWindowFromID(onDisplay->Id());
    if (window == nullptr) return false;
    const bool shown =
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Title.c_str(), Text.c_str(), window) == 0;
    // The keyboard goes back to the window the box was over, so the keys work on.
    if (shown) SDL_SetWindowInputFocus(window);
    return shown;
}
