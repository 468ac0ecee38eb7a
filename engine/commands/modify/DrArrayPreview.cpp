/*
 * Does the arithmetic and the rubber-band drawing for grid and polar arrays. NormalizePolarArray
 * derives the missing one of count, step and fill angle, and DrawPolarPreview then relies on count
 * and stepAngle agreeing. ArraySpacingAt and PolarPickAngle turn a picked point into spacings or
 * an angle, and the drawing functions outline the copies as moved frames.
 */
#include "commands/modify/DrArrayPreview.h"

#include <climits>
#include <cmath>

#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "edit/selection/DrCopyArray.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"

namespace {

// q rounded down into the int range (q is finite and not negative).
int32_t CountOf(double q) { return q >= double(INT_MAX) ? INT_MAX : int32_t(q); }

// A positive angle turns from the x axis towards the y axis: (1,0) about the origin by a quarter
// turn gives (0,1).
CGePoint Turned(const CGePoint& p, const CGePoint& about, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - about.x, dy = p.y - about.y;
    return {about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}

// The frame moved by offset and, with a turn, turned about its moved centre.
void DrawFrame(DrWindow& w, os::HDC dc, const DrSelFrame& frame, const CGePoint& offset, double turn) {
    const DrCommandContext c(w);
    const CGePoint centre{frame.centre.x + offset.x, frame.centre.y + offset.y};
    CGePoint pts[4];
    for (int i = 0; i < 4; ++i) {
        pts[i] = {frame.corners[i].x + offset.x, frame.corners[i].y + offset.y};
        if (turn != 0.0) pts[i] = Turned(pts[i], centre, turn);
    }
    c.Space().DrawPolyline(dc, pts, 4, true);
}

}  // namespace

bool HasNoPolarCount(const DrArrayParams& p) {
    // The count is found by dividing by stepAngle, so a zero, negative or non-finite step gives
    // none.
    return p.polarMode == kPolarStepFill && !(std::isfinite(p.stepAngle) && p.stepAngle > 0.0);
}

void NormalizePolarArray(DrArrayParams& p) {
    const double T = kPolarFullCircle;
    switch (p.polarMode) {
    case kPolarCountFill:
        if (p.count < 2) return;
        // count includes the original. Four items over half a circle have three gaps of 60
        // degrees; over a full circle they have four gaps of 90, otherwise the last item would
        // land on the first.
        p.stepAngle = p.fillAngle > T ? kGeTwoPi / p.count : p.fillAngle / (p.count - 1);
        break;
    case kPolarCountStep:
        if (p.count < 1) return;
        if (p.count * p.stepAngle > T) {
            p.stepAngle = kGeTwoPi / p.count;
            p.fillAngle = kGeTwoPi;
        } else {
            p.fillAngle = (p.count - 1) * p.stepAngle;
        }
        break;
    case kPolarStepFill:
        if (HasNoPolarCount(p)) return;
        if (p.fillAngle > T) {
            p.fillAngle = kGeTwoPi;
            if (p.stepAngle <= T) p.count = CountOf(kGeTwoPi / p.stepAngle);
            // A step too large to fit twice into the circle falls back to two items half a turn
            // apart.
            if (p.stepAngle > T || p.count <= 1) {
                p.count = 2;
                p.stepAngle = kGePi;
            }
        } else {
            // The small addition keeps a quotient such as 2.9999 from losing an item. A fill of 90
            // degrees with a step of 30 gives 3.001, so 3 gaps and 4 items; a negative fill leaves
            // only the original.
            const double q = p.fillAngle / p.stepAngle + 0.001;
            p.count = q >= 0.0 ? CountOf(q) : 0;
            if (p.count < INT_MAX) ++p.count;
        }
        break;
    default:
        break;
    }
}

void ArraySpacingAt(const DrArrayParams& p, const CGePoint& point, double& column, double& row) {
    const double c = std::cos(p.gridAngle), s = std::sin(p.gridAngle);
    const double dx = point.x - p.basePoint.x, dy = point.y - p.basePoint.y;
    // The offset is projected onto the turned grid axes, and the signs keep the direction. At a
    // grid angle of 90 degrees, a point 3 right and 5 up gives column 5 and row -3.
    column = dx * c + dy * s;
    row = -dx * s + dy * c;
}

double PolarPickAngle(const DrArrayParams& p, const CGePoint& point) {
    CGeArc arc;
    arc.included = 1.0;
    arc.SetCenterStartEnd(p.centre, p.basePoint, point, p.clockwise != 0);
    // The sign is dropped because direction is held in clockwise, and DrawPolarPreview applies it
    // again.
    return std::fabs(arc.included);
}

void DrawGridPreview(DrWindow& w, os::HDC dc, const DrArrayParams& p, const DrSelFrame& frame, double c, double r,
                     double a) {
    const double ca = std::cos(a), sa = std::sin(a);
    const double turn = p.rotateItems ? a : 0.0;
    for (int32_t i = 0; i < p.rows; ++i)
        for (int32_t j = 0; j < p.columns; ++j) {
            // Cell (0,0) is the original selection, which is already on screen.
            if (i == 0 && j == 0) continue;
            const double x = j * c, y = i * r;
            DrawFrame(w, dc, frame, {x * ca - y * sa, x * sa + y * ca}, turn);
        }
}

void DrawPolarPreview(DrWindow& w, os::HDC dc, const DrArrayParams& p, const DrSelFrame& frame) {
    const DrCommandContext c(w);
    if (HasNoPolarCount(p)) return;
    const double radius = PointDistance(p.centre, p.basePoint);
    const double start = GetAngle(p.centre, p.basePoint);
    const double step = p.clockwise ? -p.stepAngle : p.stepAngle;
    for (int32_t k = 1; k < p.count; ++k) {
        const CGePoint q = GetPolarPoint(p.centre, start + k * step, radius);
        const double turn = p.rotateItems ? k * step : 0.0;
        const CGePoint offset{q.x - p.basePoint.x, q.y - p.basePoint.y};
        // The frame of a turned copy is turned about its position.
        DrSelFrame moved = frame;
        // offset carries basePoint to q, so turning about q matches a rotation of the whole frame
        // about the array's centre.
        if (turn != 0.0)
            for (CGePoint& corner : moved.corners) corner = Turned({corner.x + offset.x, corner.y + offset.y}, q, turn);
        else
            for (CGePoint& corner : moved.corners) corner = {corner.x + offset.x, corner.y + offset.y};
        c.Space().DrawPolyline(dc, moved.corners, 4, true);
        c.Space().DrawLine(dc, p.centre, q);
        DrawCrossMarker(dc, c.Space().ToPixel(q.x, q.y), 2);
    }
}

void DrawDottedRubberLine(DrWindow& w, os::HDC dc, const CGePoint& a, const CGePoint& b, os::COLORREF color) {
    const DrCommandContext c(w);
    os::HPEN pen = os::CreatePen(os::PS_DOT, 1, color);
    os::HPEN old = dc->SelectObject(pen);
    // Transparent mode leaves the gaps between the dots unfilled.
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    c.Space().DrawLine(dc, a, b);
    dc->SetBkMode(mode);
    // The old pen goes back first, since a pen must not be deleted while it is selected into a
    // device context.
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

void DrawArrayCross(DrWindow& w, os::HDC dc, const CGePoint& point) {
    DrawCrossMarker(dc, DrCommandContext(w).Space().ToPixel(point.x, point.y), 2);
}
