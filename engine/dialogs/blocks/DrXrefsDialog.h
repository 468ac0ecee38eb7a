// The external references manager (template 1991): the engine-wide cache of
// referenced drawings in a grid, with a popup menu that reloads a file or a
// folder, unloads a file or deletes every external reference to it. Every
// action acts at once.
#pragma once

#include "core/types.h"

class CWvCtrlGrid;
class DrWindow;

inline constexpr int kXrefsTemplate = 1991;

namespace dlg {

bool RunXrefsDialog(DrWindow* window);

// The popup: on a row the five entries, on the empty area Exit alone.
os::HMENU BuildXrefsPopup(bool onRow);
CWvCtrlGrid& XrefsGrid();
void ResetXrefsDialogState();

void RegisterXrefsTemplate();

}  // namespace dlg
