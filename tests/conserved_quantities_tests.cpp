/*
 * Checks computeConservedQuantities, which fills world.conservedValues with the mechanical and
 * magnetic momentum terms, their totals and the energy terms, indexed by Conserved's Index. The
 * fixture empties the world, adds particles with add and reads one entry through value, which
 * recomputes first, so settings changed between calls take effect. Hand-worked values check the
 * forces switch, softening, periodic separations, soft walls and slot kinds. The last test
 * compares the parallel pair sums with a reference sum byte for byte.
 */
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "sim/conserved_quantities.h"
#include "sim/force_kernels.h"
#include "tests/sim_test_particles.h"
#include "sim/world_state.h"
#include "tests/random_worlds.h"

namespace {
using namespace Conserved;

class ConservedQuantities : public ::testing::Test {
protected:
    void SetUp() override {
        world = WorldState{};
        world.particleCount = 0;
    }
    // Appends to the live range by raising particleCount, so the order of add calls sets the
    // indices.
    Particle& add(double x, double y, double vx, double vy, double mass, double charge) {
        Particle& p = world.particles[world.particleCount++];
        p = particle(x, y, vx, vy, mass, charge);
        return p;
    }
    float value(Index k) {
        computeConservedQuantities();
        return world.conservedValues[k];
    }
    // Opposite charges in a magnetic field of 0.5 with Coulomb strength 1:
    // p0 (mass 2) moving right, p1 (mass 1) at rest 10 to its right.
    void twoParticles() {
        add(100, 100, 1, 0, 2, 1);
        add(110, 100, 0, 0, 1, -1);
        world.magneticField = 0.5f;
        world.coulombStrength = 1;
        // At separation 10, softening 1 leaves the bare Coulomb energy, −1/10.
        world.coulombSoftening = 1;
    }
};

TEST_F(ConservedQuantities, NoParticlesGiveZeros) {
    for (float& v : world.conservedValues) v = 3;
    computeConservedQuantities();
    for (int k = 0; k < Count; ++k) EXPECT_EQ(world.conservedValues[k], 0) << names[k];
}

TEST_F(ConservedQuantities, TwoChargedParticlesInAMagneticField) {
    twoParticles();
    computeConservedQuantities();
    const float* e = world.conservedValues;
    // The momentum is 2·1 = 2, and the angular momentum about the origin is x·py − y·px = −100·2 =
    // −200.
    EXPECT_FLOAT_EQ(e[momentumX], 2);
    EXPECT_FLOAT_EQ(e[momentumY], 0);
    EXPECT_FLOAT_EQ(e[angularMomentum], -200);
    EXPECT_FLOAT_EQ(e[magneticMomentumX], 0);
    // Σq·x = 100 − 110 = −10 times B = 0.5 gives the −5 in y; Σq·y = 0 gives 0 in x.
    EXPECT_FLOAT_EQ(e[magneticMomentumY], -5);
    // Σq·(x² + y²) = 20000 − 22100 = −2100, and −2100 times B/2 = 0.25 gives −525; each total adds
    // its magnetic part to the mechanical one.
    EXPECT_FLOAT_EQ(e[magneticAngularMomentum], -525);
    EXPECT_FLOAT_EQ(e[totalMomentumX], 2);
    EXPECT_FLOAT_EQ(e[totalMomentumY], -5);
    EXPECT_FLOAT_EQ(e[totalAngularMomentum], -725);
    EXPECT_FLOAT_EQ(e[kineticEnergy], 1);
    EXPECT_FLOAT_EQ(e[coulombEnergy], -0.1f);
    EXPECT_FLOAT_EQ(e[electricEnergy], 0);
    EXPECT_FLOAT_EQ(e[gravityEnergy], 0);
    EXPECT_FLOAT_EQ(e[otherExternalEnergy], 0);
    EXPECT_FLOAT_EQ(e[otherPairEnergy], 0);
    // Kinetic energy ½·2·1² = 1 plus Coulomb −0.1.
    EXPECT_FLOAT_EQ(e[totalEnergy], 0.9f);
}

TEST_F(ConservedQuantities, ForcesSwitchDropsCoulombAndFieldsButNotPairSlots) {
    twoParticles();
    world.gravityY = 2;
    world.electricX = 1;
    world.forcesEnabled = 0;
    // With forces off, the Coulomb, gravity and electric terms vanish, which leaves the total at
    // the kinetic 1.
    EXPECT_EQ(value(coulombEnergy), 0);
    EXPECT_EQ(value(gravityEnergy), 0);
    EXPECT_EQ(value(electricEnergy), 0);
    EXPECT_FLOAT_EQ(value(totalEnergy), 1);
    // Power a = 2, b = 1 at r = 10: U = 100.
    world.pairSlots[4] = {static_cast<int>(PotentialKind::ChargeProportional), static_cast<int>(PairShape::Power), 0.5, 2, 1, 0};
    world.pairSlots[5] = {static_cast<int>(PotentialKind::MassProportional), static_cast<int>(PairShape::Power), 0.25, 2, 1, 0};
    // The charge slot gives 100·0.5·(1·−1) and the mass slot gives 100·0.25·(2·1); both still
    // count with forces off.
    EXPECT_FLOAT_EQ(value(otherPairEnergy), 100 * 0.5 * -1 + 100 * 0.25 * 2);
    world.forcesEnabled = 1;
    // Gravity energy is −g·Σm·y = −2·(2·100 + 1·100).
    EXPECT_FLOAT_EQ(value(gravityEnergy), -(2 * 100 * 2 + 2 * 100 * 1));
    // Electric energy is −Ex·Σq·x = −(100 − 110) = 10.
    EXPECT_FLOAT_EQ(value(electricEnergy), -(100 * 1 - 110 * 1));
}

TEST_F(ConservedQuantities, SofteningAndPeriodicSeparations) {
    add(10, 50, 0, 0, 1, 1);
    add(12, 50, 0, 0, 1, 1);
    world.coulombStrength = 1;
    world.coulombSoftening = 4;
    // Distance 2 lies inside softening 4, so the energy comes out below the bare 1/2.
    EXPECT_FLOAT_EQ(value(coulombEnergy), 0.34375f);
    world.coulombSoftening = 1;
    world.particles[1].x = 490;
    // With x open, the direct separation of 480 counts.
    EXPECT_FLOAT_EQ(value(coulombEnergy), 1.0f / 480);
    world.boundaryX = static_cast<int>(BoundaryMode::PeriodicInteracting);
    // With x periodic interacting, the minimum image 500 − 480 = 20 counts instead.
    EXPECT_FLOAT_EQ(value(coulombEnergy), 1.0f / 20);
    // Coincident at zero softening: the energy is infinite and shows so.
    world.particles[1].x = 10;
    world.coulombSoftening = 0;
    EXPECT_EQ(value(coulombEnergy), INFINITY);
    EXPECT_EQ(value(totalEnergy), INFINITY);
}

TEST_F(ConservedQuantities, SoftWallsCountOnlyInTheirMode) {
    Particle& p = add(250, 250, 0, 0, 1, 0);
    world.boundaryX = static_cast<int>(BoundaryMode::Wall);
    // A hard wall adds no energy term, and the soft one adds at most a tiny one inside.
    EXPECT_EQ(value(otherExternalEnergy), 0);
    world.boundaryX = static_cast<int>(BoundaryMode::WallPrecise);
    EXPECT_NEAR(value(otherExternalEnergy), 0, 1e-10);
    p.x = -10;
    // A particle of mass 1, 10 outside, gives 50.
    EXPECT_FLOAT_EQ(value(otherExternalEnergy), 50);
    p.mass = 2;
    world.boundaryY = static_cast<int>(BoundaryMode::WallPrecise);
    p.y = 510;
    // Mass 2, 10 past x = 0 and 10 past y = 500: 2·50 + 2·50 = 200.
    EXPECT_FLOAT_EQ(value(otherExternalEnergy), 200);
}

TEST_F(ConservedQuantities, OnlyConservativeSlotKindsHaveEnergy) {
    add(5, 0, 1, 1, 2, 3);
    add(8, 4, 1, 1, 2, 3);
    const int quadraticX = static_cast<int>(ExternalShape::QuadraticX);
    world.externalSlots[0] = {static_cast<int>(PotentialKind::ChargeProportional), quadraticX, 0.5, 1, 0, 0};
    world.externalSlots[1] = {static_cast<int>(PotentialKind::MassProportional), quadraticX, 0.25, 1, 0, 0};
    // The squared distances from x = 1 are 16 and 49, times the strength and the charge 3 or the
    // mass 2.
    EXPECT_FLOAT_EQ(value(otherExternalEnergy), (16 + 49) * 0.5 * 3 + (16 + 49) * 0.25 * 2);
    computeConservedQuantities();
    float before[Count];
    std::copy(world.conservedValues, world.conservedValues + Count, before);
    // A dissipative kind, the unknown kind 7 and the unknown shape 5 must add nothing to any
    // entry.
    world.externalSlots[2] = {static_cast<int>(PotentialKind::EnergyDissipation), quadraticX, 9, 1, 0, 0};
    world.externalSlots[3] = {7, quadraticX, 9, 1, 0, 0};
    world.externalSlots[4] = {static_cast<int>(PotentialKind::ChargeProportional), 5, 9, 1, 0, 0};
    for (int kind = 3; kind <= 6; ++kind)
        world.pairSlots[kind] = {kind, static_cast<int>(PairShape::Power), 9, 2, 1, 0};
    // Pair slots of kinds 3 to 6 and one with the unknown shape 7 must add nothing either.
    world.pairSlots[0] = {static_cast<int>(PotentialKind::MassProportional), 7, 9, 2, 1, 0};
    computeConservedQuantities();
    // Exact equality: the ignored slots must not even change the rounding.
    for (int k = 0; k < Count; ++k) EXPECT_EQ(world.conservedValues[k], before[k]) << names[k];
}

TEST_F(ConservedQuantities, EntriesAccumulateInSinglePrecision) {
    // 2^24 + 1 + 1: each float addition of 1 rounds back to 2^24, while a
    // double sum would round to 2^24 + 2.
    add(0, 0, 16777216, 0, 1, 0);
    add(0, 0, 1, 0, 1, 0);
    add(0, 0, 1, 0, 1, 0);
    EXPECT_EQ(value(momentumX), 16777216.0f);
}

// The pair terms are computed in parallel, in lanes, and added in the written
// order: the 16 values must be the straightforward sum's in every byte, on
// every instruction set, at any thread count, across the several jobs a large
// world takes.
TEST(ConservedPairSums, GiveTheStraightforwardSumsBytesAtEveryThreadCount) {
    RandomWorlds r;
    const int energyKinds[] = {static_cast<int>(PotentialKind::ChargeProportional),
                               static_cast<int>(PotentialKind::MassProportional)};
    struct Scene {
        const char* name;
        std::function<void()> build;
    };
    // Each scene is built after the world is reset and Coulomb strength is set to 10.
    const Scene scenes[] = {
        {"Coulomb, more pairs than one job takes", [&] { r.randomWorld(400); }},
        {"Coulomb folded across periodic edges",
         [&] {
             r.randomWorld(61);
             world.coulombSoftening = 2.5f;
             world.boundaryX = world.boundaryY = static_cast<int>(BoundaryMode::PeriodicInteracting);
         }},
        {"every slot with an energy, between dissipative ones",
         [&] {
             r.randomWorld(150);
             for (int k = 0; k < PotentialSlotCount; ++k)
                 r.setPairSlot(k, k % 3 == 1 ? 4 : energyKinds[k % 2], k % PairShapeCount);
         }},
        {"pair slots alone, forces off",
         [&] {
             r.randomWorld(37);
             world.forcesEnabled = 0;
             r.setPairSlot(6, energyKinds[1], static_cast<int>(PairShape::Morse));
         }},
        {"nothing with a pair energy", [&] {
             r.randomWorld(37);
             world.forcesEnabled = 0;
         }},
        // A sum that rounds to -0 in single precision: the slots without
        // energy after it add +0 and turn it into +0; before it they do not.
        {"a -0 sum, then slots without energy",
         [&] {
             r.randomWorld(9);
             world.forcesEnabled = 0;
             world.pairSlots[0] = {energyKinds[1], static_cast<int>(PairShape::Power), -1e-60, 0, 1, 0};
         }},
        {"slots without energy, then a -0 sum",
         [&] {
             r.randomWorld(9);
             world.forcesEnabled = 0;
             world.pairSlots[9] = {energyKinds[1], static_cast<int>(PairShape::Power), -1e-60, 0, 1, 0};
         }},
    };
    // max(1, …) runs each scene once even when there is no selectable kernel.
    for (const Scene& scene : scenes)
        for (int kernel = 0; kernel < std::max(1, forceKernelCount()); ++kernel)
            for (int threads : {1, 2, 3}) {
                if (forceKernelCount() > 0) useForceKernel(kernel);
                world = WorldState{};
                world.coulombStrength = 10;
                scene.build();
                omp_set_num_threads(threads);
                float fast[Count], reference[Count];
                computeConservedQuantitiesInto(fast);
                computeConservedQuantitiesReference(reference);
                // memcmp counts −0 against +0 as a difference, which float comparison would not.
                EXPECT_EQ(std::memcmp(fast, reference, sizeof fast), 0)
                    << scene.name << ", " << selectedForceKernelName() << ", " << threads << " threads";
            }
    // The kernel choice and thread count are process-wide, so both are reset to keep later tests
    // from inheriting the last loop's values.
    useForceKernel(-1);
    omp_set_num_threads(omp_get_num_procs());
}
}  // namespace
