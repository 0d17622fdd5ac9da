// exp, pow, expm1, tanh and cosh of our own, for every potential, force and
// graph: each is one fixed sequence of roundings and fused multiply-adds, so
// it gives the same bits on every processor. The C library's functions do
// not: glibc picks a build by processor when a program starts, and its builds
// with and without fused multiply-add differ in the last bit on about 7
// inputs in 10 000, which changed the output of every scene with a pair or
// external slot from one machine to another.
//
// The sequences are those of Debian 12's glibc 2.36 on a processor with FMA
// and AVX2, so on such a processor ours and the library's agree bit for bit.
// Every path is ours, the rare ones (overflow, underflow, infinities, NaN,
// negative bases) included. On a processor without the instruction each
// fused step is the exactly rounded fma in software: slower, same bits.
//
// The same functions on vectors, lane for lane these bits, are in
// sim/exact_math-inl.h.
#pragma once

double exactExp(double x);
double exactPow(double x, double y);
double exactExpm1(double x);  // e^x - 1
double exactTanh(double x);
double exactCosh(double x);
