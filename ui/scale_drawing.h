// The scale a student measures on: a light grid under the particles, a line
// every 50 pixels and a stronger one every 100, with the coordinates of the
// stronger ones along the top and left edges, in the simulation's units.
#pragma once

// Fine lines this far apart (pixels); every second one is a strong line.
constexpr int ScaleStep = 50;

void drawScale(int width, int height);
