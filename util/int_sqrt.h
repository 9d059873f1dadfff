#pragma once
#include <cstdint>

// The largest R with R * R <= X, bit by bit in unsigned 32-bit arithmetic.
int32_t ISqrt(uint32_t X);

// Square root cut (not rounded) to two decimals above 1, to two significant digits from 1e-10 to
// 1, and 0 at or below 1e-10 (negative values included). Above 429496.7 (where X * 10000 no
// longer fits 32 bits) the root is cut to two decimals from an extended-precision root, so the
// function goes on past 655.35. A NaN gives NaN.
float FastSqrt(float X);
