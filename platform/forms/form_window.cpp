#include "platform/forms/form_window.h"

#include <utility>

#include "platform/windows/sdl_window.h"

namespace {

TFormWindowMaker& InstalledMaker() {
    static TFormWindowMaker maker;
    return maker;
}

}  // namespace

std::unique_ptr<TWindow> MakeFormWindow(const std::string& Caption, RECT Bounds) {
    if (InstalledMaker()) return InstalledMaker()(Caption, Bounds);
    return std::make_unique<TSdlWindow>(Caption, Bounds);
}

TFormWindowMaker SetFormWindowMaker(TFormWindowMaker Maker) {
    return std::exchange(InstalledMaker(), std::move(Maker));
}
