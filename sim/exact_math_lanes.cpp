// exactMathInLanes (see exact_math_lanes.h), compiled per instruction set.
#include "sim/exact_math_lanes.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
// Highway's foreach_target includes this same file again for each instruction set, so the code
// between HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE is compiled once per target.
#define HWY_TARGET_INCLUDE "sim/exact_math_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "sim/exact_math-inl.h"

HWY_BEFORE_NAMESPACE();
namespace exact_math {
namespace HWY_NAMESPACE {

// Picks the vector function on each call; y matters only for Pow, and the final return is reached
// only for a value outside the five enumerators.
template <class D>
HWY_INLINE hn::Vec<D> Apply(D d, ExactFunction f, hn::Vec<D> x, hn::Vec<D> y) {
    switch (f) {
    case ExactFunction::Exp: return Exp(d, x);
    case ExactFunction::Pow: return Pow(d, x, y);
    case ExactFunction::Expm1: return Expm1(d, x);
    case ExactFunction::Tanh: return Tanh(d, x);
    case ExactFunction::Cosh: return Cosh(d, x);
    }
    return x;
}

// A last part shorter than a vector goes through a full one, its unused
// lanes 1.
void InLanes(ExactFunction f, const double* x, const double* y, double* result, long count) {
    const hn::ScalableTag<double> d;
    // Pointing y at x lets the loads below read valid memory when the caller gives no y.
    if (f != ExactFunction::Pow) y = x;
    const long lanes = static_cast<long>(hn::Lanes(d));
    long i = 0;
    for (; i + lanes <= count; i += lanes)
        hn::StoreU(Apply(d, f, hn::LoadU(d, x + i), hn::LoadU(d, y + i)), d, result + i);
    if (i == count) return;
    // The buffers fit the widest vector of any target, since the lane count is known only at run
    // time; only count - i results are copied back.
    constexpr size_t MaxLanes = HWY_MAX_BYTES / sizeof(double);
    HWY_ALIGN double lx[MaxLanes], ly[MaxLanes], lr[MaxLanes];
    std::fill(lx, lx + MaxLanes, 1.0);
    std::fill(ly, ly + MaxLanes, 1.0);
    std::copy(x + i, x + count, lx);
    std::copy(y + i, y + count, ly);
    hn::Store(Apply(d, f, hn::Load(d, lx), hn::Load(d, ly)), d, lr);
    std::copy(lr, lr + (count - i), result + i);
}

bool LanesFuse() { return MulAddRoundsOnce; }

}  // namespace HWY_NAMESPACE
}  // namespace exact_math
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace exact_math {
// HWY_DYNAMIC_DISPATCH below calls the version of each exported function for the target Highway's
// dispatch selects.
HWY_EXPORT(InLanes);
HWY_EXPORT(LanesFuse);
}

void exactMathInLanes(ExactFunction f, const double* x, const double* y, double* result, long count) {
    HWY_DYNAMIC_DISPATCH(exact_math::InLanes)(f, x, y, result, count);
}

bool exactMathLanesFuse() { return HWY_DYNAMIC_DISPATCH(exact_math::LanesFuse)(); }
#endif
