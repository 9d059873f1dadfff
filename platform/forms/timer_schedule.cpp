/*
 * Skips missed periods by division: due 100, interval 30, now 170 gives 190.
 */
#include "platform/forms/timer_schedule.h"

uint64_t NextDue(uint64_t Due, uint64_t Now, uint64_t Interval) {
    if (Interval == 0) return Now;
    if (Now < Due) return Due;
    return Due + ((Now - Due) / Interval + 1) * Interval;
}
