#pragma once
// A message box over a window on the display: the desktop's own way of telling the user about an
// error. It runs until the user closes it (Return, Esc or its button).
#include <string>

#include "platform/windows/window.h"

// Shows Text in a box titled Title over Parent and waits until it is closed. False, and nothing
// shown, when Parent is not a window on a display or the display cannot show the box.
bool ShowErrorBox(TWindow* Parent, const std::string& Title, const std::string& Text);
