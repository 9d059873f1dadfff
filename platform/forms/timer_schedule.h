#pragma once
// When a periodic timer is due next, and what the message loop keeps of each. Like the Windows
// timer it never owes more than one tick: ticks missed while the loop was busy fold into one.
#include <cstdint>

// A timer with period Interval that was due at Due fires at Now (Now >= Due). Its next tick is
// the first point of its period grid (Due + k x Interval) after Now. All in the same unit.
uint64_t NextDue(uint64_t Due, uint64_t Now, uint64_t Interval);

// Something the loop ticks periodically (TTimer).
class TPeriodic {
  public:
    virtual ~TPeriodic() = default;
    // The period in milliseconds while it should tick, 0 while it should not.
    virtual uint32_t Period() const = 0;
    virtual void Tick() = 0;

  private:
    friend class TMessageLoop;
    // The loop's bookkeeping: the period the current run was started with, and when it ends.
    bool running_ = false;
    uint32_t runningPeriod_ = 0;
    uint64_t due_ = 0;  // microseconds of the loop's clock
};
