// A job of pair energies for the thread pool: which pairs, and what each
// adds to the Coulomb and to the other pair energy. Plain data, copied by the
// pool for its helpers.
#pragma once

#include "sim/conserved_pair_terms.h"
#include "sim/particle_threads.h"

// Adding +0 to a float changes nothing but a -0 (which becomes +0), so a run
// of slots without energy acts like one addition of 0: the plan keeps one.
constexpr int AddZero = -1;

struct PairJob {
    PairEnergySettings s;
    int particles;
    int termsPerPair;                  // the Coulomb term, then the plan's additions
    int plan[PotentialSlotCount];      // AddZero, or the slot whose energy is added
    int steps;                         // of the plan; none without a slot with energy
    long firstPair;                    // of the job, counting pairs (i, j > i) row by row
    long pairs;
};
static_assert(sizeof(PairJob) <= MaxJobContext, "the thread pool copies the job");

// The terms of `pairs` pairs from (i, j) on, row by row: the Coulomb term of
// each into coulomb[] (with the Coulomb term on), and the plan's additions of
// each, pair after pair, into other[]. Each term is the very double that the
// straightforward sum adds (sim/conserved_pair_terms.h).
void pairEnergyTerms(const PairJob& job, const Particle* state, int i, int j, long pairs, double* coulomb,
                     double* other);
