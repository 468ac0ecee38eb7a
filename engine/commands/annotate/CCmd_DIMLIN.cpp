/*
 * Builds linear and aligned dimensions click by click on a temporary dimension that mouse moves
 * also update for the preview. Both commands hand their clicks to DefinitionClick first, which
 * uses up those that set or repeat a definition point; a click it declines places the dimension
 * line and leads to Commit. The first and second points must be stored before LinePoint, because
 * the repeat test and Orient both read them. Only DIMLIN turns with the cursor, through its angle.
 */
#include "commands/annotate/CCmd_DIMLIN.h"

#include <numbers>

#include "commands/framework/DrNumberText.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimLin.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"

namespace {

// Both ends count as inside, and a and b may come in either order: Between(5, 8, 2) fails the
// first test and passes the second.
bool Between(double v, double a, double b) { return (v >= a && v <= b) || (v >= b && v <= a); }

}  // namespace

// True means the click is used up and the caller must stop; only a LinePoint click away from both
// definition points returns false.
template <class Dim>
bool DrTwoPointDimCommand::DefinitionClick(Dim& dim, const CGePoint& point) {
    switch (StepAs<Step>()) {
    case Step::FirstPoint:
        first = point;
        dim.SetDefPoint1(point);
        GoTo(Step::SecondPoint);
        Context().Invalidate();
        return true;
    case Step::SecondPoint:
        // Staying on this step keeps the two definition points apart, so a double click cannot
        // give a dimension of no length.
        if (Coincides(point, first)) return true;
        second = point;
        dim.SetDefPoint2(point);
        GoTo(Step::LinePoint);
        Context().Invalidate();
        return true;
    case Step::LinePoint:
        if (!Coincides(point, first) && !Coincides(point, second)) return false;
        Context().Invalidate();
        return true;
    default: return true;
    }
}

// ---- DIMLIN ----

bool CCmd_DIMLIN::Start(uint32_t) {
    if (!StartConstruction()) return false;
    DrDbDimLin* dim = NewDimLin(Context().GetBlock());
    if (dim) dim->SetAngle(angle);
    return BeginRun(dim);
}

void CCmd_DIMLIN::Orient(const CGePoint& cursor) {
    double wanted = angle;
    // Points with the same x leave only y to measure, so the cursor has no say; the next branch
    // does the same for equal y.
    if (first.x == second.x) {
        wanted = std::numbers::pi / 2;
    } else if (first.y == second.y) {
        wanted = 0.0;
    } else {
        // For points (0, 0) and (10, 5), a cursor at (4, 9) is within x only and gives 0; one at
        // (14, 3) is within y only and gives pi/2. Inside both spans or outside both, as at (14,
        // 9), the old angle stays.
        const bool inX = Between(cursor.x, first.x, second.x);
        const bool inY = Between(cursor.y, first.y, second.y);
        if (inX && !inY) wanted = 0.0;
        if (inY && !inX) wanted = std::numbers::pi / 2;
    }
    if (wanted == angle) return;
    angle = wanted;
    Temp<DrDbDimLin>()->SetAngle(angle);
    Context().Invalidate();
}

void CCmd_DIMLIN::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* dim = Temp<DrDbDimLin>();
    if (!dim || DefinitionClick(*dim, point)) return;
    linePoint = point;
    dim->SetTextPoint(point, -1.0, false);
    dim->SetAngle(angle);
    Commit();
}

void CCmd_DIMLIN::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* dim = Temp<DrDbDimLin>();
    if (!dim) return;
    switch (StepAs<Step>()) {
    case Step::FirstPoint: PointText(u"%s, %s", point); break;
    case Step::SecondPoint:
        Context().Space().DrawLine(dc, first, point);
        Context().Space().DrawCross(dc, first, 2);
        SetCursorText(*Window(), u"%s, %s [ @ %s, %s ]", Number(point.x), Number(point.y), Number(point.x - first.x),
                      Number(point.y - first.y));
        break;
    case Step::LinePoint:
        dim->SetTextPoint(point, -1.0, true);
        Orient(point);
        PointText(u"%s, %s", point);
        DrawRubberBand(dc);
        break;
    default: break;
    }
}

// ---- DIMALI ----

bool CCmd_DIMALI::Start(uint32_t) {
    if (!StartConstruction()) return false;
    return BeginRun(NewDimAli(Context().GetBlock()));
}

void CCmd_DIMALI::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* dim = Temp<DrDbDimAli>();
    if (!dim || DefinitionClick(*dim, point)) return;
    linePoint = point;
    dim->SetTextPoint(point, -1.0, false);
    Commit();
}

void CCmd_DIMALI::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* dim = Temp<DrDbDimAli>();
    if (!dim) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    switch (StepAs<Step>()) {
    case Step::FirstPoint: PointText(u"%s, %s", point); break;
    case Step::SecondPoint:
        Context().Space().DrawLine(dc, first, point);
        Context().Space().DrawCross(dc, first, 2);
        SetCursorText(*Window(), u"%s, %s [ L=%s  A=%s ]", Number(point.x), Number(point.y),
                      Number(PointDistance(first, point)), AngleText(s, DirectionToUser(s, GetAngle(first, point))));
        break;
    case Step::LinePoint:
        dim->SetTextPoint(point, -1.0, true);
        PointText(u"%s, %s", point);
        DrawRubberBand(dc);
        break;
    default: break;
    }
}
