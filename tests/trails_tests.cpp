/*
 * Checks how the trail record follows particles and how it is painted. sampleTrails adds one frame
 * of every particle's position, with the newest at index 0. Each point is marked joined unless the
 * particle wrapped past half the window or was moved by hand between the two frames. restartTrails
 * and events such as loads or resizes empty the record. paintTrails rasterises the kept pieces
 * into the picture set up by setAsideTrailPicture, which trailPixel then reads. Each case starts
 * from resetFrontEnd, so no state carries over from one row to the next.
 */
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "settings/settings_files.h"
#include "sim/world_state.h"
#include "tests/temporary_folder.h"
#include "tests/ui_fake_seam.h"
#include "ui/main_window_drawing.h"
#include "ui/mouse_keyboard.h"
#include "ui/particle_editing.h"
#include "ui/run_state.h"
#include "ui/save_load.h"
#include "ui/trail_drawing.h"
#include "ui/trails.h"

namespace {
// Two particles of radius 10 at rest, trails on and a fresh start.
void twoParticlesWithTrails() {
    resetFrontEnd();
    world.particleCount = 2;
    // Particle 0 sits at (100,100) and particle 1 at (200,100); the mouse rows below press at
    // 100,100 to grab particle 0.
    for (int i = 0; i < 2; ++i) world.particles[i] = Particle{100.0 + 100 * i, 100, 0, 0, 1, 0, 1, 0, 0, 10, 0};
    world.showTrails = 1;
    // Without this restart, frames kept from an earlier row or test would change trailLength.
    restartTrails();
}
}  // namespace

// Moves of particle 0 between two frames, and whether its trail runs on;
// particle 1 stands still and its trail always does.
TEST(Trails, BreakAtAWrapOrAJumpAndNowhereElse) {
    struct Row {
        const char* name;
        std::function<void()> move;
        bool joined;
    };
    // These rows imply a default window 500 wide and high: a move of exactly 250 keeps the trail
    // joined, while 250.5 or 251 counts as a wrap. A right-button drag only sets a velocity, so
    // the particle is not moved by hand.
    const Row rows[] = {
        {"a step", [] { world.particles[0].x += 3; }, true},
        {"half the width in one frame", [] { world.particles[0].x += 250; }, true},
        {"more than half the width: a wrap", [] { world.particles[0].x -= 250.5; }, false},
        {"more than half the height: a wrap", [] { world.particles[0].y += 251; }, false},
        {"dragged by the left button",
         [] {
             mouseMainWindow(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
             motionMainWindow(102, 101);
             mouseMainWindow(GLUT_LEFT_BUTTON, GLUT_UP, 102, 101);
         },
         false},
        {"placed by the edit panel's position button",
         [] {
             world.editParticleIndex = 0;
             world.editValues.x = 101;
             particleEditButton(static_cast<int>(ParticleEditAction::ApplyPosition));
         },
         false},
        {"given a velocity by the right button",
         [] {
             mouseMainWindow(GLUT_RIGHT_BUTTON, GLUT_DOWN, 100, 100);
             motionMainWindow(150, 100);
             mouseMainWindow(GLUT_RIGHT_BUTTON, GLUT_UP, 150, 100);
         },
         true},
    };
    for (const Row& row : rows) {
        twoParticlesWithTrails();
        // This is the frame before the move; after two more samples it becomes the oldest, at
        // index 2.
        sampleTrails();
        row.move();
        sampleTrails();
        // The extra sample shows that only the frame that recorded the move breaks, and the next
        // one joins again.
        sampleTrails();
        ASSERT_EQ(trailLength(), 3) << row.name;
        EXPECT_EQ(trailFrame(1)[0].joined, row.joined) << row.name;
        EXPECT_TRUE(trailFrame(0)[0].joined) << row.name << ": only the one frame breaks";
        EXPECT_TRUE(trailFrame(1)[1].joined) << row.name << ": the other particle";
        EXPECT_FALSE(trailFrame(2)[0].joined) << row.name << ": the first frame starts the trail";
        // A broken frame still holds the new position, stored as a float.
        EXPECT_EQ(trailFrame(1)[0].x, static_cast<float>(world.particles[0].x)) << row.name;
    }
}

TEST(Trails, KeepTheLast256DisplayedFramesAndOnlyWhileShown) {
    twoParticlesWithTrails();
    world.displayInterval = 1;
    world.simulationSpeed = 0;
    // 300 samples overflow the 256 kept frames, so the oldest 44 are dropped: the frame at index
    // 255 holds y = 300 - 256 = 44.
    for (int frame = 0; frame < 300; ++frame) {
        world.particles[0].y = frame;
        sampleTrails();
    }
    ASSERT_EQ(trailLength(), TrailFrames);
    EXPECT_EQ(trailFrame(0)[0].y, 299);
    EXPECT_EQ(trailFrame(TrailFrames - 1)[0].y, 300 - TrailFrames);
    // With simulationSpeed at 0 nothing moves, so the idle step repeats y 299 in a new frame.
    idleStep();   // a displayed frame takes one
    EXPECT_EQ(trailFrame(0)[0].y, 299);
    EXPECT_EQ(trailFrame(1)[0].y, 299);
    // Turning trails off also empties the record, and idle steps add nothing while they are off.
    // Turning them on again starts from empty, so one idle step gives one frame.
    keyboardMainWindow('t', 0, 0);
    EXPECT_EQ(world.showTrails, 0);
    EXPECT_EQ(trailLength(), 0);
    idleStep();
    EXPECT_EQ(trailLength(), 0);
    keyboardMainWindow('T', 0, 0);
    EXPECT_EQ(world.showTrails, 1);
    idleStep();
    EXPECT_EQ(trailLength(), 1);
}

// Every event after which the kept positions no longer belong to the same
// particles, or all of them moved at once, starts the trails afresh.
TEST(Trails, StartAfreshWhenIndicesShiftOrEveryParticleMoves) {
    // The working folder keeps two.txt, which the load row reads, out of the real data.
    WorkingFolder folder;
    WorldState saved;
    saved.particleCount = 2;
    ASSERT_TRUE(writeSettingsFileAtomically("two.txt", saved));
    struct Row {
        const char* name;
        std::function<void()> event;
        int framesLeft;
    };
    const auto edit = [](ParticleEditAction a) { particleEditButton(static_cast<int>(a)); };
    const Row rows[] = {
        {"a load", [] { loadSettingsFrom("two.txt"); }, 0},
        {"a random placement", [] { placeParticlesRandomlyButton(0); }, 0},
        {"a resize", [] { reshapeMainWindow(640, 480); }, 0},
        {"a particle added", [=] { edit(ParticleEditAction::AddParticle); }, 0},
        {"a random-coloured particle added", [=] { edit(ParticleEditAction::AddRandomColoured); }, 0},
        {"a particle removed", [=] { edit(ParticleEditAction::RemoveParticle); }, 0},
        {"the box unchecked", [] {
             world.showTrails = 0;
             trailsSwitched(0);
         }, 0},
        {"a pause", [] { togglePause(0); }, 2},
        {"a colour applied", [=] { edit(ParticleEditAction::ApplyColour); }, 2},
    };
    // Two frames are recorded before each event. A count of 0 means the trails restarted; a count
    // of 2 means the event, such as a pause or a colour change, left them as they were.
    for (const Row& row : rows) {
        twoParticlesWithTrails();
        sampleTrails();
        sampleTrails();
        row.event();
        EXPECT_EQ(trailLength(), row.framesLeft) << row.name;
    }
}

// One red piece painted into a picture of 100 x 80: the pixels it covers, and
// how many turn red. What lies outside is cut off, never smeared along the
// edges, and a piece with an end that is not finite is left out.
TEST(TrailPicture, PiecesAreCutToTheWindowAndNonFiniteOnesLeftOut) {
    // Every row is painted into this 100 x 80 picture. The expected counts are pixels inside it:
    // for example, 10..20 along y 10 covers 11 pixels, and -50..150 is cut to the 100 pixels of
    // row 40.
    setAsideTrailPicture(100, 80);
    struct Row {
        double x0, y0, x1, y1;
        int red;
        int atX, atY;   // a pixel that must be red, when any is
    };
    const Row rows[] = {
        {10, 10, 20, 10, 11, 15, 10},
        {-50, 40, 150, 40, 100, 0, 40},
        {50, 40, 1e8, 40, 50, 99, 40},
        {10, -1e8, 10, 1e8, 80, 10, 79},
        {-10, -10, -20, -30, 0, 0, 0},
        {110, 5, 130, 90, 0, 0, 0},
        {NAN, 0, 10, 10, 0, 0, 0},
        {99.4, 79.4, 99.4, 79.4, 1, 99, 79},
    };
    // Row 4 (10 to 1e8 upward) fills the whole column of 80 pixels. Point rows like 99.4,79.4 must
    // land in a single pixel, here (99,79).
    for (const Row& row : rows) {
        resetFrontEnd();
        world.windowWidth = world.windowHeight = INT_MAX;   // no jump counts as a wrap
        world.particleCount = 1;
        world.particles[0] = Particle{row.x0, row.y0, 0, 0, 1, 0, 1, 0, 0, 1, 0};
        restartTrails();
        sampleTrails();
        world.particles[0].x = row.x1;
        world.particles[0].y = row.y1;
        sampleTrails();
        paintTrails(640, 480);
        int red = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) red += trailPixel(x, y) == 0xff0000;
        const std::string name = std::to_string(row.x0) + "," + std::to_string(row.y0) + " to " +
                                 std::to_string(row.x1) + "," + std::to_string(row.y1);
        EXPECT_EQ(red, row.red) << name;
        if (row.red > 0) {
            EXPECT_EQ(trailPixel(row.atX, row.atY), 0xff0000u) << name;
        }
    }
}
