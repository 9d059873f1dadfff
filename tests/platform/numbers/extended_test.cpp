#include "platform/numbers/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// The double forms are held to extended precision itself, so the tests need a long double of
// 64-bit significands (x87); elsewhere long double is another type and there is nothing to
// compare to. The double forms are the same IEEE operations on every machine.
bool HaveExtended() {
    return std::numeric_limits<long double>::digits == 64;
}

float ExtendedSum(double a, double b) {
    return static_cast<float>(static_cast<long double>(a) + static_cast<long double>(b));
}

// Same float, same bits: -0.0 is not 0.0 here, and NaNs match NaNs.
void ExpectSameFloat(float got, float want, const char* what, double a, double b) {
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << " " << a << " " << b;
        return;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
        << what << std::hexfloat << " a=" << a << " b=" << b << " got " << got << " want " << want;
}

TEST(SumToFloat, RoundsAsExtendedPrecisionWhereTwoRoundingsDiffer) {
    if (!HaveExtended()) GTEST_SKIP() << "long double is not extended precision here";
    const double halfUlp = std::ldexp(1.0, -24);  // half a float's step at 1
    struct Case {
        double a, b;
    };
    const Case cases[] = {
        // Just above a float's halfway point: extended precision rounds onto the halfway point
        // first and then to even (1.0); rounding once would go up.
        {1.0, halfUlp + std::ldexp(1.0, -70)},
        // Just below it, from the other side: extended rounds up onto it, then to even.
        {1.0 + 2 * halfUlp, halfUlp - std::ldexp(1.0, -70)},
        {-1.0, -(halfUlp + std::ldexp(1.0, -70))},
        // Within 64 bits: exact in extended precision, then one rounding.
        {1.0, halfUlp + std::ldexp(1.0, -60)},
        {1.0, halfUlp - std::ldexp(1.0, -60)},
        {320.0f, 0.0174520 * 22.6},
        // Exact halfway points: ties to even.
        {1.0, halfUlp},
        {1.0 + 2 * halfUlp, halfUlp},
        // Cancellation, zeros and signed zeros.
        {1.5, -1.5},
        {-0.0, -0.0},
        {0.0, -0.0},
        {std::ldexp(1.0, 40), -std::ldexp(1.0, 40) + std::ldexp(1.0, -20)},
        // Beyond float's range, infinities and NaN.
        {3.4e38, 3.4e38},
        {std::numeric_limits<double>::infinity(), 1.0},
        {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
        // An error below double's normal range.
        {1.0, std::ldexp(1.0, -1060)},
        {std::ldexp(1.0, -1000), std::ldexp(1.0, -1070)},
    };
    for (const Case& c : cases)
        ExpectSameFloat(ext::in_double::Sum(c.a, c.b), ExtendedSum(c.a, c.b), "case", c.a, c.b);
    // The first case is one where rounding once differs (it gives the float after 1), so the
    // cases tell the two apart.
    EXPECT_EQ(ExtendedSum(1.0, halfUlp + std::ldexp(1.0, -70)), 1.0f);
}

TEST(SumToFloat, MatchesExtendedPrecisionOnFloatsAndProductsOfFloats) {
    if (!HaveExtended()) GTEST_SKIP() << "long double is not extended precision here";
    std::mt19937_64 rng(20270103);
    // Floats of any exponent from 2^-40 to 2^40, either sign, with short and full significands.
    auto anyFloat = [&rng]() {
        const auto significand = static_cast<float>(rng() & 0xffffff) / 16777216.0f;
        const int exponent = static_cast<int>(rng() % 81) - 40;
        const float value = std::ldexp(significand + ((rng() & 3) == 0 ? 0.0f : 1.0f), exponent);
        return (rng() & 1) != 0 ? -value : value;
    };
    auto screenFloat = [&rng]() {  // positions and sizes as sprites have them
        return static_cast<float>(static_cast<int>(rng() % 4000) - 1000) /
                   ((rng() & 1) != 0 ? 1 : 4) -
               0.5f;
    };
    for (int i = 0; i < 2000000; ++i) {
        double a = 0, b = 0;
        switch (i % 4) {
            case 0:
                a = anyFloat();
                b = anyFloat();
                break;
            case 1:
                a = anyFloat();
                b = static_cast<double>(anyFloat()) * anyFloat();
                break;
            case 2:
                a = screenFloat();
                b = static_cast<double>(anyFloat()) * screenFloat();
                break;
            default: {
                const double x = anyFloat();
                const double y = anyFloat();
                a = x * x;
                b = y * y;
            }
        }
        const float got = ext::in_double::Sum(a, b);
        const float want = ExtendedSum(a, b);
        if (std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(want)) {
            ExpectSameFloat(got, want, "random", a, b);
            return;
        }
    }
}

TEST(HundredthToFloat, MatchesExtendedPrecisionOnWholeNumbers) {
    if (!HaveExtended()) GTEST_SKIP() << "long double is not extended precision here";
    auto check = [](int64_t n) {
        const float want = static_cast<float>(static_cast<long double>(n) / 100.0L);
        const float got = ext::in_double::Hundredth(n);
        if (std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(want)) return true;
        ADD_FAILURE() << "n=" << n << std::hexfloat << " got " << got << " want " << want;
        return false;
    };
    // Every whole number of the first few million, where sizes and scales lie.
    for (int64_t n = -3000000; n <= 3000000; ++n) {
        if (!check(n)) return;
    }
    // Around the end of the double path, and far beyond it.
    const int64_t edge = int64_t{100} << 21;
    std::mt19937_64 rng(7);
    for (int64_t d = -1000; d <= 1000; ++d) {
        if (!check(edge + d) || !check(-edge + d)) return;
    }
    for (int i = 0; i < 1000000; ++i) {
        if (!check(static_cast<int64_t>(rng() >> (rng() % 40)))) return;
    }
}

TEST(ScaledHundredthToFloat, MatchesExtendedPrecisionForScalesAndSizes) {
    if (!HaveExtended()) GTEST_SKIP() << "long double is not extended precision here";
    auto check = [](int32_t scale, float size) {
        const float want = static_cast<float>(static_cast<long double>(scale) * size / 100.0L);
        const float got = ext::in_double::ScaledHundredth(scale, size);
        if (std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(want)) return true;
        ADD_FAILURE() << "scale=" << scale << std::hexfloat << " size=" << size << " got " << got
                      << " want " << want;
        return false;
    };
    for (int32_t scale = -50; scale <= 1000; ++scale) {
        for (int32_t size = 0; size <= 1100; ++size) {
            if (!check(scale, static_cast<float>(size))) return;
        }
    }
    // Sizes that are not whole, huge scales and sizes, the ends of the range.
    const float odd[] = {0.5f,
                         1.25f,
                         33.3f,
                         -7.75f,
                         1e-30f,
                         16777216.0f,
                         3e38f,
                         -0.0f,
                         std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    const int32_t scales[] = {0, 1, 99, 100, 101, 12345, 1 << 30, INT32_MAX, INT32_MIN, -100};
    for (const float size : odd) {
        for (const int32_t scale : scales) {
            const float want = static_cast<float>(static_cast<long double>(scale) * size / 100.0L);
            ExpectSameFloat(ext::in_double::ScaledHundredth(scale, size), want, "odd", scale, size);
        }
    }
}

TEST(QuotientToFloat, MatchesExtendedPrecisionForPowersOfTwoAndOthers) {
    if (!HaveExtended()) GTEST_SKIP() << "long double is not extended precision here";
    const int32_t divisors[] = {1, 2, 64, 256, 1 << 30, 3, 100, 255, 1000, 0, -1, -64, INT32_MIN};
    const int32_t numerators[] = {0, 1, 7, 31, 255, 1000, -5, 123456789, INT32_MAX, INT32_MIN};
    for (const int32_t d : divisors) {
        for (const int32_t n : numerators) {
            const float want =
                static_cast<float>(static_cast<long double>(n) / static_cast<long double>(d));
            ExpectSameFloat(ext::in_double::Quotient(n, d), want, "quotient", n, d);
        }
    }
}

TEST(WholeDegrees, MatchesExtendedPrecisionNearHalvesAndAtTheAxes) {
    if (!HaveExtended()) GTEST_SKIP() << "long double is not extended precision here";
    auto want = [](double y, double x) {
        return static_cast<int32_t>(
            std::nearbyint(std::atan2(static_cast<long double>(y), x) * 57.29577951308232088L));
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 16.0, -16.0, 1e-30, inf, -inf};
    for (const double y : specials) {
        for (const double x : specials) {
            EXPECT_EQ(ext::in_double::WholeDegrees(y, x), want(y, x)) << y << " " << x;
        }
    }
    EXPECT_EQ(ext::in_double::WholeDegrees(std::nan(""), 1.0), want(std::nan(""), 1.0));
    // Points at and next to every half degree, where the rounding turns, and at sprite corners.
    for (int tenth = -3600; tenth <= 3600; tenth += 5) {
        const long double radians = tenth / 20.0L / 57.29577951308232088L;
        for (const double r : {1.0, 17.0, 300.0}) {
            const auto y = static_cast<double>(std::sin(radians) * r);
            const auto x = static_cast<double>(std::cos(radians) * r);
            for (const double dy : {0.0, 1e-15, -1e-15}) {
                const double yy = y + dy * r;
                ASSERT_EQ(ext::in_double::WholeDegrees(yy, x), want(yy, x)) << yy << " " << x;
                const auto fy = static_cast<float>(yy);
                const auto fx = static_cast<float>(x);
                ASSERT_EQ(ext::in_double::WholeDegrees(fy, fx), want(fy, fx)) << fy << " " << fx;
            }
        }
    }
    for (int h = 1; h <= 64; ++h) {
        for (int w = 1; w <= 64; ++w) {
            ASSERT_EQ(ext::in_double::WholeDegrees(h / 2.0, -w / 2.0), want(h / 2.0, -w / 2.0));
            ASSERT_EQ(ext::in_double::WholeDegrees(-h, w), want(-h, w));
        }
    }
}

}  // namespace
