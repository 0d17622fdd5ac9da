// The chosen particles' places and velocities over time as CSV: one row per
// particle per sample, the long form spreadsheets and plotting tools take.
// What the batch runner's and the simulator's --trace write.
#pragma once

#include <string>
#include <vector>

// "step,time,particle,x,y,vx,vy" and a newline.
std::string traceHeader();

// Appends the rows of one sample: for each chosen particle the world has (an
// empty choice: every particle), its number, x, y, vx and vy, each in the
// fewest digits that read back to the same number.
void appendTraceRows(std::string& text, long long step, double time, const std::vector<int>& chosen);

// Reads a list such as "0,2,5-9" into ascending particle numbers without
// repeats. False for anything else: an empty item, signs or spaces, a range
// that runs down, a number beyond the particle table.
bool parseParticleList(const std::string& text, std::vector<int>& particles);
