#pragma once
// What a Wayland compositor offers before SDL's Wayland video is started on it: SDL 2.26 crashes
// inside its video start-up on a compositor that offers no seat (no keyboard or pointer, as a
// headless compositor), so the window layer asks first and says so in plain words instead.
#include <optional>
#include <string>

// Whether the compositor on Display (a WAYLAND_DISPLAY value; empty for the default) offers a
// seat; nothing when no compositor answers there.
std::optional<bool> WaylandOffersSeat(const std::string& Display);
