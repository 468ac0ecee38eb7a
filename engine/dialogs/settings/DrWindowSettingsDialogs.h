// Dialogs of a CAD window's own settings: moving by keyboard (template
// 1987), the magnifier (2021) and the array of lines (2031), which shows
// its fields and changes nothing.
#pragma once

class DrWindow;

inline constexpr int kKeyboardMoveTemplate = 1987;
inline constexpr int kMagnifierTemplate = 2021;
inline constexpr int kLineArrayTemplate = 2031;

namespace dlg {

// Values outside their ranges keep the window's own.
bool RunKeyboardMoveDialog(DrWindow* window);
// On OK applies the settings through DrWindow::SetMagnifier.
bool RunMagnifierDialog(DrWindow* window);
bool RunLineArrayDialog(DrWindow* window);

void ResetWindowSettingsDialogsState();
void RegisterWindowSettingsTemplates();

}  // namespace dlg
