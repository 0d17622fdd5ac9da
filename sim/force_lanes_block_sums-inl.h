// The arithmetic of a block alone: every pair term of its lanes for a run
// of partners j, each pair computed on its own, in ascending j.
//
// Code for every instruction set: sim/force_rates_lanes.cpp includes it once
// per target Highway compiles.
#if defined(SIM_FORCE_LANES_BLOCK_SUMS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SIM_FORCE_LANES_BLOCK_SUMS_INL_H_
#undef SIM_FORCE_LANES_BLOCK_SUMS_INL_H_
#else
#define SIM_FORCE_LANES_BLOCK_SUMS_INL_H_
#endif

#include <algorithm>

#include <hwy/highway.h>

#include "sim/force_lanes_block-inl.h"
#include "sim/force_lanes_coulomb-inl.h"
#include "sim/force_lanes_pair_slots-inl.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Every term the reference has for j in [begin, end), dividing where it divides.
template <bool Folds>
void sumPairsInFull(LaneBlock& B, const Particle* state, const LaneSettings& L, int begin, int end) {
    const D d;
    const V x = hn::Load(d, B.x), y = hn::Load(d, B.y);
    const V mass = hn::Load(d, B.mass), reciprocalMass = hn::Load(d, B.reciprocalMass);
    const V negatedStrengthCharge = hn::Neg(hn::Load(d, B.strengthCharge));
    V ax = hn::Load(d, B.ax), ay = hn::Load(d, B.ay);
    for (int j = begin; j < end; ++j) {
        const Particle& o = state[j];
        V dx, dy;
        const V r = separation<Folds>(x, y, o, L, dx, dy);
        const M others = otherThan(j, B);
        if (L.coulomb) {
            V tx, ty;
            coulombTerm<Masses::Any>(L, slotsCorrectCoulomb(L), dx, dy, r, negatedStrengthCharge, mass,
                                     reciprocalMass, o.charge, tx, ty);
            const M acts = hn::And(others, hn::And(hn::IsFinite(tx), hn::IsFinite(ty)));
            ax = subtractWhere(acts, ax, tx);
            ay = subtractWhere(acts, ay, ty);
        }
        for (int k = 0; k < L.slotCount; ++k) addSlotTerm(L.slots[k], B, o, dx, dy, r, others, ax, ay);
    }
    hn::Store(ax, d, B.ax);
    hn::Store(ay, d, B.ay);
}

// The Coulomb term alone, for j in [begin, end). Masked: the block's own
// particles are among them. Softened: with a > 0 and the safe range every
// term is finite, so no test is needed; without softening two coincident
// particles give 0/0, which is skipped.
template <bool Folds, bool Corrected, Masses Kind, bool Softened, bool Masked>
HWY_INLINE void coulombRun(const LaneBlock& B, const Particle* state, const LaneSettings& L, int begin, int end,
                           V& ax, V& ay) {
    const D d;
    const V x = hn::Load(d, B.x), y = hn::Load(d, B.y);
    const V mass = hn::Load(d, B.mass), reciprocalMass = hn::Load(d, B.reciprocalMass);
    const V negatedStrengthCharge = hn::Neg(hn::Load(d, B.strengthCharge));
    auto term = [&](int j, V& tx, V& ty) HWY_ATTR {
        const Particle& o = state[j];
        V dx, dy;
        const V r = separation<Folds>(x, y, o, L, dx, dy);
        coulombTerm<Kind>(L, Corrected, dx, dy, r, negatedStrengthCharge, mass, reciprocalMass, o.charge, tx, ty);
    };
    int j = begin;
    if (!Masked && Softened) {
        // Two partners per round give the processor independent work to
        // overlap; the sums still take them in order.
        for (; j + 1 < end; j += 2) {
            V tx0, ty0, tx1, ty1;
            term(j, tx0, ty0);
            term(j + 1, tx1, ty1);
            ax = hn::Sub(hn::Sub(ax, tx0), tx1);
            ay = hn::Sub(hn::Sub(ay, ty0), ty1);
        }
    }
    for (; j < end; ++j) {
        V tx, ty;
        term(j, tx, ty);
        const M finite = hn::And(hn::IsFinite(tx), hn::IsFinite(ty));
        const M acts = !Masked ? finite : Softened ? otherThan(j, B) : hn::And(otherThan(j, B), finite);
        ax = subtractWhere(acts, ax, tx);
        ay = subtractWhere(acts, ay, ty);
    }
}

// The Coulomb terms of j in [begin, end), the block's own particles masked.
template <bool Folds, bool Corrected, Masses Kind, bool Softened>
void sumCoulomb(LaneBlock& B, const Particle* state, const LaneSettings& L, int begin, int end) {
    const D d;
    const int own = std::min(L.s.particleCount, B.first + static_cast<int>(hn::Lanes(d)));
    V ax = hn::Load(d, B.ax), ay = hn::Load(d, B.ay);
    coulombRun<Folds, Corrected, Kind, Softened, false>(B, state, L, begin, std::min(end, B.first), ax, ay);
    coulombRun<Folds, Corrected, Kind, Softened, true>(B, state, L, std::max(begin, B.first), std::min(end, own), ax,
                                                       ay);
    coulombRun<Folds, Corrected, Kind, Softened, false>(B, state, L, std::max(begin, own), end, ax, ay);
    hn::Store(ax, d, B.ax);
    hn::Store(ay, d, B.ay);
}

// Every pair term of j in [begin, end) for a block of masses `Kind`.
template <bool Folds, PairTerms Terms, Masses Kind>
void sumBlock(LaneBlock& B, const Particle* state, const LaneSettings& L, int begin, int end) {
    if constexpr (Terms == PairTerms::Slots)
        sumPairsInFull<Folds>(B, state, L, begin, end);
    else if constexpr (Terms != PairTerms::None)
        sumCoulomb<Folds, correctsQuotients(Terms), Kind, !checksTerms(Terms)>(B, state, L, begin, end);
}

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#endif  // SIM_FORCE_LANES_BLOCK_SUMS_INL_H_
