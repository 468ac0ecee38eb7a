// Picking and selection in a CAD window: the pick box, picking the topmost
// entity at a point, selection by a window or crossing rectangle (or, when
// the window shows no block, asking the host), the selection rectangle's
// overlay and the preview that draws the selection transformed.
#pragma once

#include <cstdint>
#include <functional>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class DrDbEntity;
class DrWindow;
struct DrSelTransform;

// Host events of picks in a window without a block: window, 12031-12034 the
// rectangle (min x, min y, max x, max y), 12021 Shift, 12022 Ctrl (12023
// crossing for the rectangle).
enum DrPickEventId : int32_t {
    kEventPickPoint = 161,
    kEventPickRect = 162,
};

// Answers of SelectAtPoint.
enum DrPickResult : int {
    kPickNothing = 0,
    kPickHit = 1,      // an entity was hit (selection changed or not), or the host took it
    kPickRefused = 2,  // the host's pick filter refused the entity
};

// Picks the topmost entity under the pick box about point.
int SelectAtPoint(DrWindow& window, const CGePoint& point, bool shift, bool ctrl);
// The topmost entity under the pick box about point, the selection left as
// it is; null when nothing is hit or the host's pick filter refused it.
DrDbEntity* PickEntityAt(DrWindow& window, const CGePoint& point);
// Selects by a rectangle: crossing catches what touches it, else what lies
// inside.
void SelectByRect(DrWindow& window, const CGeRect& rect, bool crossing, bool shift, bool ctrl);

// The pick box (closed square of the pick-box half size) about the current
// pixel, with the DC's pen.
void DrawPickBox(DrWindow& window, os::HDC dc);
// A pick mark at a drawing point: kind 1 a diamond reaching size + 2 pixels
// each way, any other kind the pick box.
void DrawPickBoxAt(DrWindow& window, os::HDC dc, const CGePoint& point, int kind);
// The selection rectangle: dotted in colour when crossing, else the DC's
// pen; an inside larger than 2 pixels each way is tinted (green crossing,
// blue window).
void DrawSelectionRect(DrWindow& window, os::HDC dc, const CGeRect& rect, bool crossing, os::COLORREF color);
// Draws entity in preview mode as change leaves it (when change answers
// true; shown then runs while it is changed), then puts it back as it was:
// geometry, extents and regeneration mark. The caller keeps the block from
// recording. True when change did.
bool DrawEntityChanged(DrWindow& window, os::HDC dc, DrDbEntity& entity, const std::function<bool(DrDbEntity&)>& change,
                       const std::function<void(DrDbEntity&)>& shown = {});
// Draws the selected editable entities transformed, changing none of them.
void PreviewSelectionTransform(DrWindow& window, os::HDC dc, const DrSelTransform& transform);
