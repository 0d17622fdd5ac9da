// The arithmetic of a tile, two blocks {Q, R} whose pairs are computed once
// for both: Q's sums from R's particles, the shared values transposed, then
// R's sums from Q's particles.
//
// Code for every instruction set: sim/force_rates_lanes.cpp includes it once
// per target Highway compiles.
#if defined(SIM_FORCE_LANES_TILE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SIM_FORCE_LANES_TILE_INL_H_
#undef SIM_FORCE_LANES_TILE_INL_H_
#else
#define SIM_FORCE_LANES_TILE_INL_H_
#endif

#include <algorithm>

#include <hwy/highway.h>

#include "sim/force_lanes_block-inl.h"
#include "sim/force_lanes_block_sums-inl.h"
#include "sim/force_lanes_coulomb-inl.h"
#include "sim/force_lanes_pair_slots-inl.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// For a pair and its mirror, dx and dy only change sign (IEEE subtraction is
// antisymmetric; a zero difference is +0 both ways), so r, the Coulomb
// quotients up to sign, and every slot's value and gradient up to sign are
// the same bits both ways round: each gradient is a product or quotient in
// which dx (or dy) is one factor and everything else depends on r. A tile of
// blocks {Q, R} computes them once for Q's lanes, applies them to Q's sums
// for R's particles in ascending order, then transposed to R's sums for Q's
// particles. A periodic fold can break the symmetry (a separation of exactly
// half the period folds to the same side both ways; with an odd period even
// the lengths differ), so the mirror checks |dx| and |dy| and computes a
// pair that differs in full.

// The values a tile's pairs share, [R's particle][Q's lane] as computed,
// then transposed for R's lanes.
struct TileValues {
    HWY_ALIGN double qx[MaxLanes * MaxLanes], qy[MaxLanes * MaxLanes];
    HWY_ALIGN double u[PotentialSlotCount][MaxLanes * MaxLanes];
    HWY_ALIGN double gx[PotentialSlotCount][MaxLanes * MaxLanes];
    HWY_ALIGN double gy[PotentialSlotCount][MaxLanes * MaxLanes];
};

// Transposes a lanes x lanes matrix kept as rows. An unzip of the whole
// row-major array (its even elements, then its odd ones) rotates every
// element's index right by one bit; log2(lanes) of them turn (row, column)
// into (column, row). The lane count is fixed per instruction set, so the
// rows stay in registers.
HWY_INLINE void transpose(double* values) {
#if HWY_TARGET != HWY_SCALAR  // one lane: nothing to do, and no ConcatEven
    const D d;
    constexpr int lanes = static_cast<int>(hn::MaxLanes(D()));
    V rows[lanes];
    for (int k = 0; k < lanes; ++k) rows[k] = hn::Load(d, values + k * lanes);
    for (int width = 1; width < lanes; width *= 2) {
        V unzipped[lanes];
        for (int k = 0; k < lanes / 2; ++k) {
            unzipped[k] = hn::ConcatEven(d, rows[2 * k + 1], rows[2 * k]);
            unzipped[lanes / 2 + k] = hn::ConcatOdd(d, rows[2 * k + 1], rows[2 * k]);
        }
        for (int k = 0; k < lanes; ++k) rows[k] = unzipped[k];
    }
    for (int k = 0; k < lanes; ++k) hn::Store(rows[k], d, values + k * lanes);
#else
    (void)values;
#endif
}

HWY_INLINE void transposeTile(TileValues& T, const LaneSettings& L) {
    if (L.coulomb) {
        transpose(T.qx);
        transpose(T.qy);
    }
    for (int k = 0; k < L.slotCount; ++k) {
        if (L.slots[k].usesGradient) {
            transpose(T.gx[k]);
            transpose(T.gy[k]);
        } else {
            transpose(T.u[k]);
        }
    }
}

// What the Coulomb force of one block's lanes needs beside the quotients.
struct CoulombLanes {
    V negatedStrengthCharge, mass, reciprocalMass;
};

HWY_INLINE CoulombLanes coulombLanes(const LaneBlock& B) {
    const D d;
    return {hn::Neg(hn::Load(d, B.strengthCharge)), hn::Load(d, B.mass), hn::Load(d, B.reciprocalMass)};
}

// Q's sums get R's first `realR` particles, in order; every shared value is
// kept in T, [R's particle][Q's lane].
template <bool Folds, PairTerms Terms, Masses Kind>
void sumTileForQ(LaneBlock& Q, const LaneBlock& R, int realR, const Particle* state, const LaneSettings& L,
                 TileValues& T) {
    constexpr bool Checked = checksTerms(Terms);
    constexpr bool Slots = Terms == PairTerms::Slots;
    const bool corrected = Slots ? slotsCorrectCoulomb(L) : correctsQuotients(Terms);
    const D d;
    const CoulombLanes C = coulombLanes(Q);
    const int lanes = static_cast<int>(hn::Lanes(d));
    const M all = hn::FirstN(d, hn::Lanes(d));
    const V x = hn::Load(d, Q.x), y = hn::Load(d, Q.y);
    // Lanes past the last particle repeat it, so T is filled throughout.
    auto partner = [&](int jj) -> const Particle& { return state[R.first + std::min(jj, realR - 1)]; };
    // The slots' shapes first, a slot at a time: their calls are long chains
    // of dependent operations, which overlap one another only without a
    // pair's terms in between.
    HWY_ALIGN double dxs[MaxLanes * MaxLanes], dys[MaxLanes * MaxLanes], rs[MaxLanes * MaxLanes];
    for (int jj = 0; Slots && jj < lanes; ++jj) {
        V dx, dy;
        hn::Store(separation<Folds>(x, y, partner(jj), L, dx, dy), d, rs + jj * lanes);
        hn::Store(dx, d, dxs + jj * lanes);
        hn::Store(dy, d, dys + jj * lanes);
    }
    for (int k = 0; Slots && k < L.slotCount; ++k) {
        for (int jj = 0; jj < lanes; ++jj) {
            V u, gx, gy;
            pairShape(L.slots[k], hn::Load(d, dxs + jj * lanes), hn::Load(d, dys + jj * lanes),
                      hn::Load(d, rs + jj * lanes), u, gx, gy);
            hn::Store(u, d, T.u[k] + jj * lanes);
            hn::Store(gx, d, T.gx[k] + jj * lanes);
            hn::Store(gy, d, T.gy[k] + jj * lanes);
        }
    }
    V ax = hn::Load(d, Q.ax), ay = hn::Load(d, Q.ay);
    for (int jj = 0; jj < lanes; ++jj) {
        const Particle& o = partner(jj);
        const bool real = jj < realR;
        V dx, dy, r;
        if (Slots) {
            dx = hn::Load(d, dxs + jj * lanes);
            dy = hn::Load(d, dys + jj * lanes);
            r = hn::Load(d, rs + jj * lanes);
        } else {
            r = separation<Folds>(x, y, o, L, dx, dy);
        }
        if (L.coulomb) {
            // Divided: a tile's divider is not its limit, and corrections
            // would be (bench/README.md).
            V qx, qy;
            coulombQuotients(L, false, dx, dy, r, qx, qy);
            hn::Store(qx, d, T.qx + jj * lanes);
            hn::Store(qy, d, T.qy + jj * lanes);
            if (real) {
                V tx, ty;
                coulombForce<Kind>(corrected, qx, qy, C.negatedStrengthCharge, C.mass, C.reciprocalMass, o.charge,
                                   tx, ty);
                subtractFinite<Checked>(tx, ty, ax, ay);
            }
        }
        for (int k = 0; Slots && real && k < L.slotCount; ++k)
            addKindTerm<Kind>(L.slots[k], Q, o, dx, dy, hn::Load(d, T.u[k] + jj * lanes),
                              hn::Load(d, T.gx[k] + jj * lanes), hn::Load(d, T.gy[k] + jj * lanes), all, ax, ay);
    }
    hn::Store(ax, d, Q.ax);
    hn::Store(ay, d, Q.ay);
}

HWY_INLINE V foldIf(bool folds, V d, double half, double period) { return folds ? fold(d, half, period) : d; }

// R's sums get Q's particles, in order, from the transposed T. A Coulomb
// quotient d / b (b >= 0) takes the sign of R's own d; a slot's gradient
// changes sign where Q's dx (dy) and R's differ in sign.
template <bool Folds, PairTerms Terms, Masses Kind>
void sumTileForR(const LaneBlock& Q, LaneBlock& R, const Particle* state, const LaneSettings& L,
                 const TileValues& T) {
    constexpr bool Checked = checksTerms(Terms);
    constexpr bool Slots = Terms == PairTerms::Slots;
    const bool corrected = Slots ? slotsCorrectCoulomb(L) : correctsQuotients(Terms);
    const D d;
    const CoulombLanes C = coulombLanes(R);
    const int lanes = static_cast<int>(hn::Lanes(d));
    const M all = hn::FirstN(d, hn::Lanes(d));
    const V x = hn::Load(d, R.x), y = hn::Load(d, R.y);
    const V signBit = hn::SignBit(d);
    V ax = hn::Load(d, R.ax), ay = hn::Load(d, R.ay);
    for (int ii = 0; ii < lanes; ++ii) {
        const int i = Q.first + ii;
        const Particle& o = state[i];
        const V xi = hn::Set(d, o.x), yi = hn::Set(d, o.y);
        const V dx = foldIf(Folds, hn::Sub(x, xi), L.halfWidth, L.width);
        const V dy = foldIf(Folds, hn::Sub(y, yi), L.halfHeight, L.height);
        V mirroredDx = dx, mirroredDy = dy;
        if (Folds || Slots) {
            mirroredDx = foldIf(Folds, hn::Sub(xi, x), L.halfWidth, L.width);
            mirroredDy = foldIf(Folds, hn::Sub(yi, y), L.halfHeight, L.height);
        }
        if (Folds && !hn::AllTrue(d, hn::And(hn::Eq(hn::Abs(dx), hn::Abs(mirroredDx)),
                                             hn::Eq(hn::Abs(dy), hn::Abs(mirroredDy))))) {
            hn::Store(ax, d, R.ax);
            hn::Store(ay, d, R.ay);
            sumPairsInFull<Folds>(R, state, L, i, i + 1);
            ax = hn::Load(d, R.ax);
            ay = hn::Load(d, R.ay);
            continue;
        }
        if (L.coulomb) {
            const V qx = hn::CopySign(hn::Load(d, T.qx + ii * lanes), dx);
            const V qy = hn::CopySign(hn::Load(d, T.qy + ii * lanes), dy);
            V tx, ty;
            coulombForce<Kind>(corrected, qx, qy, C.negatedStrengthCharge, C.mass, C.reciprocalMass, o.charge, tx,
                               ty);
            subtractFinite<Checked>(tx, ty, ax, ay);
        }
        if (!Slots) continue;
        const V flipX = hn::And(hn::Xor(dx, mirroredDx), signBit);
        const V flipY = hn::And(hn::Xor(dy, mirroredDy), signBit);
        for (int k = 0; k < L.slotCount; ++k) {
            const ActivePairSlot& slot = L.slots[k];
            // A shape outside the catalogue is +0 both ways round.
            const bool flips = slot.shape != ZeroShape;
            const V u = hn::Load(d, T.u[k] + ii * lanes);
            const V gx = hn::Load(d, T.gx[k] + ii * lanes), gy = hn::Load(d, T.gy[k] + ii * lanes);
            addKindTerm<Kind>(slot, R, o, dx, dy, u, flips ? hn::Xor(gx, flipX) : gx, flips ? hn::Xor(gy, flipY) : gy, all,
                        ax, ay);
        }
    }
    hn::Store(ax, d, R.ax);
    hn::Store(ay, d, R.ay);
}

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#endif  // SIM_FORCE_LANES_TILE_INL_H_
