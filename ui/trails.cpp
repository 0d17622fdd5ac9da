#include "ui/trails.h"

#include <cmath>

#include "sim/world_state.h"
#include "ui/window_seam.h"

namespace {

// Set aside once for the whole run: sampling and drawing allocate nothing.
struct Trails {
    int newest = -1;     // slot of the newest frame; -1 none kept
    int length = 0;      // frames kept
    int particles = 0;   // particles the frames hold
    TrailPoint points[TrailFrames][MaxParticles];
    bool jumped[MaxParticles];
};
Trails trails;

int slotOf(int age) { return (trails.newest - age + TrailFrames) % TrailFrames; }

// A fold moves a particle by a whole window; no motion the eye can follow
// covers half of one in a frame.
bool wrapped(const TrailPoint& from, double x, double y) {
    return std::fabs(x - from.x) > world.windowWidth / 2.0 || std::fabs(y - from.y) > world.windowHeight / 2.0;
}

}  // namespace

void restartTrails() {
    trails.newest = -1;
    trails.length = 0;
    trails.particles = 0;
}

void sampleTrails() {
    const WorldState& w = world;
    if (w.particleCount != trails.particles) restartTrails();
    const bool first = trails.length == 0;
    const int slot = (trails.newest + 1) % TrailFrames;
    for (int i = 0; i < w.particleCount; ++i) {
        const Particle& p = w.particles[i];
        const bool joined = !first && !trails.jumped[i] && !wrapped(trails.points[trails.newest][i], p.x, p.y);
        trails.points[slot][i] = {static_cast<float>(p.x), static_cast<float>(p.y), joined};
        trails.jumped[i] = false;
    }
    trails.newest = slot;
    trails.particles = w.particleCount;
    if (trails.length < TrailFrames) ++trails.length;
}

void trailJumped(int i) {
    if (i >= 0 && i < MaxParticles) trails.jumped[i] = true;
}

int trailLength() { return trails.length; }

int trailParticles() { return trails.particles; }

const TrailPoint* trailFrame(int age) { return trails.points[slotOf(age)]; }

void trailsSwitched(int) {
    restartTrails();
    postMainRedisplay();
}

void toggleTrails() {
    world.showTrails = world.showTrails == 0 ? 1 : 0;
    syncControls();
    trailsSwitched(0);
}
