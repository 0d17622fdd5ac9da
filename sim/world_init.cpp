/*
 * Sets up a random starting scene. Positions are spread across the window, each velocity component
 * is centred on zero and scaled by rightDragSpeed, and mass, charge, dissipation and radius get
 * fixed values. The first six entries get distinct colours, and every potential slot is cleared.
 * All randomness comes from std::rand, so seeding with std::srand beforehand gives the same scene
 * each time.
 */
#include "sim/world_init.h"

#include <cstdlib>

#include "sim/world_state.h"

// Where RAND_MAX is 2^31 - 1, as in glibc, the shift leaves 0 .. 32767, which is the range the
// divisions by 32767.0 assume.
int randomDraw() { return std::rand() >> 16; }

static double unitDraw() { return randomDraw() / 32767.0; }

void placeParticlesRandomly() {
    WorldState& w = world;
    for (int i = 0; i < w.particleCount; ++i) {
        Particle& p = w.particles[i];
        p.x = static_cast<double>(randomDraw()) * w.windowWidth / 32767.0;
        p.y = static_cast<double>(randomDraw()) * w.windowHeight / 32767.0;
        // With the default rightDragSpeed 0.01, each velocity component lies between -0.5 and 0.5.
        p.vx = (unitDraw() - 0.5) * (w.rightDragSpeed * 100.0);
        p.vy = (unitDraw() - 0.5) * (w.rightDragSpeed * 100.0);
    }
}

// Red, yellow, green, cyan, blue, magenta: the first six particles are told
// apart at a glance.
static const double startColours[6][3] = {
    {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1},
};

void initWorld() {
    WorldState& w = world;
    placeParticlesRandomly();
    for (int i = 0; i < w.particleCount; ++i) {
        Particle& p = w.particles[i];
        p.mass = 1.0;
        p.charge = 1.0;
        p.dissipation = 1.0;
        p.radius = 10.0;
    }
    // Always colours entries 0 .. 5, even when fewer particles are live; entries past the count
    // are ignored.
    for (int i = 0; i < 6; ++i) {
        w.particles[i].red = startColours[i][0];
        w.particles[i].green = startColours[i][1];
        w.particles[i].blue = startColours[i][2];
    }
    for (int k = 0; k < PotentialSlotCount; ++k) {
        w.externalSlots[k] = PotentialSlot{};
        w.pairSlots[k] = PotentialSlot{};
    }
}
