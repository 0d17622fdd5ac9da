/*
 * Computes the conserved quantities once per displayed frame and gives the same array to the
 * panel, the recording and the chart; when none of them takes the sums, the computation is
 * skipped.
 */
#include "ui/frame_sums.h"

#include <algorithm>

#include "sim/conserved_quantities.h"
#include "sim/world_state.h"
#include "ui/conserved_chart.h"
#include "ui/recording.h"

void takeFrameSums(int steps) {
    WorldState& w = world;
    const bool panel = w.computeConserved == 1, chart = w.showChart == 1;
    const bool sums = panel || chart || recording(Recorded::Series);
    float values[Conserved::Count] = {};
    if (sums) computeConservedQuantitiesInto(values);
    if (panel) std::copy(values, values + Conserved::Count, w.conservedValues);
    recordFrame(steps, values);   // a trace needs no sums
    if (chart) addChartSample(steps, values);
}
