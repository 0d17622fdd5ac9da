// The settings of one force computation in lanes, taken from the world once
// per call: what the kernels read in their loops, and which shortcuts the
// numbers allow. Plain data, copied by the thread pool for its helpers.
#pragma once

#include <cstdint>

#include "sim/force_rates.h"

// A shape the catalogue does not have is 0 everywhere; the kind still
// multiplies that 0 as the reference does (its sign can reach the sums).
constexpr int ZeroShape = -1;

// A divisor the same for every pair of a call, with its reciprocal taken
// once where the quotients may go through it: for a value in [2^-100, 2^100]
// (sim/force_lanes_quotients-inl.h).
struct ConstantDivisor {
    double value;
    double reciprocal;  // 1 / value correctly rounded, or 0: divide
};

ConstantDivisor constantDivisor(double value);

// A pair slot whose kind acts, with its numbers and the constants its
// shapes divide by.
struct ActivePairSlot {
    PotentialKind kind;
    int shape;            // PairShape, or ZeroShape
    bool usesGradient;    // the force kinds; the dissipative kinds use the value
    double strength, a, b, c;
    ConstantDivisor byB, byBB, byC, byAA;  // b, b b, c, a a
};

// A slot of the world as the kernels read it.
ActivePairSlot activePairSlot(const PotentialSlot& k);

// How `fold` in lanes folds an axis of this boundary mode and length: with
// half = period / 2 in integer division, as the reference folds; an axis
// that does not fold gets an infinite half and a zero period.
void setFold(int mode, int period, double& half, double& length);

// What a call's pair terms are. With whether an axis folds and a block's
// masses it picks the code that computes them (the table of variants in
// sim/force_lanes_variants-inl.h).
enum class PairTerms {
    None,               // no Coulomb term, no pair slot
    Slots,              // pair slots, perhaps the Coulomb term: quotients corrected where their range allows
    Coulomb,            // the Coulomb term alone, divided
    Corrected,          // the Coulomb term alone, corrected quotients; a term may not be finite
    CorrectedSoftened,  // the same with softening: every term is finite
};
constexpr int PairTermsCount = 5;

constexpr bool correctsQuotients(PairTerms t) { return t == PairTerms::Corrected || t == PairTerms::CorrectedSoftened; }

// Whether a term can fail to be finite and must be checked before it is added.
constexpr bool checksTerms(PairTerms t) { return t != PairTerms::CorrectedSoftened; }

// Copied by the thread pool for its helpers, so it holds no pointer: the
// external slots travel with it.
struct LaneSettings {
    ForceSettings s;                  // its slot pointers are not used
    PotentialSlot externalSlots[PotentialSlotCount];
    bool coulomb;                     // forcesEnabled
    double softening, softeningCubed;
    bool folds;
    double halfWidth, width;          // an axis that does not fold: infinite half, zero period
    double halfHeight, height;
    int slotCount;
    ActivePairSlot slots[PotentialSlotCount];
    bool correctedQuotients;          // the Coulomb term may use Markstein's correction
    PairTerms terms;                  // set by the kernel, which knows its instruction set
    std::uint64_t call;               // which computeRates this is, for the wavefront's marks
    bool wavefront;                   // every pair once, or every block alone
    int threads;                      // how many threads may run the blocks
};

// The settings of a computation of `state` from the world; every call gets
// the next number, whichever kernel runs it, so that marks an earlier call
// left in a job's scratch never count.
LaneSettings laneSettingsFrom(const Particle* state);

// The pair evaluations of a call, a slot weighed by its library calls, for
// the thread count.
double pairWork(const LaneSettings& L);

// Computations of the same size take about the same time.
std::uint64_t sizeKey(const LaneSettings& L);
