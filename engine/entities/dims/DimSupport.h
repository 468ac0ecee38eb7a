// Small helpers of the dimension classes: geometry snapshots as raw
// doubles and points read from a record.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/CWvStream.h"
#include "geometry/CGePoint.h"

inline void DimPutDouble(uint8_t* p, double v) { std::memcpy(p, &v, 8); }
inline double DimGetDouble(const uint8_t* p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void DimPutPoint(uint8_t* p, const CGePoint& q) {
    DimPutDouble(p, q.x);
    DimPutDouble(p + 8, q.y);
}
inline CGePoint DimGetPoint(const uint8_t* p) { return {DimGetDouble(p), DimGetDouble(p + 8)}; }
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
