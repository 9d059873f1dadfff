#pragma once
// Float results of the original's extended-precision sums, quotients and angles (64-bit
// significands, then rounded to float). Where long double is x87's extended type its operations
// are the hardware's own and are used as they are. Elsewhere (WebAssembly, 64-bit ARM) long double
// is a 128-bit type done in library routines, tens of times slower than double, and a sprite
// costs some twenty such operations: there the forms of in_double below work in double wherever
// double gives the same float, which is all but the rarest operands, and fall back to long double
// otherwise. The tests hold those forms to x87's results.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ext {

inline constexpr bool kHardwareExtended = std::numeric_limits<long double>::digits == 64;

// The extended operations themselves.
namespace extended {

inline float Sum(double a, double b) {
    return static_cast<float>(static_cast<long double>(a) + static_cast<long double>(b));
}
inline float Hundredth(int64_t n) {
    return static_cast<float>(static_cast<long double>(n) / 100.0L);
}
inline float ScaledHundredth(int32_t scale, float size) {
    return static_cast<float>(static_cast<long double>(scale) * size / 100.0L);
}
inline float Quotient(int32_t n, int32_t d) {
    return static_cast<float>(static_cast<long double>(n) / static_cast<long double>(d));
}
// Radians to degrees.
inline constexpr long double kDegrees = 57.29577951308232088L;
inline int32_t WholeDegrees(double y, double x) {
    return static_cast<int32_t>(
        std::nearbyint(std::atan2(static_cast<long double>(y), x) * kDegrees));
}

}  // namespace extended

namespace in_double {

namespace detail {

inline constexpr int kExtendedBits = 64;  // significand bits of extended precision
inline constexpr int kDoubleFraction = 52;
inline constexpr int kDoubleBias = 1023;
inline constexpr uint64_t kFractionMask = (uint64_t{1} << kDoubleFraction) - 1;

inline int BiasedExponent(uint64_t bits) {
    return static_cast<int>((bits >> kDoubleFraction) & 0x7ff);
}

}  // namespace detail

// float(extended(a) + extended(b)) for doubles a and b taken as exact. The double sum s and its
// rounding error e (Knuth's two-sum) hold the exact sum; where it fits 64 bits the extended sum
// was exact and the float is that exact value rounded once, which double gives through rounding
// to odd (a double of 53 bits rounded to odd and then to float's 24 rounds as once). A sum that
// does not fit was rounded twice in extended precision, which only extended precision repeats.
inline float Sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    if (e == 0) return static_cast<float>(s);
    const auto sBits = std::bit_cast<uint64_t>(s);
    const auto eBits = std::bit_cast<uint64_t>(e);
    const int sExponent = detail::BiasedExponent(sBits);
    const int eExponent = detail::BiasedExponent(eBits);
    // Infinities and NaNs (s), and subnormal errors, go the long way.
    if (sExponent == 0x7ff || eExponent == 0 || std::isnan(e)) {
        return extended::Sum(a, b);
    }
    // The exact sum's top bit is at most s's; its lowest set bit is e's.
    const int lowest = eExponent + std::countr_zero((eBits & detail::kFractionMask) |
                                                    (uint64_t{1} << detail::kDoubleFraction));
    if (sExponent + detail::kDoubleFraction - lowest + 1 > detail::kExtendedBits) {
        return extended::Sum(a, b);
    }
    // Rounded to odd: of s and its neighbour towards the exact sum, the one with an odd last bit.
    if ((sBits & 1) == 0) {
        const bool away = std::signbit(e) == std::signbit(s);
        return static_cast<float>(std::bit_cast<double>(away ? sBits + 1 : sBits - 1));
    }
    return static_cast<float>(s);
}

// float(extended(n) / 100) for a whole number n. Unless 25 divides n the quotient's binary
// fraction repeats every 4 or 20 bits, so it never holds the run of 28 equal bits after the
// float's that would let double's rounding, or extended precision's, land on a float's halfway
// point and be rounded again the other way: below 2^21 every such bit lies in the repeating part,
// and each precision rounds to the float nearest the exact quotient. Where 25 divides n the
// quotient is exact in both.
inline float Hundredth(int64_t n) {
    constexpr int64_t kRepeating = int64_t{100} << 21;  // quotients below 2^21
    if (n > -kRepeating && n < kRepeating)
        return static_cast<float>(static_cast<double>(n) / 100.0);
    return extended::Hundredth(n);
}

// float(extended(scale) * size / 100) for a whole-numbered size: the product is a whole number,
// exact in double while it is small enough for the quotient above.
inline float ScaledHundredth(int32_t scale, float size) {
    constexpr double kRepeating = 100.0 * 2097152.0;
    const double product = static_cast<double>(scale) * size;
    if (std::fabs(product) < kRepeating && std::trunc(size) == size) {
        return static_cast<float>(product / 100.0);
    }
    return extended::ScaledHundredth(scale, size);
}

// float(extended(n) / d) for whole numbers n and d: exact in double where d is a power of two
// (and n fits 53 bits), the extended quotient otherwise.
inline float Quotient(int32_t n, int32_t d) {
    if (d > 0 && std::has_single_bit(static_cast<uint32_t>(d))) {
        return static_cast<float>(static_cast<double>(n) / d);
    }
    return extended::Quotient(n, d);
}

// Whole degrees of the angle of (x, y), halves to even. Worked in double the angle is off by far
// less than a billionth of a degree, so only an angle that close to halfway between two whole
// degrees is worked again in extended precision to round as it does there.
inline int32_t WholeDegrees(double y, double x) {
    constexpr double kNearHalf = 0.5 - 1e-9;
    const double degrees = std::atan2(y, x) * static_cast<double>(extended::kDegrees);
    const double whole = std::nearbyint(degrees);
    if (std::fabs(degrees - whole) < kNearHalf) return static_cast<int32_t>(whole);
    return extended::WholeDegrees(y, x);
}

}  // namespace in_double

// The forms to use: the hardware's where it has extended precision, in_double's elsewhere.
inline float SumToFloat(double a, double b) {
    return kHardwareExtended ? extended::Sum(a, b) : in_double::Sum(a, b);
}
inline float HundredthToFloat(int64_t n) {
    return kHardwareExtended ? extended::Hundredth(n) : in_double::Hundredth(n);
}
inline float ScaledHundredthToFloat(int32_t scale, float size) {
    return kHardwareExtended ? extended::ScaledHundredth(scale, size)
                             : in_double::ScaledHundredth(scale, size);
}
inline float QuotientToFloat(int32_t n, int32_t d) {
    return kHardwareExtended ? extended::Quotient(n, d) : in_double::Quotient(n, d);
}
inline int32_t WholeDegrees(double y, double x) {
    return kHardwareExtended ? extended::WholeDegrees(y, x) : in_double::WholeDegrees(y, x);
}

}  // namespace ext
