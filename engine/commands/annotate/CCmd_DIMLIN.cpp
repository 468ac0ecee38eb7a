#include "commands/annotate/CCmd_DIMLIN.h"

#include <numbers>

#include "commands/framework/DrNumberText.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimLin.h"
#include "geometry/GeAngle.h"
#include "view/DrWindow.h"

namespace {

bool Between(double v, double a, double b) { return (v >= a && v <= b) || (v >= b && v <= a); }

// The clicks both commands take alike: the two definition points, and a
// third click on either of them (only a repaint). False for a third click
// that places the dimension line.
template <class Cmd, class Dim>
bool DefinitionClick(Cmd& cmd, Dim& dim, const CGePoint& point) {
    switch (cmd.CurrentStep()) {
    case 1:
        cmd.first = point;
        dim.SetDefPoint1(point);
        cmd.SetStep(2);
        cmd.Window()->Invalidate();
        return true;
    case 2:
        if (cmd.Coincides(point, cmd.first)) return true;
        cmd.second = point;
        dim.SetDefPoint2(point);
        cmd.SetStep(3);
        cmd.Window()->Invalidate();
        return true;
    case 3:
        if (!cmd.Coincides(point, cmd.first) && !cmd.Coincides(point, cmd.second)) return false;
        cmd.Window()->Invalidate();
        return true;
    default: return true;
    }
}

}  // namespace

// ---- DIMLIN ----

bool CCmd_DIMLIN::Start(uint32_t) {
    if (!StartConstruction()) return false;
    DrDbDimLin* dim = NewDimLin(window->GetBlock());
    if (dim) dim->SetAngle(angle);
    return BeginRun(dim);
}

void CCmd_DIMLIN::Orient(const CGePoint& cursor) {
    double wanted = angle;
    if (first.x == second.x) {
        wanted = std::numbers::pi / 2;
    } else if (first.y == second.y) {
        wanted = 0.0;
    } else {
        const bool inX = Between(cursor.x, first.x, second.x);
        const bool inY = Between(cursor.y, first.y, second.y);
        if (inX && !inY) wanted = 0.0;
        if (inY && !inX) wanted = std::numbers::pi / 2;
    }
    if (wanted == angle) return;
    angle = wanted;
    Temp<DrDbDimLin>()->SetAngle(angle);
    window->Invalidate();
}

void CCmd_DIMLIN::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* dim = Temp<DrDbDimLin>();
    if (!dim || DefinitionClick(*this, *dim, point)) return;
    linePoint = point;
    dim->SetTextPoint(point, -1.0, false);
    dim->SetAngle(angle);
    Commit();
}

void CCmd_DIMLIN::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* dim = Temp<DrDbDimLin>();
    if (!dim) return;
    switch (step) {
    case 1: PointText(u"%s, %s", point); break;
    case 2:
        window->DrawLine(dc, first, point);
        window->DrawCross(dc, first, 2);
        SetCursorText(*window, u"%s, %s [ @ %s, %s ]", Number(point.x), Number(point.y), Number(point.x - first.x),
                      Number(point.y - first.y));
        break;
    case 3:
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
    return BeginRun(NewDimAli(window->GetBlock()));
}

void CCmd_DIMALI::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* dim = Temp<DrDbDimAli>();
    if (!dim || DefinitionClick(*this, *dim, point)) return;
    linePoint = point;
    dim->SetTextPoint(point, -1.0, false);
    Commit();
}

void CCmd_DIMALI::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* dim = Temp<DrDbDimAli>();
    if (!dim) return;
    const DrDrawingSettings& s = TextSettings(*window);
    switch (step) {
    case 1: PointText(u"%s, %s", point); break;
    case 2:
        window->DrawLine(dc, first, point);
        window->DrawCross(dc, first, 2);
        SetCursorText(*window, u"%s, %s [ L=%s  A=%s ]", Number(point.x), Number(point.y),
                      Number(PointDistance(first, point)), AngleText(s, DirectionToUser(s, GetAngle(first, point))));
        break;
    case 3:
        dim->SetTextPoint(point, -1.0, true);
        PointText(u"%s, %s", point);
        DrawRubberBand(dc);
        break;
    default: break;
    }
}
