// The display a program's windows will open on, checked before GLUT is
// started: GLUT ends a program without one in a message of its own.
#pragma once

#include <X11/Xlib.h>

// The display GLUT will open (its -display option, or $DISPLAY), opened.
// Without one, says so in one line starting with "PROGRAM: " and ends the
// program with status 1. The connection is handed back open: a server whose
// only client leaves resets, and GLUT connecting during that reset is
// refused, so it may close only once GLUT has its own.
Display* requireDisplay(const char* program, int argc, char** argv);
