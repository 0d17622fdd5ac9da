/*
 * Opens the X display named after -display, or else by DISPLAY, and exits with status 1 and a
 * message when it cannot be opened.
 */
#include "glui/display_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char* displayName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0) return argv[i + 1];
    return nullptr;
}

Display* requireDisplay(const char* program, int argc, char** argv) {
    const char* name = displayName(argc, argv);
    Display* display = XOpenDisplay(name);
    if (display != nullptr) return display;
    // The two messages tell an unset DISPLAY apart from a named display that would not open.
    if (name == nullptr && (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0'))
        std::fprintf(stderr, "%s: no display to open its windows on: DISPLAY is not set\n", program);
    else
        std::fprintf(stderr, "%s: no usable display: cannot open X display \"%s\"\n", program, XDisplayName(name));
    std::exit(1);
}
