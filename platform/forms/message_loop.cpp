// The timers of the loop, whatever drives it: when each is due and which ticks are owed.
#include "platform/forms/message_loop.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/timer.h"
#include "platform/forms/timer_schedule.h"

void TMessageLoop::AddTimer(TTimer* Timer) {
    timers_.push_back(Timer);
}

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

uint64_t TMessageLoop::EarliestDue() {
    return ArmTimers(Now());
}
