// Point buffers: shapes appended by the run rule, curve fits, transforms and
// the two read cursors.
#include "api/paint/CPtsBuffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/DrLiveHandleWalk.h"
#include "base/DrLiveHandles.h"
#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeEllipse.h"
#include "geometry/CurveFit.h"
#include "geometry/GeAngle.h"

namespace {

constexpr int kMinArcCount = 16;
constexpr int kMinCircleCount = 8;
constexpr int kMaxCount = 512;
constexpr double kMinSweep = 1e-4;
constexpr double kMinBulge = 0.001;
constexpr double kCornerShare = 0.99;

// One count for all buffers. Appending calls and Clear set it; transforms, CopyFrom and
// Interpolate leave it as it was.
int32_t g_lastAdded = 0;

// The vertex each GetPoint function returned last, and the buffer it was
// read from, so that emptying or deleting the buffer can drop it.
struct ReadCursor {
    CPtsBuffer* owner = nullptr;
    const CGeVertex* vertex = nullptr;
};
// Raw pointers into a buffer's vertex list, one cursor per GetPoint function and shared by all
// buffers. Whatever frees the vertices has to clear them, or the next step would follow a dangling
// link.
ReadCursor g_cursors[2];

// The common exit of refused appends. Callers take it before they store anything, so a refusal
// leaves the points unchanged and resets the count to 0.
int Fail() {
    g_lastAdded = 0;
    return 0;
}

bool ArcCountOk(int n) { return n >= kMinArcCount && n <= kMaxCount; }

// n = 8, 16, ..., 512: the counts the sine table serves.
bool IsTableCount(int n) { return n >= kMinCircleCount && n <= kMaxCount && (n & (n - 1)) == 0; }

// Keeps the sign; magnitudes above a full turn lose whole turns.
double ReduceTurns(double sweep) {
    // A sweep of -5 pi comes out as -pi. An exact multiple such as 4 pi leaves remainder 0 and is
    // turned back into one full turn, since 0 would mean no arc at all.
    const double m = std::fabs(sweep);
    if (m <= kGeTwoPi) return sweep;
    double r = std::fmod(m, kGeTwoPi);
    if (r == 0.0) r = kGeTwoPi;
    return sweep < 0.0 ? -r : r;
}

CGePoint Middle(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

bool SamePoint(const CGePoint& a, const CGePoint& b) { return a.x == b.x && a.y == b.y; }

// A full ellipse's points without the repeated first point.
void EllipsePoints(const CGeEllipse& ellipse, int n, CGePolyline& run) {
    ellipse.ToVertexList(run, n);
    // The repeated end point would put a zero-length side into the outline. The count test comes
    // first, so GetFirst and GetLast are not followed on an empty run.
    if (ellipse.IsFull() && run.m_count > 2 && VertexPointsEqual(run.GetFirst()->GetPoint(), run.GetLast()->GetPoint())) {
        run.DeleteLastVertex();
    }
}

}  // namespace

CPtsBuffer::CPtsBuffer() : CWvObject(kTag, 0, 0) {}

CPtsBuffer::~CPtsBuffer() {
    DrLiveHandles::Remove(this, DrLiveKind::PointBuffer);
    for (ReadCursor& c : g_cursors) {
        if (c.owner == this) c = {};
    }
}

// Needed after every operation that frees or replaces vertices. Transforms move the vertices in
// place, so the cursors stay usable and they do not call it.
void CPtsBuffer::PointsReplaced() {
    for (ReadCursor& c : g_cursors) {
        if (c.owner == this) c = {};
    }
}

void CPtsBuffer::Clear() {
    m_points.Clear();
    m_points.m_closed = false;
    PointsReplaced();
    g_lastAdded = 0;
}

void CPtsBuffer::CopyFrom(const CPtsBuffer& source) {
    if (&source == this) return;
    m_points.Copy(source.m_points);
    PointsReplaced();
}

// Joins a shape to what is already there. With a buffer ending at (5, 0), a run (5, 0), (6, 1),
// (7, 0) skips its first point and adds two. An empty run fails on a buffer with points, but
// succeeds with count 0 on an empty one.
int CPtsBuffer::AppendRun(const CGePolyline& run) {
    int32_t added = 0;
    const CGeVertex* v = run.GetFirst();
    if (m_points.m_count > 0) {
        if (!v) return Fail();
        const CGeVertex* last = m_points.GetLast();
        if (VertexPointsEqual(v->GetPoint(), last->GetPoint())) v = v->Next();
    }
    for (; v; v = v->Next()) {
        // Only the coordinates are taken over; kind, value and user pointer of the source vertices
        // are not. A vertex that the list refuses is left out of the count and does not stop the
        // run.
        if (m_points.AddVertex(v->GetPoint(), 0, 0.0, nullptr)) ++added;
    }
    g_lastAdded = added;
    return 1;
}

int CPtsBuffer::AddBuffer(const CPtsBuffer& source) {
    // Appending the list to itself would keep finding the vertices just added and never reach the
    // end, so it walks a copy.
    if (&source == this) {
        CGePolyline copy;
        copy.Copy(source.m_points);
        return AppendRun(copy);
    }
    return AppendRun(source.m_points);
}

// The one appending call that stores kind, value and user pointer with the vertex; the others pass
// 0, 0.0 and null.
int CPtsBuffer::AddPoint(double x, double y, double value, void* user, int32_t kind) {
    const CGeVertex* last = m_points.GetLast();
    if (last && last->x == x && last->y == y) return Fail();
    // A point within the duplicate tolerance passes the exact test but is not
    // stored; the call still succeeds.
    g_lastAdded = m_points.AddVertex({x, y}, kind, value, user) ? 1 : 0;
    return 1;
}

int CPtsBuffer::AddPointPolar(double angle, double distance) {
    const CGeVertex* last = m_points.GetLast();
    // The new point is measured from the last one, so an empty buffer has nothing to start from
    // and the call fails.
    if (!last || distance == 0.0) return Fail();
    const CGePoint p = GetPolarPoint(last->GetPoint(), angle, distance);
    g_lastAdded = m_points.AddVertex(p, 0, 0.0, nullptr) ? 1 : 0;
    return 1;
}

// Both ends go straight to the vertex list, without the run rule. When the start is refused as a
// duplicate of the last point, only the end is stored and the count is 1 while the call still
// returns 1.
int CPtsBuffer::AddLine(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return Fail();
    int32_t added = m_points.AddVertex({x1, y1}, 0, 0.0, nullptr) ? 1 : 0;
    if (m_points.AddVertex({x2, y2}, 0, 0.0, nullptr)) ++added;
    g_lastAdded = added;
    return 1;
}

int CPtsBuffer::AddLinePolar(double x, double y, double angle, double distance) {
    if (distance == 0.0) return Fail();
    const CGePoint p2 = GetPolarPoint({x, y}, angle, distance);
    int32_t added = m_points.AddVertex({x, y}, 0, 0.0, nullptr) ? 1 : 0;
    if (m_points.AddVertex(p2, 0, 0.0, nullptr)) ++added;
    g_lastAdded = added;
    return 1;
}

// The arc is first sampled into a run of its own, so that an arc starting at the buffer's last
// point joins it without a double vertex.
int CPtsBuffer::AppendArc(const CGeArc& arc, int n) {
    CGePolyline run;
    arc.ToVertexList(run, n);
    return AppendRun(run);
}

int CPtsBuffer::AddArc(double cx, double cy, double radius, double start, double sweep, int n) {
    // The negated comparison refuses a NaN radius along with zero and negative ones.
    if (!ArcCountOk(n) || !(radius > 0.0)) return Fail();
    CGeArc arc;
    if (!arc.SetSweep(sweep)) return Fail();
    arc.radius = radius;
    arc.start = start;
    arc.cx = cx;
    arc.cy = cy;
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcCRAA(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise,
                           int n) {
    if (!ArcCountOk(n) || !(radius > 0.0)) return Fail();
    const double a0 = NormalizeAngle(startAngle);
    const double a1 = NormalizeAngle(endAngle);
    // Takes the difference in the direction asked for and brings it into one turn. From 350 to 10
    // degrees it is 20 counter-clockwise and -340 clockwise. Equal angles give 0, which the next
    // check refuses, so a full circle cannot be made this way.
    const double sweep = clockwise ? -NormalizeAngle(a0 - a1) : NormalizeAngle(a1 - a0);
    if (!(std::fabs(sweep) > kMinSweep)) return Fail();
    CGeArc arc;
    arc.radius = radius;
    arc.start = a0;
    arc.included = sweep;
    arc.cx = cx;
    arc.cy = cy;
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcCSA(double cx, double cy, double sx, double sy, double sweep, int n) {
    // An infinite sweep has to be stopped here, because fmod in ReduceTurns would turn it into
    // NaN.
    if (!ArcCountOk(n) || !std::isfinite(sweep)) return Fail();
    CGeArc arc;
    if (!arc.SetCenterStartSweep({cx, cy}, {sx, sy}, ReduceTurns(sweep))) return Fail();
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcCSE(double cx, double cy, double sx, double sy, double ex, double ey, bool clockwise, int n) {
    CGeArc arc;
    if (!ArcCountOk(n) || !arc.SetCenterStartEnd({cx, cy}, {sx, sy}, {ex, ey}, clockwise)) return Fail();
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcCSL(double cx, double cy, double sx, double sy, double chord, bool flag, int n) {
    CGeArc arc;
    if (!ArcCountOk(n) || !arc.SetCenterStartChord({cx, cy}, {sx, sy}, chord, flag)) return Fail();
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcSEA(double sx, double sy, double ex, double ey, double sweep, int n) {
    CGeArc arc;
    if (!ArcCountOk(n) || !arc.SetStartEndAngle({sx, sy}, {ex, ey}, sweep)) return Fail();
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcSEB(double sx, double sy, double ex, double ey, double bulge, int n) {
    const CGePoint s{sx, sy};
    const CGePoint e{ex, ey};
    if (!ArcCountOk(n) || SamePoint(s, e) || !(std::fabs(bulge) > kMinBulge)) return Fail();
    // The arc's middle lies bulge x half the chord to the right of the chord.
    const double right = GetAngle(s, e) - kGeHalfPi;
    // With s = (0, 0), e = (2, 0) and bulge 1 the point is (1, -1), which makes a half circle. A
    // negative bulge gives a negative distance and puts the point on the left of the chord.
    const CGePoint through = GetPolarPoint(Middle(s, e), right, bulge * PointDistance(s, e) / 2.0);
    CGeArc arc;
    if (!arc.Set3Points(s, through, e)) return Fail();
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcSEL(double sx, double sy, double ex, double ey, double length, bool clockwise, int n) {
    CGeArc arc;
    if (!ArcCountOk(n) || !arc.SetStartEndLength({sx, sy}, {ex, ey}, length, clockwise)) return Fail();
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcSER(double sx, double sy, double ex, double ey, double radius, bool clockwise, int n) {
    CGeArc arc;
    if (!ArcCountOk(n) || !arc.SetStartEndRadius({sx, sy}, {ex, ey}, radius, clockwise, false)) return Fail();
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcSDAR(double sx, double sy, double direction, double sweep, double radius, int n) {
    if (!ArcCountOk(n) || sweep == 0.0 || !std::isfinite(sweep) || !(radius > 0.0)) return Fail();
    const CGePoint s{sx, sy};
    // The centre lies at a right angle to the start direction, on the left for a positive sweep
    // and on the right for a negative one. From (0, 0) in direction 0 with radius 5 and a positive
    // sweep it is (0, 5), and the arc leaves along the x axis.
    const CGePoint centre = GetPolarPoint(s, direction + (sweep > 0.0 ? kGeHalfPi : -kGeHalfPi), radius);
    CGeArc arc;
    arc.radius = radius;
    arc.start = GetAngle(centre, s);
    arc.included = ReduceTurns(sweep);
    arc.cx = centre.x;
    arc.cy = centre.y;
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArcSDE(double sx, double sy, double direction, double ex, double ey, int n) {
    CGeArc arc;
    if (!ArcCountOk(n) || !arc.SetStartDirEnd({sx, sy}, direction, {ex, ey})) return Fail();
    return AppendArc(arc, n);
}

int CPtsBuffer::AddArc3p(double x1, double y1, double x2, double y2, double x3, double y3, int n) {
    CGeArc arc;
    if (!ArcCountOk(n) || !arc.Set3Points({x1, y1}, {x2, y2}, {x3, y3})) return Fail();
    return AppendArc(arc, n);
}

namespace {

// The circle's n points from angle 0: clockwise for the sine-table counts,
// counter-clockwise for the others.
void CirclePoints(const CGeCircle& circle, int n, CGePolyline& run) {
    // The direction depends on the count alone: 64 is a power of two and runs clockwise, 48 runs
    // the other way (48 & 47 is 32, not 0). Code that relies on the winding has to allow for both.
    circle.ToVertexList(run, n, 0.0, IsTableCount(n));
}

bool CircleCountOk(int n) { return n >= kMinCircleCount && n <= kMaxCount; }

}  // namespace

int CPtsBuffer::AddCircle(double cx, double cy, double radius, int n) {
    if (!CircleCountOk(n) || !(radius > 0.0)) return Fail();
    CGePolyline run;
    CirclePoints({radius, cx, cy}, n, run);
    return AppendRun(run);
}

int CPtsBuffer::AddCircle2(double x1, double y1, double x2, double y2, int n) {
    const CGePoint p1{x1, y1};
    const CGePoint p2{x2, y2};
    // Uses the vertex tolerance and not exact equality, so that two nearly equal points do not
    // make a circle of almost no radius.
    if (!CircleCountOk(n) || VertexPointsEqual(p1, p2)) return Fail();
    const CGePoint c = Middle(p1, p2);
    CGePolyline run;
    CirclePoints({PointDistance(p1, p2) / 2.0, c.x, c.y}, n, run);
    return AppendRun(run);
}

int CPtsBuffer::AddCircle3(double x1, double y1, double x2, double y2, double x3, double y3, int reserved, int n) {
    CGeCircle circle;
    // Any reserved value other than 0 fails the call before the circle is computed.
    if (!CircleCountOk(n) || reserved != 0 || !circle.Set3Points({x1, y1}, {x2, y2}, {x3, y3})) return Fail();
    CGePolyline run;
    CirclePoints(circle, n, run);
    return AppendRun(run);
}

int CPtsBuffer::AddEllipse(double cx, double cy, double a, double b, double rotation, double start, double sweep,
                           int n) {
    if (!ArcCountOk(n)) return Fail();
    CGeEllipse ellipse;
    if (!ellipse.Set({cx, cy}, a, b, rotation, start, sweep)) return Fail();
    // A full ellipse still begins at the start angle.
    if (ellipse.IsFull()) ellipse.start = start;
    CGePolyline run;
    EllipsePoints(ellipse, n, run);
    return AppendRun(run);
}

int CPtsBuffer::AddEllipse2(double x1, double y1, double x2, double y2, int n) {
    if (!ArcCountOk(n)) return Fail();
    CGeEllipse ellipse;
    // The two points are opposite corners of the bounding box. The absolute differences let them
    // come in any order.
    if (!ellipse.Set(Middle({x1, y1}, {x2, y2}), std::fabs(x2 - x1) / 2.0, std::fabs(y2 - y1) / 2.0, 0.0, 0.0, 0.0)) {
        return Fail();
    }
    CGePolyline run;
    EllipsePoints(ellipse, n, run);
    return AppendRun(run);
}

// The outline is given about the origin: it is first turned there and then shifted to (cx, cy). In
// the other order the rotation would swing the shape away from its centre.
int CPtsBuffer::AppendOutline(const CGePoint* points, uint64_t count, double angle, double cx, double cy) {
    CGePolyline run;
    for (uint64_t i = 0; i < count; ++i) {
        CGePoint p = points[i];
        if (angle != 0.0) RotatePoint(p, {0.0, 0.0}, angle);
        run.AddVertex({p.x + cx, p.y + cy}, 0, 0.0, nullptr);
    }
    return AppendRun(run);
}

int CPtsBuffer::AddRect(double cx, double cy, double width, double height, double angle, double radius, int n) {
    if (!(width > 0.0) || !(height > 0.0)) return Fail();
    const double w = width / 2.0;
    const double h = height / 2.0;
    std::vector<CGePoint> outline;
    if (!(radius > 0.0)) {
        // Clockwise from the lower left corner. The rounded forms below begin at that corner too
        // and keep the same direction.
        outline = {{-w, -h}, {-w, h}, {w, h}, {w, -h}};
    } else {
        // Keeps the radius under half the shorter side, so neighbouring corners never meet. A 10
        // by 4 rectangle with radius 5 has w = 5 and h = 2 and gets 1.98, which leaves straight
        // pieces 0.04 long on the short sides.
        const double rr = std::min(radius, kCornerShare * std::min(w, h));
        // With too few segments for an arc each corner becomes a single slanted side, eight points
        // in all, and the call does not fail.
        if (n < kMinArcCount) {
            outline = {{rr - w, -h}, {-w, rr - h}, {-w, h - rr}, {rr - w, h},
                       {w - rr, h},  {w, h - rr},  {w, rr - h}, {w - rr, -h}};
        } else {
            // The lower left quarter from (rr, 0) to (0, rr) about (rr, rr),
            // placed at each corner in turn.
            CGeArc quarter;
            quarter.radius = rr;
            quarter.start = 3.0 * kGeHalfPi;
            quarter.included = -kGeHalfPi;
            quarter.cx = rr;
            quarter.cy = rr;
            CGePoint q[kArcMaxPoints];
            const uint64_t count = quarter.GetPoints(q, std::min(n, kMaxCount), true);
            outline.reserve(4 * count);
            for (uint64_t i = 0; i < count; ++i) outline.push_back({q[i].x - w, q[i].y - h});
            // Swapping x and y turns the quarter to the next corner and keeps the order clockwise:
            // (rr, 0) lands on (-w, h - rr) and (0, rr) on (rr - w, h). The two loops after it
            // place the upper right and lower right corners likewise.
            for (uint64_t i = 0; i < count; ++i) outline.push_back({q[i].y - w, h - q[i].x});
            for (uint64_t i = 0; i < count; ++i) outline.push_back({w - q[i].x, h - q[i].y});
            for (uint64_t i = 0; i < count; ++i) outline.push_back({w - q[i].y, q[i].x - h});
        }
    }
    return AppendOutline(outline.data(), outline.size(), angle, cx, cy);
}

int CPtsBuffer::AddRect2(double x1, double y1, double x2, double y2, double radius, int n) {
    const CGePoint c = Middle({x1, y1}, {x2, y2});
    return AddRect(c.x, c.y, std::fabs(x2 - x1), std::fabs(y2 - y1), 0.0, radius, n);
}

int CPtsBuffer::AddRect3(double x1, double y1, double x2, double y2, double height, int type, double radius, int n) {
    const CGePoint p1{x1, y1};
    const CGePoint p2{x2, y2};
    const double length = PointDistance(p1, p2);
    if (!(length > 0.0) || !(height > 0.0)) return Fail();
    const double direction = GetAngle(p1, p2);
    CGePoint centre = Middle(p1, p2);
    // The segment gives length and direction, and type says on which side of it the rectangle
    // lies. For (0, 0)-(10, 0) and height 4, type 0 moves the centre to (5, 2), type 1 leaves it
    // at (5, 0) and type 2 moves it to (5, -2); any other type centres the rectangle on the first
    // point.
    switch (type) {
        case 0: centre = GetPolarPoint(centre, direction + kGeHalfPi, height / 2.0); break;
        case 1: break;
        case 2: centre = GetPolarPoint(centre, direction - kGeHalfPi, height / 2.0); break;
        default: centre = p1; break;
    }
    return AddRect(centre.x, centre.y, length, height, direction, radius, n);
}

namespace {

// The clockwise half circle from a to b (their distance is its diameter),
// without its first point and its last two.
void AddHalfCircleInner(const CGePoint& a, const CGePoint& b, int n, std::vector<CGePoint>& out) {
    const CGePoint c = Middle(a, b);
    CGeArc half;
    half.radius = PointDistance(a, b) / 2.0;
    half.start = GetAngle(c, a);
    // Half a turn clockwise from a, which bulges outwards from a clockwise outline.
    half.included = -kGePi;
    half.cx = c.x;
    half.cy = c.y;
    CGePoint points[kArcMaxPoints];
    const uint64_t count = half.GetPoints(points, std::clamp(n, kMinArcCount, kMaxCount), true);
    // The caller stores a and b itself, so the ends are not repeated here. The bound is written as
    // i + 2 because count is unsigned and count - 2 would wrap for a short result.
    for (uint64_t i = 1; i + 2 < count; ++i) out.push_back(points[i]);
}

}  // namespace

int CPtsBuffer::AddWline(double x1, double y1, double x2, double y2, double width, int type, int round, int n) {
    if (!(width > 0.0)) return Fail();
    const CGePoint p1{x1, y1};
    const CGePoint p2{x2, y2};
    // The corners are c[0] and c[1] on the left of the line, then c[2] and c[3] back on its right,
    // which makes the outline clockwise. For (0, 0)-(10, 0) and width 2, centred, they are (0, 1),
    // (10, 1), (10, -1) and (0, -1).
    const double left = GetAngle(p1, p2) + kGeHalfPi;
    CGePoint c[4];
    switch (type) {
        case 0:
            c[0] = GetPolarPoint(p1, left, width);
            c[1] = GetPolarPoint(p2, left, width);
            c[2] = p2;
            c[3] = p1;
            break;
        case 2:
            c[0] = p1;
            c[1] = p2;
            // A negative distance along the left direction goes to the right, so one angle serves
            // both sides.
            c[2] = GetPolarPoint(p2, left, -width);
            c[3] = GetPolarPoint(p1, left, -width);
            break;
        default:
            c[0] = GetPolarPoint(p1, left, width / 2.0);
            c[1] = GetPolarPoint(p2, left, width / 2.0);
            c[2] = GetPolarPoint(p2, left, -width / 2.0);
            c[3] = GetPolarPoint(p1, left, -width / 2.0);
            break;
    }
    std::vector<CGePoint> outline{c[0], c[1]};
    // The cap at the far end belongs between c[1] and c[2], the one at the near end after c[3],
    // leading back to c[0]. Added elsewhere they would make the outline cross itself.
    if (round != 0) AddHalfCircleInner(c[1], c[2], n, outline);
    outline.push_back(c[2]);
    outline.push_back(c[3]);
    if (round != 0) AddHalfCircleInner(c[3], c[0], n, outline);
    // The points are already in drawing units, so they are passed on without turn or shift.
    return AppendOutline(outline.data(), outline.size(), 0.0, 0.0, 0.0);
}

int CPtsBuffer::Mirror(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0;
    m_points.Mirror(x1, y1, x2, y2);
    return 1;
}

void CPtsBuffer::Scale(double x0, double y0, double sx, double sy) {
    for (CGeVertex* v = m_points.GetFirst(); v; v = v->Next()) {
        v->x = (v->x - x0) * sx + x0;
        v->y = (v->y - y0) * sy + y0;
    }
}

void CPtsBuffer::Rotate(double cx, double cy, double angle) { m_points.Rotate({cx, cy}, angle); }

void CPtsBuffer::Move(double dx, double dy) {
    for (CGeVertex* v = m_points.GetFirst(); v; v = v->Next()) {
        v->x += dx;
        v->y += dy;
    }
}

// Fits a curve or rounded corners over the points and replaces the result's list with it. The
// result is built apart in out, as the source and the result may be the same buffer.
void CPtsBuffer::Interpolate(bool closed, CPtsBuffer* target, int type, int n) {
    CPtsBuffer& result = target ? *target : *this;
    CGePolyline out;
    const bool curve = type == 5 || type == 6 || type == 7 || type == 99 || type == 102;
    // Two points have no bend to smooth, and a curve needs at least two steps; in both cases the
    // points are copied as they are. This comes before the switch, so a two-point buffer is copied
    // even for an unknown type.
    if (m_points.m_count == 2 || (curve && n < 2)) {
        out.Copy(m_points);
    } else {
        switch (type) {
            // Here n is brought into 16..512, while the other fits receive it as given.
            case 0: FitBulgeArcs(m_points, out, closed, std::clamp(n, kMinArcCount, kMaxCount)); break;
            case 5: FitQuadBSpline(m_points, out, closed, n); break;
            case 6: FitCubicBSpline(m_points, out, closed, n); break;
            case 7: FitBezierChain(m_points, out, closed, n); break;
            // The natural spline takes no closed argument, so the flag has no effect on this fit.
            case 99: FitNaturalSpline(m_points, out, n); break;
            case 101: FitRoundedCorners(m_points, out, closed, n); break;
            case 102: FitLinQuadCurve(m_points, out, closed, n); break;
            default:
                // Nothing is computed: a given target keeps its points, the
                // buffer itself is left empty.
                if (!target) {
                    m_points.Clear();
                    PointsReplaced();
                }
                return;
        }
    }
    result.m_points.Copy(out);
    // The copy replaces the result's vertices, so cursors into it have to go; those into a
    // separate source buffer stay.
    result.PointsReplaced();
}

CPtsBuffer* CreatePtbuf() {
    auto* buffer = new CPtsBuffer();
    DrLiveHandles::Add(buffer, DrLiveKind::PointBuffer);
    return buffer;
}

// Checks the kind as well as the address, so a multipolygon's handle gives null here. The pointer
// is not followed before the set confirms it.
CPtsBuffer* PtbufFromHandle(const void* handle) {
    if (!DrLiveHandles::Contains(handle, DrLiveKind::PointBuffer)) return nullptr;
    return static_cast<CPtsBuffer*>(const_cast<void*>(handle));
}

bool DeletePtbuf(const void* handle) {
    CPtsBuffer* buffer = PtbufFromHandle(handle);
    if (!buffer) return false;
    delete buffer;
    return true;
}

void DeleteAllPtbufs() {
    // Each deletion changes the live set through the destructor, so the loop goes over handles
    // collected beforehand.
    for (const void* handle : CollectLiveHandles(DrLiveKind::PointBuffer)) DeletePtbuf(handle);
    g_lastAdded = 0;
    for (ReadCursor& c : g_cursors) c = {};
}

int32_t PtbufLastAdded() { return g_lastAdded; }

void SetPtbufLastAdded(int32_t count) { g_lastAdded = count; }

const CGeVertex* PtbufStep(CPtsBuffer& buffer, int cursor, int which) {
    // Any cursor number other than 0 selects the second one, which keeps the index within the
    // array.
    ReadCursor& c = g_cursors[cursor == 0 ? 0 : 1];
    const CGeVertex* v = nullptr;
    // Steps 1 and 3 go on from the stored vertex and do not consult buffer, so the owner stays the
    // one recorded with that vertex. Deleting that owner then still clears the cursor.
    CPtsBuffer* owner = c.owner;
    switch (which) {
        case 0:
            v = buffer.m_points.GetFirst();
            owner = &buffer;
            break;
        case 2:
            v = buffer.m_points.GetLast();
            owner = &buffer;
            break;
        case 1: v = c.vertex ? c.vertex->Next() : nullptr; break;
        case 3: v = c.vertex ? c.vertex->Prev() : nullptr; break;
        default: c = {}; return nullptr;
    }
    // A step past either end returns null but leaves the cursor where it was. After the last point
    // has been read and a further step gave null, stepping back returns the point before the last.
    if (v) c = {owner, v};
    return v;
}
