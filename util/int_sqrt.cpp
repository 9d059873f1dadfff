/*
 * Takes roots through integers: FastSqrt scales its argument by a power of 100, rounds it, takes
 * the floor root and divides by the matching power of 10. Above 1 CutAboveOne does this with a
 * fixed scale, turning to long double past 32 bits.
 */
#include "util/int_sqrt.h"

#include <cmath>
#include <cstdint>

#include "platform/numbers/extended.h"

int32_t ISqrt(uint32_t X) {
    uint32_t r = 0;
    uint32_t c = X;
    if (X >= (1u << 30)) {
        r = 1u << 15;
        c = X - (1u << 30);
    }
    // Throughout, c is X - r * r, and t is what setting bit n - 1 in r adds to the square.
    for (uint32_t n = 15; n >= 2; --n) {
        const uint32_t t = (r << n) + (1u << (2 * n - 2));
        if (t <= c) {
            r += 1u << (n - 1);
            c -= t;
        }
    }
    if (2 * r + 1 <= c) ++r;
    return static_cast<int32_t>(r);
}

namespace {

constexpr long double kThreshold = 1e-10L;
constexpr long double kFits32 = 4294967296.0L;

// Halves to even, in the default rounding mode.
long double RoundHalfEven(long double v) {
    return std::nearbyint(v);
}

float CutAboveOne(float X) {
    // X * 10000 is exact in double (34 significant bits), so it rounds as in extended precision.
    const double hundredths = std::nearbyint(static_cast<double>(X) * 10000.0);
    if (hundredths < static_cast<double>(kFits32)) {
        return ext::HundredthToFloat(ISqrt(static_cast<uint32_t>(hundredths)));
    }
    const long double scaled = RoundHalfEven(static_cast<long double>(X) * 10000.0L);
    if (std::isinf(scaled)) return X;
    // Beyond 32 bits: the floor of the root of the scaled value, exact while it fits 64 bits.
    if (scaled < kFits32 * kFits32) {
        const auto s = static_cast<uint64_t>(scaled);
        // The floating root may be off by rounding; the loops settle it in 128 bits, as root + 1
        // squared can pass 64.
        auto root = static_cast<uint64_t>(std::sqrt(scaled));
        using u128 = unsigned __int128;
        while (static_cast<u128>(root) * root > s) --root;
        while (static_cast<u128>(root + 1) * (root + 1) <= s) ++root;
        return static_cast<float>(static_cast<long double>(root) / 100.0L);
    }
    return static_cast<float>(std::floor(std::sqrt(scaled)) / 100.0L);
}

}  // namespace

float FastSqrt(float X) {
    if (std::isnan(X)) return X;
    if (X > 1.0f) return CutAboveOne(X);
    if (static_cast<long double>(X) <= kThreshold) return 0.0f;
    // Scaling to at least 100 leaves a two-digit root: 0.5 becomes 5000 with d = 100, root 70,
    // result 0.70.
    float y = X;
    long double d = 1.0L;
    while (y < 100.0f) {
        y = static_cast<float>(static_cast<long double>(y) * 100.0L);
        d *= 10.0L;
    }
    const auto root = ISqrt(static_cast<uint32_t>(RoundHalfEven(y)));
    return static_cast<float>(root / d);
}
