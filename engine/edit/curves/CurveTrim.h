// Trim: removes from a line, polyline, circle, arc, ellipse or rectangle the
// stretch that holds the pick point and is bounded by the nearest cut
// points on either side. The cutting edges are the other entities of the
// block's selection set. The entity is replaced by one or two pieces with
// its common properties, recorded as one replacement in one undo group.
#pragma once

#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;

// Opens an undo group, trims the entity at the pick point and closes the
// group (on every call). False, nothing changed, for another kind, too few
// cut points (one for open curves, two for closed ones) or a pick that lies
// exactly on a cut point.
bool TrimEntity(DrDbBlock& block, DrDbEntity& entity, const CGePoint& pick);
