/*
 * Copies a rectangle of the back buffer to the screen through the GLX_MESA_copy_sub_buffer
 * extension, so part of a window shows without a full buffer swap. The function pointer is looked
 * up once, on first use, against the current display. canCopyToScreen tells callers whether
 * copyToScreen may be used.
 */
#include "glui/screen_copy.h"

#include <GL/glut.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstring>

typedef void (*CopySubBuffer)(Display*, GLXDrawable, int x, int y, int w, int h);

static CopySubBuffer lookUpCopySubBuffer() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) return nullptr;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions == nullptr || std::strstr(extensions, "GLX_MESA_copy_sub_buffer") == nullptr) return nullptr;
    return reinterpret_cast<CopySubBuffer>(
        glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
}

static CopySubBuffer copySubBuffer() {
    // The static is set once, so a missing extension also stays null and is never queried again.
    static const CopySubBuffer function = lookUpCopySubBuffer();
    return function;
}

bool canCopyToScreen() { return copySubBuffer() != nullptr; }

// The software renderer copies what it is asked without clipping, and the
// X server refuses a rectangle that reaches outside the window.
void copyToScreen(int x, int y, int w, int h) {
    const int windowWidth = glutGet(GLUT_WINDOW_WIDTH), windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, windowWidth), y1 = std::min(y + h, windowHeight);
    if (x1 <= x0 || y1 <= y0) return;
    // GLX counts rows from the bottom: in a 200-pixel-high window, rows 10 to 30 from the top
    // become y=170, h=20. This needs canCopyToScreen to have returned true.
    copySubBuffer()(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x0, windowHeight - y1, x1 - x0, y1 - y0);
}
