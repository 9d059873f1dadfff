/*
 * Picks where a form's window comes from: the installed maker if there is one, the back end
 * otherwise.
 */
#include "platform/forms/form_window.h"

#include <utility>

namespace {

// A local static exists from its first use, whatever the order in which globals are initialised.
TFormWindowMaker& InstalledMaker() {
    static TFormWindowMaker maker;
    return maker;
}

}  // namespace

std::unique_ptr<TWindow> MakeFormWindow(const std::string& Caption, RECT Bounds) {
    if (InstalledMaker()) {
        std::unique_ptr<TWindow> window = InstalledMaker()(Caption, Bounds);
        // Whatever the maker made, it carries the form's caption.
        if (window != nullptr) window->SetCaption(Caption);
        // A null result is passed on; the display is not tried instead.
        return window;
    }
    return MakeDisplayWindow(Caption, Bounds);
}

TFormWindowMaker SetFormWindowMaker(TFormWindowMaker Maker) {
    return std::exchange(InstalledMaker(), std::move(Maker));
}
