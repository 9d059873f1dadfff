#pragma once
// How many sprites the show can keep: the timer's ticks are watched in windows of a few ticks;
// a window whose ticks came at the timer's rate lets the count grow, one whose ticks fell behind
// makes it shrink in proportion, and one in between keeps it.
#include <cstddef>
#include <cstdint>

class TTickPace {
  public:
    // Rate: the ticks a second the timer asks for. Window: ticks per measurement.
    TTickPace(double Rate, int32_t Window);

    // Records a tick at Seconds on a steady clock. True when it ends a window; then
    // TicksPerSecond holds that window's rate.
    bool Tick(double Seconds);

    // The rate of the last complete window; 0 before the first.
    double TicksPerSecond() const { return ticksPerSecond_; }
    // Did the last complete window keep the timer's pace?
    bool KeptPace() const;
    // Did it fall clearly behind?
    bool FellBehind() const;

    // The count to keep after the last complete window, from Count sprites during it.
    size_t Adjust(size_t Count) const;

  private:
    double rate_;
    int32_t window_;
    int32_t ticks_ = -1;  // ticks since the window began; -1 before the first tick
    double windowStart_ = 0;
    double ticksPerSecond_ = 0;
};
