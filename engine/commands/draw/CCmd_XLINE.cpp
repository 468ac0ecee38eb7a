#include "commands/draw/CCmd_XLINE.h"

#include <string>

#include "base/CWvLangTable.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrWindowInput.h"
#include "core/constants.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbXline.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "ui/msgbox.h"
#include "view/DrWindow.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowView.h"

namespace {

constexpr size_t kAngleBoxCapacity = 31;  // at most 30 characters

const char16_t* ModeKey(int32_t mode) {
    switch (mode) {
    case CCmd_XLINE::kAngle: return u"XLINE_MENU_ANG";
    case CCmd_XLINE::kSeparate: return u"XLINE_MENU_SEP";
    default: return u"XLINE_MENU_BASE";
    }
}

const char16_t* UnitKey(int32_t units) {
    static constexpr const char16_t* kKeys[] = {u"AUNIT_DEGREE", u"AUNIT_DMS", u"AUNIT_GRAD", u"AUNIT_RADIAN",
                                                u"AUNIT_SURVEY"};
    return units >= 0 && units <= 4 ? kKeys[units] : nullptr;
}

}  // namespace

double CCmd_XLINE::TypedAngle(const char16_t* text) const {
    return ParseTypedAngle(window->GetDrawingSettings(), text);
}

bool CCmd_XLINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    if (mode >= 1000) ray = mode != 1000 ? 1 : 0;
    if (mode == 4 || mode == 5) {
        ray = mode == 4 ? 1 : 0;
        return false;
    }
    if (mode >= 1 && mode <= 3) xlineMode = int32_t(mode) - 1;
    InputOf(*window).swallowClick = false;
    if (!tempXline) {
        tempXline = static_cast<DrDbXline*>(HideTemp(NewXline(window->GetBlock())));
        if (tempXline) tempXline->SetRay(ray != 0);
    }
    switch (xlineMode) {
    case kAngle: step = 11; break;
    case kSeparate: step = 21; break;
    default:
        step = 1;
        RestoreCrossHair();
        break;
    }
    const char16_t* title = ray ? u"CMD_RAY" : u"CMD_XLINE";
    if (xlineMode == kAngle) {
        if (tempXline) tempXline->SetAngle(angle);
        const DrDrawingSettings& s = TextSettings(*window);
        const std::u16string mode = std::u16string(LangTable().GetText(ModeKey(xlineMode))) + u' ' +
                                    AngleText(s, DirectionToUser(s, angle));
        SetCommandTitle(*window, title, mode.c_str());
        HideCrossHair();
    } else {
        SetCommandTitle(*window, title, ModeKey(xlineMode));
    }
    firstPending = 1;
    SetConstruction(*window, true);
    return true;
}

void CCmd_XLINE::Finish() {
    RestoreCrossHair();
    DropTemp(*window, tempXline);
    SetConstruction(*window, false);
}

bool CCmd_XLINE::Commit() {
    if (!tempXline) return false;
    CommitTempEntity(*window, tempXline);
    SetSegmentEnd(*window, tempXline->GetBasePoint(), tempXline->angle);
    tempXline = nullptr;
    if (SingleEntity(*window)) {
        Exit();
        return false;
    }
    tempXline = static_cast<DrDbXline*>(HideTemp(NewXline(window->GetBlock())));
    if (!tempXline) return false;
    tempXline->SetRay(ray != 0);
    firstPending = 1;
    return true;
}

void CCmd_XLINE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempXline) return;
    switch (step) {
    case 1:
    case 21:
        tempXline->SetBasePoint(point);
        basePoint = point;
        SetLastPoint(*window, &point);
        step = step == 1 ? 2 : 22;
        HideCrossHair();
        break;
    case 2:
        angle = GetAngle(basePoint, point);
        tempXline->SetAngle(angle);
        if (Commit()) tempXline->SetBasePoint(basePoint);
        break;
    case 11:
        basePoint = point;
        tempXline->SetBasePoint(point);
        tempXline->SetAngle(angle);
        if (Commit()) {
            tempXline->SetAngle(angle);
            firstPending = 0;
        }
        break;
    case 22:
        angle = GetAngle(basePoint, point);
        tempXline->SetAngle(angle);
        Commit();
        step = 21;
        RestoreCrossHair();
        break;
    default: break;
    }
}

void CCmd_XLINE::OnText(const char16_t* text) {
    if (!tempXline) return;
    if (step == 2) {
        if (TypedPointAsClick(*this, text)) return;
        angle = TypedAngle(text);
        tempXline->SetAngle(angle);
        if (Commit()) tempXline->SetBasePoint(basePoint);
        return;
    }
    if (step == 11 && firstPending == 0) {
        const double distance = ReadTypedNumber(text);
        if (distance == 0.0) return;
        // A parallel to the right of the direction.
        basePoint = GetPolarPoint(basePoint, angle - kGePi / 2.0, distance);
        tempXline->SetBasePoint(basePoint);
        tempXline->SetAngle(NormalizeAngle(angle));
        if (Commit()) {
            tempXline->SetAngle(angle);
            firstPending = 0;
        }
        return;
    }
    if (step == 22) {
        angle = TypedAngle(text);
        tempXline->SetAngle(angle);
        Commit();
        step = 21;
        RestoreCrossHair();
        return;
    }
    TypedPointAsClick(*this, text);
}

void CCmd_XLINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*window);
    if (step == 1 || step == 21) {
        SetCursorText(*window, u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (!tempXline) return;
    if (step == 2 || step == 22) {
        angle = GetAngle(basePoint, point);
        tempXline->SetAngle(angle);
        window->DrawCross(dc, basePoint, 2);
        SetCursorText(*window, u"A=%s", AngleText(s, DirectionToUser(s, angle)));
    } else if (step == 11) {
        tempXline->SetBasePoint(point);
        if (firstPending) {
            SetCursorText(*window, u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        } else {
            window->DrawCross(dc, basePoint, 2);
            window->DrawLine(dc, basePoint, point);
            const CGePoint ahead = GetPolarPoint(basePoint, angle, 100.0);
            const CGeLine line{basePoint.x, basePoint.y, ahead.x, ahead.y};
            SetCursorText(*window, u"%s, %s  D=%s", NumberText(s, point.x), NumberText(s, point.y),
                          NumberText(s, line.SignedDistance(point)));
        }
    } else {
        return;
    }
    DrawTempEntity(*window, dc, tempXline);
    if (IsCrossHairHidden()) window->DrawCrossAt(dc, point.x, point.y, 2 * SelSettings().pickBoxSize);
}

bool CCmd_XLINE::AskAngle() {
    const DrDrawingSettings& s = TextSettings(*window);
    std::u16string prompt = std::u16string(LangTable().GetText(u"XLINE_ANG_PROMPT")) + u" (";
    if (const char16_t* unit = UnitKey(s.angularUnits)) prompt += LangTable().GetText(unit);
    prompt += u")";
    char16_t text[kAngleBoxCapacity] = {};
    AngleText(s, DirectionToUser(s, angle)).copy(text, kAngleBoxCapacity - 1);
    bool confirmed = false;
    while (RunInputDialog(window->Frame().hwnd, {window->View().cursorPx, window->View().cursorPy},
                          LangTable().GetText(u"CMD_XLINE"), prompt.c_str(), text, kAngleBoxCapacity)) {
        const double value = TypedAngle(text);
        if (value > -kGeTwoPi && value < kGeTwoPi) {
            angle = value;
            confirmed = true;
            break;
        }
        window->MessageBox(LangTable().GetText(u"INVALID_VALUE"), os::MB_OK | os::MB_ICONEXCLAMATION);
    }
    window->Invalidate();
    window->TakeFocus();
    return confirmed;
}

void CCmd_XLINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool single = SingleEntity(*window);
    uint32_t chosen;
    if (single)
        chosen = TrackCommandMenu(*window, {{4, u"XLINE_MENU_BASE", xlineMode == kBase},
                                            {6, u"XLINE_MENU_ANG", xlineMode == kAngle},
                                            {0, nullptr, false},
                                            {8, u"XLINE_MENU_RAY", ray != 0},
                                            {0, nullptr, false},
                                            {1, u"CMD_MENU_EXIT", false}});
    else
        chosen = TrackCommandMenu(*window, {{4, u"XLINE_MENU_BASE", xlineMode == kBase},
                                            {6, u"XLINE_MENU_ANG", xlineMode == kAngle},
                                            {7, u"XLINE_MENU_SEP", xlineMode == kSeparate},
                                            {0, nullptr, false},
                                            {8, u"XLINE_MENU_RAY", ray != 0},
                                            {0, nullptr, false},
                                            {1, u"CMD_MENU_EXIT", false}});
    switch (chosen) {
    case 1: Exit(); break;
    case 4:
        xlineMode = kBase;
        Start(0);
        break;
    case 6:
        if (AskAngle()) {
            xlineMode = kAngle;
            Start(0);
        }
        break;
    case 7:
        xlineMode = kSeparate;
        Start(0);
        break;
    case 8:
        ray = ray ? 0 : 1;
        if (tempXline) tempXline->SetRay(ray != 0);
        Start(0);
        break;
    default: break;
    }
}
