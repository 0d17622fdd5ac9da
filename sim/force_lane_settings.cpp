// The settings of one force computation in lanes, and the range in which its
// Coulomb quotients may take the corrected shortcut.
#include "sim/force_lane_settings.h"

#include <cmath>
#include <cstring>

#include "sim/particle_threads.h"

static_assert(sizeof(LaneSettings) <= MaxJobContext, "the thread pool copies the settings");

namespace {

std::uint64_t callsMade = 0;

bool kindActs(int kind) {
    return kind >= static_cast<int>(PotentialKind::ChargeProportional) &&
           kind <= static_cast<int>(PotentialKind::AngularMomentumDissipation);
}

// |v| is 0 or lies in [2^low, 2^high].
bool zeroOrWithin(double v, int low, int high) {
    const double a = std::fabs(v);
    return a == 0 || (a >= std::ldexp(1.0, low) && a <= std::ldexp(1.0, high));
}

// Inside these limits no step of the corrected quotients meets a subnormal,
// an overflow or an inexact remainder: a nonzero coordinate difference is at
// least 2^-302 and r at most 2^102, so r^3 lies in [2^-906, 2^306], every
// Coulomb quotient in [2^-607, 2^604], its product with k q qj in
// [2^-757, 2^754] and that over m in [2^-807, 2^804]; every remainder stays
// above 2^-860. Zeros pass through the correction with their sign (see
// correctedQuotient). Masses must be positive for that.
bool coulombRangeIsSafe(const ForceSettings& s, const Particle* state) {
    const double a = s.coulombSoftening;
    if (!zeroOrWithin(s.coulombStrength, -50, 50)) return false;
    if (!(a <= 0 || zeroOrWithin(a, -50, 50))) return false;
    for (int i = 0; i < s.particleCount; ++i) {
        const Particle& p = state[i];
        if (!zeroOrWithin(p.x, -250, 100) || !zeroOrWithin(p.y, -250, 100)) return false;
        if (!zeroOrWithin(p.charge, -50, 50)) return false;
        if (!(p.mass > 0 && zeroOrWithin(p.mass, -50, 50))) return false;
    }
    return true;
}

}  // namespace

ConstantDivisor constantDivisor(double value) {
    return {value, value >= 0x1p-100 && value <= 0x1p100 ? 1 / value : 0};
}

ActivePairSlot activePairSlot(const PotentialSlot& k) {
    const auto kind = static_cast<PotentialKind>(k.kind);
    const bool force = kind == PotentialKind::ChargeProportional || kind == PotentialKind::MassProportional;
    const int shape = k.shape >= 0 && k.shape < PairShapeCount ? k.shape : ZeroShape;
    return {kind, shape, force, k.strength, k.a, k.b, k.c,
            constantDivisor(k.b), constantDivisor(k.b * k.b), constantDivisor(k.c), constantDivisor(k.a * k.a)};
}

void setFold(int mode, int period, double& half, double& length) {
    const bool folds = static_cast<BoundaryMode>(mode) == BoundaryMode::PeriodicInteracting;
    half = folds ? period / 2 : __builtin_inf();
    length = folds ? period : 0;
}

LaneSettings laneSettingsFrom(const Particle* state) {
    LaneSettings L;
    L.s = forceSettingsFromWorld();
    std::memcpy(L.externalSlots, L.s.externalSlots, sizeof L.externalSlots);
    L.coulomb = L.s.forcesEnabled;
    L.softening = L.s.coulombSoftening;
    L.softeningCubed = L.softening * L.softening * L.softening;
    L.folds = static_cast<BoundaryMode>(L.s.boundaryX) == BoundaryMode::PeriodicInteracting ||
              static_cast<BoundaryMode>(L.s.boundaryY) == BoundaryMode::PeriodicInteracting;
    setFold(L.s.boundaryX, L.s.windowWidth, L.halfWidth, L.width);
    setFold(L.s.boundaryY, L.s.windowHeight, L.halfHeight, L.height);
    L.slotCount = 0;
    for (int k = 0; k < PotentialSlotCount; ++k)
        if (kindActs(L.s.pairSlots[k].kind)) L.slots[L.slotCount++] = activePairSlot(L.s.pairSlots[k]);
    L.correctedQuotients = L.coulomb && coulombRangeIsSafe(L.s, state);
    L.call = ++callsMade;
    return L;
}

// What one pair costs relative to a Coulomb term, a slot counted as 12, as
// measured when the slots called the C library lane by lane; in lanes a slot
// now costs some 3 (bench/README.md), and from four blocks on the step's
// measured choice of way keeps the faster of one thread and several.
double pairWork(const LaneSettings& L) {
    const double n = L.s.particleCount;
    return n * n * (1 + 12 * L.slotCount);
}

std::uint64_t sizeKey(const LaneSettings& L) {
    return static_cast<std::uint64_t>(L.s.particleCount) << 8 | static_cast<std::uint64_t>(L.slotCount) << 1 |
           (L.coulomb ? 1 : 0);
}
