// The simulator's real start-up and windows under X: the control panel as
// built, and a settings file loaded through the real seam.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "glui/glui.h"
#include "settings/settings_files.h"
#include "sim/world_state.h"
#include "tests/full_disk.h"
#include "tests/temporary_folder.h"
#include "ui/control_panel.h"
#include "ui/particle_editing.h"
#include "ui/save_load.h"
#include "ui/start_up.h"
#include "ui/window_seam.h"

namespace {

void pump() {
    for (int i = 0; i < 6; ++i) glutMainLoopEvent();
}

// One start-up per process, in a folder of its own with the label font, as
// the program runs in run/.
void startOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    static WorkingFolder folder;
    if (std::system((std::string(SJIS_FONTGEN) + " sjis.fnt > /dev/null").c_str()) != 0) ADD_FAILURE() << "font";
    static int argc = 1;
    static char name[] = "ui_window_tests";
    static char* argv[] = {name, nullptr};
    startUp(argc, argv);
    pump();
}

void collect(GLUI_Panel* panel, std::vector<GLUI_Control*>& out) {
    for (GLUI_Control* c : panel->children) {
        out.push_back(c);
        if (GLUI_Panel* p = c->as_panel()) collect(p, out);
    }
}

std::vector<GLUI_Control*> allControls() {
    std::vector<GLUI_Control*> out;
    collect(&controlWindow->main_panel, out);
    return out;
}

template <class C>
std::vector<C*> controlsOf() {
    std::vector<C*> out;
    for (GLUI_Control* c : allControls())
        if (auto* typed = dynamic_cast<C*>(c)) out.push_back(typed);
    return out;
}

int mainWindowSize(int what) {
    glutSetWindow(world.mainWindow);
    return glutGet(what);
}

}  // namespace

TEST(ControlPanel, RolloutsInOrderWithTwoOpenAtStart) {
    startOnce();
    struct Row {
        const char* name;
        bool open;
    };
    const Row rows[] = {
        {"\x95\xdb\x91\xb6\x97\xca", false},
        {"\x8a\x65\x97\xb1\x8e\x71\x82\xcc\x8f\xee\x95\xf1", false},
        {"\x97\xb1\x8e\x71\x82\xcc\x90\xdd\x92\xe8\x95\xcf\x8d\x58", false},
        {"\x8c\x6e\x91\x53\x91\xcc\x82\xcc\x90\xdd\x92\xe8\x95\xcf\x8d\x58", true},
        {"\x8a\x4f\x8f\xea\x82\xcc\x92\xc7\x89\xc1", false},
        {"\x93\xf1\x91\xcc\x8a\xd4\x83\x7c\x83\x65\x83\x93\x83\x56\x83\x83\x83\x8b\x82\xcc\x92\xc7\x89\xc1", false},
        {"\x83\x4f\x83\x89\x83\x74\x82\xcc\x95\x5c\x8e\xa6", false},
        {"\x83\x56\x83\x7e\x83\x85\x83\x8c\x81\x5b\x83\x56\x83\x87\x83\x93\x82\xcc\x90\xdd\x92\xe8\x95\xcf\x8d\x58", true},
    };
    const std::vector<GLUI_Rollout*> rollouts = controlsOf<GLUI_Rollout>();
    ASSERT_EQ(rollouts.size(), std::size(rows));
    for (size_t i = 0; i < rollouts.size(); ++i) {
        EXPECT_EQ(rollouts[i]->name, rows[i].name) << i;
        EXPECT_EQ(rollouts[i]->is_open, rows[i].open) << i;
        EXPECT_EQ(rollouts[i]->parent, &controlWindow->main_panel) << i;
    }
}

// 250 pixels for every edit field; the read-only ones are the 16 conserved
// quantities and the 11 values of the information panel, all floats.
TEST(ControlPanel, EditFieldsAre250WideAndOnlyTheShownValuesAreReadOnly) {
    startOnce();
    int disabled = 0;
    std::set<const void*> readOnlyVariables;
    for (GLUI_EditText* e : controlsOf<GLUI_EditText>()) {
        EXPECT_EQ(e->requested_w, 250) << e->name;   // w itself is laid out only once shown
        if (e->enabled) continue;
        ++disabled;
        EXPECT_EQ(e->data_type, GLUI_EDITTEXT_FLOAT) << e->name;
        readOnlyVariables.insert(e->live_var);
    }
    EXPECT_EQ(disabled, 27);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(readOnlyVariables.count(&world.conservedValues[k]), 1u) << k;
    EXPECT_EQ(readOnlyVariables.count(&world.infoValues.dissipation), 1u);
    EXPECT_EQ(readOnlyVariables.count(&world.editValues.x), 0u);
}

TEST(ControlPanel, TheThirteenEditButtonsCarryEveryActionOnce) {
    startOnce();
    std::multiset<int> ids;
    for (GLUI_Button* b : controlsOf<GLUI_Button>())
        if (b->callback == particleEditButton) ids.insert(b->id);
    std::multiset<int> expected;
    for (int id = 0; id <= 12; ++id) expected.insert(id);
    EXPECT_EQ(ids, expected);
}

// Each list box offers one item per value, its id the value; the panel's
// items are the short names (no formula, "無効にする" for Disabled), and
// external slots offer only the first four kinds.
TEST(ControlPanel, ListBoxesOfferTheirValuesByName) {
    startOnce();
    WorldState& w = world;
    struct Row {
        const int* variable;
        size_t count;
        int shown;
        const char* item;
    };
    const Row rows[] = {
        {&w.boundaryX, 5, 0, "\x8e\xfc\x8a\xfa"},
        {&w.boundaryY, 5, 4, "\x8e\xfc\x8a\xfa(\x91\x8a\x8c\xdd\x8d\xec\x97\x70\x82\xe0\x8e\xfc\x8a\xfa\x93\x49)"},
        {&w.externalEditor.kind, 4, 0, "\x96\xb3\x8c\xf8\x82\xc9\x82\xb7\x82\xe9"},
        {&w.externalEditor.shape, 5, 0, "\x88\xea\x97\x6c\x82\xc8\x8f\xea"},
        {&w.pairEditor.kind, 6, 3, "\x83\x47\x83\x6c\x83\x8b\x83\x4d\x81\x5b\x8e\x55\x88\xed"},
        {&w.pairEditor.shape, 7, 6, "\x83\x8d\x81\x5b\x83\x8c\x83\x93\x83\x63\x95\xaa\x95\x7a"},
        {&w.graphContent, 6, 5, "\x93\xf1\x91\xcc\x8a\xd4\x82\xcc\x8e\x55\x88\xed\x82\xcc\x98\x61"},
        {&w.graphAxis, 2, 0, "\x8f\xe3\x8c\xfc\x82\xab"},
    };
    const std::vector<GLUI_Listbox*> boxes = controlsOf<GLUI_Listbox>();
    // and "サンプル", whose items are the ready scenes' numbers
    ASSERT_EQ(boxes.size(), std::size(rows) + 1);
    for (const Row& row : rows) {
        const auto box = std::find_if(boxes.begin(), boxes.end(), [&](GLUI_Listbox* b) { return b->live_var == row.variable; });
        ASSERT_NE(box, boxes.end()) << row.item;
        const std::vector<GLUI_Listbox::Item>& items = (*box)->items;
        ASSERT_EQ(items.size(), row.count) << row.item;
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].id, static_cast<int>(i)) << row.item;
        EXPECT_EQ(items[row.shown].text, row.item);
    }
}

// A file size limit (ulimit -f) below a settings file's size ended the
// program at "設定の保存", losing the world and leaving data/.saving-XXXXXX.
TEST(MainWindow, ASaveBeyondTheFileSizeLimitFailsWithOneLineAndLeavesNothing) {
    startOnce();
    std::filesystem::create_directory("data");
    const std::string message = stderrUnderFileSizeLimit(100, [] { saveSettings(0); });
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_TRUE(std::filesystem::is_empty("data"));
}

TEST(MainWindow, StartsAt500By500AndFollowsALoadedSize) {
    startOnce();
    EXPECT_EQ(mainWindowSize(GLUT_WINDOW_WIDTH), 500);
    EXPECT_EQ(mainWindowSize(GLUT_WINDOW_HEIGHT), 500);

    WorldState saved;
    saved.windowWidth = 640;
    saved.windowHeight = 480;
    saved.particleCount = 3;
    saved.pairSlots[0].shape = static_cast<int>(PairShape::Morse);
    ASSERT_TRUE(writeSettingsFileAtomically("loaded.txt", saved));
    ASSERT_TRUE(loadSettingsFrom("loaded.txt"));
    pump();
    EXPECT_EQ(mainWindowSize(GLUT_WINDOW_WIDTH), 640);
    EXPECT_EQ(mainWindowSize(GLUT_WINDOW_HEIGHT), 480);
    EXPECT_EQ(world.windowWidth, 640);
    EXPECT_EQ(world.requestedHeight, 480);
    EXPECT_EQ(formulaTexts[1]->name, "U(r)=exp(-2(r-a)/b)-2exp(-(r-a)/b)");
    EXPECT_EQ(formulaTexts[0]->name, "U(x,y)=-ax-by");

    // The window system takes a side of 16 bits: 65 536 would reach it as 0,
    // an error that ends the program.
    saved.windowWidth = 65536;
    ASSERT_TRUE(writeSettingsFileAtomically("wide.txt", saved));
    ASSERT_TRUE(loadSettingsFrom("wide.txt"));
    pump();
    EXPECT_EQ(world.windowWidth, largestWindowSide());
    EXPECT_EQ(mainWindowSize(GLUT_WINDOW_WIDTH), world.windowWidth);
    EXPECT_EQ(world.requestedWidth, world.windowWidth);
    ASSERT_TRUE(loadSettingsFrom("loaded.txt"));
}

// A size the window system gives beyond what GL can draw (asked for here past
// the program's own limit, as a window manager or another client may): a
// frame of 32767 x 32767 overflowed the software renderer's buffers and ended
// the program. The window is asked back to the largest side. (Hidden
// meanwhile: a frame of the largest size takes seconds to draw and send.)
TEST(MainWindow, ASizeBeyondWhatCanBeDrawnIsAskedBackToTheLargest) {
    startOnce();
    glutSetWindow(world.mainWindow);
    glutReshapeWindow(32767, 32767);
    glutHideWindow();
    glutPostRedisplay();
    const int largest = largestWindowSide();
    for (int i = 0; i < 100 && world.windowWidth != largest; ++i) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(mainWindowSize(GLUT_WINDOW_WIDTH), largest);
    EXPECT_EQ(mainWindowSize(GLUT_WINDOW_HEIGHT), largest);
    EXPECT_EQ(world.windowWidth, largest);
    EXPECT_EQ(world.requestedHeight, largest);
    resizeMainWindow(500, 500);
    glutShowWindow();
    pump();
}

// A damaged file's enumerations outside their lists: the list boxes cannot
// show them and put back the entry they showed, as the toolkit always has;
// the slots keep what the file says until their editor commits a change.
TEST(ControlPanel, LoadedValuesOutsideTheListsAfterTheControlsSync) {
    startOnce();
    WorldState saved;
    saved.particleCount = 2;
    saved.boundaryX = 7;
    saved.boundaryY = -1;
    saved.forcesEnabled = 5;
    saved.externalSlots[0].kind = 9;
    saved.pairSlots[0].shape = 12;
    world.boundaryX = static_cast<int>(BoundaryMode::PeriodicInteracting);
    world.boundaryY = static_cast<int>(BoundaryMode::WallPrecise);
    syncControls();
    pump();
    ASSERT_TRUE(writeSettingsFileAtomically("damaged.txt", saved));
    ASSERT_TRUE(loadSettingsFrom("damaged.txt"));
    pump();
    EXPECT_EQ(world.boundaryX, static_cast<int>(BoundaryMode::PeriodicInteracting));
    EXPECT_EQ(world.boundaryY, static_cast<int>(BoundaryMode::WallPrecise));
    EXPECT_EQ(world.forcesEnabled, 5) << "a check box keeps any number";
    EXPECT_EQ(world.externalSlots[0].kind, 9);
    EXPECT_EQ(world.pairSlots[0].shape, 12);
    EXPECT_EQ(formulaTexts[1]->name, "") << "no formula for a shape outside the list";
}
