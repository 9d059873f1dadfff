#include "platform/forms/timer.h"

#include "platform/forms/application.h"
#include "platform/forms/message_loop.h"

TTimer::TTimer(TComponent* Owner) : TComponent(Owner) { TMessageLoop::Instance().AddTimer(this); }

TTimer::~TTimer() { TMessageLoop::Instance().RemoveTimer(this); }

void TTimer::Tick() {
    if (!OnTimer) return;
    try {
        OnTimer(this);
    } catch (...) {
        Application->HandleException(this);
    }
}
