/*
 * Makes the form's display window an SDL one, which the caller owns.
 */
#include "platform/forms/form_window.h"
#include "platform/windows/sdl_window.h"

std::unique_ptr<TWindow> MakeDisplayWindow(const std::string& Caption, RECT Bounds) {
    return std::make_unique<TSdlWindow>(Caption, Bounds);
}
