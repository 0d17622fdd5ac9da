// partivox --record FILE.csv and --trace FILE.csv: the conserved quantities
// of the running simulation, or every particle's place and velocity, one
// sample per displayed frame, each written out as it comes so that a crash
// loses at most the rows being written.
#pragma once

#include <string>

// What a recording holds: the CSV of --record or of --trace.
enum class Recorded { Series, Trace };

// Opens (or empties) the file and writes the header. "" on success,
// otherwise why the file cannot be written.
std::string startRecording(const std::string& path, Recorded what = Recorded::Series);

// While recording: the rows of the state after `steps` more steps of the
// current step size, the series' from `values` (the conserved quantities,
// computed for it whatever the panel's "保存量を計算する" says; unused while
// only a trace is recorded). Rows that cannot be written end that recording
// with one line on standard error; the simulation goes on.
void recordFrame(int steps, const float* values);

// Whether rows are still being written.
bool recording(Recorded what = Recorded::Series);
