// pairEnergyTerms in vector lanes, for builds with the vector kernels
// (sim/conserved_pair_terms_plain.cpp is the loop over pairs, for the
// others): the partners j of one row in the lanes, particle i in every lane,
// each term with the operations of sim/conserved_pair_terms.h in their
// order, through the kernels' own fold and shapes (sim/force_lanes_*-inl.h),
// which give the catalogue's bits.
#include "sim/conserved_pair_job.h"
#include "sim/force_lane_settings.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sim/conserved_pair_terms_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "sim/force_lanes_block-inl.h"
#include "sim/force_lanes_pair_slots-inl.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// What the partners of a block's rows bring, one array per quantity, for
// whole loads: particles first .. N - 1, of which every row of the block
// takes a tail. Lanes past the last particle repeat it; their terms are
// never kept.
struct Partners {
    int first;
    HWY_ALIGN double x[MaxParticles + MaxLanes], y[MaxParticles + MaxLanes];
    HWY_ALIGN double charge[MaxParticles + MaxLanes], mass[MaxParticles + MaxLanes];
};

void copyPartners(const Particle* state, int first, int particles, Partners& P) {
    P.first = first;
    for (int k = 0; k < particles - first + static_cast<int>(MaxLanes); ++k) {
        const Particle& p = state[std::min(first + k, particles - 1)];
        P.x[k] = p.x;
        P.y[k] = p.y;
        P.charge[k] = p.charge;
        P.mass[k] = p.mass;
    }
}

// What a block's terms read of the job, prepared once: the folds, the
// sphere's divisor a^2, and each slot of the plan as its value's shape.
struct TermSettings {
    bool folds;
    double halfWidth, width, halfHeight, height;
    ConstantDivisor softeningSquared;
    ActivePairSlot values[PotentialSlotCount];   // by the plan's step; unused for AddZero
};

TermSettings termSettings(const PairJob& job) {
    TermSettings t;
    setFold(job.s.boundaryX, job.s.windowWidth, t.halfWidth, t.width);
    setFold(job.s.boundaryY, job.s.windowHeight, t.halfHeight, t.height);
    t.folds = t.width != 0 || t.height != 0;
    t.softeningSquared = constantDivisor(job.s.coulombSoftening * job.s.coulombSoftening);
    for (int c = 0; c < job.steps; ++c) {
        if (job.plan[c] == AddZero) continue;
        t.values[c] = activePairSlot(job.s.pairSlots[job.plan[c]]);
        t.values[c].usesGradient = false;
    }
    return t;
}

// Stores the first `count` lanes of v at to[0], to[stride], ...
void storeLanes(V v, int count, double* to, int stride) {
    const D d;
    if (stride == 1 && count == static_cast<int>(hn::Lanes(d))) return hn::StoreU(v, d, to);
    HWY_ALIGN double lanes[MaxLanes];
    hn::Store(v, d, lanes);
    for (int k = 0; k < count; ++k) to[k * stride] = lanes[k];
}

// The terms of particle i with partners j .. j + count - 1.
void rowTerms(const PairJob& job, const TermSettings& ts, const Particle& pi, const Partners& P, int j, int count,
              double* coulomb, double* other) {
    const D d;
    const int lanes = static_cast<int>(hn::Lanes(d));
    const double *x = P.x + (j - P.first), *y = P.y + (j - P.first);
    const double *charge = P.charge + (j - P.first), *mass = P.mass + (j - P.first);
    const Divisor byAA = divisorOf(ts.softeningSquared);
    for (int k = 0; k < count; k += lanes) {
        const int kept = std::min(lanes, count - k);
        V dx = hn::Sub(hn::Set(d, pi.x), hn::LoadU(d, x + k));
        V dy = hn::Sub(hn::Set(d, pi.y), hn::LoadU(d, y + k));
        if (ts.folds) {
            dx = fold(dx, ts.halfWidth, ts.width);
            dy = fold(dy, ts.halfHeight, ts.height);
        }
        const V r = hn::Sqrt(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)));
        V u, gx, gy;
        if (job.s.coulomb) {
            u = chargedSphereValue(dx, dy, r, job.s.coulombSoftening, byAA);
            const V t = hn::Mul(hn::Mul(hn::Mul(u, hn::Set(d, job.s.coulombStrength)), hn::Set(d, pi.charge)),
                                hn::LoadU(d, charge + k));
            storeLanes(t, kept, coulomb + k, 1);
        }
        for (int c = 0; c < job.steps; ++c) {
            if (job.plan[c] == AddZero) {
                storeLanes(hn::Zero(d), kept, other + k * job.steps + c, job.steps);
                continue;
            }
            const ActivePairSlot& value = ts.values[c];
            pairShape(value, dx, dy, r, u, gx, gy);
            const bool charges = value.kind == PotentialKind::ChargeProportional;
            const V t = hn::Mul(hn::Mul(hn::Mul(u, hn::Set(d, value.strength)),
                                        hn::Set(d, charges ? pi.charge : pi.mass)),
                                hn::LoadU(d, (charges ? charge : mass) + k));
            storeLanes(t, kept, other + k * job.steps + c, job.steps);
        }
    }
}

void PairEnergyTerms(const PairJob& job, const Particle* state, int i, int j, long pairs, double* coulomb,
                     double* other) {
    const TermSettings ts = termSettings(job);
    static thread_local Partners P;
    copyPartners(state, i + 1, job.particles, P);
    for (long done = 0; done < pairs;) {
        const int count = static_cast<int>(std::min<long>(pairs - done, job.particles - j));
        rowTerms(job, ts, state[i], P, j, count, coulomb + done, other + done * job.steps);
        done += count;
        j += count;
        if (j == job.particles) j = ++i + 1;
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace force_lanes {
HWY_EXPORT(PairEnergyTerms);
}

void pairEnergyTerms(const PairJob& job, const Particle* state, int i, int j, long pairs, double* coulomb,
                     double* other) {
    HWY_DYNAMIC_DISPATCH(force_lanes::PairEnergyTerms)(job, state, i, j, pairs, coulomb, other);
}
#endif  // HWY_ONCE
