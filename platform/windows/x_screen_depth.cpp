/*
 * Opens a brief connection of its own to read the default depth, closing it before returning the
 * value.
 */
#include "platform/windows/x_screen_depth.h"

#include <X11/Xlib.h>

int32_t XScreenDepth(const std::string& Display) {
    if (Display.empty()) return 0;
    ::Display* connection = XOpenDisplay(Display.c_str());
    if (connection == nullptr) return 0;
    const int32_t depth = DefaultDepth(connection, DefaultScreen(connection));
    XCloseDisplay(connection);
    return depth;
}
