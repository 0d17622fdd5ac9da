// The pair slots in lanes: each shape of the catalogue, its value or its
// gradient, and each kind's term from it, with the catalogue's operations in
// its order.
//
// Code for every instruction set: sim/force_rates_lanes.cpp includes it once
// per target Highway compiles.
#if defined(SIM_FORCE_LANES_PAIR_SLOTS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SIM_FORCE_LANES_PAIR_SLOTS_INL_H_
#undef SIM_FORCE_LANES_PAIR_SLOTS_INL_H_
#else
#define SIM_FORCE_LANES_PAIR_SLOTS_INL_H_
#endif

#include <cmath>

#include <hwy/highway.h>

#include "sim/exact_math.h"
#include "sim/exact_math-inl.h"
#include "sim/force_lanes_block-inl.h"
#include "sim/force_lanes_quotients-inl.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Our exp, pow, tanh and cosh: in lanes where the instruction set fuses a
// multiply-add in one instruction; elsewhere each fused step would be
// std::fma lane by lane, and the scalar function called per lane was faster
// (bench/README.md). Both give the same bits.
constexpr bool MathInLanes = exact_math::HWY_NAMESPACE::MulAddRoundsOnce;

template <class Vector, class Scalar>
HWY_INLINE V inLanes(V v, Vector vector, Scalar scalar) {
    const D d;
    if constexpr (MathInLanes) {
        return vector(d, v);
    } else {
        HWY_ALIGN double lanes[MaxLanes];
        hn::Store(v, d, lanes);
        for (size_t k = 0; k < hn::Lanes(d); ++k) lanes[k] = scalar(lanes[k]);
        return hn::Load(d, lanes);
    }
}

HWY_INLINE V expOf(V v) {
    return inLanes(v, [](D d, V x) { return exact_math::HWY_NAMESPACE::Exp(d, x); }, exactExp);
}
HWY_INLINE V tanhOf(V v) {
    return inLanes(v, [](D d, V x) { return exact_math::HWY_NAMESPACE::Tanh(d, x); }, exactTanh);
}
HWY_INLINE V coshOf(V v) {
    return inLanes(v, [](D d, V x) { return exact_math::HWY_NAMESPACE::Cosh(d, x); }, exactCosh);
}
HWY_INLINE V powOf(V v, double a) {
    return inLanes(
        v, [a](D d, V x) { return exact_math::HWY_NAMESPACE::Pow(d, x, hn::Set(d, a)); },
        [a](double x) { return exactPow(x, a); });
}

// The charged sphere's value, 1/r outside; the inside costs a second
// quotient, so only where a lane is inside.
HWY_INLINE V chargedSphereValue(V dx, V dy, V r, double a, const Divisor& byAA) {
    const D d;
    const V outside = hn::Div(hn::Set(d, 1.0), r);
    const M out = hn::Ge(r, hn::Set(d, a));
    if (hn::AllTrue(d, out)) return outside;
    const V r2 = hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy));
    const V inside = hn::Mul(hn::Sub(hn::Set(d, 3.0), quotient(r2, byAA)), hn::Set(d, 0.5 / a));
    return hn::IfThenElse(out, outside, inside);
}

// The catalogue's value U (`value`) or gradient (gx, gy) of one slot's shape,
// with the catalogue's operations in its order; x and y share every
// evaluation of our functions, which give the same bits for the same argument.
inline HWY_NOINLINE void pairShape(const ActivePairSlot& k, V dx, V dy, V r, V& u, V& gx, V& gy) {
    const D d;
    const bool value = !k.usesGradient;
    const V A = hn::Set(d, k.a);
    const Divisor byB = divisorOf(k.byB), byBB = divisorOf(k.byBB), byC = divisorOf(k.byC);
    const V one = hn::Set(d, 1.0);
    u = gx = gy = hn::Zero(d);
    switch (k.shape) {
    case static_cast<int>(PairShape::ChargedSphere): {
        const M outside = hn::Ge(r, A);
        if (value) {
            u = chargedSphereValue(dx, dy, r, k.a, divisorOf(k.byAA));
            return;
        }
        const V b = hn::IfThenElse(outside, hn::Mul(hn::Mul(r, r), r), hn::Set(d, k.a * k.a * k.a));
        gx = hn::Div(hn::Neg(dx), b);
        gy = hn::Div(hn::Neg(dy), b);
        return;
    }
    case static_cast<int>(PairShape::Power): {
        const V ratio = quotient(r, byB);
        if (value) {
            u = powOf(ratio, k.a);
            return;
        }
        const V p = powOf(ratio, k.a - 2);
        gx = quotient(hn::Mul(hn::Mul(A, dx), p), byBB);
        gy = quotient(hn::Mul(hn::Mul(A, dy), p), byBB);
        return;
    }
    case static_cast<int>(PairShape::PowerExp): {
        const V ratio = quotient(r, byB);
        const V p = powOf(ratio, k.a);
        const V e = expOf(quotient(hn::Neg(r), byC));
        if (value) {
            u = hn::Mul(p, e);
            return;
        }
        const V p2 = powOf(ratio, k.a - 2);
        const V bracket = hn::Sub(quotient(hn::Mul(A, p2), byBB), hn::Div(p, hn::Mul(r, byC.b)));
        gx = hn::Mul(hn::Mul(e, dx), bracket);
        gy = hn::Mul(hn::Mul(e, dy), bracket);
        return;
    }
    case static_cast<int>(PairShape::Tanh): {
        const V t = quotient(hn::Sub(r, A), byB);
        if (value) {
            u = hn::Sub(one, tanhOf(t));
            return;
        }
        const V ch = coshOf(t);
        const V denominator = hn::Mul(hn::Mul(r, byB.b), hn::Mul(ch, ch));
        gx = hn::Div(hn::Neg(dx), denominator);
        gy = hn::Div(hn::Neg(dy), denominator);
        return;
    }
    case static_cast<int>(PairShape::Morse): {
        const V aMinusR = hn::Sub(A, r);
        const V e2 = expOf(quotient(hn::Mul(hn::Set(d, 2.0), aMinusR), byB));
        const V e1 = expOf(quotient(aMinusR, byB));
        if (value) {
            u = hn::Sub(e2, hn::Mul(hn::Set(d, 2.0), e1));
            return;
        }
        const V difference = hn::Sub(e2, e1);
        const V br = hn::Mul(byB.b, r);
        gx = hn::Mul(difference, hn::Div(hn::Mul(hn::Set(d, -2.0), dx), br));
        gy = hn::Mul(difference, hn::Div(hn::Mul(hn::Set(d, -2.0), dy), br));
        return;
    }
    case static_cast<int>(PairShape::Gaussian): {
        const V rMinusA = hn::Sub(r, A);
        const V exponent = quotient(hn::Mul(hn::Mul(hn::Set(d, -0.5), rMinusA), rMinusA), byBB);
        const V g = expOf(exponent);
        if (value) {
            u = g;
            return;
        }
        const V factor = hn::Mul(hn::Neg(g), rMinusA);
        const V denominator = hn::Mul(byBB.b, r);
        gx = hn::Div(hn::Mul(factor, dx), denominator);
        gy = hn::Div(hn::Mul(factor, dy), denominator);
        return;
    }
    case static_cast<int>(PairShape::Lorentzian): {
        const V rMinusA = hn::Sub(r, A);
        const V l = hn::Add(one, quotient(hn::Mul(rMinusA, rMinusA), byBB));
        if (value) {
            u = hn::Div(one, l);
            return;
        }
        const V denominator = hn::Mul(hn::Mul(r, byBB.b), hn::Mul(l, l));
        gx = hn::Div(hn::Mul(hn::Mul(hn::Set(d, -2.0), dx), rMinusA), denominator);
        gy = hn::Div(hn::Mul(hn::Mul(hn::Set(d, -2.0), dy), rMinusA), denominator);
        return;
    }
    default:
        return;
    }
}

// t / m: with unit masses t itself, with powers of two the product with 1 / m,
// both the same bits without the division.
template <Masses Kind>
HWY_INLINE V perMass(V t, const Divisor& m) {
    if (Kind == Masses::Unit) return t;
    if (Kind == Masses::PowersOfTwo) return hn::Mul(t, m.y);
    return quotient(t, m);
}

// One slot's term for particle j from its shape's value u or gradient (gx,
// gy), applied to the sums where both parts are finite, as the reference's add
// and subtract do.
template <Masses Kind = Masses::Any>
HWY_INLINE void addKindTerm(const ActivePairSlot& k, const LaneBlock& B, const Particle& o, V dx, V dy, V u, V gx,
                            V gy, M others, V& ax, V& ay) {
    const D d;
    const V st = hn::Set(d, k.strength);
    const V q = hn::Load(d, B.charge), D_ = hn::Load(d, B.dissipation);
    const Divisor m = massDivisor(B);
    const V vx = hn::Load(d, B.vx), vy = hn::Load(d, B.vy);
    V tx, ty;
    M acts = others;
    bool adds = false;
    switch (k.kind) {
    case PotentialKind::ChargeProportional: {
        const V qj = hn::Set(d, o.charge);
        tx = perMass<Kind>(hn::Mul(hn::Mul(hn::Mul(gx, st), q), qj), m);
        ty = perMass<Kind>(hn::Mul(hn::Mul(hn::Mul(gy, st), q), qj), m);
        break;
    }
    case PotentialKind::MassProportional: {
        const V mj = hn::Set(d, o.mass);
        tx = hn::Mul(hn::Mul(gx, st), mj);
        ty = hn::Mul(hn::Mul(gy, st), mj);
        break;
    }
    case PotentialKind::EnergyDissipation: {
        const V f = hn::Load(d, B.equilibrium);
        const V su = hn::Mul(st, u);
        tx = hn::Mul(perMass<Kind>(hn::Mul(hn::Mul(su, vx), f), m), D_);
        ty = hn::Mul(perMass<Kind>(hn::Mul(hn::Mul(su, vy), f), m), D_);
        acts = hn::And(acts, hn::Ne(hn::Load(d, B.moving), hn::Zero(d)));
        break;
    }
    case PotentialKind::RelativeVelocityDissipation: {
        const V us = hn::Mul(u, st);
        tx = hn::Mul(perMass<Kind>(hn::Mul(us, hn::Sub(vx, hn::Set(d, o.vx))), m), D_);
        ty = hn::Mul(perMass<Kind>(hn::Mul(us, hn::Sub(vy, hn::Set(d, o.vy))), m), D_);
        break;
    }
    case PotentialKind::AngularMomentumDissipation: {
        // Only the part along the separation acts (see the reference).
        const V us = hn::Mul(u, st);
        const V Ax = hn::Neg(hn::Mul(perMass<Kind>(hn::Mul(us, hn::Sub(vx, hn::Set(d, o.vx))), m), D_));
        const V Ay = hn::Neg(hn::Mul(perMass<Kind>(hn::Mul(us, hn::Sub(vy, hn::Set(d, o.vy))), m), D_));
        const V along = hn::Add(hn::Mul(Ax, dx), hn::Mul(Ay, dy));
        const V d2 = hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy));
        tx = hn::Div(hn::Mul(along, dx), d2);
        ty = hn::Div(hn::Mul(along, dy), d2);
        adds = true;
        break;
    }
    default:
        return;
    }
    acts = hn::And(acts, hn::And(hn::IsFinite(tx), hn::IsFinite(ty)));
    ax = hn::IfThenElse(acts, adds ? hn::Add(ax, tx) : hn::Sub(ax, tx), ax);
    ay = hn::IfThenElse(acts, adds ? hn::Add(ay, ty) : hn::Sub(ay, ty), ay);
}

HWY_INLINE void addSlotTerm(const ActivePairSlot& k, const LaneBlock& B, const Particle& o, V dx, V dy, V r,
                            M others, V& ax, V& ay) {
    V u, gx, gy;
    pairShape(k, dx, dy, r, u, gx, gy);
    addKindTerm(k, B, o, dx, dy, u, gx, gy, others, ax, ay);
}

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#endif  // SIM_FORCE_LANES_PAIR_SLOTS_INL_H_
