// Quotients in lanes, correctly rounded: by true division, or from a
// correctly rounded reciprocal and Markstein's correction where that gives
// the same bits and costs less than the divider.
//
// Code for every instruction set: sim/force_rates_lanes.cpp includes it once
// per target Highway compiles.
#if defined(SIM_FORCE_LANES_QUOTIENTS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SIM_FORCE_LANES_QUOTIENTS_INL_H_
#undef SIM_FORCE_LANES_QUOTIENTS_INL_H_
#else
#define SIM_FORCE_LANES_QUOTIENTS_INL_H_
#endif

#include <hwy/highway.h>

#include "sim/force_lane_settings.h"
#include "sim/force_lanes_block-inl.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Whether MulAdd and its kin round once. Highway computes them as a product
// and a sum on targets without the instruction, which the correction cannot use.
#if (HWY_ARCH_X86 && (HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL)) || \
    HWY_ARCH_ARM_A64
constexpr bool FusedMultiplyAdd = HWY_TARGET != HWY_EMU128 && HWY_TARGET != HWY_SCALAR;
#else
constexpr bool FusedMultiplyAdd = false;
#endif

// a / b correctly rounded from y = 1/b correctly rounded: q = a y is within
// an ulp, the remainder q b - a is exact, and q minus remainder times y,
// rounded once, is the correctly rounded quotient (Markstein's theorem), for
// b > 0 and every step clear of subnormals and overflow. A zero a keeps its
// sign: the remainder is +0 and q - (+0 y) is q.
HWY_INLINE V correctedQuotient(V a, V b, V y) {
    const V q = hn::Mul(a, y);
    const V negatedRemainder = hn::MulSub(q, b, a);
    return hn::NegMulAdd(negatedRemainder, y, q);
}

// A divisor in lanes with its reciprocal, and whether the reciprocal may
// serve: every lane's b in [2^-100, 2^100] and a multiply-add that rounds
// once. A divisor of a pair's own stays with the divider: its reciprocal
// would take a division too, and two corrections cost more than a second
// (measured with Morse's b r and the Coulomb term's r^3).
struct Divisor {
    V b, y;
    bool reciprocalServes;
};

// A call's constant divisor (its reciprocal was taken once per call).
HWY_INLINE Divisor divisorOf(const ConstantDivisor& c) {
    const D d;
    return {hn::Set(d, c.value), hn::Set(d, c.reciprocal), FusedMultiplyAdd && c.reciprocal != 0};
}

// A block's masses: 1 / m is loaded with them, checked once per block.
HWY_INLINE Divisor massDivisor(const LaneBlock& B) {
    const D d;
    return {hn::Load(d, B.mass), hn::Load(d, B.reciprocalMass), FusedMultiplyAdd && B.reciprocalMassServes};
}

// With a divisor in range, a numerator a that is 0 or has |a| in
// [2^-800, 2^800] keeps every step clear: the quotient lies in [2^-900,
// 2^900], and the remainder, a multiple of about 2^-106 |a|, is exact.
HWY_INLINE bool numeratorsServe(V a) {
    const D d;
    const V size = hn::Abs(a);
    const M inRange = hn::And(hn::Ge(size, hn::Set(d, 0x1p-800)), hn::Le(size, hn::Set(d, 0x1p800)));
    return hn::AllTrue(d, hn::Or(inRange, hn::Eq(a, hn::Zero(d))));
}

// a / b, correctly rounded: through the reciprocal where b and every lane of
// a allow, else divided (NaN and infinite numerators among them).
HWY_INLINE V quotient(V a, const Divisor& b) {
    if (FusedMultiplyAdd && b.reciprocalServes && numeratorsServe(a)) return correctedQuotient(a, b.b, b.y);
    return hn::Div(a, b.b);
}

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#endif  // SIM_FORCE_LANES_QUOTIENTS_INL_H_
