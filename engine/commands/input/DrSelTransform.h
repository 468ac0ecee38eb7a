// DrSelTransform: a transform of the selection as its previews and the
// transform commands describe it.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

struct DrSelTransform {
    enum Kind : int32_t { kMove = 1, kRotate = 2, kScale = 3, kMirror = 4 };
    int32_t kind = kMove;
    CGePoint offset;
    CGePoint first;
    CGePoint second;
    double angle = 0.0;
    double factor = 1.0;
};
