#include "commands/annotate/CCmd_DIMANG.h"

#include "commands/framework/DrNumberText.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbDimAng.h"
#include "view/DrWindow.h"
#include "view/DrWindowGuard.h"

// Steps: centre mode 1 (centre), 4, 5 (the points), 6 (the arc); two-lines
// mode 2, 4 (first line), 3, 5 (second line), 6.
bool CCmd_DIMANG::Start(uint32_t) {
    if (!StartConstruction()) return false;
    if (!temp) temp = static_cast<DrDbDim*>(HideTemp(NewDimAng(window->GetBlock())));
    auto* dim = Temp<DrDbDimAng>();
    if (!dim) return false;
    dim->SetThreePointMode(mode == kCentre);
    step = mode == kCentre ? 1 : 2;
    SetCommandTitle(*window, PromptKey().c_str(), mode == kCentre ? u"DIMANG_MENU_CENTER" : u"DIMANG_MENU_4PT");
    return true;
}

void CCmd_DIMANG::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    const DrWindowGuard guard(*window);
    TakePoint(point);
    if (guard.Alive()) window->Invalidate();
}

void CCmd_DIMANG::TakePoint(const CGePoint& point) {
    auto* dim = Temp<DrDbDimAng>();
    if (!dim) return;
    const bool centreMode = mode == kCentre;
    switch (step) {
    case 1:
        centre = point;
        dim->SetCenter(point);
        step = 4;
        break;
    case 2:
        line1Start = point;
        dim->SetDefPoint1(point);
        step = 4;
        break;
    case 4:
        if (Coincides(point, centreMode ? centre : line1Start)) return;
        defPoint1 = point;
        if (centreMode) {
            dim->SetDefPoint1(point);
            step = 5;
        } else {
            dim->SetLine1End(point);
            step = 3;
        }
        break;
    case 3:
        if (Coincides(point, defPoint1)) return;
        line2Start = point;
        dim->SetDefPoint2(point);
        step = 5;
        break;
    case 5:
        if (Coincides(point, centreMode ? defPoint1 : line2Start)) return;
        defPoint2 = point;
        if (centreMode)
            dim->SetDefPoint2(point);
        else
            dim->SetLine2End(point);
        step = 6;
        break;
    case 6:
        if (Coincides(point, defPoint2)) return;
        arcPoint = point;
        dim->SetArcPoint(point);
        dim->Regen();
        Commit();
        break;
    default: break;
    }
}

void CCmd_DIMANG::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool beforeFirstPoint = step == 1 || step == 2;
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
    switch (step) {
    case 1: PointText(u"C: %s, %s", point); break;
    case 2: PointText(u"1 line 1pt: %s, %s", point); break;
    case 4:
        if (centreMode) {
            window->DrawLine(dc, centre, point);
            window->DrawCross(dc, centre, 2);
            PointText(u"1: %s, %s", point);
        } else {
            window->DrawLine(dc, line1Start, point);
            PointText(u"1 line 2pt: %s, %s", point);
        }
        break;
    case 3:
        window->DrawLine(dc, line1Start, defPoint1);
        PointText(u"2 line 1pt: %s, %s", point);
        break;
    case 5:
        if (centreMode) {
            window->DrawLine(dc, centre, defPoint1);
            window->DrawLine(dc, centre, point);
            window->DrawCross(dc, centre, 2);
            PointText(u"2: %s, %s", point);
        } else {
            window->DrawLine(dc, line1Start, defPoint1);
            window->DrawLine(dc, line2Start, point);
            PointText(u"2 line 2pt: %s, %s", point);
        }
        break;
    case 6:
        if (!Coincides(point, defPoint2)) {
            dim->SetArcPoint(point);
            DrawRubberBand(dc);
        }
        SetCursorText(*window, u"DIM_ARCPOS");
        break;
    default: break;
    }
}
