// partivox-sums-bench: the 16 conserved sums of the benchmark's
// 1000-particle scenes per second, with the default threads, beside their
// straightforward loop and beside a displayed frame's ten steps.
//
//   partivox-sums-bench [--seconds S] [--only TEXT]
//
// S is the time spent on each figure (default 1); --only runs the scenes
// whose name contains TEXT.
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_scenes.h"
#include "sim/conserved_quantities.h"
#include "sim/time_step.h"

using namespace bench_scenes;

namespace {

// Calls per second of `work` over about `seconds`, the best of three thirds.
template <typename Work>
double callsPerSecond(Work work, double seconds) {
    double best = 0;
    for (int third = 0; third < 3; ++third) {
        const auto start = std::chrono::steady_clock::now();
        long calls = 0;
        std::chrono::duration<double> elapsed{};
        do {
            work();
            ++calls;
            elapsed = std::chrono::steady_clock::now() - start;
        } while (elapsed.count() < seconds / 3);
        best = std::max(best, calls / elapsed.count());
    }
    return best;
}

// What computing the sums at every displayed frame costs at "表示間隔" 10.
void conservedSums(const char* only, double seconds) {
    std::printf("conserved sums per second, default threads\n\n"
                "| scene | N | sums | straightforward sums | sums / straightforward | frames of 10 steps "
                "| frames with sums / without |\n|---|---|---|---|---|---|---|\n");
    for (const Scene& scene : scenes) {
        if (scene.particles < MaxParticles || !std::strstr(scene.name, only)) continue;
        buildScene(scene);
        omp_set_num_threads(omp_get_num_procs());
        float e[Conserved::Count];
        const double sums = callsPerSecond([&] { computeConservedQuantitiesInto(e); }, seconds);
        const double plain = callsPerSecond([&] { computeConservedQuantitiesReference(e); }, seconds);
        const double frames = callsPerSecond([] { for (int k = 0; k < 10; ++k) advanceStep(); }, seconds);
        std::printf("| %s | %d | %.1f | %.1f | %.1f | %.1f | %.1f %% |\n", scene.name, scene.particles, sums, plain,
                    sums / plain, frames, 100 / (1 + frames / sums));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const BenchOptions options = benchOptions(argc, argv);
    conservedSums(options.only, options.seconds);
    return 0;
}
