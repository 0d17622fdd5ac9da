// A block of particles in vector lanes, one particle per lane: loading what
// each brings to its pair terms, storing its rates, and the separations of
// its particles from a partner, folded as the reference folds them.
//
// Code for every instruction set: sim/force_rates_lanes.cpp includes it once
// per target Highway compiles.
#if defined(SIM_FORCE_LANES_BLOCK_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SIM_FORCE_LANES_BLOCK_INL_H_
#undef SIM_FORCE_LANES_BLOCK_INL_H_
#else
#define SIM_FORCE_LANES_BLOCK_INL_H_
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <hwy/highway.h>

#include "sim/force_lane_settings.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

constexpr size_t MaxLanes = HWY_MAX_BYTES / sizeof(double);

// How a term divides by m: t / 1 is t, and t / 2^k is t * 2^-k exactly, so
// only other masses need the quotient.
enum class Masses { Unit, PowersOfTwo, Any };
constexpr int MassesCount = 3;

// Particles first .. first + Lanes - 1, one per lane, with what particle i
// brings to every pair term. Lanes past the last particle repeat it; their
// results are never stored.
struct LaneBlock {
    int first;
    HWY_ALIGN double x[MaxLanes], y[MaxLanes], vx[MaxLanes], vy[MaxLanes];
    HWY_ALIGN double charge[MaxLanes], mass[MaxLanes], dissipation[MaxLanes];
    HWY_ALIGN double strengthCharge[MaxLanes];    // coulombStrength * q
    HWY_ALIGN double reciprocalMass[MaxLanes];    // 1 / m, correctly rounded
    HWY_ALIGN double moving[MaxLanes];            // 1 where vx^2 + vy^2 != 0, else 0
    HWY_ALIGN double equilibrium[MaxLanes];       // f = 1 - terminalSpeed / |v| of a moving particle
    HWY_ALIGN double ax[MaxLanes], ay[MaxLanes];  // the sums, started with the one-body terms
    Masses masses;
    bool reciprocalMassServes;                    // every m in [2^-100, 2^100]: t / m may be corrected
};

inline bool isPowerOfTwo(double m) {
    std::uint64_t bits;
    std::memcpy(&bits, &m, sizeof bits);
    return (bits & 0xfffffffffffffULL) == 0 && (bits >> 52 & 0x7ff) != 0;
}

inline void loadBlock(LaneBlock& B, int first, const Particle* state, const LaneSettings& L) {
    const int n = L.s.particleCount;
    ForceSettings s = L.s;
    s.externalSlots = L.externalSlots;
    B.first = first;
    bool unit = true, powersOfTwo = true, inRange = true;
    for (size_t lane = 0; lane < hn::Lanes(D()); ++lane) {
        const int i = std::min(first + static_cast<int>(lane), n - 1);
        const Particle& p = state[i];
        B.x[lane] = p.x;
        B.y[lane] = p.y;
        B.vx[lane] = p.vx;
        B.vy[lane] = p.vy;
        B.charge[lane] = p.charge;
        B.mass[lane] = p.mass;
        B.dissipation[lane] = p.dissipation;
        B.strengthCharge[lane] = L.s.coulombStrength * p.charge;
        B.reciprocalMass[lane] = 1 / p.mass;
        unit = unit && p.mass == 1;
        powersOfTwo = powersOfTwo && isPowerOfTwo(p.mass);
        inRange = inRange && p.mass >= 0x1p-100 && p.mass <= 0x1p100;
        const bool moving = p.vx * p.vx + p.vy * p.vy != 0;
        B.moving[lane] = moving;
        B.equilibrium[lane] = moving ? 1 - L.s.terminalSpeed / std::sqrt(p.vx * p.vx + p.vy * p.vy) : 0;
        const ParticleRate oneBody = oneBodyRate(p, s);
        B.ax[lane] = oneBody.ax;
        B.ay[lane] = oneBody.ay;
    }
    B.masses = unit ? Masses::Unit : powersOfTwo ? Masses::PowersOfTwo : Masses::Any;
    B.reciprocalMassServes = inRange;
}

inline void storeBlock(const LaneBlock& B, const LaneSettings& L, ParticleRate* rates) {
    for (size_t lane = 0; lane < hn::Lanes(D()) && B.first + static_cast<int>(lane) < L.s.particleCount; ++lane)
        rates[B.first + lane] = {B.vx[lane], B.vy[lane], B.ax[lane], B.ay[lane]};
}

// The minimum-image fold of the reference on every lane: half = +inf leaves d alone.
HWY_INLINE V fold(V d, double half, double period) {
    const D df;
    d = hn::IfThenElse(hn::Ge(d, hn::Set(df, half)), hn::Sub(d, hn::Set(df, period)), d);
    return hn::IfThenElse(hn::Lt(d, hn::Set(df, -half)), hn::Add(d, hn::Set(df, period)), d);
}

// The separation (dx, dy) of particle j from every lane's particle, folded
// where an axis folds, and its length r.
template <bool Folds>
HWY_INLINE V separation(V x, V y, const Particle& o, const LaneSettings& L, V& dx, V& dy) {
    const D d;
    dx = hn::Sub(x, hn::Set(d, o.x));
    dy = hn::Sub(y, hn::Set(d, o.y));
    if (Folds) {
        dx = fold(dx, L.halfWidth, L.width);
        dy = fold(dy, L.halfHeight, L.height);
    }
    return hn::Sqrt(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)));
}

// Lanes whose particle is not j: j's own lane must add nothing, not even a zero.
HWY_INLINE M otherThan(int j, const LaneBlock& B) {
    const D d;
    return hn::Ne(hn::Iota(d, static_cast<double>(B.first)), hn::Set(d, static_cast<double>(j)));
}

// acc - t where `acts`, acc elsewhere.
HWY_INLINE V subtractWhere(M acts, V acc, V t) { return hn::IfThenElse(acts, hn::Sub(acc, t), acc); }

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#endif  // SIM_FORCE_LANES_BLOCK_INL_H_
