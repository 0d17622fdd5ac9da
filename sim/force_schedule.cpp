// When the force computation waits and how it spreads over the threads: the
// times it has measured and the decisions it takes from them.
#include "sim/force_schedule.h"

#include <atomic>

#include "sim/force_kernels.h"
#include "sim/particle_threads.h"

namespace {

ScheduleClock::time_point steadyNow() { return ScheduleClock::now(); }

// A time lately taken, from the one before (0 for none) and a new one: at
// once when that is less, by an eighth of the difference when more. A thread
// loses the processor for 50 to 500 microseconds now and then while it runs;
// such a hiccup, longer than a small computation, hardly moves it, a
// lasting change does within a few calls.
template <class T>
T lately(T before, T now) {
    return before == 0 || now < before ? now : before + (now - before) / 8;
}

struct WayTimes {
    std::uint64_t size = 0;    // what the times were taken on
    double seconds[2] = {};    // per call, each way; 0 before its first
    std::uint64_t calls = 0;
    int last = -1;             // the way of the call before
    ScheduleClock::time_point started{};
};
WayTimes wayTimes;

// Even a running thread loses the processor now and then: on the benchmark
// machine a thread spinning beside another lost 50 microseconds or more
// some 180 times a second, 100 or more some 40 times, and 500 or more 4
// times. A row waits out such hiccups of the row before it; only a longer
// wait means a thread taken off its core for a time slice.
constexpr int PatienceMicroseconds = 250;

// How long a row waits for the row before it to finish a column; negative:
// as columnPatience measures it.
std::atomic<long> patienceNanoseconds{-1};

// What a tile of the wavefront lately took on a running thread, 0 before
// the first row long enough to tell (see noteTileTime).
std::atomic<long> tileNanoseconds{0};

std::uint64_t mark(std::uint64_t call, int columns) { return call << 16 | static_cast<std::uint64_t>(columns); }

}  // namespace

ScheduleClock::time_point (*scheduleNow)() = steadyNow;

Way startTimedCall(std::uint64_t size) {
    WayTimes& w = wayTimes;
    if (w.size != size) w = WayTimes{size};
    ++w.calls;
    w.started = scheduleNow();
    if (w.seconds[EveryThread] == 0) return EveryThread;
    if (w.seconds[OneThread] == 0) return OneThread;
    const Way faster = w.seconds[OneThread] < w.seconds[EveryThread] ? OneThread : EveryThread;
    if (w.calls % TryOtherEvery >= TrialCalls) return faster;
    return faster == OneThread ? EveryThread : OneThread;
}

void finishTimedCall(Way way) {
    const ScheduleClock::duration took = scheduleNow() - wayTimes.started;
    const bool counts = wayTimes.last == way;
    wayTimes.last = way;
    if (!counts) return;
    double& t = wayTimes.seconds[way];
    t = lately(t, std::chrono::duration<double>(took).count());
}

void publishColumns(RowProgress& rows, int row, std::uint64_t call, int columns) {
    __atomic_store_n(&rows.progress[row], mark(call, columns), __ATOMIC_RELEASE);
}

bool wavefrontAbandoned(const RowProgress& rows, std::uint64_t call) {
    return __atomic_load_n(&rows.abandoned, __ATOMIC_RELAXED) == call;
}

int awaitColumn(RowProgress& rows, int row, int column, std::uint64_t call, ScheduleClock::duration patience,
                ScheduleClock::duration& waited) {
    const std::uint64_t wanted = mark(call, column + 1);
    std::uint64_t seen = __atomic_load_n(&rows.progress[row], __ATOMIC_ACQUIRE);
    if (seen >= wanted) return static_cast<int>(seen & 0xffff);
    const ScheduleClock::time_point begin = scheduleNow();
    for (int k = 0;; ++k) {
        relax(k);
        // The clock first: a waiter the system took off its core looks once
        // more before it gives up.
        const ScheduleClock::duration waiting = scheduleNow() - begin;
        seen = __atomic_load_n(&rows.progress[row], __ATOMIC_ACQUIRE);
        if (seen >= wanted) {
            waited += waiting;
            return static_cast<int>(seen & 0xffff);
        }
        if (wavefrontAbandoned(rows, call)) return -1;
        if (waiting >= patience) {
            __atomic_store_n(&rows.abandoned, call, __ATOMIC_RELAXED);
            return -1;
        }
    }
}

// The row before publishes every PublishEvery tiles, so while it runs it may
// keep its follower waiting that many tiles' time; a few times that, beyond
// its hiccups, is still little beside the time slice of a pre-empted one,
// after which the rows left are cheaper computed alone. A tile's time is
// what rows measured lately, or before the first measurement a guess: about
// a nanosecond per Coulomb pair, the slots' library calls a dozen each (pow
// takes several dozen).
ScheduleClock::duration columnPatience(int lanes, int slotCount) {
    const long chosen = patienceNanoseconds.load(std::memory_order_relaxed);
    if (chosen >= 0) return std::chrono::nanoseconds(chosen);
    const long measured = tileNanoseconds.load(std::memory_order_relaxed);
    const double tile = measured > 0 ? measured : static_cast<double>(lanes) * lanes * (1 + 12 * slotCount);
    return std::chrono::microseconds(PatienceMicroseconds) +
           std::chrono::nanoseconds(static_cast<long>(4 * PublishEvery * tile));
}

void noteTileTime(ScheduleClock::duration working, int tiles) {
    if (tiles < PublishEvery) return;
    const long mine = static_cast<long>(std::chrono::nanoseconds(working).count() / tiles);
    const long old = tileNanoseconds.load(std::memory_order_relaxed);
    tileNanoseconds.store(lately(old, mine), std::memory_order_relaxed);
}

void setWavefrontPatience(long nanoseconds) {
    patienceNanoseconds.store(nanoseconds);
    tileNanoseconds.store(0);
    wayTimes = WayTimes{};
}
