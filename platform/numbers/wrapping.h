#pragma once
// Platform floor, the one layer app, gfx, util, forms and windows all reach: 32-bit sums that wrap.
#include <cstdint>

// a + b on 32 bits, wrapping past the ends of the range as the original integer sums did
// instead of overflowing.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// a - b on 32 bits, wrapping likewise.
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
