// The terrain point dialog and its fields dialog (the edit-point command).
// The templates are registered with the engine's others
// (dialogs/params/DrTinTemplates.h).
#pragma once

#include "core/types.h"

class CTinModel;
class CTinPoint;
class DrWindow;

// The point dialog next to the click (screen pixels), inside the window's
// parent; OK replaces the point's x, y and z.
bool RunTinPointDialog(DrWindow& window, os::Point click, CTinPoint& point, CTinModel& model);
// The fields dialog of the point the point dialog edits, at position: OK
// replaces the user fields, the file name and the model's point folder.
bool RunTinPointFieldsDialog(os::HWND owner, os::Point position);
