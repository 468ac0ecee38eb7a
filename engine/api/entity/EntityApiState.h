// State the entity functions share between their calls.
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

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
