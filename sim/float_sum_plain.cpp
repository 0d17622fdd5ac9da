// addToFloatInOrder for builds without the vector kernels: the loop itself.
#include "sim/float_sum.h"

void addToFloatInOrder(float& sum, const double* terms, long count) {
    float s = sum;
    for (long k = 0; k < count; ++k) s += terms[k];
    sum = s;
}
