// computeRates without vector kernels: the straightforward loop, a block of
// particles at a time on the thread pool.
#include <algorithm>
#include <cstring>

#include "sim/force_kernels.h"
#include "sim/particle_threads.h"

namespace {

// Particles per block. Block b covers indices b*8 up to min(particleCount, b*8+8), so 20 particles
// give (20+7)/8 = 3 blocks, and the last one holds 4.
constexpr int BlockSize = 8;

// Copied by the thread pool for its helpers: the slots travel with it.
struct ScalarSettings {
    ForceSettings s;
    // Own copies of the slot arrays, so that the context the thread pool copies carries the slots
    // themselves and not only pointers to them.
    PotentialSlot externalSlots[PotentialSlotCount];
    PotentialSlot pairSlots[PotentialSlotCount];
};
static_assert(sizeof(ScalarSettings) <= MaxJobContext, "the thread pool copies the settings");

void scalarBlock(int block, const Particle* state, const void* context, void*, ParticleRate* rates) {
    const ScalarSettings& settings = *static_cast<const ScalarSettings*>(context);
    // The copied s still points at the slot arrays forceSettingsFromWorld gave, so the pointers
    // are turned to this context's copies.
    ForceSettings s = settings.s;
    s.externalSlots = settings.externalSlots;
    s.pairSlots = settings.pairSlots;
    const int end = std::min(s.particleCount, (block + 1) * BlockSize);
    for (int i = block * BlockSize; i < end; ++i) rates[i] = particleRate(state, i, s);
}

}  // namespace

void computeRates(const Particle* state, ParticleRate* rates) {
    ScalarSettings settings;
    settings.s = forceSettingsFromWorld();
    std::memcpy(settings.externalSlots, settings.s.externalSlots, sizeof settings.externalSlots);
    std::memcpy(settings.pairSlots, settings.s.pairSlots, sizeof settings.pairSlots);
    const int n = settings.s.particleCount;
    if (n <= 0) return;
    // Work estimate of n² pairs weighted by 20. For example, 100 particles give 200000, which
    // threadsForWork turns into 1 + 200000/20000 = 11 threads, capped by OpenMP's maximum.
    const int threads = threadsForWork(static_cast<double>(n) * n * 20);
    forEachBlock((n + BlockSize - 1) / BlockSize, threads, n, state, &settings, sizeof settings, scalarBlock, rates, n,
                 BlockSize);
}

// No vector kernels to choose from, so the count is 0 and useForceKernel does nothing.
int forceKernelCount() { return 0; }
const char* forceKernelName(int) { return "scalar loop"; }
void useForceKernel(int) {}
const char* selectedForceKernelName() { return "scalar loop"; }

void laneQuotients(const double* a, const double* b, double* quotients, int count) {
    for (int k = 0; k < count; ++k) quotients[k] = a[k] / b[k];
}
