// Draws the kept trails (trails.h) into the open frame of the main window.
#pragma once

// Sets aside, once, the picture the trails are drawn into, for a window of
// up to width x height pixels (the screen's size): drawing allocates nothing.
// A larger window shows trails in that much of it, from the top left.
void setAsideTrailPicture(int width, int height);

// Paints every joined piece of every trail into the picture, the newest on
// top, each in its particle's colour growing paler towards white with age,
// over white; pieces are cut to the window, and those with an end that is
// not finite are left out.
void paintTrails(int width, int height);

// The painted colour of window pixel (x, y) (y downwards) as 0xRRGGBB.
unsigned trailPixel(int x, int y);

// Paints the trails and puts the picture into the window's frame, covering
// it as glClear would.
void drawTrails(int width, int height);
