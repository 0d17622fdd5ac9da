#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "sim/float_sum.h"
#include "sim/force_kernels.h"

namespace {

struct Stream {
    const char* name;
    float start;
    std::vector<double> terms;
};

std::vector<Stream> streams() {
    std::mt19937_64 random(2026);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto series = [&](int count, const std::function<double(int)>& term) {
        std::vector<double> t(count);
        for (int k = 0; k < count; ++k) t[k] = term(k);
        return t;
    };
    const double U = 0x1p-23;  // the float grid of [1, 2)
    return {
        {"magnitudes from 2^-30 to 2^30, starting at zero", 0,
         series(20000, [&](int) { return uniform(-1, 1) * std::ldexp(1.0, static_cast<int>(uniform(-30, 30))); })},
        {"pair energies of alternating charges, hovering around zero", 0,
         series(20000, [&](int k) { return (k % 2 ? 10 : -10) / uniform(3, 600); })},
        {"far from the binade's edges, every part taken whole", 1000,
         series(20000, [&](int) { return uniform(-0.01, 0.01); })},
        // Half a unit ties the float rounding, which goes to an even sum:
        // odd and even sums alternate through whole units.
        {"ties of the float rounding", 1,
         series(4000, [&](int k) { return k % 3 == 0 ? U : (k % 2 ? 0.5 : -0.5) * U; })},
        // The double sum already rounds 1 + 2^-24 + 2^-78 to the tie.
        {"a double rounding onto a tie", 1,
         series(4000, [&](int k) { return k % 2 ? U * (0.5 + 0x1p-55) : -U * (0.5 - 0x1p-57); })},
        // 1 + U - 1.375 U is nearer 1 - U/2 on the finer grid below 1.
        {"one unit above the lower edge, then below it", 1 + U,
         series(4000, [&](int k) { return k % 4 == 0 ? -1.375 * U : k % 4 == 2 ? 1.375 * U : U * (k % 3); })},
        {"the same below zero", -1 - static_cast<float>(U),
         series(4000, [&](int k) { return k % 4 == 0 ? 1.375 * U : k % 4 == 2 ? -1.375 * U : -U * (k % 3); })},
        // From 1 a term above a quarter of the binade would take the anchor
        // 1.5 across 2, onto a coarser grid.
        {"terms from a quarter to a half of the sum", 1,
         series(4000, [&](int k) { return (k % 2 ? 1 : -1) * (0.5 + 3 * 0x1p-25 - (k % 5) * 0x1p-3); })},
        {"to infinity and to NaN", FLT_MAX / 2,
         series(300, [&](int k) { return k == 100 ? 1e39 : k == 200 ? -HUGE_VAL : k == 250 ? NAN : 1e30; })},
        {"signed zeros and subnormal sums", -0.0f,
         series(3000, [&](int k) { return k % 7 == 0 ? -0.0 : k % 5 == 0 ? 0.0 : (k % 2 ? 1 : -1) * 1e-45 * (k % 3); })},
    };
}

// The float sum walks in whole units of the float grid through measured
// steps: every stream must end in the plain loop's bits, on every
// instruction set.
TEST(FloatSum, AddsInOrderWithThePlainLoopsBits) {
    for (const Stream& stream : streams()) {
        float plain = stream.start;
        for (double t : stream.terms) plain += t;
        for (int kernel = 0; kernel < std::max(1, forceKernelCount()); ++kernel) {
            if (forceKernelCount() > 0) useForceKernel(kernel);
            float fast = stream.start;
            addToFloatInOrder(fast, stream.terms.data(), static_cast<long>(stream.terms.size()));
            EXPECT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0)
                << stream.name << " on " << selectedForceKernelName() << ": " << fast << " against " << plain;
        }
        useForceKernel(-1);
    }
}

}  // namespace
