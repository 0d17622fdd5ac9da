// partivox-exact-math-check: our exp, pow, expm1, tanh and cosh against this
// machine's C library, bit for bit, on far more random inputs than the test
// suite runs (drawn as tests/exact_math_inputs.h draws them, from other
// seeds), on every core; and the vector versions, in the lanes of one
// instruction set, against the scalar functions. Prints each difference it
// finds (the first few per function), and a running count.
//
//   partivox-exact-math-check [INPUTS [FUNCTION [INSTRUCTION_SET]]]
//
// INPUTS per function (default 10^9); FUNCTION one name (default all five,
// also "all"); INSTRUCTION_SET one of the force kernels' (default the best
// this processor runs, e.g. AVX2, SSE4, SCALAR).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/force_kernels.h"
#include "tests/exact_math_inputs.h"

using namespace exact_math_inputs;

namespace {

constexpr long Chunk = 1 << 20;
constexpr long ReportEvery = 64 * Chunk;

struct Progress {
    std::atomic<long> nextChunk{0};
    std::atomic<long> done{0};
    std::atomic<long> differences{0};      // scalar against the library
    std::atomic<long> laneDifferences{0};  // lanes against scalar
    std::mutex printing;
};

#ifdef PARTIVOX_VECTOR_KERNELS
// The inputs where the vector lanes differ from the scalar function.
long laneDifferences(const Function& f, const std::vector<double>& x, const std::vector<double>& y,
                     std::string& first) {
    std::vector<double> lanes(x.size());
    exactMathInLanes(f.lanes, x.data(), y.data(), lanes.data(), static_cast<long>(x.size()));
    long count = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double scalar = f.ours(x[i], y[i]);
        if (bitsOf(scalar) == bitsOf(lanes[i]) || ++count > 5) continue;
        char line[160];
        std::snprintf(line, sizeof line, "  %s(%a, %a): lanes %a, scalar %a\n", f.name, x[i], y[i], lanes[i], scalar);
        first += line;
    }
    return count;
}
#endif

const char* laneInstructionSet() {
#ifdef PARTIVOX_VECTOR_KERNELS
    return selectedForceKernelName();
#else
    return "no vector kernels";
#endif
}

// Chunk c of f's inputs; the test suite's seed is 25, these start far above.
void checkChunk(const Function& f, long c, long inputs, Progress& p) {
    std::uint64_t state = 0x5eed0000u + static_cast<std::uint64_t>(c) * 0x9e3779b97f4a7c15u;
    Differences found;
    const long end = std::min(inputs, (c + 1) * Chunk);
    std::vector<double> x(end - c * Chunk), y(x.size());
    for (long i = c * Chunk; i < end; ++i) {
        double& xi = x[i - c * Chunk];
        double& yi = y[i - c * Chunk];
        drawInput(f, i, state, xi, yi);
        found.compare(f, xi, yi);
    }
    long inLanes = 0;
#ifdef PARTIVOX_VECTOR_KERNELS
    inLanes = laneDifferences(f, x, y, found.first);
#endif
    if (found.count == 0 && inLanes == 0) return;
    const long before = p.differences.fetch_add(found.count) + p.laneDifferences.fetch_add(inLanes);
    std::lock_guard<std::mutex> lock(p.printing);
    if (before < 20) std::printf("%s", found.first.c_str());
}

void check(const Function& f, long inputs) {
    const auto start = std::chrono::steady_clock::now();
    Differences listed;
    for (size_t k = 0; k + 1 < f.listed.size(); k += 2) listed.compare(f, f.listed[k], f.listed[k + 1]);
    std::printf("%s: %zu listed inputs, %ld differences\n%s", f.name, f.listed.size() / 2, listed.count,
                listed.first.c_str());
    Progress p;
    auto work = [&] {
        for (long c; (c = p.nextChunk++) * Chunk < inputs;) {
            checkChunk(f, c, inputs, p);
            const long done = p.done += std::min(Chunk, inputs - c * Chunk);
            if (done % ReportEvery == 0 || done == inputs) {
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::lock_guard<std::mutex> lock(p.printing);
                std::printf("%s: %ld random inputs, %ld differences, %ld between the lanes of %s and scalar (%.0f s)\n",
                            f.name, done, p.differences.load(), p.laneDifferences.load(), laneInstructionSet(),
                            seconds);
                std::fflush(stdout);
            }
        }
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
    for (auto& t : threads) t = std::thread(work);
    for (auto& t : threads) t.join();
}

}  // namespace

int main(int argc, char** argv) {
    const long inputs = argc > 1 ? std::atol(argv[1]) : 1000000000;
    const char* only = argc > 2 && std::strcmp(argv[2], "all") != 0 ? argv[2] : nullptr;
#ifdef PARTIVOX_VECTOR_KERNELS
    for (int k = 0; argc > 3 && k < forceKernelCount(); ++k)
        if (std::strcmp(argv[3], forceKernelName(k)) == 0) useForceKernel(k);
    if (argc > 3 && std::strcmp(argv[3], selectedForceKernelName()) != 0) {
        std::fprintf(stderr, "partivox-exact-math-check: no instruction set %s here\n", argv[3]);
        return 2;
    }
#endif
    if (!libraryIsTheFusedBuild())
        std::printf("warning: this machine's exp is not glibc's build with fused multiply-add, which ours "
                    "reproduce; differences are expected\n");
    for (const Function& f : functions)
        if (!only || std::strcmp(only, f.name) == 0) check(f, inputs);
}
