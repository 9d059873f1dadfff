#include "platform/forms/message_loop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/forms/timer_schedule.h"
#include "platform/windows/key_state.h"
#include "platform/windows/sdl_keys.h"
#include "platform/windows/sdl_window.h"

namespace {

TShiftState ShiftOf(uint16_t mod) {
    TShiftState shift = 0;
    if (mod & KMOD_SHIFT) shift |= ssShift;
    if (mod & KMOD_ALT) shift |= ssAlt;
    if (mod & KMOD_CTRL) shift |= ssCtrl;
    return shift;
}

}  // namespace

TForm* TMessageLoop::FormOfWindow(uint32_t windowId) const {
    for (TForm* form : application_.Forms()) {
        if (!form->HandleAllocated()) continue;
        if (auto* window = dynamic_cast<TSdlWindow*>(form->Handle())) {
            if (window->Id() == windowId) return form;
        }
    }
    return application_.MainForm();
}

void TMessageLoop::Dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (TForm* main = application_.MainForm()) main->Close();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (TForm* form = FormOfWindow(event.window.windowID)) form->Close();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen elsewhere never reach us.
                ReleaseAllAsyncKeys();
            }
            break;
        case SDL_KEYDOWN:
            SetAsyncKeyHeld(VirtualKeyFromScancode(event.key.keysym.scancode), true);
            break;
        case SDL_KEYUP: {
            const int32_t key = VirtualKeyFromScancode(event.key.keysym.scancode);
            SetAsyncKeyHeld(key, false);
            if (key == 0) break;
            if (TForm* form = FormOfWindow(event.key.windowID)) {
                form->KeyUp(static_cast<uint16_t>(key), ShiftOf(event.key.keysym.mod));
            }
            break;
        }
        default:
            break;
    }
}

uint64_t TMessageLoop::Now() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t counter = SDL_GetPerformanceCounter();
    return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

void TMessageLoop::AddTimer(TTimer* Timer) { timers_.push_back(Timer); }

void TMessageLoop::RemoveTimer(TTimer* Timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), Timer), timers_.end());
}

uint64_t TMessageLoop::ArmTimers(uint64_t now) {
    uint64_t earliest = 0;
    for (TTimer* timer : timers_) {
        const bool wanted = timer->Enabled && timer->Interval > 0 && timer->OnTimer;
        if (!wanted) {
            timer->running_ = false;
            continue;
        }
        if (!timer->running_ || timer->runningInterval_ != timer->Interval) {
            timer->running_ = true;
            timer->runningInterval_ = timer->Interval;
            timer->due_ = now + uint64_t{timer->Interval} * 1000u;
        }
        if (earliest == 0 || timer->due_ < earliest) earliest = timer->due_;
    }
    return earliest;
}

void TMessageLoop::FireDueTimers() {
    ArmTimers(Now());
    // A handler may make or destroy timers: walk a copy and skip the ones gone meanwhile.
    const std::vector<TTimer*> snapshot = timers_;
    for (TTimer* timer : snapshot) {
        if (application_.Terminated()) return;
        if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) continue;
        if (!timer->running_) continue;
        const uint64_t now = Now();
        if (now < timer->due_) continue;
        timer->due_ = NextDue(timer->due_, now, uint64_t{timer->runningInterval_} * 1000u);
        timer->Tick();
    }
}

void TMessageLoop::DispatchPendingEvents() {
    SDL_Event event;
    while (!application_.Terminated() && SDL_PollEvent(&event)) Dispatch(event);
}

void TMessageLoop::HandleMessage() {
    const uint64_t now = Now();
    const uint64_t due = ArmTimers(now);
    SDL_Event event;
    bool got = false;
    if (due == 0) {
        got = SDL_WaitEvent(&event) != 0;
    } else if (due > now) {
        // Round up, so the wait never ends before the timer is due.
        const uint64_t waitMs = (due - now + 999u) / 1000u;
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint64_t>(waitMs, 1000u))) != 0;
    }
    if (got) Dispatch(event);
    DispatchPendingEvents();
    if (!application_.Terminated()) FireDueTimers();
}

void TMessageLoop::ProcessMessages() {
    DispatchPendingEvents();
    if (!application_.Terminated()) FireDueTimers();
}
