/*
 * Builds an angular dimension from a series of points, in one of two modes. Centre mode takes the
 * centre, two ends and the arc position; two-line mode takes the start and end of each line and
 * then the arc position. Both share the steps for the ends and the arc, and the mode decides which
 * point each one sets. Every point is stored both in the temporary dimension and in the command,
 * where it serves the repeat checks and the preview lines.
 */
#include "commands/annotate/CCmd_DIMANG.h"

#include "commands/framework/DrNumberText.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimAng.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowGuard.h"

// The argument is unused: mode below is the member, which the popup changes before it calls Start
// again.
bool CCmd_DIMANG::Start(uint32_t) {
    if (!StartConstruction()) return false;
    // A restart reuses the same dimension, so its three-point setting has to be written each time
    // to match the current mode.
    if (!temp) temp = static_cast<DrDbDim*>(HideTemp(NewDimAng(Context().GetBlock())));
    auto* dim = Temp<DrDbDimAng>();
    if (!dim) return false;
    dim->SetThreePointMode(mode == kCentre);
    GoTo(mode == kCentre ? Step::Centre : Step::Line1Start);
    SetCommandTitle(*Window(), PromptKey().c_str(), mode == kCentre ? u"DIMANG_MENU_CENTER" : u"DIMANG_MENU_4PT");
    return true;
}

void CCmd_DIMANG::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    // Taking the last point commits the dimension, after which the window may be gone, so the
    // guard is created first and asked before the redraw.
    const DrWindowGuard guard = Context().Guard();
    TakePoint(point);
    if (guard.Alive()) Context().Invalidate();
}

// A point that coincides with the one it would be joined to or follow is ignored: the step stays
// as it is and the user can pick again.
void CCmd_DIMANG::TakePoint(const CGePoint& point) {
    auto* dim = Temp<DrDbDimAng>();
    if (!dim) return;
    const bool centreMode = mode == kCentre;
    switch (StepAs<Step>()) {
    case Step::Centre:
        centre = point;
        dim->SetCenter(point);
        GoTo(Step::FirstEnd);
        break;
    case Step::Line1Start:
        line1Start = point;
        dim->SetDefPoint1(point);
        GoTo(Step::FirstEnd);
        break;
    case Step::FirstEnd:
        // The end is compared with the other end of its own line, the centre or the first line's
        // start, since a line without length has no direction to measure.
        if (Coincides(point, centreMode ? centre : line1Start)) return;
        defPoint1 = point;
        if (centreMode) {
            dim->SetDefPoint1(point);
            GoTo(Step::SecondEnd);
        } else {
            // In two-line mode the dimension's first definition point is the line's start, set
            // earlier, while the member defPoint1 holds the line's end. The second line follows
            // the same pattern, so the members and the dimension's points must not be equated.
            dim->SetLine1End(point);
            GoTo(Step::Line2Start);
        }
        break;
    case Step::Line2Start:
        if (Coincides(point, defPoint1)) return;
        line2Start = point;
        dim->SetDefPoint2(point);
        GoTo(Step::SecondEnd);
        break;
    case Step::SecondEnd:
        if (Coincides(point, centreMode ? defPoint1 : line2Start)) return;
        defPoint2 = point;
        if (centreMode)
            dim->SetDefPoint2(point);
        else
            dim->SetLine2End(point);
        GoTo(Step::ArcPoint);
        break;
    case Step::ArcPoint:
        if (Coincides(point, defPoint2)) return;
        arcPoint = point;
        dim->SetArcPoint(point);
        // Regenerated after the final arc position is set and before the commit, so that the
        // committed dimension reflects it.
        dim->Regen();
        Commit();
        break;
    default: break;
    }
}

void CCmd_DIMANG::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // The mode items are offered only before the first point, so a change of mode cannot discard
    // points or leave them to be read under the other mode.
    const bool beforeFirstPoint = At(Step::Centre) || At(Step::Line1Start);
    uint32_t chosen = 0;
    if (beforeFirstPoint)
        chosen = Menu({{2, u"CMD_MENU_RESUME", false},
                                            {1, u"CMD_MENU_EXIT", false},
                                            {0, nullptr, false},
                                            {5, u"DIMANG_MENU_CENTER", mode == kCentre},
                                            {6, u"DIMANG_MENU_4PT", mode == kTwoLines},
                                            {0, nullptr, false}});
    else
        chosen = Menu(
                                  {{2, u"CMD_MENU_RESUME", false}, {1, u"CMD_MENU_EXIT", false}, {0, nullptr, false}});
    if (chosen == 1) {
        // Choosing the mode already in use does nothing. A real change restarts the command, which
        // moves to the first step of the new mode and updates the title.
        Exit();
    } else if (beforeFirstPoint && ((chosen == 5 && mode != kCentre) || (chosen == 6 && mode != kTwoLines))) {
        mode = chosen == 5 ? kCentre : kTwoLines;
        Start(0);
    }
}

void CCmd_DIMANG::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* dim = Temp<DrDbDimAng>();
    if (!dim) return;
    const bool centreMode = mode == kCentre;
    switch (StepAs<Step>()) {
    case Step::Centre: PointText(u"C: %s, %s", point); break;
    case Step::Line1Start: PointText(u"1 line 1pt: %s, %s", point); break;
    case Step::FirstEnd:
        if (centreMode) {
            Context().Space().DrawLine(dc, centre, point);
            Context().Space().DrawCross(dc, centre, 2);
            PointText(u"1: %s, %s", point);
        } else {
            Context().Space().DrawLine(dc, line1Start, point);
            PointText(u"1 line 2pt: %s, %s", point);
        }
        break;
    case Step::Line2Start:
        // The finished first line is drawn again on each move, so it stays visible while the
        // second one is being placed.
        Context().Space().DrawLine(dc, line1Start, defPoint1);
        PointText(u"2 line 1pt: %s, %s", point);
        break;
    case Step::SecondEnd:
        if (centreMode) {
            Context().Space().DrawLine(dc, centre, defPoint1);
            Context().Space().DrawLine(dc, centre, point);
            Context().Space().DrawCross(dc, centre, 2);
            PointText(u"2: %s, %s", point);
        } else {
            Context().Space().DrawLine(dc, line1Start, defPoint1);
            Context().Space().DrawLine(dc, line2Start, point);
            PointText(u"2 line 2pt: %s, %s", point);
        }
        break;
    case Step::ArcPoint:
        // The same test as in TakePoint: at a position that a click would refuse, the dimension is
        // neither changed nor drawn. Elsewhere the trial position goes into the dimension itself,
        // and the click sets it again.
        if (!Coincides(point, defPoint2)) {
            dim->SetArcPoint(point);
            DrawRubberBand(dc);
        }
        SetCursorText(*Window(), u"DIM_ARCPOS");
        break;
    default: break;
    }
}
