// Registers the picture entity classes (image references, clip rectangles,
// ECW images) with the block reader; the grips of their placed rectangles.
#pragma once

#include "database/entity/DrSelSet.h"
#include "geometry/CGePoint.h"

void RegisterRasterEntities();

// Grip index of a rectangle placed at centre and turned by angle (clip
// frames, pictures): 0 the centre, 1 the rotation grip there, 2 to 9 the
// point side(index - 2) gives; false past 9.
template <class Side>
bool PlacementGrip(int index, const CGePoint& centre, double angle, Side side, DrGrip& grip) {
    if (index < 0 || index > 9) return false;
    grip.kind = kGripSquare;
    CGePoint p = centre;
    if (index == 1) {
        grip.kind = kGripRotation;
        grip.angle = angle;
    } else if (index >= 2) {
        p = side(index - 2);
    }
    grip.point = p;
    grip.refPoint = p;
    return true;
}
