#include "edit/join/PolylineOffset.h"

#include <cmath>
#include <vector>

#include "database/entity/DrDbBlock.h"
#include "edit/join/JoinSupport.h"
#include "entities/DrEntitiesHooks.h"
#include "entities/basic/DrDbPolyline.h"
#include "database/undo/DrEntReport.h"
#include "entities/create/DrBlockCreate.h"
#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "geometry/IntersectBuffer.h"

using join_detail::RecordingPause;

namespace {

// Offset segments are lengthened at inner ends by this many distances.
constexpr double kExtendFactor = 100.0;
// Arc sweeps and join angles at or below this give no bulge.
constexpr double kMinSweep = 1e-4;
constexpr double kMitreCap = 10.0;
constexpr double kMitreLimit = 100.0;
// Offset circles whose centres and radii agree this closely are one circle.
constexpr double kSameCircle = 1e-9;

double Normalized(double a) {
    a = std::fmod(a, kGeTwoPi);
    if (a < 0.0) a += kGeTwoPi;
    return a;
}

bool SamePoint(const CGePoint& a, const CGePoint& b) { return a.x == b.x && a.y == b.y; }

// One offset piece per segment that yields one.
struct COffObject {
    CGePoint startPoint;
    double startZ = 0.0;
    CGePoint endPoint;
    double endZ = 0.0;
    CGePoint joint;
    bool hasJoint = false;
    bool straight = true;
    CGeCircle circle;   // arcs: the circle the offset arc lies on
    CGeArc arc;         // arcs: the offset arc
    CGeLine extended;   // straight: the offset segment lengthened at inner ends
    CGeLine segment;    // straight: the offset segment

    CGePoint OnCircleToward(const CGePoint& p) const {
        return GetPolarPoint(circle.GetCenter(), GetAngle(circle.GetCenter(), p), circle.radius);
    }
};

struct OutVertex {
    CGePoint p;
    double bulge = 0.0;
    double z = 0.0;
};

// The bulge of the vertex that starts an offset arc, running on the piece's
// circle up to target.
void SetArcBulge(std::vector<OutVertex>& out, const COffObject& piece, const CGePoint& target) {
    if (out.empty()) return;
    OutVertex& from = out.back();
    const CGePoint c = piece.circle.GetCenter();
    const bool ccw = piece.arc.included >= 0.0;
    const double toTarget = GetAngle(c, target);
    const double toFrom = GetAngle(c, from.p);
    const double delta = Normalized(ccw ? toTarget - toFrom : toFrom - toTarget);
    if (delta > kMinSweep) from.bulge = std::tan((ccw ? delta : -delta) / 4.0);
}

// The bulge of a round join about w from a to b.
double RoundJoinBulge(const COffObject& p, const COffObject& q, const CGePoint& w, const CGePoint& a,
                      const CGePoint& b) {
    bool k;
    if (p.straight) {
        k = q.arc.included >= 0.0;
    } else if (q.straight) {
        k = p.arc.included >= 0.0;
    } else {
        k = p.arc.included >= 0.0;
        const double between = PointDistance(p.circle.GetCenter(), q.circle.GetCenter());
        if (p.circle.radius + q.circle.radius > between && p.circle.radius > q.circle.radius) k = !k;
    }
    const double toA = GetAngle(w, a);
    const double toB = GetAngle(w, b);
    const double delta = Normalized(k ? toA - toB : toB - toA);
    if (!(PointDistance(w, a) > 0.0) || !(delta > kMinSweep)) return 0.0;
    return std::tan((k ? -delta : delta) / 4.0);
}

bool SameCircle(const CGeCircle& a, const CGeCircle& b) {
    return std::fabs(a.cx - b.cx) <= kSameCircle && std::fabs(a.cy - b.cy) <= kSameCircle &&
           std::fabs(a.radius - b.radius) <= kSameCircle;
}

// The points where the offsets of p and q meet (at least one of them an arc).
std::vector<CGePoint> MeetingPoints(const COffObject& p, const COffObject& q, const CGePoint& w) {
    CGePoint two[2];
    int n = 0;
    if (p.straight) {
        n = p.extended.IntersectCircle(q.circle, 0, two, kOffsetTangency);
    } else if (q.straight) {
        n = q.extended.IntersectCircle(p.circle, 0, two, kOffsetTangency);
    } else if (SameCircle(p.circle, q.circle)) {
        // Two arcs of one circle continue each other where they meet.
        return {p.OnCircleToward(w)};
    } else {
        n = p.circle.IntersectCircle(q.circle, kOffsetTangency);
        const CGeIntersectBuffer& buffer = IntersectBuffer();
        for (int i = 0; i < n && i < 2; ++i) two[i] = buffer.points[i];
    }
    return std::vector<CGePoint>(two, two + (n < 2 ? n : 2));
}

CGePoint Nearest(const std::vector<CGePoint>& points, const CGePoint& w) {
    CGePoint best = points.front();
    for (const CGePoint& p : points)
        if (PointDistance(p, w) < PointDistance(best, w)) best = p;
    return best;
}

// Deletes vertices where the path turns back on itself; a polyline keeps at
// least 3 vertices. A deletion changes only its two neighbours, so the walk
// goes on from the previous vertex (from the first one when the last vertex
// of a closed path went), which finds what a walk from the first would.
void RemoveSpikes(std::vector<OutVertex>& out, bool closed) {
    const double limit = kGePi - kOffsetSpikeAngle;
    size_t i = 0;
    while (out.size() >= 3 && i < out.size()) {
        const size_t n = out.size();
        if (!closed && (i == 0 || i + 1 == n)) {
            ++i;
            continue;
        }
        const CGePoint& prev = out[i == 0 ? n - 1 : i - 1].p;
        const CGePoint& next = out[i + 1 == n ? 0 : i + 1].p;
        const double d = Normalized(GetAngle(out[i].p, prev) - GetAngle(out[i].p, next));
        if (!(std::fabs(kGePi - d) > limit)) {
            ++i;
            continue;
        }
        out.erase(out.begin() + std::ptrdiff_t(i));
        i = (closed && i + 1 == n) || i == 0 ? 0 : i - 1;
    }
}

// The polyline flags the copy takes: chamfer, constant width, the fit
// spline's end vectors and, when asked, the common corner radius.
void CopyPolylineFlags(DrDbPolyline& made, const DrDbPolyline& source, bool commonRadius) {
    const uint32_t f = source.GetPlineFlags();
    if (f & kPlineChamfer) made.SetChamfer(true);
    if (f & kPlineConstWidth) made.SetConstantWidth(source.GetConstantWidth());
    if (f & kPlineStartVector) {
        made.SetHasStartVector(true);
        made.SetStartVectorAngle(source.GetStartVectorAngle());
    }
    if (f & kPlineEndVector) {
        made.SetHasEndVector(true);
        made.SetEndVectorAngle(source.GetEndVectorAngle());
    }
    if (commonRadius && (f & kPlineCommonRadius)) {
        made.SetCommonRadius(source.GetCommonRadius());
        made.SetHasCommonRadius(true);
    }
}

// A new polyline in the source's block, still being built, with recording
// off while its vertices go in.
class NewOffsetPolyline {
public:
    NewOffsetPolyline(DrDbPolyline& source, int32_t fitKind)
        : m_source(source), m_block(source.GetBlock()), m_pause(*m_block) {
        m_made = NewPolyline(m_block, fitKind, source.IsClosed(), nullptr);
    }
    DrDbPolyline* Get() const { return m_made; }

    // Ends the build: common properties, regeneration and the report.
    DrDbPolyline* Finish(bool commonRadius, int& count, DrDbEntity*& made) {
        m_made->SetBuilding(false);
        m_made->CopyBaseFrom(m_source, true, true);
        CopyPolylineFlags(*m_made, m_source, commonRadius);
        m_made->Regen();
        m_pause.Restore();
        ReportEntityAdded(*m_made);
        count = 1;
        made = m_made;
        return m_made;
    }

private:
    DrDbPolyline& m_source;
    DrDbBlock* m_block;
    RecordingPause m_pause;
    DrDbPolyline* m_made = nullptr;
};

// The pieces of the segments from first to last (and the closing one).
std::vector<COffObject> MakePieces(const std::vector<const DrVertex*>& v, bool closed, double d) {
    const size_t n = v.size();
    const size_t segments = closed ? n : n - 1;
    const double extend = kExtendFactor * std::fabs(d);
    std::vector<COffObject> pieces;
    for (size_t i = 0; i < segments; ++i) {
        const DrVertex& a = *v[i];
        const DrVertex& b = *v[(i + 1) % n];
        const CGePoint pa = a.GetPoint(), pb = b.GetPoint();
        // A segment without length gives no piece: its direction is undefined.
        if (SamePoint(pa, pb)) continue;
        COffObject piece;
        piece.startPoint = pa;
        piece.startZ = a.z;
        piece.endPoint = pb;
        piece.endZ = b.z;
        CGeArc arc;
        // A bulge too small to make an arc is drawn straight, and so offset.
        if (a.arc != 0.0 && arc.SetStartEndBulge(pa, a.arc, pb)) {
            const double r = a.arc > 0.0 ? arc.radius + d : arc.radius - d;
            if (!(r > 0.0)) continue;
            piece.straight = false;
            piece.circle = {r, arc.cx, arc.cy};
            piece.arc = arc;
            piece.arc.radius = r;
        } else {
            const double phi = GetAngle(pa, pb);
            const CGePoint s = GetPolarPoint(pa, phi - kGeHalfPi, d);
            const CGePoint e = GetPolarPoint(pb, phi - kGeHalfPi, d);
            piece.segment = {s.x, s.y, e.x, e.y};
            piece.extended = piece.segment;
            const bool atStart = closed || i > 0;
            const bool atEnd = closed || i + 1 < segments;
            piece.extended.Extend(atStart ? extend : 0.0, atEnd ? extend : 0.0);
        }
        pieces.push_back(piece);
    }
    return pieces;
}

// Mitred vertex positions of the smoothed and round-vertex kinds: the rule of
// the kernel's list offset, kept vertex for vertex here (a kernel list may
// drop repeated points, and each vertex takes its own values along).
CGePoint MovedVertex(const std::vector<CGePoint>& pts, size_t i, bool closed, double d) {
    const size_t n = pts.size();
    const CGePoint& v = pts[i];
    const bool hasPrev = i > 0 || closed;
    const bool hasNext = i + 1 < n || closed;
    const CGePoint& p = pts[i == 0 ? n - 1 : i - 1];
    const CGePoint& q = pts[i + 1 == n ? 0 : i + 1];
    double phi;
    if (hasPrev && hasNext) {
        const double an = GetAngle(v, q);
        const double ap = GetAngle(v, p);
        const double t = Normalized(ap - an) / 2.0;
        const double c = std::cos(std::fabs(t - kGeHalfPi));
        const double w = c != 0.0 ? 1.0 / c : 0.0;
        if (c != 0.0 && w <= kMitreLimit) {
            const double m = (w <= kMitreCap ? w : kMitreCap) * d;
            return {v.x - m * std::cos(an + t), v.y - m * std::sin(an + t)};
        }
        phi = GetAngle(p, v);
    } else {
        phi = hasPrev ? GetAngle(p, v) : GetAngle(v, q);
    }
    return GetPolarPoint(v, phi - kGeHalfPi, d);
}

std::vector<CGePoint> PointsOf(const DrDbPolyline& pl) {
    std::vector<CGePoint> pts;
    for (DrVertex* v = pl.GetFirstVertex(); v; v = v->Next()) pts.push_back(v->GetPoint());
    return pts;
}

void AppendMoved(DrDbPolyline& made, const DrVertex& from, const CGePoint& p, double arc) {
    DrVertex copy(&made, p, arc, from.startWidth, from.endWidth);
    copy.flags = from.flags;
    copy.z = from.z;
    made.AppendVertexCopy(copy);
}

}  // namespace

void RegisterPolylineOffset() { EntitiesHooks().polylineOffset = &OffsetPolyline; }

bool OffsetPolyline(DrDbPolyline& pl, double d, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    if (pl.IsLocked() || pl.GetVertexCount() < 2 || !pl.GetBlock() || !std::isfinite(d)) return false;
    switch (pl.GetFitKind()) {
    case kPlineFitBulge: return OffsetBulged(pl, pl.GetFirstVertex(), pl.GetLastVertex(), d, count, made);
    case kPlineFitRound: return OffsetRounded(pl, d, count, made);
    default: return OffsetFitted(pl, d, count, made);
    }
}

bool OffsetBulged(DrDbPolyline& pl, const DrVertex* first, const DrVertex* last, double d, int& count,
                  DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    std::vector<const DrVertex*> v;
    for (const DrVertex* p = first; p; p = p->Next()) {
        v.push_back(p);
        if (p == last) break;
    }
    if (v.size() < 2 || !pl.GetBlock()) return false;
    const bool closed = pl.IsClosed() && first == pl.GetFirstVertex() && last == pl.GetLastVertex();
    std::vector<COffObject> pieces = MakePieces(v, closed, d);
    if (pieces.empty()) return true;

    std::vector<OutVertex> out;
    if (!closed) {
        const COffObject& p0 = pieces.front();
        out.push_back({p0.straight ? p0.extended.Start() : p0.OnCircleToward(p0.startPoint), 0.0, p0.startZ});
    }
    const size_t m = pieces.size();
    const size_t pairs = closed ? m : m - 1;
    for (size_t k = 0; k < pairs; ++k) {
        COffObject& p = pieces[k];
        const COffObject& q = pieces[(k + 1) % m];
        const CGePoint w = p.endPoint;
        if (p.straight && q.straight) {
            CGePoint j;
            if (!IntersectSegments(p.extended, q.extended, j, kGeBothLimited)) {
                // Parallel pieces of one vertex continue each other; across a
                // dropped piece there is no joint.
                if (!SamePoint(w, q.startPoint)) continue;
                j = p.segment.End();
            }
            out.push_back({j, 0.0, p.endZ});
            p.joint = j;
            p.hasJoint = true;
            continue;
        }
        const std::vector<CGePoint> hits = MeetingPoints(p, q, w);
        if (!hits.empty()) {
            const CGePoint j = Nearest(hits, w);
            if (!p.straight) SetArcBulge(out, p, j);
            out.push_back({j, 0.0, p.endZ});
            p.joint = j;
        } else {
            const CGePoint a = p.straight ? p.segment.End() : p.OnCircleToward(w);
            const CGePoint b = q.straight ? q.segment.Start() : q.OnCircleToward(w);
            if (!p.straight) SetArcBulge(out, p, a);
            out.push_back({a, RoundJoinBulge(p, q, w, a, b), p.endZ});
            out.push_back({b, 0.0, p.endZ});
            p.joint = b;
        }
        p.hasJoint = true;
    }
    if (!closed) {
        const COffObject& e = pieces.back();
        const CGePoint end = e.straight ? e.extended.End() : e.OnCircleToward(e.endPoint);
        if (!e.straight) SetArcBulge(out, e, end);
        out.push_back({end, 0.0, e.endZ});
    } else if (!pieces.front().straight && pieces.front().hasJoint) {
        SetArcBulge(out, pieces.front(), pieces.front().joint);
    }
    RemoveSpikes(out, closed);

    NewOffsetPolyline build(pl, kPlineFitBulge);
    DrDbPolyline* result = build.Get();
    if (!result) return false;
    for (const OutVertex& o : out) {
        DrVertex* added = result->AddVertex(o.p, o.bulge, 0.0, 0.0);
        if (added) added->z = o.z;
    }
    if (result->GetVertexCount() < 2) result->SetClosed(false);
    build.Finish(true, count, made);
    return true;
}

bool OffsetFitted(DrDbPolyline& pl, double d, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    if (!pl.GetBlock()) return false;
    const std::vector<CGePoint> pts = PointsOf(pl);
    NewOffsetPolyline build(pl, pl.GetFitKind());
    DrDbPolyline* result = build.Get();
    if (!result) return false;
    size_t i = 0;
    for (DrVertex* v = pl.GetFirstVertex(); v; v = v->Next(), ++i)
        AppendMoved(*result, *v, MovedVertex(pts, i, pl.IsClosed(), d), v->arc);
    build.Finish(true, count, made);
    return true;
}

bool OffsetRounded(DrDbPolyline& pl, double d, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    if (!pl.GetBlock()) return false;
    const std::vector<CGePoint> pts = PointsOf(pl);
    const size_t n = pts.size();
    const bool closed = pl.IsClosed();
    // The source keeps its shared-radius flag: its vertices already hold the
    // shared radius, which the copy takes vertex by vertex.
    NewOffsetPolyline build(pl, kPlineFitRound);
    DrDbPolyline* result = build.Get();
    if (!result) return false;
    size_t i = 0;
    for (DrVertex* v = pl.GetFirstVertex(); v; v = v->Next(), ++i) {
        double rho = v->arc;
        const bool inner = (i > 0 || closed) && (i + 1 < n || closed);
        if (inner && rho != 0.0) {
            const CGePoint& p = pts[i == 0 ? n - 1 : i - 1];
            const CGePoint& q = pts[i + 1 == n ? 0 : i + 1];
            const double turn = Normalized(GetAngle(pts[i], p) - GetAngle(pts[i], q));
            rho = turn < kGePi ? rho + d : rho - d;
            if (rho < 0.0) rho = 0.0;
        }
        AppendMoved(*result, *v, MovedVertex(pts, i, closed, d), rho);
    }
    build.Finish(false, count, made);
    return true;
}
