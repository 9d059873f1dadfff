#include "tick_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr double Rate = 100;  // ticks a second
constexpr double Tick = 1 / Rate;
constexpr int32_t Window = 50;

TEST(TickPace, AWindowEndsEveryWindowTicksAfterTheFirstWithItsRateAndLoad) {
    TTickPace pace(Rate, Window);
    EXPECT_FALSE(pace.Tick(0.0, 0.004));  // starts the clock
    for (int i = 1; i < Window; ++i) EXPECT_FALSE(pace.Tick(i * Tick, 0.004)) << i;
    EXPECT_TRUE(pace.Tick(Window * Tick, 0.002));
    EXPECT_NEAR(pace.TicksPerSecond(), 100.0, 1e-9);
    EXPECT_NEAR(pace.Load(), 0.4, 1e-9) << "4 ms of every 10";
    // The second window takes a second: 50 ticks a second, each 2 ms of work (the tick that
    // ended the first window counts in the second).
    for (int i = 1; i < Window; ++i) EXPECT_FALSE(pace.Tick(0.5 + i * 0.02, 0.002)) << i;
    EXPECT_TRUE(pace.Tick(1.5, 0.002));
    EXPECT_NEAR(pace.TicksPerSecond(), 50.0, 1e-9);
    EXPECT_NEAR(pace.Load(), 0.2, 1e-9);
}

TEST(TickPace, NoCompleteWindowChangesNothing) {
    TTickPace pace(Rate, Window);
    for (int i = 0; i < Window; ++i) pace.Tick(i * Tick, 0.001);  // one tick short of a window
    EXPECT_EQ(pace.TicksPerSecond(), 0.0);
    EXPECT_FALSE(pace.KeptPace());
    EXPECT_FALSE(pace.FellBehind());
    EXPECT_EQ(pace.Adjust(300), 300u);
}

// The show on a simulated machine: a tick's work costs Fixed seconds plus PerSprite for each
// sprite, times a factor drawn evenly from 1 - Noise to 1 + Noise for each tick (the machine's
// other work). The timer asks for a tick every 10 ms and, like a real one, never queues more
// than one: a tick whose work ran past the next one's time is followed at once.
struct TMachine {
    double Fixed;
    double PerSprite;
    double Noise;
};

struct TWindowSeen {
    double Seconds;  // when the window ended
    double TicksPerSecond;
    size_t Count;  // the count after the window
    bool Settled;
};

class TShowSimulation {
  public:
    TShowSimulation(size_t Count, uint32_t Seed) : count_(Count), random_(Seed) {}

    // Runs the show until Until seconds, on Machine(t) at time t.
    void Run(double Until, const std::function<TMachine(double)>& Machine) {
        while (clock_ < Until) {
            const TMachine m = Machine(clock_);
            const double busy = (m.Fixed + m.PerSprite * static_cast<double>(count_)) *
                                (1 + m.Noise * (2 * Uniform() - 1));
            const double start = clock_;
            if (pace_.Tick(start, busy)) {
                count_ = pace_.Adjust(count_);
                Seen.push_back({start, pace_.TicksPerSecond(), count_, pace_.Settled()});
            }
            due_ += Tick;
            clock_ = std::max(due_, start + busy);
            due_ = clock_;
        }
    }

    std::vector<TWindowSeen> Seen;

  private:
    double Uniform() {
        random_ = random_ * 1664525u + 1013904223u;
        return (random_ >> 8) / 16777216.0;
    }

    TTickPace pace_{Rate, Window};
    size_t count_;
    uint32_t random_;
    double clock_ = 0;
    double due_ = 0;
};

// The count the machine keeps at a load of L: the work of a tick is L of its 10 ms.
size_t CountAtLoad(const TMachine& m, double L) {
    return static_cast<size_t>((L * Tick - m.Fixed) / m.PerSprite);
}

TEST(TickPace, TheCountIsFoundWithoutLosingTicksAndThenHeldSteady) {
    struct Case {
        const char* name;
        TMachine machine;
        size_t start;
    };
    const Case cases[] = {
        {"a fast machine, idle", {0.0005, 0.2e-6, 0.0}, 100},
        {"a fast machine, busy with other work", {0.0005, 0.2e-6, 0.4}, 100},
        {"a slow machine", {0.001, 20e-6, 0.3}, 100},
        {"a slow machine, started with too many", {0.001, 20e-6, 0.3}, 5000},
        {"most of the tick fixed", {0.004, 2e-6, 0.3}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShowSimulation show(c.start, 7);
        show.Run(60, [&c](double) { return c.machine; });
        ASSERT_GT(show.Seen.size(), 100u);
        // Found within 10 s, keeping the timer's rate all the while.
        const auto found = std::find_if(show.Seen.begin(), show.Seen.end(),
                                        [](const TWindowSeen& w) { return w.Settled; });
        ASSERT_NE(found, show.Seen.end());
        EXPECT_LT(found->Seconds, 10.0);
        for (size_t i = 0; i < show.Seen.size(); ++i) {
            // Too many at the start costs the first window, and the next, which begins with the
            // first window's last tick.
            if (c.start > 1000 && i < 2) continue;
            EXPECT_GE(show.Seen[i].TicksPerSecond, 97.0)
                << "at " << show.Seen[i].Seconds << " s, " << show.Seen[i].Count;
        }
        // Then held: no window from there to the end changes it by more than 10 %, and it lies
        // where the work takes about half to three quarters of a tick.
        const size_t held = found->Count;
        EXPECT_GE(held, CountAtLoad(c.machine, 0.45));
        EXPECT_LE(held, CountAtLoad(c.machine, 0.80));
        for (auto w = found; w != show.Seen.end(); ++w) {
            EXPECT_GE(w->Count * 10, held * 9) << "at " << w->Seconds << " s";
            EXPECT_LE(w->Count * 10, held * 11) << "at " << w->Seconds << " s";
        }
    }
}

TEST(TickPace, AMachineThatSlowsDownOrSpeedsUpForGoodIsFollowed) {
    const TMachine normal{0.0005, 2e-6, 0.3};
    struct Case {
        const char* name;
        double factor;  // the cost of the work from 30 s on
    };
    for (const Case& c : {Case{"twice as slow", 2.0}, Case{"twice as fast", 0.5}}) {
        SCOPED_TRACE(c.name);
        TShowSimulation show(100, 11);
        const TMachine changed{normal.Fixed * c.factor, normal.PerSprite * c.factor, normal.Noise};
        show.Run(60, [&](double t) { return t < 30 ? normal : changed; });
        // Within 5 s of the change the count is held again, for the changed machine.
        const TWindowSeen& last = show.Seen.back();
        EXPECT_TRUE(last.Settled);
        EXPECT_GE(last.Count, CountAtLoad(changed, 0.45));
        EXPECT_LE(last.Count, CountAtLoad(changed, 0.80));
        for (const TWindowSeen& w : show.Seen) {
            if (w.Seconds > 35) {
                EXPECT_GE(w.TicksPerSecond, 97.0) << "at " << w.Seconds << " s";
                EXPECT_EQ(w.Count, last.Count) << "at " << w.Seconds << " s";
            }
        }
    }
}

TEST(TickPace, AHeldCountIsSearchedForAgainWhenTheTicksFallBehindForASecond) {
    TTickPace pace(Rate, Window);
    double t = 0;
    const auto window = [&](double interval, double busy) {
        for (int i = 0; i < Window; ++i) {
            pace.Tick(t, busy);
            t += interval;
        }
    };
    pace.Tick(t, 0.006);
    window(Tick, 0.006);  // 60 % of a tick: found
    EXPECT_EQ(pace.Adjust(1000), 1000u);
    EXPECT_TRUE(pace.Settled());
    window(Tick, 0.003);  // a window out of the band is not enough to move a held count
    EXPECT_EQ(pace.Adjust(1000), 1000u);
    window(Tick, 0.006);
    EXPECT_EQ(pace.Adjust(1000), 1000u);
    // Fallen to 50 ticks a second, the work 190 % of a tick: half a second of it could be the
    // machine's other work, a second of it is not.
    window(0.02, 0.019);
    EXPECT_EQ(pace.Adjust(1000), 1000u);
    EXPECT_TRUE(pace.Settled());
    window(0.02, 0.019);
    const size_t next = pace.Adjust(1000);
    EXPECT_FALSE(pace.Settled());
    const double load = 0.019 * Rate;
    EXPECT_NEAR(pace.Load(), load, 1e-9);
    EXPECT_NEAR(static_cast<double>(next), 1000 * 0.6 / load, 1.0) << "scaled to 60 % at once";
}

}  // namespace
