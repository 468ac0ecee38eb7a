// The context menus of a CAD window and its object-snap popup. A right press
// with no command running gets a menu built afresh from what lies under the
// cursor and what is selected: the magnifier's, a grip or vertex menu of the
// one selected entity, the selection menu, the terrain menu, the viewport
// menus or the general menu. Before it adds entity items the builder stores
// the menu target that the direct edit actions work on.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;
class DrDbShape;
class DrWindow;

// What the last menu was built for: the entity (kept as the window's
// input state's menuTarget, cleared with the selection), the grip (lines and arcs: 0
// start, 1 middle, 2 end; -1 none), the vertex index, the road plan's point
// on its tangent (segment: the index of the tangent's end vertex, -1 none),
// the block and the shape to edit.
struct DrMenuTarget {
    DrWindow* window = nullptr;
    DrDbBlock* block = nullptr;  // the block the entity lies in
    int32_t grip = -1;
    int32_t vertex = -1;
    CGePoint point;
    int32_t segment = -1;
    DrDbBlock* editBlock = nullptr;
    DrDbShape* shape = nullptr;
};
DrMenuTarget& MenuTarget();
// The target entity while it is the window's, lies in the shown block and
// is not erased; null otherwise.
DrDbEntity* GetMenuTargetEntity(DrWindow& window);

// Fills an empty popup menu for a right press at point (drawing units);
// true when it is to be shown.
bool BuildContextMenu(DrWindow& window, os::HMENU menu, const CGePoint& point);
void AppendSelectionMenu(DrWindow& window, os::HMENU menu);
// The entity menus: false, with nothing added, when point hits no grip or
// vertex of the entity.
bool AppendLineGripMenu(DrWindow& window, os::HMENU menu, DrDbEntity& entity, const CGePoint& point);
bool AppendArcGripMenu(DrWindow& window, os::HMENU menu, DrDbEntity& entity, const CGePoint& point);
bool AppendPolylineVertexMenu(DrWindow& window, os::HMENU menu, DrDbEntity& entity, const CGePoint& point);
bool AppendMlineVertexMenu(DrWindow& window, os::HMENU menu, DrDbEntity& entity, const CGePoint& point);
bool AppendRPlanVertexMenu(DrWindow& window, os::HMENU menu, DrDbEntity& entity, const CGePoint& point);

// The even-odd test of a point against a closed polygon of count points
// (fewer than 3: outside).
bool PointInPolygon(const CGePoint* points, int count, const CGePoint& point);

// Builds, shows and applies the object-snap popup at a client pixel; false
// only when no popup menu could be made.
bool TrackOsnapPopup(DrWindow& window, int x, int y);
