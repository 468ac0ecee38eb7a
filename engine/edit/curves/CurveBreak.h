// Break: cuts a line, polyline, circle, arc, ellipse or rectangle into
// pieces at points lying on it. The pieces are new entities appended to the
// block in their order along the entity (the wrap-around piece of a closed
// polyline or rectangle last); they take the entity's common properties and
// the entity is erased, all recorded as one replacement in one undo group.
#pragma once

#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;

// Most break points one call takes.
constexpr int kMaxBreakPoints = 100;

// Breaks the entity at those of the points (count 0 to 100) whose square of
// half side aperture touches it (HitRect, crossing). False, without an undo
// group, when no point touches it; otherwise one undo group is opened around
// the worker of the entity's kind (another kind gives false). True when the
// entity was replaced by its pieces, or when a closed polyline or rectangle
// had a single usable point and stays as it was. With keepSource the entity
// stays beside its pieces, unerased in the same undo group.
bool BreakEntity(DrDbBlock& block, DrDbEntity& entity, const CGePoint* points, int count, double aperture,
                 bool keepSource = false);
