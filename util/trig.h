#pragma once
// Trigonometry in whole degrees from a 91-entry sine table, and the arctangent in radians.
#include <array>
#include <cstdint>

// Sine of 0..90 degrees to six decimals, taken as listed (a few entries lie one millionth low).
extern const std::array<float, 91> SinTable;

// Exactly a table entry or its negation; never -0.0. Any Angle, negative ones included.
float SinDeg(int32_t Angle);
float CosDeg(int32_t Angle);
// The angle of the point (X, Y) in radians, -pi..pi, in extended precision. Y comes first.
long double ArcTan2(long double Y, long double X);
