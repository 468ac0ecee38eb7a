// Segment operations: intersection, classification, distances, splitting and
// chaining of segment lists.
#include "geometry/CGeLine.h"

#include <cmath>
#include <initializer_list>

#include "geometry/CGeCircle.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "geometry/IntersectBuffer.h"

namespace {

// Parameters of limited segments may overshoot their ends by this much.
constexpr double kParamSlack = 1e-5;
// Determinants at or below this mean parallel lines.
constexpr double kParallelDet = 1e-7;
// Angles strictly between these count as going straight on (pi +- 0.01).
constexpr double kStraightMin = 3.1315926535897933;
constexpr double kStraightMax = 3.151592653589793;
// Closeness used when splitting a segment at a point.
constexpr double kSplitTolerance = 0.001;
// Half-length of the perpendicular used to find a foot on a line.
constexpr double kFootProbeLength = 1e9;

// Positive when b points counter-clockwise from a, 0 when they are parallel.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool InParamRange(double t) { return t >= -kParamSlack && t <= 1.0 + kParamSlack; }

}  // namespace

// Negative on the left of the direction of travel and positive on the right: (5,3) against
// (0,0)-(10,0) gives -3. The sign is the reverse of the cross product in ClassifyPointToSegment. A
// segment without length has no sides and gives the plain distance.
double CGeLine::SignedDistance(const CGePoint& p) const {
    const double length = GetLength();
    if (length == 0.0) return PointDistance(p, Start());
    return Cross(x2 - x1, y2 - y1, x1 - p.x, y1 - p.y) / length;
}

void CGeLine::Extend(double atStart, double atEnd) {
    // Taken once before either end moves, so both ends shift along the original direction.
    // Negative amounts shorten.
    const double c = GetAngle(Start(), End());
    if (atStart != 0.0) {
        const CGePoint s = GetPolarPoint(Start(), c, -atStart);
        x1 = s.x;
        y1 = s.y;
    }
    if (atEnd != 0.0) {
        const CGePoint e = GetPolarPoint(End(), c, atEnd);
        x2 = e.x;
        y2 = e.y;
    }
}

bool CGeLine::SplitAt(const CGePoint& p, double minLength, CGeLine& first, CGeLine& second) const {
    const CGePoint s = Start();
    const CGePoint e = End();
    if (IsPointNear(s, p, kSplitTolerance) || IsPointNear(e, p, kSplitTolerance)) return false;
    // Turns the segment onto the +x direction about its start, so that y shows the distance from
    // the line and x the position along it.
    const CGePoint turned = RotatePointTo(p, s, -GetAngle(s, e));
    if (std::fabs(turned.y - s.y) > kSplitTolerance) return false;
    if (turned.x < s.x || turned.x > s.x + GetLength()) return false;
    if (PointDistance(s, p) <= minLength || PointDistance(p, e) <= minLength) return false;
    // The pieces meet in p itself, not in its foot on the segment, so they may bend by up to the
    // tolerance. Neither output is written on a refusal.
    first = {s.x, s.y, p.x, p.y};
    second = {p.x, p.y, e.x, e.y};
    return true;
}

// Turns the circle's centre about the segment's start until the segment runs along +x, solves
// there and turns the hits back. Mode 0 keeps hits between the ends, without any slack; other
// modes use the whole line. Hits are ordered along the segment. They go to out, which needs room
// for two points, or to the shared buffer when out is null.
int CGeLine::IntersectCircle(const CGeCircle& circle, int mode, CGePoint* out, double tangency) const {
    const double r = circle.radius > 0.0 ? circle.radius : 0.0;
    const double a = x1;
    const double b = y1;
    const double e = GetLength();
    const double c = GetAngle(Start(), End());
    double cosC = 1.0;
    double sinC = 0.0;
    GetCachedSinCos(-c, cosC, sinC);
    const double dx = circle.cx - a;
    const double dy = circle.cy - b;
    // w is the position of the centre's foot along the turned line and v the centre's distance
    // from that line.
    const double w = a + dx * cosC - dy * sinC;
    const double v = std::fabs(dx * sinC + dy * cosC);
    const bool bounded = mode == 0;

    double found[2];
    int n = 0;
    if (r + tangency <= v) {
        n = 0;
    } else if (v > r - tangency) {
        if (!bounded || (w >= a && w <= a + e)) found[n++] = w;
    } else {
        // For (0,0)-(10,0) and a circle at (5,3) with radius 5, w = 5, v = 3 and h = 4, so the
        // hits are at 1 and 9.
        const double h = std::sqrt(r * r - v * v);
        for (double u : {w - h, w + h}) {
            if (!bounded || (u >= a && u <= a + e)) found[n++] = u;
        }
    }

    GetCachedSinCos(c, cosC, sinC);
    CGeIntersectBuffer* buffer = nullptr;
    if (!out) {
        buffer = &IntersectBuffer();
        // Cleared even when nothing is hit, so that no earlier result remains.
        buffer->count = 0;
        out = buffer->points;
    }
    for (int i = 0; i < n; ++i) {
        out[i] = {a + (found[i] - a) * cosC, b + (found[i] - a) * sinC};
    }
    if (buffer) buffer->count = static_cast<uint64_t>(n);
    return n;
}

// Solves p1 + t dp = q1 + u dq for both parameters, then lets the mode decide which of them must
// lie within its segment. For (0,0)-(4,0) and (2,-1)-(2,1) the determinant is 8 and t = u = 0.5,
// giving (2,0). The output is left alone when the result is false.
bool IntersectSegments(const CGeLine& a, const CGeLine& b, CGePoint& out, int mode) {
    const double dpx = a.x2 - a.x1;
    const double dpy = a.y2 - a.y1;
    const double dqx = b.x2 - b.x1;
    const double dqy = b.y2 - b.y1;
    const double det = Cross(dpx, dpy, dqx, dqy);
    const CGePoint p1 = a.Start();
    const CGePoint p2 = a.End();
    const CGePoint q1 = b.Start();
    const CGePoint q2 = b.End();

    // The determinant grows with both lengths, so the limit is not a fixed angle, and very short
    // segments can count as parallel.
    if (std::fabs(det) <= kParallelDet) {
        const bool same = (PointsCoincide(p1, q1) && PointsCoincide(p2, q2)) ||
                          (PointsCoincide(p1, q2) && PointsCoincide(p2, q1));
        if (same) return false;
        auto equal = [](const CGePoint& u, const CGePoint& v) { return u.x == v.x && u.y == v.y; };
        // Parallel segments meet only in an exactly shared end, whatever the mode; overlapping
        // ones without such an end give false.
        if (equal(p1, q1) || equal(p1, q2)) {
            out = p1;
            return true;
        }
        if (equal(p2, q1) || equal(p2, q2)) {
            out = p2;
            return true;
        }
        return false;
    }

    const double ox = p1.x - q1.x;
    const double oy = p1.y - q1.y;
    const double t = -Cross(ox, oy, dqx, dqy) / det;
    const double u = -Cross(ox, oy, dpx, dpy) / det;
    switch (mode) {
        case kGeBothUnlimited:
            out = {p1.x + t * dpx, p1.y + t * dpy};
            return true;
        case kGeOnlyFirstLimited:
            if (!InParamRange(t)) return false;
            out = {p1.x + t * dpx, p1.y + t * dpy};
            return true;
        case kGeOnlySecondLimited:
            if (!InParamRange(u)) return false;
            out = {q1.x + u * dqx, q1.y + u * dqy};
            return true;
        default:
            if (!InParamRange(t) || !InParamRange(u)) return false;
            out = {q1.x + u * dqx, q1.y + u * dqy};
            return true;
    }
}

// Returns 2 for crossing lines, 1 for parallel lines apart and 0 for lines that coincide. The
// parameter t belongs to a and is written only for 2.
int IntersectLinesParam(const CGeLine& a, const CGeLine& b, double* t) {
    const double dpx = a.x2 - a.x1;
    const double dpy = a.y2 - a.y1;
    const double dqx = b.x2 - b.x1;
    const double dqy = b.y2 - b.y1;
    const double det = Cross(dpx, dpy, dqx, dqy);
    if (std::fabs(det) > kParallelDet) {
        if (t) *t = -Cross(a.x1 - b.x1, a.y1 - b.y1, dqx, dqy) / det;
        return 2;
    }
    const int side = ClassifyPointToSegment(b, a.Start(), 0.0);
    return side == kGeLeft || side == kGeRight ? 1 : 0;
}

int IntersectSegmentsRanged(const CGeLine& a, const CGeLine& b, CGePoint* out, CGeSegmentRange& range) {
    double t = 0.0;
    const int lines = IntersectLinesParam(a, b, &t);
    if (lines == 1) {
        if (out) *out = {0.0, 0.0};
        return kGeRangedParallel;
    }
    const CGePoint aEnd = a.End();
    const bool startMeets = PointsCoincide(b.Start(), aEnd);
    // Tested before the ranges, so a shared end is a hit even outside them; range.t is then not
    // updated.
    if (startMeets || PointsCoincide(b.End(), aEnd)) {
        if (out) *out = aEnd;
        if (lines == 2) return kGeRangedHit;
        const CGePoint other = startMeets ? b.End() : b.Start();
        // On one common line a shared end counts only when b goes straight on. After (0,0)-(5,0),
        // a segment on to (9,0) turns by pi and hits; one back to (2,0) does not.
        const double turn = GetSweepAngle(a.Start(), aEnd, other);
        return turn > kStraightMin && turn < kStraightMax ? kGeRangedHit : kGeRangedNone;
    }
    if (lines == 0) return kGeRangedNone;
    // Stored before the range checks, so the caller gets the parameter and the point for an
    // outside result too.
    range.t = t;
    if (out) *out = {a.x1 + t * (a.x2 - a.x1), a.y1 + t * (a.y2 - a.y1)};
    if (t < range.aMin || t > range.aMax) return kGeRangedOutside;
    double u = 0.0;
    // Swapping the arguments gives the parameter on b. The determinant only changes sign, so this
    // call cannot come out parallel.
    IntersectLinesParam(b, a, &u);
    return u >= range.bMin && u <= range.bMax ? kGeRangedHit : kGeRangedOutside;
}

// The ends are tested first, then the sides, and only a point on the line is placed along it.
int ClassifyPointToSegment(const CGeLine& segment, const CGePoint& p, double sideTolerance) {
    const CGePoint s = segment.Start();
    const CGePoint e = segment.End();
    if (PointsCoincide(p, s)) return kGeAtStart;
    if (PointsCoincide(p, e)) return kGeAtEnd;
    const double ex = e.x - s.x;
    const double ey = e.y - s.y;
    const double px = p.x - s.x;
    const double py = p.y - s.y;
    const double cross = Cross(ex, ey, px, py);
    // The cross product is the distance from the line times the segment's length, so the tolerance
    // is not a plain distance: 0.5 off a segment of length 10 gives 5.
    if (cross > sideTolerance) return kGeLeft;
    if (cross < -sideTolerance) return kGeRight;
    if (px * ex < 0.0 || py * ey < 0.0) return kGeBehindStart;
    if (std::hypot(ex, ey) < std::hypot(px, py)) return kGeBeyondEnd;
    return kGeBetween;
}

// Places p against the direction from ref to e, with exact comparisons: 0 left, 1 right, 3 behind
// ref, 2 beyond e, 6 on e and 4 elsewhere on the stretch, ref included. 5 needs all three points
// to be equal, because with ref on e any other p has already given 2.
int ClassifyPointToReference(const CGePoint& ref, const CGePoint& p, const CGePoint& e) {
    const double ex = e.x - ref.x;
    const double ey = e.y - ref.y;
    const double px = p.x - ref.x;
    const double py = p.y - ref.y;
    const double cross = Cross(ex, ey, px, py);
    if (cross > 0.0) return 0;
    if (cross < 0.0) return 1;
    if (px * ex < 0.0 || py * ey < 0.0) return 3;
    if (std::hypot(ex, ey) < std::hypot(px, py)) return 2;
    if (ref.x == e.x && ref.y == e.y) return 5;
    if (p.x == e.x && p.y == e.y) return 6;
    return 4;
}

// Measures to the endless line through the segment: (20,3) is 3 away from (0,0)-(10,0), although
// its foot lies past the end.
double DistPointToLine(const CGePoint& p, const CGeLine& segment) {
    const CGePoint s = segment.Start();
    const CGePoint e = segment.End();
    if (s.x == e.x && s.y == e.y) return PointDistance(p, s);
    const CGePoint far = GetPolarPoint(p, GetAngle(s, e) + kGeHalfPi, kFootProbeLength);
    CGePoint foot;
    if (!IntersectSegments(segment, {p.x, p.y, far.x, far.y}, foot, kGeBothUnlimited)) {
        return PointDistance(p, s);
    }
    return PointDistance(p, foot);
}

void MirrorPoint(CGePoint& p, const CGeLine& segment) {
    const double x1 = segment.x1;
    const double y1 = segment.y1;
    // Vertical and horizontal lines are handled apart because the general way divides by the x
    // difference and by the slope.
    if (x1 == segment.x2) {
        p.x = 2.0 * x1 - p.x;
        return;
    }
    if (y1 == segment.y2) {
        p.y = 2.0 * y1 - p.y;
        return;
    }
    const double d = (segment.y2 - y1) / (segment.x2 - x1);
    const double k = y1 - x1 * d;
    const double f = -1.0 / d;
    // (xf, yf) is the foot of p on the line y = d x + k, and p moves as far again beyond it. For
    // (0,0)-(1,1) and p = (2,0) the foot is (1,1) and the image (0,2).
    const double yf = (d * (p.y - p.x * f) - f * k) / (d - f);
    const double xf = (yf - k) / d;
    p = {2.0 * xf - p.x, 2.0 * yf - p.y};
}

// Uses up the list: the first segment seeds the polyline, then the first segment found touching
// the current end is added and deleted. Returns true when segments are left that fit neither end,
// false when all were used. Segments 0-1, 1-2 and -1-0 grow to 2, turn round and go on to -1, with
// a count of 4.
bool ChainSegments(CWvList& list, CGePolyline& target, double tolerance, uint64_t& count) {
    count = 0;
    auto append = [&](const CGePoint& p) {
        if (target.AddVertex(p, 0, 0.0, nullptr)) ++count;
    };
    auto* first = static_cast<CItemLine*>(list.GetHead());
    if (first) {
        append(first->m_line.Start());
        append(first->m_line.End());
        list.Delete(first);
    }
    CGePoint current = target.GetLast() ? target.GetLast()->GetPoint() : CGePoint{};
    bool reversed = false;
    while (!list.IsEmpty()) {
        CItemLine* found = nullptr;
        CGePoint other;
        for (auto* seg = static_cast<CItemLine*>(list.GetHead()); seg; seg = seg->Next()) {
            if (IsPointNear(current, seg->m_line.Start(), tolerance)) {
                other = seg->m_line.End();
            } else if (IsPointNear(current, seg->m_line.End(), tolerance)) {
                other = seg->m_line.Start();
            } else {
                continue;
            }
            found = seg;
            break;
        }
        if (found) {
            append(other);
            // The chain goes on from the segment's far end; its near end is not added, so a gap
            // within the tolerance closes onto the existing vertex.
            current = other;
            list.Delete(found);
            continue;
        }
        // One reversal is enough: the segments still left have already failed against the first
        // end, which no longer moves.
        if (reversed) {
            target.CloseIfEndsMeet();
            return true;
        }
        if (target.m_closed) target.RotateHeadToTail();
        target.Reverse();
        reversed = true;
        if (target.GetLast()) current = target.GetLast()->GetPoint();
    }
    target.CloseIfEndsMeet();
    return false;
}

void RotateSegments(CWvList& list, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (auto* item = static_cast<CItemLine*>(list.GetHead()); item; item = item->Next()) {
        CGeLine& l = item->m_line;
        // Turns about the origin. All four values are computed before the assignment, so no
        // formula reads an already rotated coordinate.
        l = {l.x1 * c - l.y1 * s, l.x1 * s + l.y1 * c, l.x2 * c - l.y2 * s, l.x2 * s + l.y2 * c};
    }
}

// Orders by ascending value and gives 0 for equal ones. The casts are unchecked, so both objects
// must be CGeVertex.
int CompareVertexValue(const CWvObject* a, const CWvObject* b) {
    const double va = static_cast<const CGeVertex*>(a)->value;
    const double vb = static_cast<const CGeVertex*>(b)->value;
    if (va < vb) return -1;
    if (vb < va) return 1;
    return 0;
}
