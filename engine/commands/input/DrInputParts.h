// What the input dispatch calls of picking, object snap, grips, direct edit
// actions, keys and context menus. Picking, object snap and grips have their
// own files; the others answer neutrally (nothing hit or shown) until they
// are built, so the dispatch runs complete without them.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"
#include "commands/input/DrGrips.h"
#include "commands/input/DrObjectSnap.h"
#include "commands/input/DrPicking.h"

class DrWindow;
// Direct edit actions of the grip menus (items 32101-32199): true when run.
bool OnMenuCommand(DrWindow& window, int32_t id);
// The object-snap popup at a client pixel: true when it ran.
bool TryObjectSnapPopup(DrWindow& window, os::Point pixel);
// Fills the context menu for a drawing point: true when it is to be shown.
bool BuildContextMenu(DrWindow& window, os::HMENU menu, const CGePoint& point);
