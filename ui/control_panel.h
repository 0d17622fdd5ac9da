// The control window "コントロールウィンドウ": eight rollouts, two panels, a
// row of commands, the ready scenes and a status line, almost every control
// bound to a field of the world.
#pragma once

#include "sim/world_state.h"

class GLUI;
class GLUI_StaticText;

extern GLUI* controlWindow;
// The formula lines of the two slot editors, indexed by SlotFamily.
extern GLUI_StaticText* formulaTexts[SlotFamilyCount];
// The last line of the window: what the last save or load did.
extern GLUI_StaticText* statusText;

// The labels of the 16 fields of "保存量", in Conserved:: order.
extern const char* const conservedLabels[16];

// Builds every control into controlWindow, top to bottom.
void buildControlPanel();
