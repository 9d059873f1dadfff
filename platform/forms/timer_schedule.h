#pragma once
// When a periodic timer is due next. Like the Windows timer it never owes more than one tick:
// ticks missed while the loop was busy fold into one.
#include <cstdint>

// A timer with period Interval that was due at Due fires at Now (Now >= Due). Its next tick is
// the first point of its period grid (Due + k x Interval) after Now. All in the same unit.
uint64_t NextDue(uint64_t Due, uint64_t Now, uint64_t Interval);
