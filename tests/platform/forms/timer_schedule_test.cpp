// When a timer is due next: on its period grid, never owing more than one tick.
#include "platform/forms/timer_schedule.h"

#include <gtest/gtest.h>

namespace {

struct TDueCase {
    uint64_t Due, Now, Interval, Expected;
};

TEST(NextDue, StaysOnTheGridAndFoldsMissedTicks) {
    const TDueCase cases[] = {
        {10000, 10000, 10000, 20000},  // on time
        {10000, 10400, 10000, 20000},  // a little late: the next tick keeps its place
        {10000, 19999, 10000, 20000},
        {10000, 20000, 10000, 30000},  // one period late: the missed tick is this one
        {10000, 45000, 10000, 50000},  // three missed ticks fold into the one now running
        {10000, 9000, 10000, 10000},   // not due yet: unchanged
        {0, 0, 1, 1},
    };
    for (const TDueCase& c : cases) {
        EXPECT_EQ(NextDue(c.Due, c.Now, c.Interval), c.Expected)
            << "due " << c.Due << " now " << c.Now << " interval " << c.Interval;
    }
}

}  // namespace
