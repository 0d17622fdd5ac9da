// The scalar exp, pow, expm1, tanh and cosh (see exact_math.h). Every
// std::fma below is a step that must round once; every other operation
// rounds on its own (the project builds with -ffp-contract=off, so the
// compiler fuses nothing of its own accord).
//
// Contents: bits; exp and the exp that pow ends with; pow; expm1; tanh and
// cosh; the entry points, built twice on x86-64.

#include "sim/exact_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "sim/exact_math_tables.h"

using namespace exact_math;

namespace {

// ---- Bits ----

std::uint64_t bitsOf(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

double fromBits(std::uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// The high word without the sign, which the thresholds of expm1, tanh and
// cosh are written in.
std::uint32_t highWord(double x) { return static_cast<std::uint32_t>(bitsOf(x) >> 32) & 0x7fffffff; }

// The biased exponent.
std::uint32_t exponentOf(double x) { return static_cast<std::uint32_t>(bitsOf(x) >> 52) & 0x7ff; }

constexpr double infinity = std::numeric_limits<double>::infinity();

// ---- exp, and the exp that pow ends with ----

// 2^1009 S (1 + q) or 2^-1022 S (1 + q) for an |x| in [512, 1024), where
// the scale with k in its exponent would itself overflow or underflow; the
// second rounds a subnormal result once (in h + l), not twice. `sb` are the
// bits of the scale less the part moved out here.
double scaledNearLimits(double q, std::uint64_t sb, std::uint64_t ki) {
    if ((ki & 0x80000000u) == 0) {
        const double S = fromBits(sb - (1009ull << 52));
        return std::fma(S, q, S) * 0x1p1009;
    }
    const double S = fromBits(sb + (1022ull << 52));
    const double p = S * q;
    double y = S + p;
    if (std::fabs(y) < 1.0) {
        const double one = y < 0 ? -1.0 : 1.0;
        const double h = one + y;
        double l = (S - y) + p;
        l = ((one - h) + y) + l;
        y = (h + l) - one;
        if (y == 0) y = fromBits(bitsOf(S) & SignBit);
    }
    return y * 0x1p-1022;
}

// e^(x + tail) with the sign bit `sign` (0 for exp; pow's negative base to
// an odd power sets it). tail is below an ulp of x; exp passes -0, which
// leaves every reduced argument as it is.
double expWithTail(double x, double tail, std::uint64_t sign) {
    const std::uint32_t a = exponentOf(x);
    if (a < 0x3c9) return fromBits(bitsOf(1.0 + x) ^ sign);  // |x| < 2^-54
    if (a >= 0x409) {                                          // |x| >= 1024, infinities, NaN
        if (x < 0) return fromBits(sign);
        if (std::isnan(x)) return 1.0 + x;
        return fromBits(bitsOf(infinity) | sign);
    }
    // x = (k + r / (ln 2 / 128)) ln 2 / 128 with k an integer.
    const double s = std::fma(x, ExpInvLn2N, ExpShift);
    const std::uint64_t ki = bitsOf(s);
    const double kd = s - ExpShift;
    double r = std::fma(kd, ExpNegLn2HiN, x);
    r = std::fma(kd, ExpNegLn2LoN, r);
    r = r + tail;
    // e^x = 2^(k/128) e^r = scale (1 + T + r + r^2 (C2 + r C3) + r^4 (C4 + r C5)).
    const std::uint64_t j = ki & 127;
    const double T = fromBits(ExpTable[2 * j]);
    const std::uint64_t sb = ExpTable[2 * j + 1] + (ki << 45) + sign;
    const double r2 = r * r;
    const double p23 = std::fma(r, ExpC3, ExpC2);
    const double p45 = std::fma(r, ExpC5, ExpC4);
    const double u = std::fma(p23, r2, T + r);
    const double q = std::fma(r2 * r2, p45, u);
    if (a <= 0x407) {
        const double scale = fromBits(sb);
        return std::fma(scale, q, scale);
    }
    return scaledNearLimits(q, sb, ki);
}

double expOf(double x) { return expWithTail(x, -0.0, 0); }

// ---- pow ----

// 0 for a y that is not an integer, 1 for an odd and 2 for an even one.
int integerKind(std::uint64_t iy) {
    const int e = static_cast<int>((iy >> 52) & 0x7ff);
    if (e < 0x3ff) return 0;
    if (e > 0x3ff + 52) return 2;
    const std::uint64_t unit = 1ull << (0x3ff + 52 - e);
    if (iy & (unit - 1)) return 0;
    return iy & unit ? 1 : 2;
}

bool isSignalling(std::uint64_t ix) { return 2 * (ix ^ 0x0008000000000000u) > 2 * 0x7ff8000000000000u; }

// ±0, ±infinity or NaN.
bool zeroInfinityOrNan(std::uint64_t i) { return 2 * i - 1 >= 2 * bitsOf(infinity) - 1; }

// log x = hi + lo, for ix the bits of a positive normal x.
void logInTwoParts(std::uint64_t ix, double& hi, double& lo) {
    const std::uint64_t t = ix - PowOff;
    const std::uint64_t i = (t >> 45) & 127;
    const std::int64_t k = static_cast<std::int64_t>(t) >> 52;
    const double z = fromBits(ix - (t & (0xfffull << 52)));
    const double kd = static_cast<double>(k);
    const std::uint64_t* row = PowLogTable + PowRowWords * i;
    const double invc = fromBits(row[0]), logc = fromBits(row[2]), logctail = fromBits(row[3]);

    // log x = k ln 2 + log c + log(1 + r), r = z/c - 1 exactly.
    const double r = std::fma(z, invc, -1.0);
    const double t1 = std::fma(kd, PowLn2Hi, logc);
    const double t2 = t1 + r;
    const double lo1 = std::fma(kd, PowLn2Lo, logctail);
    const double lo2 = (t1 - t2) + r;
    const double ar = PowA0 * r;
    const double ar2 = r * ar;
    const double ar3 = r * ar2;
    const double h = t2 + ar2;
    const double lo3 = std::fma(ar, r, -ar2);
    const double lo4 = (t2 - h) + ar2;
    const double Q = std::fma(ar2, std::fma(r, PowA6, PowA5), std::fma(r, PowA4, PowA3));
    const double P = std::fma(ar2, Q, std::fma(r, PowA2, PowA1));
    const double l = std::fma(ar3, P, ((lo1 + lo2) + lo3) + lo4);
    hi = h + l;
    lo = (h - hi) + l;
}

// Where y is ±0, ±infinity or NaN.
double powOfSpecialExponent(double x, double y, std::uint64_t ix, std::uint64_t iy) {
    if (2 * iy == 0) return isSignalling(ix) ? x + y : 1.0;
    if (ix == bitsOf(1.0)) return isSignalling(iy) ? x + y : 1.0;
    if (2 * ix > 2 * bitsOf(infinity) || 2 * iy > 2 * bitsOf(infinity)) return x + y;
    if (2 * ix == 2 * bitsOf(1.0)) return 1.0;
    return (2 * ix < 2 * bitsOf(1.0)) == !(iy >> 63) ? 0.0 : infinity;
}

// Where x is ±0, ±infinity or NaN and y is not.
double powOfSpecialBase(double x, std::uint64_t ix, std::uint64_t iy) {
    double x2 = x * x;
    if ((ix >> 63) && integerKind(iy) == 1) x2 = -x2;
    return iy >> 63 ? 1 / x2 : x2;
}

double powOf(double x, double y) {
    std::uint64_t ix = bitsOf(x);
    const std::uint64_t iy = bitsOf(y);
    std::uint64_t sign = 0;
    const std::uint32_t ey = exponentOf(y);
    const bool ordinaryY = ey - 0x3be < 0x43e - 0x3be;  // 2^-65 <= |y| < 2^63
    if ((ix >> 52) - 1 >= 0x7fe || !ordinaryY) {        // x not positive, normal and finite
        if (zeroInfinityOrNan(iy)) return powOfSpecialExponent(x, y, ix, iy);
        if (zeroInfinityOrNan(ix)) return powOfSpecialBase(x, ix, iy);
        if (ix >> 63) {
            const int kind = integerKind(iy);
            if (kind == 0) return fromBits(0xfff8000000000000u);
            if (kind == 1) sign = SignBit;
            ix &= ~SignBit;
        }
        if (!ordinaryY) {  // an even integer or not one: sign is 0
            if (ix == bitsOf(1.0)) return 1.0;
            if (ey < 0x3be) return ix > bitsOf(1.0) ? 1.0 + y : 1.0 - y;
            return (ix > bitsOf(1.0)) == !(iy >> 63) ? infinity : 0.0;
        }
        if ((ix >> 52) == 0) ix = (bitsOf(fromBits(ix) * 0x1p52) & ~SignBit) - (52ull << 52);  // subnormal
    }
    double hi, lo;
    logInTwoParts(ix, hi, lo);
    // y log x = ehi + elo, with the error of the product kept.
    const double ehi = y * hi;
    const double elo = std::fma(y, lo, std::fma(y, hi, -ehi));
    return expWithTail(ehi, elo, sign);
}

// ---- expm1 ----

// y times 2^k, by adding k to the exponent in the high word (wrapping as a
// 32-bit word does; y is near 1).
double timesPowerOfTwo(double y, int k) {
    const std::uint64_t u = bitsOf(y);
    const std::uint32_t high = static_cast<std::uint32_t>(u >> 32) + (static_cast<std::uint32_t>(k) << 20);
    return fromBits((static_cast<std::uint64_t>(high) << 32) | (u & 0xffffffffu));
}

double expm1Of(double x) {
    const std::uint32_t w = highWord(x);
    if (w >= 0x4043687a) {  // |x| >= 56 ln 2
        if (w >= 0x40862e42) {
            if (w >= 0x7ff00000) {
                if (std::isnan(x)) return x + x;
                return x > 0 ? x : -1.0;
            }
            if (x > Expm1Overflow) return infinity;
        }
        if (x < 0) return -1.0;
    }
    // x = k ln 2 + R + c, R + c = h - l to twice the precision.
    int k = 0;
    double R = x, c = 0;
    if (w > 0x3fd62e42) {  // |x| > ln 2 / 2
        double h, l;
        if (w < 0x3ff0a2b2) {  // and < 3 ln 2 / 2
            k = x > 0 ? 1 : -1;
            h = x > 0 ? x - Expm1Ln2Hi : x + Expm1Ln2Hi;
            l = x > 0 ? Expm1Ln2Lo : -Expm1Ln2Lo;
        } else {
            k = static_cast<int>((x * Expm1InvLn2) + (x > 0 ? 0.5 : -0.5));
            const double t = k;
            h = std::fma(-t, Expm1Ln2Hi, x);
            l = t * Expm1Ln2Lo;
        }
        R = h - l;
        c = (h - R) - l;
    } else if (w < 0x3c900000) {  // |x| < 2^-54
        return x;
    }
    // e^R - 1 = R + R^2/2 + R^3/2 (r1 - t) / (6 - R t) with r1 a rational
    // approximation in g = R^2/2 and t = 3 - r1 R/2.
    const double f = R * 0.5;
    const double g = R * f;
    const double B1 = std::fma(g, Expm1Q1, 1.0);
    const double B2 = std::fma(g, Expm1Q3, Expm1Q2);
    const double B3 = std::fma(g, Expm1Q5, Expm1Q4);
    const double g2 = g * g;
    const double g4 = g2 * g2;
    const double r1 = std::fma(g4, B3, std::fma(g2, B2, B1));
    const double t = std::fma(-r1, f, 3.0);
    double e = ((r1 - t) / std::fma(-R, t, 6.0)) * g;
    if (k == 0) return R - std::fma(e, R, -g);
    e = std::fma(e - c, R, -c);
    e = e - g;
    if (k == -1) return std::fma(R - e, 0.5, -0.5);
    if (k == 1) return R < -0.25 ? (e - (R + 0.5)) * -2.0 : std::fma(R - e, 2.0, 1.0);
    if (k <= -2 || k > 56) return timesPowerOfTwo(1.0 - (e - R), k) - 1.0;
    if (k < 20) {
        const double oneLessPowerOfTwo = fromBits(static_cast<std::uint64_t>(0x3ff00000 - (0x200000 >> k)) << 32);
        return timesPowerOfTwo(oneLessPowerOfTwo - (e - R), k);
    }
    const double powerOfTwo = fromBits(static_cast<std::uint64_t>(0x3ff - k) << 52);
    return timesPowerOfTwo((R - (e + powerOfTwo)) + 1.0, k);
}

// ---- tanh and cosh ----

double tanhOf(double x) {
    const std::uint32_t w = highWord(x);
    const bool negative = bitsOf(x) >> 63;
    if (w >= 0x7ff00000) return negative ? 1 / x - 1 : 1 / x + 1;
    if (x == 0) return x;
    if (w < 0x3c800000) return (1.0 + x) * x;  // |x| < 2^-55
    const double A = std::fabs(x);
    double z;
    if (w >= 0x40360000) {  // |x| >= 22
        z = 1.0;
    } else if (w >= 0x3ff00000) {
        z = 1.0 - 2.0 / (expm1Of(A + A) + 2.0);
    } else {
        const double m = expm1Of(A * -2.0);
        z = -m / (m + 2.0);
    }
    return negative ? -z : z;
}

double coshOf(double x) {
    const std::uint32_t w = highWord(x);
    const double A = std::fabs(x);
    if (w < 0x3c800000) return 1.0;
    if (w <= 0x3fd62e42) {  // |x| <= ln 2 / 2
        const double m = expm1Of(A);
        const double v = 1.0 + m;
        return 1.0 + (m * m) / (v + v);
    }
    if (w < 0x40360000) {  // |x| < 22
        const double E = expOf(A);
        return E * 0.5 + 0.5 / E;
    }
    if (w <= 0x40862e41) return 0.5 * expOf(A);  // below log(largest double)
    if (bitsOf(A) <= 0x408633ce8fb9f87du) {        // e^x / 2 still finite
        const double E = expOf(0.5 * A);
        return (0.5 * E) * E;
    }
    if (w >= 0x7ff00000) return x * x;
    return infinity;
}

}  // namespace

// ---- Entry points ----

// On x86-64 each entry point is built twice, with all it calls inlined, and
// the program's loader picks one by processor: once for processors with the
// fused multiply-add instruction, where every std::fma above is that one
// instruction, and once for the rest, where it is the C library's fma,
// exactly rounded in software. Both give the same bits; the second is
// slower. Elsewhere (aarch64 always has the instruction) it is built once.
#if defined(__x86_64__) && !defined(__FMA__)
#define EXACT_MATH_BUILT_PER_PROCESSOR __attribute__((target_clones("fma", "default"), flatten))
#else
#define EXACT_MATH_BUILT_PER_PROCESSOR
#endif

EXACT_MATH_BUILT_PER_PROCESSOR double exactExp(double x) { return expOf(x); }
EXACT_MATH_BUILT_PER_PROCESSOR double exactPow(double x, double y) { return powOf(x, y); }
EXACT_MATH_BUILT_PER_PROCESSOR double exactExpm1(double x) { return expm1Of(x); }
EXACT_MATH_BUILT_PER_PROCESSOR double exactTanh(double x) { return tanhOf(x); }
EXACT_MATH_BUILT_PER_PROCESSOR double exactCosh(double x) { return coshOf(x); }
