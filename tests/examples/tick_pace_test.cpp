#include "tick_pace.h"

#include <gtest/gtest.h>

namespace {

// Ticks Interval seconds apart; the rate of the first complete window of 25.
TTickPace TickEvenly(double Interval, int32_t Ticks) {
    TTickPace pace(100, 25);
    for (int32_t i = 0; i < Ticks; ++i) pace.Tick(i * Interval);
    return pace;
}

TEST(TickPace, AWindowEndsEveryWindowTicksAfterTheFirst) {
    TTickPace pace(100, 25);
    EXPECT_FALSE(pace.Tick(0.0));  // starts the clock
    for (int i = 1; i < 25; ++i) EXPECT_FALSE(pace.Tick(i * 0.01)) << i;
    EXPECT_TRUE(pace.Tick(0.25));
    EXPECT_NEAR(pace.TicksPerSecond(), 100.0, 1e-9);
    for (int i = 26; i < 50; ++i) EXPECT_FALSE(pace.Tick(i * 0.01)) << i;
    EXPECT_TRUE(pace.Tick(0.75));  // the second window took 0.5 s
    EXPECT_NEAR(pace.TicksPerSecond(), 50.0, 1e-9);
}

TEST(TickPace, NoCompleteWindowChangesNothing) {
    const TTickPace pace = TickEvenly(0.01, 25);  // one tick short of a window
    EXPECT_EQ(pace.TicksPerSecond(), 0.0);
    EXPECT_FALSE(pace.KeptPace());
    EXPECT_FALSE(pace.FellBehind());
    EXPECT_EQ(pace.Adjust(300), 300u);
}

TEST(TickPace, CountFollowsTheRate) {
    struct Case {
        double interval;  // seconds between ticks
        size_t count;
        size_t expected;
    };
    const Case cases[] = {
        {0.010, 400, 500},                       // kept pace: a quarter more
        {0.010, 20, 36},                         // kept pace: at least 16 more
        {0.010, 0, 16},     {0.0102, 400, 500},  // 98 a second still keeps pace
        {0.0105, 400, 400},                      // 95 a second: neither kept nor behind
        {0.020, 400, 190},                       // 50 a second: half of 95 %
        {0.100, 400, 38},                        // 10 a second
        {0.015, 1, 0},                           // behind: always at least one less
        {0.015, 0, 0},
    };
    for (const Case& c : cases) {
        const TTickPace pace = TickEvenly(c.interval, 26);
        EXPECT_EQ(pace.Adjust(c.count), c.expected)
            << "interval " << c.interval << " count " << c.count;
    }
}

}  // namespace
