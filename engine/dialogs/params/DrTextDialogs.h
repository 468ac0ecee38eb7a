// The text dialog (template 1951, a stroke-font text) and the window text
// dialog (template 1952, a TrueType text): one core with the text dialog's
// extra rows (obliquing, upside down, backward, Aligned and Fit). They fill
// the commands' temporary text entity; the three "on-screen" flags tell the
// commands which values to ask for in the drawing.
#pragma once

// The on-screen switches: TextOnScreenFlags of the text dialog,
// TextWinOnScreenFlags of the window text dialog.
#include "commands/framework/DrTextOnScreen.h"

class DrDbText;
class DrDbTextWin;
class DrWindow;

inline constexpr int kTextTemplate = 1951;
inline constexpr int kWindowTextTemplate = 1952;


namespace dlg {

bool RunTextDialog(DrWindow* window, DrDbText* text);
bool RunWindowTextDialog(DrWindow* window, DrDbTextWin* text);

void RegisterTextTemplates();

}  // namespace dlg
