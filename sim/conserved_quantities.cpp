/*
 * Sums the sixteen conserved quantities of the global world. computeSums is one template
 * instantiated for float and for double: it visits each particle, then each later partner, then
 * the particle's external terms. computeConservedQuantitiesInto makes the same per-particle
 * additions, but hands the two pair entries to addPairEnergies and fills the totals last. Every
 * entry except the totals is built with +=, so each entry point zeroes first.
 */
#include "sim/conserved_quantities.h"

#include <cmath>

#include "sim/conserved_pair_sums.h"
#include "sim/conserved_pair_terms.h"
#include "sim/world_state.h"

namespace Conserved {
// The names follow the order of Conserved::Index, so a new index needs its name at the same
// position.
const char* const names[Count] = {
    "momentum_x",         "momentum_y",         "angular_momentum",       "magnetic_momentum_x",
    "magnetic_momentum_y", "magnetic_angular_momentum", "total_momentum_x", "total_momentum_y",
    "total_angular_momentum", "kinetic_energy", "coulomb_energy",         "electric_energy",
    "gravity_energy",     "other_external_energy", "other_pair_energy",   "total_energy",
};
}  // namespace Conserved

using namespace Conserved;

static const int valueQuery = static_cast<int>(PotentialQuery::Value);

// Each term is a double added to an entry of type Sum. The panel's entries
// are floats, which round after every addition: the user sees the
// single-precision sums.
template <typename Sum>
static void addSingleParticleTerms(Sum* e, const Particle& p, double B) {
    const double x = p.x, y = p.y, vx = p.vx, vy = p.vy, m = p.mass, q = p.charge;
    e[momentumX] += m * vx;
    e[momentumY] += m * vy;
    // The products are written out in full, so their rounding order is fixed for both entry types.
    e[angularMomentum] += x * vy * m - vx * y * m;
    // With field B and charge q, the magnetic terms are -qBy, qBx and qB(x²+y²)/2. For example, B
    // = 2, q = 1, x = 3, y = 0 adds 0, 6 and 9.
    e[magneticMomentumX] -= B * y * q;
    e[magneticMomentumY] += B * x * q;
    e[magneticAngularMomentum] += (x * x + y * y) * (0.5 * B) * q;
    e[kineticEnergy] += (vx * vx + vy * vy) * 0.5 * m;
}

// Any kind other than the two proportional ones contributes exactly 0.
static double externalSlotEnergy(const PotentialSlot& k, const Particle& p) {
    switch (static_cast<PotentialKind>(k.kind)) {
    case PotentialKind::ChargeProportional:
        return externalPotential(p.x, p.y, k.a, k.b, valueQuery, k.shape) * k.strength * p.charge;
    case PotentialKind::MassProportional:
        return externalPotential(p.x, p.y, k.a, k.b, valueQuery, k.shape) * k.strength * p.mass;
    default:
        return 0;
    }
}

template <typename Sum>
static void addPairTerms(Sum* e, const PairEnergySettings& s, const Particle& pi, const Particle& pj) {
    const PairGeometry g = pairGeometry(s, pi, pj);
    if (s.coulomb) e[coulombEnergy] += coulombPairEnergy(s, pi, pj, g.dx, g.dy, g.r);
    for (const PotentialSlot& k : s.pairSlots) e[otherPairEnergy] += pairSlotEnergy(k, pi, pj, g.dx, g.dy, g.r);
}

// The soft walls' energy per unit mass: a step of height S at distance P
// inside each edge of an axis of length L.
template <typename Sum>
static void addSoftWallAxis(Sum* e, const WorldState& w, const Particle& p, int shape, double L) {
    const double S = w.wallStrength, soft = w.wallSoftness, P = w.wallPosition;
    // The lower-edge term is 0.5 S (1 - v) m, where v is the shape's value at distance P. The
    // upper-edge term uses L - P with +1 instead. Each term is added on its own, so it rounds
    // separately into the entry.
    e[otherExternalEnergy] += 0.5 * S * (1 - externalPotential(p.x, p.y, P, soft, valueQuery, shape)) * p.mass;
    e[otherExternalEnergy] += (externalPotential(p.x, p.y, L - P, soft, valueQuery, shape) + 1) * 0.5 * S * p.mass;
}

template <typename Sum>
static void addExternalTerms(Sum* e, const WorldState& w, const Particle& p) {
    const int uniform = static_cast<int>(ExternalShape::UniformField);
    // Electric and gravity energy use the same test as the Coulomb switch: forcesEnabled must be
    // exactly 1.
    if (w.forcesEnabled == 1) {
        e[electricEnergy] += externalPotential(p.x, p.y, w.electricX, w.electricY, valueQuery, uniform) * p.charge;
        e[gravityEnergy] += externalPotential(p.x, p.y, w.gravityX, w.gravityY, valueQuery, uniform) * p.mass;
    }
    if (static_cast<BoundaryMode>(w.boundaryX) == BoundaryMode::WallPrecise)
        addSoftWallAxis(e, w, p, static_cast<int>(ExternalShape::TanhX), w.windowWidth);
    if (static_cast<BoundaryMode>(w.boundaryY) == BoundaryMode::WallPrecise)
        addSoftWallAxis(e, w, p, static_cast<int>(ExternalShape::TanhY), w.windowHeight);
    for (const PotentialSlot& k : w.externalSlots) e[otherExternalEnergy] += externalSlotEnergy(k, p);
}

template <typename Sum>
static void addTotals(Sum* e) {
    e[totalMomentumX] = e[magneticMomentumX] + e[momentumX];
    e[totalMomentumY] = e[magneticMomentumY] + e[momentumY];
    e[totalAngularMomentum] = e[magneticAngularMomentum] + e[angularMomentum];
    // The chain is evaluated in double in this fixed order and cast back once. For float entries,
    // the six sums are widened and the result rounds a single time.
    e[totalEnergy] = static_cast<Sum>(((((static_cast<double>(e[coulombEnergy]) + e[kineticEnergy]) + e[electricEnergy]) +
                                          e[gravityEnergy]) + e[otherExternalEnergy]) + e[otherPairEnergy]);
}

template <typename Sum>
static void computeSums(Sum* e) {
    const WorldState& w = world;
    const PairEnergySettings s = pairEnergySettingsFromWorld();
    // Zeroing is needed because every non-total entry only accumulates.
    for (int k = 0; k < Count; ++k) e[k] = 0;
    for (int i = 0; i < w.particleCount; ++i) {
        addSingleParticleTerms(e, w.particles[i], w.magneticField);
        // Each unordered pair is visited once: 4 particles give 6 pairs.
        for (int j = i + 1; j < w.particleCount; ++j) addPairTerms(e, s, w.particles[i], w.particles[j]);
        addExternalTerms(e, w, w.particles[i]);
    }
    addTotals(e);
}

// The pair loop touches only the Coulomb and the other pair energy, and no
// other term touches those two: they can be summed in a pass of their own.
void computeConservedQuantitiesInto(float* e) {
    const WorldState& w = world;
    for (int k = 0; k < Count; ++k) e[k] = 0;
    for (int i = 0; i < w.particleCount; ++i) {
        addSingleParticleTerms(e, w.particles[i], w.magneticField);
        addExternalTerms(e, w, w.particles[i]);
    }
    // This runs after the particle loop and before addTotals, so the totals see finished pair
    // sums.
    addPairEnergies(e[coulombEnergy], e[otherPairEnergy]);
    addTotals(e);
}

void computeConservedQuantitiesReference(float* e) { computeSums(e); }

// The same template with double entries, so only the entry rounding differs.
void computeConservedQuantitiesInDouble(double* e) { computeSums(e); }

void computeConservedQuantities() { computeConservedQuantitiesInto(world.conservedValues); }
