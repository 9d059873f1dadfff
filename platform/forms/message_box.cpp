#include "platform/forms/message_box.h"

#include <SDL.h>

#include "platform/windows/key_state.h"
#include "platform/windows/sdl_window.h"
#include "platform/windows/x_dialog_focus.h"

bool ShowErrorBox(TWindow* Parent, const std::string& Title, const std::string& Text) {
    auto* onDisplay = dynamic_cast<TSdlWindow*>(Parent);
    if (onDisplay == nullptr) return false;
    SDL_Window* window = SDL_GetWindowFromID(onDisplay->Id());
    if (window == nullptr) return false;
    bool shown = false;
    {
        // The box takes the keyboard while it is up, also where no window manager gives it.
        const TXDialogFocus focus(onDisplay->XDisplayName(), onDisplay->XWindow());
        shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Title.c_str(), Text.c_str(),
                                         window) == 0;
    }
    // Keys that reached the window under the box while it was up were meant for the box: none of
    // them is held or released for the program.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    ReleaseAllAsyncKeys();
    // The keyboard goes back to the window the box was over, so the keys work on.
    if (shown) SDL_SetWindowInputFocus(window);
    return shown;
}
