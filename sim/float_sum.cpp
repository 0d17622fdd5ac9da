// addToFloatInOrder in vector lanes, for builds with the vector kernels
// (sim/float_sum_plain.cpp is the loop itself, for the others).
//
// The plain loop is one chain: every addition waits for the one before,
// through a conversion to double, the addition and the rounding to float,
// some twelve cycles a term. Most of that work does not need the sum.
//
// While the sum stays inside one binade [2^E, 2^(E+1)) (or its negative),
// every float there is a whole multiple of U = 2^(E-23), and every double
// there a multiple of U 2^-29, of which the float is an even multiple. So
// adding t moves the sum by t rounded to the double grid, then to the float
// grid, and both roundings see t alone; only a tie of the second looks at
// the sum, to round to even. An anchor a = ±1.5 2^E, such a float itself,
// measures every term's step float(a + t) - a in units of U without the sum,
// in lanes; the sum then walks in whole units, as long as it stays a unit
// away from the binade's edges, where the grids change. A term that ties, or
// is too large to measure against the anchor, or would take the sum near an
// edge, is added the plain way, and the walk starts again from the binade
// of the new sum. Every operation is exact or rounds as the loop's own, on
// every instruction set.
#include "sim/float_sum.h"

// Once, though Highway compiles this file once per instruction set.
#ifndef SIM_FLOAT_SUM_SHARED
#define SIM_FLOAT_SUM_SHARED
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

// Terms whose steps are bounded together, a multiple of every vector's
// lanes: the shorter, the tighter the bounds.
constexpr int Part = 32;

// Terms measured at a time, at most, in parts. After a stop the steps
// measured past it are lost, so the chunks start at a part after one and
// grow while none comes.
constexpr int Chunk = 8 * Part;

// A step no walk takes: it leaves every binade's range of units.
constexpr double Stop = 0x1p30;

// A chunk's steps in units (whole numbers below 2^22), Stop where the term
// must be added the plain way; and of each part the sums of its upward and
// of its downward steps, which bound every sum of its first steps.
struct Steps {
    double step[Chunk];
    double up[Chunk / Part], down[Chunk / Part];
    bool stops[Chunk / Part];
};
#endif  // SIM_FLOAT_SUM_SHARED

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sim/float_sum.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace float_sum {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The steps of terms[0 .. count) for the binade of `anchor`, whose float
// grid has spacing `unit` and whose anchor takes terms below `quarter`. A
// last part goes through whole vectors, padded with zeros, which step by
// nothing.
void MeasureSteps(const double* terms, int count, double anchor, double quarter, double unit, Steps& s) {
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype(d)> df;
    const auto a = hn::Set(d, anchor), q = hn::Set(d, quarter), half = hn::Set(d, unit / 2),
               perUnit = hn::Set(d, 1 / unit), stop = hn::Set(d, Stop), zero = hn::Zero(d);
    const int lanes = static_cast<int>(hn::Lanes(d)), whole = count / Part * Part;
    HWY_ALIGN double padded[Part];
    std::fill(std::copy(terms + whole, terms + count, padded), padded + Part, 0.0);
    for (int first = 0, p = 0; first < count; first += Part, ++p) {
        const double* part = first < whole ? terms + first : padded;
        auto up = zero, down = zero;
        auto allTaken = hn::FirstN(d, lanes);
        for (int k = 0; k < Part; k += lanes) {
            const auto t = hn::LoadU(d, part + k);
            // A large term is left out of the anchor: its float might not exist.
            const auto small = hn::Lt(hn::Abs(t), q);
            const auto x = hn::Add(a, hn::IfThenElseZero(small, t));
            const auto f = hn::PromoteTo(d, hn::DemoteTo(df, x));
            const auto taken = hn::AndNot(hn::Eq(hn::Abs(hn::Sub(x, f)), half), small);
            // A part with a stop is never taken whole, so its bounds may
            // count the stopped steps as they come.
            const auto step = hn::Mul(hn::Sub(f, a), perUnit);
            hn::StoreU(hn::IfThenElse(taken, step, stop), d, s.step + first + k);
            up = hn::Add(up, hn::Max(step, zero));
            down = hn::Add(down, hn::Min(step, zero));
            allTaken = hn::And(allTaken, taken);
        }
        // Whole numbers far below 2^53: the lanes add up exactly in any order.
        s.up[p] = hn::GetLane(hn::SumOfLanes(d, up));
        s.down[p] = hn::GetLane(hn::SumOfLanes(d, down));
        s.stops[p] = !hn::AllTrue(d, allTaken);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace float_sum
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace float_sum {
HWY_EXPORT(MeasureSteps);

struct Binade {
    double anchor;         // ±1.5 2^E
    double quarter;        // 2^(E-2): a smaller term added to the anchor stays in the binade
    double unit;           // U = 2^(E-23)
    std::int64_t lo, hi;   // the sum's units in which a step may end: a unit clear of both edges
};

double powerOfTwo(int e) {
    const std::uint64_t bits = static_cast<std::uint64_t>(e + 1023) << 52;
    double p;
    std::memcpy(&p, &bits, sizeof p);
    return p;
}

// Of a normal float.
Binade binadeOf(float s) {
    std::uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    const int E = static_cast<int>(bits >> 23 & 0xff) - 127;
    const std::int64_t inner = (1 << 23) + 1, outer = (1 << 24) - 2;
    return {std::copysign(1.5 * powerOfTwo(E), s), powerOfTwo(E - 2), powerOfTwo(E - 23), s > 0 ? inner : -outer,
            s > 0 ? outer : -inner};
}

// Walks `units` by steps[0 ..) while it stays within [lo, hi]; returns how
// many steps it took.
int walk(const double* steps, int count, std::int64_t& units, const Binade& b) {
    const std::uint64_t span = static_cast<std::uint64_t>(b.hi - b.lo);
    for (int k = 0; k < count; ++k) {
        const std::int64_t next = units + static_cast<std::int64_t>(steps[k]);
        if (static_cast<std::uint64_t>(next - b.lo) > span) return k;
        units = next;
    }
    return count;
}

// Walks `units` through a chunk's steps, a part at once where its bounds keep
// every sum inside the range; returns how many steps it took.
int walkChunk(const Steps& s, int count, std::int64_t& units, const Binade& b) {
    for (int first = 0, p = 0; first < count; first += Part, ++p) {
        const int n = std::min(Part, count - first);
        if (!s.stops[p] && units + s.down[p] >= b.lo && units + s.up[p] <= b.hi) {
            units += static_cast<std::int64_t>(s.up[p] + s.down[p]);
            continue;
        }
        const int taken = walk(s.step + first, n, units, b);
        if (taken < n) return first + taken;
    }
    return count;
}

// Adds terms from `first` on while the walk lasts; returns where it stopped.
long walkFrom(float& s, const double* terms, long first, long count) {
    const Binade b = binadeOf(s);
    auto units = static_cast<std::int64_t>(s / b.unit);
    Steps steps;
    long k = first;
    for (int chunk = Part; k < count; chunk = std::min(2 * chunk, Chunk)) {
        const int n = static_cast<int>(std::min<long>(chunk, count - k));
        HWY_DYNAMIC_DISPATCH(MeasureSteps)(terms + k, n, b.anchor, b.quarter, b.unit, steps);
        const int taken = walkChunk(steps, n, units, b);
        k += taken;
        if (taken < n) break;
    }
    s = static_cast<float>(static_cast<double>(units) * b.unit);
    return k;
}

}  // namespace float_sum

void addToFloatInOrder(float& sum, const double* terms, long count) {
    float s = sum;
    for (long k = 0; k < count;) {
        // Zero, subnormal, infinite and NaN sums have no binade to walk in.
        if (std::fabs(s) >= FLT_MIN && std::fabs(s) <= FLT_MAX) k = float_sum::walkFrom(s, terms, k, count);
        if (k < count) s += terms[k++];
    }
    sum = s;
}
#endif  // HWY_ONCE
