// Our exp, pow, expm1, tanh and cosh on vectors of doubles: every lane
// performs the scalar function's operations (sim/exact_math.cpp) in its
// order, every path selected lane by lane, so each lane gives the scalar
// function's bits on every instruction set. The one exception leaves the
// lanes: a pow whose base is not a positive normal number, or whose exponent
// is beyond 2^63 or below 2^-65 in size and not 0, is the scalar function's,
// lane by lane (a potential meets those at most for coincident particles or
// unusual settings).
//
// Include it inside a file that hwy/foreach_target.h compiles per target,
// after hwy/highway.h; the functions are exact_math::HWY_NAMESPACE::Exp,
// Pow, Expm1, Tanh and Cosh, taking a tag of doubles and vectors of it.
//
// Contents: fused steps; bits; exp; pow; expm1; tanh and cosh.

#if defined(PARTIVOX_SIM_EXACT_MATH_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PARTIVOX_SIM_EXACT_MATH_INL_H_
#undef PARTIVOX_SIM_EXACT_MATH_INL_H_
#else
#define PARTIVOX_SIM_EXACT_MATH_INL_H_
#endif

#include <cmath>
#include <cstdint>

#include <hwy/highway.h>

#include "sim/exact_math.h"
#include "sim/exact_math_tables.h"

HWY_BEFORE_NAMESPACE();
namespace exact_math {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// ---- Fused steps ----

// Whether MulAdd rounds once. Highway computes it as a product and a sum on
// targets without the instruction (SSSE3, SSE4, EMU128, SCALAR), which gives
// other bits.
#if (HWY_ARCH_X86 && (HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL) && \
     !defined(HWY_DISABLE_BMI2_FMA)) ||                                                                  \
    (HWY_ARCH_ARM_A64 && HWY_TARGET != HWY_EMU128 && HWY_TARGET != HWY_SCALAR)
constexpr bool MulAddRoundsOnce = true;
#else
constexpr bool MulAddRoundsOnce = false;
#endif

// a * b + c rounded once: the instruction, or else the exactly rounded
// std::fma lane by lane (slower, the same bits).
template <class D>
HWY_INLINE hn::Vec<D> Fused(D d, hn::Vec<D> a, hn::Vec<D> b, hn::Vec<D> c) {
    if constexpr (MulAddRoundsOnce) {
        (void)d;
        return hn::MulAdd(a, b, c);
    } else {
        constexpr size_t MaxLanes = HWY_MAX_BYTES / sizeof(double);
        HWY_ALIGN double la[MaxLanes], lb[MaxLanes], lc[MaxLanes];
        hn::Store(a, d, la);
        hn::Store(b, d, lb);
        hn::Store(c, d, lc);
        for (size_t k = 0; k < hn::Lanes(d); ++k) la[k] = std::fma(la[k], lb[k], lc[k]);
        return hn::Load(d, la);
    }
}

template <class D>
HWY_INLINE hn::Vec<D> Fused(D d, hn::Vec<D> a, double b, double c) {
    return Fused(d, a, hn::Set(d, b), hn::Set(d, c));
}

// ---- Bits ----

// Bits shifted right as unsigned (one instruction on every x86 target; the
// signed shift of 64-bit lanes is several before AVX3), in signed lanes.
template <int Bits, class D>
HWY_INLINE hn::Vec<hn::RebindToSigned<D>> BitsAbove(D d, hn::Vec<D> x) {
    const hn::RebindToUnsigned<D> du;
    (void)d;
    return hn::BitCast(hn::RebindToSigned<D>(), hn::ShiftRight<Bits>(hn::BitCast(du, x)));
}

// The biased exponent, in the signed lanes of the same width.
template <class D>
HWY_INLINE hn::Vec<hn::RebindToSigned<D>> ExponentOf(D d, hn::Vec<D> x) {
    return hn::And(BitsAbove<52>(d, x), hn::Set(hn::RebindToSigned<D>(), 0x7ff));
}

// The high word without the sign, which the thresholds of expm1, tanh and
// cosh are written in.
template <class D>
HWY_INLINE hn::Vec<hn::RebindToSigned<D>> HighWord(D d, hn::Vec<D> x) {
    return hn::And(BitsAbove<32>(d, x), hn::Set(hn::RebindToSigned<D>(), 0x7fffffff));
}

// Where signed lanes v compare so with a constant, as a mask of doubles.
template <class D, class VI>
HWY_INLINE hn::Mask<D> Below(D d, VI v, std::int64_t limit) {
    return hn::RebindMask(d, hn::Lt(v, hn::Set(hn::RebindToSigned<D>(), limit)));
}
template <class D, class VI>
HWY_INLINE hn::Mask<D> AtLeast(D d, VI v, std::int64_t limit) {
    return hn::Not(Below(d, v, limit));
}

// ---- exp, and the exp that pow ends with ----

// As the scalar scaledNearLimits, for the lanes whose |x| lies in [512, 1024).
// No sign here (pow's negative bases are the scalar function's), so y is
// not negative and a zero is +0 as it comes.
template <class D, class VU>
HWY_INLINE hn::Vec<D> ScaledNearLimits(D d, hn::Vec<D> q, VU sb, VU ki) {
    const hn::RebindToUnsigned<D> du;
    const hn::RebindToSigned<D> di;
    const hn::Mask<D> overflowSide =
        hn::RebindMask(d, hn::Eq(hn::BitCast(di, hn::And(ki, hn::Set(du, 0x80000000u))), hn::Zero(di)));
    const hn::Vec<D> S1 = hn::BitCast(d, hn::Sub(sb, hn::Set(du, 1009ull << 52)));
    const hn::Vec<D> above = hn::Mul(Fused(d, S1, q, S1), hn::Set(d, 0x1p1009));
    const hn::Vec<D> S = hn::BitCast(d, hn::Add(sb, hn::Set(du, 1022ull << 52)));
    const hn::Vec<D> one = hn::Set(d, 1.0);
    const hn::Vec<D> p = hn::Mul(S, q);
    const hn::Vec<D> y = hn::Add(S, p);
    const hn::Vec<D> h = hn::Add(one, y);
    hn::Vec<D> l = hn::Add(hn::Sub(S, y), p);
    l = hn::Add(hn::Add(hn::Sub(one, h), y), l);
    const hn::Vec<D> roundedOnce = hn::Sub(hn::Add(h, l), one);
    const hn::Vec<D> below = hn::Mul(hn::IfThenElse(hn::Lt(y, one), roundedOnce, y), hn::Set(d, 0x1p-1022));
    return hn::IfThenElse(overflowSide, above, below);
}

// e^(x + tail); exp passes tail = -0, which leaves every r as it is.
template <class D>
HWY_INLINE hn::Vec<D> ExpWithTail(D d, hn::Vec<D> x, hn::Vec<D> tail) {
    using V = hn::Vec<D>;
    const hn::RebindToUnsigned<D> du;
    const hn::RebindToSigned<D> di;
    const V s = Fused(d, x, ExpInvLn2N, ExpShift);
    const auto ki = hn::BitCast(du, s);
    const V kd = hn::Sub(s, hn::Set(d, ExpShift));
    V r = Fused(d, kd, hn::Set(d, ExpNegLn2HiN), x);
    r = Fused(d, kd, hn::Set(d, ExpNegLn2LoN), r);
    r = hn::Add(r, tail);
    const auto index = hn::BitCast(di, hn::ShiftLeft<1>(hn::And(ki, hn::Set(du, 127))));
    const V T = hn::BitCast(d, hn::GatherIndex(du, ExpTable, index));
    const auto sb = hn::Add(hn::GatherIndex(du, ExpTable + 1, index), hn::ShiftLeft<45>(ki));
    const V r2 = hn::Mul(r, r);
    const V p23 = Fused(d, r, ExpC3, ExpC2);
    const V p45 = Fused(d, r, ExpC5, ExpC4);
    const V u = Fused(d, p23, r2, hn::Add(T, r));
    const V q = Fused(d, hn::Mul(r2, r2), p45, u);
    const V scale = hn::BitCast(d, sb);
    V result = Fused(d, scale, q, scale);

    const auto a = ExponentOf(d, x);
    const hn::Mask<D> nearLimits = hn::RebindMask(d, hn::Eq(a, hn::Set(di, 0x408)));
    if (!hn::AllFalse(d, nearLimits)) result = hn::IfThenElse(nearLimits, ScaledNearLimits(d, q, sb, ki), result);
    const V one = hn::Set(d, 1.0);
    result = hn::IfThenElse(Below(d, a, 0x3c9), hn::Add(one, x), result);  // |x| < 2^-54
    const hn::Mask<D> beyond = AtLeast(d, a, 0x409);                       // |x| >= 1024, infinities, NaN
    if (!hn::AllFalse(d, beyond)) {
        const V positive = hn::IfThenElse(hn::IsNaN(x), hn::Add(one, x), hn::Set(d, HUGE_VAL));
        result = hn::IfThenElse(beyond, hn::IfThenElse(hn::Lt(x, hn::Zero(d)), hn::Zero(d), positive), result);
    }
    return result;
}

template <class D>
HWY_INLINE hn::Vec<D> Exp(D d, hn::Vec<D> x) {
    return ExpWithTail(d, x, hn::Set(d, -0.0));
}

// ---- pow ----

// log x = hi + lo for positive normal x, as the scalar logInTwoParts.
template <class D>
HWY_INLINE void LogInTwoParts(D d, hn::Vec<D> x, hn::Vec<D>& hi, hn::Vec<D>& lo) {
    using V = hn::Vec<D>;
    const hn::RebindToUnsigned<D> du;
    const hn::RebindToSigned<D> di;
    const auto ix = hn::BitCast(du, x);
    const auto t = hn::Sub(ix, hn::Set(du, PowOff));
    const auto row = hn::BitCast(di, hn::ShiftLeft<2>(hn::And(hn::ShiftRight<45>(t), hn::Set(du, 127))));
    // The top 12 bits of t as a signed number.
    const auto k = hn::Sub(hn::Xor(hn::BitCast(di, hn::ShiftRight<52>(t)), hn::Set(di, 0x800)), hn::Set(di, 0x800));
    const V z = hn::BitCast(d, hn::Sub(ix, hn::And(t, hn::Set(du, 0xfffull << 52))));
    // k in doubles through the bits of k + 1.5 2^52 (|k| < 2^12), without the
    // integer conversion that targets before AVX3 lack.
    const V shift = hn::Set(d, ExpShift);
    const V kd = hn::Sub(hn::BitCast(d, hn::Add(k, hn::BitCast(di, shift))), shift);
    const V invc = hn::BitCast(d, hn::GatherIndex(du, PowLogTable, row));
    const V logc = hn::BitCast(d, hn::GatherIndex(du, PowLogTable + 2, row));
    const V logctail = hn::BitCast(d, hn::GatherIndex(du, PowLogTable + 3, row));

    const V r = Fused(d, z, invc, hn::Set(d, -1.0));
    const V t1 = Fused(d, kd, hn::Set(d, PowLn2Hi), logc);
    const V t2 = hn::Add(t1, r);
    const V lo1 = Fused(d, kd, hn::Set(d, PowLn2Lo), logctail);
    const V lo2 = hn::Add(hn::Sub(t1, t2), r);
    const V ar = hn::Mul(hn::Set(d, PowA0), r);
    const V ar2 = hn::Mul(r, ar);
    const V ar3 = hn::Mul(r, ar2);
    const V h = hn::Add(t2, ar2);
    const V lo3 = Fused(d, ar, r, hn::Neg(ar2));
    const V lo4 = hn::Add(hn::Sub(t2, h), ar2);
    const V Q = Fused(d, ar2, Fused(d, r, PowA6, PowA5), Fused(d, r, PowA4, PowA3));
    const V P = Fused(d, ar2, Q, Fused(d, r, PowA2, PowA1));
    const V l = Fused(d, ar3, P, hn::Add(hn::Add(hn::Add(lo1, lo2), lo3), lo4));
    hi = hn::Add(h, l);
    lo = hn::Add(hn::Sub(h, hi), l);
}

// The lanes not `ordinary`: 1 where y is ±0 and x not a NaN, the rest the
// scalar function's.
template <class D>
HWY_NOINLINE hn::Vec<D> PowOfUnusualLanes(D d, hn::Vec<D> x, hn::Vec<D> y, hn::Mask<D> ordinary,
                                          hn::Vec<D> result) {
    const hn::Mask<D> one = hn::And(hn::Eq(y, hn::Zero(d)), hn::Not(hn::IsNaN(x)));
    result = hn::IfThenElse(one, hn::Set(d, 1.0), result);
    constexpr size_t MaxLanes = HWY_MAX_BYTES / sizeof(double);
    HWY_ALIGN double lx[MaxLanes], ly[MaxLanes], lr[MaxLanes], scalar[MaxLanes];
    hn::Store(x, d, lx);
    hn::Store(y, d, ly);
    hn::Store(result, d, lr);
    hn::Store(hn::VecFromMask(d, hn::Or(ordinary, one)), d, scalar);
    for (size_t k = 0; k < hn::Lanes(d); ++k)
        if (scalar[k] == 0) lr[k] = exactPow(lx[k], ly[k]);
    return hn::Load(d, lr);
}

template <class D>
HWY_INLINE hn::Vec<D> Pow(D d, hn::Vec<D> x, hn::Vec<D> y) {
    using V = hn::Vec<D>;
    // x positive, normal and finite; 2^-65 <= |y| < 2^63.
    const auto top = BitsAbove<52>(d, x);
    const auto ey = ExponentOf(d, y);
    const hn::Mask<D> ordinary = hn::And(hn::And(AtLeast(d, top, 1), Below(d, top, 0x7ff)),
                                         hn::And(AtLeast(d, ey, 0x3be), Below(d, ey, 0x43e)));
    V hi, lo;
    LogInTwoParts(d, x, hi, lo);
    // y log x = ehi + elo, with the error of the product kept.
    const V ehi = hn::Mul(y, hi);
    const V elo = Fused(d, y, lo, Fused(d, y, hi, hn::Neg(ehi)));
    const V result = ExpWithTail(d, ehi, elo);
    if (hn::AllTrue(d, ordinary)) return result;
    return PowOfUnusualLanes(d, x, y, ordinary, result);
}

// ---- expm1 ----

// y times 2^k, k added to the exponent of the high word, wrapping as the
// scalar function's 32-bit word does.
template <class D, class VI>
HWY_INLINE hn::Vec<D> TimesPowerOfTwo(D d, hn::Vec<D> y, VI k) {
    const hn::RebindToSigned<D> di;
    return hn::BitCast(d, hn::Add(hn::BitCast(di, y), hn::ShiftLeft<52>(k)));
}

template <class D>
HWY_INLINE hn::Vec<D> Expm1(D d, hn::Vec<D> x) {
    using V = hn::Vec<D>;
    const hn::RebindToSigned<D> di;
    const auto w = HighWord(d, x);
    // x = k ln 2 + R + c. The scalar function's k = ±1 and k = 0 branches
    // give the same bits as this general one does with that k: t ln 2 is then
    // exact, and x - 0 is x. k is truncated in doubles and read from the bits
    // of k + 1.5 2^52 (exact for |k| < 2^51), which spares the integer
    // conversions that targets before AVX3 lack. Lanes beyond |x| = 1024
    // (NaN too) take their results from the special cases below; their k is 0.
    const V half = hn::IfThenElse(hn::Gt(x, hn::Zero(d)), hn::Set(d, 0.5), hn::Set(d, -0.5));
    const hn::Mask<D> reduced = hn::And(hn::RebindMask(d, hn::Gt(w, hn::Set(di, 0x3fd62e42))),
                                        hn::Lt(hn::Abs(x), hn::Set(d, 1024.0)));
    const V t = hn::IfThenElseZero(reduced, hn::Trunc(hn::Add(hn::Mul(x, hn::Set(d, Expm1InvLn2)), half)));
    const V shift = hn::Set(d, ExpShift);
    const auto k = hn::Sub(hn::BitCast(di, hn::Add(t, shift)), hn::BitCast(di, shift));
    const V h = Fused(d, hn::Neg(t), hn::Set(d, Expm1Ln2Hi), x);
    const V l = hn::Mul(t, hn::Set(d, Expm1Ln2Lo));
    const V R = hn::Sub(h, l);
    const V c = hn::Sub(hn::Sub(h, R), l);

    const V f = hn::Mul(R, hn::Set(d, 0.5));
    const V g = hn::Mul(R, f);
    const V B1 = Fused(d, g, Expm1Q1, 1.0);
    const V B2 = Fused(d, g, Expm1Q3, Expm1Q2);
    const V B3 = Fused(d, g, Expm1Q5, Expm1Q4);
    const V g2 = hn::Mul(g, g);
    const V g4 = hn::Mul(g2, g2);
    const V r1 = Fused(d, g4, B3, Fused(d, g2, B2, B1));
    const V t3 = Fused(d, hn::Neg(r1), f, hn::Set(d, 3.0));
    V e = hn::Mul(hn::Div(hn::Sub(r1, t3), Fused(d, hn::Neg(R), t3, hn::Set(d, 6.0))), g);
    const V atZero = hn::Sub(R, Fused(d, e, R, hn::Neg(g)));
    e = hn::Sub(Fused(d, hn::Sub(e, c), R, hn::Neg(c)), g);

    const V one = hn::Set(d, 1.0);
    const V atMinusOne = Fused(d, hn::Sub(R, e), 0.5, -0.5);
    const V atOne = hn::IfThenElse(hn::Lt(R, hn::Set(d, -0.25)),
                                   hn::Mul(hn::Sub(e, hn::Add(R, hn::Set(d, 0.5))), hn::Set(d, -2.0)),
                                   Fused(d, hn::Sub(R, e), 2.0, 1.0));
    const V eMinusR = hn::Sub(e, R);
    const V powerOfTwo = hn::BitCast(d, hn::ShiftLeft<52>(hn::Sub(hn::Set(di, 0x3ff), k)));  // 2^-k
    const V far = hn::Sub(TimesPowerOfTwo(d, hn::Sub(one, eMinusR), k), one);
    const V near = TimesPowerOfTwo(d, hn::Sub(hn::Sub(one, powerOfTwo), eMinusR), k);  // 1 - 2^-k is exact
    const V middle = TimesPowerOfTwo(d, hn::Add(hn::Sub(R, hn::Add(e, powerOfTwo)), one), k);

    V result = hn::IfThenElse(AtLeast(d, k, 20), middle, near);
    result = hn::IfThenElse(hn::Or(Below(d, k, -1), AtLeast(d, k, 57)), far, result);
    result = hn::IfThenElse(hn::RebindMask(d, hn::Eq(k, hn::Set(di, 1))), atOne, result);
    result = hn::IfThenElse(hn::RebindMask(d, hn::Eq(k, hn::Set(di, -1))), atMinusOne, result);
    result = hn::IfThenElse(hn::RebindMask(d, hn::Eq(k, hn::Zero(di))), atZero, result);

    result = hn::IfThenElse(Below(d, w, 0x3c900000), x, result);  // |x| < 2^-54
    result = hn::IfThenElse(hn::And(AtLeast(d, w, 0x4043687a), hn::Lt(x, hn::Zero(d))), hn::Set(d, -1.0), result);
    result = hn::IfThenElse(hn::Gt(x, hn::Set(d, Expm1Overflow)), hn::Set(d, HUGE_VAL), result);
    return hn::IfThenElse(hn::IsNaN(x), hn::Add(x, x), result);
}

// ---- tanh and cosh ----

template <class D>
HWY_INLINE hn::Vec<D> Tanh(D d, hn::Vec<D> x) {
    using V = hn::Vec<D>;
    const hn::RebindToSigned<D> di;
    const auto w = HighWord(d, x);
    const V A = hn::Abs(x);
    const V one = hn::Set(d, 1.0), two = hn::Set(d, 2.0);
    const hn::Mask<D> fromOne = AtLeast(d, w, 0x3ff00000);
    const V m = Expm1(d, hn::IfThenElse(fromOne, hn::Add(A, A), hn::Mul(A, hn::Set(d, -2.0))));
    V z = hn::IfThenElse(fromOne, hn::Sub(one, hn::Div(two, hn::Add(m, two))), hn::Div(hn::Neg(m), hn::Add(m, two)));
    z = hn::IfThenElse(AtLeast(d, w, 0x40360000), one, z);  // |x| >= 22
    const hn::Mask<D> negative = hn::RebindMask(d, hn::Lt(hn::BitCast(di, x), hn::Zero(di)));
    V result = hn::IfThenElse(negative, hn::Neg(z), z);
    result = hn::IfThenElse(Below(d, w, 0x3c800000), hn::Mul(hn::Add(one, x), x), result);  // and ±0 stays
    const V reciprocal = hn::Div(one, x);
    const V beyond = hn::IfThenElse(negative, hn::Sub(reciprocal, one), hn::Add(reciprocal, one));
    return hn::IfThenElse(AtLeast(d, w, 0x7ff00000), beyond, result);
}

template <class D>
HWY_INLINE hn::Vec<D> Cosh(D d, hn::Vec<D> x) {
    using V = hn::Vec<D>;
    const hn::RebindToSigned<D> di;
    const auto w = HighWord(d, x);
    const V A = hn::Abs(x);
    const V half = hn::Set(d, 0.5), one = hn::Set(d, 1.0);
    const hn::Mask<D> halfArgument = AtLeast(d, w, 0x40862e42);  // beyond log(largest double)
    const V E = Exp(d, hn::IfThenElse(halfArgument, hn::Mul(half, A), A));
    V result = hn::IfThenElse(Below(d, w, 0x40360000), hn::Add(hn::Mul(E, half), hn::Div(half, E)), hn::Mul(half, E));
    result = hn::IfThenElse(halfArgument, hn::Mul(hn::Mul(half, E), E), result);
    const hn::Mask<D> small = Below(d, w, 0x3fd62e43);  // |x| <= ln 2 / 2
    if (!hn::AllFalse(d, small)) {
        const V m = Expm1(d, A);
        const V v = hn::Add(one, m);
        result = hn::IfThenElse(small, hn::Add(one, hn::Div(hn::Mul(m, m), hn::Add(v, v))), result);
    }
    result = hn::IfThenElse(Below(d, w, 0x3c800000), one, result);
    const hn::Mask<D> overflows = hn::RebindMask(d, hn::Gt(hn::BitCast(di, A), hn::Set(di, 0x408633ce8fb9f87dll)));
    const V beyond = hn::IfThenElse(AtLeast(d, w, 0x7ff00000), hn::Mul(x, x), hn::Set(d, HUGE_VAL));
    return hn::IfThenElse(overflows, beyond, result);
}

}  // namespace HWY_NAMESPACE
}  // namespace exact_math
HWY_AFTER_NAMESPACE();

#endif  // PARTIVOX_SIM_EXACT_MATH_INL_H_
