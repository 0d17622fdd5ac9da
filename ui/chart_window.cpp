// The window "保存量の時間変化" over GLUT: made when the chart is switched on
// and destroyed when it is switched off, so that a closed chart costs nothing.
#include <GL/freeglut.h>

#include "glui/glui.h"
#include "glui/window_title.h"
#include "sim/world_state.h"
#include "ui/control_panel.h"
#include "ui/chart_drawing.h"
#include "ui/conserved_chart.h"
#include "ui/window_seam.h"

namespace {

int chartWindow = 0;   // GLUT window identifier; 0 while closed

void displayChartWindow() {
    drawChart(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    glutSwapBuffers();
}

// Pixel centres at whole coordinates, y downwards, as in the main window.
void reshapeChartWindow(int width, int height) {
    glViewport(0, 0, width, height);
    glLoadIdentity();
    glOrtho(-0.5, width - 0.5, height - 0.5, -0.5, -1, 1);
}

void endProgramOnCloseAgain(int) { glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT); }

// GLUT ends the program once a window the window manager closed is gone, as
// the other two windows want. The chart's closing only unchecks its box: the
// program goes on this once, and the rule is back for the next close.
void closedByWindowManager() {
    if (chartWindow == 0) return;   // destroyed by the program itself
    chartWindow = 0;
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutTimerFunc(0, endProgramOnCloseAgain, 0);
    chartWindowClosed();
}

// Leaves `window` the current one.
WindowRect windowRect(int window) {
    glutSetWindow(window);
    return {glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y), glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
}

void openChartWindow() {
    const WindowRect control = windowRect(controlWindow->get_glut_window_id());
    const WindowRect main = windowRect(world.mainWindow);
    const ChartPlace place = chartPlace(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), main, control);
    glutInitWindowPosition(place.x, place.y);
    glutInitWindowSize(ChartWidth, ChartHeight);
    chartWindow = glutCreateWindow("保存量の時間変化");
    setWindowTitle("保存量の時間変化");
    glutInitWindowPosition(-1, -1);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glutDisplayFunc(displayChartWindow);
    glutReshapeFunc(reshapeChartWindow);
    glutCloseFunc(closedByWindowManager);
}

}  // namespace

// Whatever window was current stays so: the toolkit calls back with the main
// window current and goes on with it.
void showChartWindow(bool shown) {
    if (shown == (chartWindow != 0)) return;
    const int current = glutGetWindow(), closing = chartWindow;
    if (shown) {
        openChartWindow();
    } else {
        chartWindow = 0;
        glutDestroyWindow(closing);
    }
    if (current != 0 && current != closing) glutSetWindow(current);
}

void postChartRedisplay() {
    if (chartWindow != 0) glutPostWindowRedisplay(chartWindow);
}
