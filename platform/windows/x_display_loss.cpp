#include "platform/windows/x_display_loss.h"

#include <X11/Xlib.h>

#include "platform/windows/lost_display.h"

namespace {

// Called by Xlib on a broken connection; it must not return (Xlib would end the program through
// exit, whose clean-up then waits on the dead connection).
int OnConnectionBroken(Display* display) {
    EndProgramForLostDisplay(display != nullptr ? XDisplayString(display) : nullptr,
                             "its X server closed the connection");
}

}  // namespace

void EndProgramOnXDisplayLoss() {
    XSetIOErrorHandler(OnConnectionBroken);
}
