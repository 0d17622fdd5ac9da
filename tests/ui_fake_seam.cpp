/*
 * Replaces the window seam with functions that append a short label per request to
 * fakeSeam::calls, so tests can compare the exact sequence of window actions. The status text is
 * kept apart from calls, and the last idle routine is stored in fakeSeam::idleRoutine.
 * largestWindowSide answers with the header's fixed 16384.
 */
#include "tests/ui_fake_seam.h"

#include "ui/run_state.h"
#include "ui/window_seam.h"

namespace fakeSeam {
std::vector<std::string> calls;
std::string status;
// The fake starts out as if the simulation were running, just as after start-up.
void (*idleRoutine)() = idleStep;
}  // namespace fakeSeam

using fakeSeam::calls;

void selectMainWindow() { calls.push_back("select"); }

void setIdleRoutine(void (*routine)()) {
    fakeSeam::idleRoutine = routine;
    // Any routine other than idleStep or null is recorded only as "idle other".
    calls.push_back(routine == idleStep ? "idle step" : routine == nullptr ? "idle none" : "idle other");
}

void postMainRedisplay() { calls.push_back("redisplay"); }

void syncControls() { calls.push_back("sync"); }

void resizeMainWindow(int width, int height) {
    calls.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
}

int largestWindowSide() { return fakeSeam::largestWindowSide; }

void setFormulaText(int family, const char* text) {
    calls.push_back("formula " + std::to_string(family) + " " + text);
}

void showStatus(const std::string& text) { fakeSeam::status = text; }

void showChartWindow(bool shown) { calls.push_back(shown ? "chart shown" : "chart hidden"); }

void postChartRedisplay() { calls.push_back("chart redisplay"); }
