// Single-entity editing operations.
#include "edit/intersect/EntityEdit.h"

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "edit/intersect/EntityIntersect.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbXline.h"
#include "geometry/CGeCircle.h"
#include "geometry/CurveIntersect.h"
#include "geometry/IntersectBuffer.h"

namespace {

// End pairs at this distance or more are too far apart to make a corner.
constexpr double kCornerReach = 1e9;

template <class T>
T* As(DrDbEntity& e) {
    return dynamic_cast<T*>(&e);
}
template <class T>
const T* As(const DrDbEntity& e) {
    return dynamic_cast<const T*>(&e);
}

// A circle or an arc as the circle of its tangent lines.
bool TangentCircle(const DrDbEntity& e, CGeCircle& out) {
    if (const auto* c = As<DrDbCircle>(e)) {
        out = static_cast<const CGeCircle&>(*c);
    } else if (const auto* a = As<DrDbArc>(e)) {
        out = {a->radius, a->cx, a->cy};
    } else {
        return false;
    }
    // The negated test also catches a radius that is not a number.
    if (!(out.radius > 0.0)) out.radius = 1.0;
    return true;
}

// A point on the border does not count. In a rectangle from 0 to 10, x = 10 is outside.
bool StrictlyInside(const CGeRect& r, const CGePoint& p) {
    return r.xmin < p.x && p.x < r.xmax && r.ymin < p.y && p.y < r.ymax;
}

// Returns the first hit in the order of the array, which need not be the one nearest to anything.
// out is left alone when there is none.
bool FirstInside(const CGePoint* points, uint64_t n, const CGeRect& rect, CGePoint& out) {
    for (uint64_t i = 0; i < n; ++i) {
        if (StrictlyInside(rect, points[i])) {
            out = points[i];
            return true;
        }
    }
    return false;
}

// f = 0 gives a and f = 1 gives b. f is not clamped, so values outside that range land on the
// line's continuation.
CGePoint Lerp(const CGePoint& a, const CGePoint& b, double f) {
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
}

}  // namespace

bool ExplodeEntity(DrDbBlock& block, DrDbEntity& entity, bool selectResults, int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    // The new entities are appended after the present tail.
    DrDbEntity* tail = block.GetLastEntity();
    // The old tail has to be noted before this call, since afterwards it is the only mark of where
    // the new entities begin.
    if (!entity.Explode()) return false;
    // A null tail means that the list was empty, so everything now in it is new.
    DrDbEntity* made = tail ? tail->Next() : block.GetFirstEntity();
    int n = 0;
    // Counts to the end of the list, which relies on the new entities being appended and on
    // nothing else following them.
    for (DrDbEntity* e = made; e; e = e->Next()) ++n;
    if (selectResults)
        for (DrDbEntity* e = made; e; e = e->Next())
            if (!e->IsSelected()) SelectEntity(block, e, true);
    count = n;
    // An explode that succeeds without making anything returns true with a count of 0 and a null
    // first.
    first = n > 0 ? made : nullptr;
    return true;
}

bool ExplodeOneEntity(DrDbBlock& block, DrDbEntity& entity, bool selectResults, bool erase) {
    int count = 0;
    DrDbEntity* first = nullptr;
    if (!ExplodeEntity(block, entity, selectResults, count, first)) return false;
    if (erase) {
        // Unselected before it is erased, while it is still an ordinary member of the selection.
        if (entity.IsSelected()) SelectEntity(block, &entity, false);
        entity.SetErased(true);
    }
    return true;
}

bool GetTangentPoints(const DrDbEntity& a, const DrDbEntity& b, int mode, CGePoint& onA, CGePoint& onB) {
    CGeCircle ca, cb;
    if (!TangentCircle(a, ca) || !TangentCircle(b, cb)) return false;
    if (mode < 0 || mode > 3) return false;
    CGePoint points[8];
    int count = 0;
    if (!ca.GetTangentLines(cb, points, count)) return false;
    // Each line takes two entries, the point on a and then the point on b. Mode 2 reads entries 4
    // and 5, so with only 4 points found the test 5 >= 4 refuses it.
    if (2 * mode + 1 >= count) return false;
    onA = points[2 * mode];
    onB = points[2 * mode + 1];
    return true;
}

bool IntersectEntityWithSegment(const DrDbEntity& entity, const CGeLine& segment, const CGeRect& rect, CGePoint& out) {
    switch (entity.GetType()) {
        case kEntLine:
            if (const auto* line = As<DrDbLine>(entity)) {
                CGePoint p;
                // Mode 0 extends neither segment, so the crossing must lie on both.
                if (!IntersectSegments(*line, segment, p, 0)) return false;
                return FirstInside(&p, 1, rect, out);
            }
            break;
        case kEntPolyline:
            if (const auto* pline = As<DrDbPolyline>(entity)) {
                // A line that is never added to a block carries the segment.
                DrDbLine probe(nullptr, 0);
                // Only the geometry base of the probe is assigned; IntersectTessellated needs an
                // entity, not a bare segment.
                static_cast<CGeLine&>(probe) = segment;
                IntersectTessellated(*pline, probe, 0);
                const CGeIntersectBuffer& buffer = IntersectBuffer();
                // The points are read straight from the shared buffer, before another intersection
                // can replace them.
                return FirstInside(buffer.points, buffer.count, rect, out);
            }
            break;
        case kEntCircle:
            if (const auto* circle = As<DrDbCircle>(entity)) {
                CGePoint found[2];
                const int n = segment.IntersectCircle(*circle, 0, found);
                return FirstInside(found, uint64_t(n), rect, out);
            }
            break;
        case kEntArc:
            if (const auto* arc = As<DrDbArc>(entity)) {
                CGePoint found[2];
                // The arc is met as its whole circle first; points off its sweep are then dropped
                // by ContainsAngle, in unchanged order.
                const int n = segment.IntersectCircle(CGeCircle{arc->radius, arc->cx, arc->cy}, 0, found);
                CGePoint onArc[2];
                uint64_t kept = 0;
                for (int i = 0; i < n; ++i)
                    if (arc->ContainsAngle(found[i])) onArc[kept++] = found[i];
                return FirstInside(onArc, kept, rect, out);
            }
            break;
        case kEntXLine:
            if (const auto* xline = As<DrDbXline>(entity)) {
                IntersectSegmentXline(segment, *xline, 0);
                const CGeIntersectBuffer& buffer = IntersectBuffer();
                return FirstInside(buffer.points, buffer.count, rect, out);
            }
            break;
        default: break;
    }
    // Also reached when the type code matches a case but the cast to its class fails.
    return false;
}

bool GetLineCornerPoints(const DrDbEntity& a, const DrDbEntity& b, double t, double u, CGePoint& onA, CGePoint& onB) {
    const auto* la = As<DrDbLine>(a);
    const auto* lb = As<DrDbLine>(b);
    if (!la || !lb) return false;
    const CGePoint s1 = la->Start(), e1 = la->End(), s2 = lb->Start(), e2 = lb->End();
    struct Pair {
        bool startA;
        bool startB;
        double distance;
    };
    // The order matters for ties: the comparison below is strict, so of equally distant pairs the
    // earliest listed wins, beginning with start to start.
    const Pair pairs[4] = {
        {true, true, PointDistance(s1, s2)},
        {true, false, PointDistance(s1, e2)},
        {false, true, PointDistance(e1, s2)},
        {false, false, PointDistance(e1, e2)},
    };
    const Pair* best = &pairs[0];
    for (const Pair& p : pairs)
        if (p.distance < best->distance) best = &p;
    // Negated so that a distance that is not a number is refused as well.
    if (!(best->distance < kCornerReach)) return false;
    // The fraction is counted from the end in the chosen pair, hence 1 - t when that is the line's
    // end. For a line from (0, 0) to (10, 0) with t = 0.2, the start gives x = 2 and the end gives
    // x = 8.
    onA = Lerp(s1, e1, best->startA ? t : 1.0 - t);
    onB = Lerp(s2, e2, best->startB ? u : 1.0 - u);
    return true;
}
