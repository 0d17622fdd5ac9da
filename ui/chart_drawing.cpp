/*
 * Draws the chart as two stacked plots over one time axis that runs from 0 to the last sample's
 * time: the energies above, and the momenta and angular momentum below. For each plot, drawChart
 * finds a value range over every point of its quantities and rounds it with roundTicks. It then
 * draws the frame and the labelled ticks, each curve with the first quantity drawn last so that it
 * lies on top, and the legend. Each point from chartPoint holds a least and a greatest value per
 * quantity, and a point with a non-finite value is skipped. A line of text above the plots gives
 * the relative change of the total energy.
 */
#include "ui/chart_drawing.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "labels/label_font.h"
#include "ui/conserved_chart.h"
#include "ui/control_panel.h"

using namespace Conserved;

namespace {

// One font both draws every label and measures its width, so the right-aligned and centred labels
// line up.
void* const font = GLUT_BITMAP_HELVETICA_12;

struct Colour {
    unsigned char red, green, blue;
};

// One colour per quantity, the same in every plot and legend; the total
// energy is drawn last, over the terms it sums.
Colour colourOf(Index q) {
    switch (q) {
    case totalEnergy: return {0, 0, 255};
    case kineticEnergy: return {220, 0, 0};
    case coulombEnergy: return {0, 160, 0};
    case electricEnergy: return {255, 140, 0};
    case gravityEnergy: return {140, 70, 0};
    case otherExternalEnergy: return {160, 0, 160};
    case otherPairEnergy: return {0, 170, 170};
    case totalMomentumX: return {200, 0, 100};
    case totalMomentumY: return {0, 120, 220};
    case totalAngularMomentum: return {110, 110, 0};
    default: return {0, 0, 0};
    }
}

void setColour(Colour c) { glColor3ub(c.red, c.green, c.blue); }

void text(int x, int baseline, const char* s) {
    glRasterPos2i(x, baseline);
    drawLabelString(font, s);
}

void line(double x0, double y0, double x1, double y1) {
    glBegin(GL_LINES);
    glVertex2d(x0, y0);
    glVertex2d(x1, y1);
    glEnd();
}

// Tick values print without the rounding dust of low + k * step.
void tickLabel(char* out, int size, double value, double step) {
    // Rounding to a whole number of steps also removes negative zero: for a value of -1e-17 on a
    // step of 0.5, rounded is -0.0, whose size is below step * 1e-6, so the label prints 0 and not
    // -0.
    const double rounded = std::round(value / step) * step;
    std::snprintf(out, size, "%.6g", std::fabs(rounded) < step * 1e-6 ? 0.0 : rounded);
}

// Maps a value linearly from the axis range onto pixels; from and to may run either way. Passing
// bottom then top puts larger values higher, because y grows downwards: low 0, high 10, value 5,
// from 300 to 100 gives 200.
double along(double value, const AxisTicks& axis, int from, int to) {
    return from + (value - axis.low) / (axis.high - axis.low) * (to - from);
}

struct Plot {
    const Index* quantities;
    int count;
};

AxisTicks valueAxis(const Plot& plot) {
    // If no quantity has a finite value, low stays above high and the axis falls back to
    // roundTicks(0, 0, 5), the unit axis from -1 to 1.
    double low = INFINITY, high = -INFINITY;
    for (int k = 0; k < chartPointCount(); ++k)
        for (int i = 0; i < plot.count; ++i) {
            const ChartPoint& p = chartPoint(k);
            const Index q = plot.quantities[i];
            if (std::isfinite(p.low[q])) low = std::min(low, static_cast<double>(p.low[q]));
            if (std::isfinite(p.high[q])) high = std::max(high, static_cast<double>(p.high[q]));
        }
    return low <= high ? roundTicks(low, high, 5) : roundTicks(0, 0, 5);
}

void axes(const ChartRect& r, const AxisTicks& values, const AxisTicks& time, int legendLeft) {
    glColor3ub(0, 0, 0);
    glBegin(GL_LINE_LOOP);
    glVertex2i(r.left, r.top);
    glVertex2i(r.right, r.top);
    glVertex2i(r.right, r.bottom);
    glVertex2i(r.left, r.bottom);
    glEnd();
    char label[32];
    // The loop is inclusive, so an axis with four intervals gets five ticks, one at each end of
    // the frame.
    for (int k = 0; k <= values.intervals; ++k) {
        const double v = values.low + k * values.step;
        const double y = along(v, values, r.bottom, r.top);
        line(r.left - 4, y, r.left, y);
        tickLabel(label, sizeof label, v, values.step);
        // Value labels end 6 pixels left of the tick, and the +4 lowers the baseline so that the
        // text sits about level with its tick.
        text(r.left - 6 - labelStringWidth(font, label), static_cast<int>(y) + 4, label);
    }
    for (int k = 0; k <= time.intervals; ++k) {
        const double t = time.low + k * time.step;
        const double x = along(t, time, r.left, r.right);
        line(x, r.bottom, x, r.bottom + 4);
        tickLabel(label, sizeof label, t, time.step);
        text(static_cast<int>(x) - labelStringWidth(font, label) / 2, r.bottom + 16, label);
    }
    // This caption sits in the legend column, on the same baseline as the time labels.
    text(legendLeft + 14, r.bottom + 16, "時間");
}

// Each point as a stroke from its least to its greatest value, joined to the
// next: a spike shows however many samples share its pixel.
void curve(Index q, const ChartRect& r, const AxisTicks& values, const AxisTicks& time) {
    setColour(colourOf(q));
    // Two vertices per point at the same x: the strip rises from the least to the greatest value,
    // then runs on to the next point's least.
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < chartPointCount(); ++k) {
        const ChartPoint& p = chartPoint(k);
        // A skipped point leaves no gap: the strip joins its neighbours directly.
        if (!std::isfinite(p.low[q]) || !std::isfinite(p.high[q])) continue;
        const double x = along(p.time, time, r.left, r.right);
        glVertex2d(x, along(p.low[q], values, r.bottom, r.top));
        glVertex2d(x, along(p.high[q], values, r.bottom, r.top));
    }
    glEnd();
}

void legend(const Plot& plot, const ChartRect& r, int left) {
    for (int i = 0; i < plot.count; ++i) {
        const int y = r.top + 10 + 18 * i;
        setColour(colourOf(plot.quantities[i]));
        line(left, y, left + 20, y);
        glColor3ub(0, 0, 0);
        text(left + 26, y + 5, conservedLabels[plot.quantities[i]]);
    }
}

// The total energy always; a term only once it has been other than 0.
int shownEnergies(Index* shown) {
    int count = 0;
    // shown must have room for UpperQuantities entries; the order follows upperQuantities, so the
    // total energy comes first and is drawn last.
    for (Index q : upperQuantities)
        if (q == totalEnergy || everNonZero(q)) shown[count++] = q;
    return count;
}

}  // namespace

void drawChart(int width, int height) {
    glClear(GL_COLOR_BUFFER_BIT);
    const ChartLayout layout = chartLayout(width, height);
    const int n = chartPointCount();
    const double lastTime = n > 0 ? chartPoint(n - 1).time : 0;
    // With no samples, or a last time of 0, the time axis spans 0 to 1 so that it still has a
    // width to divide.
    const AxisTicks time = roundTicks(0, lastTime > 0 ? lastTime : 1, 6);
    Index energies[UpperQuantities];
    const Plot plots[2] = {{energies, shownEnergies(energies)}, {lowerQuantities, LowerQuantities}};
    for (int p = 0; p < 2; ++p) {
        const ChartRect& r = layout.plots[p];
        const AxisTicks values = valueAxis(plots[p]);
        axes(r, values, time, layout.legendLeft);
        // Drawn in reverse, so the plot's first quantity ends up over the others.
        for (int i = plots[p].count - 1; i >= 0; --i) curve(plots[p].quantities[i], r, values, time);
        legend(plots[p], r, layout.legendLeft);
    }
    char change[80];
    // The %+ format always shows the sign, so a drop and a rise in energy are told apart.
    std::snprintf(change, sizeof change, "全エネルギーの相対変化 %+.3e", relativeEnergyChange());
    glColor3ub(0, 0, 0);
    text(layout.plots[0].left, layout.textBaseline, change);
}
