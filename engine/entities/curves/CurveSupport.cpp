/*
 * Carries the steps that several curve entities share, so that each class keeps only its own
 * geometry. Derived entities pass through CurveFinishDerived last, whether they are built by
 * CurveMakePolyline or by a curve class itself. For display, a curve asks CurveFinePointCount
 * first and turns to CurvePointCount when that gives 0, then hands its points to CurveEmitPart.
 * The functions keep no state of their own: they work on the entity, the buffer or the coordinates
 * passed in.
 */
#include "entities/curves/CurveSupport.h"

#include <cmath>

#include "entities/basic/DrBasicCreate.h"

#include "base/CWvLangTable.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrEntityCreate.h"
#include "database/props/DrPropRowDef.h"
#include "entities/basic/DrDbPolyline.h"
#include "database/undo/DrEntReport.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/curves/DrDbXline.h"
#include "geometry/CGeInsXform.h"
#include "geometry/GeAngle.h"

// The order matters: the common properties are in place before Regen, and the report comes last,
// so it describes the finished entity.
void CurveFinishDerived(DrDbEntity& made, const DrDbEntity& source) {
    made.CopyBaseFrom(source, true, true);
    made.Regen();
    ReportEntityAdded(made);
}

// cx and cy refer to the entity's own fields, so the old values are copied before the shift. The
// shift happens even when nothing is recorded. A move by (0, 5) reports only y.
void CurveMoveCentre(DrDbEntity& e, double& cx, double& cy, double dx, double dy, DrCentreIds ids) {
    const double ox = cx, oy = cy;
    cx += dx;
    cy += dy;
    if (EntRecordsNothing(e)) return;
    UpdateHatchesBoundedBy(&e);
    if (!SameDouble(ox, cx)) ReportPropDouble(e, ids.x, ox, cx);
    if (!SameDouble(oy, cy)) ReportPropDouble(e, ids.y, oy, cy);
    e.MarkRegen();
}

DrDbEntity* CurveMakePolyline(const DrDbEntity& source, const CGePoint* points, uint64_t n, bool closed) {
    DrDbBlock* block = source.GetBlock();
    if (!block) return nullptr;
    auto* made = static_cast<DrDbPolyline*>(DrDbPolyline::Create(block));
    {
        // The inner scope ends the setup before CurveFinishDerived regenerates and reports the
        // polyline.
        DrCreateSetup setup(block, made);
        if (!setup.Entity()) return nullptr;
        made->SetFitType(0);
        made->SetClosed(closed);
        made->SetBuilding(true);
        for (uint64_t i = 0; i < n; ++i) made->AddVertex(points[i], 0.0, 0.0, 0.0);
        made->SetBuilding(false);
        setup.Finish(false);
    }
    CurveFinishDerived(*made, source);
    return made;
}

void CurveHeadingRow(DrPropRowDef& def, const char16_t* key) { def.SetHeading(LangTable().GetText(key), 0); }

void CurveYesNoChoices(DrPropRowDef& def) {
    def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
}

// A positive resolution is used as it is, 0 or resolution mode 1 gives the default, and a negative
// one selects by view scale. With kArcThresholds a k of 100 passes the limits 20 and 60 and stops
// at 180, giving 64 points.
int CurvePointCount(const CDispBuffer& buffer, double radius, int defaultResolution, const DrCurveThresholds& t) {
    if (buffer.m_curveResolution > 0) return buffer.m_curveResolution;
    if (buffer.m_curveResolution == 0 || buffer.m_resolutionMode == 1) return defaultResolution;
    const double step = buffer.m_viewScale;
    if (step == 0.0) return defaultResolution;
    if (step < 0.0) return 512;
    const uint64_t k = GetSegmentCount(radius, buffer.m_chain, step);
    // A k8 of -1 switches the 8-point step off. The sign test must come before the cast, because
    // -1 as uint64_t would exceed every k.
    if (t.k8 >= 0 && k <= uint64_t(t.k8)) return 8;
    if (k <= uint64_t(t.k16)) return 16;
    if (k <= uint64_t(t.k32)) return 32;
    if (k <= uint64_t(t.k64)) return 64;
    if (k <= uint64_t(t.k128)) return 128;
    if (k <= uint64_t(t.k256)) return 256;
    return 512;
}

int CurveFinePointCount(const CDispBuffer& buffer, double radius) {
    constexpr double kChordTolerancePixels = 0.25;
    constexpr int kFinestTable = 512;
    if (buffer.m_curveResolution != -1 || buffer.m_resolutionMode == 1 || !(buffer.m_viewScale > 0.0)) return 0;
    const double pixels = GetPixelLength(radius, buffer.m_chain, buffer.m_viewScale);
    // This also keeps acos within its domain: a radius below 0.125 pixels would give an argument
    // under -1.
    if (!(pixels > kChordTolerancePixels)) return 0;
    // A chord of angle a lies r (1 - cos(a / 2)) inside the curve.
    const double count = kGeTwoPi / (2.0 * std::acos(1.0 - kChordTolerancePixels / pixels));
    // A radius of 20000 pixels gives about 628.3, so 629 points; one of 10000 gives about 444 and
    // returns 0. The cap is tested before the conversion, so a huge count never reaches int.
    if (!(count > kFinestTable)) return 0;
    return count >= kCurveFineMaxPoints ? kCurveFineMaxPoints : int(std::ceil(count));
}

void CurveEmitPart(CDispBuffer& buffer, const CGePoint* points, uint64_t n, uint8_t kind) {
    // The count is taken before the points are added, so the insertion chain maps only this part's
    // points.
    const int64_t first = buffer.m_pointCount;
    if (!buffer.AddPoints(points, n, kind)) return;
    if (buffer.m_chain) {
        for (int64_t i = first; i < buffer.m_pointCount; ++i) ApplyInsXform(buffer.m_points[size_t(i)], buffer.m_chain);
    }
    buffer.m_outlineParts = buffer.m_partCount;
}

uint8_t CurveClosedKind(const DrDbEntity& e) {
    if (!e.HasFlag(kEntFlagFilled)) return 1;
    return e.GetWidth() == 0 ? 7 : 15;
}

void RegisterCurveEntities() {
    DrDbArc::Register();
    DrDbCircle::Register();
    DrDbXline::Register();
    DrDbEllipse::Register();
    DrDbSpiral::Register();
    DrDbArrow::Register();
}
