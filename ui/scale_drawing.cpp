#include "ui/scale_drawing.h"

#include <GL/freeglut.h>

#include <string>

namespace {

// Light enough that every particle colour stands out against both.
constexpr double fineGrey = 0.9, strongGrey = 0.75, labelGrey = 0.45;

bool isStrong(int at) { return at % (2 * ScaleStep) == 0; }

// The lines sit on pixel centres, so a line's column is its coordinate.
void drawLines(int width, int height, bool strong) {
    const double grey = strong ? strongGrey : fineGrey;
    glColor3d(grey, grey, grey);
    glBegin(GL_LINES);
    for (int x = ScaleStep; x < width; x += ScaleStep) {
        if (isStrong(x) != strong) continue;
        glVertex2d(x, -0.5);
        glVertex2d(x, height - 0.5);
    }
    for (int y = ScaleStep; y < height; y += ScaleStep) {
        if (isStrong(y) != strong) continue;
        glVertex2d(-0.5, y);
        glVertex2d(width - 0.5, y);
    }
    glEnd();
}

// Bitmap text grows upwards from its raster position: a label's baseline
// is 11 rows down, its characters just right of or below their line.
void label(double x, double y, int value) {
    glRasterPos2d(x, y);
    glutBitmapString(GLUT_BITMAP_HELVETICA_10, reinterpret_cast<const unsigned char*>(std::to_string(value).c_str()));
}

void drawLabels(int width, int height) {
    glColor3d(labelGrey, labelGrey, labelGrey);
    for (int x = 2 * ScaleStep; x < width; x += 2 * ScaleStep) label(x + 2, 11, x);
    for (int y = 2 * ScaleStep; y < height; y += 2 * ScaleStep) label(2, y + 12, y);
}

}  // namespace

// Strong lines after the fine ones, so that they stay whole where they cross.
void drawScale(int width, int height) {
    drawLines(width, height, false);
    drawLines(width, height, true);
    drawLabels(width, height);
}
