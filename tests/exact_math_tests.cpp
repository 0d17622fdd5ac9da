// Our exp, pow, expm1, tanh and cosh against this machine's C library, bit for
// bit, where that library is the build ours reproduce: Debian 12's glibc on
// a processor with fused multiply-add, no build deselected through
// GLIBC_TUNABLES. One step computed unfused changes only a few results in
// 10^7 random ones, so the inputs are many, plus a stored list where the
// library's builds with and without fused multiply-add disagree, and every
// edge of every path. Then the vector versions against the scalar ones on
// every instruction set. bench/exact_math_check.cpp runs 10^9 per function.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim/force_kernels.h"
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

#ifdef PARTIVOX_VECTOR_KERNELS
// The first input where the vector lanes of the instruction set in use
// differ from the scalar results, or "".
std::string firstLaneDifference(const Function& f, const std::vector<double>& x, const std::vector<double>& y,
                                const std::vector<double>& scalar) {
    std::vector<double> lanes(x.size());
    exactMathInLanes(f.lanes, x.data(), y.data(), lanes.data(), static_cast<long>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::memcmp(&scalar[i], &lanes[i], sizeof lanes[i]) == 0) continue;
        char line[200];
        std::snprintf(line, sizeof line, "%s(%a, %a): lanes of %s %a, scalar %a", f.name, x[i], y[i],
                      selectedForceKernelName(), lanes[i], scalar[i]);
        return line;
    }
    return "";
}

// On every instruction set the force kernels run on: where a fused step is
// one instruction on 10^7 inputs per function (one step left unfused changes
// a few results in 10^7); where it is std::fma lane by lane, ten times slower,
// on every tenth batch of them.
TEST(ExactMath, VectorLanesGiveTheScalarBitsOnEveryInstructionSet) {
    constexpr long Batch = 1 << 16;
    for (const Function& f : functions) {
        auto onEveryInstructionSet = [&](const std::vector<double>& x, const std::vector<double>& y, bool all) {
            std::vector<double> scalar(x.size());
            for (size_t i = 0; i < x.size(); ++i) scalar[i] = f.ours(x[i], y[i]);
            std::string difference;
            for (int kernel = 0; kernel < forceKernelCount() && difference.empty(); ++kernel) {
                useForceKernel(kernel);
                if (all || exactMathLanesFuse()) difference = firstLaneDifference(f, x, y, scalar);
            }
            useForceKernel(-1);
            return difference;
        };
        std::vector<double> x, y;
        for (size_t k = 0; k + 1 < f.listed.size(); k += 2) {
            x.push_back(f.listed[k]);
            y.push_back(f.listed[k + 1]);
        }
        ASSERT_EQ(onEveryInstructionSet(x, y, true), "");
        x.resize(Batch);
        y.resize(Batch);
        std::uint64_t state = 26;
        for (long start = 0; start < RandomInputs; start += Batch) {
            for (long i = 0; i < Batch; ++i) drawInput(f, start + i, state, x[i], y[i]);
            ASSERT_EQ(onEveryInstructionSet(x, y, start % (10 * Batch) == 0), "");
        }
    }
}
#endif

}  // namespace
