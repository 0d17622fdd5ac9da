// The energy one pair of particles adds to the sums. The straightforward sum
// and the parallel one both call these, so they add the very same doubles.
#pragma once

#include <cmath>

#include "sim/boundaries.h"
#include "sim/potentials.h"
#include "sim/world_state.h"

// What the pair terms read of the world, copied so that the thread pool's
// helpers can carry it.
struct PairEnergySettings {
    int boundaryX, boundaryY;
    int windowWidth, windowHeight;
    bool coulomb;   // forcesEnabled is exactly 1
    double coulombSoftening;
    double coulombStrength;
    PotentialSlot pairSlots[PotentialSlotCount];
};

inline PairEnergySettings pairEnergySettingsFromWorld() {
    const WorldState& w = world;
    PairEnergySettings s = {w.boundaryX, w.boundaryY, w.windowWidth, w.windowHeight, w.forcesEnabled == 1,
                            w.coulombSoftening, w.coulombStrength, {}};
    for (int k = 0; k < PotentialSlotCount; ++k) s.pairSlots[k] = w.pairSlots[k];
    return s;
}

// Only the conservative kinds have an energy; the dissipative ones add nothing.
inline bool hasPairEnergy(const PotentialSlot& k) {
    const auto kind = static_cast<PotentialKind>(k.kind);
    return kind == PotentialKind::ChargeProportional || kind == PotentialKind::MassProportional;
}

inline double pairSlotEnergy(const PotentialSlot& k, const Particle& pi, const Particle& pj, double dx, double dy,
                             double r) {
    constexpr int value = static_cast<int>(PotentialQuery::Value);
    switch (static_cast<PotentialKind>(k.kind)) {
    case PotentialKind::ChargeProportional:
        return pairPotential(dx, dy, k.a, k.b, k.c, r, value, k.shape) * k.strength * pi.charge * pj.charge;
    case PotentialKind::MassProportional:
        return pairPotential(dx, dy, k.a, k.b, k.c, r, value, k.shape) * k.strength * pi.mass * pj.mass;
    default:
        return 0;
    }
}

inline double coulombPairEnergy(const PairEnergySettings& s, const Particle& pi, const Particle& pj, double dx,
                                double dy, double r) {
    constexpr int value = static_cast<int>(PotentialQuery::Value);
    const double U =
        pairPotential(dx, dy, s.coulombSoftening, 0, 0, r, value, static_cast<int>(PairShape::ChargedSphere));
    return U * s.coulombStrength * pi.charge * pj.charge;
}

struct PairGeometry {
    double dx, dy, r;
};

inline PairGeometry pairGeometry(const PairEnergySettings& s, const Particle& pi, const Particle& pj) {
    const auto [dx, dy] = pairSeparation(pi, pj, s.boundaryX, s.boundaryY, s.windowWidth, s.windowHeight);
    return {dx, dy, std::sqrt(dx * dx + dy * dy)};
}
