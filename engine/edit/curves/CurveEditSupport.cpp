// Shared steps of break, trim and extend.
#include "edit/curves/CurveEditSupport.h"

#include <cmath>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "geometry/GeAngle.h"
#include "geometry/PolyOffset.h"

namespace curve_edit {

// An entity that belongs to no drawing gives null, and both scopes below then do nothing.
DrUndoList* UndoOf(const DrDbEntity& entity) {
    DrDrawing* drawing = entity.GetDrawing();
    return drawing ? drawing->GetUndoList() : nullptr;
}

UndoGroupScope::UndoGroupScope(const DrDbEntity& entity) : m_undo(UndoOf(entity)) {
    if (m_undo) m_undo->BeginGroup();
}

UndoGroupScope::~UndoGroupScope() {
    if (m_undo) m_undo->EndGroup();
}

// The state found is kept rather than assumed to be on, so a scope nested in another one puts back
// "off" and the outer scope stays in force.
RecordingOffScope::RecordingOffScope(const DrDbEntity& entity) : m_undo(UndoOf(entity)) {
    if (!m_undo) return;
    m_was = m_undo->IsRecording();
    m_undo->SetRecordingRaw(false);
}

// Clearing the pointer makes a second call do nothing: after an explicit Restore the destructor
// can't overwrite a recording state set in between.
void RecordingOffScope::Restore() {
    if (!m_undo) return;
    m_undo->SetRecordingRaw(m_was);
    m_undo = nullptr;
}

// Vertices (0,0), (3,0), (3,4) get the lengths 0, 3 and 7. A closing segment is not counted, so
// closed outlines must repeat their first point at the end.
void FillPathDistances(CGePolyline& path) {
    double walked = 0.0;
    CGeVertex* prev = nullptr;
    for (CGeVertex* v = path.GetFirst(); v; v = v->Next()) {
        if (prev) walked += PointDistance(prev->GetPoint(), v->GetPoint());
        v->distance = walked;
        prev = v;
    }
}

double PathKey(const CGePolyline& path, const CGePoint& p, CGePoint* at) {
    double along = 0.0;
    CGePoint nearest = path.GetFirst() ? path.GetFirst()->GetPoint() : p;
    GetPolylineDistance(path, p, &nearest, &along);
    if (at) *at = nearest;
    return along;
}

// An empty, reversed or NaN range is refused with out already cleared, so a part left from an
// earlier call can't be taken for this one.
bool PathPart(const CGePolyline& path, double a, double b, CGePolyline& out) {
    out.Clear();
    if (!(b > a)) return false;
    GetPolylinePart(path, a, b, out);
    return out.m_count >= 2;
}

// A full turn is folded to 0, so equal directions give a sweep of 0 and not 2pi.
double SweepFrom(const CGePoint& from, const CGePoint& centre, const CGePoint& to, bool clockwise) {
    double s = clockwise ? GetClockwiseAngle(from, centre, to) : GetSweepAngle(from, centre, to);
    if (s >= kGeTwoPi) s -= kGeTwoPi;
    return s;
}

// In degrees, a = 350 and b = 10 give fmod(-340) = -340, raised to 20. fmod keeps the sign of its
// first argument, hence the first correction.
double AngleUp(double a, double b) {
    double d = std::fmod(b - a, kGeTwoPi);
    if (d < 0.0) d += kGeTwoPi;
    // A tiny negative difference plus 2pi can round to exactly 2pi, which lies outside the
    // half-open range.
    if (d >= kGeTwoPi) d -= kGeTwoPi;
    return d;
}

DrDbLine* AddPlainLine(DrDbBlock& block, const CGePoint& a, const CGePoint& b) {
    auto* line = static_cast<DrDbLine*>(block.AddEntity(new DrDbLine(&block, 0)));
    if (!line) return nullptr;
    line->x1 = a.x;
    line->y1 = a.y;
    line->x2 = b.x;
    line->y2 = b.y;
    return line;
}

DrDbPolyline* AddPlainPolyline(DrDbBlock& block, const CGePolyline& points, double z) {
    if (points.m_count < 2) return nullptr;
    auto* pline = static_cast<DrDbPolyline*>(block.AddEntity(new DrDbPolyline(&block, 0)));
    if (!pline) return nullptr;
    // Building: adding the vertices records nothing.
    pline->SetBuilding(true);
    for (const CGeVertex* v = points.GetFirst(); v; v = v->Next())
        if (DrVertex* made = pline->AddVertex(v->GetPoint(), 0.0, 0.0, 0.0)) made->z = z;
    // Later edits of the piece are undo steps again.
    pline->SetBuilding(false);
    return pline;
}

}  // namespace curve_edit
