// The operations that change which entities of a block are selected, the
// bounding rectangle of the selection, the search for a grip under the
// cursor and the application of a grip drag. They work on the block's own
// selection set (DrSelSet) and announce every change of the selection to the
// host with event 151.
//
// These are operations of the block that belong to the editing layer, so
// they are free functions taking the block first.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class DrDbBlock;
class DrDbEntity;
struct DrGrip;

// Host event of a selection change: drawing, block, entity (the one whose
// state changed, or none), 12021 1 selected / 0 unselected, 12022 number of
// entities that changed, 12023 selection count afterwards.
constexpr int32_t kEventSelectionChanged = 151;

// Selects or unselects one entity; false when it already had that state
// (then no grips are rebuilt and no event is raised).
bool SelectEntity(DrDbBlock& block, DrDbEntity* entity, bool select);
// Empties the set, then selects every entity of the block (erased, hidden
// and locked ones too); the grip list stays empty. Returns the count.
int SelectAll(DrDbBlock& block);
// Empties the set (highlight and selection marks cleared, grips removed,
// box-grip mode off); returns 0. Nothing happens on an empty set.
int UnselectAll(DrDbBlock& block);
// The host event of a change of the selection: changed entities selected or
// unselected, entity the one changed (null for several).
void RaiseSelectionChanged(DrDbBlock& block, DrDbEntity* entity, bool selected, int64_t changed);
// Moves the entities marked as picked (0x200) into or out of the selection
// and clears every mark. removeKey: the Shift key; addMode: the pick-add
// setting.
void ApplyPicks(DrDbBlock& block, bool removeKey, bool addMode);
// Bounding rectangle of the selected entities' extents; false when it is
// all zero.
bool GetSelBounds(DrDbBlock& block, CGeRect& rect);
// The first grip whose marker point lies strictly inside rect (pixelSize in
// drawing units, gripSize in pixels); its marker point goes to markerOut
// when given. Null when none.
DrGrip* FindGripAt(DrDbBlock& block, const CGeRect& rect, double pixelSize, double gripSize,
                   CGePoint* markerOut);
// Applies a drag of the hot grips to point inside an undo group of its own:
// one box grip (move, rotate, scale the selection), or every hot entity grip
// (on clones of the entities when copy is set). keyFlag1 is passed to the
// entities as the Shift modifier and keyFlag2 as the Ctrl modifier.
void DragGrip(DrDbBlock& block, const CGePoint& point, bool keyFlag1, bool keyFlag2, double gripSize, bool copy);
