/*
 * Keeps a face as four corner slots, a corner count and a bit mask of hidden edges, and derives
 * outline, extents, picks, snaps and property values from them. A triangle holds slot 3 equal to
 * slot 2, so the stream, snapshot and transform code can walk all four slots, while the outline
 * and snap loops stop at the count. Regen rebuilds the plan extents, which HitRect tests before it
 * looks at the sides. The property routes reach the same fields through one table, except that
 * edge texts are answered apart from it.
 */
#include "entities/civil/DrDbFace.h"

#include <algorithm>
#include <cmath>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityCreate.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrRecordedChange.h"
#include "entities/basic/DrPropText.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingSettings.h"

namespace {

// Placeholder distance put into the request before a corner is compared; the found flag, not this
// value, lets the first corner in.
constexpr double kNoSnapDistance = 1e15;
constexpr uint8_t kFillKind = kDispPartClosed | kDispPartGroupFirst | kDispPartGroupLast;

// Returns a reference so that one accessor serves both reads and writes. An axis other than 0 or 1
// gives z, so callers pass only 0 to 2.
double& Coord(DrFaceCorner& c, int axis) { return axis == 0 ? c.x : axis == 1 ? c.y : c.z; }

double DistToSegment(const CGePoint& p, const CGePoint& a, const CGePoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Two equal corners make a side of zero length; t = 0 then measures to point a instead of
    // dividing by zero.
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    // Keeps the foot on the segment. For a = (0,0), b = (10,0) and p = (13,4), t is 1.3, becomes
    // 1, and the distance is 5, measured from b.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Even-odd test of p against the polygon; a point within 1e-7 of a side
// counts as inside.
bool InsidePolygon(const CGePoint* pts, int n, const CGePoint& p) {
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing side is tested too.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const CGePoint& a = pts[j];
        const CGePoint& b = pts[i];
        if (DistToSegment(p, a, b) <= kGeTolerance) return true;
        // One end must be above p and the other not. This counts a corner shared by two sides once
        // where the outline passes through it, and leaves out horizontal sides, so the division
        // below has no zero divisor.
        if ((b.y > p.y) != (a.y > p.y)) {
            // Where the side crosses the horizontal line through p. For a = (0,0), b = (4,4) and p
            // = (1,2), x is 2, to the right of p, so the state flips.
            const double x = b.x + (p.y - b.y) * (a.x - b.x) / (a.y - b.y);
            if (x > p.x) inside = !inside;
        }
    }
    return inside;
}

}  // namespace

static DrDbEntity* CreateFace(DrDbBlock* block) { return new DrDbFace(block, 0); }
void DrDbFace::Register() { RegisterEntityClass(kEntFace3D, &CreateFace); }

DrDbFace::DrDbFace(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntFace3D) {
    SetFlag(kEntFlagClosed, true);
}

// Shared by both adders. Corners go in before Regen and Regen runs before Finish, so the face has
// its extents when the creation is completed.
static DrDbFace* AddFaceWith(DrDbBlock* block, int edgeFlags, const DrFaceCorner* corners, int count) {
    DrCreateSetup setup(block, DrDbFace::Create(block));
    auto* face = static_cast<DrDbFace*>(setup.Entity());
    if (!face) return nullptr;
    face->SetEdgeFlags(edgeFlags);
    face->SetCorners(corners, count);
    face->Regen();
    setup.Finish();
    return face;
}

DrDbFace* AddFace(DrDbBlock* block, int edgeFlags, const DrFaceCorner corners[3]) {
    return AddFaceWith(block, edgeFlags, corners, 3);
}
DrDbFace* AddFace4(DrDbBlock* block, int edgeFlags, const DrFaceCorner corners[4]) {
    return AddFaceWith(block, edgeFlags, corners, 4);
}

void DrDbFace::SetEdgeVisible(int i, bool visible) {
    // A set bit means hidden, so showing an edge clears it. The index wraps at four: 5 acts on
    // edge 1.
    const uint8_t bit = uint8_t(1u << (i & 3));
    m_edges = visible ? uint8_t(m_edges & ~bit) : uint8_t(m_edges | bit);
}

void DrDbFace::SetCorners(const DrFaceCorner* corners, int count) {
    // A count other than 4 is taken as 3, so the caller's array must hold at least three corners.
    const int n = count == 4 ? 4 : 3;
    for (int i = 0; i < n; ++i) m_corners[i] = corners[i];
    if (n == 3) m_corners[3] = m_corners[2];
    m_count = n;
    MarkRegen();
}

bool DrDbFace::SetCoordinate(int corner, int axis, double value) {
    // The count test also refuses every corner of a new face whose corners have not been set, as
    // its count is 0.
    if (corner < 0 || corner > 3 || axis < 0 || axis > 2 || corner >= m_count) return false;
    Coord(m_corners[corner], axis) = value;
    // Without this a saved triangle would read back with four corners, since ReadFromStream tells
    // the two shapes apart by comparing slots 2 and 3.
    if (corner == 2 && m_count == 3) Coord(m_corners[3], axis) = value;
    return true;
}

// ---- File record ----

bool DrDbFace::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    // The record is the base part, one byte of edge bits and twelve doubles, in the order
    // ReadFromStream takes them. The corner count is not written.
    s.WriteByte(m_edges);
    for (const DrFaceCorner& c : m_corners) {
        s.WriteDouble(c.x);
        s.WriteDouble(c.y);
        s.WriteDouble(c.z);
    }
    return !s.HasError();
}

bool DrDbFace::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    m_edges = s.ReadByte();
    for (DrFaceCorner& c : m_corners) {
        c.x = s.ReadDouble();
        c.y = s.ReadDouble();
        c.z = s.ReadDouble();
    }
    const DrFaceCorner& a = m_corners[2];
    const DrFaceCorner& b = m_corners[3];
    // The count is recovered by exact comparison: slots 2 and 3 equal in x, y and z mean a
    // triangle, a difference in z alone means four corners.
    m_count = a.x == b.x && a.y == b.y && a.z == b.z ? 3 : 4;
    return !s.HasError();
}

DrDbEntity* DrDbFace::CloneInto(const DrCreateContext& at) {
    // The copy joins the target block first and gets its fields afterwards; when it cannot be
    // added, nothing is copied and null is returned.
    auto* copy = static_cast<DrDbFace*>(AddEntityToBlock(at.block, Create(at.block)));
    if (!copy) return nullptr;
    copy->m_edges = m_edges;
    std::copy(std::begin(m_corners), std::end(m_corners), copy->m_corners);
    copy->m_count = m_count;
    return copy;
}

// ---- Display and picking ----

void DrDbFace::Tessellate(CDispBuffer& buffer) {
    buffer.Reset();
    const int n = OutlineCorners();
    CGePoint p[4];
    // All four slots are transformed even for a triangle; the loops below read only the first n.
    for (int i = 0; i < 4; ++i) {
        p[i] = {m_corners[i].x, m_corners[i].y};
        ApplyInsXform(p[i], buffer.m_chain);
    }
    for (int e = 0; e < n; ++e) {
        if (!IsEdgeVisible(e)) continue;
        // The modulo closes the outline: edge 2 of a triangle runs from corner 2 back to corner 0.
        // A refused segment drops the edges after it, but the fill below is still tried.
        if (!buffer.AddSegment(p[e], p[(e + 1) % n])) break;
    }
    // The fill takes the whole outline, since hiding an edge affects only its line.
    if (HasFlag(kEntFlagFilled)) {
        CGePolyline outline;
        for (int i = 0; i < n; ++i) outline.AddVertex(p[i], 0, 0.0, nullptr);
        buffer.AddVertexList(outline, kFillKind);
    }
}

double DrDbFace::Regen() {
    ClearRegenMark();
    // Starting at corner 0 rather than at an empty rectangle keeps the origin out of the extents
    // of a face that lies away from it.
    CGeRect r{m_corners[0].x, m_corners[0].y, m_corners[0].x, m_corners[0].y};
    for (int i = 1; i < OutlineCorners(); ++i) {
        r.xmin = std::min(r.xmin, m_corners[i].x);
        r.ymin = std::min(r.ymin, m_corners[i].y);
        r.xmax = std::max(r.xmax, m_corners[i].x);
        r.ymax = std::max(r.ymax, m_corners[i].y);
    }
    return SetExtents(r);
}

bool DrDbFace::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    // Goes from cheap to costly. Extents wholly inside the rectangle are a hit in either mode;
    // after that only a crossing pick goes on, to the overlap of the extents, then the sides, then
    // the interior.
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    const int n = OutlineCorners();
    CGePoint p[4];
    for (int i = 0; i < n; ++i) p[i] = {m_corners[i].x, m_corners[i].y};
    for (int i = 0; i < n; ++i) {
        const CGePoint& a = p[i];
        const CGePoint& b = p[(i + 1) % n];
        // Hidden edges are tested like visible ones, so a face with no visible edge can still be
        // picked by its outline.
        if (rect.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y})) return true;
    }
    if (!insideFill || !SelSettings().pickInPolygon || n < 3) return false;
    // No side meets the rectangle here, so it lies wholly inside or wholly outside the face, and
    // its centre can stand for all of it.
    return InsidePolygon(p, n, rect.GetCenter());
}

bool DrDbFace::GetSnap(DrSnapRequest& q) {
    if (!(q.modes & kSnapEnd)) return false;
    // The result fields are filled in before the search, so the return value alone tells whether
    // they hold a snap point.
    q.resultMode = kSnapEnd;
    q.resultPoint = {};
    q.resultDistance = kNoSnapDistance;
    q.resultEntity = this;
    bool found = false;
    for (int i = 0; i < m_count && i < 4; ++i) {
        const DrFaceCorner& c = m_corners[i];
        // The cursor counts as lying at z = 0 and the corner's height enters the distance: from a
        // cursor at (0,0), a corner at (3,0,4) is 5 away, not 3.
        const double d = std::sqrt((c.x - q.cursor.x) * (c.x - q.cursor.x) + (c.y - q.cursor.y) * (c.y - q.cursor.y) +
                                   c.z * c.z);
        // The strict comparison lets the lower corner number win a tie, as between corners that
        // share x and y and have the same height.
        if (!found || d < q.resultDistance) {
            found = true;
            q.resultPoint = {c.x, c.y};
            q.resultDistance = d;
        }
    }
    return found;
}

// ---- Snapshots and grips ----

void DrDbFace::GetGeometry(uint8_t* buffer) const {
    // Twelve doubles make the 96 bytes of kGeometrySize, which the buffer must hold. Count and
    // edge bits are left out, so a snapshot suits only a face with the same number of corners.
    uint8_t* p = buffer;
    for (const DrFaceCorner& c : m_corners) {
        SnapPutDoubles(p, {c.x, c.y, c.z});
    }
}

void DrDbFace::SetGeometry(const uint8_t* buffer) {
    // Reads in the order GetGeometry writes. The extents are not part of the snapshot, hence the
    // mark for regeneration.
    const uint8_t* p = buffer;
    for (DrFaceCorner& c : m_corners) {
        SnapGetDoubles(p, {&c.x, &c.y, &c.z});
    }
    MarkRegen();
}

bool DrDbFace::GetGripPoint(int index, DrGrip& grip) {
    // Grip 3 exists only with four counted corners; on a triangle it would lie exactly on grip 2.
    if (index < 0 || index > 3 || (index == 3 && m_count != 4)) return false;
    grip.kind = kGripSquare;
    grip.point = {m_corners[index].x, m_corners[index].y};
    grip.refPoint = grip.point;
    return true;
}

bool DrDbFace::MoveGrip(int index, const CGePoint& point, uint32_t) {
    // A triangle has no fourth grip: its corner 3 only follows corner 2.
    if (index < 0 || index > 3 || (index == 3 && m_count == 3)) return false;
    // Built before the corner is written, because the old coordinates can be read only until then.
    // The transforms below keep the same order.
    DrRecordedChange change(*this);
    m_corners[index].x = point.x;
    m_corners[index].y = point.y;
    const bool preview = EntRecordsNothing(*this);
    // While nothing is recorded, slot 3 may lag behind; the outline of a triangle does not read
    // it.
    if (index == 2 && m_count == 3 && !preview) m_corners[3] = m_corners[2];
    return true;
}

// ---- Transforms ----

const DrRecordedFields<DrDbFace> DrDbFace::kRecorded{
    {
        {kIdFirstCoord, [](const DrDbFace& f) { return f.m_corners[0].x; }},
        {kIdFirstCoord + 1, [](const DrDbFace& f) { return f.m_corners[0].y; }},
        {kIdFirstCoord + 3, [](const DrDbFace& f) { return f.m_corners[1].x; }},
        {kIdFirstCoord + 4, [](const DrDbFace& f) { return f.m_corners[1].y; }},
        {kIdFirstCoord + 6, [](const DrDbFace& f) { return f.m_corners[2].x; }},
        {kIdFirstCoord + 7, [](const DrDbFace& f) { return f.m_corners[2].y; }},
        {kIdFirstCoord + 9, [](const DrDbFace& f) { return f.m_corners[3].x; }},
        {kIdFirstCoord + 10, [](const DrDbFace& f) { return f.m_corners[3].y; }},
    },
    [](DrDbFace& f) { f.MarkRegen(); }};

void DrDbFace::Move(double dx, double dy) {
    // A zero move leaves before the change object exists, so it records nothing and leaves the
    // hatches alone.
    if (dx == 0.0 && dy == 0.0) return;
    DrRecordedChange change(*this);
    for (DrFaceCorner& c : m_corners) {
        c.x += dx;
        c.y += dy;
    }
    // Recorded here rather than at the end of the scope, so the face's own change comes before the
    // update of the hatches it bounds.
    change.Record();
    UpdateHatchesBoundedBy(this);
}

void DrDbFace::Scale(const CGePoint* base, double sx, double sy) {
    // A null base means the origin. With base x 10 and factor 2, a corner at x 13 goes to 16; z is
    // not scaled.
    const CGePoint b = base ? *base : CGePoint{};
    DrRecordedChange change(*this);
    for (DrFaceCorner& c : m_corners) {
        c.x = b.x + (c.x - b.x) * sx;
        c.y = b.y + (c.y - b.y) * sy;
    }
}

double DrDbFace::Rotate(const CGePoint* base, double angle) {
    const CGePoint b = base ? *base : CGePoint{};
    DrRecordedChange change(*this);
    // Turning all four slots by the same sum keeps slots 2 and 3 of a triangle equal.
    for (DrFaceCorner& c : m_corners) {
        CGePoint p{c.x, c.y};
        RotatePoint(p, b, angle);
        c.x = p.x;
        c.y = p.y;
    }
    return angle;
}

void DrDbFace::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    for (DrFaceCorner& c : m_corners) {
        // Upright and level axes are reflected by one subtraction, which leaves the other
        // coordinate exactly as it was: the axis x = 5 sends 3 to 7. A line whose two ends
        // coincide takes this first branch.
        if (line.x1 == line.x2) {
            c.x = 2.0 * line.x1 - c.x;
        } else if (line.y1 == line.y2) {
            c.y = 2.0 * line.y1 - c.y;
        } else {
            CGePoint p{c.x, c.y};
            MirrorPoint(p, line);
            c.x = p.x;
            c.y = p.y;
        }
    }
}

// ---- Properties ----

bool DrDbFace::GetPropRow(int row, DrPropRowDef& def) {
    static const char16_t* const coordKeys[12] = {
        u"PROP_FACE_X0", u"PROP_FACE_Y0", u"PROP_FACE_Z0", u"PROP_FACE_X1", u"PROP_FACE_Y1", u"PROP_FACE_Z1",
        u"PROP_FACE_X2", u"PROP_FACE_Y2", u"PROP_FACE_Z2", u"PROP_FACE_X3", u"PROP_FACE_Y3", u"PROP_FACE_Z3"};
    static const char16_t* const edgeKeys[4] = {u"PROP_FACE_EDGE1", u"PROP_FACE_EDGE2", u"PROP_FACE_EDGE3",
                                                u"PROP_FACE_EDGE4"};
    // Rows run heading, three per corner, one per edge. A triangle has coordinates in rows 1 to 9
    // and edges in 10 to 12, four corners have 1 to 12 and 13 to 16; this must agree with the 13
    // and 17 of GetPropCount.
    const int corners = m_count == 4 ? 4 : 3;
    if (row == 0) {
        def.SetHeading(LangTable().GetText(u"PROP_FACE"), 0);
        return true;
    }
    const int coordRows = 3 * corners;
    if (row >= 1 && row <= coordRows) {
        def.Set(kIdFirstCoord + row - 1, DrPropRowDef::kEdit, coordKeys[row - 1], 0);
        return true;
    }
    const int edge = row - coordRows - 1;
    if (edge >= 0 && edge < corners) {
        def.Set(kIdFirstEdge + edge, DrPropRowDef::kChoice, edgeKeys[edge], 0);
        // The order of the choices matches the edge texts: "0" is visible and "1" is hidden.
        def.SetChoiceTexts(LangTable().GetText(u"PROP_VISIBLE"), LangTable().GetText(u"PROP_HIDDEN"), u"");
        return true;
    }
    return false;
}

namespace {

// Coordinate k of the corners (x, y, z of corner k / 3), and whether edge k
// is drawn. The rows' undo stores the coordinates directly (below).
template <int K>
double FaceCoord(DrDbFace& f) {
    // K = 7, for example, is corner 2 and axis 1, the y of the third corner, under id 6288.
    const DrFaceCorner& c = f.GetCorner(K / 3);
    return K % 3 == 0 ? c.x : K % 3 == 1 ? c.y : c.z;
}
template <int K>
int SetFaceCoord(DrDbFace& f, double v) {
    return f.SetCoordinate(K / 3, K % 3, v) ? 1 : 0;
}
template <int K>
constexpr DrPropEntry<DrDbFace> CoordRow() {
    return {DrDbFace::kIdFirstCoord + K, DrPropForm::kLength, FaceCoord<K>, SetFaceCoord<K>, kPropRowNoUndo};
}
// Edges are values here; their texts say "hidden" and stay in the class.
template <int K>
constexpr DrPropEntry<DrDbFace> EdgeRow() {
    // The value has the opposite sense to the text: value 1 is a visible edge, text "1" a hidden
    // one.
    return {DrDbFace::kIdFirstEdge + K, DrPropForm::kFlag, [](DrDbFace& f) { return f.IsEdgeVisible(K) ? 1.0 : 0.0; },
            [](DrDbFace& f, double v) {
                f.SetEdgeVisible(K, v != 0.0);
                return 1;
            },
            kPropRowNoText | kPropRowNoUndo};
}

// The table is the same for both shapes. Reading a coordinate of corner 3 on a triangle gives that
// of corner 2, while setting it is refused by SetCoordinate.
const DrPropEntry<DrDbFace> kFaceProps[] = {
    CoordRow<0>(),
    CoordRow<1>(),
    CoordRow<2>(),
    CoordRow<3>(),
    CoordRow<4>(),
    CoordRow<5>(),
    CoordRow<6>(),
    CoordRow<7>(),
    CoordRow<8>(),
    CoordRow<9>(),
    CoordRow<10>(),
    CoordRow<11>(),
    EdgeRow<0>(),
    EdgeRow<1>(),
    EdgeRow<2>(),
    EdgeRow<3>(),
    {DrDbFace::kIdEdgeFlags, DrPropForm::kInt, [](DrDbFace& f) { return double(f.GetEdgeFlags()); },
     [](DrDbFace& f, double v) {
         // Only the low four bits survive: 21 is stored as 5, which hides edges 0 and 2.
         f.SetEdgeFlags(int(v));
         return 1;
     },
     kPropRowNoText | kPropRowNoUndo},
};

bool IsEdgeId(int id) { return id >= DrDbFace::kIdFirstEdge && id < DrDbFace::kIdFirstEdge + 4; }

}  // namespace

bool DrDbFace::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    if (id < kEntPropClassFirst) return GetBasePropText(id, out, capacity);
    // Must come before the table, whose edge rows are marked as having no text.
    if (IsEdgeId(id)) {
        PropIntText(IsEdgeVisible(id - kIdFirstEdge) ? 0 : 1, out, capacity);
        return true;
    }
    return PropTableText(*this, kFaceProps, id, SettingsOf(*this), out, capacity);
}

bool DrDbFace::SetPropText(int id, const char16_t* text) {
    if (id < kEntPropClassFirst) return SetBasePropText(id, text);
    if (IsEdgeId(id)) {
        // Text that does not begin with a number parses as 0, so it makes the edge visible, just
        // as "0" does.
        SetEdgeVisible(id - kIdFirstEdge, PropParseNumber(text) == 0.0);
        return true;
    }
    // A coordinate of a corner the face does not count is refused.
    return PropTableParse(*this, kFaceProps, id, SettingsOf(*this), text) > 0;
}

bool DrDbFace::GetPropValue(int id, DrPropValue& s) { return EntTableGetValue(*this, kFaceProps, id, s); }

int DrDbFace::SetPropValue(int id, const DrPropValue& s) { return EntTableSetValue(*this, kFaceProps, id, s); }

bool DrDbFace::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t) {
    if (propId < kIdFirstCoord || propId >= kIdFirstCoord + 12) return false;
    const int k = propId - kIdFirstCoord;
    // Written directly because SetCoordinate refuses corner 3 of a triangle, whose x and y are
    // recorded too. Id 6290 gives k = 9, the x of corner 3.
    Coord(m_corners[k / 3], k % 3) = value.d;
    MarkRegen();
    return true;
}
