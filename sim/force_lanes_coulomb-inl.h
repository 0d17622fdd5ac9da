// The Coulomb term of a block's lanes for one partner: the quotients a pair
// shares with its mirror, and the force they give one direction, divided or
// through Markstein's corrected quotients.
//
// Code for every instruction set: sim/force_rates_lanes.cpp includes it once
// per target Highway compiles.
#if defined(SIM_FORCE_LANES_COULOMB_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SIM_FORCE_LANES_COULOMB_INL_H_
#undef SIM_FORCE_LANES_COULOMB_INL_H_
#else
#define SIM_FORCE_LANES_COULOMB_INL_H_
#endif

#include <hwy/highway.h>

#include "sim/force_lanes_block-inl.h"
#include "sim/force_lanes_quotients-inl.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// GradX = -dx / r^3 (r >= a) or -dx / a^3, then ax -= GradX * (k q qj) / m.
// Here -dx / b * (k q qj) is computed as dx / b * (-(k q) qj): negation is
// exact, so the bits are the same. The quotients dx / b and dy / b are what a
// pair shares with its mirror; the rest belongs to one direction. Corrected:
// the call's range allows the corrected quotients (coulombRangeIsSafe).
HWY_INLINE void coulombQuotients(const LaneSettings& L, bool corrected, V dx, V dy, V r, V& qx, V& qy) {
    const D d;
    const V r3 = hn::Mul(hn::Mul(r, r), r);
    const V b = hn::IfThenElse(hn::Ge(r, hn::Set(d, L.softening)), r3, hn::Set(d, L.softeningCubed));
    if (corrected) {
        const V y = hn::Div(hn::Set(d, 1.0), b);
        qx = correctedQuotient(dx, b, y);
        qy = correctedQuotient(dy, b, y);
    } else {
        qx = hn::Div(dx, b);
        qy = hn::Div(dy, b);
    }
}

template <Masses Kind>
HWY_INLINE void coulombForce(bool corrected, V qx, V qy, V negatedStrengthCharge, V mass, V reciprocalMass,
                             double chargeJ, V& tx, V& ty) {
    const D d;
    const V strength = hn::Mul(negatedStrengthCharge, hn::Set(d, chargeJ));
    const V px = hn::Mul(qx, strength);
    const V py = hn::Mul(qy, strength);
    if (Kind == Masses::Unit) {
        tx = px;
        ty = py;
    } else if (Kind == Masses::PowersOfTwo) {
        tx = hn::Mul(px, reciprocalMass);
        ty = hn::Mul(py, reciprocalMass);
    } else if (corrected) {
        tx = correctedQuotient(px, mass, reciprocalMass);
        ty = correctedQuotient(py, mass, reciprocalMass);
    } else {
        tx = hn::Div(px, mass);
        ty = hn::Div(py, mass);
    }
}

template <Masses Kind>
HWY_INLINE void coulombTerm(const LaneSettings& L, bool corrected, V dx, V dy, V r, V negatedStrengthCharge, V mass,
                            V reciprocalMass, double chargeJ, V& tx, V& ty) {
    V qx, qy;
    coulombQuotients(L, corrected, dx, dy, r, qx, qy);
    coulombForce<Kind>(corrected, qx, qy, negatedStrengthCharge, mass, reciprocalMass, chargeJ, tx, ty);
}

// Whether the Coulomb term of a call with pair slots takes the corrected
// quotients: the Coulomb-only variants know it from their table row.
HWY_INLINE bool slotsCorrectCoulomb(const LaneSettings& L) { return FusedMultiplyAdd && L.correctedQuotients; }

// Checked false: every term is known to be finite (see coulombRun).
template <bool Checked>
HWY_INLINE void subtractFinite(V tx, V ty, V& ax, V& ay) {
    if (!Checked) {
        ax = hn::Sub(ax, tx);
        ay = hn::Sub(ay, ty);
        return;
    }
    const M acts = hn::And(hn::IsFinite(tx), hn::IsFinite(ty));
    ax = subtractWhere(acts, ax, tx);
    ay = subtractWhere(acts, ay, ty);
}

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#endif  // SIM_FORCE_LANES_COULOMB_INL_H_
