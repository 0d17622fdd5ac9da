#include "ui/save_load.h"

#include <cstdio>
#include <cstring>

#include "launch/example_scenes.h"
#include "settings/settings_files.h"
#include "sim/world_state.h"
#include "ui/conserved_chart.h"
#include "ui/particle_editing.h"
#include "ui/run_state.h"
#include "ui/slot_editors.h"
#include "ui/trails.h"
#include "ui/window_seam.h"

namespace fs = std::filesystem;

static const char* const settingsFolder = "data";

static std::string numberedFile(int number) {
    return std::string(settingsFolder) + "/" + std::to_string(number) + ".txt";
}

void saveSettings(int) {
    const NumberedSave saved = saveToFreeNumber(settingsFolder, world);
    if (!saved.written) {
        std::fprintf(stderr, "partivox: settings not saved: no file can be made in %s/ (%s)\n",
                     settingsFolder, std::strerror(saved.error));
        showStatus(std::string("保存できません: ") + settingsFolder + "/ にファイルを作れません");
        return;
    }
    world.fileNumber = saved.number;
    syncControls();
    showStatus(numberedFile(saved.number) + " に保存しました");
}

// Every control that mirrors a loaded value, the main window (a window
// whose size stays gets no new frame from the resize), and the window size.
// They run also after a file that ended early: the part that was read is in
// effect.
static void refreshAfterLoad() {
    refreshInfoPanel(0);
    for (int family = 0; family < SlotFamilyCount; ++family) showSlot(family);
    clampEditIndex(0);
    postMainRedisplay();
    applyWindowSize(0);
}

// A file named from the working folder is shown as named; one given by its
// whole path (on the command line, or an installed scene) by its name alone.
// A long name keeps its end, which tells numbered files apart: the status
// line would otherwise widen the window past the edge of a narrow screen.
static std::string shownName(const std::string& path) {
    constexpr std::size_t longest = 32;
    const fs::path p(path);
    const std::string name = p.is_absolute() ? p.filename().string() : path;
    return name.size() <= longest ? name : "..." + name.substr(name.size() - (longest - 3));
}

static void reportLoad(const std::string& path, const LoadResult& loaded) {
    const std::string name = shownName(path);
    if (!loaded.opened) {
        std::error_code error;
        showStatus(name + (fs::exists(path, error) ? " を開けません" : " がありません"));
    } else if (!loaded.complete) {
        showStatus(name + ": " + std::to_string(loaded.valuesTaken + 1) + " 行目で読込が止まりました");
    } else {
        showStatus(name + " を読み込みました");
    }
}

// The ready scene a file is by its name, its number in the working folder
// ("data/103.txt") or its own name ("103-kepler-orbit.txt"); null for others.
static const ExampleScene* exampleSceneNamed(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    for (const ExampleScene& scene : exampleScenes)
        if (name == std::to_string(scene.number) + ".txt" || name == exampleFileName(scene)) return &scene;
    return nullptr;
}

// A ready scene loaded by number or by name shows in "サンプル", so that
// "サンプルを開く" opens it again rather than the scene left there before.
//
// A load that fills an empty table or empties a full one acts on the run
// state as adding the first particle or removing the last does. Without it
// a scene loaded after the last particle was removed stood still, unpaused,
// until the pause was pressed twice.
bool loadSettingsFrom(const std::string& path) {
    const int countBefore = world.particleCount;
    const LoadResult loaded = loadSettingsFile(path, world, SizeLines::Requested);
    reportLoad(path, loaded);
    if (!loaded.opened) return false;
    if (const ExampleScene* scene = exampleSceneNamed(path)) world.exampleNumber = scene->number;
    restartTrails();
    restartChart();
    refreshAfterLoad();
    followParticleCount(countBefore);
    return true;
}

bool settingsFileOpens(const std::string& path) {
    SettingsInput input;
    return openSettingsFile(input, path);
}

void loadSettings(int) { loadSettingsFrom(numberedFile(world.fileNumber)); }

bool openExampleFrom(const fs::path& installed) {
    const ExampleScene* scene = findExampleScene(world.exampleNumber);
    if (scene == nullptr) return false;
    world.fileNumber = scene->number;
    syncControls();
    const std::string own = numberedFile(scene->number);
    std::error_code error;
    if (fs::exists(own, error) || !fs::exists(installed / exampleFileName(*scene), error))
        return loadSettingsFrom(own);
    return loadSettingsFrom((installed / exampleFileName(*scene)).string());
}

void openExample(int) { openExampleFrom(installedExamplesFolder()); }
