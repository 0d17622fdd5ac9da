/*
 * Builds the text of a particle trace as CSV: a fixed header, then one row per particle per
 * sample, read from the global `world` at the moment of the call. It also turns a `--particles`
 * list into sorted particle numbers without repeats. appendTraceRows writes every live particle
 * for an empty choice and otherwise only the chosen numbers that the world has.
 */
#include "sim/particle_trace.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "sim/shortest_digits.h"
#include "sim/world_state.h"

std::string traceHeader() { return "step,time,particle,x,y,vx,vy\n"; }

// Reads `world.particles[i]` directly, so `i` must be below `world.particleCount`; both callers
// check this.
static void appendRow(std::string& text, long long step, double time, int i) {
    const Particle& p = world.particles[i];
    appendShortest(text, step);
    text += ',';
    appendShortest(text, time);
    text += ',';
    appendShortest(text, i);
    for (double value : {p.x, p.y, p.vx, p.vy}) {
        text += ',';
        appendShortest(text, value);
    }
    text += '\n';
}

void appendTraceRows(std::string& text, long long step, double time, const std::vector<int>& chosen) {
    if (chosen.empty()) {
        for (int i = 0; i < world.particleCount; ++i) appendRow(text, step, time, i);
        return;
    }
    // A chosen number at or beyond the live count is skipped without complaint: with 6 particles,
    // the choice {0, 999} writes only particle 0's row.
    for (int i : chosen)
        if (i < world.particleCount) appendRow(text, step, time, i);
}

// A particle number: digits only, within the table.
static bool parseNumber(const std::string& text, int& number) {
    // At most four digits keeps std::stoi far from overflow. The MaxParticles check then refuses
    // 1000 .. 9999. An empty part catches "-1" (nothing before the dash) and "2-" (nothing after
    // it).
    if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
    number = std::stoi(text);
    return number < MaxParticles;
}

bool parseParticleList(const std::string& text, std::vector<int>& particles) {
    particles.clear();
    // The added comma lets getline yield the last item as well. An empty text thus becomes one
    // empty item and is refused, and "1," yields a trailing empty item that is refused too.
    std::istringstream items(text + ",");
    for (std::string item; std::getline(items, item, ',');) {
        const std::string::size_type dash = item.find('-');
        int first = 0, last = 0;
        if (!parseNumber(item.substr(0, dash), first)) return false;
        last = first;
        // In "1-2-3" the part after the first dash is "2-3", which fails the digits-only test.
        if (dash != std::string::npos && (!parseNumber(item.substr(dash + 1), last) || last < first)) return false;
        for (int i = first; i <= last; ++i) particles.push_back(i);
    }
    std::sort(particles.begin(), particles.end());
    particles.erase(std::unique(particles.begin(), particles.end()), particles.end());
    return !particles.empty();
}
