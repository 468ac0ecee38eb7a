/*
 * Turns a chain of vertices into a set of parallel lines spaced by a style. Tessellate does the
 * central work: it gets a centreline from the vertices, straight, bulged or fitted, shifts it
 * sideways for each style line with mitred corners, then adds end caps and joints. Regen and
 * HitRect run it into a shared scratch buffer, so neither may count on earlier contents. Vertex
 * edits set the regen mark and drop the cached length and area. The property functions describe
 * panel rows by number, then read or write them through a table, with the current vertex and its
 * neighbours behind the vertex and segment rows.
 */
#include "entities/shapes/DrDbMline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "database/tables/DrRecordHandle.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/shapes/ShapeEntityKit.h"
#include "geometry/CGeArc.h"
#include "geometry/CGeInsXform.h"
#include "geometry/GeAngle.h"
#include "geometry/TessBuffer.h"
#include "geometry/Tessellation.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/entity/DrEntityCreate.h"

namespace {

// The multiline's property ids: the panel's vertex and segment rows, its
// own, and those of the current vertex and segment.
enum : int {
    // The row tables in GetPropRow and some tests in the vertex text functions repeat these
    // numbers as literals, so a changed value has to be changed there too.
    kIdVertexIndex = 1,
    kIdSegmentVertices = 11,
    kIdTangentLength = 20,
    kIdBisectorLength = 21,
    kIdStyle = 5351,
    kIdJustification = 5352,
    kIdScale = 5353,
    kIdVertexCount = 5354,
    kIdClosed = 5355,
    kIdFit = 5356,
    kIdLength = 5357,
    kIdArea = 5358,
    kIdVertexX = 10001,
    kIdVertexY = 10002,
    kIdVertexRadius = 10007,
    kIdSegDeltaX = 10014,
    kIdSegDeltaY = 10015,
    kIdSegAngle = 10016,
    kIdSegLength = 10017,
    kIdVertexBulge = 10021,
    kIdSegArcAngle = 10022,
    kIdSegArcHeight = 10023,
    kIdSegArcLength = 10024,
    kIdSegArcRadius = 10025,
};

DrDbEntity* CreateMline(DrDbBlock* block) { return new DrDbMline(block, 0); }

// Brings an angle into [0, 2 pi) by whole turns, so -pi/2 becomes 3 pi/2. The cap code needs this
// because the difference of two angles can be negative.
double Wrap(double a) {
    while (a < 0.0) a += kGeTwoPi;
    while (a >= kGeTwoPi) a -= kGeTwoPi;
    return a;
}
// Adds one run of points, cut to the room left in the buffer: with 10 places free, a run of 25
// keeps its first 10. A missing point array, a full part table or an empty run adds nothing and
// answers false.
bool AddPart(CDispBuffer& b, const std::vector<CGePoint>& points, uint8_t kind) {
    if (!b.m_points || b.m_partCount >= b.m_partCapacity || points.empty()) return false;
    const int64_t n = std::min<int64_t>(b.m_pointCapacity - b.m_pointCount, int64_t(points.size()));
    if (n <= 0) return false;
    return b.AddPoints(points.data(), uint64_t(n), kind);
}
}  // namespace

void RegisterMlineClass() { RegisterEntityClass(kEntMline, &CreateMline); }

DrDbMline::DrDbMline(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntMline) {}
DrDbMline::~DrDbMline() = default;

// ---- Vertices ----

void DrDbMline::ChainChanged() {
    // Both cached values describe the old chain, so they are zeroed with the mark; Regen fills
    // them again for fits 5 and 6.
    MarkRegen();
    m_length = 0.0;
    m_area = 0.0;
}

DrVertex* DrDbMline::AddVertex(const CGePoint& p, double arc) { return InsertVertexBefore(nullptr, p, arc); }

// A null before appends. Once the list accepts the vertex it stays there; if the list refuses it,
// it is freed here and the caller gets null with count and current vertex unchanged. On success
// the new vertex becomes the current one.
DrVertex* DrDbMline::InsertVertexBefore(DrVertex* before, const CGePoint& p, double arc) {
    auto* v = new DrVertex(this, p, arc, 0.0, 0.0);
    if (!(before ? m_vertices.InsertBefore(before, v) : m_vertices.Add(v))) {
        delete v;
        return nullptr;
    }
    ++m_count;
    m_current = v;
    ChainChanged();
    return v;
}

// Walks from the head, so the cost grows with the index. A negative index or one past the end
// gives null, which the index-based insert and delete below rely on.
DrVertex* DrDbMline::GetVertex(int32_t index) const {
    if (index < 0) return nullptr;
    DrVertex* v = GetFirstVertex();
    for (int32_t i = 0; v && i < index; ++i) v = v->Next();
    return v;
}

// An index equal to the vertex count finds no vertex, so the new one is appended; that is how a
// removed last vertex gets back to its place. The vertex comes back with arc 0.
bool DrDbMline::InsertVertexBefore(int32_t index, const CGePoint& position) {
    return InsertVertexBefore(GetVertex(index), position, 0.0) != nullptr;
}

// An index outside the chain gives a null vertex, which DeleteVertex refuses.
bool DrDbMline::DeleteVertexAt(int32_t index) { return DeleteVertex(GetVertex(index)); }

// Keeps at least one vertex in the chain and refuses null or a vertex of another list.
bool DrDbMline::DeleteVertex(DrVertex* v) {
    if (!v || !m_vertices.Contains(v)) return false;
    if (v == m_current) {
        // The current vertex moves to a neighbour before the deletion, the previous one if there
        // is one, so that m_current does not point at a freed vertex.
        DrVertex* other = v->Prev() ? v->Prev() : v->Next();
        if (!other) return false;
        m_current = other;
    } else if (!v->Prev() && !v->Next()) {
        return false;
    }
    // Taken before the count drops. Going from two vertices to one also clears the closed flag, as
    // a single vertex has no segment to close.
    const bool wasTwo = m_count == 2;
    if (!m_vertices.Delete(v)) return false;
    --m_count;
    if (wasTwo) m_flags &= ~kFlagClosed;
    ChainChanged();
    return true;
}

// Answers false for an unknown kind and for the kind already set, which the property table passes
// on as a refused value.
bool DrDbMline::SetFitType(int32_t kind) {
    if (kind != 0 && kind != 5 && kind != 6 && kind != 101) return false;
    if (kind == m_fit) return false;
    m_fit = kind;
    // The arc field is a bulge in fit 0 and a corner radius in fit 101. Values left over from
    // another fit would be read with the wrong meaning, so they are cleared on entry to either.
    if (kind == 0 || kind == 101)
        for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) v->arc = 0.0;
    MarkRegen();
    return true;
}

void DrDbMline::SetClosed(bool on) {
    if (IsClosed() == on) return;
    m_flags = on ? (m_flags | kFlagClosed) : (m_flags & ~kFlagClosed);
    MarkRegen();
}

// Adds a vertex next to v, after or before it, and answers the new one, or null if v is not in
// this chain. The new vertex gets arc 0.
DrVertex* DrDbMline::InsertVertexNear(DrVertex* v, double pixelSize, bool after) {
    if (!v || !m_vertices.Contains(v)) return nullptr;
    // The step is 50 pixels in drawing units, but toward a neighbour it is at most half the
    // distance. With pixelSize 0.1 the step is 5; a neighbour 40 away gives 5, one 6 away gives 3,
    // so the new vertex does not pass the midpoint.
    const double a = 50.0 * pixelSize;
    const CGePoint p = v->GetPoint();
    auto toward = [&](const DrVertex* w) {
        const CGePoint q = w->GetPoint();
        return GetPolarPoint(p, ::GetAngle(p, q), std::min(a, PointDistance(p, q) / 2.0));
    };
    if (after) {
        if (DrVertex* n = v->Next()) return InsertVertexBefore(n, toward(n), 0.0);
        // After the last vertex of a closed chain the new one lies on the closing segment, so it
        // is appended but aimed at the first vertex.
        if (IsClosed() && GetFirstVertex() != v) return AddVertex(toward(GetFirstVertex()), 0.0);
        // At the open end the last segment is carried on in its own direction; a lone vertex has
        // no direction and uses angle 0.
        const double dir = v->Prev() ? ::GetAngle(v->Prev()->GetPoint(), p) : 0.0;
        return AddVertex(GetPolarPoint(p, dir, a), 0.0);
    }
    // The predecessor of the first vertex in a closed chain is the last one. The new vertex is
    // still inserted before v and so becomes the head, between the two.
    DrVertex* prev = v->Prev() ? v->Prev() : (IsClosed() && GetLastVertex() != v ? GetLastVertex() : nullptr);
    if (prev) return InsertVertexBefore(v, toward(prev), 0.0);
    // At the open start the direction runs from the next vertex through v, which extends the chain
    // backwards.
    if (DrVertex* n = v->Next()) return InsertVertexBefore(v, GetPolarPoint(p, ::GetAngle(n->GetPoint(), p), a), 0.0);
    return AddVertex(GetPolarPoint(p, 0.0, a), 0.0);
}

// Builds reversed copies first and swaps them in afterwards, because the arcs are worked out from
// the old vertices, which must still exist. The vertex number stays the same, so m_count needs no
// change.
void DrDbMline::Reverse() {
    std::vector<DrVertex*> old;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) old.push_back(v);
    if (old.empty()) return;
    CWvList reversed;
    const size_t n = old.size();
    for (size_t k = 0; k < n; ++k) {
        const DrVertex* src = old[n - 1 - k];
        auto* c = new DrVertex(*src);
        if (m_fit == 0) {
            // The segment that now leaves this vertex was its predecessor's.
            const size_t from = n - 1 - k;
            // A bulge is stored at the start of its segment, so it has to shift by one vertex, and
            // its sign flips with the direction. For A, B, C with arcs a, b, c the result is C
            // with -b, B with -a, and A with -c if closed, else 0.
            if (from > 0) c->arc = -old[from - 1]->arc;
            else c->arc = IsClosed() ? -old[n - 1]->arc : 0.0;
        } else if (m_fit != 101) {
            // In fit 101 the arc belongs to the corner itself, so the copy keeps it; the other
            // fits get 0.
            c->arc = 0.0;
        }
        reversed.Add(c);
    }
    m_vertices.RemoveAll();
    // The links live in the vertices themselves, so adding one to another list rewrites its
    // m_next. The pointers are therefore collected first and detached from the temporary list
    // before they join m_vertices.
    std::vector<CWvObject*> items;
    for (CWvObject* o = reversed.GetHead(); o; o = o->m_next) items.push_back(o);
    reversed.DetachAll();
    for (CWvObject* o : items) m_vertices.Add(o);
    // The old current vertex went with the old chain; the copy of the former first vertex takes
    // over.
    m_current = GetLastVertex();
    MarkRegen();
}

// ---- Display ----

bool DrDbMline::ArcOfSegment(const DrVertex* v, CGeArc& arc) const {
    // The segment leaving v ends at the next vertex, or at the first one when a closed chain
    // wraps. Open ends, a lone vertex and a bulge of 0.001 or less in size answer false, and
    // callers then treat the segment as straight.
    const DrVertex* w = v->Next() ? v->Next() : (IsClosed() && m_count > 1 ? GetFirstVertex() : nullptr);
    if (!w || std::fabs(v->arc) <= 0.001) return false;
    return arc.SetStartEndBulge(v->GetPoint(), v->arc, w->GetPoint());
}

// Fills the shared tessellation buffer for fit 0 and answers the point count, at most
// kMaxCentrePoints. The points are in drawing space. A closed chain does not repeat its first
// point; the closed part kind joins the ends later.
uint64_t DrDbMline::GetCentreline(const CDispBuffer& buffer) const {
    CGeTessBuffer& tb = TessBuffer();
    uint64_t count = 0;
    const DrDrawing* drawing = GetDrawing();
    const int drawingDefault = drawing ? drawing->GetSettings().circleResolution : 128;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        tb.points[count++] = v->GetPoint();
        if (count >= kMaxCentrePoints) break;
        CGeArc arc;
        if (!ArcOfSegment(v, arc)) continue;
        int n;
        const int32_t r = buffer.m_curveResolution;
        // A positive resolution is used as it stands, and 0 or a zero view scale takes the
        // drawing's own setting. A negative resolution with a positive scale picks a step from the
        // arc's segment count on the view: 40 gives 32 segments, 5 or fewer gives 0.
        if (r > 0) {
            n = r;
        } else if (r == 0 || buffer.m_viewScale == 0.0) {
            n = drawingDefault;
        } else if (buffer.m_viewScale < 0.0) {
            n = 512;
        } else {
            const uint64_t k = GetSegmentCount(arc.radius, buffer.m_chain, buffer.m_viewScale);
            n = k <= 5 ? 0 : k <= 20 ? 16 : k <= 60 ? 32 : k <= 180 ? 64 : k <= 500 ? 128 : k <= 1200 ? 256 : 512;
        }
        // With 0 segments the arc is drawn as its chord, from this vertex straight to the next.
        if (n == 0) continue;
        CGePoint pts[kArcMaxPoints];
        const uint64_t g = arc.GetPoints(pts, n, true);
        // The first and last arc points are the two vertices, which the outer loop adds itself, so
        // they are left out here: with g = 17, points 1 to 15 go in.
        for (uint64_t i = 1; g >= 3 && i + 1 < g && count < kMaxCentrePoints; ++i) tb.points[count++] = pts[i];
        if (count >= kMaxCentrePoints) break;
    }
    tb.count = count;
    return count;
}

// Writes one part for each style line, then the caps, then the joints. Without a style, without
// style lines or with fewer than two centreline points it writes nothing.
void DrDbMline::Tessellate(CDispBuffer& buffer) {
    if (!m_style || m_style->GetLineCount() <= 0) return;
    uint64_t n = 0;
    if (m_fit == 0) {
        n = GetCentreline(buffer);
    } else if (m_fit == 5 || m_fit == 6 || m_fit == 101) {
        // The polyline tessellators give the centreline in drawing space; the
        // element points are carried through the chain below.
        const DrDrawing* drawing = GetDrawing();
        CGeTessPolyline pl;
        pl.vertices = &m_vertices;
        pl.read = [](const CWvObject& item) {
            const auto& v = static_cast<const DrVertex&>(item);
            return CGeTessVertex{v.x, v.y, v.arc};
        };
        pl.fitKind = m_fit;
        pl.flags = (IsClosed() ? kGePlineClosed : 0) | (m_flags & kGePlineChamfer);
        pl.circleResolution = uint32_t(drawing ? drawing->GetSettings().circleResolution : 128);
        pl.splineResolution = uint32_t(drawing ? drawing->GetSettings().splineResolution : 20);
        if (m_fit == 5) TessellateQuadBSpline(pl, nullptr, buffer.m_curveResolution, buffer.m_viewScale);
        else if (m_fit == 6) TessellateCubicBSpline(pl, nullptr, buffer.m_curveResolution, buffer.m_viewScale);
        else TessellateRoundedPolyline(pl, nullptr, buffer.m_curveResolution, buffer.m_viewScale);
        n = TessBuffer().count;
        // A closed centreline may end on its first point: drop the repeat.
        if (IsClosed() && n > 2 && TessBuffer().points[n - 1].x == TessBuffer().points[0].x &&
            TessBuffer().points[n - 1].y == TessBuffer().points[0].y)
            --n;
    }
    if (n < 2) return;
    // A private copy, because the tessellation buffer is shared with other code that fills it.
    const std::vector<CGePoint> centre(TessBuffer().points, TessBuffer().points + n);
    const bool closed = IsClosed();
    const int lines = m_style->GetLineCount();
    std::vector<CGePoint> first, last;
    for (int j = 0; j < lines; ++j) {
        const double h = m_style->GetLineOffset(j);
        // d is the shift to the right of the direction of travel. For style offsets 0.5 and -0.5
        // at scale 1, justification 0 gives 0 and 1, justification 2 gives -1 and 0, and the
        // remaining case gives -0.5 and 0.5. So the vertices carry the highest line, the lowest
        // line or the zero offset.
        double d = m_just == 0 ? m_style->GetHighestOffset() - h
                 : m_just == 2 ? m_style->GetLowestOffset() - h : -h;
        d *= m_scale;
        std::vector<CGePoint> out;
        out.reserve(n);
        for (uint64_t i = 0; i < n; ++i) {
            const CGePoint& p = centre[i];
            // In a closed chain the ends see each other as neighbours and get a mitre; in an open
            // one they are shifted at right angles to their single segment.
            const bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
            const CGePoint& o = centre[i > 0 ? i - 1 : n - 1];
            const CGePoint& q = centre[i + 1 < n ? i + 1 : 0];
            CGePoint r;
            if (!hasPrev) {
                r = GetPolarPoint(p, ::GetAngle(p, q) - kGePi / 2, d);
            } else if (!hasNext) {
                r = GetPolarPoint(p, ::GetAngle(o, p) - kGePi / 2, d);
            } else {
                // beta is the angle between the two segments at p, and the shifted point lies on
                // its bisector at distance d / sin(beta / 2). Travelling (0,0), (1,0), (1,1), the
                // corner has beta 90 degrees, so g is 1.414 d and the result is (1 + d, -d), at
                // distance d from both segments.
                double beta = ::GetAngle(p, o) - ::GetAngle(p, q);
                if (beta < 0.0) beta += kGeTwoPi;
                const double u = beta / 2.0;
                const double s = std::cos(std::fabs(u - kGePi / 2));
                // A sharp corner would throw the mitre far away. Beyond 100 times d, or with a
                // zero sine, the point is simply shifted square to the incoming segment; from 10
                // to 100 times the mitre is cut to 10 d. The zero test has to come before the
                // division.
                if (s == 0.0 || 1.0 / s > 100.0) {
                    r = GetPolarPoint(p, ::GetAngle(o, p) - kGePi / 2, d);
                } else {
                    const double g = 1.0 / s <= 10.0 ? d / s : 10.0 * d;
                    const double a = u + ::GetAngle(p, q);
                    r = {p.x - g * std::cos(a), p.y - g * std::sin(a)};
                }
            }
            // The insert transform is applied after the shift, so the spacing between the lines is
            // carried through it together with the path.
            ApplyInsXform(r, buffer.m_chain);
            // Points that coincide with the one before, after the transform, are dropped, so a
            // line may end up with fewer points than the centreline.
            if (!out.empty() && std::fabs(out.back().x - r.x) <= 1e-7 && std::fabs(out.back().y - r.y) <= 1e-7)
                continue;
            out.push_back(r);
        }
        AddPart(buffer, out, closed ? 1 : 0);
        // The outermost lines are kept for caps and joints. With a single style line both are the
        // same line.
        if (j == 0) first = out;
        if (j == lines - 1) last = out;
    }
    const uint32_t f = m_style->GetFlags();
    // Draws a half circle over the gap between two line ends, centred midway between them;
    // forwards chooses the clockwise way round. On a line running to the right with its first
    // element on the left, the start cap goes counterclockwise from 90 to 270 degrees and the end
    // cap clockwise from 90 to -90, so both bulge outwards.
    auto arcCap = [&](const CGePoint& from, const CGePoint& to, bool forwards) {
        const CGePoint m{(from.x + to.x) / 2, (from.y + to.y) / 2};
        CGeArc arc;
        arc.cx = m.x;
        arc.cy = m.y;
        arc.radius = PointDistance(from, to) / 2.0;
        const double sweep = forwards ? Wrap(::GetAngle(m, from) - ::GetAngle(m, to))
                                      : Wrap(::GetAngle(m, to) - ::GetAngle(m, from));
        if (arc.radius <= 0.0 || sweep <= 1e-4) return;
        arc.start = ::GetAngle(m, from);
        arc.included = forwards ? -sweep : sweep;
        CGePoint pts[kArcMaxPoints];
        const uint64_t g = arc.GetPoints(pts, 10, true);
        AddPart(buffer, std::vector<CGePoint>(pts, pts + g), 0);
    };
    if (!closed && !first.empty() && !last.empty()) {
        if (f & DrDbMlineStyle::kFlagStartLine) AddPart(buffer, {first.front(), last.front()}, 0);
        // Arc caps need two different lines; with one, both ends would be the same point and the
        // radius 0.
        if ((f & DrDbMlineStyle::kFlagStartArc) && lines > 1) arcCap(first.front(), last.front(), false);
        if (f & DrDbMlineStyle::kFlagEndLine) AddPart(buffer, {first.back(), last.back()}, 0);
        if ((f & DrDbMlineStyle::kFlagEndArc) && lines > 1) arcCap(first.back(), last.back(), true);
    }
    if (f & DrDbMlineStyle::kFlagJoints) {
        // The two lines can differ in length after dropped points, so the shorter one sets the
        // limit. In an open chain the first and last pair are left to the caps: with 4 points,
        // joints are drawn at 1 and 2.
        const size_t k = std::min(first.size(), last.size());
        for (size_t i = closed ? 0 : 1; i + (closed ? 0 : 1) < k; ++i) AddPart(buffer, {first[i], last[i]}, 0);
    }
}

// Tessellates at a fixed resolution, so the extents do not depend on the current view. Length and
// area are taken from the result for the spline fits; for the others the cached values stay as
// they are. With no points an unfilled rectangle goes to SetExtents.
double DrDbMline::Regen() {
    ClearRegenMark();
    CDispBuffer& b = ShpScratchBuffer();
    b.Clear();
    const bool spline = m_fit == 5 || m_fit == 6;
    b.m_curveResolution = spline ? 30 : 16;
    Tessellate(b);
    if (spline) {
        m_length = b.GetLength();
        m_area = b.GetArea();
    }
    CGeRect r;
    if (b.m_pointCount > 0) b.GetExtents(r);
    return SetExtents(r);
}

// Goes from cheap tests to costly ones: extents wholly inside the rectangle are a hit, extents
// clear of it a miss, and tessellation follows if neither holds.
bool DrDbMline::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!e.Overlaps(rect)) return false;
    CDispBuffer& b = ShpScratchBuffer();
    b.Clear();
    const CGePoint c = rect.GetCenter();
    // The centre of the rectangle serves as the pick point for a click inside a closed shape. A
    // selection setting can limit this to entities with the filled flag.
    if (insideFill && IsClosed() && c.x > e.xmin && c.x < e.xmax && c.y > e.ymin && c.y < e.ymax &&
        (!SelSettings().pickInFilledPolygonOnly || HasFlag(kEntFlagFilled))) {
        b.m_curveResolution = (m_fit == 5 || m_fit == 6) ? 10 : 32;
        Tessellate(b);
        if (b.ContainsPoint(c, true, true) != 0) return true;
    }
    // Without crossing the whole entity must lie inside the rectangle, and the extents have
    // already ruled that out.
    if (!crossing) return false;
    // Points made for the inside test are used again if there are any. A hit on them is enough; a
    // miss is checked once more at resolution 0, which for fit 0 means the drawing's own circle
    // resolution.
    if (b.m_partCount > 0 && b.IntersectsRect(rect)) return true;
    b.Clear();
    b.m_curveResolution = 0;
    Tessellate(b);
    return b.IntersectsRect(rect);
}

// ---- Snapshots, grips, transforms ----

void DrDbMline::GetGeometry(uint8_t* buffer) const {
    // Stores x, y and arc of each vertex in chain order, without a count or z. SetGeometry must
    // read the same layout.
    if (!buffer) return;
    uint8_t* p = buffer;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        SnapPutDoubles(p, {v->x, v->y, v->arc});
    }
}

void DrDbMline::SetGeometry(const uint8_t* buffer) {
    // Since the buffer holds no count, the chain must have the same number of vertices as when the
    // snapshot was taken. The vertices are filled in place, so pointers to them stay valid.
    if (!buffer) return;
    const uint8_t* p = buffer;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        SnapGetDoubles(p, {&v->x, &v->y, &v->arc});
    }
}

// Numbers the vertices first, then, for fit 0, one grip for each vertex with a nonzero arc. With 4
// vertices and arcs on vertices 1 and 3, grips 4 and 5 are those arcs. MoveGrip counts the same
// way, and the two must stay in step.
bool DrDbMline::GetGripPoint(int index, DrGrip& grip) {
    if (index < 0) return false;
    grip.kind = kGripSquare;
    int i = 0;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next(), ++i) {
        if (i == index) {
            grip.point = grip.refPoint = v->GetPoint();
            return true;
        }
    }
    if (m_fit != 0) return false;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        if (v->arc == 0.0) continue;
        if (i++ != index) continue;
        CGeArc arc;
        CGePoint mid{};
        // The grip sits halfway along the arc: the start angle plus half the included angle, at
        // the radius from the centre.
        if (ArcOfSegment(v, arc)) mid = GetPolarPoint(arc.GetCenter(), arc.start + arc.included / 2.0, arc.radius);
        grip.point = grip.refPoint = mid;
        return true;
    }
    return false;
}

bool DrDbMline::MoveGrip(int index, const CGePoint& point, uint32_t) {
    if (index < 0) return false;
    // Outside fit 0 there are no arc grips, so the index can only mean a vertex.
    if (m_fit != 0 || uint32_t(index) < m_count) {
        DrVertex* v = GetFirstVertex();
        for (int i = 0; v && i < index; ++i) v = v->Next();
        if (!v) return false;
        v->x = point.x;
        v->y = point.y;
        MarkRegen();
        return true;
    }
    int i = int(m_count);
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        if (v->arc == 0.0) continue;
        if (i++ != index) continue;
        const DrVertex* w = v->Next() ? v->Next() : (IsClosed() ? GetFirstVertex() : nullptr);
        if (!w) return true;
        CGeArc arc;
        double bulge = 0.0;
        // The dragged point and the two segment ends define the new arc. When no arc results, or
        // the bulge is below 0.001 or above 1000 in size, the segment becomes straight. It then
        // has no grip, and the numbers of later arc grips drop by one.
        if (arc.Set3Points(v->GetPoint(), point, w->GetPoint())) bulge = arc.GetBulge();
        if (std::fabs(bulge) < 0.001 || std::fabs(bulge) > 1000.0) bulge = 0.0;
        v->arc = bulge;
        MarkRegen();
        return true;
    }
    return false;
}

void DrDbMline::Move(double dx, double dy) {
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        v->x += dx;
        v->y += dy;
    }
}

// Scales each coordinate's distance from the base: with base 2 and factor 3, 5 becomes 2 + 3 * 3 =
// 11. Without a base the origin is used.
void DrDbMline::Scale(const CGePoint* base, double sx, double sy) {
    const CGePoint b = base ? *base : CGePoint{};
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        v->x = b.x + (v->x - b.x) * sx;
        v->y = b.y + (v->y - b.y) * sy;
    }
}

// Turning the whole chain changes no bulge or radius, so only the positions are rotated. The angle
// is handed back as given.
double DrDbMline::Rotate(const CGePoint* base, double angle) {
    const CGePoint b = base ? *base : CGePoint{};
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        CGePoint p = v->GetPoint();
        RotatePoint(p, b, angle);
        v->x = p.x;
        v->y = p.y;
    }
    return angle;
}

void DrDbMline::Mirror(const CGeLine& line) {
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        CGePoint p = v->GetPoint();
        // Vertical and horizontal axes are reflected directly, without angle arithmetic: across x
        // = 4, a point at x = 1 goes to 7.
        if (line.x1 == line.x2) p.x = 2.0 * line.x1 - p.x;
        else if (line.y1 == line.y2) p.y = 2.0 * line.y1 - p.y;
        else MirrorPoint(p, line);
        v->x = p.x;
        v->y = p.y;
        // Reflection reverses the sense of a curve, so a bulge changes sign. In the other fits the
        // arc is not a bulge and stays.
        if (m_fit == 0 && v->arc != 0.0) v->arc = -v->arc;
    }
}

// ---- File record ----

bool DrDbMline::WriteToStream(CWvStream& s) {
    // The order and widths here are the file format and must match ReadFromStream. The style goes
    // out as a record id, and the vertex count comes before the vertices.
    if (!WriteBase(s)) return false;
    s.WriteInt64(int64_t(RecordIdForWrite(GetDrawing(), kTableMlineStyle, m_style)));
    s.WriteInt32(int32_t(m_flags));
    s.WriteByte(uint8_t(m_fit));
    s.WriteByte(uint8_t(m_just));
    s.WriteDouble(m_scale);
    s.WriteDouble(m_reserved);
    s.WriteInt32(int32_t(m_count));
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        s.WriteDouble(v->x);
        s.WriteDouble(v->y);
        s.WriteDouble(v->z);
        s.WriteDouble(v->arc);
    }
    return !s.HasError();
}

// Expects an empty chain, as the vertices are appended. Any failure marks the stream as bad and
// answers false.
bool DrDbMline::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t version = s.m_fileVersion;
    // Files older than kVersionWideStyleId hold a 32-bit id. It goes through uint32_t so that a
    // high bit does not spread into the upper half.
    const uint64_t id = version < kVersionWideStyleId ? uint64_t(uint32_t(s.ReadInt32())) : uint64_t(s.ReadInt64());
    DrDrawing* drawing = GetDrawing();
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableMlineStyle) : nullptr;
    DrDbTableRecord* r = table ? static_cast<DrDbTableRecord*>(table->FindById(id)) : nullptr;
    // The id comes from the file, so the record must exist and be of the multiline style type
    // before it is cast.
    if (s.HasError() || !r || r->GetTableType() != kTableMlineStyle) {
        s.SetError();
        return false;
    }
    m_style = static_cast<DrDbMlineStyle*>(r);
    m_flags = uint32_t(s.ReadInt32());
    m_fit = s.ReadByte();
    m_just = s.ReadByte();
    m_scale = s.ReadDouble();
    // Files before kVersionArcs lack this value and the arc of each vertex; reading them anyway
    // would shift all the fields that follow.
    m_reserved = version >= kVersionArcs ? s.ReadDouble() : 0.0;
    const int32_t n = s.ReadInt32();
    if (s.HasError() || n < 0) {
        s.SetError();
        return false;
    }
    int32_t added = 0;
    for (int32_t i = 0; i < n; ++i) {
        CGePoint p;
        p.x = s.ReadDouble();
        p.y = s.ReadDouble();
        const double z = s.ReadDouble();
        const double arc = version >= kVersionArcs ? s.ReadDouble() : 0.0;
        // No vertices beyond what the stream holds.
        if (s.HasError()) break;
        // AddVertex keeps m_count and m_current right, so the count read from the file is not
        // stored directly. It takes no z, which is set afterwards.
        if (DrVertex* v = AddVertex(p, arc)) {
            v->z = z;
            ++added;
        }
    }
    // A chain shorter than announced, through a short stream or a refused vertex, counts as a
    // failed read.
    if (added != n) {
        s.SetError();
        return false;
    }
    MarkRegen();
    return !s.HasError();
}

// Each vertex is copied, so the two entities share no vertices, just the style pointer. The copies
// go straight into the list instead of through AddVertex, which would clear the cached length and
// area.
DrDbEntity* DrDbMline::CloneInto(const DrCreateContext& at) {
    auto* copy = new DrDbMline(at.block, 0);
    if (!AddEntityToBlock(at.block, copy)) return nullptr;
    copy->m_style = m_style;
    for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) {
        auto* c = new DrVertex(*v);
        if (copy->m_vertices.Add(c)) {
            ++copy->m_count;
            copy->m_current = c;
        } else {
            delete c;
        }
    }
    copy->m_flags = m_flags;
    copy->m_just = m_just;
    copy->m_scale = m_scale;
    copy->m_fit = m_fit;
    copy->m_reserved = m_reserved;
    copy->m_length = m_length;
    copy->m_area = m_area;
    return copy;
}

// After a copy into another drawing the style pointer still refers to the source's record. The
// target's style of the same name is preferred, and if there is none the source's is imported. If
// that fails the style is null, and Tessellate draws nothing.
void DrDbMline::ResolveRefs(const DrDbEntity* source, DrDrawing* target) {
    const auto* src = static_cast<const DrDbMline*>(source);
    if (!src || !src->m_style || !target) {
        m_style = nullptr;
        return;
    }
    DrDbSymbolTable* table = target->GetTable(kTableMlineStyle);
    DrDbTableRecord* found = table ? table->FindByName(src->m_style->GetName()) : nullptr;
    if (!found) found = target->ImportRecord(src->m_style);
    m_style = found && found->GetTableType() == kTableMlineStyle ? static_cast<DrDbMlineStyle*>(found) : nullptr;
}

// ---- Properties (the rows shared by every fit kind) ----

int DrDbMline::GetPropCount() {
    // These totals must agree with GetPropRow: 14 shared rows, 0 to 13, plus 3 corner rows in fit
    // 101 or 11 bulge and segment rows in fit 0.
    switch (m_fit) {
    case 0: return 25;
    case 5: case 6: return 14;
    case 101: return 17;
    default: return 0;
    }
}

// Describes one panel row; the values come from GetPropText or GetPropValue by the id set here.
// Rows past those of the current fit answer false.
bool DrDbMline::GetPropRow(int row, DrPropRowDef& def) {
    if (GetPropCount() == 0) return false;
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_MLINE"), 0); return true;
    case 1: {
        def.Set(kIdStyle, 2, u"PROP_MLINE_STYLE", 0);
        DrDrawing* drawing = GetDrawing();
        if (DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableMlineStyle) : nullptr)
            for (DrDbTableRecord* r = table->GetFirstRecord(); r && def.itemCount < 2000;
                 r = DrDbSymbolTable::NextRecord(r))
                def.AddItem(r->GetSerial());
        return true;
    }
    case 2:
        def.Set(kIdJustification, 8, u"PROP_MLINE_JUST", 0);
        def.SetChoiceTexts(u"MLINE_TOP", u"MLINE_ZERO", u"MLINE_BOTTOM");
        return true;
    case 3: def.Set(kIdScale, 1, u"PROP_MLINE_SCALE", 0); return true;
    case 4:
        def.Set(kIdClosed, 8, u"PROP_PLINE_CLOSED", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    case 5: def.Set(kEntPropElevation, 1, u"PROP_Z", 0); return true;
    case 6: def.Set(kIdLength, 1, u"PROP_LENGTH", 1); return true;
    case 7: def.Set(kIdArea, 1, u"PROP_AREA", 1); return true;
    case 8:
        def.Set(kIdFit, 2, u"PROP_PLINE_FIT", 2);
        for (int k : {0, 5, 6, 101}) def.AddItem(k);
        return true;
    case 9: def.Set(kIdVertexCount, 1, u"PROP_PLINE_NVERS", 1); return true;
    case 10: def.SetHeading(LangTable().GetText(u"PROP_PLINE_VER"), 0); return true;
    case 11: def.Set(kIdVertexIndex, 1, u"PROP_PLINE_IVER", 0); return true;
    case 12: def.Set(kIdVertexX, 1, u"PROP_PLINE_VERX", 0); return true;
    case 13: def.Set(kIdVertexY, 1, u"PROP_PLINE_VERY", 0); return true;
    default: break;
    }
    if (m_fit == 101 && row >= 14 && row <= 16) {
        // The first and last vertex of an open chain have no corner to round, so their radius rows
        // carry flag 1, like the computed length and area rows.
        const bool fixed = (m_flags & 0x8) != 0 ||
                           (!IsClosed() && m_current && (!m_current->Prev() || !m_current->Next()));
        static const int ids[3] = {10007, 20, 21};
        static const char16_t* const keys[3] = {u"PROP_PLINE_RADIUS", u"PROP_PLINE_RADTANG", u"PROP_PLINE_RADBISS"};
        def.Set(ids[row - 14], 1, keys[row - 14], fixed ? 1 : 0);
        return true;
    }
    if (m_fit != 0 || row > 24) return false;
    struct Row { int id; const char16_t* key; uint32_t flags; };
    static const Row rows[11] = {{10021, u"PROP_PLINE_BULGE", 0},    {0, u"PROP_PLINE_SEGMENT", 0},
                                 {11, u"PROP_PLINE_SEGVERS", 1},     {10014, u"PROP_PLINE_SEGDX", 0},
                                 {10015, u"PROP_PLINE_SEGDY", 0},    {10016, u"PROP_PLINE_SEGANG", 0},
                                 {10017, u"PROP_PLINE_SEGLEN", 0},   {10022, u"PROP_PLINE_SEGARCANG", 0},
                                 {10023, u"PROP_PLINE_SEGARCH", 0},  {10024, u"PROP_PLINE_SEGARCLEN", 1},
                                 {10025, u"PROP_PLINE_SEGARCRAD", 1}};
    // Rows 14 to 24 map to entries 0 to 10; the entry with id 0 is the segment heading.
    const Row& r = rows[row - 14];
    if (r.id == 0)
        def.SetHeading(LangTable().GetText(r.key), 0);
    else def.Set(r.id, 1, r.key, r.flags);
    return true;
}

// The current vertex, its successor (the first after the last of a closed
// chain) and its predecessor (the last before the first of a closed chain).
namespace {
struct MlineSegment {
    DrVertex* v = nullptr;
    DrVertex* next = nullptr;
    DrVertex* prev = nullptr;
    int index = -1;
};
}  // namespace

// The index is found by walking the chain and stays -1 without a current vertex. A lone vertex has
// no neighbours even when closed, while in a closed chain of two the same vertex is both next and
// prev.
static MlineSegment CurrentSegment(const DrDbMline& m) {
    MlineSegment s;
    s.v = m.GetCurrent();
    if (!s.v) return s;
    int i = 0;
    for (DrVertex* w = m.GetFirstVertex(); w && w != s.v; w = w->Next()) ++i;
    s.index = i;
    s.next = s.v->Next() ? s.v->Next() : (m.IsClosed() && m.GetFirstVertex() != s.v ? m.GetFirstVertex() : nullptr);
    s.prev = s.v->Prev() ? s.v->Prev() : (m.IsClosed() && m.GetLastVertex() != s.v ? m.GetLastVertex() : nullptr);
    return s;
}

// Gives the change of direction at the vertex in (-pi, pi], so arriving at 350 degrees and leaving
// at 10 is a turn of 20, not -340. Both neighbours must be present.
static double TurnAt(const MlineSegment& s) {
    double phi = ::GetAngle(s.v->GetPoint(), s.next->GetPoint()) - ::GetAngle(s.prev->GetPoint(), s.v->GetPoint());
    if (phi < -kGePi) phi += kGeTwoPi;
    while (phi > kGePi) phi -= kGeTwoPi;
    while (phi <= -kGePi) phi += kGeTwoPi;
    return phi;
}

// The text is emptied first, so a row whose vertex or neighbour is missing shows blank and still
// counts as handled.
bool DrDbMline::GetVertexPropText(int id, char16_t* out, size_t capacity) {
    const MlineSegment s = CurrentSegment(*this);
    if (capacity) out[0] = 0;
    auto length = [&](double v) { ShpLengthText(this, v, out, capacity); };
    switch (id) {
    case kIdVertexIndex: ShpIntText(s.index, out, capacity); return true;
    case kIdSegmentVertices:
        if (s.v && s.next) {
            // The closing segment leads back to vertex 0: in a closed chain of 4 with vertex 3
            // current the text is "3 - 0".
            const int n = s.next == GetFirstVertex() ? 0 : s.index + 1;
            char16_t a[24], b[24];
            ShpIntText(s.index, a, 24);
            ShpIntText(n, b, 24);
            std::u16string text = std::u16string(a) + u" - " + b;
            const size_t k = std::min(text.size(), capacity ? capacity - 1 : 0);
            std::copy_n(text.data(), k, out);
            if (capacity) out[k] = 0;
        }
        return true;
    default: break;
    }
    if (!s.v) return true;
    switch (id) {
    case kIdVertexX: length(s.v->x); return true;
    case kIdVertexY: length(s.v->y); return true;
    case kIdVertexRadius:
    case kIdVertexBulge: length(s.v->arc); return true;
    case kIdTangentLength:
    case kIdBisectorLength:
        if (s.prev && s.next) {
            const double r = s.v->arc;
            const double half = std::fabs(TurnAt(s)) / 2.0;
            // For a corner radius r these are the distance from the corner to where the arc
            // begins, and from the corner to the arc along the bisector. With r = 10 and a
            // right-angle turn they are 10 and about 4.14.
            length(r > 0.0 ? (id == 20 ? r * std::tan(half) : r / std::cos(half) - r) : 0.0);
        }
        return true;
    default: break;
    }
    if (!s.next) return true;
    const CGePoint p = s.v->GetPoint(), q = s.next->GetPoint();
    CGeArc arc;
    const bool curved = ArcOfSegment(s.v, arc);
    switch (id) {
    case kIdSegDeltaX: length(q.x - p.x); return true;
    case kIdSegDeltaY: length(q.y - p.y); return true;
    case kIdSegAngle: ShpAngleText(this, ::GetAngle(p, q), out, capacity); return true;
    case kIdSegLength: length(PointDistance(p, q)); return true;
    case kIdSegArcAngle: ShpAngleText(this, curved ? arc.included : 0.0, out, capacity); return true;
    // The height of an arc is half its chord times the bulge: chord 8 and bulge 0.5 give 2.
    case kIdSegArcHeight: length(PointDistance(p, q) / 2.0 * std::fabs(s.v->arc)); return true;
    case kIdSegArcLength: length(curved ? std::fabs(arc.included) * arc.radius : 0.0); return true;
    case kIdSegArcRadius: length(curved ? arc.radius : 0.0); return true;
    default: return false;
    }
}

bool DrDbMline::SetVertexPropText(int id, const char16_t* text) {
    const MlineSegment s = CurrentSegment(*this);
    // This row selects the current vertex instead of changing one; a number outside the chain is
    // ignored.
    if (id == 1) {
        const int32_t k = ShpParseInt(text);
        if (k >= 0 && uint32_t(k) < m_count) {
            DrVertex* v = GetFirstVertex();
            for (int32_t i = 0; i < k; ++i) v = v->Next();
            m_current = v;
        }
        return true;
    }
    if (!s.v) return true;
    const double value = ShpParseNumber(text);
    switch (id) {
    case kIdVertexX: s.v->x = value; return true;
    case kIdVertexY: s.v->y = value; return true;
    case kIdVertexRadius:
    case kIdVertexBulge: s.v->arc = value; return true;
    case kIdTangentLength:
    case kIdBisectorLength:
        if (s.prev && s.next) {
            const double half = std::fabs(TurnAt(s)) / 2.0;
            // Undoes the formulas of GetVertexPropText to get the radius back: at a right-angle
            // turn a bisector length of 4.14 divided by 0.414 gives 10. On a straight run k is 0,
            // and the radius becomes 0 instead of being divided by it.
            const double k = id == 20 ? std::tan(half) : 1.0 / std::cos(half) - 1.0;
            s.v->arc = value > 0.0 && k > 0.0 ? value / k : 0.0;
        }
        return true;
    default: break;
    }
    if (!s.next) return true;
    const CGePoint p = s.v->GetPoint(), q = s.next->GetPoint();
    switch (id) {
    // Segment edits keep the current vertex in place and move the next one, so the segment after
    // it changes as well.
    case kIdSegDeltaX: s.next->x = p.x + value; return true;
    case kIdSegDeltaY: s.next->y = p.y + value; return true;
    case kIdSegAngle: {
        // A new angle swings the next vertex around the current one with the segment's length
        // kept.
        const CGePoint n = GetPolarPoint(p, ShpParseAngle(this, text), PointDistance(p, q));
        s.next->x = n.x;
        s.next->y = n.y;
        return true;
    }
    case kIdSegLength:
        // The direction is kept and a length of zero or less is ignored, as it would collapse or
        // flip the segment.
        if (value > 0.0) {
            const CGePoint n = GetPolarPoint(p, ::GetAngle(p, q), value);
            s.next->x = n.x;
            s.next->y = n.y;
        }
        return true;
    case kIdSegArcAngle: {
        double t = ShpParseAngle(this, text);
        if (t > kGePi) t -= kGeTwoPi;  // a clockwise included angle is shown plus 2 pi
        CGeArc arc;
        // The included angle is stored as a bulge. Zero, a full turn or a failed arc makes the
        // segment straight.
        s.v->arc = (t != 0.0 && std::fabs(t) < 6.282185307179586 && arc.SetStartEndAngle(p, q, t)) ? arc.GetBulge()
                                                                                                  : 0.0;
        return true;
    }
    case kIdSegArcHeight: {
        const double half = PointDistance(p, q) / 2.0;
        // The reverse of the height row: height 2 over half a chord of 8 gives bulge 0.5. A
        // negative height gives a negative bulge, and a segment of no length gets 0 to avoid the
        // division.
        s.v->arc = value == 0.0 || half <= 0.0 ? 0.0 : value / half;
        return true;
    }
    default: return false;
    }
}

// Justification and scale refuse values out of range (a typed one is then
// ignored); the style rows and the area's text stay in the functions below.
const DrPropEntry<DrDbMline> DrDbMline::kProps[] = {
    {kIdJustification, DrPropForm::kInt, [](DrDbMline& m) { return double(m.m_just); },
     [](DrDbMline& m, double v) {
         // The range is tested on the double, before the cast to an integer.
         if (v < 0 || v > 2) return 0;
         m.m_just = int32_t(v);
         return 1;
     }},
    {kIdScale, DrPropForm::kLength, [](DrDbMline& m) { return m.m_scale; },
     [](DrDbMline& m, double v) {
         // Written as a negated test so that a value that is not a number is refused along with
         // zero and negatives.
         if (!(v > 0.0)) return 0;
         m.m_scale = v;
         return 1;
     }},
    {kIdVertexCount, DrPropForm::kInt, [](DrDbMline& m) { return double(m.m_count); }, nullptr},
    {kIdClosed, DrPropForm::kFlag, [](DrDbMline& m) { return m.IsClosed() ? 1.0 : 0.0; },
     [](DrDbMline& m, double v) {
         m.SetClosed(v != 0.0);
         return 1;
     }},
    {kIdFit, DrPropForm::kInt, [](DrDbMline& m) { return double(m.m_fit); },
     [](DrDbMline& m, double v) { return m.SetFitType(int32_t(v)) ? 1 : 0; }},
    {kIdLength, DrPropForm::kLength, [](DrDbMline& m) { return m.m_length; }, nullptr},
    {kIdArea, DrPropForm::kNumber, [](DrDbMline& m) { return m.m_area; }, nullptr, kPropRowNoText},
};

// The special cases come first, then the property table, and what the table does not answer goes
// to the vertex and segment rows.
bool DrDbMline::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    switch (id) {
    case kEntPropElevation: ShpLengthText(this, GetElevation(), out, capacity); return true;
    case kIdStyle: ShpIntText(m_style ? m_style->GetSerial() : 0, out, capacity); return true;
    case kIdArea: PropNumberText(m_area, 5, out, capacity); return true;
    default: return EntTableText(*this, kProps, id, out, capacity) || GetVertexPropText(id, out, capacity);
    }
}

bool DrDbMline::SetPropText(int id, const char16_t* text) {
    switch (id) {
    case kEntPropElevation: SetElevation(ShpParseNumber(text)); return true;
    case kIdStyle: {
        const int64_t key = int64_t(ShpParseNumber(text));
        DrDrawing* drawing = GetDrawing();
        if (DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableMlineStyle) : nullptr)
            for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
                if (r->GetSerial() == key && r->GetTableType() == kTableMlineStyle) {
                    // The typed text is a style serial. One that matches no multiline style leaves
                    // the style unchanged, and the row still counts as handled.
                    SetStyle(static_cast<DrDbMlineStyle*>(r));
                    break;
                }
        return true;
    }
    // A value the table refuses with 0 counts as handled; a negative result passes the id on to
    // the vertex and segment rows.
    default: return PropTableParse(*this, kProps, id, SettingsOf(*this), text) >= 0 || SetVertexPropText(id, text);
    }
}

bool DrDbMline::GetPropValue(int id, DrPropValue& s) {
    if (id < kEntPropClassFirst) return GetBaseProp(id, s);
    switch (id) {
    case kIdStyle:
        // The style is given both as a handle and by name, the two forms SetPropValue accepts.
        s.handleValue = m_style;
        if (m_style) s.SetString(m_style->GetName());
        return true;
    default: return PropTableGet(*this, kProps, id, s);
    }
}

int DrDbMline::SetPropValue(int id, const DrPropValue& s) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, s);
    switch (id) {
    case kIdStyle: {
        DrDbTableRecord* r = nullptr;
        if (s.kind == kPropHandle) {
            r = RecordFromHandle(s.handleValue);
        } else if (s.kind == kPropString) {
            DrDrawing* drawing = GetDrawing();
            DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableMlineStyle) : nullptr;
            r = table ? table->FindByName(s.Text()) : nullptr;
        }
        // A handle can lead to a record of any table, so the type is checked before the cast. A
        // missing or foreign record answers 0 and keeps the old style.
        if (!r || r->GetTableType() != kTableMlineStyle) return 0;
        SetStyle(static_cast<DrDbMlineStyle*>(r));
        return 1;
    }
    // Negative table results are turned into 0, so callers see them as nothing changed.
    default: return std::max(PropTableSet(*this, kProps, id, s), 0);
    }
}
