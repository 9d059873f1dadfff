/*
 * Checks that AllocZero returns zeroed memory, a null pointer for size zero, and throws
 * std::bad_alloc for a negative size.
 */
#include "util/memory.h"

#include <gtest/gtest.h>

#include <new>

namespace {

TEST(AllocZero, GivesZeroedBlocksAndNilForZero) {
    EXPECT_EQ(AllocZero(0), nullptr);
    auto* block = static_cast<unsigned char*>(AllocZero(12));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(block[i], 0) << i;
    FreeMem(block);
}

TEST(AllocZero, RaisesWhenTheBlockCannotBeHad) {
    EXPECT_THROW(AllocZero(-1), std::bad_alloc);
}

}  // namespace
