// Extend: lengthens a line, open polyline, arc or elliptic arc at the end
// chosen by the pick point up to the nearest boundary edge beyond that end.
// The boundary edges are the other entities of the block's selection set.
// The entity is replaced by one new entity with its common properties,
// recorded as one replacement in one undo group.
#pragma once

#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;
struct CGeLine;

// Opens an undo group, extends the entity and closes the group (on every
// call). aperture (drawing units) only serves polylines: the pick must lie
// that close to the end segment it lengthens. False, nothing changed, for
// other kinds (circles and rectangles among them), closed polylines or
// other fit kinds, full ellipses, and when no boundary lies beyond the
// chosen end.
bool ExtendEntity(DrDbBlock& block, DrDbEntity& entity, const CGePoint& pick, double aperture);

// Lengthens a line or a polyline in place up to a boundary line: the end
// whose continuation (up to a hundred times the entity's length) meets the
// boundary first, tried from the end, then from the start. mode is the
// intersection's limit (kGeBothLimited; kGeOnlyFirstLimited for a boundary
// without ends). True with the point reached; false, nothing changed, for
// other kinds and when neither continuation meets it. No undo group.
bool ExtendToLine(DrDbEntity& entity, const CGeLine& boundary, int mode, CGePoint& hit);
