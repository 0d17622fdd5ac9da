// The conserved quantities of a displayed frame: one computation feeds the
// panel, the recording and the chart, so all three show the same numbers.
#pragma once

// Computes the sums when anything takes them: the panel while
// "保存量を計算する" is checked, a running recording, the open chart; and
// writes the frame's rows of the recording and of the trace. `steps` is how
// many time steps the frame is after the last one.
void takeFrameSums(int steps);
