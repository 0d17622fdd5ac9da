// The inputs on which our exp, pow, expm1, tanh and cosh are held to this
// machine's C library, bit for bit, by the test (tests/exact_math_tests.cpp,
// 10^7 random inputs per function) and the check tool
// (bench/exact_math_check.cpp, 10^9): per function, the ranges random inputs
// are drawn from, the inputs where the library's builds with and without
// fused multiply-add disagree, and every edge of every path.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "sim/exact_math.h"
#include "sim/exact_math_lanes.h"

namespace exact_math_inputs {

inline std::uint64_t bitsOf(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline double fromBits(std::uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

inline const double inf = std::numeric_limits<double>::infinity();

// The library's exp on two inputs where its build with fused multiply-add
// and the one without differ in the last bit (this is the first's result).
// The inputs are volatile: the compiler would compute exp of a constant
// itself, correctly rounded.
inline bool libraryIsTheFusedBuild() {
    volatile double inputs[] = {-0x1.7fb4e45418546p+4, 0x1.3b56619965eap+3};
    return bitsOf(std::exp(inputs[0])) == bitsOf(0x1.5235a5a9749adp-35) &&
           bitsOf(std::exp(inputs[1])) == bitsOf(0x1.297fcaeb37fcfp+14);
}

inline std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

enum class Spread { Uniform, LogUniform, AnyBits };
struct Range {
    Spread spread;
    double low, high;
};

inline double draw(const Range& range, std::uint64_t& state) {
    const std::uint64_t bits = splitMix(state);
    const double unit = static_cast<double>(bits >> 11) * 0x1p-53;
    switch (range.spread) {
    case Spread::Uniform: return range.low + (range.high - range.low) * unit;
    case Spread::LogUniform: return range.low * std::exp(std::log(range.high / range.low) * unit);
    case Spread::AnyBits: return fromBits(bits);
    }
    return 0;
}

// Where x, and y for pow, come from.
struct Ranges {
    Range x, y;
};

struct Function {
    const char* name;
    ExactFunction lanes;
    double (*ours)(double, double);
    double (*library)(double, double);
    std::vector<Ranges> ranges;
    std::vector<double> listed;  // x, y, x, y, ...
};

constexpr Range anyBits{Spread::AnyBits, 0, 0};
constexpr Range noY{Spread::Uniform, 0, 0};

// Every edge where a path begins or ends (thresholds in the high word, in
// the biased exponent, and the limits of overflow and underflow), with its
// neighbours and negation; for a binary function paired with each other.
inline std::vector<double> edgeInputs(bool pairs) {
    const double edges[] = {0, 0x1p-1074, 0x1p-1022, 0x1p-56, 0x1p-55, 0x1p-54, 0x1p-53, 0x1p-9, 0.25,
                            0.5 * std::log(2.0), 0.5, 1, 1.5 * std::log(2.0), 1.5, 2, 3, 22, 56 * std::log(2.0),
                            44, 511.9, 512, 708.39, 709.78, 0x1.62e42fefa39efp+9, 710.47, 710.5, 745.13,
                            745.2, 1023, 1024, 1025, 1073, 1075, 0x1p52, 0x1p53, 0x1p63, 0x1p64,
                            std::numeric_limits<double>::max(), inf};
    std::vector<double> values;
    for (double e : edges)
        for (double v : {e, std::nextafter(e, 0.0), std::nextafter(e, inf)})
            if (v == v) values.insert(values.end(), {v, -v});
    values.insert(values.end(), {std::nan(""), -std::nan(""), std::numeric_limits<double>::signaling_NaN(),
                                 fromBits(0x7ff0000000000123u), 0x1p-65, 0x1p-66});
    std::vector<double> listed;
    for (double x : values) {
        if (!pairs) listed.insert(listed.end(), {x, 0});
        for (double y : pairs ? values : std::vector<double>{}) listed.insert(listed.end(), {x, y});
    }
    return listed;
}

inline std::vector<double> plus(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Inputs where the library's builds with and without fused multiply-add
// give different bits, as (x, 0) for the unary functions.
inline std::vector<double> unary(std::initializer_list<double> xs) {
    std::vector<double> listed;
    for (double x : xs) listed.insert(listed.end(), {x, 0});
    return plus(listed, edgeInputs(false));
}

inline const Function functions[] = {
    {"exp", ExactFunction::Exp, [](double x, double) { return exactExp(x); }, [](double x, double) { return std::exp(x); },
     {{{Spread::Uniform, -60, 10}, noY}, {{Spread::Uniform, -60, 10}, noY}, {{Spread::Uniform, -60, 10}, noY},
      {{Spread::Uniform, -746, -708}, noY}, {{Spread::Uniform, 700, 710}, noY}, {anyBits, noY}},
     unary({-0x1.25d0674d08ed2p+4, -0x1.1b9c1e84ed71ap+5, -0x1.5a705a9716b2p+2,  -0x1.27000b185d7aep+5,
            -0x1.7fb4e45418546p+4, -0x1.270b7898fa634p+3, -0x1.424ee669e388ep+4, 0x1.3b56619965eap+3,
            0x1.c7a7fc2639ddp+2,   -0x1.407a175fd8ff8p+3, -0x1.0c0cd3fb97cc8p+4, -0x1.4cfdb2fe7019cp+4,
            -0x1.636438bf53465p+5, -0x1.dd9b63a599e64p+3, -0x1.dfc46b61b1d8p+3,  0x1.97bb0c63631dp+1,
            -0x1.632a90be820dep+5, -0x1.0b537ea662772p+5, -0x1.22ac32d0cbc0ep+5, -0x1.22af26533f74cp+3})},
    {"pow", ExactFunction::Pow, exactPow, [](double x, double y) { return std::pow(x, y); },
     {{{Spread::LogUniform, 1e-3, 1e3}, {Spread::Uniform, -13, 13}},
      {{Spread::LogUniform, 1e-3, 1e3}, {Spread::Uniform, -13, 13}},
      {{Spread::LogUniform, 1e-3, 1e3}, {Spread::Uniform, -13, 13}},
      {{Spread::Uniform, 0.999, 1.001}, {Spread::Uniform, -13, 13}},
      {{Spread::LogUniform, 1e-300, 1e300}, {Spread::Uniform, -3, 3}},
      {{Spread::Uniform, -10, 10}, {Spread::Uniform, -400, 400}},
      {anyBits, anyBits}},
     plus({0x1.85ee92090faeap+8, -0x1.5591493622fe9p+3, 0x1.68d0b6cb65ca8p+7,  0x1.91831357b9ca8p+1,
           0x1.a1da9b7324d05p-1, -0x1.045b57b12259dp+3, 0x1.a50f2e181b337p-1,  0x1.f1e2c26e198p+1,
           0x1.9934e9b5af722p-6, 0x1.6de03d386697p-1,   0x1.3558f165b623fp+4,  -0x1.996a1fe798604p+3,
           0x1.997a0443abec5p-10, -0x1.b39587f6cf2d8p+2, 0x1.b80eedb2f82cfp+2, 0x1.081cd96142428p+3,
           0x1.ac29caeccb943p+9, -0x1.a87afe71c713ep+2, 0x1.7e1cfbd0d2974p-5,  -0x1.38389b41f4658p+2,
           0x1.e031c7b7b60adp+8, 0x1.039a94aaa9adap+3,  0x1.0257f007c7a5bp-7,  -0x1.c774578549f9ep+2,
           0x1.b6d60907cfb6fp-6, 0x1.647f9432e0c36p+3,  0x1.c5d888acbe027p+4,  -0x1.6b547c14b723ep+3,
           0x1.2033d245bd0cbp+7, 0x1.19e14bee7d2dep+3,  0x1.1c455ba86c5d3p+0,  0x1.3d68439181508p+3,
           0x1.1df867aed8864p+4, 0x1.e121933813dc8p+2,  0x1.0c4d3d0b0e406p-6,  -0x1.74c81efeeee4p+3,
           0x1.f11c2652ade37p-9, -0x1.91695a01bced6p+3, 0x1.0a04a2009250cp-3,  -0x1.bd1c618207334p+2,
           -3, -677, -2, -1075, -2, -1073, -2, 1025, -0.5, 1075},
          edgeInputs(true))},
    {"expm1", ExactFunction::Expm1, [](double x, double) { return exactExpm1(x); }, [](double x, double) { return std::expm1(x); },
     {{{Spread::Uniform, -2, 0}, noY}, {{Spread::Uniform, 0, 0.35}, noY}, {{Spread::Uniform, 2, 44}, noY},
      {{Spread::Uniform, -40, 710}, noY}, {anyBits, noY}},
     unary({0x1.63eef0c9a1b14p-2, 0x1.5800b0ef2661ap-2, 0x1.240764feebf0bp-2, 0x1.462afd9751653p-2,
            0x1.0525a34698c5ep-2, 0x1.f49bc540e91fp-3,  -0x1.2212fd423a938p+0, 0x1.39b30beeea5fdp+5,
            0x1.5b2b47b658cd6p-2, 0x1.ec0df46ac699ap+4, 0x1.56b4e1daf37b2p-2, 0x1.2556873e1a611p-2,
            0x1.46ea63c9e1c0fp-2, 0x1.c2762e5a2a52bp-3, 0x1.3b82d1734241p-2,  -0x1.baf9dd9d619e8p-2,
            0x1.4717f4564eb56p+3, 0x1.3cacc65875cdcp+4, 0x1.1de239b5e03a6p+5, 0x1.85a6b8c4f410fp+3})},
    {"tanh", ExactFunction::Tanh, [](double x, double) { return exactTanh(x); }, [](double x, double) { return std::tanh(x); },
     {{{Spread::Uniform, -25, 25}, noY}, {{Spread::Uniform, -2, 2}, noY}, {anyBits, noY}},
     unary({-0x1.fcfec50847ccp-4, -0x1.83410aeac1a14p-5, 0x1.aae736e66d21p-4,  0x1.f9738dd6c7bdcp-4,
            0x1.a8ce6f34a7efp-4,  0x1.92508c3b410ep-3,   -0x1.2fdfd9338faaap-4, -0x1.cfc9de94d4b54p-4,
            -0x1.f92d8ed31fcp-4,  -0x1.a9b1350a4b9b4p-4, 0x1.d39c19c314dp-4,    -0x1.ed4782b586bp-2,
            0x1.dc43e7e6d59ep+0,  0x1.b0e00d2c7f3bp+0,   0x1.27fee60ed824p+0,   0x1.295aad8229b5p+0,
            -0x1.dea78fe3d86dp+0, -0x1.da9a05d810edp+0,  0x1.27ae7253c13ep+0,   -0x1.4507f3c7c914p+0})},
    {"cosh", ExactFunction::Cosh, [](double x, double) { return exactCosh(x); }, [](double x, double) { return std::cosh(x); },
     {{{Spread::Uniform, -30, 30}, noY}, {{Spread::Uniform, -0.35, 0.35}, noY}, {{Spread::Uniform, -711, 711}, noY},
      {anyBits, noY}},
     unary({0x1.2a60d292a949fp-2,  -0x1.2067f0f98025ap-2, -0x1.1146176e5bd8bp-2, -0x1.1e4ebe80fa0d8p-2,
            0x1.5e5a8c11ed9eap-2,  0x1.4a8cc402173eap-2,  0x1.382b539410ecbp-2,  -0x1.3d2e7115a8081p+4,
            -0x1.f567f32cf5b49p+3, 0x1.ebf558ace9ddap+2,  0x1.2199c4c659723p+2,  -0x1.1fc26714d6517p+4,
            0x1.250c904723643p+2,  -0x1.37a58de8b2dd5p+4, 0x1.6159efd25bcc3p+8,  0x1.1ea926302c713p+9,
            0x1.5dcdf7bc3c735p+8,  0x1.19a9e024d09ebp+9,  0x1.4613fc4d94a03p+9,  0x1.f48bc2fef2e64p+6})},
};

// Random input number i of f, drawn from `state`: each takes the next pair
// of ranges in turn.
inline void drawInput(const Function& f, long i, std::uint64_t& state, double& x, double& y) {
    const Ranges& r = f.ranges[i % f.ranges.size()];
    x = draw(r.x, state);
    y = draw(r.y, state);
}

// The first few inputs where ours and the library's differ, and how many do.
struct Differences {
    long count = 0;
    std::string first;
    void compare(const Function& f, double x, double y) {
        const double ours = f.ours(x, y), library = f.library(x, y);
        if (bitsOf(ours) == bitsOf(library)) return;
        if (++count > 5) return;
        char line[160];
        std::snprintf(line, sizeof line, "  %s(%a, %a): ours %a, library %a\n", f.name, x, y, ours, library);
        first += line;
    }
};

}  // namespace exact_math_inputs
