// CCoordSpace draw primitives: drawing-unit geometry to device calls. The
// polyline forms write their pixels into one shared buffer and make one
// Polyline call per figure, dropping repeated pixels where they may.
#include <cmath>
#include <memory>

#include "base/win32/Win32Helpers.h"
#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "gdi/dc.h"
#include "view/CCoordSpace.h"
#include "view/PixelRun.h"
#include "geometry/GeAngle.h"

namespace {


CGePoint* CircleBuffer() {
    static std::unique_ptr<CGePoint[]> buffer(new CGePoint[kCircleMaxPoints]());
    return buffer.get();
}

CGePoint* ArcBuffer() {
    static std::unique_ptr<CGePoint[]> buffer(new CGePoint[kArcMaxPoints]());
    return buffer.get();
}

}  // namespace

os::Point* SharedPointBuffer() {
    static std::unique_ptr<os::Point[]> buffer(new os::Point[CCoordSpace::kPointBufferSize + 1]());
    return buffer.get();
}

// With m_drop set, a pixel is compared only with the one stored last, so a figure may return to an
// earlier pixel. Once kPointBufferSize pixels are held, further ones are ignored, which leaves the
// buffer's extra slot free for Close.
void PixelRun::Add(os::Point p) {
    if (m_drop && m_count > 0 && m_points[m_count - 1] == p) return;
    if (m_count >= CCoordSpace::kPointBufferSize) return;
    m_points[m_count++] = p;
}

// A run of one pixel already ends where it starts, so nothing is added and Draw then makes no
// call.
void PixelRun::Close() {
    if (m_count > 0 && !(m_points[m_count - 1] == m_points[0])) m_points[m_count++] = m_points[0];
}

void PixelRun::Draw(os::HDC dc) const {
    if (m_count >= 2) dc->Polyline(m_points, m_count);
}

// Repeats are dropped, so a list whose vertices all land on one pixel draws nothing. The list's
// m_closed is not looked at here, unlike in DrawPtbuf.
void CCoordSpace::DrawVertexList(os::HDC dc, const CGePolyline& list) const {
    PixelRun run(true);
    for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) run.Add(ToPixel(v->x, v->y));
    run.Draw(dc);
}

void CCoordSpace::DrawPtbuf(os::HDC dc, const CGePolyline& list, bool close) const {
    PixelRun run(true);
    for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) run.Add(ToPixel(v->x, v->y));
    if (list.m_closed || close) run.Close();
    run.Draw(dc);
}

void CCoordSpace::DrawPolyline(os::HDC dc, const CGePoint* points, int count, bool closed) const {
    if (!points || count <= 0) return;
    // A single point gets a two-point diagonal mark because PixelRun::Draw would skip it. Several
    // points that share one pixel still draw nothing, since the run drops them to one.
    if (count == 1) {
        os::Point p = ToPixel(points[0].x, points[0].y);
        os::Point mark[2] = {p, {p.x + 1, p.y + 1}};
        dc->Polyline(mark, 2);
        return;
    }
    PixelRun run(true);
    for (int i = 0; i < count && i < kPointBufferSize; ++i) run.Add(ToPixel(points[i].x, points[i].y));
    if (closed) run.Close();
    run.Draw(dc);
}

void CCoordSpace::DrawPolylineSet(os::HDC dc, const CWvList& items) const {
    for (const CWvObject* o = items.GetHead(); o; o = o->m_next) {
        // The cast is unchecked, so the list must hold only CItemPline objects.
        const CGePolyline& list = static_cast<const CItemPline*>(o)->m_pline;
        // Repeats are kept, so two vertices on one pixel still reach Polyline as two points; only
        // a list with a single vertex takes the dash below.
        PixelRun run(false);
        for (const CGeVertex* v = list.GetFirst(); v; v = v->Next()) run.Add(ToPixel(v->x, v->y));
        if (run.Count() == 1) {
            os::Point p = run.Points()[0];
            os::Point dash[2] = {p, {p.x + 1, p.y}};
            dc->Polyline(dash, 2);
            continue;
        }
        if (list.m_closed) run.Close();
        run.Draw(dc);
    }
}

void CCoordSpace::DrawCircle(os::HDC dc, const CGeCircle& circle, int pointCount) const {
    CGePoint* pts = CircleBuffer();
    int n = int(circle.GetPoints(pts, pointCount > kCirclePointsMax ? kCirclePointsMax : pointCount, 0.0, false));
    if (n <= 0) return;
    PixelRun run(false);
    for (int i = 0; i < n; ++i) run.Add(ToPixel(pts[i].x, pts[i].y));
    // The ends are compared in drawing units, not pixels: when GetPoints did not repeat its first
    // point, it is added here to close the ring.
    if (!(pts[n - 1].x == pts[0].x && pts[n - 1].y == pts[0].y)) run.Add(ToPixel(pts[0].x, pts[0].y));
    run.Draw(dc);
}

void CCoordSpace::DrawArc(os::HDC dc, const CGeArc& arc) const {
    CGePoint* pts = ArcBuffer();
    int n = int(arc.GetPoints(pts, kArcSteps, false));
    PixelRun run(false);
    for (int i = 0; i < n; ++i) run.Add(ToPixel(pts[i].x, pts[i].y));
    run.Draw(dc);
}

void CCoordSpace::DrawLine(os::HDC dc, const CGePoint& a, const CGePoint& b) const {
    DrawSegment(dc, a.x, a.y, b.x, b.y);
}

void CCoordSpace::DrawSegment(os::HDC dc, double x1, double y1, double x2, double y2) const {
    os::Point pts[2] = {ToPixel(x1, y1), ToPixel(x2, y2)};
    dc->Polyline(pts, 2);
}

void CCoordSpace::DrawRect(os::HDC dc, double x1, double y1, double x2, double y2) const {
    os::Point pts[5] = {ToPixel(x1, y1), ToPixel(x2, y1), ToPixel(x2, y2), ToPixel(x1, y2), ToPixel(x1, y1)};
    dc->Polyline(pts, 5);
}

void CCoordSpace::DrawCross(os::HDC dc, const CGePoint& p, int halfSize) const {
    DrawCrossMarker(dc, ToPixel(p.x, p.y), halfSize);
}

void CCoordSpace::DrawCrossAt(os::HDC dc, double x, double y, int halfSize) const {
    DrawCrossMarker(dc, ToPixel(x, y), halfSize);
}

void CCoordSpace::DrawDottedLinePx(os::HDC dc, os::Point p1, os::Point p2, os::COLORREF color) const {
    // Widening comes first because ToPixel can give pixels near +-2^30, whose difference would
    // overflow int32_t.
    const double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
    double angle = 0.0;
    if (dx == 0.0 && dy == 0.0) angle = 0.0;
    else if (dx == 0.0) angle = dy > 0.0 ? kGePi / 2.0 : 3.0 * kGePi / 2.0;
    else {
        angle = std::atan2(dy, dx);
        if (angle < 0.0) angle += 2.0 * kGePi;
    }
    const double length = std::sqrt(dx * dx + dy * dy), c = std::cos(angle), s = std::sin(angle);
    auto put = [&](double x, double y) {
        if (x >= 0.0 && x <= double(m_nWidth) && y >= 0.0 && y <= double(m_nHeight))
            dc->SetPixel(PixelFromDouble(x + 0.5), PixelFromDouble(y + 0.5), color);
    };
    // The steps may miss p2, so the end gets its own dot: from (0,0) to (20,0) the dots fall at x
    // = 0, 7 and 14, then 20.
    for (double d = 0.0; d <= length; d += kDotStep) put(p1.x + d * c, p1.y + d * s);
    put(p2.x, p2.y);
}

void CCoordSpace::DrawDottedLine(os::HDC dc, const CGePoint& a, const CGePoint& b, os::COLORREF color) const {
    DrawDottedLinePx(dc, ToPixel(a.x, a.y), ToPixel(b.x, b.y), color);
}

// Rotating the visible rectangle by -angle about base makes the line horizontal, so it only has to
// be crossed with four edges; the hits are rotated back and drawn. False means nothing was drawn.
// With a view of (0,0)-(100,100), base (50,50) and angle 0, the segment runs from x = -100 to 200,
// meets the left edge at t = 1/3 and the right at t = 2/3, and (0,50)-(100,50) is drawn.
bool CCoordSpace::DrawXline(os::HDC dc, const CGePoint& base, double angle, bool ray) const {
    const double c = std::cos(-angle), s = std::sin(-angle);
    auto rotate = [&](double x, double y, double cs, double sn) {
        double rx = x - base.x, ry = y - base.y;
        return CGePoint{base.x + rx * cs - ry * sn, base.y + rx * sn + ry * cs};
    };
    const CGeRect& v = m_rcVisible;
    CGePoint corners[4] = {rotate(v.xmin, v.ymin, c, s), rotate(v.xmin, v.ymax, c, s), rotate(v.xmax, v.ymax, c, s),
                           rotate(v.xmax, v.ymin, c, s)};
    double lowY = corners[0].y, highY = corners[0].y, lowX = corners[0].x, highX = corners[0].x;
    for (const CGePoint& p : corners) {
        lowY = std::min(lowY, p.y);
        highY = std::max(highY, p.y);
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
    }
    // The comparison is strict, so a line that only touches a corner or runs along an edge counts
    // as missing the view.
    if (!(base.y > lowY && base.y < highY)) return false;
    const CGePoint s0{ray ? base.x : lowX - 100.0, base.y}, s1{highX + 100.0, base.y};
    CGePoint hits[2];
    int found = 0;
    for (int i = 0; i < 4 && found < 2; ++i) {
        const CGePoint& p = corners[i];
        const CGePoint& q = corners[(i + 1) % 4];
        const double ex = q.x - p.x, ey = q.y - p.y, sx = s1.x - s0.x, sy = s1.y - s0.y;
        const double det = sx * ey - sy * ex;
        if (std::fabs(det) <= 1e-7) continue;  // parallel edges lie on a corner row, which is outside
        const double t = ((p.x - s0.x) * ey - (p.y - s0.y) * ex) / det;
        const double u = ((p.x - s0.x) * sy - (p.y - s0.y) * sx) / det;
        if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) continue;
        CGePoint hit{s0.x + t * sx, s0.y + t * sy};
        // A line through a corner meets two neighbouring edges at the same point. Keeping both
        // would fill hits with one corner and shrink the line to nothing.
        if (found == 1 && std::fabs(hit.x - hits[0].x) <= 1e-7 && std::fabs(hit.y - hits[0].y) <= 1e-7) continue;
        hits[found++] = hit;
    }
    if (found == 0) return false;
    const double bc = std::cos(angle), bs = std::sin(angle);
    // A ray that starts inside the view has one hit and runs from base to the edge; one that
    // starts outside has two and is drawn only across the view.
    CGePoint a = found == 2 ? rotate(hits[0].x, hits[0].y, bc, bs) : base;
    CGePoint b = rotate(hits[found - 1].x, hits[found - 1].y, bc, bs);
    DrawSegment(dc, a.x, a.y, b.x, b.y);
    return true;
}
