// Small helpers of the dimension classes: the property routes through a
// class's table, points read from and written to a record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "base/CWvStream.h"
#include "entities/basic/DrPropTable.h"
#include "geometry/CGePoint.h"

struct CGeLine;

// The property routes of a dimension class D: the common entity properties,
// then its table, then the rows every dimension has (style, measurement, text
// override). Its coordinate rows name their fields: undo stores the value
// there (DrDbDim::RestoreDimCoord) instead of going through the setter.
template <class D, size_t N>
bool DimTableText(D& d, const DrPropEntry<D> (&table)[N], int id, char16_t* out, size_t capacity) {
    return EntTableText(d, table, id, out, capacity) || d.GetDimPropText(id, out, capacity);
}
template <class D, size_t N>
bool DimTableParse(D& d, const DrPropEntry<D> (&table)[N], int id, const char16_t* text) {
    return EntTableParse(d, table, id, text) || d.SetDimPropText(id, text);
}
template <class D, size_t N>
bool DimTableGetValue(D& d, const DrPropEntry<D> (&table)[N], int id, DrPropValue& value) {
    return EntTableGetValue(d, table, id, value) || (id >= kEntPropClassFirst && d.GetDimPropValue(id, value));
}
template <class D, size_t N>
int DimTableSetValue(D& d, const DrPropEntry<D> (&table)[N], int id, const DrPropValue& value) {
    if (id < kEntPropClassFirst) return d.SetBaseProp(id, value);
    const int r = PropTableSet(d, table, id, value);
    return r >= 0 ? r : std::max(d.SetDimPropValue(id, value), 0);
}

// The transforms of a dimension's points (about the origin without base).
void DimMovePoints(std::initializer_list<CGePoint*> points, double dx, double dy);
void DimScalePoints(std::initializer_list<CGePoint*> points, const CGePoint* base, double sx, double sy);
void DimRotatePoints(std::initializer_list<CGePoint*> points, const CGePoint* base, double angle);
void DimMirrorPoints(std::initializer_list<CGePoint*> points, const CGeLine& line);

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
