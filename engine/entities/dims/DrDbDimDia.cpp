// The shared circle dimension and the diametric dimension: setters, drawing,
// record and property rows.
#include "entities/dims/DrDbDimDia.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "entities/dims/DimSupport.h"
#include "entities/dims/DrDbDimRad.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "geometry/GeSnapshot.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrRecordedChange.h"

// ---- Geometry ----

void DrDbDimCircular::UpdateMeasurement() {
    // The result follows from two points alone. Centre (0,0) and circle point (3,4) give r = 5, so
    // the diametric dimension measures 10 and the radial one 5. It has to run after every change
    // to the distance between the two points.
    const double r = PointDistance(m_centre, m_chord);
    SetMeasurement(IsDiametric() ? 2.0 * r : r);
}

double DrDbDimCircular::UpdateInsideFlag() {
    const double r = PointDistance(m_centre, m_chord);
    // The comparison is strict, so a text point exactly on the circle counts as outside. The other
    // bits of the flag word pass through unchanged.
    const bool inside = PointDistance(m_centre, m_tp) < r;
    SetDimFlags(inside ? GetDimFlags() | kFlagTextInside : GetDimFlags() & ~kFlagTextInside);
    return r;
}

// The layout is three points of 16 bytes at offsets 0, 16 and 32, then the angle at 48, together
// the 56 bytes of kGeometrySize. SetGeometry reads the same offsets, so the two must change
// together. The measurement is not stored, because SetGeometry derives it again from the points.
void DrDbDimCircular::GetGeometry(uint8_t* b) const {
    SnapSetPointAt(b, m_centre);
    SnapSetPointAt(b + 16, m_chord);
    SnapSetPointAt(b + 32, m_tp);
    SnapSetDoubleAt(b + 48, m_angle);
}

void DrDbDimCircular::SetGeometry(const uint8_t* b) {
    m_centre = SnapPointAt(b);
    m_chord = SnapPointAt(b + 16);
    m_tp = SnapPointAt(b + 32);
    m_angle = SnapDoubleAt(b + 48);
    UpdateMeasurement();
}

// Both tables list the same six coordinates and differ only in the property ids. The direction is
// not listed, because RestoreUndoProp derives it from the points it puts back.
const DrRecordedFields<DrDbDimCircular> DrDbDimCircular::kDiaRecorded{{
    {DrDbDimDia::kIdCpX, [](const DrDbDimCircular& e) { return e.m_centre.x; }},
    {DrDbDimDia::kIdCpY, [](const DrDbDimCircular& e) { return e.m_centre.y; }},
    {DrDbDimDia::kIdRpX, [](const DrDbDimCircular& e) { return e.m_chord.x; }},
    {DrDbDimDia::kIdRpY, [](const DrDbDimCircular& e) { return e.m_chord.y; }},
    {DrDbDimDia::kIdTpX, [](const DrDbDimCircular& e) { return e.m_tp.x; }},
    {DrDbDimDia::kIdTpY, [](const DrDbDimCircular& e) { return e.m_tp.y; }},
}};
const DrRecordedFields<DrDbDimCircular> DrDbDimCircular::kRadRecorded{{
    {DrDbDimRad::kIdCpX, [](const DrDbDimCircular& e) { return e.m_centre.x; }},
    {DrDbDimRad::kIdCpY, [](const DrDbDimCircular& e) { return e.m_centre.y; }},
    {DrDbDimRad::kIdRpX, [](const DrDbDimCircular& e) { return e.m_chord.x; }},
    {DrDbDimRad::kIdRpY, [](const DrDbDimCircular& e) { return e.m_chord.y; }},
    {DrDbDimRad::kIdTpX, [](const DrDbDimCircular& e) { return e.m_tp.x; }},
    {DrDbDimRad::kIdTpY, [](const DrDbDimCircular& e) { return e.m_tp.y; }},
}};

const DrRecordedFields<DrDbDimCircular>& DrDbDimCircular::Recorded() const {
    return IsDiametric() ? kDiaRecorded : kRadRecorded;
}

// Moving the text turns the dimension about its centre but keeps its size. With the centre at
// (0,0), a diameter of 10 and snap 0, the point (0,8) gives a direction of 90 degrees, circle
// point (0,5) and text outside, since 8 is not below 5.
void DrDbDimCircular::SetTextPoint(const CGePoint& q, double s) {
    DrRecordedChange change(*this, Recorded());
    if (s == 0.0) {
        m_tp = q;
        m_angle = ::GetAngle(m_centre, m_tp);
    } else {
        if (s < 0.0) s = DefaultSnapDistance();
        // The candidate lies on the current direction at q's own distance from the centre; it is
        // not the perpendicular foot. For direction 0 and q = (10, 0.3) it is about (10.004, 0),
        // so a snap of 0.5 accepts it and leaves m_angle as it was.
        const CGePoint onLine = GetPolarPoint(m_centre, m_angle, PointDistance(m_centre, q));
        if (IsPointNear(onLine, q, s)) {
            m_tp = onLine;
        } else {
            m_tp = q;
            m_angle = ::GetAngle(m_centre, m_tp);
        }
    }
    // The radius comes from the stored measurement, which must therefore be up to date here. The
    // circle point is then placed anew at that radius, in the old or the new direction.
    const double r = IsDiametric() ? GetMeasurement() / 2.0 : GetMeasurement();
    m_chord = GetPolarPoint(m_centre, m_angle, r);
    UpdateInsideFlag();
    MarkRegen();
}

void DrDbDimCircular::SetChordPoint(const CGePoint& q) {
    // The distance and the side are read before m_chord changes, since both describe the old
    // position. With centre (0,0), circle point (5,0) and text (8,0), a is 3; moving the circle
    // point to (0,10) puts the text at (0,13). Text at (2,0) would go to (0,7) instead.
    const double a = PointDistance(m_chord, m_tp);
    const bool inside = IsTextInside();
    DrRecordedChange change(*this, Recorded());
    m_chord = q;
    m_angle = ::GetAngle(m_centre, m_chord);
    UpdateMeasurement();
    m_tp = GetPolarPoint(m_chord, m_angle, inside ? -a : a);
    // The side can change although the distance is kept. Inside text 3 away from the circle point,
    // on a circle shrunk to radius 1, lands 2 beyond the centre and so outside.
    UpdateInsideFlag();
    MarkRegen();
}

// The radius changes here, not the circle point. With the circle point at (5,0), moving the centre
// from (0,0) to (2,0) reduces the radius from 5 to 3, and text at (8,0) stays where it is.
void DrDbDimCircular::SetCenter(const CGePoint& q) {
    const double a = PointDistance(m_chord, m_tp);
    const bool inside = IsTextInside();
    DrRecordedChange change(*this, Recorded());
    m_centre = q;
    m_angle = ::GetAngle(m_centre, m_chord);
    UpdateMeasurement();
    m_tp = GetPolarPoint(m_chord, m_angle, inside ? -a : a);
    UpdateInsideFlag();
    MarkRegen();
}

// ---- Drawing ----

void DrDbDimCircular::Tessellate(CDispBuffer& buffer) {
    const DrDbDimStyle* st = GetDimStyle();
    const double s = st ? st->GetOverallScale() : 1.0;
    const double arrow = st ? st->GetArrowSize() : 2.5;
    // The absolute value keeps the gap positive for a negative text offset, so the cut box below
    // is widened and not shrunk.
    const double gap = std::fabs((st ? st->GetTextOffset() : 0.625) * s);
    const bool horizontal = st && st->GetTextAlignment() != 0;
    const bool inside = IsTextInside();
    const double d = GetMeasurement();
    const CGePoint u{std::cos(m_angle), std::sin(m_angle)};
    auto along = [&](const CGePoint& p, double t) { return CGePoint{p.x + t * u.x, p.y + t * u.y}; };
    // Taken before the first point is added, because DimApplyChain at the end needs to know where
    // the points of this dimension begin.
    const int64_t firstPoint = buffer.m_pointCount;

    DrDimTextLayout text;
    // The text is laid out first, since the leader needs its box and width, but it is emitted only
    // after the lines and arrowheads.
    TessellateText(GetDisplayText(), m_tp, horizontal ? 0.0 : m_angle, buffer.m_chain, buffer.m_viewScale,
                   buffer.m_curveResolution, text);
    // The line stops short of the second arrowhead's tip by its set-back.
    double c, length;
    GetArrowExtent(1, c, length);

    CGePoint from;
    double w;
    if (inside) {
        buffer.AddPoint(m_centre);
        from = along(m_chord, -c);
        // The sign of w puts the leader's target half a box width past the text point as seen from
        // the circle. With radius 5, text at radius 2 and a box 1 wide, the target is at radius
        // 1.5, so the leader runs through the text and the cut decides where it ends.
        w = -text.boxWidth;
    } else {
        if (IsDiametric()) {
            // A short tail behind the far arrowhead comes first, then the diameter itself. For d =
            // 10, arrow size 2.5 and scale 1 the tail runs from 10 to 5 + c behind the centre. The
            // radial dimension has no far arrowhead and draws just the radius.
            buffer.AddSegment(along(m_centre, -(d / 2 + 2 * arrow * s)), along(m_centre, -(d / 2 + c)));
            buffer.AddSegment(along(m_centre, -d / 2), m_chord);
        } else {
            buffer.AddSegment(m_centre, m_chord);
        }
        from = along(m_chord, c);
        w = text.boxWidth;
    }

    // The leader from the circle to the near side of the text, cut at the
    // text box.
    const CGePoint to = along(m_tp, w / 2);
    CGePoint cutBox[4];
    DimGrowBox(text.box, kDimCutGrowth * gap, cutBox);
    const std::vector<CGePoint> cuts = DimBoxCrossings(from, to, cutBox, 4);
    if (cuts.empty()) {
        buffer.AddSegment(from, to);
    } else if (cuts.size() == 1) {
        // A single crossing means that one end of the leader is within the box. If that is the
        // start, the part after the crossing is kept, otherwise the part before it.
        if (DimPointInBox(text.box, 4, from)) buffer.AddSegment(cuts[0], to);
        else buffer.AddSegment(from, cuts[0]);
    } else {
        // With two crossings the leader stops at the one nearer its start, and the rest, through
        // and behind the text, is dropped. The distances are compared because the order of the
        // crossings is not relied on.
        const double d0 = PointDistance(from, cuts[0]), d1 = PointDistance(from, cuts[1]);
        buffer.AddSegment(from, d0 < d1 ? cuts[0] : cuts[1]);
    }

    CGePoint pts[DrDbDimStyle::kArrowMaxPoints];
    int count = 0;
    bool filled = false;
    // The far arrowhead sits a full diameter back from the circle point. The angle passed runs
    // from the tip towards the body: outwards at both ends for outside text, and reversed at the
    // circle point for inside text.
    if (!inside && IsDiametric() &&
        GetArrowShape(0, along(m_chord, -d), m_angle + kGePi, pts, count, filled))
        DimAddPart(buffer, pts, size_t(count), filled ? kDimArrowFilledKind : 0);
    if (GetArrowShape(1, m_chord, inside ? m_angle + kGePi : m_angle, pts, count, filled))
        DimAddPart(buffer, pts, size_t(count), filled ? kDimArrowFilledKind : 0);

    EmitText(buffer, text);
    DimApplyChain(buffer, firstPoint);
    // Set last, so that the count takes in every part added above, the text included.
    buffer.m_outlineParts = buffer.m_partCount;
}

// No points are derived here, unlike in the linear dimension: the setters and transforms have
// already brought direction and measurement up to date. The text is refreshed before the extents
// so that they are taken with the current wording.
double DrDbDimCircular::Regen() {
    ClearRegenMark();
    UpdateMeasurementText();
    return RegenExtents();
}

// ---- Transforms ----

void DrDbDimCircular::Move(double dx, double dy) {
    // A shift keeps the direction, the radius and the side of the text, so the three points are
    // all that changes.
    DrRecordedChange change(*this, Recorded());
    DimMovePoints({&m_centre, &m_chord, &m_tp}, dx, dy);
    MarkRegen();
}

void DrDbDimCircular::Scale(const CGePoint* base, double sx, double sy) {
    DrRecordedChange change(*this, Recorded());
    DimScalePoints({&m_centre, &m_chord, &m_tp}, base, sx, sy);
    // Unequal or negative factors turn the direction too.
    m_angle = ::GetAngle(m_centre, m_chord);
    // Unequal factors change the radius by an amount that depends on the direction. Factors 2 and
    // 1 about the centre (0,0) take the circle point (3,4) to (6,4), so the radius goes from 5 to
    // about 7.21.
    UpdateMeasurement();
    MarkRegen();
}

double DrDbDimCircular::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this, Recorded());
    DimRotatePoints({&m_centre, &m_chord, &m_tp}, base, angle);
    m_angle = ::GetAngle(m_centre, m_tp);
    MarkRegen();
    return angle;
}

void DrDbDimCircular::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this, Recorded());
    DimMirrorPoints({&m_centre, &m_chord, &m_tp}, line);
    // The direction is read from the mirrored points because a reflection reverses the sense of
    // angles: 30 degrees mirrored in the x axis becomes 330. Lengths do not change, so the
    // measurement stands.
    m_angle = ::GetAngle(m_centre, m_tp);
    MarkRegen();
}

// ---- Record ----

bool DrDbDimCircular::WriteToStream(CWvStream& s) { return WriteDimRecord(s, {m_centre, m_chord, m_tp}); }

bool DrDbDimCircular::ReadFromStream(CWvStream& s) {
    if (!ReadDimRecord(s, {&m_centre, &m_chord, &m_tp})) return false;
    // The record holds only the three points, so direction and measurement are rebuilt from them.
    // A failed read returns before either is touched.
    m_angle = ::GetAngle(m_centre, m_tp);
    UpdateMeasurement();
    return true;
}

DrDbEntity* DrDbDimCircular::CloneInto(const DrCreateContext& at) {
    // MakeEmpty supplies an object of the concrete class, diametric or radial. The fields are then
    // assigned directly, because the setters would move the other points along.
    auto* c = AddDimCopy<DrDbDimCircular>(at, [this](DrDbBlock* block) { return MakeEmpty(block); });
    if (!c) return nullptr;
    c->m_centre = m_centre;
    c->m_chord = m_chord;
    c->m_tp = m_tp;
    c->m_angle = m_angle;
    c->SetMeasurement(GetMeasurement());
    return c;
}

// ---- Properties ----

const DrDbDimCircular::CoordProp DrDbDimCircular::kCoordProps[6] = {
    {DrDbDimDia::kIdCpX, DrDbDimRad::kIdCpX, u"PROP_DIM_CPX", [](DrDbDimCircular& d) -> double& { return d.m_centre.x; },
     [](DrDbDimCircular& d, double v) { d.SetCenterX(v); }},
    {DrDbDimDia::kIdCpY, DrDbDimRad::kIdCpY, u"PROP_DIM_CPY", [](DrDbDimCircular& d) -> double& { return d.m_centre.y; },
     [](DrDbDimCircular& d, double v) { d.SetCenterY(v); }},
    {DrDbDimDia::kIdRpX, DrDbDimRad::kIdRpX, u"PROP_DIM_RPX", [](DrDbDimCircular& d) -> double& { return d.m_chord.x; },
     [](DrDbDimCircular& d, double v) { d.SetChordX(v); }},
    {DrDbDimDia::kIdRpY, DrDbDimRad::kIdRpY, u"PROP_DIM_RPY", [](DrDbDimCircular& d) -> double& { return d.m_chord.y; },
     [](DrDbDimCircular& d, double v) { d.SetChordY(v); }},
    {DrDbDimDia::kIdTpX, DrDbDimRad::kIdTpX, u"PROP_DIM_TPX", [](DrDbDimCircular& d) -> double& { return d.m_tp.x; },
     [](DrDbDimCircular& d, double v) { d.SetTextX(v); }},
    {DrDbDimDia::kIdTpY, DrDbDimRad::kIdTpY, u"PROP_DIM_TPY", [](DrDbDimCircular& d) -> double& { return d.m_tp.y; },
     [](DrDbDimCircular& d, double v) { d.SetTextY(v); }},
};

bool DrDbDimCircular::IsFarChordId(int id) const {
    return IsDiametric() && (id == DrDbDimDia::kIdFarX || id == DrDbDimDia::kIdFarY);
}

const DrDbDimCircular::CoordProp* DrDbDimCircular::FindCoord(int id) const {
    for (const CoordProp& c : kCoordProps)
        if (CoordId(c) == id) return &c;
    return nullptr;
}

bool DrDbDimCircular::GetPropRow(int row, DrPropRowDef& def) {
    // Heading, style, the coordinates, the elevation (the radial dimension
    // has no elevation row), measurement, override.
    const bool z = IsDiametric();
    const int coords = int(std::size(kCoordProps));
    if (row < 0 || row >= (z ? 11 : 10)) return false;
    if (row == 0) {
        CurveHeadingRow(def, u"PROP_DIM");
        return true;
    }
    if (row == 1) return GetDimPropRow(kIdStyle, def);
    if (row < 2 + coords) {
        const CoordProp& c = kCoordProps[row - 2];
        def.Set(CoordId(c), DrPropRowDef::kEdit, c.key, 0);
        return true;
    }
    // What is left is 0, 1, 2 for elevation, measurement and override in the diametric dimension,
    // and 0, 1 for measurement and override in the radial one. The total of 11 has to agree with
    // DrDbDimDia::GetPropCount.
    row -= 2 + coords;
    if (z && row == 0) {
        def.Set(kEntPropElevation, DrPropRowDef::kEdit, u"PROP_ENT_Z", 0);
        return true;
    }
    return GetDimPropRow(row == (z ? 1 : 0) ? kIdMeasurement : kIdOverride, def);
}

bool DrDbDimCircular::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    if (id < kEntPropClassFirst) return GetBasePropText(id, out, capacity);
    if (FindCoord(id) || IsFarChordId(id)) {
        DrPropValue v;
        if (!GetPropValue(id, v)) return false;
        PropLengthText(SettingsOf(*this), v.doubleValue, out, capacity);
        return true;
    }
    return GetDimPropText(id, out, capacity);
}

bool DrDbDimCircular::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    if (id < kEntPropClassFirst) return SetBasePropText(id, text);
    if (FindCoord(id) || IsFarChordId(id)) {
        // Parsed text takes the same route as a numeric value, so both kinds of edit reach the
        // same setter.
        return SetPropValue(id, DrPropValue::Double(PropParseNumber(text))) == 1;
    }
    return SetDimPropText(id, text);
}

bool DrDbDimCircular::GetPropValue(int id, DrPropValue& value) {
    if (id < kEntPropClassFirst) return GetBaseProp(id, value);
    double& v = value.doubleValue;
    if (const CoordProp* c = FindCoord(id)) {
        v = c->field(*this);
    } else if (IsFarChordId(id)) {
        // The cast holds because IsFarChordId answers true only when IsDiametric does. A further
        // class that answers true there must derive from DrDbDimDia.
        const CGePoint far = static_cast<const DrDbDimDia*>(this)->GetFarChordPoint();
        v = id == DrDbDimDia::kIdFarX ? far.x : far.y;
    } else {
        return GetDimPropValue(id, value);
    }
    return true;
}

int DrDbDimCircular::SetPropValue(int id, const DrPropValue& v) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, v);
    if (const CoordProp* c = FindCoord(id)) {
        // The setter may move more than the one coordinate: a new x for the circle point also
        // turns the dimension and carries the text along.
        c->set(*this, v.doubleValue);
        return 1;
    }
    const int r = SetDimPropValue(id, v);
    // Negative answers are folded into 0, so callers see no negative result from this branch.
    return r < 0 ? 0 : r;
}

// ---- The diametric dimension ----

void DrDbDimDia::Register() {
    RegisterEntityClass(kEntDimDiametric, [](DrDbBlock* b) -> DrDbEntity* { return DrDbDimDia::Create(b); });
}

// Steps back from the circle point by the whole diameter: circle point (5,0), direction 0 and
// measurement 10 give (-5,0). Direction and measurement must both be current.
CGePoint DrDbDimDia::GetFarChordPoint() const { return GetPolarPoint(m_chord, m_angle, -GetMeasurement()); }

void DrDbDimDia::SetFarChordPoint(const CGePoint& p) {
    // With centre (1,1), dragging the far end to (-3,1) puts the circle point at (5,1). The centre
    // stays and the radius follows the dragged point.
    SetChordPoint({2.0 * m_centre.x - p.x, 2.0 * m_centre.y - p.y});
}

// The indices must match those in MoveGrip, which sends each grip to the setter of the same point.
bool DrDbDimDia::GetGripPoint(int index, DrGrip& grip) {
    CGePoint p;
    switch (index) {
        case 0: p = m_centre; break;
        case 1: p = m_chord; break;
        case 2: p = GetFarChordPoint(); break;
        case 3: p = m_tp; break;
        default: return false;
    }
    grip.point = grip.refPoint = p;
    grip.kind = kGripSquare;
    return true;
}

bool DrDbDimDia::MoveGrip(int index, const CGePoint& p, uint32_t) {
    switch (index) {
        case 0: SetCenter(p); return true;
        case 1: SetChordPoint(p); return true;
        case 2: SetFarChordPoint(p); return true;
        case 3: SetTextPoint(p, -1.0); return true;
        default: return false;
    }
}

bool DrDbDimCircular::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t index) {
    const CoordProp* c = FindCoord(propId);
    if (!c) return DrDbDim::RestoreUndoProp(propId, v, index);
    // The coordinate is written straight into its field. A setter would shift the other points,
    // whose own recorded values are restored by separate calls.
    double& field = c->field(*this);
    const bool done = RestoreDimCoord(field, propId, v.d);
    // The direction, the measurement and the inside flag follow the points:
    // the direction is taken from the point restored, as the setters of the
    // text point and of the chord point and centre take it.
    const bool onText = &field == &m_tp.x || &field == &m_tp.y;
    const CGePoint& towards = onText ? m_tp : m_chord;
    // A point that coincides with the centre gives no direction, so the previous one is kept. This
    // can occur for a moment while x and y are restored one after the other.
    if (towards.x != m_centre.x || towards.y != m_centre.y) m_angle = ::GetAngle(m_centre, towards);
    UpdateMeasurement();
    UpdateInsideFlag();
    return done;
}
