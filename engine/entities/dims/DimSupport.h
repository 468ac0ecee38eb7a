// Small helpers of the dimension classes: points read from and written to a
// record.
#pragma once

#include <cstdint>

#include "base/CWvStream.h"
#include "geometry/CGePoint.h"

inline CGePoint DimReadPoint(CWvStream& s) {
    CGePoint p;
    p.x = s.ReadDouble();
    p.y = s.ReadDouble();
    return p;
}
inline void DimWritePoint(CWvStream& s, const CGePoint& p) {
    s.WriteDouble(p.x);
    s.WriteDouble(p.y);
}
