#include "ui/trail_drawing.h"

#include <GL/gl.h>

#include <algorithm>

#include "sim/world_state.h"
#include "ui/trails.h"

namespace {

struct Vertex {
    float x, y;
};
struct Colour {
    unsigned char red, green, blue;
};

// Two vertices per piece, set aside once: a frame of 1000 full trails is a
// quarter of a million pieces, handed to GL in one call.
constexpr int MaxVertices = 2 * (TrailFrames - 1) * MaxParticles;
Vertex vertices[MaxVertices];
Colour colours[MaxVertices];

// The oldest piece is three quarters of the way to white: faded, but a whole
// orbit still reads as one.
constexpr double FadeAtTheEnd = 0.75;

unsigned char paler(double component, double age) {
    const double c = std::clamp(component, 0.0, 1.0);
    return static_cast<unsigned char>(255 * (c + (1 - c) * FadeAtTheEnd * age / TrailFrames) + 0.5);
}

Colour colourAt(const Particle& p, int age) { return {paler(p.red, age), paler(p.green, age), paler(p.blue, age)}; }

}  // namespace

void drawTrails() {
    const WorldState& w = world;
    const int particles = std::min(trailParticles(), w.particleCount);
    int count = 0;
    for (int age = trailLength() - 1; age > 0; --age)
        for (int i = 0; i < particles; ++i) {
            const TrailPoint newer = trailPoint(age - 1, i);
            if (!newer.joined) continue;
            const TrailPoint older = trailPoint(age, i);
            vertices[count] = {older.x, older.y};
            colours[count++] = colourAt(w.particles[i], age);
            vertices[count] = {newer.x, newer.y};
            colours[count++] = colourAt(w.particles[i], age - 1);
        }
    if (count == 0) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours);
    glDrawArrays(GL_LINES, 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
