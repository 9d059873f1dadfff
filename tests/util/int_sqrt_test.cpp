/*
 * Checks ISqrt, the whole-number root of a 32-bit value, against chosen edges and against its
 * definition, and FastSqrt, which cuts a float root instead of rounding it, against exact expected
 * floats.
 */
#include "util/int_sqrt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

TEST(ISqrt, IsTheFloorOfTheRootAcrossTheRange) {
    struct Case {
        uint32_t x;
        int32_t root;
    };
    // The cases sit on both sides of perfect squares. 4294836225 is 65535 squared, so one less
    // must give 65534, and UINT32_MAX still gives 65535.
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {3, 1},
        {4, 2},
        {8, 2},
        {9, 3},
        {(1u << 30) - 1, 32767},
        {1u << 30, 32768},
        {4294836225u, 65535},
        {4294836224u, 65534},
        {UINT32_MAX, 65535},
    };
    for (const Case& c : cases) EXPECT_EQ(ISqrt(c.x), c.root) << c.x;
}

TEST(ISqrt, AgreesWithTheDefinitionOnRandomArguments) {
    std::mt19937 rng(1234);
    for (int i = 0; i < 100000; ++i) {
        const uint32_t x = rng();
        // Squares are taken in 64 bits because for r = 65535 the upper bound is 65536 squared,
        // which is one more than 32 bits can hold.
        const uint64_t r = static_cast<uint64_t>(ISqrt(x));
        ASSERT_LE(r * r, x);
        ASSERT_GT((r + 1) * (r + 1), x);
    }
}

TEST(FastSqrt, CutsToTwoDecimalsOrTwoDigits) {
    struct Case {
        float x;
        float expected;
    };
    // Cutting shows at 0.5, whose root 0.7071 becomes 0.7, and at 1152, whose root 33.941 becomes
    // 33.94. Negative arguments give 0.
    const Case cases[] = {
        {0.0f, 0.0f},
        {-1.0f, 0.0f},
        {-1e30f, 0.0f},
        {5e-11f, 0.0f},
        {0.02f, 0.14f},
        {0.25f, 0.5f},
        {0.5f, 0.7f},
        {0.99f, 0.99f},
        {1.0f, 1.0f},
        {1.5f, 1.22f},
        {2.0f, 1.41f},
        {4.0f, 2.0f},
        {1152.0f, 33.94f},
        {1e-10f, 0.00001f},
        // The largest squared corner distance still inside the 32-bit range.
        {429496.0f, 655.35f},
    };
    for (const Case& c : cases) EXPECT_EQ(FastSqrt(c.x), c.expected) << c.x;
}

TEST(FastSqrt, GoesOnPastTheThirtyTwoBitRange) {
    // X * 10000 no longer fits 32 bits here; the root is still cut to two decimals.
    EXPECT_EQ(FastSqrt(1e6f), 1000.0f);
    EXPECT_EQ(FastSqrt(2e6f), 1414.21f);
    EXPECT_EQ(FastSqrt(1e20f), 1e10f);
    EXPECT_TRUE(std::isinf(FastSqrt(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(FastSqrt(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
