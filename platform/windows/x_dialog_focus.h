#pragma once
// The keyboard for a box over one of our windows. A box that another part of the program puts up
// (the message box of an error) is a window of its own; on an X display without a window manager
// nothing gives it the keyboard, which stays on the window under it. While one of these lives, a
// window mapped as transient for ours (a box over it) is given the keyboard as it appears.
#include <atomic>
#include <string>
#include <thread>

struct _XDisplay;

class TXDialogFocus {
  public:
    // Watches the X display named Display for windows mapped as transient for the X window Owner.
    // Does nothing when Display or Owner is empty or the display cannot be opened.
    TXDialogFocus(const std::string& Display, unsigned long Owner);
    // Stops watching; the keyboard stays where it is.
    ~TXDialogFocus();

    TXDialogFocus(const TXDialogFocus&) = delete;
    TXDialogFocus& operator=(const TXDialogFocus&) = delete;

  private:
    void Watch(unsigned long Owner);

    _XDisplay* connection_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};
