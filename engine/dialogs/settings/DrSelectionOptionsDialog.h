// The selection options dialog (template 1947): pick box, selection modes,
// the colours of selected entities and the grips, on a copy of the
// engine-wide selection settings written back on OK.
#pragma once

class DrWindow;

inline constexpr int kSelectionOptionsTemplate = 1947;

namespace dlg {

bool RunSelectionOptionsDialog(DrWindow* window);

void ResetSelectionOptionsState();
void RegisterSelectionOptionsTemplate();

}  // namespace dlg
