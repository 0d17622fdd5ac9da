// Drives the real partivox-batch program, as scripts do.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings_files.h"
#include "sim/boundaries.h"
#include "sim/conserved_quantities.h"
#include "sim/conserved_series.h"
#include "sim/particle_trace.h"
#include "sim/time_step.h"
#include "sim/world_init.h"
#include "tests/full_disk.h"
#include "tests/temporary_folder.h"

namespace {
// `status` is the exit code, or -1 when the program did not exit normally, for example when killed
// by a signal.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// A missing or unreadable path yields an empty string rather than an error.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// stat follows symbolic links, so a dangling link counts as not existing.
bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Each test gets its own temporary folder, and `path` names a file inside it.
class Batch : public ::testing::Test {
protected:
    TemporaryFolder folder;

    std::string path(const std::string& name) { return folder / name; }

    // `environment`: variable assignments to run it with.
    Outcome run(const std::string& arguments, const std::string& standardOutput = "",
                const std::string& environment = "") {
        const std::string out = standardOutput.empty() ? path("stdout") : standardOutput;
        // Runs through the shell: paths are single-quoted so the folder may contain spaces, and
        // `environment` must end with a space. Standard error always goes to the folder's "stderr"
        // file.
        const std::string command = environment + std::string(BATCH_PROGRAM) + " " + arguments + " >'" + out +
                                    "' 2>'" + path("stderr") + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, contents(path("stdout")), contents(path("stderr"))};
    }

    // Checks the refusal contract: exit status 2 and exactly one line on standard error that
    // starts with the program name and contains `mention` (an empty mention matches any line). A
    // prefix match on file names also catches temporaries such as "s.csv.XXXX".
    void expectRefused(const std::string& arguments, const std::string& mention = "",
                       const std::string& standardOutput = "") {
        const Outcome o = run(arguments, standardOutput);
        EXPECT_EQ(o.status, 2) << arguments;
        EXPECT_EQ(o.err.rfind("partivox-batch: ", 0), 0u) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_NE(o.err.find(mention), std::string::npos) << o.err;
        // Neither OUT nor the series, nor a temporary of either.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            for (const char* output : {"out.txt", "s.csv"})
                EXPECT_NE(entry.path().filename().string().rfind(output, 0), 0u) << arguments;
    }
};

// 200 particles with every slot kind active, a periodic axis whose pairs
// interact across the edge and a soft-walled one.
WorldState busyWorld() {
    // Resets the global world and seeds std::rand before initWorld, so every call builds the same
    // positions and velocities. The result is returned and also left in `world`.
    world = WorldState{};
    WorldState& w = world;
    w.particleCount = 200;
    std::srand(7);
    initWorld();
    for (int i = 0; i < w.particleCount; ++i) {
        // Masses cycle through 1, 2, 3; even particles get charge -1 and odd ones +1; dissipation
        // cycles from 0.5 to 0.9.
        w.particles[i].mass = 1 + (i % 3);
        w.particles[i].charge = i % 2 ? 1 : -1;
        w.particles[i].dissipation = 0.5 + 0.1 * (i % 5);
    }
    w.boundaryX = static_cast<int>(BoundaryMode::PeriodicInteracting);
    w.boundaryY = static_cast<int>(BoundaryMode::WallPrecise);
    w.magneticField = 0.05f;
    w.dragCoefficient = 0.01f;
    w.terminalSpeed = 0.5f;
    w.gravityY = 0.01f;
    w.electricX = 0.01f;
    w.coulombStrength = 10;
    w.coulombSoftening = 3;
    auto kind = [](PotentialKind k) { return static_cast<int>(k); };
    auto ext = [](ExternalShape s) { return static_cast<int>(s); };
    auto pair = [](PairShape s) { return static_cast<int>(s); };
    // Fields in PotentialSlot order: kind, shape, strength, a, b, c.
    w.externalSlots[0] = {kind(PotentialKind::ChargeProportional), ext(ExternalShape::QuadraticX), 1e-4, 250, 0, 0};
    w.externalSlots[1] = {kind(PotentialKind::MassProportional), ext(ExternalShape::TanhY), 0.5, 250, 50, 0};
    w.externalSlots[2] = {kind(PotentialKind::EnergyDissipation), ext(ExternalShape::QuadraticY), 1e-6, 250, 0, 0};
    w.externalSlots[3] = {kind(PotentialKind::MassProportional), ext(ExternalShape::UniformField), 0.01, 0.2, 0.1, 0};
    w.pairSlots[0] = {kind(PotentialKind::ChargeProportional), pair(PairShape::Power), 0.5, -1, 10, 0};
    w.pairSlots[1] = {kind(PotentialKind::MassProportional), pair(PairShape::Morse), 1, 15, 5, 0};
    w.pairSlots[2] = {kind(PotentialKind::EnergyDissipation), pair(PairShape::Gaussian), 0.01, 0, 10, 0};
    w.pairSlots[3] = {kind(PotentialKind::RelativeVelocityDissipation), pair(PairShape::Lorentzian), 0.01, 0, 10, 0};
    w.pairSlots[4] = {kind(PotentialKind::AngularMomentumDissipation), pair(PairShape::Tanh), 0.01, 10, 3, 0};
    w.pairSlots[5] = {kind(PotentialKind::MassProportional), pair(PairShape::PowerExp), 0.1, 1, 10, 20};
    w.pairSlots[6] = {kind(PotentialKind::ChargeProportional), pair(PairShape::ChargedSphere), 1, 5, 0, 0};
    return w;
}

// Equal bytes across thread counts and across a run with FMA and AVX2 hidden from the C library.
// Replaying the same steps in this process then shows that the batch program does exactly one
// advanceStep and one applyBoundaries per step.
TEST_F(Batch, SameFileAndStepsGiveTheSameBytesWhateverTheThreadCountAndProcessor) {
    ASSERT_TRUE(writeSettingsFileAtomically(path("in.txt"), busyWorld()));
    const Outcome one = run("'" + path("in.txt") + "' '" + path("one.txt") + "' 100 --threads 1");
    const Outcome two = run("'" + path("in.txt") + "' '" + path("two.txt") + "' 100 --threads 2");
    const Outcome four = run("'" + path("in.txt") + "' '" + path("four.txt") + "' 100 --threads 4");
    // The C library's builds for processors without fused multiply-add give
    // other bits for its exp and pow; the potentials use our own.
    const Outcome older = run("'" + path("in.txt") + "' '" + path("older.txt") + "' 100", "",
                              "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA ");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(two.status, 0) << two.err;
    ASSERT_EQ(four.status, 0) << four.err;
    ASSERT_EQ(older.status, 0) << older.err;
    const std::string result = contents(path("one.txt"));
    EXPECT_EQ(result, contents(path("two.txt")));
    EXPECT_EQ(result, contents(path("four.txt")));
    EXPECT_EQ(result, contents(path("older.txt")));
    // Proves the steps moved something, so the equality checks above are not trivially met.
    EXPECT_NE(result, contents(path("in.txt")));

    // The same as the simulator's idle routine does to the particles.
    world = WorldState{};
    ASSERT_TRUE(loadSettingsFile(path("in.txt"), world, SizeLines::Window).complete);
    for (int s = 0; s < 100; ++s) {
        advanceStep();
        applyBoundaries();
    }
    std::ostringstream expected;
    writeSettings(expected, world);
    EXPECT_EQ(result, expected.str());
    EXPECT_NE(one.err.find("steps per second: "), std::string::npos) << one.err;
    EXPECT_NE(one.err.find("pair interactions per second: "), std::string::npos) << one.err;
}

// Two particles 10 pixels apart. total_energy 0.9 is the kinetic energy ½ × 2 × 1² = 1 plus the
// Coulomb energy 1 × 1 × (-1) / 10 = -0.1.
TEST_F(Batch, ConservedQuantitiesOfAFile) {
    world = WorldState{};
    world.particleCount = 2;
    world.particles[0] = {100, 100, 1, 0, 2, 1, 0, 0, 0, 10, 1};
    world.particles[1] = {110, 100, 0, 0, 1, -1, 0, 0, 0, 10, 1};
    world.magneticField = 0.5f;
    world.coulombStrength = 1;
    ASSERT_TRUE(writeSettingsFileAtomically(path("in.txt"), world));
    const Outcome o = run("--conserved -- '" + path("in.txt") + "'");
    ASSERT_EQ(o.status, 0) << o.err;
    std::istringstream lines(o.out);
    std::vector<double> values;
    std::string header = "step,time";
    // Reads name-value pairs in the order of the series columns after step and time; index 8 is
    // total_angular_momentum and index 15 is total_energy.
    for (int k = 0; k < Conserved::Count; ++k) {
        std::string name;
        double value = 0;
        ASSERT_TRUE(lines >> name >> value);
        header += "," + name;
        values.push_back(value);
    }
    EXPECT_EQ(header + "\n", seriesHeader()) << "the names as the CSV spells them";
    std::string extra;
    EXPECT_FALSE(lines >> extra);
    EXPECT_EQ(values[8], -725);
    // Compares against the float 0.9f, since the printed values come from the float array
    // conservedValues.
    EXPECT_EQ(values[15], 0.9f);
}

TEST_F(Batch, BadArgumentsAreRefused) {
    ASSERT_TRUE(writeSettingsFileAtomically(path("in.txt"), WorldState{}));
    const std::string in = "'" + path("in.txt") + "' ";
    const std::string out = "'" + path("out.txt") + "' ";
    expectRefused("", "usage");
    expectRefused(in + out, "usage");
    expectRefused(in + out + "ten", "STEPS");
    expectRefused(in + out + "-1", "STEPS");
    expectRefused(in + out + "10x", "STEPS");
    expectRefused(in + out + "10 --threads 0", "--threads");
    expectRefused(in + out + "10 --threads", "--threads needs a number");
    // The quotes hand the program " +5", with a space and a sign.
    expectRefused(in + out + "' +5'", "STEPS");
    expectRefused(in + out + "10 --fast 2", "unknown option '--fast'");
    expectRefused("--conserved", "usage");
    expectRefused(in + out + "10 --every 5", "--every needs --series");
    expectRefused(in + out + "10 --series '" + path("s.csv") + "' --every 0", "--every");
    expectRefused(in + out + "10 --series", "--series needs a file name");
    expectRefused(in + out + "10 --series ''", "--series needs a file name");
    // A following option is not taken as the file name.
    expectRefused(in + out + "10 --series --every 2", "not the option '--every'");
    expectRefused("--conserved " + in + "--threads 2", "usage");
    expectRefused(in + out + "10 --trace '" + path("s.csv") + "' --particles 1-", "--particles");
    // 999 passes the list parser, but the default scene has only 6 particles.
    expectRefused(in + out + "10 --trace '" + path("s.csv") + "' --particles 1,999", "names particle 999");
    expectRefused(in + out + "10 --particles 0", "--particles needs --trace");
    // Refused runs with a series argument must not have created the series file.
    EXPECT_FALSE(exists(path("s.csv")));
}

// However they are spelt, IN, OUT and the series are three files: the series
// over IN replaced the scene with CSV, and OUT over the series lost it.
TEST_F(Batch, AnOutputThatIsTheSameFileAsAnotherFileOfTheRunIsRefused) {
    ASSERT_TRUE(writeSettingsFileAtomically(path("in.txt"), WorldState{}));
    const std::string scene = contents(path("in.txt"));
    ASSERT_EQ(symlink("in.txt", path("link.txt").c_str()), 0);
    // A symbolic link, a hard link and a dangling link to OUT cover the spellings of one file that
    // differ from its path.
    ASSERT_EQ(link(path("in.txt").c_str(), path("hard.txt").c_str()), 0);
    ASSERT_EQ(symlink("out.txt", path("dangling.csv").c_str()), 0);
    const std::string in = "'" + path("in.txt") + "' ";
    const std::string out = "'" + path("out.txt") + "' 3 ";
    const struct {
        std::string arguments;
        const char* mention;
    } refused[] = {
        {in + out + "--series '" + path("in.txt") + "'", "--series"},
        {in + out + "--series '" + path("out.txt") + "'", "--series"},
        {in + out + "--series '" + path("dangling.csv") + "'", "the same file as OUT"},
        {in + "'" + folder.path().string() + "/./in.txt' 3", "the same file as IN"},
        {in + "'" + path("link.txt") + "' 3 --series '" + path("out.txt") + "'", "OUT"},
        {in + out + "--series '" + path("hard.txt") + "'", "the same file as IN"},
        {in + out + "--series '" + path("s.csv") + "' --trace '" + path("s.csv") + "'", "--trace"},
    };
    for (const auto& r : refused) expectRefused(r.arguments, r.mention);
    // Even the refused runs aimed at IN left the scene intact.
    EXPECT_EQ(contents(path("in.txt")), scene);
    // Devices such as /dev/null take any number of outputs.
    EXPECT_EQ(run(in + "/dev/null 3 --series /dev/null").status, 0);
}

// A row at step 0, every K steps and at the last step, each holding what the
// panel would show at that step, in digits that read back to the same float.
TEST_F(Batch, SeriesSamplesTheConservedQuantitiesOfTheRun) {
    // A plain run and a run with options scattered among the arguments must give the same OUT, so
    // writing the series does not disturb the steps. The rows are then checked against an
    // in-process replay.
    WorldState w = busyWorld();
    w.particleCount = 20;
    ASSERT_TRUE(writeSettingsFileAtomically(path("in.txt"), w));
    const std::string in = "'" + path("in.txt") + "' ";
    ASSERT_EQ(run(in + "'" + path("plain.txt") + "' 7").status, 0);
    // Options before, between and after the files.
    const Outcome o = run("--every 3 --series '" + path("s.csv") + "' " + in + "'" + path("out.txt") + "' --threads 2 7");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(contents(path("out.txt")), contents(path("plain.txt")));

    std::istringstream csv(contents(path("s.csv")));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "step,time,momentum_x,momentum_y,angular_momentum,magnetic_momentum_x,magnetic_momentum_y,"
                    "magnetic_angular_momentum,total_momentum_x,total_momentum_y,total_angular_momentum,"
                    "kinetic_energy,coulomb_energy,electric_energy,gravity_energy,other_external_energy,"
                    "other_pair_energy,total_energy");
    world = WorldState{};
    ASSERT_TRUE(loadSettingsFile(path("in.txt"), world, SizeLines::Window).complete);
    int done = 0;
    // Samples at 0 and every 3 steps, plus the last step 7, which is not a multiple of 3.
    for (int sampled : {0, 3, 6, 7}) {
        for (; done < sampled; ++done) {
            advanceStep();
            applyBoundaries();
        }
        computeConservedQuantities();
        ASSERT_TRUE(std::getline(csv, line)) << "row of step " << sampled;
        std::istringstream row(line);
        std::string cell;
        std::getline(row, cell, ',');
        EXPECT_EQ(cell, std::to_string(sampled));
        std::getline(row, cell, ',');
        // The time column is step × the float 0.1f computed in double, not step × 0.1.
        EXPECT_EQ(std::strtod(cell.c_str(), nullptr), sampled * static_cast<double>(0.1f));
        for (float expected : world.conservedValues) {
            ASSERT_TRUE(std::getline(row, cell, ','));
            EXPECT_EQ(std::strtof(cell.c_str(), nullptr), expected) << cell << " at step " << sampled;
        }
        EXPECT_FALSE(std::getline(row, cell, ',')) << line;
    }
    EXPECT_FALSE(std::getline(csv, line)) << line;
}

// One period of the magnetic circles traced: each chosen particle's path is
// as wide as the circle the physics predicts, 2 m v / (q B).
TEST_F(Batch, TraceFollowsTheChosenParticlesRowByRow) {
    // Samples come at steps 0, 5, ..., 2600, which is 521 samples. The list "2,0" is written in
    // ascending order, so rows alternate between particle 0 and particle 2.
    const std::string scene = EXAMPLES_DIR "/100-magnetic-circles.txt";
    world = WorldState{};
    ASSERT_TRUE(loadSettingsFile(scene, world, SizeLines::Window).complete);
    const WorldState start = world;
    const Outcome o = run("'" + scene + "' '" + path("out.txt") + "' 2600 --trace '" + path("t.csv") +
                          "' --every 5 --particles 2,0");
    ASSERT_EQ(o.status, 0) << o.err;
    std::istringstream csv(contents(path("t.csv")));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "step,time,particle,x,y,vx,vy");
    std::map<int, std::pair<double, double>> widths;   // particle: lowest and highest x
    int rows = 0;
    for (; std::getline(csv, line); ++rows) {
        long long step = 0;
        double time = 0, x = 0, y = 0, vx = 0, vy = 0;
        int particle = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lld,%lf,%d,%lf,%lf,%lf,%lf", &step, &time, &particle, &x, &y, &vx, &vy), 7);
        EXPECT_EQ(particle, rows % 2 == 0 ? 0 : 2) << line;
        EXPECT_EQ(step, rows / 2 * 5) << line;
        if (step == 0) {
            EXPECT_EQ(x, start.particles[particle].x);
            EXPECT_EQ(vy, start.particles[particle].vy);
        }
        // try_emplace seeds the lowest and highest x with the first x seen. The binding copies the
        // pair, so the new pair is stored back explicitly.
        auto [low, high] = widths.try_emplace(particle, x, x).first->second;
        widths[particle] = {std::min(low, x), std::max(high, x)};
    }
    EXPECT_EQ(rows, 2 * (2600 / 5 + 1));
    for (const auto& [particle, width] : widths) {
        const Particle& p = start.particles[particle];
        const double radius = p.mass * std::hypot(p.vx, p.vy) / std::abs(p.charge * start.magneticField);
        // Half the x range of a full circle is its radius m v / |q B|, allowed to differ by 0.5 %.
        EXPECT_NEAR((width.second - width.first) / 2, radius, 0.005 * radius) << "particle " << particle;
    }
}

// "999" is the highest number the parser accepts, because MaxParticles is 1000. "3,1-3,0" shows
// sorting and removal of repeats.
TEST(ParticleList, ReadsNumbersAndRangesAndRefusesAnythingElse) {
    const struct {
        const char* text;
        std::vector<int> particles;   // empty: refused
    } cases[] = {
        {"0,2,5-9", {0, 2, 5, 6, 7, 8, 9}}, {"7", {7}}, {"3,1-3,0", {0, 1, 2, 3}}, {"999", {999}},
        {"", {}}, {"1,,2", {}}, {"3-1", {}}, {"-1", {}}, {"1000", {}}, {" 1", {}}, {"+1", {}}, {"1-2-3", {}},
        {"2-", {}}, {"a", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> particles;
        EXPECT_EQ(parseParticleList(c.text, particles), !c.particles.empty()) << c.text;
        if (!c.particles.empty()) {
            EXPECT_EQ(particles, c.particles) << c.text;
        }
    }
}

// The most memory a command held at once, in kilobytes.
long peakKilobytes(const std::string& command) {
    // The child replaces itself with sh and then, through exec, with the command, so ru_maxrss
    // measures the command and not a waiting shell. On Linux that figure is in kilobytes.
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        // Runs only if execl fails; _exit leaves without running the test framework's exit
        // handlers in the child.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

// Rows go to the file as they come: 200 000 of them held in memory first
// took 18 MB more than 100.
TEST_F(Batch, ALongSeriesTakesNoMoreMemoryThanAShortOne) {
    // 100 steps against 200 000 steps of a two-particle scene; the peaks may differ by less than 8
    // MB.
    WorldState two;
    two.particleCount = 2;
    ASSERT_TRUE(writeSettingsFileAtomically(path("in.txt"), two));
    // The address sanitizer keeps freed memory aside, up to 256 MB: a row
    // freed after it is written would count as held.
    const std::string run = "env ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1\" " +
                            std::string(BATCH_PROGRAM) + " '" + path("in.txt") + "' '" + path("out.txt") + "' ";
    const std::string series = " --series '" + path("s.csv") + "' 2>/dev/null";
    const long shortRun = peakKilobytes(run + "100" + series);
    const long longRun = peakKilobytes(run + "200000" + series);
    ASSERT_GT(shortRun, 0);
    ASSERT_GT(longRun, 0);
    EXPECT_LT(longRun - shortRun, 8 * 1024) << shortRun << " kB against " << longRun << " kB";
}

// A run stopped halfway leaves OUT and the series as they were.
TEST_F(Batch, AStoppedRunLeavesNoTemporaries) {
    ASSERT_TRUE(writeSettingsFileAtomically(path("in.txt"), WorldState{}));
    const std::string quoted = "'" + folder.path().string() + "'/";
    for (const char* signal : {"TERM", "HUP"}) {
        // Starts the run in the background and polls up to 200 × 0.05 s for a temporary series
        // file, so the signal lands mid-run. `! wait $!` requires the run to end with a failing
        // status.
        const std::string command = std::string(BATCH_PROGRAM) + " " + quoted + "in.txt " + quoted + "out.txt " +
                                    "1000000000 --series " + quoted + "s.csv 2>/dev/null & " +
                                    "for i in $(seq 200); do [ -n \"$(ls " + quoted + "s.csv.* 2>/dev/null)\" ] && break; sleep 0.05; done; " +
                                    "kill -" + signal + " $! && ! wait $! 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << signal;
        // Only in.txt may remain: neither OUT, nor the series, nor a temporary.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << signal;
    }
}

// The series is written like OUT and before it: where it cannot be, the run
// ends with one line, status 2 and no OUT.
TEST_F(Batch, SeriesThatCannotBeWrittenLeavesNoOutput) {
    ASSERT_TRUE(writeSettingsFileAtomically(path("in.txt"), WorldState{}));
    const std::string run = "'" + path("in.txt") + "' '" + path("out.txt") + "' 3 --series ";
    ASSERT_EQ(mkdir(path("folder").c_str(), 0555), 0);
    // /dev/full fails every write with "No space left", and the 0555 folder refuses new files.
    expectRefused(run + "/dev/full", "No space left");
    expectRefused(run + "'" + path("folder/s.csv") + "'", "Permission denied");
    expectRefused(run + "'" + path("missing/s.csv") + "'", path("missing/s.csv"));
    EXPECT_FALSE(exists(path("folder/s.csv")));
}

TEST_F(Batch, UnreadableIncompleteAndUnwritableFilesAreRefused) {
    expectRefused("'" + path("none.txt") + "' '" + path("out.txt") + "' 1", path("none.txt"));
    expectRefused("--conserved '" + folder.path().string() + "'", "cannot open");

    WorldState three;
    three.particleCount = 3;
    ASSERT_TRUE(writeSettingsFileAtomically(path("full.txt"), three));
    const std::string text = contents(path("full.txt"));
    size_t cut = 0;
    for (int line = 0; line < 21; ++line) cut = text.find('\n', cut) + 1;
    { std::ofstream f(path("cut.txt")); f << text.substr(0, cut); }
    expectRefused("'" + path("cut.txt") + "' '" + path("out.txt") + "' 1", "line 22");
    expectRefused("'" + path("cut.txt") + "' '" + path("out.txt") + "' 1", path("cut.txt"));

    // "2.5" read value by value gave 2 particles, the first at x = .5.
    for (const char* count : {"1001", "2.5"}) {
        { std::ofstream f(path("count.txt")); f << text.substr(0, cut - 2) << count << "\n" << text.substr(cut); }
        expectRefused("--conserved '" + path("count.txt") + "'", "line 21");
    }

    // Found before the first step: no series is left of a run that could not end well.
    expectRefused("'" + path("full.txt") + "' '" + path("missing/out.txt") + "' 1000 --series '" + path("s.csv") + "'",
                  path("missing/out.txt"));
}
// OUT is written where it points: through a link to its target, into a
// device or pipe in place. A directory, a file without write permission (even
// for the superuser) and a full device are refused with exit 2 and leave what
// was there; results that cannot reach standard output are an error too.
TEST_F(Batch, OutputGoesWhereItPointsAndUnwritableOutputIsRefused) {
    ASSERT_TRUE(writeSettingsFileAtomically(path("in.txt"), WorldState{}));
    const std::string in = "'" + path("in.txt") + "' ";
    const std::string expected = contents(path("in.txt"));
    struct stat info;

    { std::ofstream f(path("target.txt")); f << "old\n"; }
    chmod(path("target.txt").c_str(), 0640);
    ASSERT_EQ(symlink("target.txt", path("link.txt").c_str()), 0);
    ASSERT_EQ(symlink("new.txt", path("dangling.txt").c_str()), 0);
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    for (const char* out : {"link.txt", "dangling.txt"}) {
        EXPECT_EQ(run(in + "'" + path(out) + "' 0").status, 0) << out;
        // Written through the link: the link remains a link, its target gets the scene and keeps
        // mode 0640, and a dangling link creates its target.
        ASSERT_EQ(lstat(path(out).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << out;
    }
    EXPECT_EQ(contents(path("target.txt")), expected);
    ASSERT_EQ(stat(path("target.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(contents(path("new.txt")), expected);
    // cat reads the FIFO in the background; without a reader, opening the FIFO for writing would
    // block.
    const std::string readPipe = "cat '" + path("pipe") + "' > '" + path("piped.txt") + "' & ";
    EXPECT_EQ(std::system((readPipe + BATCH_PROGRAM + " " + in + "'" + path("pipe") + "' 0 2>/dev/null; wait").c_str()), 0);
    EXPECT_EQ(contents(path("piped.txt")), expected);
    // /dev/stdout on a pipe: its link names no path, only the pipe.
    EXPECT_EQ(std::system(("(" + std::string(BATCH_PROGRAM) + " " + in + "/dev/stdout 0 2>/dev/null; echo $? > '" +
                           path("status.txt") + "') | cat > '" + path("stdout.txt") + "'").c_str()), 0);
    EXPECT_EQ(contents(path("status.txt")), "0\n");
    EXPECT_EQ(contents(path("stdout.txt")), expected);

    { std::ofstream f(path("readonly.txt")); f << "keep\n"; }
    chmod(path("readonly.txt").c_str(), 0444);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0555), 0);
    expectRefused(in + "'" + path("readonly.txt") + "' 0", "Permission denied");
    expectRefused(in + "'" + path("folder") + "' 0", "directory");
    expectRefused(in + "'" + path("folder/new.txt") + "' 0", "Permission denied");
    EXPECT_FALSE(exists(path("folder/new.txt")));
    expectRefused(in + "/dev/full 0", "No space left");
    // A file size limit (ulimit -f) below the file's size ended the program
    // halfway through the write.
    stderrUnderFileSizeLimit(100, [&] { expectRefused(in + "'" + path("out.txt") + "' 0", "File too large"); });
    EXPECT_EQ(contents(path("readonly.txt")), "keep\n");
    // Confirms /dev/full is the character device the "No space left" cases rely on.
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    // The third argument sends standard output to /dev/full, so printing the conserved values
    // fails and must be reported.
    expectRefused("--conserved " + in, "standard output", "/dev/full");
}
}  // namespace
