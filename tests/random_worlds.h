// Random worlds for the tests that hold a fast computation to the
// straightforward one, byte for byte.
#pragma once

#include <random>

#include "sim/world_state.h"

struct RandomWorlds {
    std::mt19937 random{12345};

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }

    double randomSign() { return uniform(0, 1) < 0.5 ? -1 : 1; }

    // Particles spread over the window, every fifth in a tight cluster so that
    // the short-range branches (softening, sphere interiors) are taken.
    void randomWorld(int n, bool unitMasses = false) {
        world.particleCount = n;
        for (int i = 0; i < n; ++i) {
            Particle& p = world.particles[i];
            const bool clustered = i % 5 == 0;
            p.x = clustered ? uniform(240, 243) : uniform(-20, 520);
            p.y = clustered ? uniform(240, 243) : uniform(-20, 520);
            p.vx = uniform(-1, 1);
            p.vy = uniform(-1, 1);
            p.mass = unitMasses ? 1 : uniform(0.5, 2);
            p.charge = randomSign() * uniform(0.5, 2);
            p.dissipation = uniform(0.5, 1.5);
        }
    }

    void setPairSlot(int k, int kind, int shape) {
        PotentialSlot& s = world.pairSlots[k];
        s.kind = kind;
        s.shape = shape;
        s.strength = randomSign() * uniform(0.5, 5);
        s.a = uniform(5, 60);
        s.b = uniform(5, 40);
        s.c = uniform(20, 100);
        if (shape == static_cast<int>(PairShape::Power) || shape == static_cast<int>(PairShape::PowerExp))
            s.a = uniform(-2.5, 2.5);
    }
};
