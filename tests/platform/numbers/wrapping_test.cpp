#include "platform/numbers/wrapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct TWrapCase {
    int32_t a, b, sum, difference;
};

// Inside the range the results are the plain ones; past either end they come round the other.
constexpr TWrapCase kCases[] = {
    {3, 4, 7, -1},
    {-5, 2, -3, -7},
    {kMax, 1, kMin, kMax - 1},
    {kMin, -1, kMax, kMin + 1},
    {kMin, 1, kMin + 1, kMax},
    {kMax, kMax, -2, 0},
    {kMin, kMin, 0, 0},
    {0, kMin, kMin, kMin},
};

TEST(Wrapping, SumsAndDifferencesComeRoundAtTheEndsOfTheRange) {
    for (const TWrapCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(WrapAdd(c.a, c.b), c.sum);
        EXPECT_EQ(WrapSub(c.a, c.b), c.difference);
    }
}

}  // namespace
