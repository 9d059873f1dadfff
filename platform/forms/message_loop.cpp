// The loop, whatever its back end: the timers, when each is due and which ticks are owed.
#include "platform/forms/message_loop.h"

#include <algorithm>

TMessageLoop::TMessageLoop(TEventSink& Sink) : sink_(Sink), source_(MakeEventSource()) {}

TMessageLoop::~TMessageLoop() = default;

void TMessageLoop::AddTimer(TPeriodic* Timer) {
    timers_.push_back(Timer);
}

void TMessageLoop::RemoveTimer(TPeriodic* Timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), Timer), timers_.end());
}

// Brings each timer in line with its current Period and returns the earliest due time, or 0 when
// none runs. A timer that starts or changes its period counts afresh from now: period 20 at clock
// 1000000 is due at 1020000. An unchanged one keeps its due time.
uint64_t TMessageLoop::ArmTimers(uint64_t now) {
    uint64_t earliest = 0;
    for (TPeriodic* timer : timers_) {
        const uint32_t period = timer->Period();
        if (period == 0) {
            timer->running_ = false;
            continue;
        }
        if (!timer->running_ || timer->runningPeriod_ != period) {
            timer->running_ = true;
            timer->runningPeriod_ = period;
            // Widened before multiplying, as a period above 4294967 would overflow 32 bits.
            timer->due_ = now + uint64_t{period} * 1000u;
        }
        if (earliest == 0 || timer->due_ < earliest) earliest = timer->due_;
    }
    return earliest;
}

void TMessageLoop::FireDueTimers() {
    ArmTimers(Now());
    // A handler may make or destroy timers: walk a copy and skip the ones gone meanwhile.
    const std::vector<TPeriodic*> snapshot = timers_;
    for (TPeriodic* timer : snapshot) {
        if (sink_.Terminated()) return;
        if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) continue;
        if (!timer->running_) continue;
        const uint64_t now = Now();
        if (now < timer->due_) continue;
        // Moved on before Tick, so a handler that calls ProcessMessages does not meet the due time
        // already being served.
        timer->due_ = NextDue(timer->due_, now, uint64_t{timer->runningPeriod_} * 1000u);
        timer->Tick();
    }
}

uint64_t TMessageLoop::EarliestDue() {
    return ArmTimers(Now());
}

void TMessageLoop::Run(const std::function<void()>& Done) {
    const TLoopTurn turn{[this] { HandleMessage(); }, [this] { return EarliestDue(); }};
    source_->Run(sink_, turn, Done);
}

void TMessageLoop::HandleMessage() {
    // The timers are armed before the wait, so one started during the last turn already limits it.
    source_->Pump(sink_, EarliestDue(), true);
    // An event just handled may have ended the program, and no timer may tick after that.
    if (!sink_.Terminated()) FireDueTimers();
}

void TMessageLoop::ProcessMessages() {
    source_->Pump(sink_, 0, false);
    if (!sink_.Terminated()) FireDueTimers();
}
