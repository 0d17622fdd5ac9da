// The force benchmarks' scenes, all from initWorld with a fixed seed:
// charges alternating +1 and -1, Coulomb strength 10, softening 3, and up to
// two pair slots. partivox-bench and partivox-sums-bench share them, and
// bench/compare.sh builds an earlier commit's kernel with them.
#pragma once

#include <cstdlib>
#include <cstring>

#include "sim/world_init.h"
#include "sim/world_state.h"

namespace bench_scenes {

struct Scene {
    const char* name;
    int particles;
    bool unitMasses;
    PotentialSlot slots[2];
};

inline constexpr int Mass = static_cast<int>(PotentialKind::MassProportional);
inline constexpr int Charge = static_cast<int>(PotentialKind::ChargeProportional);
inline constexpr int RelativeVelocity = static_cast<int>(PotentialKind::RelativeVelocityDissipation);

inline const Scene scenes[] = {
    {"Coulomb", 10, true, {}},
    {"Coulomb", 100, true, {}},
    {"Coulomb", 300, true, {}},
    {"Coulomb", 1000, true, {}},
    {"Coulomb, masses 0.75-1.35", 1000, false, {}},
    {"Coulomb + Morse + Gaussian", 1000, true,
     {{Mass, static_cast<int>(PairShape::Morse), 1, 15, 5, 0},
      {RelativeVelocity, static_cast<int>(PairShape::Gaussian), 0.01, 0, 10, 0}}},
    {"Coulomb + Power + PowerExp", 1000, true,
     {{Charge, static_cast<int>(PairShape::Power), 0.5, -1.5, 10, 0},
      {Mass, static_cast<int>(PairShape::PowerExp), 2, 1.5, 10, 30}}},
    {"Coulomb + Tanh", 1000, true, {{Mass, static_cast<int>(PairShape::Tanh), 1, 15, 5, 0}}},
};

// Random positions and velocities from a fixed seed, alternating charges.
inline void buildScene(const Scene& scene) {
    world = WorldState{};
    world.particleCount = scene.particles;
    std::srand(1);
    initWorld();
    for (int i = 0; i < scene.particles; ++i) {
        world.particles[i].charge = i % 2 ? 1 : -1;
        if (!scene.unitMasses) world.particles[i].mass = 0.75 + 0.1 * (i % 7);
    }
    world.coulombStrength = 10;
    world.coulombSoftening = 3;
    world.pairSlots[0] = scene.slots[0];
    world.pairSlots[1] = scene.slots[1];
}

}  // namespace bench_scenes

// The options both benchmarks take: --seconds S per figure, --only TEXT for
// the scenes whose name contains TEXT.
struct BenchOptions {
    double seconds = 1;
    const char* only = "";
};

inline BenchOptions benchOptions(int argc, char** argv) {
    BenchOptions options;
    for (int k = 1; k + 1 < argc; k += 2) {
        if (std::strcmp(argv[k], "--seconds") == 0) options.seconds = std::atof(argv[k + 1]);
        if (std::strcmp(argv[k], "--only") == 0) options.only = argv[k + 1];
    }
    return options;
}
