// DrGripPainter: the grip markers of a window, drawn the same way for the
// selection's grips and the host's: square, octagon, the lines to a base
// point and the direction triangles, in the SEL_GRIP colours. The painter
// selects its pens and brush into the DC and puts the old ones back when it
// goes.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class CCoordSpace;

class DrGripPainter {
public:
    DrGripPainter(os::HDC dc, const CCoordSpace& space);
    ~DrGripPainter();
    DrGripPainter(const DrGripPainter&) = delete;
    DrGripPainter& operator=(const DrGripPainter&) = delete;

    // One grip of a kind (0-7) with its marker at marker, drawn from base
    // along angle where the kind has a line or a direction.
    void Draw(int32_t kind, const CGePoint& marker, const CGePoint& base, double angle);
    // A hidden grip of kind 0: a filled 4 x 4 pixel square.
    void DrawHidden(const CGePoint& marker);
    // A rectangle with the dotted pen (the selection's bounds in box mode).
    void DrawFrame(const CGeRect& rect);

private:
    void Octagon(os::Point p);
    void Triangle(os::Point p, double angle);

    os::HDC m_dc;
    const CCoordSpace& m_space;
    int m_size;
    os::HPEN m_border, m_thick, m_dotted;
    os::HBRUSH m_brush;
    os::HPEN m_oldPen;
    os::HBRUSH m_oldBrush;
};
