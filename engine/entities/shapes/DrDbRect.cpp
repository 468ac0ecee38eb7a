/*
 * Implements a rectangle entity held as centre, side lengths, angle and one radius shared by the
 * four corners, which are sharp, rounded or chamfered. Nothing of the outline is stored:
 * ComputeOutline derives it from these values, and drawing, picking, snapping, length queries and
 * exploding build on that one routine. Edits go through setters that validate, keep the radius
 * within half the shorter side and report the change, after which bounded hatches are updated and
 * the regeneration mark is set. The property table, the grips and most undo records lead back to
 * the same setters, while loading and cloning write the members directly.
 */
#include "entities/shapes/DrDbRect.h"

#include <algorithm>
#include <cmath>

#include "base/CWvLangTable.h"
#include "base/CWvList.h"
#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "database/aids/DrSelSettings.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/basic/DrPropTable.h"
#include "entities/shapes/ShapeEntityKit.h"
#include "geometry/CGeArc.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "geometry/PolyOffset.h"
#include "base/SnapshotBytes.h"
#include "entities/basic/DrSnapNearest.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrRecordedChange.h"

namespace {
// Bulge of a quarter arc, the tangent of a quarter of its 90 degree turn: tan(22.5°) = 0.41421356.
// GetExplodeVertices gives it the sign of the running direction.
constexpr double kQuarterBulge = 0.41421356;
// Equals 2 - sqrt(2): a chamfer removes a length r from both sides at a corner and adds a diagonal
// of r * sqrt(2).
constexpr double kChamferFactor = 0.5857864376;

constexpr int32_t kVersionGrid = 131;         // the grid and its cells
constexpr int32_t kVersionStartCorner = 139;  // direction and start corner

// What follows a recorded change of the rectangle: the bounded hatches, the
// regeneration mark.
void RectAfter(DrDbRect& r) {
    UpdateHatchesBoundedBy(&r);
    r.MarkRegen();
}

// The centre (SetCenter), and a side with the corner radius it may clamp
// (SetWidth, SetHeight).
constexpr DrRecordedFields<DrDbRect> kCentreRecorded{
    {
        {DrDbRect::kIdCx, [](const DrDbRect& r) { return r.GetCenter().x; }},
        {DrDbRect::kIdCy, [](const DrDbRect& r) { return r.GetCenter().y; }},
    },
    RectAfter};
constexpr DrRecordedFields<DrDbRect> kWidthRecorded{
    {
        {DrDbRect::kIdWidth, [](const DrDbRect& r) { return r.GetWidth(); }},
        {DrDbRect::kIdRadius, [](const DrDbRect& r) { return r.GetCornerRadius(); }},
    },
    RectAfter};
constexpr DrRecordedFields<DrDbRect> kHeightRecorded{
    {
        {DrDbRect::kIdHeight, [](const DrDbRect& r) { return r.GetHeight(); }},
        {DrDbRect::kIdRadius, [](const DrDbRect& r) { return r.GetCornerRadius(); }},
    },
    RectAfter};

// One static array serves every rectangle, so its contents last only until the next call that
// fills it. GetOutline copies the points into the caller's list before it returns.
CGePoint* OutlineBuffer() {
    static CGePoint points[DrDbRect::kOutlineCapacity];
    return points;
}
CGePoint* ContainsBuffer() {
    static CGePoint points[40];
    return points;
}

// Corner c of the own frame: 0 lower-left, 1 upper-left, 2 upper-right,
// 3 lower-right.
CGePoint Corner(int c, double W, double H) {
    switch (c & 3) {
    case 0: return {-W, -H};
    case 1: return {-W, H};
    case 2: return {W, H};
    default: return {W, -H};
    }
}
CGePoint Toward(const CGePoint& from, const CGePoint& to, double d) {
    // Moves d from one point towards the other. Coinciding points have no direction, so the start
    // is returned instead of dividing by zero.
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    if (len <= 0.0) return from;
    return {from.x + (to.x - from.x) / len * d, from.y + (to.y - from.y) / len * d};
}
}  // namespace

static DrDbEntity* CreateRect(DrDbBlock* block) { return new DrDbRect(block, 0); }
void RegisterRectClass() { RegisterEntityClass(kEntRectangle, &CreateRect); }

DrDbRect::DrDbRect(DrDbBlock* block, uint64_t id) : DrTableEntity(block, id, kEntRectangle) {
    SetFlag(kEntFlagClosed, true);
}

// ---- Setters ----

void DrDbRect::AfterReport() {
    // An entity that records nothing gets neither the hatch update nor the regeneration mark here.
    // Code that needs the mark in that case has to set it on its own, as RestoreUndoProp and
    // Offset do.
    if (EntRecordsNothing(this)) return;
    UpdateHatchesBoundedBy(this);
    MarkRegen();
}

bool DrDbRect::SetCenter(const CGePoint& p) {
    if (SameDouble(p.x, m_center.x) && SameDouble(p.y, m_center.y)) return true;
    // The change object is made while the old centre still stands and leaves scope after the new
    // one is stored, so the assignment has to stay between the two.
    DrRecordedChange change(*this, kCentreRecorded);
    m_center = p;
    return true;
}
bool DrDbRect::SetCenterX(double x) { return SetCenter({x, m_center.y}); }
bool DrDbRect::SetCenterY(double y) { return SetCenter({m_center.x, y}); }

// The radius may not exceed half the shorter side, or the corners would overlap. A 10 x 4
// rectangle with radius 3 ends up with radius 2. The radius only ever shrinks here: widening the
// rectangle later does not bring the old value back.
void DrDbRect::ClampRadius() {
    const double limit = std::min(m_width, m_height) / 2.0;
    if (m_radius > limit) {
        m_radius = limit;
        MarkRegen();
    }
}

bool DrDbRect::SetWidth(double w) {
    // Written as a negated comparison so that NaN is refused together with sides that are too
    // small. An unchanged width counts as success but makes no record.
    if (!(w > kMinSide)) return false;
    if (SameDouble(w, m_width)) return true;
    DrRecordedChange change(*this, kWidthRecorded);
    m_width = w;
    // Must run while the change object is alive: kWidthRecorded lists the radius next to the
    // width, so a clamped radius belongs to the same change.
    ClampRadius();
    return true;
}

bool DrDbRect::SetHeight(double h) {
    if (!(h > kMinSide)) return false;
    if (SameDouble(h, m_height)) return true;
    DrRecordedChange change(*this, kHeightRecorded);
    m_height = h;
    ClampRadius();
    return true;
}

bool DrDbRect::SetAngle(double a) {
    StoreReported(*this, m_angle, NormalizeAngle(a), kIdAngle, [this] { AfterReport(); });
    return true;
}

bool DrDbRect::SetCornerRadius(double r) {
    // Unlike the sides, a radius is never refused. Anything not above kMinSide, NaN included,
    // becomes a sharp corner, and a large one is cut to half the shorter side: 7 on a 10 x 4
    // rectangle is stored as 2. Since the limit uses the current sides, set those first.
    if (!(r > kMinSide)) r = 0.0;
    r = std::min(r, std::min(m_width, m_height) / 2.0);
    StoreReported(*this, m_radius, r, kIdRadius, [this] { AfterReport(); });
    return true;
}

bool DrDbRect::SetChamfer(bool on) {
    // The radius stays as it is when the style is switched. For a chamfer it is the length cut
    // from each side at a corner, for a rounded corner the radius of the arc.
    const uint8_t v = on ? 1 : 0;
    if (v == m_chamfer) return true;
    m_chamfer = v;
    if (EntRecordsNothing(this)) return true;
    ReportPropBool(*this, kIdChamfer, !on, on);
    AfterReport();
    return true;
}

// Changes only the sense in which the outline runs, not its shape. No undo record is made, in line
// with kPropRowNoUndo in this property's table entry.
void DrDbRect::SetClockwise(bool on) {
    m_clockwise = on ? 1 : 0;
    MarkRegen();
}

bool DrDbRect::SetStartCorner(int corner) {
    if (corner < 0 || corner > 3) return false;
    if (corner != m_startCorner) {
        m_startCorner = uint8_t(corner);
        MarkRegen();
    }
    return true;
}

bool DrDbRect::SetCellsAcross(int n) {
    // Counts outside 2 to 100 are refused and leave the old one in place. No regeneration mark is
    // needed, because neither the extents nor the points made by Tessellate depend on the grid.
    if (n < 2 || n > 100) return false;
    m_cellsX = uint16_t(n);
    return true;
}
bool DrDbRect::SetCellsUp(int n) {
    if (n < 2 || n > 100) return false;
    m_cellsY = uint16_t(n);
    return true;
}

void DrDbRect::SetParams(const CGePoint& centre, double width, double height, double radius, double angle,
                         bool chamfer, bool record) {
    // Sets everything in one change instead of one per setter. A side or radius not above kMinSide
    // is ignored and the old value kept, so a radius of 0 does not make the corners sharp; Offset
    // clears it separately. The angle is stored as given, without NormalizeAngle.
    DrRecordedChange change(*this);
    m_center = centre;
    if (width > kMinSide) m_width = width;
    if (height > kMinSide) m_height = height;
    if (radius > kMinSide) m_radius = radius;
    // Comes after both sides are in place, since the limit depends on them.
    ClampRadius();
    m_angle = angle;
    m_chamfer = chamfer ? 1 : 0;
    if (!record) change.Cancel();
}

const DrRecordedFields<DrDbRect> DrDbRect::kRecorded{{
                                                         {kIdCx, [](const DrDbRect& r) { return r.GetCenter().x; }},
                                                         {kIdCy, [](const DrDbRect& r) { return r.GetCenter().y; }},
                                                         {kIdWidth, [](const DrDbRect& r) { return r.GetWidth(); }},
                                                         {kIdHeight, [](const DrDbRect& r) { return r.GetHeight(); }},
                                                         {kIdAngle, [](const DrDbRect& r) { return r.GetAngle(); }},
                                                     },
                                                     RectAfter};

// ---- Derived values ----

double DrDbRect::GetPerimeter() const {
    // Starts from the sharp rectangle and corrects each corner. Rounding replaces two lengths r by
    // an arc of r * pi / 2. For 10 x 6 with radius 1 the sharp 32 becomes about 30.28 rounded and
    // 29.66 chamfered.
    const double p = 2.0 * (m_width + m_height);
    if (m_radius <= 0.0) return p;
    return m_chamfer ? p - 4.0 * m_radius * kChamferFactor : p - 4.0 * m_radius * (2.0 - kGePi / 2.0);
}

double DrDbRect::GetArea() const {
    // A chamfer cuts off four triangles of r * r / 2, a rounded corner the part of an r by r
    // square outside its quarter circle. For 10 x 6 with radius 1 that leaves 58 chamfered and
    // about 59.14 rounded.
    const double a = m_width * m_height;
    if (m_radius <= 0.0) return a;
    return m_chamfer ? a - 2.0 * m_radius * m_radius : a - 4.0 * m_radius * m_radius * (1.0 - kGePi / 4.0);
}

CGePoint DrDbRect::Place(double x, double y) const {
    // Takes a point from the own frame, centred on the origin with the sides along the axes, to
    // the drawing. The turn has to come before the shift, because it is made about the origin.
    CGePoint p{x, y};
    if (m_angle != 0.0) RotatePoint(p, CGePoint{}, m_angle);
    return {p.x + m_center.x, p.y + m_center.y};
}

void DrDbRect::GetKeyPoints(CGePoint out[8]) const {
    // Even entries are the corners from the lower-left one clockwise, odd entries the middles of
    // the left, top, right and bottom sides. The order ignores m_clockwise and m_startCorner, and
    // the points ignore the radius. Regen and the grips rely on these positions.
    const double W = m_width / 2.0, H = m_height / 2.0;
    const double own[8][2] = {{-W, -H}, {-W, 0}, {-W, H}, {0, H}, {W, H}, {W, 0}, {W, -H}, {0, -H}};
    for (int i = 0; i < 8; ++i) out[i] = Place(own[i][0], own[i][1]);
}

// Writes the outline without repeating the first point and returns the number of points: 4 for
// sharp corners, 8 for chamfers or corner points only, four equal arc runs for rounded corners, 0
// if the arc cannot be made or does not fit. The caller provides the room.
int DrDbRect::ComputeOutline(CGePoint* points, bool cornerPointsOnly, int resolution) const {
    const double W = m_width / 2.0, H = m_height / 2.0, r = m_radius;
    // A start corner above 3 from a damaged file counts modulo 4.
    const int s = m_startCorner & 3;
    // Corners are numbered clockwise, so a step of 3 modulo 4 goes one back. Start corner 1 run
    // counterclockwise gives the order 1, 0, 3, 2.
    const int step = m_clockwise ? 1 : 3;
    int order[4];
    for (int k = 0; k < 4; ++k) order[k] = (s + step * k) & 3;
    int count = 0;
    if (r <= 0.0) {
        for (int k = 0; k < 4; ++k) points[count++] = Corner(order[k], W, H);
    } else if (m_chamfer || cornerPointsOnly) {
        for (int k = 0; k < 4; ++k) {
            const CGePoint c = Corner(order[k], W, H);
            // Each corner gives the point on the side it is reached by, then the point on the side
            // it is left by. For a 10 x 6 rectangle with radius 1, run clockwise, the lower-left
            // corner (-5, -3) gives (-4, -3) and (-5, -2). GetExplodeVertices relies on this
            // pairing.
            points[count++] = Toward(c, Corner(order[(k + 3) & 3], W, H), r);
            points[count++] = Toward(c, Corner(order[(k + 1) & 3], W, H), r);
        }
    } else {
        // The corner arc of the lower-left corner placed at the origin:
        // centre (r, r), a quarter turn between the two tangent points.
        CGeArc arc;
        arc.cx = r;
        arc.cy = r;
        arc.radius = r;
        // Run clockwise, the lower-left corner is entered from the bottom side, so the arc goes
        // from (r, 0) to (0, r). Counterclockwise it is the other way round.
        if (m_clockwise) {
            arc.start = 1.5 * kGePi;
            arc.included = -kGePi / 2.0;
        } else {
            arc.start = kGePi;
            arc.included = kGePi / 2.0;
        }
        CGePoint quarter[kArcMaxPoints];
        // Caps the resolution, so the 512 that Tessellate may ask for is drawn as 256.
        const int n = std::min(resolution, 256);
        const int g = int(arc.GetPoints(quarter, n, false));
        // Checked before anything is written, as all four corners use a run of g points.
        if (g <= 0 || 4 * g > kOutlineCapacity) return 0;
        for (int k = 0; k < 4; ++k) {
            const int c = order[k];
            // Reflections that carry the lower-left corner to corner c.
            const double sx = (c == 2 || c == 3) ? -1.0 : 1.0;
            const double sy = (c == 1 || c == 2) ? -1.0 : 1.0;
            const CGePoint corner = Corner(c, W, H);
            // One reflection reverses the sense of the run.
            const bool reverse = sx * sy < 0.0;
            // Example for the upper-left corner, run clockwise: the mirrored arc would go from the
            // top side down to the left one, against the outline. Read backwards it goes from (0,
            // -r) to (r, 0) relative to the corner, which joins the left side to the top.
            for (int j = 0; j < g; ++j) {
                const CGePoint& q = quarter[reverse ? g - 1 - j : j];
                points[count++] = {corner.x + sx * q.x, corner.y + sy * q.y};
            }
        }
    }
    // The same turn and shift as in Place, left to the end so that the corner work above can be
    // done with sides along the axes.
    for (int i = 0; i < count; ++i) {
        CGePoint& p = points[i];
        if (m_angle != 0.0) RotatePoint(p, CGePoint{}, m_angle);
        p.x += m_center.x;
        p.y += m_center.y;
    }
    return count;
}

bool DrDbRect::GetOutline(CGePolyline& list, int resolution) const {
    CGePoint* points = OutlineBuffer();
    const int n = ComputeOutline(points, false, resolution);
    if (n <= 0) return false;
    // The first point is repeated and the list left open, so the closing side is an ordinary
    // segment. Code that walks from vertex to vertex, such as PointAtLength, then needs no special
    // case for it.
    points[n] = points[0];
    list.Clear();
    for (int i = 0; i <= n; ++i) list.AddVertex(points[i], 0, 0.0, nullptr);
    list.m_closed = false;
    return true;
}

// Along the outline drawn at the drawing's circle resolution, from its first
// corner.
bool DrDbRect::PointAtLength(double s, CGePoint& point, double& angle) const {
    const DrDrawing* d = GetDrawing();
    CGePolyline outline;
    if (!GetOutline(outline, d ? d->GetSettings().circleResolution : 128)) return false;
    double run = 0.0;
    for (const CGeVertex* v = outline.GetFirst(); v && v->Next(); v = v->Next()) {
        const CGePoint a = v->GetPoint(), b = v->Next()->GetPoint();
        const double length = PointDistance(a, b);
        // A length that falls exactly on a vertex belongs to the segment ending there and takes
        // its angle. Example: on a sharp 10 x 6 rectangle run clockwise from the lower-left
        // corner, s = 8 passes the left side of 6 and lands at t = 0.2 on the top side.
        if (s <= run + length) {
            const double t = length > 0.0 ? (s - run) / length : 0.0;
            point = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            angle = ::GetAngle(a, b);
            return true;
        }
        run += length;
    }
    // The length lies beyond the end; point and angle are left untouched. Rounded corners are
    // measured along their chords, so the end comes slightly before GetPerimeter.
    return false;
}

bool DrDbRect::ContainsPoint(const CGePoint& p) const {
    CGePoint* points = ContainsBuffer();
    // Tests against the polygon at a fixed resolution of 32, whatever the display uses. At a
    // rounded corner, a point between a chord and the true arc therefore counts as outside.
    const int n = ComputeOutline(points, false, 32);
    return n > 0 && PointInPolygon(points, uint64_t(n), p) == 1;
}

int DrDbRect::GetGridPoints(CWvList& list) const {
    list.RemoveAll();
    int count = 0;
    ForEachGridPoint([&](const CGePoint& p) {
        if (list.Add(new CItemPoint(p.x, p.y, 0.0))) ++count;
        // Returning true keeps the walk going, so all grid points are visited.
        return true;
    });
    return count;
}

bool DrDbRect::GetExplodeVertices(CGePolyline& list) const {
    CGePoint points[8];
    const int n = ComputeOutline(points, true, 0);
    if (n < 4) return false;
    list.Clear();
    const bool rounded = m_radius > 0.0 && !m_chamfer;
    const double bulge = m_clockwise ? -kQuarterBulge : kQuarterBulge;
    // With rounded corners the even vertices start an arc and the odd ones a straight side,
    // following the point pairs of ComputeOutline. The bulge therefore belongs on the even ones,
    // negative for a clockwise run.
    for (int i = 0; i < n; ++i) list.AddVertex(points[i], 0, rounded && i % 2 == 0 ? bulge : 0.0, nullptr);
    list.m_closed = true;
    return true;
}

// ---- File record ----

bool DrDbRect::WriteToStream(CWvStream& s) {
    // The order and widths of these fields are the file format: ReadFromStream has to take them in
    // the same sequence, and a new field needs a version limit there.
    if (!WriteBase(s)) return false;
    s.WriteDouble(m_center.x);
    s.WriteDouble(m_center.y);
    s.WriteDouble(m_width);
    s.WriteDouble(m_height);
    s.WriteDouble(m_angle);
    s.WriteDouble(m_radius);
    s.WriteByte(m_chamfer);
    s.WriteByte(m_grid);
    s.WriteInt16(int16_t(m_cellsX));
    s.WriteInt16(int16_t(m_cellsY));
    s.WriteByte(m_clockwise);
    s.WriteByte(m_startCorner);
    return !s.HasError();
}

bool DrDbRect::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    m_center = ReadFirstPoint(s);
    m_width = s.ReadDouble();
    m_height = s.ReadDouble();
    m_angle = s.ReadDouble();
    m_radius = s.ReadDouble();
    m_chamfer = s.ReadByte() ? 1 : 0;
    // Values for records from before the grid was stored: grid off, three cells each way. A record
    // of version 135 has the grid but not yet the direction, so it takes the defaults of the next
    // block.
    m_grid = 0;
    m_cellsX = m_cellsY = 3;
    if (v >= kVersionGrid) {
        m_grid = s.ReadByte() ? 1 : 0;
        m_cellsX = uint16_t(s.ReadInt16());
        m_cellsY = uint16_t(s.ReadInt16());
    }
    // Older records run clockwise from the lower-left corner.
    m_clockwise = 1;
    m_startCorner = 0;
    if (v >= kVersionStartCorner) {
        m_clockwise = s.ReadByte() ? 1 : 0;
        const uint8_t corner = s.ReadByte();
        // A corner outside 0-3 names no corner: start at the first one.
        m_startCorner = corner <= 3 ? corner : 0;
    }
    // A rectangle is closed by nature, whatever ReadBase left in the flags.
    SetFlag(kEntFlagClosed, true);
    return !s.HasError();
}

DrDbEntity* DrDbRect::CloneInto(const DrCreateContext& at) {
    auto* copy = new DrDbRect(at.Owner(), 0);
    // The members are copied directly, which avoids the reports and the clamping of the setters. A
    // member added to the class has to be added here too.
    copy->m_center = m_center;
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_angle = m_angle;
    copy->m_radius = m_radius;
    copy->m_chamfer = m_chamfer;
    copy->m_clockwise = m_clockwise;
    copy->m_startCorner = m_startCorner;
    copy->m_grid = m_grid;
    copy->m_cellsX = m_cellsX;
    copy->m_cellsY = m_cellsY;
    return PlaceClone(at, copy);
}

// ---- Display ----

void DrDbRect::Tessellate(CDispBuffer& buffer) {
    int resolution = 0;
    // Only rounded corners need a resolution. A positive value in the buffer wins; zero there, or
    // a view scale of zero, takes the drawing's setting; a negative scale asks for the finest.
    // Otherwise the segment count at the current zoom is put into steps: 12 gives 8, 50 gives 16.
    if (m_radius > 0.0 && !m_chamfer) {
        const DrDrawing* drawing = GetDrawing();
        const int drawingDefault = drawing ? drawing->GetSettings().circleResolution : 128;
        if (buffer.m_curveResolution > 0) {
            resolution = buffer.m_curveResolution;
        } else if (buffer.m_curveResolution == 0 || buffer.m_viewScale == 0.0) {
            resolution = drawingDefault;
        } else if (buffer.m_viewScale < 0.0) {
            resolution = 512;
        } else {
            const uint64_t k = GetSegmentCount(m_radius, buffer.m_chain, buffer.m_viewScale);
            resolution = k <= 10 ? 0 : k <= 25 ? 8 : k <= 60 ? 16 : k <= 120 ? 32 : k <= 240 ? 64
                       : k <= 500 ? 128 : k <= 1200 ? 256 : 512;
        }
    }
    // ComputeOutline does not know the size of the buffer it fills, so room for the largest
    // outline is required before it is called.
    if (!buffer.m_points || buffer.m_pointCapacity < kOutlineCapacity || buffer.m_partCapacity < 1) return;
    const int n = ComputeOutline(buffer.m_points.get(), false, resolution);
    buffer.m_pointCount = 0;
    buffer.m_partCount = 0;
    if (n <= 0) return;
    uint8_t kind = 1;
    // The base class has to be named here: a plain GetWidth() would return the length of the
    // rectangle's side.
    if (HasFlag(kEntFlagFilled)) kind = DrDbEntity::GetWidth() == 0 ? 7 : 15;
    // The insertion chain is applied to finished points, after the rectangle's own turn and shift.
    if (buffer.m_chain) {
        for (int i = 0; i < n; ++i) ApplyInsXform(buffer.m_points[i], buffer.m_chain);
    }
    buffer.m_pointCount = n;
    buffer.m_partSizes[0] = uint64_t(n);
    buffer.m_partKinds[0] = kind;
    buffer.m_partCount = 1;
}

double DrDbRect::Regen() {
    ClearRegenMark();
    CGePoint keys[8];
    GetKeyPoints(keys);
    CGeRect r{keys[0].x, keys[0].y, keys[0].x, keys[0].y};
    // Only the even entries, the corners, are needed, since the middles of the sides lie between
    // them. Rounding and chamfers are ignored, so the box of a turned rectangle may be slightly
    // larger than its visible outline.
    for (int i = 2; i < 8; i += 2) {
        r.xmin = std::min(r.xmin, keys[i].x);
        r.ymin = std::min(r.ymin, keys[i].y);
        r.xmax = std::max(r.xmax, keys[i].x);
        r.ymax = std::max(r.ymax, keys[i].y);
    }
    return SetExtents(r);
}

bool DrDbRect::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    // The tests run from cheap to costly. Lying wholly inside the rectangle is a hit in either
    // mode, and extents that do not meet it rule out a hit before any outline is computed.
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!e.Overlaps(rect)) return false;
    if (crossing) {
        CDispBuffer& b = ShpScratchBuffer();
        b.Clear();
        b.m_curveResolution = 32;
        Tessellate(b);
        if (b.m_partCount > 0 && b.IntersectsRect(rect)) return true;
    }
    // From here on the pick rectangle is treated as a click: its centre must lie strictly within
    // the extents before the interior or the grid nodes can count.
    const CGePoint c = rect.GetCenter();
    if (!(c.x > e.xmin && c.x < e.xmax && c.y > e.ymin && c.y < e.ymax)) return false;
    const DrSelSettings& sel = SelSettings();
    if (sel.pickInPolygon && ContainsPoint(c)) {
        if (!sel.pickInFilledPolygonOnly || HasFlag(kEntFlagFilled)) return true;
    }
    // A grid node strictly inside the rectangle stops the walk.
    return !ForEachGridPoint([&](const CGePoint& p) {
        return !(p.x > rect.xmin && p.x < rect.xmax && p.y > rect.ymin && p.y < rect.ymax);
    });
}

bool DrDbRect::GetSnap(DrSnapRequest& q) {
    DrSnapNearest snap(q, this);
    CGePoint keys[8];
    GetKeyPoints(keys);
    snap.OfferFrame(m_center, keys);
    if (q.modes & (kSnapNearest | kSnapPerpendicular)) {
        CGePolyline outline;
        if (GetOutline(outline, 256)) snap.OfferOutline(outline);
    }
    if ((q.modes & kRectSnapNode) && m_grid) {
        bool any = false;
        CGePoint nearest;
        double nd = 0.0;
        ForEachGridPoint([&](const CGePoint& p) {
            const double d = PointDistance(p, q.cursor);
            // Just the closest node within the aperture is offered. The flag lets the first
            // candidate through while nd holds no distance yet.
            if (d <= q.aperture && (!any || d < nd)) {
                any = true;
                nearest = p;
                nd = d;
            }
            return true;
        });
        if (any) snap.Offer(kRectSnapNode, nearest);
    }
    return snap.Found();
}

// ---- Snapshots and grips ----

void DrDbRect::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    // Six doubles followed by the chamfer byte; SetGeometry reads the same layout. The direction,
    // start corner and grid are not part of the snapshot.
    SnapPutDoubles(p, {m_center.x, m_center.y, m_width, m_height, m_angle, m_radius});
    *p = m_chamfer;
}

void DrDbRect::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    // Restores the values as they were taken, without clamping, reporting or a regeneration mark.
    SnapGetDoubles(p, {&m_center.x, &m_center.y, &m_width, &m_height, &m_angle, &m_radius});
    m_chamfer = *p;
}

bool DrDbRect::GetGripPoint(int index, DrGrip& grip) {
    // Grip 0 is the centre, grip 1 the rotation grip at the same place, and grips 2 to 9 are the
    // key points shifted by two. Even grips from 2 on are thus corners and odd ones side middles.
    if (index < 0 || index > 9) return false;
    CGePoint p = m_center;
    grip.kind = kGripSquare;
    if (index == 1) {
        grip.kind = kGripRotation;
        grip.angle = m_angle;
    } else if (index >= 2) {
        CGePoint keys[8];
        GetKeyPoints(keys);
        p = keys[index - 2];
    }
    grip.point = p;
    grip.refPoint = p;
    return true;
}

bool DrDbRect::MoveGrip(int index, const CGePoint& point, uint32_t keys) {
    if (index < 0 || index > 9) return false;
    if (index == 0) {
        SetCenter(point);
        return true;
    }
    if (index == 1) {
        SetAngle(::GetAngle(m_center, point));
        return true;
    }
    CGePoint k[8];
    GetKeyPoints(k);
    // Dragging a corner or side keeps the opposite one in place. The new sides are distances from
    // the cursor to the lines through the fixed edges, which works at any angle of the rectangle.
    const double a = m_angle, up = m_angle + kGePi / 2.0;
    auto dist = [&](const CGePoint& p, const CGePoint& q) { return DistPointToLine(point, CGeLine{p.x, p.y, q.x, q.y}); };
    // Lines through the edges: left k0-k2, top k2-k4, right k4-k6, bottom k6-k0.
    const double toLeft = dist(k[0], k[2]), toTop = dist(k[2], k[4]);
    const double toRight = dist(k[4], k[6]), toBottom = dist(k[6], k[0]);
    double w = m_width, h = m_height;
    CGePoint c;
    const bool corner = index % 2 == 0;
    switch (index) {
    case 2: w = toRight; h = toTop; break;
    case 4: w = toRight; h = toBottom; break;
    case 6: w = toLeft; h = toBottom; break;
    case 8: w = toLeft; h = toTop; break;
    case 3: w = toRight; break;
    case 7: w = toLeft; break;
    case 5: h = toBottom; break;
    case 9: h = toTop; break;
    default: break;
    }
    if (corner && (keys & kGripKeyCtrl) && w > 0.0 && m_width > 0.0) {
        // Ctrl keeps the proportions by enlarging whichever side is too short. From 10 x 5, a drag
        // to 12 x 4 gives 12 x 6, and one to 12 x 8 gives 16 x 8.
        const double q = m_height / m_width;
        if (q > h / w) h = w * q;
        else w = h / q;
    }
    // Refuse a side the setters would refuse before anything moves.
    if (!(w > kMinSide) || !(h > kMinSide)) return true;
    // The centre is half the new size away from the fixed corner or side. Example: on an unturned
    // rectangle 10 wide and centred at x = 0, dragging the left grip to -7 gives a width of 12 and
    // a centre at 5 - 6 = -1, so the right side stays at 5.
    switch (index) {
    case 2: c = GetPolarPoint(GetPolarPoint(k[4], a, -w / 2), up, -h / 2); break;
    case 4: c = GetPolarPoint(GetPolarPoint(k[6], a, -w / 2), up, h / 2); break;
    case 6: c = GetPolarPoint(GetPolarPoint(k[0], a, w / 2), up, h / 2); break;
    case 8: c = GetPolarPoint(GetPolarPoint(k[2], a, w / 2), up, -h / 2); break;
    case 3: c = GetPolarPoint(k[5], a, -w / 2); break;
    case 7: c = GetPolarPoint(k[1], a, w / 2); break;
    case 5: c = GetPolarPoint(k[7], up, h / 2); break;
    default: c = GetPolarPoint(k[3], up, -h / 2); break;
    }
    SetCenter(c);
    // The width is left alone for the top and bottom grips, the height for the left and right
    // ones. The setters work about the centre, which is already in place.
    if (index != 5 && index != 9) SetWidth(w);
    if (index != 3 && index != 7) SetHeight(h);
    return true;
}

// ---- Transforms ----

void DrDbRect::Move(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    const CGePoint old = m_center;
    m_center.x += dx;
    m_center.y += dy;
    if (EntRecordsNothing(this)) return;
    MarkRegen();
    UpdateHatchesBoundedBy(this);
    // Each coordinate is reported separately, so a purely horizontal move leaves no record for y.
    if (!SameDouble(old.x, m_center.x)) ReportPropDouble(*this, kIdCx, old.x, m_center.x);
    if (!SameDouble(old.y, m_center.y)) ReportPropDouble(*this, kIdCy, old.y, m_center.y);
}

void DrDbRect::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    m_center = {b.x + (m_center.x - b.x) * sx, b.y + (m_center.y - b.y) * sy};
    // Unequal factors would turn a rotated rectangle into a parallelogram, so the size follows the
    // smaller one while the centre uses both. With factors 2 and 3 about the origin, a 4 x 2
    // rectangle at (10, 10) becomes 8 x 4 at (20, 30). Signs affect only the centre.
    const double k = sx == sy ? std::fabs(sx) : std::min(std::fabs(sx), std::fabs(sy));
    m_width *= k;
    m_height *= k;
    m_radius *= k;
}

double DrDbRect::Rotate(const CGePoint* base, double angle) {
    if (angle == 0.0) return m_angle;
    DrRecordedChange change(*this);
    RotatePoint(m_center, base ? *base : CGePoint{}, angle);
    m_angle = NormalizeAngle(angle + m_angle);
    return m_angle;
}

void DrDbRect::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    // Mirrors the centre and a second point 100 units along the rectangle's direction, then reads
    // the new angle from the pair. This is enough because all corners are alike, which makes the
    // shape symmetric about its own axes.
    CGePoint c = m_center, far = GetPolarPoint(m_center, m_angle, 100.0);
    MirrorPoint(c, line);
    MirrorPoint(far, line);
    m_center = c;
    m_angle = ::GetAngle(c, far);
}

bool DrDbRect::Explode() {
    CGePolyline vertices;
    DrDbBlock* block = GetBlock();
    if (!GetExplodeVertices(vertices) || !block) return false;
    auto* pl = static_cast<DrDbPolyline*>(AddEntityToBlock(block, new DrDbPolyline(block, 0)));
    if (!pl) return false;
    // The polyline is built without records; it is reported once, whole.
    const bool suppressed = block->GetEventsSuppressed();
    block->SetEventsSuppressed(true);
    pl->SetClosed(true);
    for (CGeVertex* v = vertices.GetFirst(); v; v = static_cast<CGeVertex*>(v->m_next))
        pl->AddVertex({v->x, v->y}, v->value, 0.0, 0.0);
    block->SetEventsSuppressed(suppressed);
    pl->CopyBaseFrom(*this, true, true);
    pl->SetFlag(kEntFlagClosed, true);
    pl->MarkRegen();
    pl->Regen();
    ReportEntityAdded(*pl);
    return true;
}

bool DrDbRect::Offset(double distance, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    if (IsLocked()) return false;
    // The distance applies on both sides, so each length changes by twice its value; negative
    // distances go inward. For 10 x 6 with radius 1, a distance of 2 gives 14 x 10 with radius 3,
    // and -2 gives 6 x 2 with sharp corners. Corners that were sharp stay sharp.
    const double w = m_width + 2.0 * distance, h = m_height + 2.0 * distance;
    if (!(w > 0.0) || !(h > 0.0)) return false;
    const double r = m_radius > 0.0 ? std::max(0.0, m_radius + distance) : 0.0;
    auto* rect = new DrDbRect(GetBlock(), 0);
    if (!AddEntityToBlock(GetBlock(), rect)) return false;
    // Filled without a record, because ReportEntityAdded below reports the new rectangle as a
    // whole.
    rect->SetParams(m_center, w, h, r, m_angle, m_chamfer != 0, false);
    // SetParams keeps an old radius for a new one of 0.
    if (r <= kMinSide) rect->m_radius = 0.0;
    rect->CopyBaseFrom(*this, true, true);
    rect->MarkRegen();
    rect->Regen();
    ReportEntityAdded(*rect);
    count = 1;
    made = rect;
    return true;
}

// ---- Properties ----

bool DrDbRect::GetPropRow(int row, DrPropRowDef& def) {
    // While the grid is off, its four rows carry the same flag as the computed perimeter and area
    // rows.
    const uint32_t gridFlags = m_grid ? 0 : 1;
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_RECT"), 12); return true;
    case 1: def.Set(kIdCx, 1, u"PROP_XCEN", 0); return true;
    case 2: def.Set(kIdCy, 1, u"PROP_YCEN", 0); return true;
    case 3: def.Set(kIdWidth, 1, u"PROP_WIDTH", 0); return true;
    case 4: def.Set(kIdHeight, 1, u"PROP_HEIGHT", 0); return true;
    case 5: def.Set(kIdAngle, 1, u"PROP_ANGLE", 0); return true;
    case 6: def.Set(kIdRadius, 1, u"PROP_RECT_RAD", 0); return true;
    case 7:
        def.Set(kIdChamfer, 8, u"PROP_RECT_CHAMFER", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    case 8: def.Set(kIdPerimeter, 1, u"PROP_PERIM", 1); return true;
    case 9: def.Set(kIdArea, 1, u"PROP_AREA", 1); return true;
    case 10:
        def.Set(kIdGrid, 8, u"PROP_RECT_GRID", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    case 11: def.Set(kIdGridColumns, 1, u"PROP_RECT_GRNW", gridFlags); return true;
    case 12: def.Set(kIdGridRows, 1, u"PROP_RECT_GRNH", gridFlags); return true;
    // The cell sizes are not stored but derived from the sides, so editing one resizes the
    // rectangle: with 3 cells across, a cell width of 5 sets the width to 15.
    case 13: def.Set(kIdCellWidth, 1, u"PROP_RECT_GRDW", gridFlags); return true;
    case 14: def.Set(kIdCellHeight, 1, u"PROP_RECT_GRDH", gridFlags); return true;
    default: return false;
    }
}

// Undo restores the place, sides, angle and chamfer through the rows; the
// corner radius has its own restore below.
const DrPropEntry<DrDbRect> DrDbRect::kProps[] = {
    {kIdCx, DrPropForm::kLength, [](DrDbRect& r) { return r.m_center.x; },
     [](DrDbRect& r, double v) {
         r.SetCenterX(v);
         return 1;
     }},
    {kIdCy, DrPropForm::kLength, [](DrDbRect& r) { return r.m_center.y; },
     [](DrDbRect& r, double v) {
         r.SetCenterY(v);
         return 1;
     }},
    {kIdWidth, DrPropForm::kLength, [](DrDbRect& r) { return r.m_width; },
     [](DrDbRect& r, double v) { return r.SetWidth(v) ? 1 : 0; }},
    {kIdHeight, DrPropForm::kLength, [](DrDbRect& r) { return r.m_height; },
     [](DrDbRect& r, double v) { return r.SetHeight(v) ? 1 : 0; }},
    {kIdAngle, DrPropForm::kAngleNorm, [](DrDbRect& r) { return r.m_angle; },
     [](DrDbRect& r, double v) {
         r.SetAngle(v);
         return 1;
     }},
    {kIdRadius, DrPropForm::kLength, [](DrDbRect& r) { return r.m_radius; },
     [](DrDbRect& r, double v) {
         // The setter adjusts an unsuitable radius instead of refusing it, so this row always
         // reports success.
         r.SetCornerRadius(v);
         return 1;
     },
     kPropRowNoUndo},
    {kIdChamfer, DrPropForm::kFlag, [](DrDbRect& r) { return r.m_chamfer ? 1.0 : 0.0; },
     [](DrDbRect& r, double v) {
         r.SetChamfer(v != 0.0);
         return 1;
     }},
    {kIdClockwise, DrPropForm::kFlag, [](DrDbRect& r) { return r.m_clockwise ? 1.0 : 0.0; },
     [](DrDbRect& r, double v) {
         r.SetClockwise(v != 0.0);
         return 1;
     },
     kPropRowNoText | kPropRowNoUndo},
    {kIdStartCorner, DrPropForm::kInt, [](DrDbRect& r) { return double(r.m_startCorner); },
     [](DrDbRect& r, double v) { return r.SetStartCorner(int(v)) ? 1 : 0; }, kPropRowNoText | kPropRowNoUndo},
    {kIdPerimeter, DrPropForm::kLength, [](DrDbRect& r) { return r.GetPerimeter(); }, nullptr},
    {kIdArea, DrPropForm::kLength, [](DrDbRect& r) { return r.GetArea(); }, nullptr},
    {kIdGrid, DrPropForm::kFlag, [](DrDbRect& r) { return r.m_grid ? 1.0 : 0.0; },
     [](DrDbRect& r, double v) {
         r.SetGridShown(v != 0.0);
         return 1;
     },
     kPropRowNoUndo},
    {kIdGridColumns, DrPropForm::kInt, [](DrDbRect& r) { return double(r.m_cellsX); },
     [](DrDbRect& r, double v) { return r.SetCellsAcross(int(v)) ? 1 : 0; }, kPropRowNoUndo},
    {kIdGridRows, DrPropForm::kInt, [](DrDbRect& r) { return double(r.m_cellsY); },
     [](DrDbRect& r, double v) { return r.SetCellsUp(int(v)) ? 1 : 0; }, kPropRowNoUndo},
    {kIdCellWidth, DrPropForm::kLength, [](DrDbRect& r) { return r.m_cellsX ? r.m_width / r.m_cellsX : 0.0; },
     [](DrDbRect& r, double v) { return r.SetWidth(v * r.m_cellsX) ? 1 : 0; }, kPropRowNoUndo},
    {kIdCellHeight, DrPropForm::kLength, [](DrDbRect& r) { return r.m_cellsY ? r.m_height / r.m_cellsY : 0.0; },
     [](DrDbRect& r, double v) { return r.SetHeight(v * r.m_cellsY) ? 1 : 0; }, kPropRowNoUndo},
};

// Generates the members of the table base for this class here, where kProps is defined.
template class DrTableEntity<DrDbRect>;

bool DrDbRect::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t index) {
    switch (propId) {
    case kIdRadius: {
        // A side change that clamped the radius is recorded after the radius;
        // undo restores the radius first, so it is stored without the clamp
        // (the side record that follows makes the two agree again).
        if (!(v.d >= 0.0)) return false;
        if (SameDouble(v.d, m_radius)) return true;
        const double old = m_radius;
        // Example: a 10 x 10 rectangle with radius 4 is narrowed to 4, which clamps the radius to
        // 2. When undo brings back the 4, the width is still 4, and SetCornerRadius would cut it
        // to 2 again.
        m_radius = v.d;
        // Set before the check below, so the rectangle is regenerated even when nothing is
        // recorded.
        MarkRegen();
        if (EntRecordsNothing(this)) return true;
        ReportPropDouble(*this, kIdRadius, old, m_radius);
        AfterReport();
        return true;
    }
    default: return DrTableEntity::RestoreUndoProp(propId, v, index);
    }
}
