#include "platform/windows/x_display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// Called by Xlib on a broken connection; it must not return (Xlib would end the program through
// exit, whose clean-up then waits on the dead connection).
int OnConnectionBroken(Display* display) {
    const char* name = display != nullptr ? XDisplayString(display) : nullptr;
    char line[256];
    const int length = std::snprintf(line, sizeof line,
                                     "lost the display %s: its X server closed the connection\n",
                                     name != nullptr && name[0] != '\0' ? name : "(unnamed)");
    if (length > 0) {
        const size_t size = std::min(static_cast<size_t>(length), sizeof line - 1);
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);
    }
    _exit(1);
}

}  // namespace

void EndProgramOnXDisplayLoss() {
    XSetIOErrorHandler(OnConnectionBroken);
}
