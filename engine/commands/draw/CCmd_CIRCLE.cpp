#include "commands/draw/CCmd_CIRCLE.h"

#include <cmath>
#include <string>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandText.h"
#include "commands/input/DrWindowInput.h"
#include "ui/menu.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandLine.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "database/drawing/DrDrawing.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"
#include "view/DrWindow.h"
#include "view/DrWindowView.h"

namespace {

constexpr const char16_t* kCircleModeKeys[] = {u"CIRCLE_MENU_CR", u"CIRCLE_MENU_2P", u"CIRCLE_MENU_3P"};
constexpr const char16_t* kArcModeKeys[] = {u"ARC_MENU_SIE", u"ARC_MENU_SEI", u"ARC_MENU_SEC",
                                           u"ARC_MENU_SED", u"ARC_MENU_CSE", u"ARC_MENU_CONT"};

CGePoint Midpoint(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

std::u16string Number(const DrWindow& w, double value) { return NumberText(TextSettings(w), value); }

void PointText(DrWindow& w, const char16_t* format, const CGePoint& p) {
    SetCursorText(w, format, Number(w, p.x), Number(w, p.y));
}

}  // namespace

// ---- CIRCLE ----

bool CCmd_CIRCLE::Start(uint32_t startMode) {
    if (!CheckActiveLayer()) return false;
    if (startMode >= 1 && startMode <= 3) mode = int32_t(startMode) - 1;
    InputOf(*window).swallowClick = false;
    if (!tempCircle) tempCircle = static_cast<DrDbCircle*>(HideTemp(NewCircle(window->GetBlock())));
    SetCommandTitle(*window, u"CMD_CIRCLE", kCircleModeKeys[mode]);
    const std::u16string modeLine =
        std::u16string(LangTable().GetText(u"CIRCLE_MODE")) + u"  " + LangTable().GetText(kCircleModeKeys[mode]);
    SetPrompt(*window, modeLine.c_str());
    char16_t prompt[kDrWindowTextCapacity];
    if (mode == kCentreRadius) {
        step = 1;
        char16_t x[64], y[64], pair[132];
        FormatNumber(centre.x, x, 64, 4, false);
        FormatNumber(centre.y, y, 64, 4, false);
        FormatText(pair, 132, u"%s,%s", x, y);
        FormatLangText(prompt, kDrWindowTextCapacity, u"CIRCLE_CENTER", pair);
    } else {
        step = 3;
        FormatText(prompt, kDrWindowTextCapacity, u"%s", LangTable().GetText(u"CIRCLE_1P"));
    }
    SetPrompt(*window, prompt);
    SetConstruction(*window, true);
    return true;
}

void CCmd_CIRCLE::Finish() {
    DropTemp(*window, tempCircle);
    SetConstruction(*window, false);
}

void CCmd_CIRCLE::Commit() {
    CommitTempEntity(*window, tempCircle);
    tempCircle = nullptr;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    tempCircle = static_cast<DrDbCircle*>(HideTemp(NewCircle(window->GetBlock())));
    step = mode == kCentreRadius ? 1 : 3;
}

void CCmd_CIRCLE::OnText(const char16_t* text) {
    if (step == 2) {
        double radius = 0.0;
        if (ParseTypedValue(text, radius) && radius > 0.0 && tempCircle) {
            tempCircle->SetRadius(radius);
            Commit();
        }
        return;
    }
    TypedPointAsClick(*this, text);
}

void CCmd_CIRCLE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempCircle) return;
    switch (step) {
    case 1:
        centre = point;
        SetLastPoint(*window, &point);
        tempCircle->SetCenter(point);
        step = 2;
        break;
    case 2: {
        const double radius = PointDistance(centre, point);
        if (radius > 0.0) {
            tempCircle->SetRadius(radius);
            Commit();
        }
        break;
    }
    case 3:
        first = point;
        SetLastPoint(*window, &point);
        step = 4;
        window->Invalidate();
        break;
    case 4:
        second = point;
        SetLastPoint(*window, &point);
        if (mode == kTwoPoints) {
            tempCircle->SetCenter(Midpoint(first, second));
            tempCircle->SetRadius(PointDistance(first, second) / 2.0);
            Commit();
        } else {
            step = 5;
            window->Invalidate();
        }
        break;
    case 5: {
        const double near = 2.0 * window->ScaleX();
        if (IsPointNear(point, first, near) || IsPointNear(point, second, near)) break;
        third = point;
        SetLastPoint(*window, &point);
        CGeArc arc;
        if (arc.Set3Points(first, second, third)) {
            tempCircle->SetCenter(arc.GetCenter());
            tempCircle->SetRadius(arc.radius);
            Commit();
        }
        break;
    }
    default: break;
    }
}

void CCmd_CIRCLE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!tempCircle) return;
    switch (step) {
    case 1: PointText(*window, u"C: %s, %s", point); return;
    case 2: {
        double radius = PointDistance(centre, point);
        if (radius == 0.0) radius = 1.0;
        tempCircle->SetRadius(radius);
        SetCursorText(*window, u"R=%s", Number(*window, radius));
        window->DrawLine(dc, centre, point);
        window->DrawCross(dc, centre, 2);
        break;
    }
    case 3: PointText(*window, u"P1: %s, %s", point); return;
    case 4:
        window->DrawLine(dc, first, point);
        window->DrawCross(dc, first, 2);
        if (mode != kTwoPoints) {
            PointText(*window, u"P2: %s, %s", point);
            return;
        }
        tempCircle->SetCenter(Midpoint(first, point));
        tempCircle->SetRadius(PointDistance(first, point) / 2.0);
        SetCursorText(*window, u"P2: %s, %s [ R=%s ]", Number(*window, point.x), Number(*window, point.y),
                      Number(*window, PointDistance(first, point) / 2.0));
        break;
    case 5: {
        CGeArc arc;
        if (!arc.Set3Points(first, second, point)) return;
        tempCircle->SetCenter(arc.GetCenter());
        tempCircle->SetRadius(arc.radius);
        window->DrawLine(dc, first, second);
        window->DrawLine(dc, second, point);
        window->DrawLine(dc, point, first);
        window->DrawCross(dc, first, 2);
        window->DrawCross(dc, second, 2);
        SetCursorText(*window, u"P3: %s, %s [ R=%s ]", Number(*window, point.x), Number(*window, point.y),
                      Number(*window, arc.radius));
        break;
    }
    default: return;
    }
    DrawTempEntity(*window, dc, tempCircle);
}

void CCmd_CIRCLE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const int chosen = TrackModeMenu(*window, kCircleModeKeys, 3, 4, mode);
    if (chosen == -2) {
        Exit();
    } else if (chosen >= 0 && chosen != mode) {
        mode = chosen;
        Start(0);
    }
}

// ---- ARC ----

bool CCmd_ARC::Start(uint32_t startMode) {
    // The arc command asks nothing about the active layer.
    if (startMode >= 1 && startMode <= 6) mode = int32_t(startMode) - 1;
    InputOf(*window).swallowClick = false;
    if (!tempArc) tempArc = static_cast<DrDbArc*>(HideTemp(NewArc(window->GetBlock())));
    SetCommandTitle(*window, u"CMD_ARC", kArcModeKeys[mode]);
    step = mode <= kStartEndDirection ? 1 : mode == kCentreStartEnd ? 21 : 30;
    SetConstruction(*window, true);
    return true;
}

void CCmd_ARC::Finish() {
    DropTemp(*window, tempArc);
    SetConstruction(*window, false);
}

double CCmd_ARC::ContinueDirection(bool shift, bool ctrl) const {
    double d = InputOf(*window).segmentAngle;
    if (ctrl && shift) d -= kGePi / 2.0;
    else if (ctrl) d += kGePi / 2.0;
    else if (shift) d += kGePi;
    return NormalizeAngle(d);
}

bool CCmd_ARC::Construct(const CGePoint& p, bool shift, bool ctrl) {
    CGeArc& arc = *tempArc;
    switch (step) {
    case 3: return arc.Set3Points(first, second, p);
    case 13: return arc.Set3Points(first, p, third);
    case 14: return arc.SetStartEndOffset(first, third, p, shift);
    case 15: return arc.SetStartDirEnd(first, GetAngle(first, p), third);
    case 23: return arc.SetCenterStartEnd(first, second, p, shift);
    case 30: return arc.SetStartDirEnd(InputOf(*window).segmentEnd, ContinueDirection(shift, ctrl), p);
    default: return false;
    }
}

void CCmd_ARC::Commit() {
    CommitTempEntity(*window, tempArc);
    const CGePoint end = tempArc->GetEndPoint();
    SetSegmentEnd(*window, end, NormalizeAngle(tempArc->GetEndTangentAngle()));
    SetLastPoint(*window, &end);
    tempArc = nullptr;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    tempArc = static_cast<DrDbArc*>(HideTemp(NewArc(window->GetBlock())));
    Start(0);
}

bool CCmd_ARC::ConstructTyped(const char16_t* text) {
    if (!text[0] || text[1] != u'=') return false;
    const char16_t* value = text + 2;
    CGeArc& arc = *tempArc;
    switch (text[0]) {
    case u'R':
    case u'r': {
        const double v = ReadTypedNumber(value);
        return arc.SetStartEndRadius(first, third, std::fabs(v), v < 0.0, false);
    }
    case u'A':
    case u'a': {
        return arc.SetStartEndAngle(first, third, ParseTypedAngle(window->GetDrawingSettings(), value));
    }
    case u'H':
    case u'h': {
        const double chord = PointDistance(first, third);
        if (chord == 0.0) return false;
        return arc.SetStartEndBulge(first, ReadTypedNumber(value) / (chord / 2.0), third);
    }
    case u'B':
    case u'b': return arc.SetStartEndBulge(first, ReadTypedNumber(value), third);
    default: return false;
    }
}

void CCmd_ARC::OnText(const char16_t* text) {
    if (!tempArc) return;
    if (step == 14) {
        if (ConstructTyped(text)) Commit();
        return;
    }
    if (step == 15) {
        const double d = ParseTypedAngle(window->GetDrawingSettings(), text);
        if (tempArc->SetStartDirEnd(first, d, third)) Commit();
        return;
    }
    TypedPointAsClick(*this, text);
}

void CCmd_ARC::OnPoint(const CGePoint& point, os::Point, bool shift, bool ctrl) {
    if (!tempArc) return;
    switch (step) {
    case 1:
        first = point;
        SetLastPoint(*window, &point);
        step = mode == kStartMiddleEnd ? 2 : 12;
        window->Invalidate();
        return;
    case 2:
        second = point;
        SetLastPoint(*window, &point);
        step = 3;
        window->Invalidate();
        return;
    case 12:
        third = point;
        step = 13 + (mode - kStartEndMiddle);
        window->Invalidate();
        return;
    case 21:
        first = point;
        step = 22;
        return;
    case 22:
        second = point;
        step = 23;
        return;
    case 3:
        if (IsPointNear(point, first, 2.0 * window->ScaleX())) return;
        third = point;
        SetLastPoint(*window, &point);
        break;
    default: break;
    }
    if (Construct(point, shift, ctrl)) Commit();
}

void CCmd_ARC::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool shift, bool ctrl, os::COLORREF) {
    if (!tempArc) return;
    const DrDrawingSettings& s = TextSettings(*window);
    const auto cross = [&](const CGePoint& p) { window->DrawCross(dc, p, 2); };
    const auto centreMark = [&] { window->DrawCross(dc, tempArc->GetCenter(), 2); };
    const auto sweep = [&] { return AngleText(s, SweepToUser(s, tempArc->included)); };
    const auto length = [&] { return NumberText(s, std::fabs(tempArc->included) * tempArc->radius); };
    switch (step) {
    case 1: PointText(*window, u"S: %s, %s", point); return;
    case 2:
        cross(first);
        window->DrawLine(dc, first, point);
        PointText(*window, u"I: %s, %s", point);
        return;
    case 12:
        window->DrawLine(dc, first, point);
        SetCursorText(*window, u"E: %s, %s [ L=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                      NumberText(s, PointDistance(first, point)));
        return;
    case 21: PointText(*window, u"C: %s, %s", point); return;
    case 22:
        window->DrawLine(dc, first, point);
        cross(first);
        SetCursorText(*window, u"S: %s, %s [ R=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                      NumberText(s, PointDistance(first, point)));
        return;
    default: break;
    }
    if (step == 13 || step == 14 || step == 15) window->DrawLine(dc, first, third);
    if (step == 23) {
        window->DrawLine(dc, first, second);
        cross(first);
    }
    if (!Construct(point, shift, ctrl)) return;
    switch (step) {
    case 3:
        window->DrawLine(dc, first, second);
        window->DrawLine(dc, second, point);
        centreMark();
        SetCursorText(*window, u"E: %s, %s [ R=%s  A=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                      NumberText(s, tempArc->radius), sweep());
        break;
    case 13:
        window->DrawLine(dc, first, point);
        window->DrawLine(dc, point, third);
        centreMark();
        SetCursorText(*window, u"R=%s  A=%s", NumberText(s, tempArc->radius), sweep());
        break;
    case 14: {
        const CGePoint middle = GetPolarPoint(tempArc->GetCenter(), tempArc->start + tempArc->included / 2.0,
                                              tempArc->radius);
        window->DrawLine(dc, middle, tempArc->GetCenter());
        centreMark();
        const double sign = tempArc->included < 0.0 ? -1.0 : 1.0;
        SetCursorText(*window, u"R=%s  A=%s  H=%s", NumberText(s, sign * tempArc->radius), sweep(),
                      NumberText(s, sign * PointDistance(Midpoint(first, third), middle)));
        break;
    }
    case 15: {
        window->DrawLine(dc, first, point);
        centreMark();
        double g = GetSweepAngle(third, first, point);
        if (g > kGePi) g = kGeTwoPi - g;
        SetCursorText(*window, u"D=%s (%s)  R=%s  A=%s  L=%s",
                      AngleText(s, DirectionToUser(s, GetAngle(first, point))), AngleText(s, g),
                      NumberText(s, tempArc->radius), sweep(), length());
        break;
    }
    case 23:
        window->DrawLine(dc, first, point);
        SetCursorText(*window, u"A=%s  L=%s", sweep(), length());
        break;
    case 30:
        window->DrawLine(dc, InputOf(*window).segmentEnd, point);
        centreMark();
        SetCursorText(*window, u"A=%s  L=%s", sweep(), length());
        break;
    default: return;
    }
    DrawTempEntity(*window, dc, tempArc);
}

void CCmd_ARC::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const int chosen = TrackModeMenu(*window, kArcModeKeys, 6, 101, mode);
    if (chosen == -2) {
        Exit();
    } else if (chosen >= 0 && chosen != mode) {
        mode = chosen;
        Start(0);
    }
}
