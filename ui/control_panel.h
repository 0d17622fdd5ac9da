// The control window "コントロールウィンドウ": eight rollouts, two panels, a
// row of commands, the ready scenes and a status line, almost every control
// bound to a field of the world.
#pragma once

class GLUI;
class GLUI_StaticText;

extern GLUI* controlWindow;
// The formula lines of the two slot editors (0 external, 1 pair).
extern GLUI_StaticText* formulaTexts[2];
// The last line of the window: what the last save or load did.
extern GLUI_StaticText* statusText;

// Builds every control into controlWindow, top to bottom.
void buildControlPanel();
