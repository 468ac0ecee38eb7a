// CItemPline: a vertex list as a list item, so vertex lists can live in a
// list of their own (a polyline list: multipolygons, glyph contours, pasted
// point lists). The item owns its vertices.
#pragma once

#include <cstdint>

#include "base/CWvObject.h"
#include "geometry/CGePolyline.h"

class CItemPline : public CWvObject {
public:
    explicit CItemPline(uint64_t user = 0) : CWvObject(0, 0, 0), m_user(user) {}
    // An item whose vertex list is a copy of source (CGePolyline::Copy).
    CItemPline(const CGePolyline& source, uint64_t user) : CWvObject(0, 0, 0), m_user(user) { m_pline.Copy(source); }

    CItemPline* Next() const { return static_cast<CItemPline*>(m_next); }

    CGePolyline m_pline;
    // Producer's value: the clipboard reader keeps each polyline's tag here,
    // display-buffer parts mark fill-group outlines with 1.
    uint64_t m_user = 0;
    uint8_t m_flag = 0;
};
