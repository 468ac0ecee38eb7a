#include "commands/input/DrInputParts.h"

bool HitGrips(DrWindow&, const CGeRect&, bool) { return false; }
void ApplyGripDrag(DrWindow&, const CGePoint&, bool, bool) {}
void EndGripDrag(DrWindow&) {}
bool OnMenuCommand(DrWindow&, int32_t) { return false; }
bool TryObjectSnapPopup(DrWindow&, os::Point) { return false; }
bool BuildContextMenu(DrWindow&, os::HMENU, const CGePoint&) { return false; }
