/*
 * Keeps a bounded history of the conserved quantities for the chart. Each sample widens the last
 * point's least and greatest value per quantity until that point holds perPoint samples, and then
 * a new point begins. When all ChartPoints are in use and the last one is full, neighbouring
 * points merge and perPoint doubles, so a run of any length fits at a coarser time resolution. The
 * file also rounds axis ticks, lays out the two plots, places the chart window beside the main and
 * control windows, and restarts the history whenever the chart is switched.
 */
#include "ui/conserved_chart.h"

#include <algorithm>
#include <cmath>

#include "sim/world_state.h"
#include "ui/window_seam.h"

using namespace Conserved;

// Total energy is first, so it heads the legend and is drawn over the terms it sums.
const Index upperQuantities[UpperQuantities] = {totalEnergy,    kineticEnergy,       coulombEnergy,  electricEnergy,
                                                gravityEnergy, otherExternalEnergy, otherPairEnergy};
const Index lowerQuantities[LowerQuantities] = {totalMomentumX, totalMomentumY, totalAngularMomentum};

namespace {

// Set aside once for the whole run.
struct Chart {
    ChartPoint points[ChartPoints];
    int count = 0;
    int perPoint = 1;           // samples each point stands for
    int inLast = 0;             // samples the last point holds so far
    double time = 0;            // simulated time of the last sample
    // Sticky per quantity: once any sample is non-zero the flag stays set until restartChart.
    bool nonZero[Count] = {};
    // The total energy of the first sample after a restart, the reference for
    // relativeEnergyChange.
    float firstEnergy = 0;
    float lastEnergy = 0;
};
Chart chart;

// Needs count below ChartPoints; takeSample halves first when there is no room.
void startPoint(const float* values) {
    ChartPoint& p = chart.points[chart.count++];
    p.time = chart.time;
    std::copy(values, values + Count, p.low);
    std::copy(values, values + Count, p.high);
    chart.inLast = 1;
}

void widen(ChartPoint& into, const float* low, const float* high) {
    for (int q = 0; q < Count; ++q) {
        into.low[q] = std::min(into.low[q], low[q]);
        into.high[q] = std::max(into.high[q], high[q]);
    }
}

// Every two neighbouring points become one, which keeps the first one's time
// and both ones' extremes.
void halvePoints() {
    // With a count of 5, pairs (0,1) and (2,3) become points 0 and 1, point 4 is moved to index 2,
    // and the count becomes 3.
    for (int k = 0; k < chart.count / 2; ++k) {
        chart.points[k] = chart.points[2 * k];
        widen(chart.points[k], chart.points[2 * k + 1].low, chart.points[2 * k + 1].high);
    }
    // This must come before the count changes. With an even count the last merged point holds two
    // full points, 2 * perPoint samples; with an odd count the moved point keeps its partial
    // inLast.
    chart.inLast = chart.count % 2 == 1 ? chart.inLast : chart.perPoint * 2;
    if (chart.count % 2 == 1) chart.points[chart.count / 2] = chart.points[chart.count - 1];
    chart.count = (chart.count + 1) / 2;
    chart.perPoint *= 2;
}

void takeSample(const float* values) {
    for (int q = 0; q < Count; ++q) chart.nonZero[q] = chart.nonZero[q] || values[q] != 0;
    // A count of 0 marks the first sample since a restart.
    if (chart.count == 0) chart.firstEnergy = values[totalEnergy];
    chart.lastEnergy = values[totalEnergy];
    // Halving happens only when a new point is due and there is no room, so a partly filled last
    // point is never merged early.
    if (chart.count == ChartPoints && chart.inLast == chart.perPoint) halvePoints();
    if (chart.count == 0 || chart.inLast == chart.perPoint) return startPoint(values);
    widen(chart.points[chart.count - 1], values, values);
    ++chart.inLast;
}

void sampleNow() {
    float values[Count];
    computeConservedQuantitiesInto(values);
    takeSample(values);
    postChartRedisplay();
}

}  // namespace

void restartChart() {
    chart.count = 0;
    chart.perPoint = 1;
    chart.inLast = 0;
    chart.time = 0;
    std::fill(chart.nonZero, chart.nonZero + Count, false);
    // Restarting while the chart is shown takes a sample at once, so the chart has a point at time
    // 0.
    if (world.showChart == 1) sampleNow();
}

void addChartSample(int steps, const float* values) {
    // Time advances by the number of steps times world.simulationSpeed.
    chart.time += steps * static_cast<double>(world.simulationSpeed);
    takeSample(values);
    postChartRedisplay();
}

int chartPointCount() { return chart.count; }

const ChartPoint& chartPoint(int k) { return chart.points[k]; }

int chartSamplesPerPoint() { return chart.perPoint; }

bool everNonZero(Index quantity) { return chart.nonZero[quantity]; }

double relativeEnergyChange() {
    if (chart.count == 0) return 0;
    const double first = chart.firstEnergy;
    return (chart.lastEnergy - first) / std::fabs(first);
}

// Example: for low 0, high 7 and at most 5 intervals, the decade is 1. A step of 1 needs 7
// intervals, too many, while a step of 2 gives 0 to 8 in 4, so the result is {0, 8, 2, 4}.
AxisTicks roundTicks(double low, double high, int most) {
    const AxisTicks unit = {-1, 1, 0.5, 4};
    const double size = std::max(std::fabs(low), std::fabs(high));
    if (size == 0 || !std::isfinite(size) || most < 1) return unit;
    const double least = size * 1e-3;
    // A range narrower than a thousandth of its size is widened about its middle, so a quantity
    // that stays at 100 gets the axis 99.95 to 100.05.
    if (high - low < least) {
        const double middle = low / 2 + high / 2;
        low = middle - least / 2;
        high = middle + least / 2;
    }
    // 1, 2, 5, 10, 20, 50, ... times the power of ten below the even share.
    const double decade = std::pow(10, std::floor(std::log10((high - low) / most)));
    const double factors[3] = {1, 2, 5};
    for (int k = 0;; ++k) {
        // k / 3 is integer division: k from 0 to 2 gives 1, 2 and 5 times the decade, and k from 3
        // to 5 gives 10, 20 and 50.
        const double step = decade * std::pow(10, k / 3) * factors[k % 3];
        const double from = std::floor(low / step) * step, to = std::ceil(high / step) * step;
        const long intervals = std::lround((to - from) / step);
        if (intervals <= most) return {from, to, step, static_cast<int>(intervals)};
    }
}

// For a window of 800 x 600: right is 542, plotsHeight is 530 and top is 26. The upper plot spans
// 26 to 291, and the lower one 311 to 576, below a 20-pixel gap for the time labels.
ChartLayout chartLayout(int width, int height) {
    constexpr int tickLabels = 70, legend = 250, margin = 8, text = 22, timeLabels = 20;
    ChartLayout l;
    l.textBaseline = 16;
    const int right = std::max(tickLabels + 1, width - legend - margin);
    const int plotsHeight = std::max(2, height - text - 2 * timeLabels - margin);
    const int top = text + margin / 2;
    l.plots[0] = {tickLabels, top, right, top + plotsHeight / 2};
    l.plots[1] = {tickLabels, l.plots[0].bottom + timeLabels, right, l.plots[0].bottom + timeLabels + plotsHeight / 2};
    l.legendLeft = right + margin;
    return l;
}

namespace {

constexpr int Frame = 30;   // a window manager's title bar and border

// What a chart at p hides of window w, its title bar included.
long covered(ChartPlace p, WindowRect w) {
    const int left = std::max(p.x, w.x), right = std::min(p.x + ChartWidth, w.x + w.width);
    const int top = std::max(p.y, w.y - Frame), bottom = std::min(p.y + ChartHeight, w.y + w.height);
    return right > left && bottom > top ? static_cast<long>(right - left) * (bottom - top) : 0;
}

// Pulls the chart back so that it lies wholly on the screen; on a screen smaller than the chart it
// goes to 0.
ChartPlace onScreen(ChartPlace p, int screenWidth, int screenHeight) {
    return {std::max(0, std::min(p.x, screenWidth - ChartWidth)), std::max(0, std::min(p.y, screenHeight - ChartHeight))};
}

}  // namespace

// Tries below the main window, right of it, right of the control window and below that window.
// Each place is clamped onto the screen, and the one that hides the least of both windows wins; on
// a tie the earlier place wins.
ChartPlace chartPlace(int screenWidth, int screenHeight, WindowRect main, WindowRect control) {
    const ChartPlace wanted[] = {
        {main.x, main.y + main.height + Frame},
        {main.x + main.width + Frame, main.y},
        {control.x + control.width + Frame, control.y},
        {control.x, control.y + control.height + Frame},
    };
    ChartPlace best{};
    long least = -1;
    for (const ChartPlace& w : wanted) {
        const ChartPlace p = onScreen(w, screenWidth, screenHeight);
        const long hidden = covered(p, main) + covered(p, control);
        if (least < 0 || hidden < least) {
            best = p;
            least = hidden;
        }
    }
    return best;
}

void chartSwitched(int) {
    // The window opens or closes first, then the history restarts, so a reopened chart begins
    // again at time 0.
    showChartWindow(world.showChart == 1);
    restartChart();
}

void toggleChart() {
    world.showChart = world.showChart == 0 ? 1 : 0;
    syncControls();
    chartSwitched(0);
}

// The window manager has already closed the window, so only the flag and the controls follow it,
// and the history is left as it is.
void chartWindowClosed() {
    world.showChart = 0;
    syncControls();
}
