// Curve intersections into the shared intersection buffer.
#include "geometry/CurveIntersect.h"

#include "geometry/CGeArc.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeEllipse.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeXline.h"
#include "geometry/IntersectBuffer.h"

namespace {

// How far an extended end segment of an open vertex list is lengthened.
constexpr double kEndExtension = 1e7;

// Resets the intersection buffer and appends to it until it is full.
class BufferWriter {
public:
    BufferWriter() : m_buffer(IntersectBuffer()) { m_buffer.count = 0; }

    bool Full() const { return m_buffer.count >= CGeIntersectBuffer::kCapacity; }
    void Push(const CGePoint& p) {
        if (!Full()) m_buffer.points[m_buffer.count++] = p;
    }
    int Count() const { return static_cast<int>(m_buffer.count); }
    const CGePoint* Last() const { return m_buffer.count ? &m_buffer.points[m_buffer.count - 1] : nullptr; }

private:
    CGeIntersectBuffer& m_buffer;
};

CGeCircle CircleOf(const CGeArc& arc) { return {arc.radius, arc.cx, arc.cy}; }

// Calls visit(segment, unbounded) for every segment of the list in order,
// the closing segment last when the list is closed, until visit returns
// false. With extendEnds an open list's first segment is lengthened at its
// start and its last at its end, and both are reported unbounded.
template <class Visit>
void ForEachSegment(const CGePolyline& list, bool extendEnds, Visit visit) {
    const CGeVertex* first = list.GetFirst();
    if (!first || !first->Next()) return;
    const bool extend = extendEnds && !list.m_closed;
    for (const CGeVertex* v = first; v->Next(); v = v->Next()) {
        CGeLine segment{v->x, v->y, v->Next()->x, v->Next()->y};
        const bool atStart = extend && v == first;
        const bool atEnd = extend && !v->Next()->Next();
        if (atStart || atEnd) segment.Extend(atStart ? kEndExtension : 0.0, atEnd ? kEndExtension : 0.0);
        if (!visit(segment, atStart || atEnd)) return;
    }
    if (list.m_closed) {
        const CGeVertex* last = list.GetLast();
        visit(CGeLine{last->x, last->y, first->x, first->y}, false);
    }
}

// Keeps the buffer's points for which keep holds, in order.
template <class Keep>
int FilterBuffer(Keep keep) {
    CGeIntersectBuffer& buffer = IntersectBuffer();
    uint64_t kept = 0;
    for (uint64_t i = 0; i < buffer.count; ++i) {
        if (keep(buffer.points[i])) buffer.points[kept++] = buffer.points[i];
    }
    buffer.count = kept;
    return static_cast<int>(kept);
}

int SegmentMode(bool firstUnbounded, bool secondUnbounded) {
    return (firstUnbounded ? 1 : 0) | (secondUnbounded ? 2 : 0);
}

}  // namespace

int IntersectSegmentArc(const CGeLine& segment, const CGeArc& arc, unsigned flags, CGePoint* out) {
    CGePoint found[2];
    const int n = segment.IntersectCircle(CircleOf(arc), flags != 0 ? 1 : 0, found);
    CGePoint* target = out;
    CGeIntersectBuffer* buffer = nullptr;
    if (!target) {
        buffer = &IntersectBuffer();
        target = buffer->points;
    }
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (flags != 0 || arc.ContainsAngle(found[i])) target[kept++] = found[i];
    }
    if (buffer) buffer->count = static_cast<uint64_t>(kept);
    return kept;
}

int IntersectCircleArc(const CGeCircle& circle, const CGeArc& arc, unsigned flags) {
    circle.IntersectCircle(CircleOf(arc));
    if (flags & kGeExtendSecond) return static_cast<int>(IntersectBuffer().count);
    return FilterBuffer([&](const CGePoint& p) { return arc.ContainsAngle(p); });
}

int IntersectArcs(const CGeArc& arc, const CGeArc& other, unsigned flags) {
    CircleOf(arc).IntersectCircle(CircleOf(other));
    if (flags & (kGeExtendFirst | kGeExtendSecond)) return static_cast<int>(IntersectBuffer().count);
    if (flags != 0) return FilterBuffer([](const CGePoint&) { return false; });
    return FilterBuffer([&](const CGePoint& p) { return arc.ContainsAngle(p) && other.ContainsAngle(p); });
}

int IntersectXlineCircle(const CGeXline& xline, const CGeCircle& circle) {
    return xline.GetSegment().IntersectCircle(circle, 0);
}

int IntersectXlineEllipse(const CGeXline& xline, const CGeEllipse& ellipse, unsigned flags) {
    return IntersectSegmentEllipse(xline.GetSegment(), ellipse, flags & kGeExtendSecond);
}

int IntersectSegmentXline(const CGeLine& segment, const CGeXline& xline, unsigned flags) {
    BufferWriter out;
    CGePoint p;
    if (IntersectSegments(segment, xline.GetSegment(), p, SegmentMode((flags & kGeExtendFirst) != 0, false))) {
        out.Push(p);
    }
    return out.Count();
}

int IntersectPolylineCircle(const CGePolyline& list, const CGeCircle& circle, unsigned flags) {
    BufferWriter out;
    ForEachSegment(list, (flags & kGeExtendFirst) != 0, [&](const CGeLine& segment, bool unbounded) {
        CGePoint found[2];
        const int n = segment.IntersectCircle(circle, unbounded ? 1 : 0, found);
        for (int i = 0; i < n; ++i) out.Push(found[i]);
        return !out.Full();
    });
    return out.Count();
}

int IntersectPolylineArc(const CGePolyline& list, const CGeArc& arc, unsigned flags) {
    BufferWriter out;
    const CGeCircle circle = CircleOf(arc);
    const bool wholeCircle = (flags & kGeExtendSecond) != 0;
    ForEachSegment(list, (flags & kGeExtendFirst) != 0, [&](const CGeLine& segment, bool unbounded) {
        CGePoint found[2];
        const int n = segment.IntersectCircle(circle, unbounded ? 1 : 0, found);
        for (int i = 0; i < n; ++i) {
            if (unbounded || wholeCircle || arc.ContainsAngle(found[i])) out.Push(found[i]);
        }
        return !out.Full();
    });
    return out.Count();
}

int IntersectPolylines(const CGePolyline& a, const CGePolyline& b, unsigned flags) {
    BufferWriter out;
    ForEachSegment(a, (flags & kGeExtendFirst) != 0, [&](const CGeLine& sa, bool aUnbounded) {
        ForEachSegment(b, (flags & kGeExtendSecond) != 0, [&](const CGeLine& sb, bool bUnbounded) {
            CGePoint p;
            if (IntersectSegments(sa, sb, p, SegmentMode(aUnbounded, bUnbounded))) out.Push(p);
            return !out.Full();
        });
        return !out.Full();
    });
    return out.Count();
}

int IntersectSegmentEllipse(const CGeLine& segment, const CGeEllipse& ellipse, unsigned flags) {
    CGePolyline chords;
    ellipse.ToVertexList(chords, kEllipseIntersectPoints);
    BufferWriter out;
    const bool segmentUnbounded = (flags & kGeExtendFirst) != 0;
    ForEachSegment(chords, (flags & kGeExtendSecond) != 0, [&](const CGeLine& chord, bool chordUnbounded) {
        CGePoint p;
        if (!IntersectSegments(segment, chord, p, SegmentMode(segmentUnbounded, chordUnbounded))) return true;
        const CGePoint* last = out.Last();
        if (last && VertexPointsEqual(*last, p)) return true;
        out.Push(p);
        return out.Count() < 2;
    });
    return out.Count();
}

int IntersectCircleEllipse(const CGeCircle& circle, const CGeEllipse& ellipse) {
    CGePolyline chords;
    ellipse.ToVertexList(chords, kEllipseIntersectPoints);
    return IntersectPolylineCircle(chords, circle, 0);
}

int IntersectArcEllipse(const CGeArc& arc, const CGeEllipse& ellipse, unsigned flags) {
    CGePolyline chords;
    ellipse.ToVertexList(chords, kEllipseIntersectPoints);
    return IntersectPolylineArc(chords, arc, flags & ~kGeExtendSecond);
}

int IntersectPolylineEllipse(const CGePolyline& list, const CGeEllipse& ellipse, unsigned flags) {
    CGePolyline chords;
    ellipse.ToVertexList(chords, kEllipseIntersectPoints);
    return IntersectPolylines(list, chords, flags & ~kGeExtendSecond);
}

int IntersectEllipses(const CGeEllipse& ellipse, const CGeEllipse& other) {
    CGePolyline first;
    CGePolyline second;
    ellipse.ToVertexList(first, kEllipseIntersectPoints);
    other.ToVertexList(second, kEllipseIntersectPoints);
    return IntersectPolylines(first, second, 0);
}
