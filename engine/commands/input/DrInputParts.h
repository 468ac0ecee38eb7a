// What the input dispatch calls of picking, object snap, grips, direct edit
// actions, keys and context menus. The signatures are final; until those
// parts are built each answers neutrally (nothing snapped, picked, hit or
// shown), so the dispatch runs complete without them.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class DrWindow;
struct DrSelTransform;

// Object snap: true with the snapped point in out (click 1 for a press).
bool SnapPoint(DrWindow& window, const CGePoint& point, CGePoint& out, bool click);
// Picking: true when the press picked something.
bool SelectAtPoint(DrWindow& window, const CGePoint& point, bool shift, bool ctrl);
void SelectByRect(DrWindow& window, const CGeRect& rect, bool crossing, bool shift, bool ctrl);
// Draws the selected editable entities transformed, changing none of them.
void PreviewSelectionTransform(DrWindow& window, os::HDC dc, const DrSelTransform& transform);
// Grips: a hit under the box starts a grip drag.
bool HitGrips(DrWindow& window, const CGeRect& box, bool ctrl);
void ApplyGripDrag(DrWindow& window, const CGePoint& point, bool shift, bool ctrl);
void EndGripDrag(DrWindow& window);
// Direct edit actions of the grip menus (items 32101-32199): true when run.
bool OnMenuCommand(DrWindow& window, int32_t id);
// Keys of the CAD window.
void OnKeyDown(DrWindow& window, os::UINT key, os::LPARAM lParam);
// The object-snap popup at a client pixel: true when it ran.
bool TryObjectSnapPopup(DrWindow& window, os::Point pixel);
// Fills the context menu for a drawing point: true when it is to be shown.
bool BuildContextMenu(DrWindow& window, os::HMENU menu, const CGePoint& point);
