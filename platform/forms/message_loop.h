#pragma once
// The one message loop of the user-interface thread: events of the display (keys, closing a
// window) and the ticks of the timers, handled one at a time.
#include <cstdint>
#include <vector>

class TTimer;
class TForm;

class TMessageLoop {
public:
    static TMessageLoop& Instance();

    void AddTimer(TTimer* Timer);
    void RemoveTimer(TTimer* Timer);

    // Waits until an event comes or a timer is due, then handles every pending event and every
    // due timer. Stops handling as soon as the application is terminated.
    void HandleMessage();
    // Handles the pending events and due timers without waiting.
    void ProcessMessages();

    // The loop's clock in microseconds.
    static uint64_t Now();

private:
    TMessageLoop() = default;
    // Starts or stops timers whose settings changed; returns the earliest due time, or 0 when no
    // timer runs.
    uint64_t ArmTimers(uint64_t now);
    void FireDueTimers();
    void DispatchPendingEvents();

    std::vector<TTimer*> timers_;
};
