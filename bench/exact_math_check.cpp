// partivox-exact-math-check: our exp, pow, expm1, tanh and cosh against this
// machine's C library, bit for bit, on far more random inputs than the test
// suite runs (drawn as tests/exact_math_inputs.h draws them, from other
// seeds), on every core. Prints each difference it finds (the first few per
// function), and a running count.
//
//   partivox-exact-math-check [INPUTS [FUNCTION]]
//
// INPUTS per function (default 10^9); FUNCTION one name (default all five).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/exact_math_inputs.h"

using namespace exact_math_inputs;

namespace {

constexpr long Chunk = 1 << 20;
constexpr long ReportEvery = 64 * Chunk;

struct Progress {
    std::atomic<long> nextChunk{0};
    std::atomic<long> done{0};
    std::atomic<long> differences{0};
    std::mutex printing;
};

// Chunk c of f's inputs; the test suite's seed is 25, these start far above.
void checkChunk(const Function& f, long c, long inputs, Progress& p) {
    std::uint64_t state = 0x5eed0000u + static_cast<std::uint64_t>(c) * 0x9e3779b97f4a7c15u;
    Differences found;
    const long end = std::min(inputs, (c + 1) * Chunk);
    for (long i = c * Chunk; i < end; ++i) {
        double x, y;
        drawInput(f, i, state, x, y);
        found.compare(f, x, y);
    }
    if (found.count == 0) return;
    const long before = p.differences.fetch_add(found.count);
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
                std::printf("%s: %ld random inputs, %ld differences (%.0f s)\n", f.name, done, p.differences.load(),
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
    const char* only = argc > 2 ? argv[2] : nullptr;
    if (!libraryIsTheFusedBuild())
        std::printf("warning: this machine's exp is not glibc's build with fused multiply-add, which ours "
                    "reproduce; differences are expected\n");
    for (const Function& f : functions)
        if (!only || std::strcmp(only, f.name) == 0) check(f, inputs);
}
