// pairEnergyTerms for builds without the vector kernels: the pair terms one
// pair at a time.
#include "sim/conserved_pair_job.h"

void pairEnergyTerms(const PairJob& job, const Particle* state, int i, int j, long pairs, double* coulomb,
                     double* other) {
    for (long k = 0; k < pairs; ++k) {
        const Particle &pi = state[i], &pj = state[j];
        const PairGeometry g = pairGeometry(job.s, pi, pj);
        if (job.s.coulomb) coulomb[k] = coulombPairEnergy(job.s, pi, pj, g.dx, g.dy, g.r);
        for (int c = 0; c < job.steps; ++c)
            *other++ = job.plan[c] == AddZero ? 0.0
                                              : pairSlotEnergy(job.s.pairSlots[job.plan[c]], pi, pj, g.dx, g.dy, g.r);
        if (++j == job.particles) j = ++i + 1;
    }
}
