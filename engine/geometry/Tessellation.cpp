// The polyline tessellators and the segment-count rules.
#include "geometry/Tessellation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/CGeArc.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/CurveFit.h"
#include "geometry/GeAngle.h"
#include "geometry/GeFillet.h"
#include "geometry/TessBuffer.h"

namespace {

// Kind 6 refuses a piece whose points would bring the buffer to this count.
constexpr uint64_t kCubicPieceLimit = 63990;
// Default counts for a negative explicit count with a negative step.
constexpr uint64_t kFineSplineSteps = 50;
constexpr int kFineArcCount = 512;
// Kind 102 leaves out pieces of this many steps or more.
constexpr uint64_t kLinQuadStepLimit = 150;
// Kind 102 drops a piece start this close to the last point written.
constexpr double kLinQuadJoinTolerance = 1e-5;
// Distance of the guide points that carry a fit spline's end tangents.
constexpr double kTangentGuide = 1e-4;

CGePoint Mid(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

CGePoint QuadAt(const CGePoint& p0, const CGePoint& c, const CGePoint& p2, double t) {
    const double u = 1.0 - t;
    return {u * u * p0.x + 2.0 * t * u * c.x + t * t * p2.x, u * u * p0.y + 2.0 * t * u * c.y + t * t * p2.y};
}

// Steps of a spline piece by its size on screen in pixels.
uint64_t SplineStepsForPixels(uint64_t pixels) {
    if (pixels <= 30) return 3;
    if (pixels <= 100) return 5;
    if (pixels <= 250) return 10;
    if (pixels <= 500) return 20;
    if (pixels <= 1000) return 30;
    return 50;
}

// Points per full turn of an arc by its radius on screen in pixels.
int ArcCountForPixels(uint64_t pixels) {
    if (pixels <= 20) return 16;
    if (pixels <= 60) return 32;
    if (pixels <= 180) return 64;
    if (pixels <= 500) return 128;
    if (pixels <= 1200) return 256;
    return 512;
}

// CGeArc::GetPoints takes any count outside its table as 64; larger counts than
// an int holds are outside it too.
int ArcCountArgument(uint64_t n) { return n > static_cast<uint64_t>(kFineArcCount) ? 0 : static_cast<int>(n); }

// The count rule shared by the kinds: an explicit count above 0, the
// resolution for 0, and for a negative count the resolution at step 0 or
// fineCount at a negative step. False when the count goes by screen size
// (negative count, positive step).
bool FixedCount(int32_t explicitCount, double step, uint64_t resolution, uint64_t fineCount, uint64_t& n) {
    if (explicitCount > 0) {
        n = static_cast<uint64_t>(explicitCount);
    } else if (explicitCount == 0 || step == 0.0) {
        n = resolution;
    } else if (step < 0.0) {
        n = fineCount;
    } else {
        return false;
    }
    return true;
}

// Writes into the tessellation buffer; a run that does not fit is left out
// whole.
class TessWriter {
public:
    TessWriter() : m_buffer(TessBuffer()) { m_buffer.count = 0; }

    uint64_t& Count() { return m_buffer.count; }
    CGePoint* Points() { return m_buffer.points; }
    bool Fits(uint64_t k, uint64_t limit = CGeTessBuffer::kCapacity) const {
        return m_buffer.count <= limit && k <= limit - m_buffer.count;
    }
    bool Push(const CGePoint& p) { return PushRun(&p, 1); }
    bool PushRun(const CGePoint* p, uint64_t k, uint64_t limit = CGeTessBuffer::kCapacity) {
        if (!Fits(k, limit)) return false;
        std::copy(p, p + k, m_buffer.points + m_buffer.count);
        m_buffer.count += k;
        return true;
    }
    const CGePoint* Last() const { return m_buffer.count ? &m_buffer.points[m_buffer.count - 1] : nullptr; }

private:
    CGeTessBuffer& m_buffer;
};

// The walk over the polyline's vertex items, with wrap-around neighbours.
class VertexWalk {
public:
    explicit VertexWalk(const CGeTessPolyline& pl)
        : m_pl(pl), m_head(pl.vertices ? pl.vertices->GetHead() : nullptr),
          m_tail(pl.vertices ? pl.vertices->GetTail() : nullptr), m_closed(pl.IsClosed()) {}

    const CWvObject* First() const { return m_head; }
    const CWvObject* Last() const { return m_tail; }
    const CWvObject* Next(const CWvObject* item) const { return item->m_next ? item->m_next : (m_closed ? m_head : nullptr); }
    const CWvObject* Prev(const CWvObject* item) const { return item->m_prev ? item->m_prev : (m_closed ? m_tail : nullptr); }
    CGeTessVertex Read(const CWvObject* item) const { return m_pl.read(*item); }
    CGePoint Point(const CWvObject* item) const {
        const CGeTessVertex v = Read(item);
        return {v.x, v.y};
    }
    bool Closed() const { return m_closed; }
    bool Valid() const { return m_head && m_pl.read; }
    uint64_t Count() const {
        uint64_t n = 0;
        for (const CWvObject* item = m_head; item; item = item->m_next) ++n;
        return n;
    }

private:
    const CGeTessPolyline& m_pl;
    const CWvObject* m_head;
    const CWvObject* m_tail;
    bool m_closed;
};

}  // namespace

CGeTessVertex ReadGeVertex(const CWvObject& item) {
    const auto& v = static_cast<const CGeVertex&>(item);
    return {v.x, v.y, v.value};
}

uint64_t& LastBezierCount() {
    static uint64_t count = 0;
    return count;
}

void ResetTessellationState() {
    TessBuffer().count = 0;
    LastBezierCount() = 0;
}

uint64_t GetCurveSegmentCount(int pointCount, const CGePoint& p0, const CGePoint& p1, const CGePoint& p2,
                              const CGePoint& p3, const CGeInsXform* chain, int32_t explicitCount, double step,
                              int32_t defaultCount) {
    const uint64_t fallback = defaultCount > 0 ? static_cast<uint64_t>(defaultCount) : 0;
    uint64_t n = 0;
    if (explicitCount > 0) {
        n = static_cast<uint64_t>(explicitCount);
    } else if (explicitCount == 0 || step == 0.0) {
        n = fallback;
    } else if (step < 0.0) {
        return LastBezierCount();
    } else {
        double length = PointDistance(p0, p1) + PointDistance(p1, p2);
        if (pointCount == 4) length += PointDistance(p2, p3);
        n = SplineStepsForPixels(GetSegmentCount(length, chain, step));
    }
    LastBezierCount() = n;
    return n;
}

void TessellateBulgePolyline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount, double step,
                             const CGeRect* view) {
    TessWriter out;
    const VertexWalk walk(pl);
    if (!walk.Valid()) return;
    CGePoint scratch[kArcMaxPoints];
    for (const CWvObject* item = walk.First(); item; item = item->m_next) {
        const CGeTessVertex v = walk.Read(item);
        if (!out.Push({v.x, v.y}) || out.Count() >= kTessVertexLimit) break;
        const CWvObject* nextItem = walk.Next(item);
        if (!nextItem) break;
        if (v.value == 0.0) continue;
        CGeArc arc;
        if (!arc.SetStartEndBulge({v.x, v.y}, v.value, walk.Point(nextItem))) continue;
        // Arcs outside the painted view stay chords, but only while painting.
        if (view && !chain && step > 0.0) {
            CGeRect extents;
            arc.GetExtents(extents);
            if (!extents.Overlaps(*view)) continue;
        }
        uint64_t n = 0;
        if (!FixedCount(explicitCount, step, pl.circleResolution, kFineArcCount, n)) {
            const uint64_t pixels = GetSegmentCount(arc.radius, chain, step);
            n = pixels <= 1 ? 0 : pixels <= 4 ? 1 : static_cast<uint64_t>(ArcCountForPixels(pixels));
        }
        if (n == 0) continue;
        if (n == 1) {
            const CGePoint middle = GetPolarPoint(arc.GetCenter(), arc.start + arc.included / 2.0, arc.radius);
            out.PushRun(&middle, 1, kTessVertexLimit);
            continue;
        }
        const uint64_t m = arc.GetPoints(scratch, ArcCountArgument(n), true);
        if (m >= 3) out.PushRun(scratch + 1, m - 2, kTessVertexLimit);
    }
}

void TessellateQuadBSpline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                           double step) {
    TessWriter out;
    const VertexWalk walk(pl);
    if (!walk.Valid()) return;
    for (const CWvObject* item = walk.First(); item; item = item->m_next) {
        const CWvObject* prevItem = walk.Prev(item);
        const CWvObject* nextItem = walk.Next(item);
        if (!prevItem || !nextItem) continue;
        const CGePoint v = walk.Point(item);
        const CGePoint prev = walk.Point(prevItem);
        const CGePoint next = walk.Point(nextItem);
        const CGePoint s = !walk.Closed() && prevItem == walk.First() ? prev : Mid(prev, v);
        const CGePoint e = !walk.Closed() && nextItem == walk.Last() ? next : Mid(v, next);
        uint64_t n = 0;
        if (!FixedCount(explicitCount, step, pl.splineResolution, kFineSplineSteps, n)) {
            const uint64_t pixels = GetSegmentCount(PointDistance(s, e), chain, step);
            n = pixels < 6 ? 0 : SplineStepsForPixels(pixels);
        }
        if (!out.Fits(n, kBezierSampleLimit)) continue;
        CGePoint* points = out.Points();
        uint64_t& count = out.Count();
        points[count++] = s;
        for (uint64_t i = 1; i < n; ++i) points[count++] = QuadAt(s, v, e, static_cast<double>(i) / static_cast<double>(n));
    }
    if (!walk.Closed()) out.Push(walk.Point(walk.Last()));
}

void TessellateCubicBSpline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                            double step) {
    TessWriter out;
    const VertexWalk walk(pl);
    if (!walk.Valid()) return;
    if (!walk.Closed() && walk.Count() == 2) {
        out.Push(walk.Point(walk.First()));
        out.Push(walk.Point(walk.Last()));
        return;
    }
    for (const CWvObject* item = walk.First(); item; item = item->m_next) {
        const CGePoint v = walk.Point(item);
        if (!walk.Closed() && item == walk.First()) out.Push(v);
        if (!walk.Closed() && item == walk.Last()) {
            out.Push(v);
            break;
        }
        const CWvObject* prevItem = walk.Prev(item);
        const CWvObject* nextItem = walk.Next(item);
        const CWvObject* next2Item = nextItem ? walk.Next(nextItem) : nullptr;
        const CGePoint p0 = prevItem ? walk.Point(prevItem) : v;
        const CGePoint p2 = nextItem ? walk.Point(nextItem) : v;
        const CGePoint p3 = next2Item ? walk.Point(next2Item) : p2;
        uint64_t n = 0;
        if (!FixedCount(explicitCount, step, pl.splineResolution, kFineSplineSteps, n)) {
            n = SplineStepsForPixels(GetSegmentCount(PointDistance(v, p2), chain, step));
        }
        if (n > kCubicPieceLimit) continue;
        CubicBSplinePieceToArray(p0, v, p2, p3, static_cast<int>(n), out.Points(), out.Count(), kCubicPieceLimit);
    }
}

void TessellateBezierPolyline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                              double step) {
    TessWriter out;
    const VertexWalk walk(pl);
    if (!walk.Valid()) return;
    const int32_t resolution = static_cast<int32_t>(std::min<uint32_t>(pl.splineResolution, INT32_MAX));
    const CGePoint first = walk.Point(walk.First());
    const CWvObject* a = walk.First();
    while (a) {
        const CGePoint pa = walk.Point(a);
        out.Push(pa);
        const CWvObject* b = a->m_next;
        if (!b) break;
        const CGePoint pb = walk.Point(b);
        const CWvObject* c = b->m_next;
        if (!c) {
            if (!walk.Closed()) {
                out.Push(pb);
            } else {
                const uint64_t n = GetCurveSegmentCount(3, pa, pb, first, first, chain, explicitCount, step, resolution);
                AppendQuadraticBezierPoints(pa, pb, first, n, out.Count());
            }
            break;
        }
        const CGePoint pc = walk.Point(c);
        const CWvObject* d = c->m_next;
        if (!d) {
            if (!walk.Closed()) {
                const uint64_t n = GetCurveSegmentCount(3, pa, pb, pc, pc, chain, explicitCount, step, resolution);
                AppendQuadraticBezierPoints(pa, pb, pc, n, out.Count());
                out.Push(pc);
            } else {
                const uint64_t n = GetCurveSegmentCount(4, pa, pb, pc, first, chain, explicitCount, step, resolution);
                AppendCubicBezierPoints(pa, pb, pc, first, n, out.Count());
            }
            break;
        }
        const CGePoint pd = walk.Point(d);
        const uint64_t n = GetCurveSegmentCount(4, pa, pb, pc, pd, chain, explicitCount, step, resolution);
        AppendCubicBezierPoints(pa, pb, pc, pd, n, out.Count());
        a = d;
    }
}

void TessellateFitSpline(const CGeTessPolyline& pl, int32_t explicitCount, double step) {
    TessWriter out;
    const VertexWalk walk(pl);
    if (!walk.Valid() || walk.Count() <= 2) return;
    static std::vector<CGePoint> points;  // reused scratch of the guide and fit points
    points.clear();
    const CGePoint first = walk.Point(walk.First());
    if (pl.flags & kGePlineStartTangent) points.push_back(GetPolarPoint(first, pl.startTangent, -kTangentGuide));
    for (const CWvObject* item = walk.First(); item; item = item->m_next) points.push_back(walk.Point(item));
    if (walk.Closed()) points.push_back(first);
    const bool endGuide = walk.Closed() ? (pl.flags & kGePlineStartTangent) != 0 : (pl.flags & kGePlineEndTangent) != 0;
    if (endGuide) {
        const double angle = walk.Closed() ? pl.startTangent : pl.endTangent;
        points.push_back(GetPolarPoint(points.back(), angle, kTangentGuide));
    }
    uint64_t n = 0;
    if (explicitCount > 0) {
        n = static_cast<uint64_t>(explicitCount);
    } else if (explicitCount < 0 && step < 0.0) {
        n = kFineSplineSteps;
    } else {
        n = pl.splineResolution;
    }
    if (n > kSplineStepLimit) return;
    NaturalSplinePointsToBuffer(points.data(), points.size(), static_cast<int>(n), out.Count());
}

void TessellateRoundedPolyline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                               double step) {
    TessWriter out;
    const VertexWalk walk(pl);
    if (!walk.Valid()) return;
    const bool chamfer = (pl.flags & kGePlineChamfer) != 0;
    CGePoint scratch[kArcMaxPoints];
    for (const CWvObject* item = walk.First(); item; item = item->m_next) {
        const CGeTessVertex v = walk.Read(item);
        const CGePoint p{v.x, v.y};
        const CWvObject* prevItem = walk.Prev(item);
        const CWvObject* nextItem = walk.Next(item);
        CGePoint t[2];
        double bulge = 0.0;
        if (!prevItem || !nextItem ||
            !ComputeCornerFillet(walk.Point(prevItem), p, walk.Point(nextItem), v.value, t[0], t[1], &bulge,
                                 nullptr)) {
            out.Push(p);
            continue;
        }
        if (chamfer) {
            out.PushRun(t, 2);
            continue;
        }
        const double chord = PointDistance(t[0], t[1]);
        CGeArc arc;
        if (!(chord > 0.0 && std::fabs(bulge) > 0.001) ||
            !arc.Set3Points(t[0], GetPolarPoint(Mid(t[0], t[1]), GetAngle(t[0], t[1]) - kGeHalfPi, chord / 2.0 * bulge),
                            t[1])) {
            // A corner without an arc of its own keeps its vertex.
            out.Push(p);
            continue;
        }
        uint64_t n = 0;
        if (!FixedCount(explicitCount, step, pl.circleResolution, kFineArcCount, n)) {
            const uint64_t pixels = GetSegmentCount(arc.radius, chain, step);
            n = pixels < 6 ? 0 : static_cast<uint64_t>(ArcCountForPixels(pixels));
        }
        if (n == 0) {
            out.Push(p);
            continue;
        }
        const uint64_t m = arc.GetPoints(scratch, ArcCountArgument(n), true);
        if (m >= 3) out.PushRun(scratch, m);
    }
}

void TessellateLinQuadCurve(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount,
                            double step) {
    TessWriter out;
    const VertexWalk walk(pl);
    if (!walk.Valid()) return;
    CGePoint piece[kLinQuadStepLimit];
    for (const CWvObject* item = walk.First(); item; item = item->m_next) {
        const CGeTessVertex v = walk.Read(item);
        const CGePoint p{v.x, v.y};
        const CWvObject* prevItem = walk.Prev(item);
        const CWvObject* nextItem = walk.Next(item);
        if (v.value == 0.0 || !prevItem || !nextItem ||
            (!walk.Closed() && (item == walk.First() || item == walk.Last()))) {
            out.Push(p);
            continue;
        }
        const CGeTessVertex prev = walk.Read(prevItem);
        const CGeTessVertex next = walk.Read(nextItem);
        const CGePoint pp{prev.x, prev.y};
        const CGePoint pn{next.x, next.y};
        CGePoint s = Mid(pp, p);
        if (prev.value == 0.0 || (!walk.Closed() && prevItem == walk.First())) s = pp;
        CGePoint e = Mid(p, pn);
        if (next.value == 0.0 || (!walk.Closed() && nextItem == walk.Last())) e = pn;
        uint64_t n = 0;
        if (!FixedCount(explicitCount, step, pl.splineResolution, kFineSplineSteps, n)) {
            const uint64_t pixels = GetSegmentCount(PointDistance(s, e), chain, step);
            n = pixels < 6 ? 0 : SplineStepsForPixels(pixels);
        }
        if (n == 0 || n >= kLinQuadStepLimit) continue;
        uint64_t k = 0;
        const CGePoint* last = out.Last();
        if (!last || !IsPointNear(*last, s, kLinQuadJoinTolerance)) piece[k++] = s;
        for (uint64_t i = 1; i < n; ++i) piece[k++] = QuadAt(s, p, e, static_cast<double>(i) / static_cast<double>(n));
        out.PushRun(piece, k);
    }
}

bool TessellatePolyline(const CGeTessPolyline& pl, const CGeInsXform* chain, int32_t explicitCount, double step,
                        const CGeRect* view) {
    switch (pl.fitKind) {
    case kGeFitBulge: TessellateBulgePolyline(pl, chain, explicitCount, step, view); return true;
    case kGeFitQuadBSpline: TessellateQuadBSpline(pl, chain, explicitCount, step); return true;
    case kGeFitCubicBSpline: TessellateCubicBSpline(pl, chain, explicitCount, step); return true;
    case kGeFitBezier: TessellateBezierPolyline(pl, chain, explicitCount, step); return true;
    case kGeFitSpline: TessellateFitSpline(pl, explicitCount, step); return true;
    case kGeFitRounded: TessellateRoundedPolyline(pl, chain, explicitCount, step); return true;
    case kGeFitLinQuad: TessellateLinQuadCurve(pl, chain, explicitCount, step); return true;
    default: TessBuffer().count = 0; return false;
    }
}

void GetTessellatedVertexList(const CGeTessPolyline& pl, CGePolyline& target, bool fullPrecision,
                              bool closeExplicitly) {
    if (!TessellatePolyline(pl, nullptr, fullPrecision ? -1 : 0, -1.0)) return;
    CGeTessBuffer& buffer = TessBuffer();
    const uint64_t n = buffer.count;
    bool close = pl.IsClosed();
    if (n > 0 && close && closeExplicitly) {
        close = false;
        if (n < CGeTessBuffer::kCapacity) {
            buffer.points[n] = buffer.points[0];
            target.SetPoints(buffer.points, n + 1, false);
            return;
        }
        target.SetPoints(buffer.points, n, false);
        target.AddVertex(buffer.points[0], 0, 0.0, nullptr);
        return;
    }
    target.SetPoints(buffer.points, n, close);
}
