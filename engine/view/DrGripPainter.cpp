/*
 * Converts drawing points to pixels through the coordinate space and paints grip shapes of fixed
 * pixel size on the DC. The constructor leaves the border pen and fill brush selected and the
 * drawing methods rely on that, so a method that needs another pen puts the border pen back before
 * it returns. The DC must outlive the painter, whose destructor still uses it.
 */
#include "view/DrGripPainter.h"

#include <cmath>

#include "core/os.h"
#include "database/aids/DrSelSettings.h"
#include "gdi/dc.h"
#include "view/CCoordSpace.h"

DrGripPainter::DrGripPainter(os::HDC dc, const CCoordSpace& space)
    : m_dc(dc), m_space(space), m_size(SelSettings().gripSize) {
    const os::COLORREF fill = os::COLORREF(SelSettings().gripColorF);
    m_border = os::CreatePen(os::PS_SOLID, 1, os::COLORREF(SelSettings().gripColorB));
    m_thick = os::CreatePen(os::PS_SOLID, 2, fill);
    m_dotted = os::CreatePen(os::PS_DOT, 1, fill);
    m_brush = os::CreateSolidBrush(fill);
    m_oldPen = dc->SelectObject(m_border);
    m_oldBrush = dc->SelectObject(m_brush);
}

DrGripPainter::~DrGripPainter() {
    // The old objects go back first, as GDI objects must not be deleted while selected.
    m_dc->SelectObject(m_oldPen);
    m_dc->SelectObject(m_oldBrush);
    os::DeleteObject(m_border);
    os::DeleteObject(m_thick);
    os::DeleteObject(m_dotted);
    os::DeleteObject(m_brush);
}

void DrGripPainter::Octagon(os::Point p) {
    const int x = p.x, y = p.y;
    const os::Point pts[9] = {{x - 3, y - 1}, {x - 1, y - 3}, {x + 1, y - 3}, {x + 3, y - 1}, {x + 3, y + 1},
                              {x + 1, y + 3}, {x - 1, y + 3}, {x - 3, y + 1}, {x - 3, y - 1}};
    // Polygon closes itself and takes 8 points; Polyline needs the ninth, equal to the first.
    m_dc->Polygon(pts, 8);
    m_dc->Polyline(pts, 9);
}

void DrGripPainter::Triangle(os::Point p, double angle) {
    const double c = std::cos(angle), s = -std::sin(angle);  // screen y grows downwards
    // The base lies 2 pixels behind p and the tip 8 ahead. At (100,100) with angle 0 the tip is
    // (108,100) and the base corners are (98,104) and (98,96).
    const double bx = p.x - 2 * c, by = p.y - 2 * s;
    os::Point tri[4] = {{PixelFromDouble(p.x + 8 * c), PixelFromDouble(p.y + 8 * s)},
                        {PixelFromDouble(bx - 4 * s), PixelFromDouble(by + 4 * c)},
                        {PixelFromDouble(bx + 4 * s), PixelFromDouble(by - 4 * c)},
                        {0, 0}};
    tri[3] = tri[0];
    m_dc->Polygon(tri, 3);
    m_dc->Polyline(tri, 4);
}

void DrGripPainter::Draw(int32_t kind, const CGePoint& marker, const CGePoint& base, double angle) {
    const os::Point p = m_space.ToPixel(marker.x, marker.y);
    switch (kind) {
    case 0:
        if (m_size > 0) {
            const os::Point sq[4] = {{p.x - m_size, p.y - m_size}, {p.x + m_size, p.y - m_size},
                                     {p.x + m_size, p.y + m_size}, {p.x - m_size, p.y + m_size}};
            m_dc->Polygon(sq, 4);
        } else {
            // A size of zero or less leaves one pixel, since Polyline omits its end point.
            const os::Point dot[2] = {p, {p.x + 1, p.y + 1}};
            m_dc->Polyline(dot, 2);
        }
        break;
    case 1:
    case 2:
    case 3: {
        // The line is drawn before the octagon, which then covers its end at the marker.
        m_dc->SelectObject(kind == 1 ? m_thick : m_dotted);
        const os::Point line[2] = {m_space.ToPixel(base.x, base.y), p};
        m_dc->Polyline(line, 2);
        m_dc->SelectObject(m_border);
        Octagon(p);
        break;
    }
    case 4:
    case 5: Octagon(p); break;
    case 6:
    case 7: Triangle(p, angle); break;
    default: break;
    }
}

void DrGripPainter::DrawHidden(const CGePoint& marker) {
    const os::Point p = m_space.ToPixel(marker.x, marker.y);
    const os::Point sq[4] = {{p.x - 2, p.y - 2}, {p.x + 2, p.y - 2}, {p.x + 2, p.y + 2}, {p.x - 2, p.y + 2}};
    m_dc->Polygon(sq, 4);
}

void DrGripPainter::DrawFrame(const CGeRect& r) {
    // Drawing y grows upwards, so ymax belongs to the top-left pixel corner.
    const os::Point a = m_space.ToPixel(r.xmin, r.ymax), b = m_space.ToPixel(r.xmax, r.ymin);
    const os::Point pts[5] = {a, {b.x, a.y}, b, {a.x, b.y}, a};
    m_dc->SelectObject(m_dotted);
    m_dc->Polyline(pts, 5);
    m_dc->SelectObject(m_border);
}
