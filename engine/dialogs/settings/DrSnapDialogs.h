// The drawing aid dialogs of a CAD window: grid and snap (template 1913)
// and object snap (1915). Both work on a copy of the window's record, with
// host events off while they run, and apply it on OK: the grid record
// through its setters (event 118 per changed value), the object snap
// record at once followed by event 119. The object snap dialog's marker
// size, aperture size and marker colour are engine-wide and act at once.
#pragma once

class DrWindow;

inline constexpr int kGridSnapTemplate = 1913;
inline constexpr int kOsnapTemplate = 1915;

namespace dlg {

bool RunGridSnapDialog(DrWindow* window);
bool RunOsnapDialog(DrWindow* window);

void RegisterSnapTemplates();

}  // namespace dlg
