// Points in the byte snapshots of base/SnapshotBytes.h: x, then y.
#pragma once

#include <cstdint>

#include "base/SnapshotBytes.h"
#include "geometry/CGePoint.h"

// Moves points to and from snapshot bytes as two doubles, either through a cursor passed by
// reference or at a given address, where y sits 8 bytes after x.
inline void SnapPutPoint(uint8_t*& p, const CGePoint& q) {
    SnapPutDouble(p, q.x);
    SnapPutDouble(p, q.y);
}

inline CGePoint SnapGetPoint(const uint8_t*& p) {
    const double x = SnapGetDouble(p);
    return {x, SnapGetDouble(p)};
}

inline void SnapSetPointAt(uint8_t* p, const CGePoint& q) {
    SnapSetDoubleAt(p, q.x);
    SnapSetDoubleAt(p + 8, q.y);
}

inline CGePoint SnapPointAt(const uint8_t* p) { return {SnapDoubleAt(p), SnapDoubleAt(p + 8)}; }
