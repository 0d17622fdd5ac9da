// Trails: the path of each live particle over its last TrailFrames displayed
// frames. This is the deciding part (what is kept, where a path breaks, when
// all paths start afresh); trail_drawing.cpp draws what it keeps.
#pragma once

constexpr int TrailFrames = 256;

// Takes the live particles' positions as the newest frame of every trail,
// the oldest falling off once TrailFrames are kept. A particle's trail breaks
// here when it jumped since the last frame (trailJumped) or crossed more than
// half the window in a frame, which only a periodic wrap does.
void sampleTrails();

// The next frame starts a new piece of particle i's trail: it was dragged or
// placed by hand.
void trailJumped(int i);

// Forgets every trail: after a load, a random placement, a resize, a particle
// added or removed (the indices shift) or the trails switched off.
void restartTrails();

// Frames kept, at most TrailFrames.
int trailLength();

// A particle's position in one frame, and whether its path runs on from the
// frame before.
struct TrailPoint {
    float x;
    float y;
    bool joined;
};
// The frame `age` frames ago (0 the newest, below trailLength()): one point
// per particle, trailParticles() of them.
const TrailPoint* trailFrame(int age);

// How many particles the kept frames hold.
int trailParticles();

// The check box "軌跡を表示する" (id ignored) and the keys T and t.
void trailsSwitched(int id);
void toggleTrails();
