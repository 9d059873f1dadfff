#pragma once
// TTimer: a periodic event on the user-interface thread. The message loop raises OnTimer every
// Interval milliseconds while the timer is Enabled and has a handler; a tick that comes while the
// loop is busy waits, and it never owes more than one.
#include <cstdint>

#include "platform/forms/component.h"
#include "platform/forms/events.h"

class TMessageLoop;

class TTimer : public TComponent {
  public:
    // The timer runs in the message loop of the application that Owner belongs to.
    explicit TTimer(TComponent* Owner);
    ~TTimer() override;

    // Changes take effect at the loop's next turn; a new Interval or a switch on starts a new
    // period from then.
    uint32_t Interval = 1000;  // milliseconds; 0 stops the timer
    bool Enabled = true;
    TNotifyEvent OnTimer;

    // Raises OnTimer; an error that escapes it goes to the application's default report.
    void Tick();

  private:
    friend class TMessageLoop;
    TMessageLoop& loop_;
    // The loop's bookkeeping: the settings the current period was started with, and when it ends.
    bool running_ = false;
    uint32_t runningInterval_ = 0;
    uint64_t due_ = 0;  // microseconds of the loop's clock
};
