// Draws the chart of the conserved quantities (conserved_chart.h) into the
// current window, whose drawing area is width x height pixels.
#pragma once

void drawChart(int width, int height);
