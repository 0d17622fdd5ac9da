// The scheduling of the force computation on a fake clock: which way a call
// runs, how long a row of the wavefront waits and when it gives up, whatever
// the machine's threads happen to do.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "sim/force_kernels.h"
#include "sim/force_schedule.h"

namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;

ScheduleClock::time_point fakeTime;
// Each reading of the fake clock moves it on by this much, and at `arrival`
// the row before publishes `arriving` columns (a wait that spins, made
// deterministic).
microseconds tick{0};
ScheduleClock::time_point arrival = ScheduleClock::time_point::max();
RowProgress rows;
int arriving = 0;
constexpr std::uint64_t Call = 5;

ScheduleClock::time_point fakeNow() {
    fakeTime += tick;
    if (fakeTime >= arrival) publishColumns(rows, 0, Call, arriving);
    return fakeTime;
}

microseconds sinceStart(ScheduleClock::time_point t) {
    return std::chrono::duration_cast<microseconds>(t - ScheduleClock::time_point{});
}

ScheduleClock::time_point (*const realNow)() = scheduleNow;

void resetClockAndRows() {
    fakeTime = {};
    tick = microseconds(0);
    arrival = ScheduleClock::time_point::max();
    rows = {};
}

class ForceSchedule : public ::testing::Test {
protected:
    void SetUp() override {
        scheduleNow = fakeNow;
        resetClockAndRows();
        setWavefrontPatience(-1);
    }
    void TearDown() override {
        scheduleNow = realNow;
        setWavefrontPatience(-1);
    }
};

// "E2 O3" is "EEOOO": E every thread, O the caller alone.
std::string runs(const char* text) {
    std::istringstream in(text);
    std::string out;
    char way;
    int count;
    while (in >> way >> count) out.append(count, way);
    return out;
}

TEST_F(ForceSchedule, TheFasterWayRunsAndTheOtherIsTriedEvery64Calls) {
    struct Case {
        const char* name;
        std::function<double(int call)> everyThread, oneThread;  // milliseconds a call takes
        int newSizeAt;                                           // the call from which the size differs, or 0
        const char* ways;                                        // calls 1 to 70
    };
    auto fixed = [](double ms) { return [=](int) { return ms; }; };
    const Case cases[] = {
        // Each way first runs twice, as its first call after the other does not count.
        {"threads faster", fixed(1), fixed(2), 0, "E2 O2 E59 O2 E5"},
        {"caller faster", fixed(2), fixed(1), 0, "E2 O2 O59 E2 O5"},
        // 1 ms rising towards 3 by an eighth of the difference a call passes 2 ms at call 35.
        {"threads slow down for good", [](int call) { return call < 30 ? 1.0 : 3.0; }, fixed(2), 0,
         "E2 O2 E31 O28 E2 O5"},
        // A time that falls counts at once.
        {"the caller speeds up", fixed(1), [](int call) { return call < 20 ? 2.0 : 0.5; }, 0, "E2 O2 E59 O7"},
        {"another size starts afresh", fixed(1), fixed(2), 40, "E2 O2 E35 E2 O2 E27"},
    };
    for (const Case& c : cases) {
        setWavefrontPatience(-1);
        std::string ways;
        for (int call = 1; call <= 70; ++call) {
            const Way way = startTimedCall(c.newSizeAt > 0 && call >= c.newSizeAt ? 2000 : 1000);
            ways += way == EveryThread ? 'E' : 'O';
            const double ms = way == EveryThread ? c.everyThread(call) : c.oneThread(call);
            fakeTime += nanoseconds(static_cast<long>(ms * 1e6));
            finishTimedCall(way);
        }
        EXPECT_EQ(ways, runs(c.ways)) << c.name;
    }
}

TEST_F(ForceSchedule, ARowWaitsOutItsPatienceThenGivesTheWavefrontUp) {
    struct Case {
        const char* name;
        std::uint64_t markedBy;      // the call whose 8 columns the row before has published, or 0
        std::uint64_t abandonedBy;   // the call given up before the wait, or 0
        int arrivesAt;               // microseconds on the clock when 4 columns are published; 0: never
        int patience;                // microseconds
        int columns;                 // awaitColumn's answer for column 3
        int waited, clockAtEnd;      // microseconds
        std::uint64_t abandonedAfter;
    };
    const Case cases[] = {
        {"already finished: no clock read", Call, 0, 0, 100, 8, 0, 0, 0},
        {"an earlier call's marks do not count", Call - 1, 0, 0, 100, -1, 0, 110, Call},
        {"arrives in time", 0, 0, 50, 100, 4, 40, 50, 0},
        {"too late: gives up when the patience is spent", 0, 0, 500, 100, -1, 0, 110, Call},
        {"arrives as the patience ends: the clock is read first", 0, 0, 110, 100, 4, 100, 110, 0},
        {"another row gave up", 0, Call, 0, 1000, -1, 0, 20, Call},
        {"a call before gave up", 0, Call - 1, 50, 100, 4, 40, 50, Call - 1},
    };
    for (const Case& c : cases) {
        resetClockAndRows();
        tick = microseconds(10);
        if (c.markedBy > 0) publishColumns(rows, 0, c.markedBy, 8);
        rows.abandoned = c.abandonedBy;
        arriving = 4;
        if (c.arrivesAt > 0) arrival = ScheduleClock::time_point{} + microseconds(c.arrivesAt);
        ScheduleClock::duration waited{};
        EXPECT_EQ(awaitColumn(rows, 0, 3, Call, microseconds(c.patience), waited), c.columns) << c.name;
        EXPECT_EQ(std::chrono::duration_cast<microseconds>(waited).count(), c.waited) << c.name;
        EXPECT_EQ(sinceStart(fakeTime).count(), c.clockAtEnd) << c.name;
        EXPECT_EQ(rows.abandoned, c.abandonedAfter) << c.name;
        EXPECT_EQ(wavefrontAbandoned(rows, Call), c.abandonedAfter == Call) << c.name;
    }
}

TEST_F(ForceSchedule, PatienceIsAFixedSpanAndThirtyTwoTilesOfTheirTimeLately) {
    struct Note {
        int workingMicroseconds, tiles;
    };
    struct Case {
        const char* name;
        long chosen;               // setWavefrontPatience's nanoseconds
        std::vector<Note> rows;    // rows' times, in order
        int lanes, slots;
        long patience;             // nanoseconds
    };
    const Case cases[] = {
        {"guessed: a nanosecond a Coulomb pair", -1, {}, 8, 0, 250000 + 32 * 64},
        {"guessed: a slot is a dozen pairs", -1, {}, 4, 2, 250000 + 32 * 16 * 25},
        {"measured", -1, {{800, 8}}, 8, 0, 250000 + 32 * 100000},
        {"a row of fewer tiles than a publication tells nothing", -1, {{800, 7}}, 8, 0, 250000 + 32 * 64},
        {"a faster row counts at once", -1, {{800, 8}, {80, 8}}, 8, 0, 250000 + 32 * 10000},
        {"a slower row by an eighth", -1, {{80, 8}, {800, 8}}, 8, 0, 250000 + 32 * (10000 + 90000 / 8)},
        {"chosen", 0, {{800, 8}}, 8, 0, 0},
    };
    for (const Case& c : cases) {
        setWavefrontPatience(c.chosen);
        for (const Note& n : c.rows) noteTileTime(microseconds(n.workingMicroseconds), n.tiles);
        EXPECT_EQ(nanoseconds(columnPatience(c.lanes, c.slots)).count(), c.patience) << c.name;
    }
}

}  // namespace
