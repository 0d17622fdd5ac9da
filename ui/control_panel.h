// The control window "コントロールウィンドウ": eight rollouts, two panels and
// a row of commands, almost every control bound to a field of the world.
#pragma once

#include "sim/world_state.h"

class GLUI;
class GLUI_StaticText;

extern GLUI* controlWindow;
// The formula lines of the two slot editors, indexed by SlotFamily.
extern GLUI_StaticText* formulaTexts[SlotFamilyCount];

// Builds every control into controlWindow, top to bottom.
void buildControlPanel();
