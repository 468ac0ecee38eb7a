// The grips of a CAD window: the selection's grips as the block painter draws
// them, the hit that starts a grip drag (selection grips first, else the
// host's grips), the live preview of the drag with its read-out, and the
// drag applied (one undo group) or ended.
#pragma once

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class DrWindow;
struct DrGrip;
struct DrHostGrip;

// At most this many entities take part in one drag.
inline constexpr int kMaxGripEntities = 100;

// Draws the selection's grips (and, in box mode, its bounds): a grip whose
// marker lies inside the visible rectangle and more than 11 pixel widths
// from the last one drawn. True when the selection has grips.
bool DrawGrips(DrWindow& window, os::HDC dc);

// A press with the pick box: the selection's grips under it become hot (one
// per entity), else the host grips (with Ctrl only the first). True when a
// grip became hot; the first is the window's hot grip.
bool HitGrips(DrWindow& window, const CGeRect& box, bool ctrl);
bool HitSelectionGrips(DrWindow& window, const CGeRect& box);
// The window's hot grip while it is a grip of the shown selection; null
// when none (or its list was rebuilt since).
DrGrip* GetHotGrip(const DrWindow& window);

// The drag overlay of the cursor: the selection's hot grips previewed, then
// event 164 for every hot host grip.
void DrawGripDrag(DrWindow& window, os::HDC dc, os::COLORREF color, const CGePoint& point, bool shift, bool ctrl);
// Draws the hot grips' entities as the drag to point leaves them, with the
// read-out in the cursor text; changes nothing.
void PreviewGripDrag(DrWindow& window, os::HDC dc, const CGePoint& point, os::COLORREF color, bool shift, bool ctrl);

// The drag applied at point (the C key held copies), and its end.
void ApplyGripDrag(DrWindow& window, const CGePoint& point, bool shift, bool ctrl);
void EndGripDrag(DrWindow& window);

// The host's grips of the window.
DrHostGrip* FindHostGrip(DrWindow& window, intptr_t owner, int32_t index);
void AddHostGrip(DrWindow& window, const DrHostGrip& grip);
void ClearHostGrips(DrWindow& window);
