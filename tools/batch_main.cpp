// partivox-batch: runs a settings file for a number of steps without a
// window, exactly as the simulator's idle routine would, and writes the
// result; or reports the conserved quantities of a file. Scripts rely on it
// for reproducible runs: the same file and step count give the same bytes
// whatever the thread count. With --series it also writes the conserved
// quantities every K steps as CSV, with --trace the particles' places and
// velocities.
#include <omp.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "launch/command_line.h"
#include "settings/file_writing.h"
#include "settings/settings_files.h"
#include "sim/boundaries.h"
#include "sim/conserved_quantities.h"
#include "sim/conserved_series.h"
#include "sim/particle_trace.h"
#include "sim/time_step.h"
#include "sim/world_state.h"

namespace {
struct BatchArguments {
    bool conservedOnly = false;
    std::string input;
    std::string output;
    long long steps = 0;
    int threads = 0;   // 0: the OpenMP default
    std::string series;       // "": no CSV of the conserved quantities
    std::string trace;        // "": no CSV of the particles' places and velocities
    std::vector<int> particles;   // the traced particles; empty: all
    long long every = 1;      // steps between two samples of the series and the trace
};
}  // namespace

const char* const help =
    "usage: partivox-batch [--threads N] [--series FILE.csv] [--trace FILE.csv [--particles LIST]]"
    " [--every K] [--] IN.txt OUT.txt STEPS |"
    " partivox-batch --conserved [--] IN.txt\n"
    "Runs a settings file STEPS time steps without a window, exactly as the\n"
    "simulator would, and writes the result to OUT.txt; the same input gives the\n"
    "same bytes whatever the thread count. With --conserved, prints the file's\n"
    "conserved quantities instead, one 'name value' per line. Options may stand\n"
    "before or after the files; after --, every argument is a file or a count.\n"
    "\n"
    "  --threads N         force threads (1 to 1024; default: one per processor)\n"
    "  --series FILE.csv   the 16 conserved quantities as CSV, a row at step 0,\n"
    "                      every K steps and at the last step\n"
    "  --trace FILE.csv    the particles' places and velocities as CSV, a row\n"
    "                      step,time,particle,x,y,vx,vy per particle per sample\n"
    "  --particles LIST    the traced particles, as 0,2,5-9 (default: all)\n"
    "  --every K           the samples' spacing in steps (default 1)\n"
    "  --help              this text\n"
    "  --version           the version\n";

// An output of the run, open from before the first step, so that one that
// cannot be written is found before the work rather than after it.
struct RunOutput {
    std::string path;   // "": not asked for
    OutputFile file;
    std::string rows;   // made but not yet written
};
static RunOutput series, trace, settings;
static RunOutput* const outputs[] = {&series, &trace, &settings};

[[noreturn]] static void fail(const std::string& message) {
    for (RunOutput* output : outputs) abandonOutput(output->file);
    std::fprintf(stderr, "partivox-batch: %s\n", message.c_str());
    std::exit(2);
}

// Whole decimal numbers only: "10x", "1e3" or " +5" as a step count is a
// typo, not a number.
static bool parseCount(const char* text, long long& value) {
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return *end == '\0' && errno == 0;
}

// A whole number from `low` to `high` for an option, or the usage error.
static long long optionCount(const char* option, const char* text, long long low, long long high) {
    long long value = 0;
    if (!parseCount(text, value) || value < low || value > high)
        fail(std::string(option) + " needs a number from " + std::to_string(low) + " to " + std::to_string(high) +
             ", not '" + text + "'");
    return value;
}

// Options may stand anywhere, before the files as well as after them; "--"
// makes every argument after it a file or a count.
static BatchArguments parseArguments(int argc, char** argv) {
    const std::vector<const char*> arguments(argv + 1, argv + argc);
    answerHelpAndVersion(arguments, "partivox-batch", help);
    BatchArguments a;
    std::vector<const char*> operands;
    bool runOptionGiven = false, everyGiven = false, particlesGiven = false;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string argument = arguments[k];
        if (argument == "--") {
            operands.insert(operands.end(), arguments.begin() + static_cast<long>(k) + 1, arguments.end());
            break;
        }
        if (!isOption(arguments[k])) {
            operands.push_back(arguments[k]);
            continue;
        }
        if (argument == "--conserved") {
            a.conservedOnly = true;
            continue;
        }
        if (argument != "--threads" && argument != "--series" && argument != "--trace" && argument != "--every" &&
            argument != "--particles")
            refuseOption("partivox-batch", arguments[k]);
        runOptionGiven = true;
        if (argument == "--series" || argument == "--trace") {
            (argument == "--series" ? a.series : a.trace) = fileOperand("partivox-batch", arguments, k);
            continue;
        }
        if (k + 1 == arguments.size())
            fail(argument + " needs " + (argument == "--particles" ? "a list such as 0,2,5-9" : "a number"));
        const char* value = arguments[++k];
        if (argument == "--threads") a.threads = static_cast<int>(optionCount("--threads", value, 1, 1024));
        if (argument == "--every") a.every = optionCount("--every", value, 1, LLONG_MAX);
        if (argument == "--particles" && !parseParticleList(value, a.particles))
            fail(std::string("--particles needs a list of particle numbers such as 0,2,5-9, not '") + value + "'");
        everyGiven = everyGiven || argument == "--every";
        particlesGiven = particlesGiven || argument == "--particles";
    }
    if (a.conservedOnly) {
        if (operands.size() != 1 || runOptionGiven) refuseArguments("partivox-batch", help);
        a.input = operands[0];
        return a;
    }
    if (operands.size() != 3) refuseArguments("partivox-batch", help);
    a.input = operands[0];
    a.output = operands[1];
    if (!parseCount(operands[2], a.steps))
        fail(std::string("STEPS must be a whole number >= 0, not '") + operands[2] + "'");
    if (everyGiven && a.series.empty() && a.trace.empty()) fail("--every needs --series or --trace FILE.csv");
    if (particlesGiven && a.trace.empty()) fail("--particles needs --trace FILE.csv");
    return a;
}

// Before anything is read or written: an output over IN or over another
// output would destroy what the run was given or has made.
static void refuseSameFiles(const BatchArguments& a) {
    std::vector<NamedFile> files = {{"IN", a.input}, {"OUT", a.output}};
    if (!a.series.empty()) files.push_back({"--series", a.series});
    if (!a.trace.empty()) files.push_back({"--trace", a.trace});
    const std::string same = sameFileAmong(files);
    if (!same.empty()) fail(same);
}

// A half-read file would run silently on stale values, so anything short of
// the whole layout is refused.
static void loadInput(const std::string& path) {
    world = WorldState{};
    const LoadResult result = loadSettingsFile(path, world, SizeLines::Window, OtherFiles::Used);
    if (!result.opened) fail("cannot open '" + path + "' for reading");
    if (!result.complete)
        fail("'" + path + "' is incomplete or damaged: reading stopped at line " +
             std::to_string(result.valuesTaken + 1));
}

// Results that never reached standard output (a full disk, a closed pipe)
// are a failure, not a silent success.
static void printConserved() {
    computeConservedQuantities();
    std::cout.precision(20);
    for (int k = 0; k < Conserved::Count; ++k)
        std::cout << Conserved::names[k] << ' ' << static_cast<double>(world.conservedValues[k]) << '\n';
    if (!std::cout.flush()) fail(std::string("cannot write to standard output: ") + std::strerror(errno));
}

// Rows go out in pieces of about this size as they come: memory stays the
// same however long the run (10^6 rows held whole took 297 MB).
constexpr size_t piece = 1 << 16;

static void writeRows(RunOutput& output) {
    if (!writeWhole(output.file.fd, output.rows))
        fail("cannot write '" + output.path + "': " + std::strerror(errno));
    output.rows.clear();
}

// The series' and the trace's rows of the state after `step` steps.
static void sample(long long step, const std::vector<int>& particles) {
    const double time = step * static_cast<double>(world.simulationSpeed);
    if (!series.path.empty()) {
        float values[Conserved::Count];
        computeConservedQuantitiesInto(values);
        series.rows += seriesRow(step, time, values);
    }
    if (!trace.path.empty()) appendTraceRows(trace.rows, step, time, particles);
    for (RunOutput* output : {&series, &trace})
        if (output->rows.size() >= piece) writeRows(*output);
}

// What the simulator's idle routine does to the particles, once per step,
// with a sample at step 0, every `every` steps and at the last step.
static void runSteps(long long steps, long long every, const std::vector<int>& particles) {
    series.rows = seriesHeader();
    trace.rows = traceHeader();
    for (long long s = 0;; ++s) {
        if (s % every == 0 || s == steps) sample(s, particles);
        if (s == steps) return;
        advanceStep();
        applyBoundaries();
    }
}

// Ctrl-C or a kill in the middle of a long run takes the temporaries with
// it, as any other failure does. A signal ignored from the start (Ctrl-C in
// a script's background job) stays ignored.
static void removeTemporariesAndStop(int signal) {
    for (const RunOutput* output : outputs)
        if (!output->file.temporary.empty()) unlink(output->file.temporary.c_str());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

static void begin(RunOutput& output, const std::string& path) {
    output.path = path;
    if (path.empty()) return;
    const std::string failure = beginOutput(path, OtherFiles::Used, output.file);
    if (!failure.empty()) fail("cannot write '" + path + "': " + failure);
}

static void finish(RunOutput& output) {
    if (output.path.empty()) return;
    writeRows(output);
    const std::string failure = finishOutput(output.file);
    if (!failure.empty()) fail("cannot write '" + output.path + "': " + failure);
}

// Particles the file does not have would give no rows: a slip in the list.
static void refuseMissingParticles(const std::vector<int>& particles) {
    if (!particles.empty() && particles.back() >= world.particleCount)
        fail("--particles names particle " + std::to_string(particles.back()) + ", but the file has " +
             std::to_string(world.particleCount) + " (numbered from 0)");
}

static void reportSpeed(long long steps, double seconds) {
    const double n = world.particleCount;
    const double pairsPerStep = 4 * n * (n - 1);
    const double stepsPerSecond = seconds > 0 ? steps / seconds : 0;
    std::fprintf(stderr, "steps per second: %.6g\n", stepsPerSecond);
    std::fprintf(stderr, "pair interactions per second: %.6g\n", stepsPerSecond * pairsPerStep);
}

int main(int argc, char** argv) {
    failWritesPastTheFileSizeLimit();
    const BatchArguments a = parseArguments(argc, argv);
    if (!a.conservedOnly) refuseSameFiles(a);
    loadInput(a.input);
    if (a.conservedOnly) {
        printConserved();
        return 0;
    }
    if (a.threads > 0) omp_set_num_threads(a.threads);
    refuseMissingParticles(a.particles);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        if (std::signal(signal, removeTemporariesAndStop) == SIG_IGN) std::signal(signal, SIG_IGN);
    begin(series, a.series);
    begin(trace, a.trace);
    begin(settings, a.output);
    const auto start = std::chrono::steady_clock::now();
    runSteps(a.steps, a.every, a.particles);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The series and the trace first: a run whose samples are lost leaves no
    // OUT either.
    finish(series);
    finish(trace);
    settings.rows = settingsText(world);
    finish(settings);
    reportSpeed(a.steps, elapsed.count());
    return 0;
}
