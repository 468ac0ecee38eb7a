// State the entity functions share with the window functions and between
// their own calls.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

// Drawing units per pixel of the window whose pixel size (window property
// 304) was read last; 0 until then. drEntGetGrip measures grip handles
// with it.
double& GripWindowScale();

// The intersection list: the points of the last drIntersection or
// drEntExtend.
struct DrIntersectionList {
    static constexpr int32_t kCapacity = 1000;
    CGePoint points[kCapacity];
    int32_t count = 0;

    void Clear() { count = 0; }
    // Appends p unless it lies within 1e-7 of the last point or the list is
    // full.
    void Add(const CGePoint& p);
};
DrIntersectionList& IntersectionList();

// The exported-geometry list and its cursors: emptied, with every polyline
// it holds freed.
void ClearExportList();
