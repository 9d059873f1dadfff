#pragma once
// What happens when the Wayland compositor under a running program goes away. SDL 2.26's Wayland
// video turns a broken connection into a request to quit, which a program would take for the
// user's own and end as if nothing had happened.

struct wl_display;

// From now until as many Unwatch calls as Watch calls, a request to quit that comes from a broken
// connection to Display ends the program at once: one line on standard error naming the
// compositor's display (Name, as WAYLAND_DISPLAY gives it), and status 1. A request to quit on a
// sound connection goes on as before. Every window on the display watches it while it is open.
void WatchWaylandDisplay(wl_display* Display, const char* Name);
void UnwatchWaylandDisplay();
