// Small operations on one or two entities shared by the editing commands
// and the engine API: exploding one entity with optional selection of the
// result, the common tangents of two circles or arcs, an entity against a
// segment inside a rectangle (the snap search), and the pick points near the
// common corner of two lines (the fillet of two lines).
#pragma once

#include "geometry/CGeLine.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class DrDbBlock;
class DrDbEntity;

// Explodes one entity of the block; the new entities are appended to the
// block's list, the exploded one stays as it is and nothing is recorded.
// With selectResults every new entity that is not selected yet is selected,
// each with its own grip rebuild and event 151. count and first describe the
// new entities; false (0, null) when the class cannot be exploded.
bool ExplodeEntity(DrDbBlock& block, DrDbEntity& entity, bool selectResults, int& count, DrDbEntity*& first);

// The API's explode of one entity: ExplodeEntity, then with erase the entity
// is unselected (when selected) and erased. False when nothing was exploded.
bool ExplodeOneEntity(DrDbBlock& block, DrDbEntity& entity, bool selectResults, bool erase);

// The touching points on a and b of common tangent line mode + 1 of two
// circles or arcs (taken as circles; a radius not above 0 counts as 1):
// modes 0 and 1 the outer lines, 2 and 3 the inner lines, which exist only
// when the circles lie apart. False for other kinds, nested circles, an
// unavailable line or another mode.
bool GetTangentPoints(const DrDbEntity& a, const DrDbEntity& b, int mode, CGePoint& onA, CGePoint& onB);

// The first intersection of the entity (line, polyline, circle, arc or
// construction line) with the segment that lies strictly inside rect.
// Uses the engine-wide intersection buffer for polylines.
bool IntersectEntityWithSegment(const DrDbEntity& entity, const CGeLine& segment, const CGeRect& rect, CGePoint& out);

// Pick points near the closest pair of ends of two lines: on each line the
// point at fraction t (u) of its length measured from its end of that pair.
// False when the lines are not both lines or all end distances are 1e9 or
// more.
bool GetLineCornerPoints(const DrDbEntity& a, const DrDbEntity& b, double t, double u, CGePoint& onA, CGePoint& onB);
