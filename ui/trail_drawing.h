// Draws the kept trails (trails.h) into the open frame of the main window.
#pragma once

// Every joined piece of every trail, the newest on top, each in its
// particle's colour growing paler towards white with age.
void drawTrails();
