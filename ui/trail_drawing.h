// Draws the kept trails (trails.h) into the open frame of the main window.
#pragma once

// Sets aside, once, the picture the trails are drawn into, for a window of
// up to width x height pixels (the screen's size): drawing allocates nothing.
// A larger window shows trails in that much of it, from the top left.
void setAsideTrailPicture(int width, int height);

// Every joined piece of every trail, the newest on top, each in its
// particle's colour growing paler towards white with age, over white: it
// covers the window's frame as glClear would.
void drawTrails(int width, int height);
