#pragma once
// The message loop of the user-interface thread: events of the display (keys, closing a window)
// and the ticks of the timers, handled one at a time. The application owns it and hands it to the
// timers, which register themselves with it for as long as they live.
#include <cstdint>
#include <functional>
#include <vector>

class TApplication;
class TTimer;
class TForm;

class TMessageLoop {
  public:
    explicit TMessageLoop(TApplication& Owner) : application_(Owner) {}
    TMessageLoop(const TMessageLoop&) = delete;
    TMessageLoop& operator=(const TMessageLoop&) = delete;

    TApplication& Application() const { return application_; }

    void AddTimer(TTimer* Timer);
    void RemoveTimer(TTimer* Timer);

    // Runs the loop until the application is terminated, then calls Done. On the desktop Run
    // returns after Done. In a browser, which cannot be kept waiting, the loop goes on in turns on
    // the page's timers and Run never returns: Done runs at the end of the last turn.
    void Run(const std::function<void()>& Done);
    // Waits until an event comes or a timer is due (in a browser, the events have come already
    // and nothing waits), then handles every pending event and every due timer. Stops handling as
    // soon as the application is terminated.
    void HandleMessage();
    // Handles the pending events and due timers without waiting.
    void ProcessMessages();

    // The loop's clock in microseconds.
    static uint64_t Now();
    // Starts or stops timers whose settings changed; returns the clock time at which the next
    // timer is due, or 0 when no timer runs.
    uint64_t EarliestDue();

  private:
    // Starts or stops timers whose settings changed; returns the earliest due time, or 0 when no
    // timer runs.
    uint64_t ArmTimers(uint64_t now);
    void FireDueTimers();
    void DispatchPendingEvents();
    void Dispatch(const union SDL_Event& event);
    // The form whose window on the display has this id; the main form for events of no window.
    TForm* FormOfWindow(uint32_t windowId) const;

    TApplication& application_;
    std::vector<TTimer*> timers_;
};
