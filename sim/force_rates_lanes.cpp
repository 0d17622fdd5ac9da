// The entry of the force computation in vector lanes: it decides how a call
// runs (the wavefront or every block alone, on which threads), hands the
// blocks to the thread pool, and dispatches to the best instruction set the
// processor has, chosen at the first call. The code for every instruction
// set lives in sim/force_lanes_*-inl.h: a block in lanes, the Coulomb term,
// the pair slots, a block's sums, a tile's, the table of variants and the
// wavefront's rows; the settings and the scheduling are plain C++
// (sim/force_lane_settings.h, sim/force_schedule.h).
//
// Per particle the kernels perform exactly the reference's operations in the
// reference's order (sim/force_rates.cpp, sim/potentials.h): the one-body
// terms by the reference's own code, then for j = 0 .. N-1 ascending the
// Coulomb term and the pair slots 0 .. 9, every product, quotient and square
// root rounded as the reference rounds it, our own exp, tanh, cosh and pow
// (sim/exact_math.h) in lanes, which give the scalar functions' bits. So
// every lane gives the reference's bits, on every instruction set, in any
// lane, block or thread.
//
// The one liberty is how a quotient is obtained: with a fused multiply-add,
// a * (1/b) corrected once by its exact remainder is the correctly rounded
// a / b (Markstein), as long as no step comes near the subnormal or the
// overflow range. In the Coulomb-only loop one true division per pair (1/b,
// with b = r^3 or a^3) serves both components, and 1/m one particle's whole
// sum, when every input lies in a range that keeps all steps far from those
// limits (coulombRangeIsSafe); the slots divide by their constants through
// reciprocals taken once per call, and by masses through 1/m, where divisor
// and numerators are in range (sim/force_lanes_quotients-inl.h). Otherwise,
// and on instruction sets without a fused multiply-add, the kernel divides.
//
// The other liberty: values a pair shares with its mirror (r, the Coulomb
// quotients, the slots' values and gradients) are computed once for both,
// which gives the same bits (see sim/force_lanes_tile-inl.h); each particle
// still takes its terms for ascending j.

#include <cstdint>

#include "sim/exact_math.h"
#include "sim/force_kernels.h"
#include "sim/force_lane_settings.h"
#include "sim/force_schedule.h"
#include "sim/particle_threads.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sim/force_rates_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "sim/force_lanes_coulomb-inl.h"
#include "sim/force_lanes_variants-inl.h"
#include "sim/force_lanes_wavefront-inl.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Below this many blocks the pairs a wavefront shares do not pay for its
// bookkeeping (measured: 10 particles were 8 % slower through it).
constexpr int WavefrontFromBlocks = 4;

void computeBlock(int block, const Particle* state, const void* context, void* scratch, ParticleRate* rates) {
    const LaneSettings& L = *static_cast<const LaneSettings*>(context);
    if (scratch == nullptr || !L.wavefront) return computeAlone(block, state, L, rates);
    computeRow(block, state, L, *static_cast<Wavefront*>(scratch), rates);
}

// Whether the wavefront pays, as measured (bench/README.md): not below four
// blocks, where its bookkeeping costs more than the pairs it shares; and for
// the Coulomb term alone only on one thread, since across cores the running
// sums of every column change cores at every tile, which costs more than the
// tile's work.
bool wavefrontPays(const LaneSettings& L, int blocks, int threads) {
    if (blocks < WavefrontFromBlocks || L.terms == PairTerms::None) return false;
    return L.terms == PairTerms::Slots || threads == 1;
}

void ComputeRatesLanes(const Particle* state, ParticleRate* rates) {
    LaneSettings L = laneSettingsFrom(state);
    const int n = L.s.particleCount;
    if (n <= 0) return;
    L.terms = pairTermsOf(L);
    const int lanes = static_cast<int>(hn::Lanes(D()));
    const int blocks = (n + lanes - 1) / lanes;
    int threads = threadsForWork(pairWork(L));
    // The clock only where it decides: a small world's whole computation
    // takes a few dozen of its readings.
    const bool choosing = threads > 1 && wavefrontPays(L, blocks, 1);
    const Way way = choosing ? startTimedCall(sizeKey(L)) : EveryThread;
    if (way == OneThread) threads = 1;
    L.wavefront = wavefrontPays(L, blocks, threads);
    L.threads = threads;
    forEachBlock(blocks, threads, n, state, &L, sizeof L, computeBlock, rates, n, lanes);
    if (choosing) finishTimedCall(way);
}

void LaneQuotients(const double* a, const double* b, double* quotients, int count) {
    const D d;
    const int lanes = static_cast<int>(hn::Lanes(d));
    for (int k = 0; k + lanes <= count; k += lanes) {
        const V va = hn::LoadU(d, a + k), vb = hn::LoadU(d, b + k);
        const V q = FusedMultiplyAdd ? correctedQuotient(va, vb, hn::Div(hn::Set(d, 1.0), vb)) : hn::Div(va, vb);
        hn::StoreU(q, d, quotients + k);
    }
    for (int k = count - count % lanes; k < count; ++k) quotients[k] = a[k] / b[k];
}

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace force_lanes {

HWY_EXPORT(ComputeRatesLanes);
HWY_EXPORT(LaneQuotients);

// Highway's targets that this build has and this processor runs, best first.
struct Targets {
    int count = 0;
    std::int64_t target[64];
};

Targets availableTargets() {
    Targets t;
    for (std::int64_t bits = hwy::SupportedTargets() & HWY_TARGETS; bits != 0 && t.count < 64; bits &= bits - 1)
        t.target[t.count++] = bits & -bits;
    return t;
}

const Targets& targets() {
    static const Targets all = availableTargets();
    return all;
}

}  // namespace force_lanes

void computeRates(const Particle* state, ParticleRate* rates) {
    HWY_DYNAMIC_DISPATCH(force_lanes::ComputeRatesLanes)(state, rates);
}

int forceKernelCount() { return force_lanes::targets().count; }

const char* forceKernelName(int kernel) { return hwy::TargetName(force_lanes::targets().target[kernel]); }

void useForceKernel(int kernel) {
    const force_lanes::Targets& t = force_lanes::targets();
    hwy::SetSupportedTargetsForTest(kernel < 0 ? 0 : t.target[kernel]);
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

const char* selectedForceKernelName() {
    const std::int64_t chosen = hwy::SupportedTargets() & HWY_TARGETS;
    return hwy::TargetName(chosen & -chosen);
}

void laneQuotients(const double* a, const double* b, double* quotients, int count) {
    HWY_DYNAMIC_DISPATCH(force_lanes::LaneQuotients)(a, b, quotients, count);
}

#endif  // HWY_ONCE
