// Entity-entity intersection routines and the pair dispatcher.
#include "edit/intersect/EntityIntersect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/entity/DrDbEntity.h"
#include "edit/intersect/EntityEdit.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbXline.h"
#include "entities/shapes/DrDbRect.h"
#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeEllipse.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeXline.h"
#include "geometry/CurveIntersect.h"
#include "geometry/IntersectBuffer.h"

namespace {

constexpr uint64_t kCapacity = CGeIntersectBuffer::kCapacity;

// Segment mode bits of IntersectSegments.
constexpr int kSegFirstInfinite = 0x1;
constexpr int kSegSecondInfinite = 0x2;

// A limited segment accepts parameters a little beyond its ends; a box test
// with this relative margin (and a small absolute one for rounding) never
// rejects a pair that IntersectSegments would accept.
constexpr double kBoxRelativeMargin = 1e-4;
constexpr double kBoxAbsoluteMargin = 1e-9;

template <class T>
const T* As(const DrDbEntity& e) {
    return dynamic_cast<const T*>(&e);
}

int SwapBits(int mode) { return ((mode & 1) << 1) | ((mode >> 1) & 1); }
int Bit1(int mode) { return (mode >> 1) & 1; }

CGeIntersectBuffer& Restart() {
    CGeIntersectBuffer& buffer = IntersectBuffer();
    buffer.count = 0;
    return buffer;
}

// Appends p; false once the buffer is full.
bool Append(CGeIntersectBuffer& buffer, const CGePoint& p) {
    if (buffer.count >= kCapacity) return false;
    buffer.points[buffer.count++] = p;
    return buffer.count < kCapacity;
}

// A figure's vertex list as the routines walk it.
struct Figure {
    CGePolyline list;
    std::vector<CGePoint> points;
    bool extendable = false;  // an open polyline: its end segments may be extended
};

bool LoadFigure(const DrDbEntity& e, int cornerPoints, Figure& f) {
    if (!GetIntersectVertexList(e, f.list, cornerPoints)) return false;
    const auto* pline = As<DrDbPolyline>(e);
    f.extendable = pline && !pline->IsClosed();
    f.points.reserve(f.list.m_count);
    for (const CGeVertex* v = f.list.GetFirst(); v; v = v->Next()) f.points.push_back(v->GetPoint());
    return true;
}

// The kernel's list operations take bit `bit` as the list's extension; a
// closed figure never gets it.
unsigned ListFlags(int mode, const Figure& f, int bit) {
    unsigned flags = unsigned(mode);
    if (!f.extendable) flags &= ~unsigned(bit);
    return flags;
}

CGeLine SegmentOf(const std::vector<CGePoint>& pts, size_t k) {
    return {pts[k - 1].x, pts[k - 1].y, pts[k].x, pts[k].y};
}

// One segment against every segment of a list; a point equal to the last
// one stored (within the point tolerance) is dropped.
int64_t SegmentAgainstList(const CGeLine& segment, bool segmentInfinite, const Figure& f, bool extendEnds) {
    CGeIntersectBuffer& buffer = Restart();
    const std::vector<CGePoint>& pts = f.points;
    const size_t n = pts.size();
    if (n < 2) return 0;
    const bool ends = extendEnds && f.extendable;
    const double tol = VertexListSettings().pointTolerance;
    for (size_t k = 1; k < n; ++k) {
        int m = segmentInfinite ? kSegFirstInfinite : 0;
        if (ends && (k == 1 || k == n - 1)) m |= kSegSecondInfinite;
        CGePoint p;
        if (!IntersectSegments(segment, SegmentOf(pts, k), p, m)) continue;
        if (buffer.count > 0 && IsPointNear(buffer.points[buffer.count - 1], p, tol)) continue;
        if (!Append(buffer, p)) break;
    }
    return int64_t(buffer.count);
}

struct Box {
    double x0, y0, x1, y1;
};

Box SegmentBox(const CGePoint& a, const CGePoint& b) {
    const double mx = kBoxRelativeMargin * std::fabs(b.x - a.x) +
                      kBoxAbsoluteMargin * (1.0 + std::max(std::fabs(a.x), std::fabs(b.x)));
    const double my = kBoxRelativeMargin * std::fabs(b.y - a.y) +
                      kBoxAbsoluteMargin * (1.0 + std::max(std::fabs(a.y), std::fabs(b.y)));
    return {std::min(a.x, b.x) - mx, std::min(a.y, b.y) - my, std::max(a.x, b.x) + mx, std::max(a.y, b.y) + my};
}

bool BoxesMeet(const Box& a, const Box& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Every segment of outer against every segment of inner, in loop order,
// without a duplicate test.
int64_t ListAgainstList(const Figure& outer, bool extendOuter, const Figure& inner, bool extendInner) {
    CGeIntersectBuffer& buffer = Restart();
    const std::vector<CGePoint>& a = outer.points;
    const std::vector<CGePoint>& b = inner.points;
    const size_t na = a.size();
    const size_t nb = b.size();
    if (na < 2 || nb < 2) return 0;
    const bool endsA = extendOuter && outer.extendable;
    const bool endsB = extendInner && inner.extendable;
    std::vector<Box> boxes(nb);
    for (size_t j = 1; j < nb; ++j) boxes[j] = SegmentBox(b[j - 1], b[j]);
    for (size_t i = 1; i < na; ++i) {
        const int mi = endsA && (i == 1 || i == na - 1) ? kSegFirstInfinite : 0;
        const CGeLine si = SegmentOf(a, i);
        const Box bi = SegmentBox(a[i - 1], a[i]);
        for (size_t j = 1; j < nb; ++j) {
            const int m = mi | (endsB && (j == 1 || j == nb - 1) ? kSegSecondInfinite : 0);
            if (m == 0 && !BoxesMeet(bi, boxes[j])) continue;
            CGePoint p;
            if (!IntersectSegments(si, SegmentOf(b, j), p, m)) continue;
            if (!Append(buffer, p)) return int64_t(buffer.count);
        }
    }
    return int64_t(buffer.count);
}

// A construction line's segment against an arc's circle; without the arc's
// extension only the points on its sweep.
int64_t XlineAgainstArc(const CGeXline& xline, const CGeArc& arc, bool arcExtended) {
    CGeIntersectBuffer& buffer = Restart();
    const CGeCircle circle{arc.radius, arc.cx, arc.cy};
    CGePoint found[2];
    const int n = xline.GetSegment().IntersectCircle(circle, arcExtended ? 2 : 0, found);
    for (int i = 0; i < n; ++i)
        if (arcExtended || arc.ContainsAngle(found[i]))
            if (!Append(buffer, found[i])) break;
    return int64_t(buffer.count);
}

// An arc with an ellipse: each entity's own bit extends it, the arc to its
// whole circle and an elliptic arc by its end chords.
int64_t ArcWithEllipse(const CGeArc& arc, bool arcExtended, const CGeEllipse& ellipse, bool ellipseExtended) {
    CGePolyline chords;
    ellipse.ToVertexList(chords, kEllipseIntersectPoints);
    const unsigned flags = (ellipseExtended ? kGeExtendFirst : 0u) | (arcExtended ? kGeExtendSecond : 0u);
    return IntersectPolylineArc(chords, arc, flags);
}

CGeCircle CircleOf(const DrDbCircle& c) { return static_cast<const CGeCircle&>(c); }
const CGeLine& Seg(const DrDbLine& l) { return l; }
const CGeArc& Arc(const DrDbArc& a) { return a; }
const CGeXline& Xl(const DrDbXline& x) { return x; }
const CGeEllipse& Ell(const DrDbEllipse& e) { return e; }

int64_t Count() { return int64_t(IntersectBuffer().count); }

// ---- The pair table, by the first entity's kind ----

int64_t FromLine(const DrDbLine& line, const DrDbEntity& b, int F) {
    switch (b.GetType()) {
        case kEntLine:
            if (const auto* o = As<DrDbLine>(b)) return IntersectLineLine(line, *o, F);
            break;
        case kEntPolyline:
            if (const auto* o = As<DrDbPolyline>(b)) return IntersectLinePolyline(line, *o, F);
            break;
        case kEntCircle:
            if (const auto* o = As<DrDbCircle>(b)) return Seg(line).IntersectCircle(CircleOf(*o), F);
            break;
        case kEntArc:
            if (const auto* o = As<DrDbArc>(b)) return IntersectSegmentArc(Seg(line), Arc(*o), unsigned(F));
            break;
        case kEntXLine:
            if (const auto* o = As<DrDbXline>(b)) return IntersectSegmentXline(Seg(line), Xl(*o), unsigned(F));
            break;
        case kEntEllipse:
            if (const auto* o = As<DrDbEllipse>(b)) return IntersectSegmentEllipse(Seg(line), Ell(*o), unsigned(F));
            break;
        case kEntRectangle:
            if (const auto* o = As<DrDbRect>(b)) return IntersectLineRect(line, *o, F);
            break;
        default: break;
    }
    return 0;
}

int64_t FromPolyline(const DrDbPolyline& pline, const DrDbEntity& b, int F) {
    switch (b.GetType()) {
        case kEntLine:
            if (const auto* o = As<DrDbLine>(b)) return IntersectTessellated(pline, *o, F);
            break;
        case kEntPolyline:
            if (const auto* o = As<DrDbPolyline>(b)) return IntersectPolylinePolyline(pline, *o, F);
            break;
        case kEntXLine:
            if (const auto* o = As<DrDbXline>(b)) return IntersectPolylineXline(pline, *o, F);
            break;
        case kEntRectangle:
            if (const auto* o = As<DrDbRect>(b)) return IntersectPolylineRect(pline, *o, F);
            break;
        case kEntCircle:
        case kEntArc:
        case kEntEllipse: {
            Figure f;
            LoadFigure(pline, kIsectRectCornerPoints, f);
            const unsigned flags = ListFlags(F, f, kIsectExtendFirst);
            if (const auto* o = As<DrDbCircle>(b)) return IntersectPolylineCircle(f.list, CircleOf(*o), flags);
            if (const auto* o = As<DrDbArc>(b)) return IntersectPolylineArc(f.list, Arc(*o), flags);
            if (const auto* o = As<DrDbEllipse>(b)) return IntersectPolylineEllipse(f.list, Ell(*o), flags);
            break;
        }
        default: break;
    }
    return 0;
}

int64_t FromCircle(const DrDbCircle& circle, const DrDbEntity& b, int F) {
    const CGeCircle c = CircleOf(circle);
    switch (b.GetType()) {
        case kEntLine:
            if (const auto* o = As<DrDbLine>(b)) return Seg(*o).IntersectCircle(c, Bit1(F));
            break;
        case kEntPolyline:
        case kEntRectangle: {
            if (!As<DrDbPolyline>(b) && !As<DrDbRect>(b)) break;
            Figure f;
            LoadFigure(b, kIsectRectCornerPointsCurve, f);
            return IntersectPolylineCircle(f.list, c, ListFlags(Bit1(F), f, kIsectExtendFirst));
        }
        case kEntCircle:
            if (const auto* o = As<DrDbCircle>(b)) return c.IntersectCircle(CircleOf(*o));
            break;
        case kEntArc:
            if (const auto* o = As<DrDbArc>(b)) return IntersectCircleArc(c, Arc(*o), unsigned(F));
            break;
        case kEntXLine:
            if (const auto* o = As<DrDbXline>(b)) return IntersectXlineCircle(Xl(*o), c);
            break;
        case kEntEllipse:
            if (const auto* o = As<DrDbEllipse>(b)) return IntersectCircleEllipse(c, Ell(*o));
            break;
        default: break;
    }
    return 0;
}

int64_t FromArc(const DrDbArc& arc, const DrDbEntity& b, int F) {
    const int Fs = SwapBits(F);
    switch (b.GetType()) {
        case kEntLine:
            if (const auto* o = As<DrDbLine>(b)) return IntersectSegmentArc(Seg(*o), Arc(arc), unsigned(Fs));
            break;
        case kEntPolyline:
        case kEntRectangle: {
            if (!As<DrDbPolyline>(b) && !As<DrDbRect>(b)) break;
            Figure f;
            LoadFigure(b, kIsectRectCornerPointsCurve, f);
            return IntersectPolylineArc(f.list, Arc(arc), ListFlags(Fs, f, kIsectExtendFirst));
        }
        case kEntCircle:
            if (const auto* o = As<DrDbCircle>(b)) return IntersectCircleArc(CircleOf(*o), Arc(arc), unsigned(Fs));
            break;
        case kEntArc:
            if (const auto* o = As<DrDbArc>(b)) return IntersectArcs(Arc(arc), Arc(*o), unsigned(F));
            break;
        case kEntXLine:
            if (const auto* o = As<DrDbXline>(b)) return IntersectArcXline(arc, *o, F);
            break;
        case kEntEllipse:
            if (const auto* o = As<DrDbEllipse>(b))
                return ArcWithEllipse(Arc(arc), (F & kIsectExtendFirst) != 0, Ell(*o), (F & kIsectExtendSecond) != 0);
            break;
        default: break;
    }
    return 0;
}

int64_t FromXline(const DrDbXline& xline, const DrDbEntity& b, int F) {
    switch (b.GetType()) {
        case kEntLine:
            if (const auto* o = As<DrDbLine>(b)) return IntersectSegmentXline(Seg(*o), Xl(xline), unsigned(Bit1(F)));
            break;
        case kEntPolyline:
            if (const auto* o = As<DrDbPolyline>(b)) return IntersectXlinePolyline(xline, *o, F);
            break;
        case kEntCircle:
            if (const auto* o = As<DrDbCircle>(b)) return IntersectXlineCircle(Xl(xline), CircleOf(*o));
            break;
        case kEntArc:
            if (const auto* o = As<DrDbArc>(b)) return IntersectXlineArc(xline, *o, F);
            break;
        case kEntXLine:
            if (const auto* o = As<DrDbXline>(b)) {
                CGeIntersectBuffer& buffer = Restart();
                CGePoint p;
                if (IntersectSegments(Xl(xline).GetSegment(), Xl(*o).GetSegment(), p, 0)) Append(buffer, p);
                return Count();
            }
            break;
        case kEntEllipse:
            if (const auto* o = As<DrDbEllipse>(b)) return IntersectXlineEllipse(Xl(xline), Ell(*o), unsigned(F));
            break;
        case kEntRectangle:
            if (const auto* o = As<DrDbRect>(b)) return IntersectXlineRect(xline, *o);
            break;
        default: break;
    }
    return 0;
}

int64_t FromEllipse(const DrDbEllipse& ellipse, const DrDbEntity& b, int F) {
    const unsigned Fs = unsigned(SwapBits(F));
    const CGeEllipse& e = Ell(ellipse);
    switch (b.GetType()) {
        case kEntLine:
            if (const auto* o = As<DrDbLine>(b)) return IntersectSegmentEllipse(Seg(*o), e, Fs);
            break;
        case kEntPolyline:
        case kEntRectangle: {
            if (!As<DrDbPolyline>(b) && !As<DrDbRect>(b)) break;
            Figure f;
            LoadFigure(b, kIsectRectCornerPoints, f);
            return IntersectPolylineEllipse(f.list, e, ListFlags(int(Fs), f, kIsectExtendFirst));
        }
        case kEntCircle:
            if (const auto* o = As<DrDbCircle>(b)) return IntersectCircleEllipse(CircleOf(*o), e);
            break;
        case kEntArc:
            if (const auto* o = As<DrDbArc>(b))
                return ArcWithEllipse(Arc(*o), (F & kIsectExtendSecond) != 0, e, (F & kIsectExtendFirst) != 0);
            break;
        case kEntXLine:
            if (const auto* o = As<DrDbXline>(b)) return IntersectXlineEllipse(Xl(*o), e, Fs);
            break;
        case kEntEllipse:
            if (const auto* o = As<DrDbEllipse>(b)) return IntersectEllipses(e, Ell(*o));
            break;
        default: break;
    }
    return 0;
}

int64_t FromRect(const DrDbRect& rect, const DrDbEntity& b) {
    switch (b.GetType()) {
        case kEntLine:
            if (const auto* o = As<DrDbLine>(b)) return IntersectLineRect(*o, rect, 0);
            break;
        case kEntPolyline:
            if (const auto* o = As<DrDbPolyline>(b)) return IntersectRectPolyline(rect, *o);
            break;
        case kEntXLine:
            if (const auto* o = As<DrDbXline>(b)) return IntersectXlineRect(*o, rect);
            break;
        case kEntRectangle:
            if (const auto* o = As<DrDbRect>(b)) return IntersectRectRect(rect, *o);
            break;
        case kEntCircle:
        case kEntArc:
        case kEntEllipse: {
            Figure f;
            LoadFigure(rect, kIsectRectCornerPoints, f);
            if (const auto* o = As<DrDbCircle>(b)) return IntersectPolylineCircle(f.list, CircleOf(*o), 0);
            if (const auto* o = As<DrDbArc>(b)) return IntersectPolylineArc(f.list, Arc(*o), 0);
            if (const auto* o = As<DrDbEllipse>(b)) return IntersectPolylineEllipse(f.list, Ell(*o), 0);
            break;
        }
        default: break;
    }
    return 0;
}

class EditIntersector final : public DrEntityIntersector {
public:
    int Intersect(const DrDbEntity& a, const DrDbEntity& b, int mode) override {
        return int(IntersectEntities(a, b, mode));
    }
    bool IntersectWithSegment(const DrDbEntity& entity, const CGeLine& segment, const CGeRect& rect,
                              CGePoint& out) override {
        return IntersectEntityWithSegment(entity, segment, rect, out);
    }
};

}  // namespace

bool GetIntersectVertexList(const DrDbEntity& entity, CGePolyline& list, int cornerPoints) {
    list.Clear();
    if (const auto* pline = As<DrDbPolyline>(entity)) {
        pline->GetVertexList(list, true);
        return true;
    }
    if (const auto* rect = As<DrDbRect>(entity)) {
        rect->GetOutline(list, cornerPoints);
        return true;
    }
    return false;
}

int64_t IntersectLineLine(const DrDbLine& a, const DrDbLine& b, int mode) {
    CGeIntersectBuffer& buffer = Restart();
    CGePoint p;
    if (IntersectSegments(Seg(a), Seg(b), p, mode & (kIsectExtendFirst | kIsectExtendSecond))) Append(buffer, p);
    return Count();
}

int64_t IntersectLinePolyline(const DrDbLine& line, const DrDbPolyline& pline, int mode) {
    Figure f;
    LoadFigure(pline, kIsectRectCornerPoints, f);
    return SegmentAgainstList(Seg(line), (mode & kIsectExtendFirst) != 0, f, (mode & kIsectExtendSecond) != 0);
}

int64_t IntersectTessellated(const DrDbPolyline& pline, const DrDbLine& line, int mode) {
    Figure f;
    LoadFigure(pline, kIsectRectCornerPoints, f);
    return SegmentAgainstList(Seg(line), (mode & kIsectExtendSecond) != 0, f, (mode & kIsectExtendFirst) != 0);
}

int64_t IntersectLineRect(const DrDbLine& line, const DrDbRect& rect, int mode) {
    Figure f;
    LoadFigure(rect, kIsectRectCornerPoints, f);
    return SegmentAgainstList(Seg(line), (mode & kIsectExtendFirst) != 0, f, false);
}

int64_t IntersectXlinePolyline(const DrDbXline& xline, const DrDbPolyline& pline, int mode) {
    Figure f;
    LoadFigure(pline, kIsectRectCornerPoints, f);
    return SegmentAgainstList(Xl(xline).GetSegment(), false, f, (mode & kIsectExtendSecond) != 0);
}

int64_t IntersectPolylineXline(const DrDbPolyline& pline, const DrDbXline& xline, int mode) {
    Figure f;
    LoadFigure(pline, kIsectRectCornerPoints, f);
    return SegmentAgainstList(Xl(xline).GetSegment(), false, f, (mode & kIsectExtendFirst) != 0);
}

int64_t IntersectXlineRect(const DrDbXline& xline, const DrDbRect& rect) {
    Figure f;
    LoadFigure(rect, kIsectRectCornerPoints, f);
    return SegmentAgainstList(Xl(xline).GetSegment(), false, f, false);
}

int64_t IntersectXlineArc(const DrDbXline& xline, const DrDbArc& arc, int mode) {
    return XlineAgainstArc(Xl(xline), Arc(arc), (mode & kIsectExtendSecond) != 0);
}

int64_t IntersectArcXline(const DrDbArc& arc, const DrDbXline& xline, int mode) {
    return XlineAgainstArc(Xl(xline), Arc(arc), (mode & kIsectExtendFirst) != 0);
}

int64_t IntersectPolylinePolyline(const DrDbPolyline& a, const DrDbPolyline& b, int mode) {
    Figure fa, fb;
    LoadFigure(a, kIsectRectCornerPoints, fa);
    LoadFigure(b, kIsectRectCornerPoints, fb);
    return ListAgainstList(fa, (mode & kIsectExtendFirst) != 0, fb, (mode & kIsectExtendSecond) != 0);
}

int64_t IntersectPolylineRect(const DrDbPolyline& pline, const DrDbRect& rect, int mode) {
    Figure fp, fr;
    LoadFigure(pline, kIsectRectCornerPoints, fp);
    LoadFigure(rect, kIsectRectCornerPoints, fr);
    return ListAgainstList(fp, (mode & kIsectExtendFirst) != 0, fr, false);
}

int64_t IntersectRectPolyline(const DrDbRect& rect, const DrDbPolyline& pline) {
    Figure fp, fr;
    LoadFigure(pline, kIsectRectCornerPoints, fp);
    LoadFigure(rect, kIsectRectCornerPoints, fr);
    return ListAgainstList(fp, false, fr, false);
}

int64_t IntersectRectRect(const DrDbRect& a, const DrDbRect& b) {
    Figure fa, fb;
    LoadFigure(a, kIsectRectCornerPoints, fa);
    LoadFigure(b, kIsectRectCornerPoints, fb);
    return ListAgainstList(fa, false, fb, false);
}

int64_t IntersectEntities(const DrDbEntity& a, const DrDbEntity& b, int mode) {
    Restart();
    const int F = mode & (kIsectExtendFirst | kIsectExtendSecond);
    switch (a.GetType()) {
        case kEntLine:
            if (const auto* e = As<DrDbLine>(a)) return FromLine(*e, b, F);
            break;
        case kEntPolyline:
            if (const auto* e = As<DrDbPolyline>(a)) return FromPolyline(*e, b, F);
            break;
        case kEntCircle:
            if (const auto* e = As<DrDbCircle>(a)) return FromCircle(*e, b, F);
            break;
        case kEntArc:
            if (const auto* e = As<DrDbArc>(a)) return FromArc(*e, b, F);
            break;
        case kEntXLine:
            if (const auto* e = As<DrDbXline>(a)) return FromXline(*e, b, F);
            break;
        case kEntEllipse:
            if (const auto* e = As<DrDbEllipse>(a)) return FromEllipse(*e, b, F);
            break;
        case kEntRectangle:
            if (const auto* e = As<DrDbRect>(a)) return FromRect(*e, b);
            break;
        default: break;
    }
    return 0;
}

void RegisterEditIntersector() {
    static EditIntersector intersector;
    SetEntityIntersector(&intersector);
}
