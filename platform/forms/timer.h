#pragma once
// TTimer: a periodic event on the user-interface thread. The message loop raises OnTimer every
// Interval milliseconds while the timer is Enabled and has a handler; a tick that comes while the
// loop is busy waits, and it never owes more than one.
#include <cstdint>

#include "platform/forms/component.h"
#include "platform/forms/events.h"
#include "platform/forms/timer_schedule.h"

class TApplication;

class TTimer : public TComponent, public TPeriodic {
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
    void Tick() override;
    // Interval while the timer is Enabled and has a handler, 0 otherwise.
    uint32_t Period() const override;

  private:
    TApplication& application_;
};
