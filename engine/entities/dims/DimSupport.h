// Small helpers of the dimension classes: points read from and written to a
// record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/CWvStream.h"
#include "geometry/CGePoint.h"

// One coordinate property of a dimension class D: its id, the field its value
// shows and undo writes back, and the setter a change goes through.
template <class D>
struct DimCoordProp {
    int id;
    double& (*field)(D&);
    void (*set)(D&, double);
};

// The row of id in a class's table, or null.
template <class D, size_t N>
const DimCoordProp<D>* FindDimCoord(const DimCoordProp<D> (&table)[N], int id) {
    for (const DimCoordProp<D>& row : table)
        if (row.id == id) return &row;
    return nullptr;
}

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
