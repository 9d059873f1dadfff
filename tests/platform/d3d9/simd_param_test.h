#pragma once
// Tests run once per instruction set of the span routines: the set is chosen for the test and the
// previous one restored after it; a set the CPU lacks skips the test.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d9/software_hooks.h"

class SimdParamTest : public ::testing::TestWithParam<TSoftwareSimd> {
  protected:
    void SetUp() override {
        previous_ = GetSoftwareSimd();
        if (!SetSoftwareSimd(GetParam())) GTEST_SKIP() << "this CPU lacks the instruction set";
    }
    void TearDown() override { SetSoftwareSimd(previous_); }

  private:
    TSoftwareSimd previous_ = TSoftwareSimd::Scalar;
};

// Every instruction set, and the name of each in the test's name.
inline auto AllSimd() {
    return ::testing::Values(TSoftwareSimd::Scalar, TSoftwareSimd::Sse2, TSoftwareSimd::Avx2,
                             TSoftwareSimd::Avx512);
}
inline std::string SimdName(const ::testing::TestParamInfo<TSoftwareSimd>& info) {
    switch (info.param) {
        case TSoftwareSimd::Scalar:
            return "Scalar";
        case TSoftwareSimd::Sse2:
            return "Sse2";
        case TSoftwareSimd::Avx2:
            return "Avx2";
        default:
            return "Avx512";
    }
}
