// Our exp, pow, expm1, tanh and cosh against this machine's C library, bit for
// bit, where that library is the build ours reproduce: Debian 12's glibc on
// a processor with fused multiply-add, no build deselected through
// GLIBC_TUNABLES. One step computed unfused changes only a few results in
// 10^7 random ones, so the inputs are many, plus a stored list where the
// library's builds with and without fused multiply-add disagree, and every
// edge of every path. bench/exact_math_check.cpp runs 10^9 per function.
#include <gtest/gtest.h>

#include "tests/exact_math_inputs.h"

namespace {

// The sanitized build runs the same inputs a hundred times slower.
#ifdef __SANITIZE_ADDRESS__
constexpr long RandomInputs = 100000;
#else
constexpr long RandomInputs = 10000000;
#endif

using namespace exact_math_inputs;

TEST(ExactMath, EveryFunctionGivesTheLibrarysFusedBuildsBits) {
    if (!libraryIsTheFusedBuild())
        GTEST_SKIP() << "this machine's exp is not glibc's build with fused multiply-add, which ours reproduce";
    for (const Function& f : functions) {
        Differences listed, random;
        for (size_t k = 0; k + 1 < f.listed.size(); k += 2) listed.compare(f, f.listed[k], f.listed[k + 1]);
        std::uint64_t state = 25;
        for (long i = 0; i < RandomInputs; ++i) {
            double x, y;
            drawInput(f, i, state, x, y);
            random.compare(f, x, y);
        }
        EXPECT_EQ(listed.count, 0) << f.name << ", listed inputs:\n" << listed.first;
        EXPECT_EQ(random.count, 0) << f.name << ", random inputs:\n" << random.first;
    }
}

}  // namespace
