/*
 * Lets the user pick a circle or an arc and then place the text of a radial or diametric dimension
 * on it. DrCircleDimCommand holds the whole flow; the two concrete commands differ in their
 * identity and in the creator function that Start calls. The first click fills in the centre and
 * chord point, the second sets the text point and commits. The cross-hair hidden by Start has to
 * come back on either way out, a successful pick or Finish.
 */
#include "commands/annotate/CCmd_DIMRAD.h"

#include <cmath>

#include "commands/framework/DrNumberText.h"
#include "commands/input/DrPicking.h"
#include "database/aids/DrSelSettings.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimRad.h"
#include "gdi/dc.h"
#include "geometry/GeAngle.h"

namespace {

// These two wrappers give both factories the one signature that Creator needs, returning the
// shared base type.
DrDbDimCircular* MakeRadial(DrDbBlock* block) { return NewDimRad(block); }
DrDbDimCircular* MakeDiametric(DrDbBlock* block) { return NewDimDia(block); }

// The centre and radius of a circle or an arc; false for anything else.
bool CircleOf(DrDbEntity* entity, CGePoint& centre, double& radius) {
    if (!entity) return false;
    if (entity->GetType() == kEntCircle) {
        const auto* circle = static_cast<DrDbCircle*>(entity);
        centre = circle->GetCenter();
        radius = circle->radius;
        return true;
    }
    if (entity->GetType() == kEntArc) {
        const auto* arc = static_cast<DrDbArc*>(entity);
        centre = arc->GetCenter();
        radius = arc->radius;
        return true;
    }
    return false;
}

// The pick box at the cursor pixel; a box of size 0 is a two-pixel
// diagonal mark.
void DrawPickMark(os::HDC dc, os::Point p, int n) {
    if (n > 0) {
        // The first corner is repeated because Polyline does not close the figure.
        const os::Point square[5] = {
            {p.x - n, p.y - n}, {p.x - n, p.y + n}, {p.x + n, p.y + n}, {p.x + n, p.y - n}, {p.x - n, p.y - n}};
        dc->Polyline(square, 5);
        return;
    }
    const os::Point dot[2] = {p, {p.x + 1, p.y + 1}};
    dc->Polyline(dot, 2);
}

}  // namespace

CCmd_DIMRAD::CCmd_DIMRAD(DrWindow* window) : DrCircleDimCommand(window, kId, kName, kPrompt, &MakeRadial) {}

CCmd_DIMDIA::CCmd_DIMDIA(DrWindow* window) : DrCircleDimCommand(window, kId, kName, kPrompt, &MakeDiametric) {}

bool DrCircleDimCommand::Start(uint32_t) {
    if (!StartConstruction()) return false;
    // The cross-hair is hidden only after this test, so a failed start leaves it alone.
    if (!BeginRun(m_creator(Context().GetBlock()))) return false;
    HideCrossHair();
    return true;
}

void DrCircleDimCommand::Finish() {
    // Covers a run that ends while the circle is still being picked, when no click has restored
    // the cross-hair yet.
    RestoreCrossHair();
    DrDimCommand::Finish();
}

void DrCircleDimCommand::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* dim = Temp<DrDbDimCircular>();
    if (!dim) return;
    if (At(Step::Circle)) {
        pickPoint = point;
        CGePoint centre;
        double radius = 0.0;
        // A miss or another kind of entity leaves the step unchanged, so the user can simply click
        // again.
        if (!CircleOf(PickEntityAt(*Window(), point), centre, radius)) return;
        dim->SetCenter(centre);
        // The pick may lie a little off the curve, so only its direction is used: centre (10, 10),
        // radius 5 and a pick at (16, 10) give angle 0 and the chord point (15, 10).
        const double a = GetAngle(centre, point);
        dim->SetChordPoint({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        GoTo(Step::TextPoint);
        RestoreCrossHair();
        Context().Invalidate();
        return;
    }
    if (!At(Step::TextPoint)) return;
    if (Coincides(point, pickPoint)) {
        Context().Invalidate();
        return;
    }
    dim->SetTextPoint(point, 0.0);
    Commit();
}

void DrCircleDimCommand::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool, bool, os::COLORREF) {
    auto* dim = Temp<DrDbDimCircular>();
    if (!dim) return;
    if (At(Step::Circle)) {
        DrawPickMark(dc, pixel, SelSettings().pickBoxSize);
        SetCursorText(*Window(), u"DIM_SELARC");
        return;
    }
    if (!At(Step::TextPoint)) return;
    dim->SetTextPoint(point, 0.0);
    SetCursorText(*Window(), u"DIM_TEXTPOS");
    DrawRubberBand(dc);
}
