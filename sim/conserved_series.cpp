#include "sim/conserved_series.h"

#include <charconv>

#include "sim/conserved_quantities.h"

std::string seriesHeader() {
    std::string text = "step,time";
    for (int k = 0; k < Conserved::Count; ++k) text += std::string(",") + Conserved::names[k];
    return text + "\n";
}

template <typename Number>
static void appendShortest(std::string& text, Number value) {
    char digits[64];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, end.ptr);
}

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
