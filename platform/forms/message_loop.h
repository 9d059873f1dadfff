#pragma once
// The message loop of the user-interface thread: the events of the back end (keys, the mouse,
// closing a window) and the ticks of the timers, handled one at a time. The application owns it,
// and the timers register themselves with it for as long as they live.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/event_source.h"
#include "platform/forms/timer_schedule.h"

class TMessageLoop {
  public:
    // Events go to Sink, which also says when the program is ending; they come from the back
    // end's source.
    explicit TMessageLoop(TEventSink& Sink);
    ~TMessageLoop();
    TMessageLoop(const TMessageLoop&) = delete;
    TMessageLoop& operator=(const TMessageLoop&) = delete;

    void AddTimer(TPeriodic* Timer);
    void RemoveTimer(TPeriodic* Timer);

    // Runs the loop until the sink is terminated, then calls Done. On the desktop Run returns
    // after Done. In a browser, which cannot be kept waiting, the loop goes on in turns on the
    // page's timers and Run never returns: Done runs at the end of the last turn.
    void Run(const std::function<void()>& Done);
    // Waits until an event comes or a timer is due (in a browser, the events have come already
    // and nothing waits), then handles every pending event and every due timer. Stops handling as
    // soon as the sink is terminated.
    void HandleMessage();
    // Handles the pending events and due timers without waiting.
    void ProcessMessages();

    // The loop's clock in microseconds.
    uint64_t Now() const { return source_->Now(); }
    // Starts or stops timers whose settings changed; returns the clock time at which the next
    // timer is due, or 0 when no timer runs.
    uint64_t EarliestDue();

  private:
    uint64_t ArmTimers(uint64_t now);
    void FireDueTimers();

    TEventSink& sink_;
    std::unique_ptr<TEventSource> source_;
    std::vector<TPeriodic*> timers_;
};
