#include "sim/conserved_pair_sums.h"

#include <algorithm>

#include "sim/conserved_pair_terms.h"
#include "sim/particle_threads.h"

namespace {

// The pool's entries are four doubles each; a job of pair terms fills them
// with terms, so its output needs no type of its own.
static_assert(sizeof(ParticleRate) == 4 * sizeof(double), "four pair terms fill one entry");
constexpr int TermsPerEntry = 4;

// A multiple of TermsPerEntry, so that every block fills whole entries.
constexpr int PairsPerBlock = 1024;

// Adding +0 to a float changes nothing but a -0 (which becomes +0), so a run
// of slots without energy acts like one addition of 0: the plan keeps one.
constexpr int AddZero = -1;

struct PairJob {
    PairEnergySettings s;
    int particles;
    int termsPerPair;                  // the Coulomb term, then one per slot with an energy
    int energySlots[PotentialSlotCount];
    int energySlotCount;
    long firstPair;                    // of the job, counting pairs (i, j > i) row by row
    long pairs;
};
static_assert(sizeof(PairJob) <= MaxJobContext, "the thread pool copies the job");

// The flat index of the first pair of row i.
long rowStart(long i, long n) { return i * (2 * n - i - 1) / 2; }

void pairAt(long pair, int n, int& i, int& j) {
    int lo = 0, hi = n - 1;   // the row is the last one starting at or before `pair`
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (rowStart(mid, n) <= pair ? lo : hi) = mid;
    }
    i = lo;
    j = static_cast<int>(pair - rowStart(lo, n)) + lo + 1;
}

void pairTermBlock(int block, const Particle* state, const void* context, void*, ParticleRate* entries) {
    const PairJob& job = *static_cast<const PairJob*>(context);
    const long first = static_cast<long>(block) * PairsPerBlock;
    const long end = std::min(job.pairs, first + PairsPerBlock);
    double* term = reinterpret_cast<double*>(entries) + first * job.termsPerPair;
    int i, j;
    pairAt(job.firstPair + first, job.particles, i, j);
    for (long k = first; k < end; ++k) {
        const Particle &pi = state[i], &pj = state[j];
        const PairGeometry g = pairGeometry(job.s, pi, pj);
        if (job.s.coulomb) *term++ = coulombPairEnergy(job.s, pi, pj, g.dx, g.dy, g.r);
        for (int c = 0; c < job.energySlotCount; ++c)
            *term++ = pairSlotEnergy(job.s.pairSlots[job.energySlots[c]], pi, pj, g.dx, g.dy, g.r);
        if (++j == job.particles) j = ++i + 1;
    }
}

// What each slot adds to the other pair energy, in slot order: the index of
// its term after the Coulomb one, or AddZero for a run of slots without energy.
int additionPlan(PairJob& job, int* plan) {
    int steps = 0;
    for (int k = 0; k < PotentialSlotCount; ++k) {
        if (hasPairEnergy(job.s.pairSlots[k])) {
            plan[steps++] = job.energySlotCount;
            job.energySlots[job.energySlotCount++] = k;
        } else if (steps == 0 || plan[steps - 1] != AddZero) {
            plan[steps++] = AddZero;
        }
    }
    return steps;
}

ParticleRate jobTerms[MaxJobEntries];

}  // namespace

void addPairEnergies(float& coulomb, float& otherPair) {
    PairJob job = {pairEnergySettingsFromWorld(), world.particleCount, 0, {}, 0, 0, 0};
    const long n = job.particles, pairs = n > 1 ? n * (n - 1) / 2 : 0;
    int plan[PotentialSlotCount];
    const int steps = additionPlan(job, plan);
    const int C = job.s.coulomb ? 1 : 0;
    job.termsPerPair = C + job.energySlotCount;
    if (job.termsPerPair == 0) {
        if (pairs > 0) otherPair += 0.0;
        return;
    }
    // Kept apart from the caller's floats, which the compiler must otherwise
    // assume to be one and the same and store and load at every pair.
    float c = coulomb, o = otherPair;
    const long pairsPerJob = MaxJobEntries * TermsPerEntry / job.termsPerPair / PairsPerBlock * PairsPerBlock;
    for (job.firstPair = 0; job.firstPair < pairs; job.firstPair += pairsPerJob) {
        job.pairs = std::min(pairsPerJob, pairs - job.firstPair);
        const int blocks = static_cast<int>((job.pairs + PairsPerBlock - 1) / PairsPerBlock);
        const int entries = static_cast<int>((job.pairs * job.termsPerPair + TermsPerEntry - 1) / TermsPerEntry);
        const int threads = threadsForWork(static_cast<double>(job.pairs) * job.termsPerPair);
        forEachBlock(blocks, threads, job.particles, world.particles, &job, sizeof job, pairTermBlock, jobTerms,
                     entries, PairsPerBlock * job.termsPerPair / TermsPerEntry);
        const double* term = reinterpret_cast<const double*>(jobTerms);
        for (long k = 0; k < job.pairs; ++k, term += job.termsPerPair) {
            if (C) c += term[0];
            for (int s = 0; s < steps; ++s) o += plan[s] == AddZero ? 0.0 : term[C + plan[s]];
        }
    }
    coulomb = c;
    otherPair = o;
}
