// Vertex lists: building, copying, transforming and measuring.
#include "geometry/CGePolyline.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/CGeLine.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"

// One instance for the whole engine, handed out by reference: a change made through it affects
// every vertex list until it is set back.
GeVertexSettings& VertexListSettings() {
    static GeVertexSettings settings;
    return settings;
}

// Compares each axis separately, so points that differ by the full tolerance in both x and y still
// count as equal.
bool VertexPointsEqual(const CGePoint& a, const CGePoint& b) {
    const double tol = VertexListSettings().pointTolerance;
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// Looks at the last vertex only; a point repeating an earlier vertex is still appended, and an
// empty list accepts any point.
bool CGePolyline::IsSuppressed(const CGePoint& p) const {
    const CGeVertex* last = GetLast();
    return last && VertexListSettings().suppressDuplicates && VertexPointsEqual(last->GetPoint(), p);
}

CGeVertex* CGePolyline::Append(CGeVertex* v) {
    if (!v) return nullptr;
    Add(v);
    ++m_count;
    return v;
}

// The count follows the result of Delete, so it drops only when the list reports a deletion.
void CGePolyline::DeleteVertex(CGeVertex* v) {
    if (Delete(v)) --m_count;
}

void CGePolyline::Clear() {
    RemoveAll();
    m_count = 0;
    m_closed = false;
}

// Null can mean a suppressed repeat as well as a failed allocation; callers that count additions
// treat both as nothing added.
CGeVertex* CGePolyline::AddVertex(const CGePoint& p, int32_t kind, double value, void* user) {
    if (IsSuppressed(p)) return nullptr;
    return Append(new (std::nothrow) CGeVertex(p, kind, value, user));
}

CGeVertex* CGePolyline::AddPoint(double x, double y, double value) {
    return AddVertex({x, y}, 0, value, nullptr);
}

CGeVertex* CGePolyline::AddVertexCopy(const CGeVertex& v) {
    CGeVertex* copy = AddVertex(v.GetPoint(), v.kind, v.value, v.user);
    // AddVertex has no distance argument, so the field is carried over afterwards, and only if a
    // vertex was really appended.
    if (copy) copy->distance = v.distance;
    return copy;
}

// Where this list ends at the point other starts with, suppression stores the joint once, and the
// result is one less than the vertex count of other.
uint64_t CGePolyline::AddVertices(const CGePolyline& other) {
    uint64_t added = 0;
    for (const CGeVertex* v = other.GetFirst(); v; v = v->Next()) {
        if (AddVertex(v->GetPoint(), 0, 0.0, nullptr)) ++added;
    }
    return added;
}

void CGePolyline::SetPoints(const CGePoint* points, uint64_t n, bool close) {
    Clear();
    if (n < 2) return;
    for (uint64_t i = 0; i < n; ++i) AddVertex(points[i], 0, 0.0, nullptr);
    // Tested on the number of points passed in; Clear has already left the list open for n = 2.
    if (n > 2) m_closed = close;
}

uint64_t CGePolyline::AddBufferPoints(const CGePoint* points, uint64_t n, double tolerance) {
    GeVertexSettings& settings = VertexListSettings();
    // The tolerance is engine-wide, so it is saved here and put back after the loop; otherwise
    // every later add and comparison would use this call's value. It affects the appends only
    // while duplicate suppression is on.
    const double saved = settings.pointTolerance;
    if (tolerance >= 0.0) settings.pointTolerance = tolerance;
    uint64_t added = 0;
    for (uint64_t i = 0; i < n; ++i) {
        if (AddVertex(points[i], 0, 0.0, nullptr)) ++added;
    }
    settings.pointTolerance = saved;
    return added;
}

void CGePolyline::Copy(const CGePolyline& source) {
    // Without this test, copying a list onto itself would delete the vertices before they are
    // read.
    if (&source == this) return;
    Clear();
    // The copies pass through suppression too: neighbours that lie within the current tolerance,
    // perhaps added while suppression was off, are merged.
    for (const CGeVertex* v = source.GetFirst(); v; v = v->Next()) AddVertexCopy(*v);
    m_closed = source.m_closed;
    m_value = source.m_value;
    m_valueFlag = source.m_valueFlag;
}

CGeVertex* CGePolyline::CloseExplicitly() {
    const CGeVertex* first = GetFirst();
    // A single vertex is its own last vertex, so it also ends here. When the ends already meet,
    // the closed flag stays as it was.
    if (!first || VertexPointsEqual(first->GetPoint(), GetLast()->GetPoint())) return nullptr;
    CGeVertex* added = AddVertexCopy(*first);
    // The new vertex now supplies the closing segment: (0,0), (4,0), (4,3) becomes four vertices
    // ending at (0,0), and a flag left set would add a second, zero-length closing segment.
    m_closed = false;
    return added;
}

// The reverse of CloseExplicitly: (0,0), (4,0), (4,3), (0,0) becomes three vertices with the flag
// set. A list already marked closed is accepted without comparing its ends.
bool CGePolyline::CloseIfEndsMeet() {
    if (m_closed) return true;
    const CGeVertex* first = GetFirst();
    CGeVertex* last = GetLast();
    if (!first || first == last || !VertexPointsEqual(first->GetPoint(), last->GetPoint())) return false;
    DeleteVertex(last);
    m_closed = true;
    return true;
}

// Each of the two passes deletes at most one vertex. For points A B A the first pass drops the
// leading A, and the second finds no match for the remaining A, so B A is left and 1 is returned.
// For A B C B only the second pass acts, leaving A B C.
int CGePolyline::TrimRepeatedEnds() {
    int deleted = 0;
    CGeVertex* first = GetFirst();
    if (!first) return 0;
    for (const CGeVertex* v = first->Next(); v; v = v->Next()) {
        if (VertexPointsEqual(v->GetPoint(), first->GetPoint())) {
            DeleteVertex(first);
            ++deleted;
            break;
        }
    }
    // Fetched after the first pass, so the backward search sees the list without the vertex just
    // deleted.
    CGeVertex* last = GetLast();
    if (!last) return deleted;
    for (const CGeVertex* v = last->Prev(); v; v = v->Prev()) {
        if (VertexPointsEqual(v->GetPoint(), last->GetPoint())) {
            DeleteVertex(last);
            ++deleted;
            break;
        }
    }
    return deleted;
}

CGeVertex* CGePolyline::DeleteLastVertex() {
    if (m_count < 2) return nullptr;
    DeleteVertex(GetLast());
    // One remaining vertex has no segment to close, so the flag must not survive the deletion.
    if (m_count < 2) m_closed = false;
    return GetLast();
}

CGeVertex* CGePolyline::DeleteFirstVertex() {
    if (m_count < 2) return nullptr;
    DeleteVertex(GetFirst());
    if (m_count < 2) m_closed = false;
    return GetFirst();
}

void CGePolyline::Rotate(const CGePoint& centre, double angle) {
    for (CGeVertex* v = GetFirst(); v; v = v->Next()) v->SetPoint(RotatePointTo(v->GetPoint(), centre, angle));
}

// Vertex order is kept while the shape is reflected, so a clockwise outline becomes
// counter-clockwise and IsClockwise changes its answer.
void CGePolyline::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine axis{x1, y1, x2, y2};
    for (CGeVertex* v = GetFirst(); v; v = v->Next()) {
        CGePoint p = v->GetPoint();
        MirrorPoint(p, axis);
        v->SetPoint(p);
    }
}

// For (0,0), (4,0), (4,3) the open length is 4 + 3 = 7, and the closing segment of 5 makes it 12.
// A closed list of two vertices counts its one segment there and back.
double CGePolyline::GetLength() const {
    double length = 0.0;
    const CGeVertex* first = GetFirst();
    if (!first) return 0.0;
    for (const CGeVertex* v = first; v->Next(); v = v->Next()) {
        length += PointDistance(v->GetPoint(), v->Next()->GetPoint());
    }
    if (m_closed) length += PointDistance(GetLast()->GetPoint(), first->GetPoint());
    return length;
}

void CGePolyline::GetExtents(CGeRect& out) const {
    out = CGeRect{};
    const CGeVertex* v = GetFirst();
    if (!v) return;
    // Seeded from the first vertex so that the origin does not enter the rectangle of an outline
    // lying away from it.
    out = {v->x, v->y, v->x, v->y};
    for (v = v->Next(); v; v = v->Next()) {
        out.xmin = std::min(out.xmin, v->x);
        out.ymin = std::min(out.ymin, v->y);
        out.xmax = std::max(out.xmax, v->x);
        out.ymax = std::max(out.ymax, v->y);
    }
}

// Shoelace sum with the sign chosen so that clockwise is positive. The ends wrap around whatever
// the closed flag says. The corners (0,0), (0,1), (1,1), (1,0) contribute 0 + 0 + 1 + 1 = 2, an
// area of 1, hence clockwise; an outline of zero area answers false.
bool CGePolyline::IsClockwise() const {
    if (m_count < 3) return false;
    const CGeVertex* first = GetFirst();
    const CGeVertex* last = GetLast();
    double sum = 0.0;
    for (const CGeVertex* v = first; v; v = v->Next()) {
        const CGeVertex* prev = v->Prev() ? v->Prev() : last;
        const CGeVertex* next = v->Next() ? v->Next() : first;
        sum += v->x * (prev->y - next->y);
    }
    return sum / 2.0 > 0.0;
}

// Weighs the outline, not the enclosed area. For (0,0), (4,0), (4,3) the segments 4, 3 and 5 have
// midpoints (2,0), (4,1.5) and (2,1.5), giving (30 / 12, 12 / 12) = (2.5, 1). An empty list leaves
// out unchanged.
void CGePolyline::GetCentroid(CGePoint& out) const {
    const CGeVertex* first = GetFirst();
    if (!first) return;
    out = first->GetPoint();
    if (m_count < 3) return;
    double total = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    for (const CGeVertex* v = first; v; v = v->Next()) {
        const CGeVertex* next = v->Next() ? v->Next() : first;
        const double length = PointDistance(v->GetPoint(), next->GetPoint());
        total += length;
        sx += length * (v->x + next->x) / 2.0;
        sy += length * (v->y + next->y) / 2.0;
    }
    // Coincident vertices have no length to weigh by: keep the first point.
    if (total > 0.0) out = {sx / total, sy / total};
}

namespace {

// One edge step of the point-in-polygon walk: 2 when p lies on the edge's
// crossing, otherwise toggles inside when the edge crosses to the right of p.
bool PolygonEdgeStep(const CGePoint& prev, const CGePoint& cur, const CGePoint& p, double tol, bool& inside) {
    if (p.x > prev.x && p.x > cur.x) return false;
    const bool spans = (prev.y <= p.y && p.y < cur.y) || (cur.y < p.y && p.y <= prev.y);
    if (!spans) return false;
    // The division cannot be by zero, because spans holds only when the two y values differ. For
    // the edge (0,0) to (4,2) and p = (1,1), xc is 0 + 1/2 * 4 = 2, to the right of p, so inside
    // is toggled.
    const double xc = prev.x == cur.x ? prev.x : prev.x + (p.y - prev.y) / (cur.y - prev.y) * (cur.x - prev.x);
    if (std::fabs(xc - p.x) < tol) return true;
    if (p.x < xc) inside = !inside;
    return false;
}

}  // namespace

int PointInPolygon(const CGePoint* points, uint64_t n, const CGePoint& p) {
    if (n < 3) return 0;
    const double tol = VertexListSettings().pointTolerance;
    bool inside = false;
    // Starting from the last point makes the closing edge the first one tested, so the array need
    // not repeat its first point. A repeat does no harm: an edge of zero length spans nothing.
    CGePoint prev = points[n - 1];
    for (uint64_t i = 0; i < n; ++i) {
        if (PolygonEdgeStep(prev, points[i], p, tol, inside)) return 2;
        prev = points[i];
    }
    return inside ? 1 : 0;
}

// Uses the same edge step as PointInPolygon, directly on the vertices, so a change to that step
// alters both. The closed flag plays no part.
int CGePolyline::ContainsPoint(const CGePoint& p) const {
    if (m_count <= 2) return 0;
    const double tol = VertexListSettings().pointTolerance;
    bool inside = false;
    CGePoint prev = GetLast()->GetPoint();
    for (const CGeVertex* v = GetFirst(); v; v = v->Next()) {
        if (PolygonEdgeStep(prev, v->GetPoint(), p, tol, inside)) return 2;
        prev = v->GetPoint();
    }
    return inside ? 1 : 0;
}

uint64_t CGePolyline::ToSegments(CWvList& out) const {
    uint64_t added = 0;
    const CGeVertex* first = GetFirst();
    if (!first || !first->Next()) return 0;
    for (const CGeVertex* v = first; v->Next(); v = v->Next()) {
        out.Add(new CItemLine({v->x, v->y, v->Next()->x, v->Next()->y}));
        ++added;
    }
    // Two segments mean three vertices. A closed list of two vertices therefore yields one segment
    // here, whereas GetLength counts it twice.
    if (added >= 2 && m_closed) {
        const CGeVertex* last = GetLast();
        out.Add(new CItemLine({last->x, last->y, first->x, first->y}));
        ++added;
    }
    return added;
}

// The corner order runs clockwise with y up, so IsClockwise is true for a rectangle with area.
// Corners pass through suppression, so a rectangle of zero width keeps three vertices.
void CGePolyline::SetRect(const CGeRect& r) {
    Clear();
    AddVertex({r.xmin, r.ymin}, 0, 0.0, nullptr);
    AddVertex({r.xmin, r.ymax}, 0, 0.0, nullptr);
    AddVertex({r.xmax, r.ymax}, 0, 0.0, nullptr);
    AddVertex({r.xmax, r.ymin}, 0, 0.0, nullptr);
    // Set last, because Clear opens the list.
    m_closed = true;
}
