// When the force computation waits and how it spreads over the threads: the
// choice between all the threads and the caller alone, the rows' progress
// through the wavefront, and how long a row waits for the row before it.
// Plain C++ on a clock the tests can replace, so that they drive every
// decision without depending on how the system schedules threads.
#pragma once

#include <chrono>
#include <cstdint>

#include "sim/world_state.h"

using ScheduleClock = std::chrono::steady_clock;

// The clock every decision below reads; the tests put a fake in its place.
extern ScheduleClock::time_point (*scheduleNow)();

// ---- The choice of way ----

// Two ways to run a computation with pair terms that several threads are
// worth: on all of them (the wavefront, or for the Coulomb term alone the
// per-block loop), or the wavefront on the caller alone, which shares every
// pair and waits for no one. On a machine with other work the threads of the
// first wait for each other (a row waits for the row before it, the caller
// for a block, whose thread the system may have taken off its core) and can
// come out slower than one thread. So each way's recent time per call is
// kept, the faster one runs, and every TryOtherEvery calls the other runs
// TrialCalls calls to see whether that has changed. The first call of a way
// after the other does not count: the helpers slept while the caller ran
// alone, and waking them costs that call more than the way does. Only the
// caller's thread uses it.
enum Way { EveryThread, OneThread };

constexpr std::uint64_t TryOtherEvery = 64;
constexpr std::uint64_t TrialCalls = 2;

// Starts a call of `size` (computations of the same size take about the same
// time; another size starts the times afresh) and says which way it runs.
Way startTimedCall(std::uint64_t size);

// Ends the call startTimedCall started, taking its time into its way's.
void finishTimedCall(Way way);

// ---- The rows of the wavefront ----

// A row tells the rows after it how far it got every this many columns.
constexpr int PublishEvery = 8;

// How far every row of the wavefront has got, kept in the job's scratch, so
// it holds what earlier calls left there: a mark carries its call's number.
struct RowProgress {
    std::uint64_t abandoned;               // the call that gave the wavefront up
    std::uint64_t progress[MaxParticles];  // per row: call << 16 | columns done
};

// Row `row` of call `call` has finished `columns` columns.
void publishColumns(RowProgress& rows, int row, std::uint64_t call, int columns);

// Whether the wavefront of call `call` has been given up.
bool wavefrontAbandoned(const RowProgress& rows, std::uint64_t call);

// Waits until row `row` has finished column `column`; returns how many
// columns it has finished, or -1 when the wavefront is given up: by another
// row, or by this one after `patience`. Adds the time it waited to `waited`.
int awaitColumn(RowProgress& rows, int row, int column, std::uint64_t call, ScheduleClock::duration patience,
                ScheduleClock::duration& waited);

// How long a row waits for the one before it to finish a column, for tiles of
// lanes x lanes pairs with `slotCount` pair slots.
ScheduleClock::duration columnPatience(int lanes, int slotCount);

// A row that worked `working` on `tiles` tiles, its waits left out.
void noteTileTime(ScheduleClock::duration working, int tiles);
