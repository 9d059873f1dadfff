// The back end's start and end on SDL2.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/forms/back_end.h"
#include "platform/windows/sdl_gamepads.h"

void StartBackEnd() {
    // Failure exits the process, so a return means events and timers are up.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "cannot start the event loop: %s\n", SDL_GetError());
        std::exit(1);
    }
    StartSdlGamepads();
}

void StopBackEnd() {
    // Must come before SDL_Quit, which shuts down every subsystem whatever its start count.
    StopSdlGamepads();
    SDL_Quit();
}
