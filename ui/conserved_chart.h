// The live chart of the conserved quantities: what it keeps of the samples,
// how its axes and its window are laid out, and when it starts afresh. This
// part decides; chart_drawing.cpp draws it and chart_window.cpp owns its
// window.
#pragma once

#include "sim/conserved_quantities.h"

// Most points kept; a run longer than that keeps one point per run of
// samples, so the whole time since the chart started stays in view.
constexpr int ChartPoints = 1024;

// One point of the chart: the samples from `time` on that it stands for, by
// their least and greatest value of every quantity, so that a spike between
// two kept points is never lost.
struct ChartPoint {
    double time;                    // simulated time of its first sample
    float low[Conserved::Count];
    float high[Conserved::Count];
};

// Forgets every sample and starts the clock at 0; while the chart is shown
// the current state becomes its first sample at once.
void restartChart();

// A displayed frame `steps` time steps after the last sample, with the
// values the panel and the recording take for it.
void addChartSample(int steps, const float* values);

int chartPointCount();
const ChartPoint& chartPoint(int k);
// Samples each point stands for (the last one may hold fewer so far).
int chartSamplesPerPoint();

// The quantities of the upper plot (the total energy and the energy terms)
// and of the lower one (the total momenta and angular momentum), total
// energy first.
constexpr int UpperQuantities = 7, LowerQuantities = 3;
extern const Conserved::Index upperQuantities[UpperQuantities];
extern const Conserved::Index lowerQuantities[LowerQuantities];

// Whether any sample so far has a value other than 0: the upper plot leaves
// out the energy terms that stay 0 throughout.
bool everNonZero(Conserved::Index quantity);

// (E - E0) / |E0| of the total energy, E0 the chart's first sample and E its
// last; 0 without samples, infinite or NaN where E0 is 0.
double relativeEnergyChange();

// Round values for an axis from low to high: the step is 1, 2 or 5 times a
// power of ten giving at most `most` intervals, and the axis runs from the
// last multiple of the step at or below low to the first at or above high. A
// range narrower than a thousandth of its values (single-precision noise of
// a quantity that is kept) is widened to that, and one of zeros to -1 .. 1.
struct AxisTicks {
    double low;
    double high;
    double step;
    int intervals;
};
AxisTicks roundTicks(double low, double high, int most);

// Where the chart window puts things, in window pixels (y downwards).
struct ChartRect {
    int left, top, right, bottom;
};
struct ChartLayout {
    ChartRect plots[2];   // upper and lower
    int legendLeft;       // the legends stand right of the plots
    int textBaseline;     // the line of the relative energy change, above the plots
};
ChartLayout chartLayout(int width, int height);

// The window's size when it opens, and where: below the main window, right
// of it, right of the control window or below that, each moved onto the
// screen, whichever covers least of the two other windows (first wins a tie).
constexpr int ChartWidth = 640, ChartHeight = 420;
struct ChartPlace {
    int x, y;
};
struct WindowRect {
    int x, y, width, height;   // the inside, without the window manager's frame
};
ChartPlace chartPlace(int screenWidth, int screenHeight, WindowRect main, WindowRect control);

// The check box "時間変化のグラフを表示する" (id ignored), the keys E and e,
// and the window closed through the window manager.
void chartSwitched(int id);
void toggleChart();
void chartWindowClosed();
