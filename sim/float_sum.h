// Adding doubles into a float one after another, as `sum += term` does when
// the sum is a float: each addition rounded to double, then to float. The
// panel shows such single-precision sums, and the batch runner writes them.
#pragma once

// sum = float(double(sum) + terms[k]) for k = 0, 1, .. count - 1 in that
// order: the bits of that loop, at a fraction of its time.
void addToFloatInOrder(float& sum, const double* terms, long count);
