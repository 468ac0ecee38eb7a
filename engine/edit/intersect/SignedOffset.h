// The signed offset of a point from an entity, as the offset command reads a
// click: the sign gives the side, the size the distance. Straight geometry
// (lines, construction lines, polyline and rectangle segments) is positive
// to the right of the direction of travel; circles, arcs and ellipses are
// positive outside.
#pragma once

#include "geometry/CGePoint.h"

class DrDbEntity;

// True when a value was computed and it is not 0. False without writing
// value for a kind other than line, construction line, polyline, rectangle,
// circle, arc and ellipse; false with value 0 for a point on the entity or
// one that projects onto no segment of a polyline or rectangle.
bool GetEntitySignedOffset(const DrDbEntity& entity, const CGePoint& point, double& value);
