// The application's start and end in a browser page.
#include <emscripten/emscripten.h>

#include "platform/forms/application.h"
#include "platform/forms/web_error_output.h"

namespace {

EM_JS(void, PageShowEnded, (), { Module.showEnded(); });

}  // namespace

void TApplication::Initialize() {
    if (initialized_) return;
    // The page has no error stream a user would see: the report's lines go to the page itself,
    // which shows them once in its message box.
    report_.SetOutput(PageErrorOutput());
    report_.SetScreen(nullptr);
    initialized_ = true;
}

void TApplication::Finalize() {
    initialized_ = false;
    // The program has ended; the page says so and offers to start it again.
    PageShowEnded();
}
