#include "platform/windows/x_dialog_focus.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

namespace {

// The connection being watched, whose errors (a box gone before it is asked about) are expected
// and ignored; the errors of every other connection go to the handler that was there before.
Display* watched = nullptr;
XErrorHandler previousHandler = nullptr;

int IgnoreWatchedErrors(Display* connection, XErrorEvent* error) {
    if (connection == watched) return 0;
    return previousHandler != nullptr ? previousHandler(connection, error) : 0;
}

constexpr int PollMs = 20;  // how soon the watch notices it is to stop

}  // namespace

TXDialogFocus::TXDialogFocus(const std::string& Display, unsigned long Owner) {
    if (Display.empty() || Owner == 0 || watched != nullptr) return;
    connection_ = XOpenDisplay(Display.c_str());
    if (connection_ == nullptr) return;
    watched = connection_;
    previousHandler = XSetErrorHandler(IgnoreWatchedErrors);
    // Top-level windows are children of the root: their mapping is a change of its structure. The
    // request is through before the box can be made, so its mapping is not missed.
    XSelectInput(connection_, DefaultRootWindow(connection_), SubstructureNotifyMask);
    XSync(connection_, False);
    watcher_ = std::thread([this, Owner] { Watch(Owner); });
}

TXDialogFocus::~TXDialogFocus() {
    if (connection_ == nullptr) return;
    stop_ = true;
    watcher_.join();
    XCloseDisplay(connection_);
    XSetErrorHandler(previousHandler);
    watched = nullptr;
    previousHandler = nullptr;
}

void TXDialogFocus::Watch(unsigned long Owner) {
    pollfd readable{ConnectionNumber(connection_), POLLIN, 0};
    while (!stop_) {
        while (XPending(connection_) > 0) {
            XEvent event;
            XNextEvent(connection_, &event);
            if (event.type != MapNotify || event.xmap.override_redirect) continue;
            Window owner = 0;
            if (XGetTransientForHint(connection_, event.xmap.window, &owner) == 0) continue;
            if (owner != Owner) continue;
            XSetInputFocus(connection_, event.xmap.window, RevertToParent, CurrentTime);
            XFlush(connection_);
        }
        poll(&readable, 1, PollMs);
    }
}
