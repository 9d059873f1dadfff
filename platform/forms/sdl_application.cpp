// The application's start and end on SDL2.
#include "platform/forms/application.h"
#include "platform/forms/back_end.h"

void TApplication::Initialize() {
    if (initialized_) return;
    StartBackEnd();
    initialized_ = true;
}

void TApplication::Finalize() {
    // The application owns SDL: all of it goes, the helpers it started on its own included.
    StopBackEnd();
    initialized_ = false;
}
