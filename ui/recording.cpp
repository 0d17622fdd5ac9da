#include "ui/recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "settings/file_writing.h"
#include "sim/conserved_series.h"
#include "sim/particle_trace.h"
#include "sim/world_state.h"

namespace {
struct Recording {
    int fd = -1;        // -1: not recording
    std::string path;
    long long step = 0;   // steps simulated since the recording began
    double time = 0;      // their simulated time
    off_t length = 0;     // bytes of whole lines in the file
};
Recording recordings[2];   // by Recorded

Recording& recordingOf(Recorded what) { return recordings[static_cast<int>(what)]; }

std::string headerOf(Recorded what) { return what == Recorded::Series ? seriesHeader() : traceHeader(); }

// The rows of the state now: the conserved quantities, or every particle's
// place and velocity.
std::string rowsOf(Recorded what, long long step, double time, const float* values) {
    if (what == Recorded::Trace) {
        std::string rows;
        appendTraceRows(rows, step, time, {});
        return rows;
    }
    return seriesRow(step, time, values);
}
}  // namespace

bool recording(Recorded what) { return recordingOf(what).fd >= 0; }

// A row cut off by a full disk is taken back, so that the file ends with
// whole rows any plotting tool reads.
static void stopRecording(Recording& record, int error) {
    const bool whole = ftruncate(record.fd, record.length) == 0;
    std::fprintf(stderr, "partivox: recording to '%s' stopped: %s%s\n", record.path.c_str(), std::strerror(error),
                 whole ? "" : " (its last row is cut off)");
    close(record.fd);
    record.fd = -1;
}

std::string startRecording(const std::string& path, Recorded what) {
    Recording& record = recordingOf(what);
    if (record.fd >= 0) close(record.fd);
    record = Recording{};
    record.path = path;
    std::string failure;
    record.fd = openOutputStream(path, failure);
    if (record.fd < 0) return failure;
    const std::string header = headerOf(what);
    if (writeWhole(record.fd, header)) {
        record.length = static_cast<off_t>(header.size());
        return "";
    }
    failure = std::strerror(errno);
    close(record.fd);
    record.fd = -1;
    return failure;
}

void recordFrame(int steps, const float* values) {
    for (Recorded what : {Recorded::Series, Recorded::Trace}) {
        Recording& record = recordingOf(what);
        if (record.fd < 0) continue;
        record.step += steps;
        record.time += steps * static_cast<double>(world.simulationSpeed);
        const std::string rows = rowsOf(what, record.step, record.time, values);
        if (writeWhole(record.fd, rows))
            record.length += static_cast<off_t>(rows.size());
        else
            stopRecording(record, errno);
    }
}
