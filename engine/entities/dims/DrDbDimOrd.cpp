// The ordinate dimension: datum, leader, record and property rows.
#include "entities/dims/DrDbDimOrd.h"

#include <cmath>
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
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "geometry/GeSnapshot.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrRecordedChange.h"

DrDbDimOrd::DrDbDimOrd(DrDbBlock* block, uint64_t id) : DrDbDim(kEntDimOrdinate, block, id) {}

void DrDbDimOrd::Register() {
    RegisterEntityClass(kEntDimOrdinate, [](DrDbBlock* b) -> DrDbEntity* { return DrDbDimOrd::Create(b); });
}

// ---- Geometry ----

void DrDbDimOrd::GetGeometry(uint8_t* b) const {
    // The snapshot is 32 bytes, as kGeometrySize says: the definition point at offset 0, the text
    // point at 16. SetGeometry reads the same offsets, so the two must change together.
    SnapSetPointAt(b, m_dp);
    SnapSetPointAt(b + 16, m_tp);
}

// Restores the two points alone. The measurement is not in the snapshot and keeps its old value
// until UpdateMeasurement runs, in Regen for instance.
void DrDbDimOrd::SetGeometry(const uint8_t* b) {
    m_dp = SnapPointAt(b);
    m_tp = SnapPointAt(b + 16);
}

// Getters for the four coordinates under their property ids. The same ids have a field accessor in
// kProps, which lets RestoreUndoProp put a recorded value straight back into its field.
const DrRecordedFields<DrDbDimOrd> DrDbDimOrd::kRecorded{{
    {kIdDpX, [](const DrDbDimOrd& e) { return e.m_dp.x; }},
    {kIdDpY, [](const DrDbDimOrd& e) { return e.m_dp.y; }},
    {kIdTpX, [](const DrDbDimOrd& e) { return e.m_tp.x; }},
    {kIdTpY, [](const DrDbDimOrd& e) { return e.m_tp.y; }},
}};

// The measurement switches between the coordinates of the definition point: at (30, 12), turning
// the X datum off takes it from 30 to 12. An unchanged axis ends before the regeneration mark and
// the undo report.
void DrDbDimOrd::SetXAxis(bool isX) {
    const bool was = IsXAxis();
    SetDimFlags(isX ? GetDimFlags() | kFlagXDatum : GetDimFlags() & ~kFlagXDatum);
    UpdateMeasurement();
    if (was == isX) return;
    MarkRegen();
    if (!EntRecordsNothing(*this)) ReportPropBool(*this, kIdXDatum, was, isX);
}

void DrDbDimOrd::SetDefPoint(const CGePoint& p) {
    DrRecordedChange change(*this);
    // Made before any field is written, because the kRecorded getters read the coordinates as they
    // stand. That list also covers m_tp, which may move below.
    m_dp = p;
    UpdateMeasurement();
    // An aligned text keeps the leader straight by following in one coordinate. For an X datum
    // with the text at (10, 20), moving the definition point from (10, 0) to (14, 3) puts the text
    // at (14, 20).
    if (IsTextAligned()) {
        if (IsXAxis()) m_tp.x = m_dp.x;
        else m_tp.y = m_dp.y;
    }
    MarkRegen();
}

// Decides the alignment afresh: the flag is cleared first and set again only if p lies within snap
// of the definition point, measured across the leader. With an X datum, m_dp.x 10 and snap 1.25,
// p.x 11 is pulled to 10, while 11.25 stays, as the comparison is strict. A snap of 0 therefore
// aligns nothing.
void DrDbDimOrd::SetTextPoint(const CGePoint& p, double snap) {
    DrRecordedChange change(*this);
    SetDimFlags(GetDimFlags() & ~kFlagAligned);
    m_tp = p;
    if (snap < 0.0) snap = DefaultSnapDistance();
    if (IsXAxis()) {
        if (std::fabs(p.x - m_dp.x) < snap) {
            m_tp.x = m_dp.x;
            SetDimFlags(GetDimFlags() | kFlagAligned);
        }
    } else if (std::fabs(p.y - m_dp.y) < snap) {
        m_tp.y = m_dp.y;
        SetDimFlags(GetDimFlags() | kFlagAligned);
    }
    MarkRegen();
}

// ---- Drawing ----

void DrDbDimOrd::Tessellate(CDispBuffer& buffer) {
    const DrDbDimStyle* st = GetDimStyle();
    const double s = st ? st->GetOverallScale() : 1.0;
    const double offset = st ? st->GetExtensionOffset() : 0.625;
    const double arrow = st ? st->GetArrowSize() : 2.5;
    const double height = st ? st->GetTextHeight() : 2.5;
    // The sign of the style's text offset is dropped, since the gap serves only as a distance by
    // which the text box grows.
    const double gap = std::fabs((st ? st->GetTextOffset() : 0.625) * s);
    const bool horizontal = st && st->GetTextAlignment() != 0;
    const bool x = IsXAxis();
    const int64_t firstPoint = buffer.m_pointCount;

    DrDimTextLayout text;
    // The text is laid out before the leader because its box decides where the leader stops. It
    // stands upright only for an X datum, whose leader runs in y, and only if the style's
    // alignment is 0 or there is no style.
    TessellateText(GetDisplayText(), m_tp, !horizontal && x ? kGePi / 2 : 0.0, buffer.m_chain, buffer.m_viewScale,
                   buffer.m_curveResolution, text);
    const double g = text.boxWidth / 2.0;
    buffer.AddPoint(m_dp);

    // The leader in the datum's direction: along the frame (a, b) where a is
    // the datum's axis (y for the X datum) and b the other one.
    auto make = [x](double along, double other) { return x ? CGePoint{other, along} : CGePoint{along, other}; };
    // For an X datum with m_dp (10, 0) and m_tp (14, 30) this gives fa 0, fb 10, ta 30, tb 14 and
    // u 1. make swaps the pair back, so make(30, 14) is the point (14, 30).
    const double fa = x ? m_dp.y : m_dp.x, fb = x ? m_dp.x : m_dp.y;
    const double ta = x ? m_tp.y : m_tp.x, tb = x ? m_tp.x : m_tp.y;
    const double u = fa > ta ? -1.0 : 1.0;
    std::vector<CGePoint> leader;
    auto add = [&](const CGePoint& p) {
        if (leader.empty() || !PointsCoincide(leader.back(), p)) leader.push_back(p);
    };
    // The leader starts with a straight piece at the definition point's own cross coordinate. With
    // the fallback sizes it runs from 0.625 to 5.625 along the datum's direction.
    add(make(fa + u * offset * s, fb));
    add(make(fa + u * (offset * s + 2.0 * arrow * s), fb));
    // The last piece runs at the text's cross coordinate, from before the text to its far side, so
    // it passes through the text point. With ta 30, u 1, g 4 and a scaled height of 2.5 it goes
    // from 23.5 to 34.
    const CGePoint l3 = make(ta - u * (g + height * s), tb);
    add(l3);
    const CGePoint far = make(ta + u * g, tb);
    CGePoint cutBox[4];
    DimGrowBox(text.box, kDimCutGrowth * gap, cutBox);
    const std::vector<CGePoint> cuts = DimBoxCrossings(l3, far, cutBox, 4);
    CGePoint end = far;
    // Of two crossings with the grown box the one nearer to l3 ends the leader, which keeps the
    // line out of the text. Without a crossing it runs on to the far point.
    if (cuts.size() == 2) end = PointDistance(l3, cuts[0]) <= PointDistance(l3, cuts[1]) ? cuts[0] : cuts[1];
    else if (!cuts.empty()) end = cuts[0];
    add(end);
    DimAddPart(buffer, leader.data(), leader.size(), 0);

    EmitText(buffer, text);
    // Comes after the last point is added, and starts at firstPoint so that points already in the
    // buffer from before this call are left out.
    DimApplyChain(buffer, firstPoint);
    buffer.m_outlineParts = buffer.m_partCount;
}

// The order matters: the text is made from the measurement, and the extents have to cover that
// text. Move, Scale, Rotate and Mirror only set the mark and leave the new measurement to this
// call.
double DrDbDimOrd::Regen() {
    ClearRegenMark();
    UpdateMeasurement();
    UpdateMeasurementText();
    return RegenExtents();
}

// ---- Grips and transforms ----

bool DrDbDimOrd::GetGripPoint(int index, DrGrip& grip) {
    if (index < 0 || index > 1) return false;
    grip.point = grip.refPoint = index == 0 ? m_dp : m_tp;
    grip.kind = kGripSquare;
    return true;
}

bool DrDbDimOrd::MoveGrip(int index, const CGePoint& p, uint32_t) {
    if (index == 0) {
        SetDefPoint(p);
        Regen();
        return true;
    }
    if (index == 1) {
        // The negative snap asks for the default distance: with a text height of 2.5 and an
        // overall scale of 1, a drop within 1.25 of the definition point aligns the text.
        SetTextPoint(p, -1.0);
        return true;
    }
    return false;
}

// Both points shift by the same amount, so an aligned text stays aligned and the flag needs no new
// test.
void DrDbDimOrd::Move(double dx, double dy) {
    DrRecordedChange change(*this);
    DimMovePoints({&m_dp, &m_tp}, dx, dy);
    MarkRegen();
}

void DrDbDimOrd::Scale(const CGePoint* base, double sx, double sy) {
    DrRecordedChange change(*this);
    DimScalePoints({&m_dp, &m_tp}, base, sx, sy);
    MarkRegen();
}

double DrDbDimOrd::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    DimRotatePoints({&m_dp, &m_tp}, base, angle);
    MarkRegen();
    return angle;
}

void DrDbDimOrd::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    DimMirrorPoints({&m_dp, &m_tp}, line);
    MarkRegen();
}

// ---- Record ----

bool DrDbDimOrd::WriteToStream(CWvStream& s) { return WriteDimRecord(s, {m_dp, m_tp}); }

bool DrDbDimOrd::ReadFromStream(CWvStream& s) {
    if (!ReadDimRecord(s, {&m_dp, &m_tp})) return false;
    // Derived again from the point and the axis flag, so it has to follow the reading of both.
    UpdateMeasurement();
    return true;
}

DrDbEntity* DrDbDimOrd::CloneInto(const DrCreateContext& at) {
    auto* c = AddDimCopy<DrDbDimOrd>(at, &Create);
    if (!c) return nullptr;
    // The fields are written directly, without the setters' recording and snapping, so the
    // measurement has to be copied along with them.
    c->m_dp = m_dp;
    c->m_tp = m_tp;
    c->SetMeasurement(GetMeasurement());
    return c;
}

// ---- Properties ----

bool DrDbDimOrd::GetPropRow(int row, DrPropRowDef& def) {
    // Nine rows, the number GetPropCount returns. The X datum has no row here and is reached by
    // its id through kProps.
    static const struct { int id; const char16_t* key; } rows[] = {
        {0, u"PROP_DIM"}, {kIdStyle, nullptr}, {kIdDpX, u"PROP_DIM_DPX"}, {kIdDpY, u"PROP_DIM_DPY"},
        {kIdTpX, u"PROP_DIM_TPX"}, {kIdTpY, u"PROP_DIM_TPY"}, {kEntPropElevation, u"PROP_ENT_Z"}, {kIdMeasurement, nullptr},
        {kIdOverride, nullptr},
    };
    return GetDimTableRow(rows, row, def);
}

// The axis the ordinate measures along (no text; undone through its setter)
// and the points (undo stores each into its field).
const DrPropEntry<DrDbDimOrd> DrDbDimOrd::kProps[] = {
    {kIdXDatum, DrPropForm::kFlag, [](DrDbDimOrd& d) { return d.IsXAxis() ? 1.0 : 0.0; },
     [](DrDbDimOrd& d, double v) { return d.SetXAxis(v != 0.0), 1; }, kPropRowNoText},
    {kIdDpX, DrPropForm::kLength, nullptr, [](DrDbDimOrd& d, double v) { return d.SetDefPointX(v), 1; }, kPropRowNoUndo,
     [](DrDbDimOrd& d) -> double& { return d.m_dp.x; }},
    {kIdDpY, DrPropForm::kLength, nullptr, [](DrDbDimOrd& d, double v) { return d.SetDefPointY(v), 1; }, kPropRowNoUndo,
     [](DrDbDimOrd& d) -> double& { return d.m_dp.y; }},
    {kIdTpX, DrPropForm::kLength, nullptr, [](DrDbDimOrd& d, double v) { return d.SetTextPointX(v), 1; },
     kPropRowNoUndo, [](DrDbDimOrd& d) -> double& { return d.m_tp.x; }},
    {kIdTpY, DrPropForm::kLength, nullptr, [](DrDbDimOrd& d, double v) { return d.SetTextPointY(v), 1; },
     kPropRowNoUndo, [](DrDbDimOrd& d) -> double& { return d.m_tp.y; }},
};

bool DrDbDimOrd::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    // Ids below kEntPropClassFirst belong to the base properties; the others are looked up in
    // kProps. SetPropText splits them the same way.
    if (id < kEntPropClassFirst) return GetBasePropText(id, out, capacity);
    return DimTableText(*this, kProps, id, out, capacity);
}

bool DrDbDimOrd::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    if (id < kEntPropClassFirst) return SetBasePropText(id, text);
    return DimTableParse(*this, kProps, id, text);
}

bool DrDbDimOrd::GetPropValue(int id, DrPropValue& v) { return DimTableGetValue(*this, kProps, id, v); }
int DrDbDimOrd::SetPropValue(int id, const DrPropValue& v) { return DimTableSetValue(*this, kProps, id, v); }

bool DrDbDimOrd::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t index) {
    // Coordinates go straight into their field. The setters would snap the text again, or drag an
    // aligned text along with the definition point, and so spoil values that undo restores one by
    // one. The axis has no field accessor and is restored through its setter; ids the table does
    // not handle go to the base class.
    double* field = PropTableField(*this, kProps, propId);
    if (!field) return PropTableRestore(*this, kProps, propId, v) || DrDbDim::RestoreUndoProp(propId, v, index);
    const bool done = RestoreDimCoord(*field, propId, v.d);
    if (propId == kIdDpX || propId == kIdDpY) UpdateMeasurement();
    return done;
}
