// Numbers as CSV text in the fewest digits that read back to the same
// number, so that a file carries the computed values exactly.
#pragma once

#include <charconv>
#include <string>

template <typename Number>
void appendShortest(std::string& text, Number value) {
    char digits[64];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, end.ptr);
}
