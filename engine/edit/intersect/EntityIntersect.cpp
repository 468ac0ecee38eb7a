// Entity-entity intersection routines and the pair dispatcher.
#include "edit/intersect/EntityIntersect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/DrDatabaseHooks.h"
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

// Exchanges the two extension bits for routines that take the pair in the opposite order: 1
// becomes 2, 2 becomes 1, and 0 and 3 stay.
int SwapBits(int mode) { return ((mode & 1) << 1) | ((mode >> 1) & 1); }
// Moves the second entity's bit down to the first place: 2 and 3 give 1, while 0 and 1 give 0.
int Bit1(int mode) { return (mode >> 1) & 1; }

// Empties the one engine-wide buffer. Results of an earlier intersection are gone after this, so a
// caller has to read or copy them before it starts another.
CGeIntersectBuffer& Restart() {
    CGeIntersectBuffer& buffer = IntersectBuffer();
    buffer.count = 0;
    return buffer;
}

// Appends p; false once the buffer is full.
bool Append(CGeIntersectBuffer& buffer, const CGePoint& p) {
    // The point that takes the last slot is stored and still yields false, so loops can stop at
    // once instead of computing a further crossing that has no room.
    if (buffer.count >= kCapacity) return false;
    buffer.points[buffer.count++] = p;
    return buffer.count < kCapacity;
}

// A figure's vertex list as the routines walk it.
struct Figure {
    // The same vertices in two forms: the kernel routines take the linked list, while the loops
    // here index the array.
    CGePolyline list;
    std::vector<CGePoint> points;
    bool extendable = false;  // an open polyline: its end segments may be extended
};

// Another kind of entity gives false and leaves the figure without points. The loops below then
// find fewer than two points and report no crossings.
bool LoadFigure(const DrDbEntity& e, int cornerPoints, Figure& f) {
    if (!GetIntersectVertexList(e, f.list, cornerPoints)) return false;
    const auto* pline = As<DrDbPolyline>(e);
    // A rectangle is no polyline, so the cast is null and the figure is never extendable.
    f.extendable = pline && !pline->IsClosed();
    f.points.reserve(f.list.m_count);
    for (const CGeVertex* v = f.list.GetFirst(); v; v = v->Next()) f.points.push_back(v->GetPoint());
    return true;
}

// The kernel's list operations take bit `bit` as the list's extension; a
// closed figure never gets it.
unsigned ListFlags(int mode, const Figure& f, int bit) {
    // For a closed figure with mode 3 and bit 1 the result is 2: the list's own extension is
    // dropped and the other operand's is kept.
    unsigned flags = unsigned(mode);
    if (!f.extendable) flags &= ~unsigned(bit);
    return flags;
}

// Segment k joins points k - 1 and k, so k starts at 1 and n points make n - 1 segments.
CGeLine SegmentOf(const std::vector<CGePoint>& pts, size_t k) {
    return {pts[k - 1].x, pts[k - 1].y, pts[k].x, pts[k].y};
}

// One segment against every segment of a list; a point equal to the last
// one stored (within the point tolerance) is dropped.
int64_t SegmentAgainstList(const CGeLine& segment, bool segmentInfinite, const Figure& f, bool extendEnds) {
    // Emptied before the early return below, so a figure without segments does not leave older
    // points in the buffer.
    CGeIntersectBuffer& buffer = Restart();
    const std::vector<CGePoint>& pts = f.points;
    const size_t n = pts.size();
    if (n < 2) return 0;
    // Both the caller's request and an open polyline are needed; a closed outline has no free
    // ends.
    const bool ends = extendEnds && f.extendable;
    const double tol = VertexListSettings().pointTolerance;
    for (size_t k = 1; k < n; ++k) {
        int m = segmentInfinite ? kSegFirstInfinite : 0;
        // Only the first and last segments can be lengthened. With two points, the single segment
        // is both.
        if (ends && (k == 1 || k == n - 1)) m |= kSegSecondInfinite;
        CGePoint p;
        if (!IntersectSegments(segment, SegmentOf(pts, k), p, m)) continue;
        // A crossing at a shared vertex is found on both neighbouring segments and would be stored
        // twice. Only the last stored point is compared, so a path that returns to the same place
        // later yields it again.
        if (buffer.count > 0 && IsPointNear(buffer.points[buffer.count - 1], p, tol)) continue;
        // The point just added is kept even when this ends the loop.
        if (!Append(buffer, p)) break;
    }
    return int64_t(buffer.count);
}

// Lowest and highest corner, already widened by the margins.
struct Box {
    double x0, y0, x1, y1;
};

// The relative margin grows with the segment's extent and the absolute one with its coordinates.
// From x = 0 to x = 100, mx is 0.01 plus about 1e-7. A horizontal segment at y = 0 still gets a
// height margin of 1e-9 on each side, so its box is not flat.
Box SegmentBox(const CGePoint& a, const CGePoint& b) {
    const double mx = kBoxRelativeMargin * std::fabs(b.x - a.x) +
                      kBoxAbsoluteMargin * (1.0 + std::max(std::fabs(a.x), std::fabs(b.x)));
    const double my = kBoxRelativeMargin * std::fabs(b.y - a.y) +
                      kBoxAbsoluteMargin * (1.0 + std::max(std::fabs(a.y), std::fabs(b.y)));
    return {std::min(a.x, b.x) - mx, std::min(a.y, b.y) - my, std::max(a.x, b.x) + mx, std::max(a.y, b.y) + my};
}

// Boxes that merely touch count as meeting. The test may let through pairs that do not cross, as
// IntersectSegments decides afterwards.
bool BoxesMeet(const Box& a, const Box& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Every segment of outer against every segment of inner, in loop order,
// without a duplicate test.
int64_t ListAgainstList(const Figure& outer, bool extendOuter, const Figure& inner, bool extendInner) {
    // Emptied ahead of the size test, for the same reason as in SegmentAgainstList.
    CGeIntersectBuffer& buffer = Restart();
    const std::vector<CGePoint>& a = outer.points;
    const std::vector<CGePoint>& b = inner.points;
    const size_t na = a.size();
    const size_t nb = b.size();
    if (na < 2 || nb < 2) return 0;
    const bool endsA = extendOuter && outer.extendable;
    const bool endsB = extendInner && inner.extendable;
    // Inner boxes are computed once and reused for every outer segment. Entry 0 stays unused so
    // that box j belongs to segment j.
    std::vector<Box> boxes(nb);
    for (size_t j = 1; j < nb; ++j) boxes[j] = SegmentBox(b[j - 1], b[j]);
    for (size_t i = 1; i < na; ++i) {
        // Outer end segments carry the first bit and inner ones the second, matching the argument
        // order of IntersectSegments below.
        const int mi = endsA && (i == 1 || i == na - 1) ? kSegFirstInfinite : 0;
        const CGeLine si = SegmentOf(a, i);
        const Box bi = SegmentBox(a[i - 1], a[i]);
        for (size_t j = 1; j < nb; ++j) {
            const int m = mi | (endsB && (j == 1 || j == nb - 1) ? kSegSecondInfinite : 0);
            // The box test holds only for limited segments. An extended one can meet the other far
            // outside its box, so any extension bit goes straight to the exact test.
            if (m == 0 && !BoxesMeet(bi, boxes[j])) continue;
            CGePoint p;
            if (!IntersectSegments(si, SegmentOf(b, j), p, m)) continue;
            // Leaves both loops at once when the buffer is full; a break would end only the inner
            // one.
            if (!Append(buffer, p)) return int64_t(buffer.count);
        }
    }
    return int64_t(buffer.count);
}

// A construction line's segment against an arc's circle; without the arc's
// extension only the points on its sweep.
int64_t XlineAgainstArc(const CGeXline& xline, const CGeArc& arc, bool arcExtended) {
    // Shared by both orders of the pair, with the caller passing the arc's own extension bit as
    // arcExtended.
    CGeIntersectBuffer& buffer = Restart();
    const CGeCircle circle{arc.radius, arc.cx, arc.cy};
    CGePoint found[2];
    // At most two points come back, in a local array, so they can be filtered by the arc's sweep
    // before they reach the shared buffer.
    const int n = xline.GetSegment().IntersectCircle(circle, arcExtended ? 2 : 0, found);
    for (int i = 0; i < n; ++i)
        if (arcExtended || arc.ContainsAngle(found[i]))
            if (!Append(buffer, found[i])) break;
    return int64_t(buffer.count);
}

// An arc with an ellipse: each entity's own bit extends it, the arc to its
// whole circle and an elliptic arc by its end chords.
int64_t ArcWithEllipse(const CGeArc& arc, bool arcExtended, const CGeEllipse& ellipse, bool ellipseExtended) {
    // The ellipse is replaced by a chain of chords, so the points lie on the chords rather than
    // exactly on the curve. kEllipseIntersectPoints governs how finely it is divided.
    CGePolyline chords;
    ellipse.ToVertexList(chords, kEllipseIntersectPoints);
    // The chords are the first operand of IntersectPolylineArc and the arc the second, whichever
    // entity came first in the pair. That is why this function takes a separate flag for each
    // entity instead of a mode.
    const unsigned flags = (ellipseExtended ? kGeExtendFirst : 0u) | (arcExtended ? kGeExtendSecond : 0u);
    return IntersectPolylineArc(chords, arc, flags);
}

// Returns a copy, unlike the four helpers below, which refer into the entity and are valid only as
// long as it is.
CGeCircle CircleOf(const DrDbCircle& c) { return static_cast<const CGeCircle&>(c); }
const CGeLine& Seg(const DrDbLine& l) { return l; }
const CGeArc& Arc(const DrDbArc& a) { return a; }
const CGeXline& Xl(const DrDbXline& x) { return x; }
const CGeEllipse& Ell(const DrDbEllipse& e) { return e; }

// For rows whose result lies in the shared buffer; the value holds only until the next Restart.
int64_t Count() { return int64_t(IntersectBuffer().count); }

// ---- The pair table: one row for each pair of kinds that meet ----

// A row's routine, run once both entities are of the row's classes. F holds
// the extension bits, the first entity's first.
template <class A, class B>
using PairBody = int64_t (*)(const A& a, const B& b, int F);

// The body is a template argument, so each instance is a plain function that fits PairRow::run
// without any stored state. The type codes picked the row, but the classes are still checked here;
// a mismatch gives 0 instead of a bad reference.
template <class A, class B, PairBody<A, B> body>
int64_t Typed(const DrDbEntity& a, const DrDbEntity& b, int F) {
    const A* first = As<A>(a);
    const B* second = As<B>(b);
    return first && second ? body(*first, *second, F) : 0;
}

// The outline of a polyline or a rectangle, with `against` run on its list and
// the list's flags (mode's first bit its extension, dropped for a closed one).
template <class Against>
int64_t OutlineWith(const DrDbEntity& outline, int cornerPoints, int mode, Against against) {
    // The figure lives only for this call. against receives its list by reference and must finish
    // with it before returning.
    Figure f;
    LoadFigure(outline, cornerPoints, f);
    return against(f.list, ListFlags(mode, f, kIsectExtendFirst));
}

// The order counts: line with circle and circle with line are separate rows, each arranging the
// extension bits for its own routine.
struct PairRow {
    int16_t first;
    int16_t second;
    int64_t (*run)(const DrDbEntity& a, const DrDbEntity& b, int F);
};

using L = DrDbLine;
using P = DrDbPolyline;
using C = DrDbCircle;
using A = DrDbArc;
using X = DrDbXline;
using E = DrDbEllipse;
using R = DrDbRect;

// A curve first, a polyline or a rectangle second: the outline's list with
// the curve's bit for it (an arc's and an ellipse's bits swapped, the
// circle's second bit alone).
template <class Outline>
int64_t CircleWithOutline(const DrDbCircle& a, const Outline& b, int F) {
    // The outline is second in the pair but first in the kernel call, so its bit moves down. F = 2
    // extends an open polyline, while F = 1, the circle's bit, becomes 0.
    return OutlineWith(b, kIsectRectCornerPointsCurve, Bit1(F), [&](const CGePolyline& list, unsigned flags) {
        return IntersectPolylineCircle(list, CircleOf(a), flags);
    });
}

template <class Outline>
int64_t ArcWithOutline(const DrDbArc& a, const Outline& b, int F) {
    // Both operands can be extended here, so the bits trade places instead of one being dropped. F
    // = 1 extends the arc and arrives as 2, the second operand's bit.
    return OutlineWith(b, kIsectRectCornerPointsCurve, SwapBits(F), [&](const CGePolyline& list, unsigned flags) {
        return IntersectPolylineArc(list, Arc(a), flags);
    });
}

template <class Outline>
int64_t EllipseWithOutline(const DrDbEllipse& a, const Outline& b, int F) {
    // The bits move as in ArcWithOutline, but the corner constant is the one the straight-line
    // routines use, not the curve one.
    return OutlineWith(b, kIsectRectCornerPoints, SwapBits(F), [&](const CGePolyline& list, unsigned flags) {
        return IntersectPolylineEllipse(list, Ell(a), flags);
    });
}

// Built at compile time. The lambdas capture nothing, so they convert to function pointers; using
// them directly as template arguments needs C++20. A new kind of entity needs a row for each order
// of each pair it can form, since a pair without a row simply gives 0.
constexpr PairRow kPairs[] = {
    // A line first.
    {kEntLine, kEntLine,
     Typed<L, L, [](const L& a, const L& b, int F) -> int64_t { return IntersectLineLine(a, b, F); }>},
    {kEntLine, kEntPolyline,
     Typed<L, P, [](const L& a, const P& b, int F) -> int64_t { return IntersectLinePolyline(a, b, F); }>},
    {kEntLine, kEntCircle,
     Typed<L, C,
           [](const L& a, const C& b, int F) -> int64_t { return int64_t(Seg(a).IntersectCircle(CircleOf(b), F)); }>},
    {kEntLine, kEntArc,
     Typed<L, A,
           [](const L& a, const A& b, int F) -> int64_t { return IntersectSegmentArc(Seg(a), Arc(b), unsigned(F)); }>},
    {kEntLine, kEntXLine,
     Typed<L, X,
           [](const L& a, const X& b, int F) -> int64_t { return IntersectSegmentXline(Seg(a), Xl(b), unsigned(F)); }>},
    {kEntLine, kEntEllipse,
     Typed<L, E,
           [](const L& a, const E& b, int F) -> int64_t {
               // Kernel order and pair order agree, so F passes unchanged.
               return IntersectSegmentEllipse(Seg(a), Ell(b), unsigned(F));
           }>},
    {kEntLine, kEntRectangle,
     Typed<L, R, [](const L& a, const R& b, int F) -> int64_t { return IntersectLineRect(a, b, F); }>},
    // A polyline first.
    {kEntPolyline, kEntLine,
     Typed<P, L, [](const P& a, const L& b, int F) -> int64_t { return IntersectTessellated(a, b, F); }>},
    {kEntPolyline, kEntPolyline,
     Typed<P, P, [](const P& a, const P& b, int F) -> int64_t { return IntersectPolylinePolyline(a, b, F); }>},
    {kEntPolyline, kEntXLine,
     Typed<P, X, [](const P& a, const X& b, int F) -> int64_t { return IntersectPolylineXline(a, b, F); }>},
    {kEntPolyline, kEntRectangle,
     Typed<P, R, [](const P& a, const R& b, int F) -> int64_t { return IntersectPolylineRect(a, b, F); }>},
    {kEntPolyline, kEntCircle,
     Typed<P, C,
           [](const P& a, const C& b, int F) -> int64_t {
               // The polyline is first in both the pair and the kernel call, so F needs no swap;
               // OutlineWith removes the polyline's bit if it is closed.
               return OutlineWith(a, kIsectRectCornerPoints, F, [&](const CGePolyline& list, unsigned flags) {
                   return IntersectPolylineCircle(list, CircleOf(b), flags);
               });
           }>},
    {kEntPolyline, kEntArc,
     Typed<P, A,
           [](const P& a, const A& b, int F) -> int64_t {
               // F's second bit reaches the kernel as the arc's extension even when the polyline
               // is closed and loses its own.
               return OutlineWith(a, kIsectRectCornerPoints, F, [&](const CGePolyline& list, unsigned flags) {
                   return IntersectPolylineArc(list, Arc(b), flags);
               });
           }>},
    {kEntPolyline, kEntEllipse,
     Typed<P, E,
           [](const P& a, const E& b, int F) -> int64_t {
               // The ellipse is passed as it is, without the chords that ArcWithEllipse makes.
               return OutlineWith(a, kIsectRectCornerPoints, F, [&](const CGePolyline& list, unsigned flags) {
                   return IntersectPolylineEllipse(list, Ell(b), flags);
               });
           }>},
    // A circle first.
    {kEntCircle, kEntLine,
     Typed<C, L,
           [](const C& a, const L& b, int F) -> int64_t {
               // The line is second in the pair, so its bit is moved down to where IntersectCircle
               // expects it. The circle's own bit is dropped, as a full circle has nothing to
               // extend.
               return int64_t(Seg(b).IntersectCircle(CircleOf(a), Bit1(F)));
           }>},
    {kEntCircle, kEntPolyline, Typed<C, P, CircleWithOutline<P>>},
    {kEntCircle, kEntRectangle, Typed<C, R, CircleWithOutline<R>>},
    {kEntCircle, kEntCircle,
     Typed<C, C,
           [](const C& a, const C& b, int) -> int64_t { return int64_t(CircleOf(a).IntersectCircle(CircleOf(b))); }>},
    {kEntCircle, kEntArc,
     Typed<C, A,
           [](const C& a, const A& b, int F) -> int64_t {
               // The circle already stands first, as the kernel wants, so the bits stay in place.
               return IntersectCircleArc(CircleOf(a), Arc(b), unsigned(F));
           }>},
    {kEntCircle, kEntXLine,
     Typed<C, X, [](const C& a, const X& b, int) -> int64_t { return IntersectXlineCircle(Xl(b), CircleOf(a)); }>},
    {kEntCircle, kEntEllipse,
     Typed<C, E, [](const C& a, const E& b, int) -> int64_t { return IntersectCircleEllipse(CircleOf(a), Ell(b)); }>},
    // An arc first: the kernel's routines take the arc second, so the bits
    // swap.
    {kEntArc, kEntLine,
     Typed<A, L,
           [](const A& a, const L& b, int F) -> int64_t {
               // With F = 1 the arc is to be extended; after the swap the bit is 2, which belongs
               // to the second operand, the arc.
               return IntersectSegmentArc(Seg(b), Arc(a), unsigned(SwapBits(F)));
           }>},
    {kEntArc, kEntPolyline, Typed<A, P, ArcWithOutline<P>>},
    {kEntArc, kEntRectangle, Typed<A, R, ArcWithOutline<R>>},
    {kEntArc, kEntCircle,
     Typed<A, C,
           [](const A& a, const C& b, int F) -> int64_t {
               // The circle goes first in the call although it is second in the pair, hence the
               // swap.
               return IntersectCircleArc(CircleOf(b), Arc(a), unsigned(SwapBits(F)));
           }>},
    {kEntArc, kEntArc,
     Typed<A, A, [](const A& a, const A& b, int F) -> int64_t { return IntersectArcs(Arc(a), Arc(b), unsigned(F)); }>},
    {kEntArc, kEntXLine,
     Typed<A, X, [](const A& a, const X& b, int F) -> int64_t { return IntersectArcXline(a, b, F); }>},
    {kEntArc, kEntEllipse,
     Typed<A, E,
           [](const A& a, const E& b, int F) -> int64_t {
               // Each bit is named for its entity, the arc's being the first here. The mirrored
               // ellipse row reads the same two bits the other way round.
               return ArcWithEllipse(Arc(a), (F & kIsectExtendFirst) != 0, Ell(b), (F & kIsectExtendSecond) != 0);
           }>},
    // A construction line first.
    {kEntXLine, kEntLine,
     Typed<X, L,
           [](const X& a, const L& b, int F) -> int64_t {
               // The line becomes the first operand and keeps its extension through Bit1. The
               // construction line's own bit is not passed on.
               return IntersectSegmentXline(Seg(b), Xl(a), unsigned(Bit1(F)));
           }>},
    {kEntXLine, kEntPolyline,
     Typed<X, P, [](const X& a, const P& b, int F) -> int64_t { return IntersectXlinePolyline(a, b, F); }>},
    {kEntXLine, kEntCircle,
     Typed<X, C, [](const X& a, const C& b, int) -> int64_t { return IntersectXlineCircle(Xl(a), CircleOf(b)); }>},
    {kEntXLine, kEntArc,
     Typed<X, A, [](const X& a, const A& b, int F) -> int64_t { return IntersectXlineArc(a, b, F); }>},
    {kEntXLine, kEntXLine,
     Typed<X, X,
           [](const X& a, const X& b, int) -> int64_t {
               // This row does its own work, so it clears the buffer itself and leaves at most one
               // point in it.
               CGeIntersectBuffer& buffer = Restart();
               CGePoint p;
               // Mode 0 takes both segments exactly as GetSegment supplies them; F is ignored for
               // this pair.
               if (IntersectSegments(Xl(a).GetSegment(), Xl(b).GetSegment(), p, 0)) Append(buffer, p);
               return Count();
           }>},
    {kEntXLine, kEntEllipse,
     Typed<X, E,
           [](const X& a, const E& b, int F) -> int64_t { return IntersectXlineEllipse(Xl(a), Ell(b), unsigned(F)); }>},
    {kEntXLine, kEntRectangle,
     Typed<X, R, [](const X& a, const R& b, int) -> int64_t { return IntersectXlineRect(a, b); }>},
    // An ellipse first: the bits swap as for the arc.
    {kEntEllipse, kEntLine,
     Typed<E, L,
           [](const E& a, const L& b, int F) -> int64_t {
               // F = 1 asks to extend the ellipse and becomes 2, the bit of the second operand.
               return IntersectSegmentEllipse(Seg(b), Ell(a), unsigned(SwapBits(F)));
           }>},
    {kEntEllipse, kEntPolyline, Typed<E, P, EllipseWithOutline<P>>},
    {kEntEllipse, kEntRectangle, Typed<E, R, EllipseWithOutline<R>>},
    {kEntEllipse, kEntCircle,
     Typed<E, C, [](const E& a, const C& b, int) -> int64_t { return IntersectCircleEllipse(CircleOf(b), Ell(a)); }>},
    {kEntEllipse, kEntArc,
     Typed<E, A,
           [](const E& a, const A& b, int F) -> int64_t {
               // The arc is second in this pair, so its flag comes from the second bit and the
               // ellipse's from the first.
               return ArcWithEllipse(Arc(b), (F & kIsectExtendSecond) != 0, Ell(a), (F & kIsectExtendFirst) != 0);
           }>},
    {kEntEllipse, kEntXLine,
     Typed<E, X,
           [](const E& a, const X& b, int F) -> int64_t {
               // The construction line is the first operand of the kernel routine and the ellipse
               // the second, so the bits swap.
               return IntersectXlineEllipse(Xl(b), Ell(a), unsigned(SwapBits(F)));
           }>},
    {kEntEllipse, kEntEllipse,
     Typed<E, E, [](const E& a, const E& b, int) -> int64_t { return IntersectEllipses(Ell(a), Ell(b)); }>},
    // A rectangle first: never extended.
    {kEntRectangle, kEntLine,
     Typed<R, L, [](const R& a, const L& b, int) -> int64_t { return IntersectLineRect(b, a, 0); }>},
    {kEntRectangle, kEntPolyline,
     Typed<R, P, [](const R& a, const P& b, int) -> int64_t { return IntersectRectPolyline(a, b); }>},
    {kEntRectangle, kEntXLine,
     Typed<R, X, [](const R& a, const X& b, int) -> int64_t { return IntersectXlineRect(b, a); }>},
    {kEntRectangle, kEntRectangle,
     Typed<R, R, [](const R& a, const R& b, int) -> int64_t { return IntersectRectRect(a, b); }>},
    {kEntRectangle, kEntCircle,
     Typed<R, C,
           [](const R& a, const C& b, int) -> int64_t {
               // Both the mode and the kernel flags are 0, so a request to extend the second
               // entity is ignored along with the rectangle's.
               return OutlineWith(a, kIsectRectCornerPoints, 0, [&](const CGePolyline& list, unsigned) {
                   return IntersectPolylineCircle(list, CircleOf(b), 0);
               });
           }>},
    {kEntRectangle, kEntArc,
     Typed<R, A,
           [](const R& a, const A& b, int) -> int64_t {
               // With flags 0, only points on the arc's own sweep are wanted, even if the caller
               // set the arc's bit.
               return OutlineWith(a, kIsectRectCornerPoints, 0, [&](const CGePolyline& list, unsigned) {
                   return IntersectPolylineArc(list, Arc(b), 0);
               });
           }>},
    {kEntRectangle, kEntEllipse,
     Typed<R, E,
           [](const R& a, const E& b, int) -> int64_t {
               // As in the two rows above, the lambda leaves its flags parameter unnamed and
               // passes 0.
               return OutlineWith(a, kIsectRectCornerPoints, 0, [&](const CGePolyline& list, unsigned) {
                   return IntersectPolylineEllipse(list, Ell(b), 0);
               });
           }>},
};

// Adapter that lets the database layer reach these routines through its hook. It holds no state,
// so one instance can serve every call.
class EditIntersector final : public DrEntityIntersector {
public:
    int Intersect(const DrDbEntity& a, const DrDbEntity& b, int mode) override {
        // The points themselves stay in the shared buffer; the interface returns only their
        // number, narrowed to int.
        return int(IntersectEntities(a, b, mode));
    }
    bool IntersectWithSegment(const DrDbEntity& entity, const CGeLine& segment, const CGeRect& rect,
                              CGePoint& out) override {
        return IntersectEntityWithSegment(entity, segment, rect, out);
    }
};

}  // namespace

bool GetIntersectVertexList(const DrDbEntity& entity, CGePolyline& list, int cornerPoints) {
    // Cleared first, so an entity of another kind leaves an empty list and not the caller's
    // earlier contents.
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
    // The mask removes any other bits, so that they cannot reach IntersectSegments as modes of its
    // own. A pair of lines stores one point at most.
    if (IntersectSegments(Seg(a), Seg(b), p, mode & (kIsectExtendFirst | kIsectExtendSecond))) Append(buffer, p);
    return Count();
}

int64_t IntersectLinePolyline(const DrDbLine& line, const DrDbPolyline& pline, int mode) {
    Figure f;
    LoadFigure(pline, kIsectRectCornerPoints, f);
    // The line is first in the mode and also the single segment, so the bits map straight across:
    // mode 1 makes the line infinite, mode 2 extends the polyline's ends.
    return SegmentAgainstList(Seg(line), (mode & kIsectExtendFirst) != 0, f, (mode & kIsectExtendSecond) != 0);
}

int64_t IntersectTessellated(const DrDbPolyline& pline, const DrDbLine& line, int mode) {
    Figure f;
    LoadFigure(pline, kIsectRectCornerPoints, f);
    // The polyline is first in the mode but is the list in the call, so the bits cross over. Mode
    // 1 extends the polyline's end segments and mode 2 the line.
    return SegmentAgainstList(Seg(line), (mode & kIsectExtendSecond) != 0, f, (mode & kIsectExtendFirst) != 0);
}

int64_t IntersectLineRect(const DrDbLine& line, const DrDbRect& rect, int mode) {
    Figure f;
    LoadFigure(rect, kIsectRectCornerPoints, f);
    // The rectangle's bit is never looked at, and its figure would refuse an extension anyway.
    return SegmentAgainstList(Seg(line), (mode & kIsectExtendFirst) != 0, f, false);
}

int64_t IntersectXlinePolyline(const DrDbXline& xline, const DrDbPolyline& pline, int mode) {
    Figure f;
    LoadFigure(pline, kIsectRectCornerPoints, f);
    // The construction line is never marked infinite here; the segment that GetSegment returns is
    // used at its own length.
    return SegmentAgainstList(Xl(xline).GetSegment(), false, f, (mode & kIsectExtendSecond) != 0);
}

int64_t IntersectPolylineXline(const DrDbPolyline& pline, const DrDbXline& xline, int mode) {
    Figure f;
    LoadFigure(pline, kIsectRectCornerPoints, f);
    // Differs from IntersectXlinePolyline only in which bit belongs to the polyline.
    return SegmentAgainstList(Xl(xline).GetSegment(), false, f, (mode & kIsectExtendFirst) != 0);
}

int64_t IntersectXlineRect(const DrDbXline& xline, const DrDbRect& rect) {
    Figure f;
    LoadFigure(rect, kIsectRectCornerPoints, f);
    // Neither operand takes an extension, so this function needs no mode.
    return SegmentAgainstList(Xl(xline).GetSegment(), false, f, false);
}

int64_t IntersectXlineArc(const DrDbXline& xline, const DrDbArc& arc, int mode) {
    // The arc is the second entity here, so its extension comes from the second bit.
    return XlineAgainstArc(Xl(xline), Arc(arc), (mode & kIsectExtendSecond) != 0);
}

int64_t IntersectArcXline(const DrDbArc& arc, const DrDbXline& xline, int mode) {
    // The arc is the first entity here; apart from that bit, the work and the order of the points
    // are the same.
    return XlineAgainstArc(Xl(xline), Arc(arc), (mode & kIsectExtendFirst) != 0);
}

int64_t IntersectPolylinePolyline(const DrDbPolyline& a, const DrDbPolyline& b, int mode) {
    Figure fa, fb;
    LoadFigure(a, kIsectRectCornerPoints, fa);
    LoadFigure(b, kIsectRectCornerPoints, fb);
    // Points come out in order along a, and for each segment of a in order along b. Exchanging the
    // arguments finds the crossings in another order.
    return ListAgainstList(fa, (mode & kIsectExtendFirst) != 0, fb, (mode & kIsectExtendSecond) != 0);
}

int64_t IntersectPolylineRect(const DrDbPolyline& pline, const DrDbRect& rect, int mode) {
    Figure fp, fr;
    LoadFigure(pline, kIsectRectCornerPoints, fp);
    LoadFigure(rect, kIsectRectCornerPoints, fr);
    // The polyline is the outer list, so the points follow its direction.
    return ListAgainstList(fp, (mode & kIsectExtendFirst) != 0, fr, false);
}

int64_t IntersectRectPolyline(const DrDbRect& rect, const DrDbPolyline& pline) {
    Figure fp, fr;
    LoadFigure(pline, kIsectRectCornerPoints, fp);
    LoadFigure(rect, kIsectRectCornerPoints, fr);
    // The polyline stays the outer list although the rectangle is the first entity, so the order
    // of points agrees with IntersectPolylineRect. Neither figure is extended.
    return ListAgainstList(fp, false, fr, false);
}

int64_t IntersectRectRect(const DrDbRect& a, const DrDbRect& b) {
    Figure fa, fb;
    LoadFigure(a, kIsectRectCornerPoints, fa);
    LoadFigure(b, kIsectRectCornerPoints, fb);
    // Two rectangles with a common corner can yield it more than once, because list against list
    // has no duplicate test.
    return ListAgainstList(fa, false, fb, false);
}

int64_t IntersectEntities(const DrDbEntity& a, const DrDbEntity& b, int mode) {
    // Clears the buffer even when no row matches, so a result of 0 never stands beside points of
    // an earlier pair.
    Restart();
    // Rows and their bit helpers expect only the two extension bits; anything else in mode is
    // dropped here.
    const int F = mode & (kIsectExtendFirst | kIsectExtendSecond);
    const int16_t first = a.GetType(), second = b.GetType();
    // Each ordered pair of the seven kinds has exactly one row, so the first match is the only one
    // and the order of rows does not affect the result.
    for (const PairRow& row : kPairs)
        if (row.first == first && row.second == second) return row.run(a, b, F);
    return 0;
}

void RegisterEditIntersector() {
    // Static because the hook keeps a bare pointer to it after this function returns. Calling the
    // function again stores the same address.
    static EditIntersector intersector;
    DatabaseHooks().entityIntersector = &intersector;
}
