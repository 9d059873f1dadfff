/*
 * Connects to a compositor just long enough to let the registry listener set one flag, then
 * disconnects and reports it.
 */
#include "platform/windows/wayland_seat.h"

#include <wayland-client.h>

#include <cstring>

namespace {

void NoteGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
                uint32_t /*version*/) {
    if (std::strcmp(interface, "wl_seat") == 0) *static_cast<bool*>(data) = true;
}

void ForgetGlobal(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener = {&NoteGlobal, &ForgetGlobal};

}  // namespace

std::optional<bool> WaylandOffersSeat(const std::string& Display) {
    wl_display* display = wl_display_connect(Display.empty() ? nullptr : Display.c_str());
    if (display == nullptr) return std::nullopt;
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    // The listener writes to the local flag through this pointer, so it must be attached before
    // the round trip dispatches the announcements.
    wl_registry_add_listener(registry, &kRegistryListener, &seat);
    // One round trip: the compositor has then announced every global it has.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    // A failed round trip leaves the flag unproven, so the answer is "unknown", not "no seat".
    if (!answered) return std::nullopt;
    return seat;
}
