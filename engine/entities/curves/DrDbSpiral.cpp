/*
 * Stores, edits, draws and picks a spiral that leaves the centre and reaches its radius after a
 * given number of turns, optionally followed by a full circle at that radius. GetPoints turns
 * these values into an outline, flattened by the ratio and then rotated, and drawing, extents,
 * vertex list and explode are built on it with different densities. Its callers size their arrays
 * with GetPointCount, so the two must agree. Setters store through StoreDouble and StoreBool,
 * while whole operations write the fields under a DrRecordedChange. Regen must have run before
 * HitRect can rely on the extents.
 */
#include "entities/curves/DrDbSpiral.h"

#include <cmath>
#include <algorithm>
#include <vector>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/GeTransform.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// kIdRadius2 and kIdStep name values that are not stored: the first is the ratio times the radius,
// the second the radius divided by the turns.
enum : int {
    kIdCx = 5821, kIdCy = 5822, kIdRadius = 5823, kIdRadius2 = 5824, kIdRatio = 5825, kIdRotation = 5826,
    kIdTurns = 5827, kIdClockwise = 5829, kIdOuter = 5830, kIdStep = 5831,
};

// Steps along the turns, rounded to the nearest whole number: 2.5 turns at 32 per turn give 80. A
// very short spiral can round to 0, which GetPoints has to allow for. Both GetPointCount and
// GetPoints use it, which keeps their counts equal.
int64_t SpiralSteps(double turns, int perTurn) { return int64_t(std::floor(turns * perTurn + 0.5)); }

// The centre alone (SetCenter, Move).
constexpr DrRecordedFields<DrDbSpiral> kCentreRecorded{{
                                                           {kIdCx, [](const DrDbSpiral& e) { return e.GetCenter().x; }},
                                                           {kIdCy, [](const DrDbSpiral& e) { return e.GetCenter().y; }},
                                                       },
                                                       [](DrDbSpiral& e) { e.MarkRegen(); }};

}  // namespace

DrDbSpiral::DrDbSpiral(DrDbBlock* block, uint64_t id) : DrTableEntity(block, id, kEntSpiral) {}

void DrDbSpiral::Register() {
    RegisterEntityClass(kEntSpiral, [](DrDbBlock* b) -> DrDbEntity* { return DrDbSpiral::Create(b); });
}

// The result of StoreReported is dropped on purpose of the answer: true means the value was
// acceptable, even if it equals the old one. A setter answers false only when it refuses the
// value.
bool DrDbSpiral::StoreDouble(double& field, double value, int32_t propId) {
    StoreReported(*this, field, value, propId, [this] { MarkRegen(); });
    return true;
}

bool DrDbSpiral::StoreBool(bool& field, bool value, int32_t propId) {
    StoreReported(*this, field, value, propId, [this] { MarkRegen(); });
    return true;
}

bool DrDbSpiral::SetCenterX(double x) { return StoreDouble(m_center.x, x, kIdCx); }
bool DrDbSpiral::SetCenterY(double y) { return StoreDouble(m_center.y, y, kIdCy); }

// Both coordinates go into one recorded change instead of two, and an unchanged centre records
// nothing.
bool DrDbSpiral::SetCenter(const CGePoint& p) {
    if (SameDouble(p.x, m_center.x) && SameDouble(p.y, m_center.y)) return true;
    DrRecordedChange change(*this, kCentreRecorded);
    m_center = p;
    return true;
}

// The ratio stays, so the second radius follows: with ratio 0.5, going from radius 10 to 20 takes
// the second from 5 to 10.
bool DrDbSpiral::SetRadius(double r) { return r > 0.0 && StoreDouble(m_radius, r, kIdRadius); }
// Stored as a ratio and reported under the ratio's id. The division relies on m_radius being above
// 0, which SetRadius and ReadFromStream both see to.
bool DrDbSpiral::SetRadius2(double r) { return r > 0.0 && StoreDouble(m_ratio, r / m_radius, kIdRatio); }

// A ratio of 0 is taken as 1, which leaves the outline unflattened. Written as a negated test so
// that NaN is refused along with negative values.
bool DrDbSpiral::SetRatio(double k) {
    if (!(k >= 0.0)) return false;
    return StoreDouble(m_ratio, k == 0.0 ? 1.0 : k, kIdRatio);
}

bool DrDbSpiral::SetRotation(double a) { return StoreDouble(m_rotation, NormalizeAngle(a), kIdRotation); }

// The number of outline points grows with the turns, so the upper limit also bounds the arrays
// that GetPointCount sizes. NaN fails the test as well.
bool DrDbSpiral::SetTurns(double n) {
    if (!(n >= 0.0 && n <= kMaxTurns)) return false;
    return StoreDouble(m_turns, n, kIdTurns);
}

bool DrDbSpiral::SetClockwise(bool on) { return StoreBool(m_clockwise, on, kIdClockwise); }
bool DrDbSpiral::SetOuterCircle(bool on) { return StoreBool(m_outerCircle, on, kIdOuter); }

// Writes five doubles, 40 bytes. Turns, sense and outer circle are not part of the block, so
// SetGeometry leaves them as they are.
void DrDbSpiral::GetGeometry(uint8_t* b) const {
    uint8_t* p = b;
    for (double v : {m_center.x, m_center.y, m_radius, m_ratio, m_rotation}) SnapPutDouble(p, v);
}

void DrDbSpiral::SetGeometry(const uint8_t* b) {
    double f[5];
    for (int i = 0; i < 5; ++i) f[i] = SnapDoubleAt(b + 8 * i);
    m_center = {f[0], f[1]};
    m_radius = f[2];
    m_ratio = f[3];
    m_rotation = f[4];
}

// Used by the operations that build a DrRecordedChange without naming a list. Turns, sense and
// outer circle are absent; their own setters report them.
const DrRecordedFields<DrDbSpiral> DrDbSpiral::kRecorded{
    {
        {kIdCx, [](const DrDbSpiral& e) { return e.m_center.x; }},
        {kIdCy, [](const DrDbSpiral& e) { return e.m_center.y; }},
        {kIdRadius, [](const DrDbSpiral& e) { return e.m_radius; }},
        {kIdRatio, [](const DrDbSpiral& e) { return e.m_ratio; }},
        {kIdRotation, [](const DrDbSpiral& e) { return e.m_rotation; }},
    },
    [](DrDbSpiral& e) { e.MarkRegen(); }};

uint64_t DrDbSpiral::GetPointCount(int perTurn) const {
    if (perTurn <= 0) return 0;
    return uint64_t(SpiralSteps(m_turns, perTurn)) + 1 + (m_outerCircle ? uint64_t(perTurn) : 0);
}

// Fills out with at most capacity points, from the centre outwards, and returns how many were
// written. The points are first laid out around the centre without flattening or rotation, and
// both are applied at the end.
uint64_t DrDbSpiral::GetPoints(CGePoint* out, int perTurn, uint64_t capacity) const {
    if (perTurn <= 0 || capacity == 0) return 0;
    const int64_t m = SpiralSteps(m_turns, perTurn);
    const double sign = m_clockwise ? -1.0 : 1.0;
    uint64_t count = 0;
    auto put = [&](double dist, double ang) {
        if (count >= capacity) return;
        out[count++] = {m_center.x + dist * std::cos(ang), m_center.y + dist * std::sin(ang)};
    };
    put(0.0, 0.0);
    if (m > 0) {
        // The step is the whole sweep divided by the rounded number of steps, so the last point
        // falls exactly on the end angle and the full radius. For 1.3 turns at 16 per turn, 20.8
        // rounds to 21 steps of 468 / 21, about 22.29 degrees, instead of 22.5.
        const double delta = sign * m_turns * kGeTwoPi / double(m);
        const double dr = m_radius / double(m);
        for (int64_t i = 1; i <= m && count < capacity; ++i) put(double(i) * dr, double(i) * delta);
    }
    if (m_outerCircle) {
        // The circle goes on from the angle where the spiral stopped and in the same sense, so the
        // outline has no jump. Without any steps it starts from angle 0.
        const double last = m > 0 ? sign * m_turns * kGeTwoPi : 0.0;
        const double step = sign * kGeTwoPi / perTurn;
        // Starts at 1 because the last spiral point already lies at step 0 of the circle.
        for (int i = 1; i <= perTurn && count < capacity; ++i) put(m_radius, last + i * step);
    }
    // The ratio acts along the spiral's own second axis, so it must be applied before the
    // rotation; afterwards it would flatten along the drawing's y axis.
    if (m_ratio != 1.0)
        for (uint64_t i = 0; i < count; ++i) out[i].y = m_center.y + (out[i].y - m_center.y) * m_ratio;
    RotatePoints(out, count, m_center, m_rotation);
    return count;
}

// Replaces the list with the outline at 128 points per turn, the same density ExplodeToPolyline
// uses.
void DrDbSpiral::ToVertexList(CGePolyline& list) const {
    list.Clear();
    std::vector<CGePoint> pts(GetPointCount(128));
    const uint64_t n = GetPoints(pts.data(), 128, pts.size());
    for (uint64_t i = 0; i < n; ++i) list.AddPoint(pts[i].x, pts[i].y, 0.0);
}

bool DrDbSpiral::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    // The seventh double is a fixed 0.0. It is part of the layout, and ReadFromStream steps over
    // it.
    for (double v : {m_center.x, m_center.y, m_radius, m_ratio, m_rotation, m_turns, 0.0}) s.WriteDouble(v);
    s.WriteByte(m_clockwise ? 1 : 0);
    s.WriteByte(m_outerCircle ? 1 : 0);
    return !s.HasError();
}

bool DrDbSpiral::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    m_center.x = s.ReadDouble();
    m_center.y = s.ReadDouble();
    // Radius, ratio and turns wait in locals until they are checked, since the bytes after them
    // have to be read in order first.
    const double radius = s.ReadDouble();
    const double ratio = s.ReadDouble();
    m_rotation = s.ReadDouble();
    const double turns = s.ReadDouble();
    // Skips the fixed double from WriteToStream; without this read the two flags would be taken
    // from the wrong bytes.
    s.ReadDouble();
    m_clockwise = s.ReadByte() != 0;
    m_outerCircle = s.ReadByte() != 0;
    // Values outside the ranges the setters keep would give a degenerate or
    // oversized outline: they fall back to the defaults or the nearest limit.
    m_radius = radius > 0.0 && std::isfinite(radius) ? radius : 1.0;
    m_ratio = ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
    // Negative and NaN turns become 0, and anything above the limit, infinity included, becomes
    // kMaxTurns.
    m_turns = turns >= 0.0 ? (turns <= kMaxTurns ? turns : kMaxTurns) : 0.0;
    // An angle that is not finite would turn the points into NaN through the sine and cosine.
    if (!std::isfinite(m_rotation)) m_rotation = 0.0;
    return !s.HasError();
}

// Copies field by field, so a new stored field has to be added here too. m_endPoint is left out
// because Regen works it out again.
DrDbEntity* DrDbSpiral::CloneInto(const DrCreateContext& at) {
    auto* sp = static_cast<DrDbSpiral*>(AddEntityToBlock(at.block, Create(at.block)));
    if (!sp) return nullptr;
    sp->m_center = m_center;
    sp->m_radius = m_radius;
    sp->m_ratio = m_ratio;
    sp->m_rotation = m_rotation;
    sp->m_turns = m_turns;
    sp->m_clockwise = m_clockwise;
    sp->m_outerCircle = m_outerCircle;
    return sp;
}

// Picks a number of points per turn, n, and emits the outline as an open part. A resolution above
// 0 in the buffer is used as it is, 0 or a view scale of 0 takes the drawing's circle resolution,
// and otherwise n follows from the segment count k.
void DrDbSpiral::Tessellate(CDispBuffer& buffer) {
    const double step = buffer.m_viewScale;
    // Without a usable scale k is set to 100, which keeps clear of the small-circle case below.
    const uint64_t k = step > 0.0 ? GetSegmentCount(m_radius, buffer.m_chain, step) : 100;
    int n;
    if (buffer.m_curveResolution > 0) {
        n = buffer.m_curveResolution;
    } else if (buffer.m_curveResolution == 0 || step == 0.0) {
        n = SettingsOf(*this).circleResolution;
    } else {
        // Coarser steps for small curves: k = 100 falls in the band up to 180 and gives 64 points
        // per turn, and above 1200 the value stays at 512.
        n = k <= 25 ? 16 : k <= 60 ? 32 : k <= 180 ? 64 : k <= 540 ? 128 : k <= 1200 ? 256 : 512;
    }
    // A full buffer ends the method here, which also keeps room positive for the unsigned
    // conversions below.
    const int64_t room = buffer.m_pointCapacity - buffer.m_pointCount;
    if (room <= 0) return;
    std::vector<CGePoint> pts;
    uint64_t count = 0;
    // At this size the turns are not drawn; a 16-step circle of the spiral's radius stands in for
    // them, without ratio or rotation. This applies even when the buffer sets its own resolution.
    if (k <= 20) {
        CGeCircle c;
        c.radius = m_radius > 0.0 ? m_radius : 1.0;
        c.cx = m_center.x;
        c.cy = m_center.y;
        pts.resize(kCircleMaxPoints);
        count = std::min<uint64_t>(c.GetPoints(pts.data(), 16, 0.0, false), 16);
    } else {
        // Fewer points per turn until the outline fits the buffer's free room.
        while (n > 1 && GetPointCount(n) > uint64_t(room)) n /= 2;
        pts.resize(GetPointCount(n));
        // Halving stops at one point per turn. If even that is more than the free room, the
        // capacity cuts the outline off at its outer end. With 10 turns and room for 3000 points,
        // 512 per turn needs 5121, so 256 with 2561 is used.
        count = GetPoints(pts.data(), n, std::min<uint64_t>(pts.size(), uint64_t(room)));
    }
    if (count == 0) return;
    CurveEmitPart(buffer, pts.data(), count, 0);
}

// Takes the extents from the outline at 32 points per turn and hands them to SetExtents. The
// points start at the centre, so there is at least one even with no turns.
double DrDbSpiral::Regen() {
    ClearRegenMark();
    std::vector<CGePoint> pts(GetPointCount(32));
    const uint64_t n = GetPoints(pts.data(), 32, pts.size());
    CGeRect r{0, 0, 0, 0};
    if (n > 0) {
        r = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (uint64_t i = 1; i < n; ++i) {
            r.xmin = std::fmin(r.xmin, pts[i].x);
            r.ymin = std::fmin(r.ymin, pts[i].y);
            r.xmax = std::fmax(r.xmax, pts[i].x);
            r.ymax = std::fmax(r.ymax, pts[i].y);
        }
        // The last outline point is the end of the spiral, or with the outer circle the point
        // where that circle comes round again.
        m_endPoint = pts[n - 1];
    }
    return SetExtents(r);
}

// A rectangle holding the stored extents is a hit in either mode. A crossing rectangle that only
// overlaps them is tested against the drawn outline. The third argument is ignored, so a spiral is
// not picked by its inside.
bool DrDbSpiral::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    // Made on first use and kept for the life of the program, which saves an allocation per pick.
    // All spirals share it, so two of these tests must not run at the same time.
    static CDispBuffer* scratch = [] {
        auto* b = new CDispBuffer;
        b->Alloc(CDispBuffer::kPointCapacity, 4);
        return b;
    }();
    CDispBuffer& buffer = *scratch;
    // Without the reset, the outline of the spiral tested before would still be in the shared
    // buffer.
    buffer.Reset();
    buffer.m_chain = nullptr;
    // The same density that Regen uses for the extents.
    buffer.m_curveResolution = 32;
    Tessellate(buffer);
    return buffer.IntersectsRect(rect);
}

// Offers only the centre. The distance is returned without comparing it with the aperture.
bool DrDbSpiral::GetSnap(DrSnapRequest& q) {
    if (!(q.modes & kSnapCentre)) return false;
    q.resultMode = kSnapCentre;
    q.resultPoint = m_center;
    q.resultDistance = std::hypot(m_center.x - q.cursor.x, m_center.y - q.cursor.y);
    q.resultEntity = this;
    return true;
}

// Grips 0 and 1 share the centre, for moving and rotating. Grips 2 and 3 end the first axis, 4 and
// 5 the second, whose direction is the first turned by a quarter. Unrotated at the origin with
// radius 10 and ratio 0.5 they are (10, 0), (-10, 0), (0, 5) and (0, -5).
bool DrDbSpiral::GetGripPoint(int i, DrGrip& grip) {
    const double c = std::cos(m_rotation), s = std::sin(m_rotation);
    const double r = m_radius, r2 = m_ratio * m_radius;
    grip.kind = 0;
    switch (i) {
        case 0: grip.point = m_center; break;
        case 1: grip.point = m_center; grip.kind = 1; grip.angle = m_rotation; break;
        case 2: grip.point = {m_center.x + r * c, m_center.y + r * s}; break;
        case 3: grip.point = {m_center.x - r * c, m_center.y - r * s}; break;
        case 4: grip.point = {m_center.x - r2 * s, m_center.y + r2 * c}; break;
        case 5: grip.point = {m_center.x + r2 * s, m_center.y - r2 * c}; break;
        default: return false;
    }
    grip.refPoint = i == 1 ? m_center : grip.point;
    return true;
}

bool DrDbSpiral::MoveGrip(int i, const CGePoint& p, uint32_t keys) {
    const bool ctrl = (keys & kGripKeyCtrl) != 0;
    const double d = std::hypot(p.x - m_center.x, p.y - m_center.y);
    switch (i) {
        case 0: SetCenter(p); return true;
        case 1: SetRotation(GetAngle(m_center, p)); return true;
        case 2:
        case 3: {
            // Read before SetRadius, which changes the second radius through the ratio. Dragging a
            // 10 by 5 spiral to 20 gives 20 by 10; with Ctrl the second radius is put back, giving
            // 20 by 5.
            const double r2 = m_ratio * m_radius;
            SetRadius(d);
            if (ctrl) SetRadius2(r2);
            return true;
        }
        // Plain dragging keeps the ratio and works back to the first radius: at ratio 0.5, a
        // distance of 10 sets radius 20. With Ctrl the first radius stays and only the ratio
        // changes.
        case 4:
        case 5:
            if (ctrl) SetRadius2(d);
            else SetRadius(d / m_ratio);
            return true;
        default: return false;
    }
}

void DrDbSpiral::Move(double dx, double dy) {
    // Only the centre moves, so the short list of two values is recorded instead of kRecorded.
    DrRecordedChange change(*this, kCentreRecorded);
    m_center.x += dx;
    m_center.y += dy;
}

// The centre is scaled per axis, the radius by one positive factor, the smaller magnitude when the
// two differ. The ratio is untouched, so the second radius scales along. A zero factor is ignored,
// which keeps the radius above 0.
void DrDbSpiral::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    m_center = {b.x + (m_center.x - b.x) * sx, b.y + (m_center.y - b.y) * sy};
    m_radius *= sx != sy ? std::fmin(std::fabs(sx), std::fabs(sy)) : std::fabs(sx);
}

double DrDbSpiral::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    RotatePlacement(m_center, m_rotation, base, angle);
    return angle;
}

void DrDbSpiral::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    // The end of the first axis is taken from the old centre and rotation, before the centre is
    // mirrored. The direction from the new centre to its image is the new rotation.
    CGePoint a = GetPolarPoint(m_center, m_rotation, m_radius);
    MirrorPoint(a, line);
    MirrorPoint(m_center, line);
    m_rotation = GetAngle(m_center, a);
}

// The row numbers are positions in this table: row 0 is the heading, row 8, the distance between
// turns, carries flag 1, and rows 9 and 10 are yes/no choices. Inserting a row means adjusting
// these numbers.
bool DrDbSpiral::GetPropRow(int row, DrPropRowDef& def) {
    static const struct { int id; const char16_t* key; } rows[] = {
        {0, u"PROP_SPIRAL"},          {kIdCx, u"PROP_XCEN"},         {kIdCy, u"PROP_YCEN"},
        {kIdRadius, u"PROP_RADIUS"},  {kIdRatio, u"PROP_SPIR_RATIO"}, {kIdRadius2, u"PROP_SPIR_R2"},
        {kIdRotation, u"PROP_ROTATION"}, {kIdTurns, u"PROP_SPIR_TURNS"}, {kIdStep, u"PROP_SPIR_DSTEP"},
        {kIdClockwise, u"PROP_CLOCKWISE"}, {kIdOuter, u"PROP_SPIR_CLOSED"},
    };
    if (row < 0 || row >= 11) return false;
    if (row == 0) {
        CurveHeadingRow(def, rows[0].key);
        return true;
    }
    const int kind = (row >= 9 ? DrPropRowDef::kChoice : DrPropRowDef::kEdit);
    def.Set(rows[row].id, kind, rows[row].key, row == 8 ? 1 : 0);
    if (row >= 9) CurveYesNoChoices(def);
    return true;
}

// kIdStep has no entry here; GetPropText answers it before the table is asked.
const DrPropEntry<DrDbSpiral> DrDbSpiral::kProps[] = {
    {kIdCx, DrPropForm::kLength, [](DrDbSpiral& s) { return s.m_center.x; },
     [](DrDbSpiral& s, double v) { return int(s.SetCenterX(v)); }},
    {kIdCy, DrPropForm::kLength, [](DrDbSpiral& s) { return s.m_center.y; },
     [](DrDbSpiral& s, double v) { return int(s.SetCenterY(v)); }},
    {kIdRadius, DrPropForm::kLength, [](DrDbSpiral& s) { return s.m_radius; },
     [](DrDbSpiral& s, double v) { return int(s.SetRadius(v)); }},
    // Set through the ratio, which undo restores.
    {kIdRadius2, DrPropForm::kLength, [](DrDbSpiral& s) { return s.m_ratio * s.m_radius; },
     [](DrDbSpiral& s, double v) { return int(s.SetRadius2(v)); }, kPropRowNoUndo},
    {kIdRatio, DrPropForm::kLength, [](DrDbSpiral& s) { return s.m_ratio; },
     [](DrDbSpiral& s, double v) { return int(s.SetRatio(v)); }},
    {kIdRotation, DrPropForm::kAngle, [](DrDbSpiral& s) { return s.m_rotation; },
     [](DrDbSpiral& s, double v) { return int(s.SetRotation(v)); }},
    {kIdTurns, DrPropForm::kLength, [](DrDbSpiral& s) { return s.m_turns; },
     [](DrDbSpiral& s, double v) { return int(s.SetTurns(v)); }},
    {kIdClockwise, DrPropForm::kFlag, [](DrDbSpiral& s) { return s.m_clockwise ? 1.0 : 0.0; },
     [](DrDbSpiral& s, double v) { return int(s.SetClockwise(v != 0.0)); }},
    {kIdOuter, DrPropForm::kFlag, [](DrDbSpiral& s) { return s.m_outerCircle ? 1.0 : 0.0; },
     [](DrDbSpiral& s, double v) { return int(s.SetOuterCircle(v != 0.0)); }},
};

template class DrTableEntity<DrDbSpiral>;

int DrDbSpiral::SetPropValue(int id, const DrPropValue& v) {
    const int r = DrTableEntity::SetPropValue(id, v);
    // The centre and the rotation answer taken even when they stay.
    return id == kIdCx || id == kIdCy || id == kIdRotation ? 1 : r;
}

// The radius grows evenly with the angle, so the distance between turns is the radius divided by
// the turns: 10 over 4 turns gives 2.5.
bool DrDbSpiral::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    // With no turns the distance between turns is the radius divided by 0.
    if (id == kIdStep) return PropLengthText(SettingsOf(*this), m_radius / m_turns, out, capacity), true;
    return DrTableEntity::GetPropText(id, out, capacity);
}

bool DrDbSpiral::SetPropText(int id, const char16_t* text) {
    // Only a value the setter takes counts as typed.
    return text && PropTableParse(*this, kProps, id, SettingsOf(*this), text) > 0;
}

// For callers that need only success or failure; the polyline made is not handed back.
bool DrDbSpiral::Explode() {
    int count = 0;
    DrDbEntity* made = nullptr;
    return ExplodeToPolyline(count, made);
}

// Makes a polyline from the outline at 128 points per turn. On failure count stays 0 and made is
// null. The spiral itself is left in place here.
bool DrDbSpiral::ExplodeToPolyline(int& count, DrDbEntity*& made) {
    count = 0;
    std::vector<CGePoint> pts(GetPointCount(128));
    // GetPoints fills the array before resize runs, so this only trims it to the number of points
    // written.
    pts.resize(GetPoints(pts.data(), 128, pts.size()));
    made = CurveMakePolyline(*this, pts.data(), pts.size(), false);
    if (!made) return false;
    count = 1;
    return true;
}

