#pragma once
// How many sprites the show can keep at the timer's rate: a controller over windows of ticks.
// Each window measures the share of a tick's time that the work of a tick took (drawing and
// moving, its load), the median over the window's ticks: a burst of the machine's other work
// that stretches a few ticks does not move it. While searching, the count is set from that load
// toward a target well under the whole tick, so the ticks keep the timer's rate; once a window's
// load lies near the target the count is found and held, and it is searched for again only when the
// load stays out of a wider band for several windows running (fewer when the ticks also fall
// clearly behind). Ticks that come late while their work keeps its share were held up by other
// programs: they stop the count from growing, but do not move a held one.
#include <cstddef>
#include <cstdint>
#include <vector>

class TTickPace {
  public:
    // Rate: the ticks a second the timer asks for. Window: ticks per measurement.
    TTickPace(double Rate, int32_t Window);

    // Records a tick that began at Seconds on a steady clock and whose work took Busy seconds.
    // True when it ends a window; then TicksPerSecond and Load hold that window's figures.
    bool Tick(double Seconds, double Busy);

    // The rate of the last complete window; 0 before the first.
    double TicksPerSecond() const { return ticksPerSecond_; }
    // The share of a tick's time (1 / Rate) its work took, the median of the last window's ticks.
    double Load() const { return load_; }
    // Did the last complete window keep the timer's pace?
    bool KeptPace() const;
    // Did it fall clearly behind?
    bool FellBehind() const;
    // Has the count been found, and is it being held?
    bool Settled() const { return settled_; }

    // Lets go of a held count: the next windows search again (the count was set by hand).
    void Search() {
        settled_ = false;
        strikes_ = 0;
    }

    // The count to keep after the last complete window, from Count sprites during it. Call it
    // once for each window that Tick ends.
    size_t Adjust(size_t Count);

  private:
    double rate_;
    int32_t window_;
    int32_t ticks_ = -1;  // ticks since the window began; -1 before the first tick
    double windowStart_ = 0;
    std::vector<double> busy_;  // the seconds of work of each tick of the window so far
    double ticksPerSecond_ = 0;
    double load_ = 0;
    bool settled_ = false;
    int32_t strikes_ = 0;  // windows running whose load left the band of a held count
};
