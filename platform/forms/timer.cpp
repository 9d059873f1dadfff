#include "platform/forms/timer.h"

#include "platform/forms/application.h"
#include "platform/forms/message_loop.h"

TTimer::TTimer(TComponent* Owner)
    : TComponent(Owner), loop_(TApplication::Of(Owner).MessageLoop()) {
    loop_.AddTimer(this);
}

TTimer::~TTimer() {
    loop_.RemoveTimer(this);
}

void TTimer::Tick() {
    if (!OnTimer) return;
    try {
        OnTimer(this);
    } catch (...) {
        loop_.Application().HandleException(this);
    }
}
