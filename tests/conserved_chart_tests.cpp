/*
 * Tests the conserved-quantity chart front end: axis tick choice, the buffer of chart points that
 * merges neighbours, the relative energy change, the per-entry ever-non-zero flags, opening and
 * closing the chart window from the key, the box and the window, and the window's layout and
 * screen placement. All tests share the global world and front-end state, so each one starts from
 * resetFrontEnd or chartShownWithNoParticles. Window-system effects are read from the names that
 * fakeSeam::calls records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/world_state.h"
#include "tests/ui_fake_seam.h"
#include "ui/conserved_chart.h"
#include "ui/frame_sums.h"
#include "ui/mouse_keyboard.h"
#include "ui/run_state.h"

using namespace Conserved;

namespace {
// When the chart is shown, restartChart records the current state as the first point, so a chart
// built here starts with one point at time 0.
void chartShownWithNoParticles() {
    resetFrontEnd();
    world.particleCount = 0;
    world.showChart = 1;
    restartChart();
}

// Only the total energy is set; the other entries stay 0, so everNonZero stays false for them.
void sample(float energy) {
    float values[Count] = {};
    values[totalEnergy] = energy;
    addChartSample(1, values);
}
}  // namespace

TEST(ChartAxes, RoundStepsSpanTheValuesInAtMostTheIntervalsAsked) {
    struct Row {
        double low, high;
        int most;
        // want holds the expected low end, high end, step and number of intervals.
        AxisTicks want;
    };
    // The expected steps are 1, 2 or 5 times a power of ten. For 0.13..0.87 with at most 4
    // intervals, a step of 0.2 would need 5 intervals over 0..1, so 0.5 with 2 is chosen. An empty
    // range and an infinite end both widen to −1..1.
    const Row rows[] = {
        {0, 1, 5, {0, 1, 0.2, 5}},
        {0.13, 0.87, 4, {0, 1, 0.5, 2}},
        {-0.0123, 0.0456, 6, {-0.02, 0.06, 0.02, 4}},   // 7 intervals of 0.01 are too many
        {-2.1, -0.69, 5, {-2.5, -0.5, 0.5, 4}},
        {0, 199.7, 6, {0, 200, 50, 4}},
        {3e5, 7.2e5, 5, {3e5, 8e5, 1e5, 5}},
        {-725.00006, -724.99994, 5, {-725.4, -724.6, 0.2, 4}},   // float noise: a thousandth of the value
        {0, 0, 5, {-1, 1, 0.5, 4}},
        {-INFINITY, 1, 5, {-1, 1, 0.5, 4}},
    };
    for (const Row& row : rows) {
        const AxisTicks& want = row.want;
        const AxisTicks got = roundTicks(row.low, row.high, row.most);
        const std::string name = std::to_string(row.low) + " .. " + std::to_string(row.high);
        // The ends are compared relative to the step, so large and tiny ranges share one
        // tolerance.
        EXPECT_NEAR(got.low, want.low, 1e-9 * std::fabs(want.step)) << name;
        EXPECT_NEAR(got.high, want.high, 1e-9 * std::fabs(want.step)) << name;
        EXPECT_DOUBLE_EQ(got.step, want.step) << name;
        EXPECT_EQ(got.intervals, want.intervals) << name;
        EXPECT_LE(got.intervals, row.most) << name;
    }
}

// Past ChartPoints samples every two points become one: the whole run stays
// in view, spikes of either sign survive, memory stays bounded.
TEST(ChartSamples, PastTheLimitNeighboursMergeKeepingTheirExtremes) {
    chartShownWithNoParticles();
    world.simulationSpeed = 0.5f;
    // Counting the restart point, these samples would overflow the buffer at 4 samples per point,
    // so 8 per point is expected.
    const int samples = 5 * ChartPoints + 3;
    // Sample 1234 spikes up and sample 4321 spikes down; merging must keep both, in the high and
    // low of their points.
    for (int s = 1; s < samples; ++s) sample(s == 1234 ? 1000 : s == 4321 ? -1000 : 1);
    EXPECT_LE(chartPointCount(), ChartPoints);
    EXPECT_GT(chartPointCount(), ChartPoints / 2);
    EXPECT_EQ(chartSamplesPerPoint(), 8);
    EXPECT_EQ(chartPoint(0).time, 0);
    // The last point begins at the last whole multiple of 8 samples: with 19 samples in, 19 % 8 =
    // 3, so it sits at 0.5·16 = 8.
    EXPECT_EQ(chartPoint(chartPointCount() - 1).time, 0.5 * (samples - 1) - 0.5 * ((samples - 1) % 8));
    float highest = 0, lowest = 0;
    for (int k = 0; k < chartPointCount(); ++k) {
        highest = std::max(highest, chartPoint(k).high[totalEnergy]);
        lowest = std::min(lowest, chartPoint(k).low[totalEnergy]);
        if (k > 0) {
            // 8 samples per point at 0.5 time per sample puts neighbouring points 4 apart.
            EXPECT_EQ(chartPoint(k).time - chartPoint(k - 1).time, 4) << k;
        }
    }
    EXPECT_EQ(highest, 1000);
    EXPECT_EQ(lowest, -1000);
}

TEST(ChartSamples, EnergyChangeIsRelativeToTheFirstSampleAndTermsShowOnceNonZero) {
    chartShownWithNoParticles();
    EXPECT_EQ(chartPointCount(), 1);   // the state when it opened
    world.showChart = 0;
    restartChart();
    // Restarting while hidden clears the points and records none.
    EXPECT_EQ(chartPointCount(), 0);
    EXPECT_EQ(relativeEnergyChange(), 0);
    sample(-2);
    EXPECT_EQ(relativeEnergyChange(), 0);
    sample(-2.5f);
    // The change is measured against the first sample's magnitude: (−2.5 − (−2)) / 2 = −0.25, and
    // the first sample alone gives 0.
    EXPECT_DOUBLE_EQ(relativeEnergyChange(), -0.25);
    EXPECT_FALSE(everNonZero(kineticEnergy));
    float values[Count] = {};
    values[kineticEnergy] = 1e-30f;
    addChartSample(1, values);
    // Any non-zero value, however small, sets the flag, and the flag is kept separately for each
    // entry.
    EXPECT_TRUE(everNonZero(kineticEnergy));
    EXPECT_FALSE(everNonZero(coulombEnergy));
}

// The panel, the recording and the chart take one computation; the chart
// only while shown, and it restarts whenever it opens.
TEST(ChartWindow, EAndTheBoxOpenAndCloseItAndClosingTheWindowUnchecksTheBox) {
    resetFrontEnd();
    world.particleCount = 1;
    world.particles[0] = Particle{10, 20, 1, 0, 2, 0, 0, 0, 0, 5, 0};
    world.displayInterval = 1;
    // 'e' toggles the chart: it syncs the box, shows the window and asks for a redisplay, in that
    // order.
    keyboardMainWindow('e', 0, 0);
    EXPECT_EQ(world.showChart, 1);
    EXPECT_EQ(fakeSeam::calls, (std::vector<std::string>{"sync", "chart shown", "chart redisplay"}));
    fakeSeam::calls.clear();
    idleStep();
    // One idle step adds one point after the opening one and redraws the chart once.
    EXPECT_EQ(chartPointCount(), 2);
    EXPECT_EQ(chartPoint(1).low[kineticEnergy], 1);
    EXPECT_EQ(std::count(fakeSeam::calls.begin(), fakeSeam::calls.end(), "chart redisplay"), 1);
    // Upper-case 'E' toggles too, and the last thing it does is hide the window.
    keyboardMainWindow('E', 0, 0);
    EXPECT_EQ(world.showChart, 0);
    EXPECT_EQ(fakeSeam::calls.back(), "chart hidden");
    fakeSeam::calls.clear();
    idleStep();
    // Idle steps do not redraw a hidden chart.
    EXPECT_EQ(std::count(fakeSeam::calls.begin(), fakeSeam::calls.end(), "chart redisplay"), 0);
    world.showChart = 1;
    // Switching the box on restarts the chart, back to one point.
    chartSwitched(0);
    EXPECT_EQ(chartPointCount(), 1);
    // Closing the window clears showChart, and the last call it makes is a sync.
    chartWindowClosed();
    EXPECT_EQ(world.showChart, 0);
    EXPECT_EQ(fakeSeam::calls.back(), "sync");
}

TEST(ChartWindow, LaidOutInsideItsWindowAndPlacedWhereTheScreenHasRoom) {
    for (int width : {640, 300, 1200})
        for (int height : {420, 200, 900}) {
            // At every size the plots must be non-empty and left of the legend, with room above
            // them for text and between them for time labels. The legend's 240 and the bottom
            // margin are required only from 640×420 up.
            const ChartLayout l = chartLayout(width, height);
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            for (const ChartRect& r : l.plots) {
                EXPECT_LT(r.left, r.right) << size;
                EXPECT_LT(r.top, r.bottom) << size;
                EXPECT_LT(r.right, l.legendLeft) << size;
            }
            EXPECT_LT(l.textBaseline, l.plots[0].top) << size;
            EXPECT_LT(l.plots[0].bottom + 16, l.plots[1].top) << size << ": the upper time labels";
            if (width >= 640 && height >= 420) {
                EXPECT_LE(l.legendLeft + 240, width) << size;
                EXPECT_LE(l.plots[1].bottom + 16, height) << size;
            }
        }
    // The control window as it opens: right of the main window, 914 high.
    struct Row {
        int screenWidth, screenHeight;
        WindowRect main;
        ChartPlace want;
    };
    // The control window spans x 600 to 1225, so the first row's 1255 lies 30 past its right edge.
    const WindowRect control = {600, 0, 625, 914};
    const Row rows[] = {
        {1920, 1080, {0, 0, 500, 500}, {1255, 0}},      // right of the control window: covers nothing
        {1280, 1024, {0, 100, 500, 500}, {0, 604}},     // below the main window, up to the screen's edge
        {1024, 768, {0, 100, 500, 500}, {0, 348}},      // no room: what covers least
        {1280, 1024, {-1, -1, 500, 500}, {0, 529}},     // not yet placed
    };
    for (const Row& row : rows) {
        const ChartPlace got = chartPlace(row.screenWidth, row.screenHeight, row.main, control);
        EXPECT_EQ(got.x, row.want.x) << row.screenWidth << "x" << row.screenHeight;
        EXPECT_EQ(got.y, row.want.y) << row.screenWidth << "x" << row.screenHeight;
    }
}
