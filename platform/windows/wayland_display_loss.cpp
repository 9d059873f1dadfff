#include "platform/windows/wayland_display_loss.h"

#include <SDL.h>
#include <wayland-client.h>

#include <cstdio>

#include "platform/windows/lost_display.h"

namespace {

wl_display* watched = nullptr;
int watchers = 0;
char watchedName[256] = "";

// Sees every event as SDL queues it: the request to quit that SDL sends once the connection has
// failed is caught there, before the program's loop could act on it.
int CheckQuit(void* /*data*/, SDL_Event* event) {
    if (event->type == SDL_QUIT && watched != nullptr && wl_display_get_error(watched) != 0) {
        EndProgramForLostDisplay(watchedName, "its Wayland compositor closed the connection");
    }
    return 1;
}

}  // namespace

void WatchWaylandDisplay(wl_display* Display, const char* Name) {
    if (Display == nullptr) return;
    if (watchers++ == 0) SDL_AddEventWatch(&CheckQuit, nullptr);
    watched = Display;
    std::snprintf(watchedName, sizeof watchedName, "%s", Name != nullptr ? Name : "");
}

void UnwatchWaylandDisplay() {
    if (watchers == 0 || --watchers > 0) return;
    SDL_DelEventWatch(&CheckQuit, nullptr);
    watched = nullptr;
}
