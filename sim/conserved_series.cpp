/*
 * Builds CSV text for a series of conserved sums. The header is step, time and the index names;
 * each row holds the step, the time and Count values, all in shortest form, and every line ends in
 * a newline.
 */
#include "sim/conserved_series.h"

#include "sim/conserved_quantities.h"
#include "sim/shortest_digits.h"

std::string seriesHeader() {
    std::string text = "step,time";
    for (int k = 0; k < Conserved::Count; ++k) text += std::string(",") + Conserved::names[k];
    return text + "\n";
}

// values must hold Conserved::Count floats, in index order.
std::string seriesRow(long long step, double time, const float* values) {
    std::string text;
    appendShortest(text, step);
    text += ',';
    appendShortest(text, time);
    for (int k = 0; k < Conserved::Count; ++k) {
        text += ',';
        appendShortest(text, values[k]);
    }
    return text + "\n";
}
