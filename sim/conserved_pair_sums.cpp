#include "sim/conserved_pair_sums.h"

#include <algorithm>

#include "sim/conserved_pair_job.h"
#include "sim/float_sum.h"

namespace {

// The pool's entries are four doubles each; a job of pair terms fills them
// with terms, so its output needs no type of its own.
static_assert(sizeof(ParticleRate) == 4 * sizeof(double), "four pair terms fill one entry");
constexpr int TermsPerEntry = 4;

// A multiple of TermsPerEntry, so that every block fills whole entries; long
// enough that a block's rows share the partners they copy, short enough that
// a job holds a block of the most terms a pair can have.
constexpr int PairsPerBlock = 4096;
static_assert(PairsPerBlock * (1 + PotentialSlotCount) <= MaxJobEntries * TermsPerEntry, "a job holds a block");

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

// A block's terms, each sum's apart so that each is one run: the Coulomb
// terms of its pairs, then what each pair adds to the other pair energy.
void pairTermBlock(int block, const Particle* state, const void* context, void*, ParticleRate* entries) {
    const PairJob& job = *static_cast<const PairJob*>(context);
    const long first = static_cast<long>(block) * PairsPerBlock;
    const long pairs = std::min(job.pairs, first + PairsPerBlock) - first;
    double* coulomb = reinterpret_cast<double*>(entries) + first * job.termsPerPair;
    double* other = coulomb + (job.s.coulomb ? pairs : 0);
    int i, j;
    pairAt(job.firstPair + first, job.particles, i, j);
    pairEnergyTerms(job, state, i, j, pairs, coulomb, other);
}

// What each slot adds to the other pair energy, in slot order: the slot, or
// AddZero for a run of slots without energy. Without any slot with an energy
// the plan is empty: every pair would add +0, which one addition does.
void makePlan(PairJob& job) {
    job.steps = 0;
    bool energy = false;
    for (int k = 0; k < PotentialSlotCount; ++k) {
        if (hasPairEnergy(job.s.pairSlots[k])) {
            job.plan[job.steps++] = k;
            energy = true;
        } else if (job.steps == 0 || job.plan[job.steps - 1] != AddZero) {
            job.plan[job.steps++] = AddZero;
        }
    }
    if (!energy) job.steps = 0;
}

// Two, so that the terms of one job are added while the next is computed.
ParticleRate jobTerms[2][MaxJobEntries];

// The additions of one job's terms to the two sums, block by block, each
// sum's terms in their order.
struct Additions {
    const ParticleRate* terms;
    long pairs;
    int coulombTerms, otherTerms;   // per pair
    float *coulomb, *otherPair;
};

void addJobTerms(void* argument) {
    const Additions& a = *static_cast<const Additions*>(argument);
    for (long first = 0; first < a.pairs; first += PairsPerBlock) {
        const long pairs = std::min<long>(PairsPerBlock, a.pairs - first);
        const double* terms = reinterpret_cast<const double*>(a.terms) + first * (a.coulombTerms + a.otherTerms);
        addToFloatInOrder(*a.coulomb, terms, a.coulombTerms * pairs);
        addToFloatInOrder(*a.otherPair, terms + a.coulombTerms * pairs, a.otherTerms * pairs);
    }
}

}  // namespace

void addPairEnergies(float& coulomb, float& otherPair) {
    PairJob job = {pairEnergySettingsFromWorld(), world.particleCount, 0, {}, 0, 0, 0};
    const long n = job.particles, pairs = n > 1 ? n * (n - 1) / 2 : 0;
    makePlan(job);
    const int C = job.s.coulomb ? 1 : 0;
    job.termsPerPair = C + job.steps;
    if (pairs > 0 && job.steps == 0) otherPair += 0.0;
    if (job.termsPerPair == 0) return;
    const long pairsPerJob = MaxJobEntries * TermsPerEntry / job.termsPerPair / PairsPerBlock * PairsPerBlock;
    Additions pending = {nullptr, 0, C, job.steps, &coulomb, &otherPair};
    for (job.firstPair = 0; job.firstPair < pairs; job.firstPair += pairsPerJob) {
        job.pairs = std::min(pairsPerJob, pairs - job.firstPair);
        const int blocks = static_cast<int>((job.pairs + PairsPerBlock - 1) / PairsPerBlock);
        const int entries = static_cast<int>((job.pairs * job.termsPerPair + TermsPerEntry - 1) / TermsPerEntry);
        const int threads = threadsForWork(static_cast<double>(job.pairs) * job.termsPerPair);
        ParticleRate* terms = jobTerms[job.firstPair / pairsPerJob % 2];
        forEachBlock(blocks, threads, job.particles, world.particles, &job, sizeof job, pairTermBlock, terms, entries,
                     PairsPerBlock * job.termsPerPair / TermsPerEntry, {addJobTerms, &pending});
        pending.terms = terms;
        pending.pairs = job.pairs;
    }
    addJobTerms(&pending);
}
