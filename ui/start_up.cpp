// The start-up sequence; the program and the loop benchmark share it.
#include "ui/start_up.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "glui/display_check.h"
#include "glui/glui.h"
#include "glui/placement.h"
#include "glui/window_title.h"
#include "launch/command_line.h"
#include "launch/user_folder.h"
#include "settings/file_writing.h"
#include "sim/world_init.h"
#include "sim/world_state.h"
#include "ui/control_panel.h"
#include "ui/frame_sums.h"
#include "ui/main_window_drawing.h"
#include "ui/mouse_keyboard.h"
#include "ui/recording.h"
#include "ui/save_load.h"
#include "ui/trail_drawing.h"

namespace {

const char* const help =
    "usage: partivox [GLUT options] [--user-folder] [--record FILE.csv] [--trace FILE.csv] [--] [FILE]\n"
    "Charged particles in a plane: a main window to watch and drag them, a\n"
    "control window for every setting. Works in the current folder: settings in\n"
    "data/N.txt, the label font sjis.fnt (else the installed one).\n"
    "\n"
    "  FILE               a settings file, loaded at start as the load button would\n"
    "  --user-folder      work in ${XDG_DATA_HOME:-~/.local/share}/partivox, made\n"
    "                     when missing, with data/, textdata/ and the example scenes\n"
    "  --record FILE.csv  write the conserved quantities of every displayed frame\n"
    "  --trace FILE.csv   write every particle's place and velocity at every\n"
    "                     displayed frame, a row step,time,particle,x,y,vx,vy each\n"
    "  --help             this text\n"
    "  --version          the version\n"
    "\n"
    "Keys in the main window: P pause and resume, T trails, E the conserved\n"
    "quantities over time in a window of their own, M show or hide the scale (a\n"
    "grid every 50 pixels), Q or Esc quit.\n";

// The simulator's own arguments, read before any window or display is needed.
struct Arguments {
    bool userFolder = false;      // --user-folder: work in the user's own folder
    std::string recordFile;       // --record FILE.csv, opened before the user folder is entered
    std::string traceFile;        // --trace FILE.csv, likewise
    std::string settingsFile;     // FILE, absolute: the user folder changes the working folder
};

// A recording is emptied at start: over FILE it would leave CSV where the
// scene was, and a random world in the window; over the other recording it
// would mix the two.
void refuseSameFiles(const std::vector<const char*>& files, const Arguments& arguments) {
    std::vector<NamedFile> named;
    if (!files.empty()) named.push_back({"FILE", files[0]});
    if (!arguments.recordFile.empty()) named.push_back({"--record", arguments.recordFile});
    if (!arguments.traceFile.empty()) named.push_back({"--trace", arguments.traceFile});
    const std::string same = sameFileAmong(named);
    if (same.empty()) return;
    std::fprintf(stderr, "partivox: %s\n", same.c_str());
    std::exit(2);
}

Arguments readArguments(int argc, char** argv) {
    const std::vector<const char*> own = argumentsBesideGlut(argc, argv);
    answerHelpAndVersion(own, "partivox", help);
    Arguments arguments;
    std::vector<const char*> files;
    for (std::size_t k = 0; k < own.size(); ++k) {
        if (std::strcmp(own[k], "--") == 0) {
            files.insert(files.end(), own.begin() + static_cast<long>(k) + 1, own.end());
            break;
        }
        if (std::strcmp(own[k], "--user-folder") == 0)
            arguments.userFolder = true;
        else if (std::strcmp(own[k], "--record") == 0)
            arguments.recordFile = fileOperand("partivox", own, k);
        else if (std::strcmp(own[k], "--trace") == 0)
            arguments.traceFile = fileOperand("partivox", own, k);
        else if (isOption(own[k]))
            refuseOption("partivox", own[k]);
        else
            files.push_back(own[k]);
    }
    if (files.size() > 1) {
        std::fprintf(stderr, "partivox: one settings file at most, not '%s' and '%s'\n", files[0], files[1]);
        std::exit(2);
    }
    refuseSameFiles(files, arguments);
    if (files.empty()) return arguments;
    if (!settingsFileOpens(files[0])) {
        std::fprintf(stderr, "partivox: cannot open settings file '%s'\n", files[0]);
        std::exit(2);
    }
    arguments.settingsFile = std::filesystem::absolute(files[0]).string();
    return arguments;
}

// Opened before any window, so that a recording that cannot be made is said
// at once rather than after the user has set up an experiment.
void startRecordingTo(const std::string& path, Recorded what) {
    if (path.empty()) return;
    const std::string failure = startRecording(path, what);
    if (failure.empty()) return;
    std::fprintf(stderr, "partivox: cannot record to '%s': %s\n", path.c_str(), failure.c_str());
    std::exit(2);
}

void openMainWindow() {
    glutInitWindowSize(world.windowWidth, world.windowHeight);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    world.mainWindow = glutCreateWindow("メインウィンドウ");
    setWindowTitle("メインウィンドウ");
    glutDisplayFunc(displayMainWindow);
    glutReshapeFunc(reshapeMainWindow);
    // Through the toolkit, so that a press in the main window first commits
    // a value still being typed in the control window, and keys reach this
    // window's own handler rather than that field.
    GLUI_Master.set_glutMouseFunc(mouseMainWindow);
    glutMotionFunc(motionMainWindow);
    GLUI_Master.set_glutKeyboardFunc(keyboardMainWindow);
}

// On a screen too narrow for both windows side by side (a 1024 x 768
// projector) the control window, pulled left to stay on the screen, covered
// a quarter of the particles. There it stands in one column, which scrolls,
// and the main window opens at the left edge, so that they meet at most.
// From 1280 pixels on both windows stand where they always have.
void keepTheParticlesInView() {
    if (!stackColumnsToFit(controlWindow, world.windowWidth)) return;
    glutSetWindow(world.mainWindow);
    glutPositionWindow(0, 0);
}

// The main window's first reshape reports the size it was created with. A
// file loaded before that report would have its window size overwritten by
// it, and the first steps would fold its particles into a 500 x 500 domain.
void waitForMainWindowSize() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!mainWindowHasItsSize() && std::chrono::steady_clock::now() < giveUp) glutMainLoopEvent();
}

}  // namespace

void startUp(int& argc, char** argv) {
    failWritesPastTheFileSizeLimit();
    const Arguments arguments = readArguments(argc, argv);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Display* probe = requireDisplay("partivox", argc, argv);
    glutInit(&argc, argv);
    XCloseDisplay(probe);
    startRecordingTo(arguments.recordFile, Recorded::Series);
    startRecordingTo(arguments.traceFile, Recorded::Trace);
    if (arguments.userFolder) enterUserFolder("partivox");
    openMainWindow();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    initWorld();
    setAsideTrailPicture(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    controlWindow = GLUI_Master.create_glui("コントロールウィンドウ", 0, 600, 0);
    buildControlPanel();
    keepTheParticlesInView();
    controlWindow->set_main_gfx_window(world.mainWindow);
    if (!arguments.settingsFile.empty()) {
        waitForMainWindowSize();
        loadSettingsFrom(arguments.settingsFile);
    }
    takeFrameSums(0);
}
