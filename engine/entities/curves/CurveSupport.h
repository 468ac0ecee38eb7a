// Helpers shared by the curve entities (arc, circle, construction line,
// ellipse, spiral, arrow): adding derived entities, point counts for the display outline and writing
// one part into a display buffer.
#pragma once

#include <cmath>
#include <cstdint>

#include "database/undo/DrEntReport.h"
#include "geometry/CGePoint.h"

class CDispBuffer;
class DrDbBlock;
class DrDbEntity;
class DrPropRowDef;
struct DrDrawingSettings;

// A derived entity (offset copy, split piece) takes over the source's common
// properties, is regenerated and reported once as added.
void CurveFinishDerived(DrDbEntity& made, const DrDbEntity& source);

// Explode: a new polyline in the source's block through the given points
// (plain vertices), closed when asked, with the source's common properties;
// regenerated and reported once as added. Null when it cannot be added.
// Its vertices are appended as one building step, so they record no vertex
// undo records; the building state is over before it is handed out.
DrDbEntity* CurveMakePolyline(const DrDbEntity& source, const CGePoint* points, uint64_t n, bool closed);

// Centred curves (arc, circle, ellipse). SetCentre: false when p is the
// centre; otherwise stores it and, unless the block records nothing, reports
// each coordinate that changed and runs after. MoveCentre: shifts the centre;
// unless the block records nothing, updates the hatches it bounds, reports
// each coordinate that changed and marks it for regeneration.
struct DrCentreIds {
    int32_t x, y;
};
template <class After>
bool CurveSetCentre(DrDbEntity& e, double& cx, double& cy, const CGePoint& p, DrCentreIds ids, After after) {
    if (SameDouble(p.x, cx) && SameDouble(p.y, cy)) return false;
    const double ox = cx, oy = cy;
    cx = p.x;
    cy = p.y;
    if (EntRecordsNothing(e)) return true;
    if (!SameDouble(ox, cx)) ReportPropDouble(e, ids.x, ox, cx);
    if (!SameDouble(oy, cy)) ReportPropDouble(e, ids.y, oy, cy);
    after();
    return true;
}
void CurveMoveCentre(DrDbEntity& e, double& cx, double& cy, double dx, double dy, DrCentreIds ids);

// Property rows: the class heading (row 0, heading index 0) with the
// localised text of key, and the "No"/"Yes" choices of yes/no rows.
void CurveHeadingRow(DrPropRowDef& def, const char16_t* key);
void CurveYesNoChoices(DrPropRowDef& def);


// Point counts per full turn chosen from the buffer's resolution request;
// thresholds: the k limits for 8 (circle only), 16, 32, 64, 128, 256 points.
struct DrCurveThresholds {
    int64_t k8, k16, k32, k64, k128, k256;
};
constexpr DrCurveThresholds kCircleThresholds{10, 25, 60, 180, 540, 1200};
constexpr DrCurveThresholds kArcThresholds{-1, 20, 60, 180, 500, 1200};
constexpr DrCurveThresholds kEllipseThresholds{-1, 20, 60, 180, 540, 1200};
int CurvePointCount(const CDispBuffer& buffer, double radius, int defaultResolution, const DrCurveThresholds& t);
// The points per full turn that keep every chord of a curve of that radius
// within a quarter pixel of it at the buffer's view, when that is more than
// the automatic count's finest 512 (a curve far larger than the view, zoomed
// in); 0 otherwise, and for a fixed or default resolution. At most
// kCurveFineMaxPoints.
constexpr int kCurveFineMaxPoints = 16384;
int CurveFinePointCount(const CDispBuffer& buffer, double radius);

// Writes one part (caller emptied the buffer), maps it through the buffer's
// insertion chain and sets the finished-part count.
void CurveEmitPart(CDispBuffer& buffer, const CGePoint* points, uint64_t n, uint8_t kind);
// 1 closed outline, 7 filled with width 0, 15 filled and outlined.
uint8_t CurveClosedKind(const DrDbEntity& e);

// Registers the arc, circle, construction line, ellipse, spiral and arrow
// classes with the block reader.
void RegisterCurveEntities();
