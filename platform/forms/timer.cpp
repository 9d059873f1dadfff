/*
 * Keeps a timer registered with its application's message loop from construction to destruction.
 * The loop reads Period and calls Tick, which hands a handler's exceptions to the application.
 */
#include "platform/forms/timer.h"

#include "platform/forms/application.h"

TTimer::TTimer(TComponent* Owner) : TComponent(Owner), application_(TApplication::Of(Owner)) {
    application_.MessageLoop().AddTimer(this);
}

TTimer::~TTimer() {
    application_.MessageLoop().RemoveTimer(this);
}

uint32_t TTimer::Period() const {
    return Enabled && OnTimer ? Interval : 0;
}

void TTimer::Tick() {
    if (!OnTimer) return;
    try {
        OnTimer(this);
    } catch (...) {
        application_.HandleException(this);
    }
}
