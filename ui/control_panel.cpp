/*
 * Builds every control of the control window into controlWindow, each helper adding one kind of
 * widget to a panel and binding it to a field of the global world, so the library reads and writes
 * that field directly. Callbacks get the id passed at creation, which is how one callback serves
 * several controls. buildControlPanel calls the section builders in order, and that order is the
 * order of the sections on screen. controlWindow must be set before the build, and formulaTexts
 * and statusText stay null until it has run.
 */
#include "ui/control_panel.h"

#include <cstdlib>
#include <string>

#include "glui/glui.h"
#include "launch/example_scenes.h"
#include "settings/enum_texts.h"
#include "sim/conserved_quantities.h"
#include "sim/world_state.h"
#include "ui/conserved_chart.h"
#include "ui/graph_view.h"
#include "ui/particle_editing.h"
#include "ui/run_state.h"
#include "ui/save_load.h"
#include "ui/slot_editors.h"
#include "ui/trails.h"

// Every helper below dereferences this, so it must be set before buildControlPanel.
GLUI* controlWindow = nullptr;
// Filled by slotEditor at the index of its family; null before the build.
GLUI_StaticText* formulaTexts[SlotFamilyCount] = {};
GLUI_StaticText* statusText = nullptr;

// Label k goes with world.conservedValues[k] in the loop of conservedQuantities, so these 16
// labels follow the order of the Conserved indices.
const char* const conservedLabels[Conserved::Count] = {
    "右方向の運動量", "下方向の運動量", "時計回りの角運動量",
    "右方向の磁場による運動量", "下方向の磁場による運動量", "時計回りの磁場による角運動量",
    "右方向の全運動量", "下方向の全運動量", "時計回りの全角運動量",
    "全運動エネルギー", "粒子間のクーロンエネルギー", "一様電場によるエネルギー",
    "重力エネルギー", "その他の外場のエネルギー", "その他の粒子間のエネルギー",
    "全エネルギー",
};

namespace {
constexpr int EditWidth = 250;   // every edit field, read-only or not

// An id of -1 with no callback gives a field that only writes its bound float. The field is
// returned so that a caller can change it further, as readOnlyField does.
GLUI_EditText* floatField(GLUI_Panel* parent, const char* label, float* value, int id = -1,
                          GLUI_Update_CB callback = nullptr) {
    GLUI_EditText* field =
        controlWindow->add_edittext_to_panel(parent, label, GLUI_EDITTEXT_FLOAT, value, id, callback);
    field->set_w(EditWidth);
    return field;
}

// The int counterpart of floatField, with the same width and the same defaults.
GLUI_EditText* intField(GLUI_Panel* parent, const char* label, int* value, int id = -1,
                        GLUI_Update_CB callback = nullptr) {
    GLUI_EditText* field =
        controlWindow->add_edittext_to_panel(parent, label, GLUI_EDITTEXT_INT, value, id, callback);
    field->set_w(EditWidth);
    return field;
}

// Shows a value the user cannot type into.
void readOnlyField(GLUI_Panel* parent, const char* label, float* value) {
    // The field is still bound to the value, so it shows what the program writes there; disabling
    // only stops typing into it.
    floatField(parent, label, value)->disable();
}

// Controls added to the panel after this go into a new column to its right; the 0 asks for no
// dividing bar.
void column(GLUI_Panel* parent) { controlWindow->add_column_to_panel(parent, 0); }

// One item per value, its id the value.
GLUI_Listbox* listBox(GLUI_Panel* parent, const char* label, int* value, ValueTexts items, int id = -1,
                      GLUI_Update_CB callback = nullptr) {
    // Item ids are the row indices, so the bound int holds the index of the chosen row, from 0 to
    // items.count - 1.
    GLUI_Listbox* box = controlWindow->add_listbox_to_panel(parent, label, value, id, callback);
    for (int i = 0; i < items.count; ++i) box->add_item(i, listItem(items.rows[i]));
    return box;
}

void checkBox(GLUI_Panel* parent, const char* label, int* value, int id = -1,
              GLUI_Update_CB callback = nullptr) {
    controlWindow->add_checkbox_to_panel(parent, label, value, id, callback);
}

void button(GLUI_Panel* parent, const char* label, int id, GLUI_Update_CB callback) {
    controlWindow->add_button_to_panel(parent, label, id, callback);
}

// The rollout starts closed. Its fields show world.conservedValues, which takeFrameSums fills only
// while "保存量を計算する" is checked.
void conservedQuantities() {
    WorldState& w = world;
    GLUI_Panel* r = controlWindow->add_rollout("保存量", false);
    for (int k = 0; k < Conserved::Count; ++k) {
        // The quantities before Conserved::kineticEnergy stand in the left column, that one and
        // all after it in the right.
        if (k == Conserved::kineticEnergy) column(r);
        readOnlyField(r, conservedLabels[k], &w.conservedValues[k]);
    }
    button(r, "保存量の再計算", 0, recomputeConserved);
    checkBox(r, "保存量を計算する", &w.computeConserved);
    // chartSwitched ignores its id, so 0 here carries nothing.
    checkBox(r, "時間変化のグラフを表示する", &w.showChart, 0, chartSwitched);
}

// The eleven values of a particle as both particle panels show them.
const struct {
    const char* label;
    float ParticleFloats::*field;
} particleFields[11] = {
    {"右方向の位置", &ParticleFloats::x},
    {"下方向の位置", &ParticleFloats::y},
    {"右方向の速度", &ParticleFloats::vx},
    {"下方向の速度", &ParticleFloats::vy},
    {"質量", &ParticleFloats::mass},
    {"電荷", &ParticleFloats::charge},
    {"散逸の度合い", &ParticleFloats::dissipation},
    {"粒子の表示色(赤)", &ParticleFloats::red},
    {"粒子の表示色(緑)", &ParticleFloats::green},
    {"粒子の表示色(青)", &ParticleFloats::blue},
    {"粒子の表示半径", &ParticleFloats::radius},
};

void particleInformation() {
    WorldState& w = world;
    GLUI_Panel* r = controlWindow->add_rollout("各粒子の情報", false);
    checkBox(r, "クリックで粒子を選択", &w.infoPickByClick);
    intField(r, "粒子の番号", &w.infoParticleIndex, 0, refreshInfoPanel);
    for (int k = 0; k < 11; ++k) {
        // The four position and velocity fields stand in the left column, the seven others in the
        // right.
        if (k == 4) column(r);
        // The member pointer is applied to w.infoValues, so each read-only field shows that
        // buffer's copy of the particle.
        readOnlyField(r, particleFields[k].label, &(w.infoValues.*particleFields[k].field));
    }
}

void particleSettings() {
    WorldState& w = world;
    GLUI_Panel* r = controlWindow->add_rollout("粒子の設定変更", false);
    checkBox(r, "クリックで粒子を選択", &w.editPickByClick);
    // clampEditIndex sets a number outside the live particles back to 0.
    intField(r, "粒子の番号", &w.editParticleIndex, 0, clampEditIndex);
    // All eleven editable fields stay in the first column; the buttons get the second.
    for (const auto& f : particleFields) floatField(r, f.label, &(w.editValues.*f.field));
    column(r);
    // On screen the buttons stand in this order, not in the order of their ids.
    using A = ParticleEditAction;
    const struct {
        const char* label;
        A action;
    } buttons[] = {
        {"現在の値を表示", A::ShowCurrent},
        {"位置の反映", A::ApplyPosition},
        {"速度の反映", A::ApplyVelocity},
        {"運動量が0になる速度を設定", A::ZeroMomentumVelocity},
        {"質量の反映", A::ApplyMass},
        {"電荷の反映", A::ApplyCharge},
        {"散逸の度合いの反映", A::ApplyDissipation},
        {"表示色をランダムで設定", A::RandomColour},
        {"表示色の反映", A::ApplyColour},
        {"表示半径の反映", A::ApplyRadius},
        {"粒子の追加", A::AddParticle},
        {"ランダムな色の粒子の追加", A::AddRandomColoured},
        {"粒子の除去", A::RemoveParticle},
    };
    // The id is the action's value, which particleEditButton casts back to the action.
    for (const auto& b : buttons) button(r, b.label, static_cast<int>(b.action), particleEditButton);
}

void systemSettings() {
    WorldState& w = world;
    // One of the two rollouts that start open.
    GLUI_Panel* r = controlWindow->add_rollout("系全体の設定変更", true);
    checkBox(r, "重力、電場、クーロン力を有効にする", &w.forcesEnabled);
    floatField(r, "右向きの重力", &w.gravityX);
    floatField(r, "下向きの重力", &w.gravityY);
    floatField(r, "右向きの電場", &w.electricX);
    floatField(r, "下向きの電場", &w.electricY);
    floatField(r, "画面奥向きの磁場", &w.magneticField);
    floatField(r, "クーロン力の強さ", &w.coulombStrength);
    floatField(r, "クーロン力を弱める距離", &w.coulombSoftening);
    floatField(r, "速度に比例した抵抗", &w.dragCoefficient);
    floatField(r, "平衡速度", &w.terminalSpeed);
    column(r);
    // Both axes offer the same boundary texts; the bound int holds the chosen row's index.
    listBox(r, "横の境界条件", &w.boundaryX, textsOf(boundaryTexts));
    listBox(r, "縦の境界条件", &w.boundaryY, textsOf(boundaryTexts));
    floatField(r, "壁の強さ", &w.wallStrength);
    floatField(r, "壁のやわらかさ", &w.wallSoftness);
    floatField(r, "壁の位置", &w.wallPosition);
    button(r, "粒子をランダムに配置", 0, placeParticlesRandomlyButton);
}

// The two slot editors differ only in their family (the callbacks' id) and
// the kinds they offer.
void slotEditor(const char* title, SlotFamily family, SlotEditor& e, int kindCount) {
    // One number serves as the id of every callback here and as the index into formulaTexts, so
    // the callbacks know which editor fired.
    const int id = static_cast<int>(family);
    GLUI_Panel* r = controlWindow->add_rollout(title, false);
    intField(r, "ポテンシャルの番号", &e.slotIndex, id, showSlot);
    // Only the first kindCount kind texts are offered: ExternalKindCount for the external editor,
    // PotentialKindCount for the pair one.
    listBox(r, "ポテンシャルの種類", &e.kind, {kindTexts, kindCount}, id, storeSlot);
    listBox(r, "ポテンシャルの形", &e.shape, shapeTexts(id), id, storeSlot);
    // The line starts as formulaText(id, 0); the pointer is kept so that it can be changed later.
    formulaTexts[id] = controlWindow->add_statictext_to_panel(r, formulaText(id, 0));
    column(r);
    floatField(r, "ポテンシャルの強さ", &e.strength, id, storeSlot);
    floatField(r, "パラメータa", &e.a, id, storeSlot);
    floatField(r, "パラメータb", &e.b, id, storeSlot);
    floatField(r, "パラメータc", &e.c, id, storeSlot);
}

void graphDisplay() {
    WorldState& w = world;
    GLUI_Panel* r = controlWindow->add_rollout("グラフの表示", false);
    checkBox(r, "グラフを表示する", &w.showGraph, 0, showGraphChanged);
    checkBox(r, "粒子を表示する", &w.graphShowParticles);
    checkBox(r, "グラフの原点を指定する", &w.graphOriginManual);
    checkBox(r, "外場を調べる軸を指定する", &w.probeAxisManual);
    // graphContent holds the index of the chosen row, 0 to 5 in this order.
    const ValueText contents[] = {
        {"個々の外場のポテンシャル"}, {"外場のポテンシャルの和"}, {"一粒子の散逸の和"},
        {"個々の二体間ポテンシャル"}, {"二体間ポテンシャルの和"}, {"二体間の散逸の和"},
    };
    listBox(r, "表示するもの", &w.graphContent, textsOf(contents));
    intField(r, "ポテンシャルの番号", &w.graphSlotIndex, 0, graphSlotChanged);
    // An embossed sub-panel groups the six terms that the sum may take in.
    GLUI_Panel* sums = controlWindow->add_panel_to_panel(r, "和を取るもの", GLUI_PANEL_EMBOSSED);
    checkBox(sums, "壁のポテンシャル", &w.graphSumWall);
    checkBox(sums, "電荷に比例するポテンシャル", &w.graphSumChargeProportional);
    checkBox(sums, "質量に比例するポテンシャル", &w.graphSumMassProportional);
    checkBox(sums, "エネルギー散逸", &w.graphSumEnergyDissipation);
    checkBox(sums, "相対速度に比例した散逸", &w.graphSumRelativeVelocityDissipation);
    checkBox(sums, "角運動量を保存する散逸", &w.graphSumAngularMomentumDissipation);
    column(r);
    // graphAxis is 0 for the first row and 1 for the second.
    const ValueText axes[] = {{"上向き"}, {"右向き"}};
    listBox(r, "ポテンシャルの軸", &w.graphAxis, textsOf(axes));
    floatField(r, "グラフの原点のx座標(右向き)", &w.graphOriginX);
    floatField(r, "グラフの原点のy座標(下向き)", &w.graphOriginY);
    floatField(r, "外場を調べるx座標(右向き)", &w.probeX);
    floatField(r, "外場を調べるy座標(下向き)", &w.probeY);
    floatField(r, "表示するポテンシャルの範囲", &w.potentialRange);
    floatField(r, "表示する散逸の範囲", &w.dissipationRange);
    floatField(r, "粒子の電荷(の積)", &w.graphChargeProduct);
    floatField(r, "粒子の質量(の積)", &w.graphMassProduct);
}

void simulationSettings() {
    WorldState& w = world;
    GLUI_Panel* r = controlWindow->add_rollout("シミュレーションの設定変更", true);
    // The rollout starts open.
    floatField(r, "シミュレーション速度", &w.simulationSpeed);
    intField(r, "表示間隔", &w.displayInterval);
    floatField(r, "右ドラッグで与える速度", &w.rightDragSpeed);
    checkBox(r, "軌跡を表示する", &w.showTrails, 0, trailsSwitched);
    checkBox(r, "目盛りを表示する", &w.showScale);
    column(r);
    // The size fields only hold a request; applyWindowSize acts on them.
    GLUI_Panel* size = controlWindow->add_panel_to_panel(r, "ウィンドウサイズ", GLUI_PANEL_EMBOSSED);
    intField(size, "幅", &w.requestedWidth);
    intField(size, "高さ", &w.requestedHeight);
    button(size, "サイズ変更", 0, applyWindowSize);
}

void commands() {
    GLUI* c = controlWindow;
    // Added to the window, not to a rollout, so this row stands below all the rollouts.
    c->add_edittext("ファイル番号", GLUI_EDITTEXT_INT, &world.fileNumber)->set_w(EditWidth);
    c->add_button("設定の保存", 0, saveSettings);
    c->add_button("設定の読込", 0, loadSettings);
    // The button passes id 0, the same argument the key P gives.
    c->add_button("一時停止(P)", 0, togglePause);
    // The callback receives the button's id, 0, so the program ends with status 0.
    c->add_button("終了(Q,Esc)", 0, std::exit);
    c->add_statictext("左ドラッグで位置変更");
    c->add_statictext("右ドラッグで速度変更");
    c->add_statictext("軌跡の表示(T)");
    c->add_statictext("時間変化のグラフ(E)");
    c->add_statictext("目盛りの表示(M)");
}

// The ready scenes by number and title, and under everything the line that
// says what the last save or load did.
void examplesAndStatus() {
    GLUI* c = controlWindow;
    // A borderless panel that lets the list and its button share one row through the column break.
    GLUI_Panel* row = c->add_panel("", GLUI_PANEL_NONE);
    GLUI_Listbox* box = c->add_listbox_to_panel(row, "サンプル", &world.exampleNumber);
    for (const ExampleScene& scene : exampleScenes)
        box->add_item(scene.number, (std::to_string(scene.number) + " " + scene.title).c_str());
    column(row);
    c->add_button_to_panel(row, "サンプルを開く", 0, openExample);
    // Starts empty until a save or load writes its result.
    statusText = c->add_statictext("");
}
}  // namespace

// Each section is added below the one before, so this order is the order on screen; controlWindow
// must be set first.
void buildControlPanel() {
    WorldState& w = world;
    conservedQuantities();
    particleInformation();
    particleSettings();
    systemSettings();
    slotEditor("外場の追加", SlotFamily::External, w.externalEditor, ExternalKindCount);
    slotEditor("二体間ポテンシャルの追加", SlotFamily::Pair, w.pairEditor, PotentialKindCount);
    graphDisplay();
    simulationSettings();
    commands();
    examplesAndStatus();
}
