/*
 * Turns mouse and key events of the main window into changes of the world. A press on a particle
 * starts a drag, recorded in world.dragMode and world.dragParticle, and stops the simulation;
 * releasing that same button ends the drag and resumes it. Motion events then move the dragged
 * particle or set its velocity, and only one drag can run at a time.
 */
#include "ui/mouse_keyboard.h"

#include <GL/glut.h>

#include <cstdlib>

#include "sim/world_state.h"
#include "ui/conserved_chart.h"
#include "ui/graph_view.h"
#include "ui/particle_editing.h"
#include "ui/run_state.h"
#include "ui/trails.h"
#include "ui/window_seam.h"

// The test is strict, so a point exactly on the rim misses and a particle of radius 0 is never
// hit; the lowest index wins where discs overlap.
int particleAt(double x, double y) {
    const WorldState& w = world;
    for (int i = 0; i < w.particleCount; ++i) {
        const Particle& p = w.particles[i];
        const double dx = x - p.x, dy = y - p.y;
        if (dx * dx + dy * dy < p.radius * p.radius) return i;
    }
    return -1;
}

static bool dragging() { return world.dragMode != static_cast<int>(DragMode::NoDrag); }

static void beginDrag(DragMode mode, int particle) {
    world.dragParticle = particle;
    world.dragMode = static_cast<int>(mode);
    stopSimulation();
}

static void endDrag(DragMode mode) {
    // Releasing the other button leaves the drag running, so each stop has exactly one matching
    // resume.
    if (world.dragMode != static_cast<int>(mode)) return;
    world.dragMode = static_cast<int>(DragMode::NoDrag);
    resumeSimulation();
}

// With a "クリックで粒子を選択" box checked a click chooses the particle for
// the panels instead of moving it.
static void selectParticle(int i) {
    WorldState& w = world;
    if (w.infoPickByClick == 1) {
        w.infoParticleIndex = i;
        // The info buffer is filled at once, so the panel shows the clicked particle without
        // waiting for a refresh.
        copyToFloats(w.particles[i], w.infoValues);
    }
    if (w.editPickByClick == 1) w.editParticleIndex = i;
    syncControls();
}

static void leftPress(int x, int y) {
    WorldState& w = world;
    if (w.showGraph != 0) {
        graphClick(x, y);
        return;
    }
    if (dragging()) return;
    const int hit = particleAt(x, y);
    if (hit < 0) return;
    // Either box checked turns the click into a selection, and no drag starts.
    if (w.infoPickByClick + w.editPickByClick > 0)
        selectParticle(hit);
    else
        beginDrag(DragMode::MoveDrag, hit);
}

static void rightPress(int x, int y) {
    WorldState& w = world;
    if (w.showGraph != 0 || dragging()) return;
    const int hit = particleAt(x, y);
    if (hit < 0) return;
    // The press point is kept as the origin that motion measures the velocity from.
    w.dragStartX = x;
    w.dragStartY = y;
    beginDrag(DragMode::VelocityDrag, hit);
}

void mouseMainWindow(int button, int state, int x, int y) {
    if (button == GLUT_LEFT_BUTTON) {
        if (state == GLUT_DOWN)
            leftPress(x, y);
        else
            endDrag(DragMode::MoveDrag);
    } else if (button == GLUT_RIGHT_BUTTON) {
        if (state == GLUT_DOWN)
            rightPress(x, y);
        else
            endDrag(DragMode::VelocityDrag);
    }
}

void motionMainWindow(int x, int y) {
    WorldState& w = world;
    // A drag whose particle is no longer in the table is ignored.
    if (!dragging() || w.dragParticle < 0 || w.dragParticle >= w.particleCount) return;
    Particle& p = w.particles[w.dragParticle];
    if (w.dragMode == static_cast<int>(DragMode::MoveDrag)) {
        p.x = x;
        p.y = y;
        trailJumped(w.dragParticle);
        postMainRedisplay();
    } else if (w.dragMode == static_cast<int>(DragMode::VelocityDrag)) {
        // The velocity grows with the offset from the press point: dragging 30 pixels right with
        // rightDragSpeed 0.1 gives vx = 3.
        p.vx = (x - w.dragStartX) * w.rightDragSpeed;
        p.vy = (y - w.dragStartY) * w.rightDragSpeed;
    }
}

// The check box "目盛りを表示する" follows, and the window shows the change
// at once, paused or not.
static void toggleScale() {
    // Any non-zero value becomes 0 and 0 becomes 1.
    world.showScale = world.showScale == 0;
    syncControls();
    postMainRedisplay();
}

void keyboardMainWindow(unsigned char key, int, int) {
    switch (key) {
    case 27:
    case 'Q':
    // std::exit does not return, so these cases need no break.
    case 'q': std::exit(0);
    case 'P':
    case 'p': togglePause(0); break;
    case 'M':
    case 'm': toggleScale(); break;
    case 'T':
    case 't': toggleTrails(); break;
    case 'E':
    case 'e': toggleChart(); break;
    default: break;
    }
}
