// Our exp, pow, expm1, tanh and cosh on arrays, in the vector lanes of the
// instruction set the force kernels run on now (useForceKernel chooses it):
// for the tests, which hold every instruction set to the scalar functions'
// bits. A kernel includes sim/exact_math-inl.h and calls the vector
// functions itself.
#pragma once

enum class ExactFunction : int { Exp, Pow, Expm1, Tanh, Cosh };

// result[i] = f(x[i]), or pow(x[i], y[i]); y is read for Pow only.
void exactMathInLanes(ExactFunction f, const double* x, const double* y, double* result, long count);

// Whether the instruction set in use computes a fused step in one
// instruction; where it does not, each is std::fma lane by lane (slower, the
// same bits).
bool exactMathLanesFuse();
