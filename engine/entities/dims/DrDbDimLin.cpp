// The linear dimension: geometry, drawing, record and property rows.
#include "entities/dims/DrDbDimLin.h"
#include "database/DrDatabaseHooks.h"
#include "entities/dims/DimSupport.h"

#include <algorithm>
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
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimAng.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimOrd.h"
#include "entities/dims/DrDbDimRad.h"
#include "entities/dims/DrDbLeader.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "geometry/GeSnapshot.h"
#include "database/entity/DrEntPropIds.h"
#include "database/styles/DimStylePreview.h"
#include "entities/dims/DimPreviewMaker.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrRecordedChange.h"

// Implements the rotated dimension and registers the dimension classes, the leader and the preview
// sample hook. The definition points, the text point and the rotation are its source data;
// UpdateLine derives the line ends, line angle and measurement from them. Regen runs that step
// first, then refreshes the text and the extents, and drawing reads the derived fields, so it
// relies on a Regen after the last change. Property edits go through the setters by way of the
// kProps table, whereas undo writes directly into the fields the table names.
void RegisterDimEntities() {
    DrDbDimLin::Register();
    DrDbLeader::Register();
    DrDbDimAli::Register();
    DrDbDimOrd::Register();
    DrDbDimDia::Register();
    DrDbDimRad::Register();
    DrDbDimAng::Register();
    DatabaseHooks().previewSample = &MakeDimPreviewSample;
}

DrDbDimLin::DrDbDimLin(DrDbBlock* block, uint64_t id) : DrDbDimTwoPoint(kEntDimLinear, block, id) {}

void DrDbDimLin::Register() {
    RegisterEntityClass(kEntDimLinear, [](DrDbBlock* b) -> DrDbEntity* { return DrDbDimLin::Create(b); });
}

// ---- Geometry ----

void DrDbDimLin::UpdateLine() {
    ComputeLineEnds(m_tp, m_lineStart, m_lineEnd);
    // The length of the dimension line is the measurement, so it is the span along the rotation
    // and not the direct distance. Definition points (0,0) and (3,4) measure 3 at rotation 0 and 4
    // at 90 degrees.
    SetMeasurement(std::hypot(m_lineEnd.x - m_lineStart.x, m_lineEnd.y - m_lineStart.y));
    // This is the direction from start to end of the line as computed, held apart from m_angle,
    // which is the rotation that was set.
    m_lineAngle = ::GetAngle(m_lineStart, m_lineEnd);
}

// The rotation is recorded along with the points because they do not determine it: the same three
// points allow any angle. The line ends and the measurement are left out, since UpdateLine
// rebuilds them.
const DrRecordedFields<DrDbDimLin> DrDbDimLin::kRecorded{{
    {kIdDp1X, [](const DrDbDimLin& e) { return e.m_dp1.x; }},
    {kIdDp1Y, [](const DrDbDimLin& e) { return e.m_dp1.y; }},
    {kIdDp2X, [](const DrDbDimLin& e) { return e.m_dp2.x; }},
    {kIdDp2Y, [](const DrDbDimLin& e) { return e.m_dp2.y; }},
    {kIdTpX, [](const DrDbDimLin& e) { return e.m_tp.x; }},
    {kIdTpY, [](const DrDbDimLin& e) { return e.m_tp.y; }},
    {kIdAngle, [](const DrDbDimLin& e) { return e.m_angle; }},
}};

void DrDbDimLin::SetDefPoint1(const CGePoint& p) {
    DrRecordedChange change(*this);
    m_dp1 = p;
    // The text is centred before Regen because the dimension line is laid through the text point.
    // In the other order the line would be computed from the old text position.
    CentreText();
    Regen();
}

void DrDbDimLin::SetDefPoint2(const CGePoint& p) {
    DrRecordedChange change(*this);
    m_dp2 = p;
    CentreText();
    Regen();
}

void DrDbDimLin::SetTextPoint(const CGePoint& p, double snap, bool alongLine) {
    DrRecordedChange change(*this);
    PlaceTextPoint(p, snap, alongLine);
}

// The three points stay in place and only the line direction turns, so the measurement generally
// changes and Regen has to derive it anew.
void DrDbDimLin::SetAngle(double angle) {
    DrRecordedChange change(*this);
    m_angle = NormalizeAngle(angle);
    Regen();
}

// ---- Drawing ----

void DrDbDimLin::Tessellate(CDispBuffer& buffer) {
    TessellateDimLine(buffer, {m_dp1, m_dp2, m_tp, m_lineStart, m_lineEnd, m_lineAngle, m_angle});
}

// The order matters: the measurement text needs the length UpdateLine has just set, and the
// extents come last so that they take in the new line and text.
double DrDbDimLin::Regen() {
    ClearRegenMark();
    UpdateLine();
    UpdateMeasurementText();
    return RegenExtents();
}

// ---- Grips and transforms ----

bool DrDbDimLin::MoveGrip(int index, const CGePoint& p, uint32_t) {
    switch (index) {
        case 0: SetDefPoint1(p); return true;
        case 1: SetDefPoint2(p); return true;
        case 2: SetTextPoint(p, -1.0, false); return true;
        case 3: case 4: {
            // The line moves parallel to itself through the point.
            const CGePoint n{-std::sin(m_angle), std::cos(m_angle)};
            // This is the signed distance of the grip from the text point along the unit normal of
            // the line; movement along the line is discarded. At rotation 0 with text at (2,5), a
            // drag to (7,9) gives 4 and moves the text to (2,9).
            const double across = (p.x - m_tp.x) * n.x + (p.y - m_tp.y) * n.y;
            m_tp = {m_tp.x + across * n.x, m_tp.y + across * n.y};
            return true;
        }
        default: return false;
    }
}

void DrDbDimLin::Move(double dx, double dy) {
    DrRecordedChange change(*this);
    DimMovePoints({&m_dp1, &m_dp2, &m_tp}, dx, dy);
}

void DrDbDimLin::Scale(const CGePoint* base, double sx, double sy) {
    DrRecordedChange change(*this);
    DimScalePoints({&m_dp1, &m_dp2, &m_tp}, base, sx, sy);
    // The rotation keeps its value, and the scaled points are measured along it. Points (0,0) and
    // (3,4) at rotation 0, scaled by 2 and 1 about the origin, become (0,0) and (6,4) and measure
    // 6.
    Regen();
}

double DrDbDimLin::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    DimRotatePoints({&m_dp1, &m_dp2, &m_tp}, base, angle);
    // The sum is normalized so that repeated turns do not let the stored angle grow. The return
    // value is the turn that was asked for, not the new rotation.
    m_angle = NormalizeAngle(m_angle + angle);
    return angle;
}

void DrDbDimLin::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    CGePoint s, e;
    // The line ends are computed from the unmirrored points and then mirrored together with them,
    // so the new rotation can be read off the result. After the points have been mirrored, the old
    // rotation would no longer fit them.
    ComputeLineEnds(m_tp, s, e);
    DimMirrorPoints({&m_dp1, &m_dp2, &m_tp, &s, &e}, line);
    m_lineStart = s;
    m_lineEnd = e;
    // Ends that coincide, as when the measured span is zero, have no direction, so the rotation
    // falls back to 0.
    m_angle = (s.x == e.x && s.y == e.y) ? 0.0 : ::GetAngle(s, e);
}

// ---- Record ----

bool DrDbDimLin::WriteToStream(CWvStream& s) { return WriteDimRecord(s, {m_dp1, m_dp2, m_tp}, {m_angle}); }

// The order of points and angle must match WriteToStream. Only source data is read; the line ends
// and the measurement follow with the next Regen.
bool DrDbDimLin::ReadFromStream(CWvStream& s) { return ReadDimRecord(s, {&m_dp1, &m_dp2, &m_tp}, {&m_angle}); }

DrDbEntity* DrDbDimLin::CloneInto(const DrCreateContext& at) {
    // The copy can be null, in which case there is nothing to fill and null is returned.
    auto* c = AddDimCopy<DrDbDimLin>(at, &Create);
    if (c) c->CopyPointsFrom(*this);
    return c;
}

// ---- Properties ----

bool DrDbDimLin::GetPropRow(int row, DrPropRowDef& def) {
    // The position in the table is the row number, and its 11 entries must agree with
    // GetPropCount. The style, measurement and override entries carry no key of their own, as they
    // are rows common to the dimensions.
    static const struct { int id; const char16_t* key; } rows[] = {
        {0, u"PROP_DIM"}, {kIdStyle, nullptr}, {kIdAngle, u"PROP_DIM_ANGLE"}, {kIdDp1X, u"PROP_DIM_DP1X"},
        {kIdDp1Y, u"PROP_DIM_DP1Y"}, {kIdDp2X, u"PROP_DIM_DP2X"}, {kIdDp2Y, u"PROP_DIM_DP2Y"},
        {kIdTpX, u"PROP_DIM_TPX"}, {kIdTpY, u"PROP_DIM_TPY"}, {kIdMeasurement, nullptr}, {kIdOverride, nullptr},
    };
    return GetDimTableRow(rows, row, def);
}

// The rotation and the points; undo stores each into its field.
const DrPropEntry<DrDbDimLin> DrDbDimLin::kProps[] = {
    {kIdAngle, DrPropForm::kAngle, nullptr, [](DrDbDimLin& d, double v) { return d.SetAngle(v), 1; }, kPropRowNoUndo,
     [](DrDbDimLin& d) -> double& { return d.m_angle; }},
    {kIdDp1X, DrPropForm::kLength, nullptr, [](DrDbDimLin& d, double v) { return d.SetDefPoint1X(v), 1; },
     kPropRowNoUndo, [](DrDbDimLin& d) -> double& { return d.m_dp1.x; }},
    {kIdDp1Y, DrPropForm::kLength, nullptr, [](DrDbDimLin& d, double v) { return d.SetDefPoint1Y(v), 1; },
     kPropRowNoUndo, [](DrDbDimLin& d) -> double& { return d.m_dp1.y; }},
    {kIdDp2X, DrPropForm::kLength, nullptr, [](DrDbDimLin& d, double v) { return d.SetDefPoint2X(v), 1; },
     kPropRowNoUndo, [](DrDbDimLin& d) -> double& { return d.m_dp2.x; }},
    {kIdDp2Y, DrPropForm::kLength, nullptr, [](DrDbDimLin& d, double v) { return d.SetDefPoint2Y(v), 1; },
     kPropRowNoUndo, [](DrDbDimLin& d) -> double& { return d.m_dp2.y; }},
    {kIdTpX, DrPropForm::kLength, nullptr, [](DrDbDimLin& d, double v) { return d.SetTextPointX(v), 1; },
     kPropRowNoUndo, [](DrDbDimLin& d) -> double& { return d.m_tp.x; }},
    {kIdTpY, DrPropForm::kLength, nullptr, [](DrDbDimLin& d, double v) { return d.SetTextPointY(v), 1; },
     kPropRowNoUndo, [](DrDbDimLin& d) -> double& { return d.m_tp.y; }},
};

// This and the three accessors below all work from kProps, so a new numeric property needs its
// entry there and a row in GetPropRow.
bool DrDbDimLin::GetPropText(int id, char16_t* out, size_t capacity) {
    return DimTableText(*this, kProps, id, out, capacity);
}
bool DrDbDimLin::SetPropText(int id, const char16_t* text) { return DimTableParse(*this, kProps, id, text); }
bool DrDbDimLin::GetPropValue(int id, DrPropValue& v) { return DimTableGetValue(*this, kProps, id, v); }
int DrDbDimLin::SetPropValue(int id, const DrPropValue& v) { return DimTableSetValue(*this, kProps, id, v); }

bool DrDbDimLin::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t index) {
    // Writing to the field bypasses the setter, whose CentreText call would move the text point
    // while its own value is restored separately. An id without a field in the table goes on to
    // the base class.
    if (double* field = PropTableField(*this, kProps, propId)) return RestoreDimCoord(*field, propId, v.d);
    return DrDbDim::RestoreUndoProp(propId, v, index);
}
