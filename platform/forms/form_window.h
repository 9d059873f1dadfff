#pragma once
// The window a form gets when it needs one.
#include <functional>
#include <memory>
#include <string>

#include "platform/windows/window.h"

using TFormWindowMaker =
    std::function<std::unique_ptr<TWindow>(const std::string& Caption, RECT Bounds)>;

// A window with the outer rectangle Bounds: on the display (hidden until the form shows it),
// unless a maker is installed. Throws EWindowError when no window can be opened.
std::unique_ptr<TWindow> MakeFormWindow(const std::string& Caption, RECT Bounds);

// Installs a maker of windows in place of the display's (tests install one that makes windows
// without a display; nullptr restores the display's). Returns the maker installed before.
TFormWindowMaker SetFormWindowMaker(TFormWindowMaker Maker);

// The back end's own window: on the display (SDL2) on the desktop, the page in a browser.
std::unique_ptr<TWindow> MakeDisplayWindow(const std::string& Caption, RECT Bounds);
