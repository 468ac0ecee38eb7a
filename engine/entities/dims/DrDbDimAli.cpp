// The aligned dimension: geometry, drawing, record and property rows.
#include "entities/dims/DrDbDimAli.h"

#include <cmath>

#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/entity/DrEntityCreate.h"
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

// Measures the distance between two definition points along the line through them and draws it as
// a line parallel to them through the text point. The three points are the lasting state. The
// direction is worked out from the definition points whenever they change, other than by a plain
// move, and Regen derives the measurement, the line ends and the display text from both.
// Tessellate then reads those results, so the points and the direction must be settled before
// Regen runs. Record, clone, undo and property access work on the same three points.
DrDbDimAli::DrDbDimAli(DrDbBlock* block, uint64_t id) : DrDbDimTwoPoint(kEntDimAligned, block, id) {}

void DrDbDimAli::Register() {
    RegisterEntityClass(kEntDimAligned, [](DrDbBlock* b) -> DrDbEntity* { return DrDbDimAli::Create(b); });
}

// ---- Geometry ----

void DrDbDimAli::UpdateAngle() { m_angle = ::GetAngle(m_dp1, m_dp2); }

// The direction and the line ends are left out because they follow from these six coordinates;
// RestoreUndoProp works the direction out again after a definition point comes back.
const DrRecordedFields<DrDbDimAli> DrDbDimAli::kRecorded{{
    {kIdDp1X, [](const DrDbDimAli& e) { return e.m_dp1.x; }},
    {kIdDp1Y, [](const DrDbDimAli& e) { return e.m_dp1.y; }},
    {kIdDp2X, [](const DrDbDimAli& e) { return e.m_dp2.x; }},
    {kIdDp2Y, [](const DrDbDimAli& e) { return e.m_dp2.y; }},
    {kIdTpX, [](const DrDbDimAli& e) { return e.m_tp.x; }},
    {kIdTpY, [](const DrDbDimAli& e) { return e.m_tp.y; }},
}};

void DrDbDimAli::SetDefPoint1(const CGePoint& p) {
    // Declared before the first write and alive to the end of the method, so it spans both the
    // definition point and the text point that CentreText may move.
    DrRecordedChange change(*this);
    m_dp1 = p;
    UpdateAngle();
    CentreText();
    MarkRegen();
}

void DrDbDimAli::SetDefPoint2(const CGePoint& p) {
    DrRecordedChange change(*this);
    m_dp2 = p;
    // The order matches SetDefPoint1: open the change, store, refresh the direction, then centre
    // the text, so the centring never works beside a direction of the old points.
    UpdateAngle();
    CentreText();
    MarkRegen();
}

void DrDbDimAli::SetTextPoint(const CGePoint& p, double snap, bool centreOnly) {
    DrRecordedChange change(*this);
    PlaceTextPoint(p, snap, centreOnly);
}

// ---- Drawing ----

void DrDbDimAli::Tessellate(CDispBuffer& buffer) {
    TessellateDimLine(buffer, {m_dp1, m_dp2, m_tp, m_lineStart, m_lineEnd, m_lineAngle, m_angle});
}

double DrDbDimAli::Regen() {
    // The setters leave the mark behind; it is cleared here because everything they made stale is
    // worked out below.
    ClearRegenMark();
    // Both points turned into the line's frame about the text point take
    // its height there.
    CGePoint a = m_dp1, b = m_dp2;
    // Turning by minus the direction lays the measured line level, so the difference in x is the
    // true length. For points (0,0) and (3,4) the turned x values differ by 5, wherever the text
    // point lies.
    RotatePoint(a, m_tp, -m_angle);
    RotatePoint(b, m_tp, -m_angle);
    SetMeasurement(std::fabs(b.x - a.x));
    // The line ends come before the line angle, which is taken from them; Tessellate hands all
    // three on.
    ComputeLineEnds(m_tp, m_lineStart, m_lineEnd);
    m_lineAngle = ::GetAngle(m_lineStart, m_lineEnd);
    UpdateMeasurementText();
    // This has to come last: it tessellates the dimension to find its extents, and that reads the
    // line ends, the angles and the display text set above.
    return RegenExtents();
}

// ---- Grips and transforms ----

bool DrDbDimAli::MoveGrip(int index, const CGePoint& p, uint32_t) {
    switch (index) {
        case 0: SetDefPoint1(p); break;
        case 1: SetDefPoint2(p); break;
        case 2: SetTextPoint(p, -1.0, false); break;
        case 3: case 4: {
            // The line moves parallel through the point; the text keeps its
            // place along it.
            CGePoint q = p, t = m_tp;
            // In the turned frame the line is level, so taking over the height of q shifts it
            // sideways only. With a level line, text point (5,2) and a grip dropped at (9,6), the
            // text point becomes (5,6).
            RotatePoint(q, m_tp, -m_angle);
            t.y = q.y;
            RotatePoint(t, m_tp, m_angle);
            // Assigned only after the turn back, because the old text point is the pivot of both
            // turns.
            m_tp = t;
            break;
        }
        default: return false;
    }
    // The setters only mark the dimension, so the grip move regenerates here to bring line, text
    // and extents up to date at once.
    Regen();
    return true;
}

// A shift changes neither direction nor length, so the angle stays and a regeneration mark is
// enough.
void DrDbDimAli::Move(double dx, double dy) {
    DrRecordedChange change(*this);
    DimMovePoints({&m_dp1, &m_dp2, &m_tp}, dx, dy);
    MarkRegen();
}

void DrDbDimAli::Scale(const CGePoint* base, double sx, double sy) {
    DrRecordedChange change(*this);
    DimScalePoints({&m_dp1, &m_dp2, &m_tp}, base, sx, sy);
    // Unequal factors change the direction: (0,0) to (1,1) scaled by 2 and 1 turns from 45 to
    // about 26.6 degrees. Regen measures in the frame of this angle, so it must be refreshed
    // first.
    UpdateAngle();
    Regen();
}

double DrDbDimAli::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    DimRotatePoints({&m_dp1, &m_dp2, &m_tp}, base, angle);
    UpdateAngle();
    Regen();
    return angle;
}

void DrDbDimAli::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    DimMirrorPoints({&m_dp1, &m_dp2, &m_tp}, line);
    // The direction is taken from the mirrored points instead of being reflected itself, so it
    // keeps running from the first point to the second.
    UpdateAngle();
    Regen();
}

// ---- Record ----

bool DrDbDimAli::WriteToStream(CWvStream& s) { return WriteDimRecord(s, {m_dp1, m_dp2, m_tp}); }

bool DrDbDimAli::ReadFromStream(CWvStream& s) {
    if (!ReadDimRecord(s, {&m_dp1, &m_dp2, &m_tp})) return false;
    // The record holds points but no direction, so it is rebuilt here; the line ends and the
    // measurement wait for Regen.
    UpdateAngle();
    return true;
}

DrDbEntity* DrDbDimAli::CloneInto(const DrCreateContext& at) {
    auto* c = AddDimCopy<DrDbDimAli>(at, &Create);
    if (!c) return nullptr;
    c->CopyPointsFrom(*this);
    // Set on the clone directly, so it carries the measured value before its own first Regen.
    c->SetMeasurement(GetMeasurement());
    return c;
}

// ---- Properties ----

bool DrDbDimAli::GetPropRow(int row, DrPropRowDef& def) {
    // Ten rows, the number GetPropCount returns; a row added here needs that count raised with it.
    static const struct { int id; const char16_t* key; } rows[] = {
        {0, u"PROP_DIM"}, {kIdStyle, nullptr}, {kIdDp1X, u"PROP_DIM_DP1X"}, {kIdDp1Y, u"PROP_DIM_DP1Y"},
        {kIdDp2X, u"PROP_DIM_DP2X"}, {kIdDp2Y, u"PROP_DIM_DP2Y"}, {kIdTpX, u"PROP_DIM_TPX"},
        {kIdTpY, u"PROP_DIM_TPY"}, {kIdMeasurement, nullptr}, {kIdOverride, nullptr},
    };
    return GetDimTableRow(rows, row, def);
}

// The points; undo stores each into its field.
const DrPropEntry<DrDbDimAli> DrDbDimAli::kProps[] = {
    {kIdDp1X, DrPropForm::kLength, nullptr, [](DrDbDimAli& d, double v) { return d.SetDefPoint1X(v), 1; },
     kPropRowNoUndo, [](DrDbDimAli& d) -> double& { return d.m_dp1.x; }},
    {kIdDp1Y, DrPropForm::kLength, nullptr, [](DrDbDimAli& d, double v) { return d.SetDefPoint1Y(v), 1; },
     kPropRowNoUndo, [](DrDbDimAli& d) -> double& { return d.m_dp1.y; }},
    {kIdDp2X, DrPropForm::kLength, nullptr, [](DrDbDimAli& d, double v) { return d.SetDefPoint2X(v), 1; },
     kPropRowNoUndo, [](DrDbDimAli& d) -> double& { return d.m_dp2.x; }},
    {kIdDp2Y, DrPropForm::kLength, nullptr, [](DrDbDimAli& d, double v) { return d.SetDefPoint2Y(v), 1; },
     kPropRowNoUndo, [](DrDbDimAli& d) -> double& { return d.m_dp2.y; }},
    {kIdTpX, DrPropForm::kLength, nullptr, [](DrDbDimAli& d, double v) { return d.SetTextPointX(v), 1; },
     kPropRowNoUndo, [](DrDbDimAli& d) -> double& { return d.m_tp.x; }},
    {kIdTpY, DrPropForm::kLength, nullptr, [](DrDbDimAli& d, double v) { return d.SetTextPointY(v), 1; },
     kPropRowNoUndo, [](DrDbDimAli& d) -> double& { return d.m_tp.y; }},
};

bool DrDbDimAli::GetPropText(int id, char16_t* out, size_t capacity) {
    return DimTableText(*this, kProps, id, out, capacity);
}
bool DrDbDimAli::SetPropText(int id, const char16_t* text) { return DimTableParse(*this, kProps, id, text); }
bool DrDbDimAli::GetPropValue(int id, DrPropValue& v) { return DimTableGetValue(*this, kProps, id, v); }
int DrDbDimAli::SetPropValue(int id, const DrPropValue& v) { return DimTableSetValue(*this, kProps, id, v); }

bool DrDbDimAli::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t index) {
    double* field = PropTableField(*this, kProps, propId);
    // The table knows only the six coordinates; the style and the text override are restored by
    // the base.
    if (!field) return DrDbDim::RestoreUndoProp(propId, v, index);
    const bool done = RestoreDimCoord(*field, propId, v.d);
    // The direction follows the two definition points.
    if (propId != kIdTpX && propId != kIdTpY) UpdateAngle();
    return done;
}
