// Rectangle tests and transforms.
#include "geometry/CGeRect.h"

#include <algorithm>
#include <initializer_list>

#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"

// Sorting each axis by itself gives xmin <= xmax and ymin <= ymax for any two corners, which the
// range tests below rely on.
void CGeRect::SetFromCorners(double x1, double y1, double x2, double y2) {
    xmin = std::min(x1, x2);
    xmax = std::max(x1, x2);
    ymin = std::min(y1, y2);
    ymax = std::max(y1, y2);
}

namespace {

bool Spans(double a, double b, double value) { return std::min(a, b) <= value && value <= std::max(a, b); }

bool IntervalsOverlap(double a, double b, double lo, double hi) {
    return std::max(a, b) >= lo && std::min(a, b) <= hi;
}

}  // namespace

bool CGeRect::IntersectsSegment(const CGeLine& s) const {
    // A level segment is settled here because the ymin and ymax step below divides by dy. A
    // segment of zero length also ends here, as a point test.
    if (s.y1 == s.y2) return s.y1 >= ymin && s.y1 <= ymax && IntervalsOverlap(s.x1, s.x2, xmin, xmax);
    if (s.x1 == s.x2) return s.x1 >= xmin && s.x1 <= xmax && IntervalsOverlap(s.y1, s.y2, ymin, ymax);
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    // From (-2,4) to (2,12) against 0..10 squared, y = 10 gives x = -2 + 6 * 4 / 8 = 1, a hit.
    for (double y : {ymin, ymax}) {
        if (!Spans(s.y1, s.y2, y)) continue;
        const double x = s.x1 + (y - s.y1) * dx / dy;
        if (x >= xmin && x <= xmax) return true;
    }
    // Catches segments that cross only a left or right edge, such as (5,5) to (15,8), which meets
    // x = 10 at y = 6.5.
    for (double x : {xmin, xmax}) {
        if (!Spans(s.x1, s.x2, x)) continue;
        const double y = s.y1 + (x - s.x1) * dy / dx;
        if (y >= ymin && y <= ymax) return true;
    }
    return false;
}

bool CGeRect::IntersectsPolyline(const CGePolyline& list) const {
    const CGeVertex* first = list.GetFirst();
    if (!first || !first->Next()) return false;
    for (const CGeVertex* v = first; v->Next(); v = v->Next()) {
        if (IntersectsSegment({v->x, v->y, v->Next()->x, v->Next()->y})) return true;
    }
    const CGeVertex* last = list.GetLast();
    return list.m_closed && IntersectsSegment({last->x, last->y, first->x, first->y});
}

void CGeRect::Scale(double k) {
    if (k <= 0.0) return;
    // The centre is taken before the corners are overwritten. A side of 0..10 with k = 2 becomes
    // -5..15.
    const CGePoint c = GetCenter();
    const double hw = (xmax - xmin) / 2.0 * k;
    const double hh = (ymax - ymin) / 2.0 * k;
    SetFromCorners(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
}

void CGeRect::GetTransformedExtents(const CGeInsXform* chain, CGeRect& out) const {
    CGePoint corners[4] = {{xmin, ymin}, {xmin, ymax}, {xmax, ymax}, {xmax, ymin}};
    for (CGePoint& p : corners) ApplyInsXform(p, chain);
    // Starts from a transformed corner, since starting from zeros would pull the origin into the
    // result. The corners are already copied, so out may be this rectangle.
    out = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const CGePoint& p : corners) {
        out.xmin = std::min(out.xmin, p.x);
        out.ymin = std::min(out.ymin, p.y);
        out.xmax = std::max(out.xmax, p.x);
        out.ymax = std::max(out.ymax, p.y);
    }
}
