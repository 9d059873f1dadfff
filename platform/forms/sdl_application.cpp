// The application's start and end on SDL2.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/forms/application.h"
#include "platform/windows/sdl_gamepads.h"

void TApplication::Initialize() {
    if (initialized_) return;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "cannot start the event loop: %s\n", SDL_GetError());
        std::exit(1);
    }
    StartSdlGamepads();
    initialized_ = true;
}

void TApplication::Finalize() {
    // The application owns SDL: all of it goes, the helpers it started on its own included.
    StopSdlGamepads();
    SDL_Quit();
    initialized_ = false;
}
