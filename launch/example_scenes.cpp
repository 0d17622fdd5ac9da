/*
 * Holds the one table of installed example scenes and answers lookups on it: a scene by its
 * number, the file name built from number and short name, and the folder the installed copies lie
 * in.
 */
#include "launch/example_scenes.h"

#include "launch/installed_files.h"

// Numbers run from 100 to 113 without gaps or repeats, fourteen rows that fill ExampleSceneCount.
const ExampleScene exampleScenes[ExampleSceneCount] = {
    {100, "magnetic-circles", "磁場中の円運動", "magnetic circles"},
    {101, "crossed-fields-drift", "電場と磁場によるドリフト", "crossed-fields drift"},
    {102, "lissajous", "リサジュー図形", "Lissajous figures"},
    {103, "kepler-orbit", "ケプラー軌道", "Kepler orbit"},
    {104, "coulomb-cluster", "クーロン・クラスター", "Coulomb cluster"},
    {105, "morse-crystal", "モース結晶", "Morse crystal"},
    {106, "projectile-range", "斜方投射の飛距離", "projectile range"},
    {107, "terminal-speed", "平衡速度", "terminal speed"},
    {108, "spinning-cluster", "回転するクラスター", "spinning cluster"},
    {109, "bound-pair", "束縛された二粒子", "bound pair"},
    {110, "potential-step", "ポテンシャルの段差", "potential step"},
    {111, "viscous-layer", "粘性のある層", "viscous layer"},
    {112, "charged-ball", "一様帯電球の中の振動", "charged ball"},
    {113, "newtons-cradle", "ニュートンのゆりかご", "Newton's cradle"},
};

std::string exampleFileName(const ExampleScene& scene) {
    // Number, dash, short name and .txt: scene 102 gives 102-lissajous.txt.
    return std::to_string(scene.number) + "-" + scene.name + ".txt";
}

const ExampleScene* findExampleScene(int number) {
    // A linear search; the numbers are unique, so the first match is the only one.
    for (const ExampleScene& scene : exampleScenes)
        if (scene.number == number) return &scene;
    return nullptr;
}

std::filesystem::path installedExamplesFolder() { return installedDataFolder() / "examples"; }
