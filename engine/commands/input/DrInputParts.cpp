/*
 * All three of these input hooks answer false and touch nothing.
 */
#include "commands/input/DrInputParts.h"

bool OnMenuCommand(DrWindow&, int32_t) { return false; }
bool TryObjectSnapPopup(DrWindow&, os::Point) { return false; }
bool BuildContextMenu(DrWindow&, os::HMENU, const CGePoint&) { return false; }
