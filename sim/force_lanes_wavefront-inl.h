// Every pair once: the rows of the wavefront, each block's row taking its
// tiles in ascending order once the row before has passed them, and a block
// computed alone where the wavefront is not used or given up.
//
// Code for every instruction set: sim/force_rates_lanes.cpp includes it once
// per target Highway compiles.
#if defined(SIM_FORCE_LANES_WAVEFRONT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SIM_FORCE_LANES_WAVEFRONT_INL_H_
#undef SIM_FORCE_LANES_WAVEFRONT_INL_H_
#else
#define SIM_FORCE_LANES_WAVEFRONT_INL_H_
#endif

#include <algorithm>

#include <hwy/highway.h>

#include "sim/force_lanes_block-inl.h"
#include "sim/force_lanes_tile-inl.h"
#include "sim/force_lanes_variants-inl.h"
#include "sim/force_schedule.h"
#include "sim/particle_threads.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The tiles share each pair's values (sim/force_lanes_tile-inl.h), but every
// particle's terms must still come in ascending j. Block q's row takes
// tiles {q, r} for r = q + 1 .. last, after the terms from blocks below q,
// which the rows before it add to its sums, and its own block. So row q may
// do column r once row q - 1 has: the rows run as a wavefront, each a little
// behind the one before, the pool handing them out in order. The particles'
// lane data, started by row 0, and the running sums of the blocks not yet
// reached travel in the job's scratch.
//
// A row that waits too long for the row before it (a helper the system took
// off its core) gives the wavefront up for the whole computation: it and
// every row after it compute their block alone, which gives the same bits.

constexpr int PrefetchColumns = 4;

// Particle lane data, each field for all particles, so a block's lanes are
// one contiguous load.
constexpr double(LaneBlock::*laneFields[])[MaxLanes] = {
    &LaneBlock::x,      &LaneBlock::y,     &LaneBlock::vx,           &LaneBlock::vy,
    &LaneBlock::charge, &LaneBlock::mass,  &LaneBlock::dissipation,  &LaneBlock::strengthCharge,
    &LaneBlock::reciprocalMass, &LaneBlock::moving, &LaneBlock::equilibrium, &LaneBlock::ax, &LaneBlock::ay};
constexpr int LaneFieldCount = sizeof laneFields / sizeof laneFields[0];
constexpr int SumFields = 2;  // ax and ay, the last two

// Kept in the job's scratch, which holds whatever earlier calls left there.
struct Wavefront {
    RowProgress rows;
    Masses masses[MaxParticles];
    bool reciprocalMassServes[MaxParticles];
    HWY_ALIGN double field[LaneFieldCount][MaxParticles + MaxLanes];
};
static_assert(sizeof(Wavefront) <= JobScratchBytes, "the wavefront lives in the job's scratch");

void saveBlock(const LaneBlock& B, Wavefront& W, int block, int fromField) {
    const D d;
    for (int f = fromField; f < LaneFieldCount; ++f) hn::Store(hn::Load(d, B.*laneFields[f]), d, W.field[f] + B.first);
    W.masses[block] = B.masses;
    W.reciprocalMassServes[block] = B.reciprocalMassServes;
}

void restoreBlock(LaneBlock& B, const Wavefront& W, int block) {
    const D d;
    B.first = block * static_cast<int>(hn::Lanes(d));
    for (int f = 0; f < LaneFieldCount; ++f) hn::Store(hn::Load(d, W.field[f] + B.first), d, B.*laneFields[f]);
    B.masses = W.masses[block];
    B.reciprocalMassServes = W.reciprocalMassServes[block];
}

void computeAlone(int block, const Particle* state, const LaneSettings& L, ParticleRate* rates) {
    LaneBlock B;
    loadBlock(B, block * static_cast<int>(hn::Lanes(D())), state, L);
    variantFor(L, B.masses).sumBlock(B, state, L, 0, L.s.particleCount);
    storeBlock(B, L, rates);
}

void sumTile(LaneBlock& Q, LaneBlock& R, int realR, const Particle* state, const LaneSettings& L) {
    TileValues T;
    variantFor(L, Q.masses).sumTileForQ(Q, R, realR, state, L, T);
    transposeTile(T, L);
    variantFor(L, R.masses).sumTileForR(Q, R, state, L, T);
}

// Block q's row: its own block, then tiles {q, r} for r ascending.
void computeRow(int q, const Particle* state, const LaneSettings& L, Wavefront& W, ParticleRate* rates) {
    const int n = L.s.particleCount;
    const int lanes = static_cast<int>(hn::Lanes(D()));
    const int blocks = (n + lanes - 1) / lanes;
    const ScheduleClock::duration patience = columnPatience(lanes, L.slotCount);
    // Columns the row before is known to have finished: read again only when
    // needed, since it publishes only every few columns (a cache line that
    // two cores take turns writing and reading at every tile would set the
    // pace).
    int known = q > 0 ? 0 : blocks;
    // Rows on one thread never wait, and need no patience.
    const bool timed = L.threads > 1;
    const ScheduleClock::time_point start = timed ? scheduleNow() : ScheduleClock::time_point{};
    ScheduleClock::duration waited{};
    auto waitFor = [&](int column) {
        if (known > column) return true;
        known = awaitColumn(W.rows, q - 1, column, L.call, patience, waited);
        return known > column;
    };
    if (wavefrontAbandoned(W.rows, L.call) || !waitFor(q)) return computeAlone(q, state, L, rates);
    LaneBlock Q;
    if (q == 0)
        loadBlock(Q, 0, state, L);
    else
        restoreBlock(Q, W, q);
    variantFor(L, Q.masses).sumBlock(Q, state, L, Q.first, std::min(n, Q.first + lanes));
    for (int r = q + 1; r < blocks; ++r) {
        if (!waitFor(r)) return computeAlone(q, state, L, rates);
        // The sums of a column come from the core that ran the row before:
        // ask for them a few tiles ahead, for writing.
        const int ahead = std::min(r + PrefetchColumns, blocks - 1) * lanes;
        for (int f = LaneFieldCount - SumFields; f < LaneFieldCount; ++f) __builtin_prefetch(W.field[f] + ahead, 1);
        LaneBlock R;
        if (q == 0)
            loadBlock(R, r * lanes, state, L);
        else
            restoreBlock(R, W, r);
        sumTile(Q, R, std::min(lanes, n - r * lanes), state, L);
        saveBlock(R, W, r, q == 0 ? 0 : LaneFieldCount - SumFields);
        if ((r + 1) % PublishEvery == 0 || r + 1 == blocks) publishColumns(W.rows, q, L.call, r + 1);
    }
    storeBlock(Q, L, rates);
    if (timed) noteTileTime(scheduleNow() - start - waited, blocks - q - 1);
}

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#endif  // SIM_FORCE_LANES_WAVEFRONT_INL_H_
