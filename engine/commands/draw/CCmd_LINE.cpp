#include "commands/draw/CCmd_LINE.h"

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrWindowInput.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "geometry/GeAngle.h"
#include "view/DrWindow.h"
#include "view/DrWindowView.h"

namespace {

bool HasPointMarks(const char16_t* text) {
    for (; *text; ++text)
        if (*text == u',' || *text == u'<' || *text == u'@') return true;
    return false;
}

}  // namespace

bool CCmd_LINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    if (mode >= 1 && mode <= 3) lineMode = int32_t(mode) - 1;
    InputOf(*window).swallowClick = false;
    if (!tempLine) tempLine = static_cast<DrDbLine*>(HideTemp(NewLine(window->GetBlock())));
    step = 1;
    SetCommandTitle(*window, u"CMD_LINE", lineMode == kSerial ? u"LINE_MENU_SERIAL" : u"LINE_MENU_SEPARATE");
    if (lineMode == kContinue && tempLine) {
        firstPoint = InputOf(*window).segmentEnd;
        tempLine->SetStart(firstPoint);
        SetLastPoint(*window, &firstPoint);
        step = 2;
    }
    SetConstruction(*window, true);
    return true;
}

void CCmd_LINE::Finish() {
    // Only a temporary line that was never committed goes; committed
    // segments belong to the block.
    DropTemp(*window, tempLine);
    if (lineMode == kContinue) lineMode = kSerial;
    SetConstruction(*window, false);
}

CGePoint CCmd_LINE::EndFor(const CGePoint& point) const {
    if (lineMode != kContinue) return point;
    return GetPolarPoint(firstPoint, InputOf(*window).segmentAngle, PointDistance(firstPoint, point));
}

void CCmd_LINE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempLine) return;
    if (step == 1) {
        tempLine->SetStart(point);
        firstPoint = point;
        SetLastPoint(*window, &point);
        step = 2;
        return;
    }
    if (step != 2) return;
    const CGePoint end = EndFor(point);
    tempLine->SetEnd(end);
    CommitTempEntity(*window, tempLine);
    SetSegmentEnd(*window, end, GetAngle(firstPoint, end));
    tempLine = nullptr;
    if (lineMode == kContinue || SingleEntity(*window)) {
        Exit();
        return;
    }
    tempLine = static_cast<DrDbLine*>(HideTemp(NewLine(window->GetBlock())));
    if (lineMode == kSeparate) {
        step = 1;
    } else if (tempLine) {
        tempLine->SetStart(end);
        SetLastPoint(*window, &end);
        firstPoint = end;
    }
    window->Invalidate();
}

void CCmd_LINE::OnText(const char16_t* text) {
    if (step == 2 && !HasPointMarks(text)) {
        const double length = ReadTypedNumber(text);
        if (length > 0.0) SimulatePoint(GetPolarPoint(firstPoint, GetAngle(firstPoint, window->View().cursor), length));
        return;
    }
    TypedPointAsClick(*this, text);
}

void CCmd_LINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*window);
    if (step == 1) {
        SetCursorText(*window, u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (step != 2 || !tempLine) return;
    const CGePoint end = EndFor(point);
    tempLine->SetEnd(end);
    window->DrawCross(dc, firstPoint, 2);
    SetCursorText(*window, u"%s, %s [ L=%s  A=%s ]", NumberText(s, end.x), NumberText(s, end.y),
                  NumberText(s, PointDistance(firstPoint, end)), AngleText(s, DirectionToUser(s, GetAngle(firstPoint, end))));
    DrawTempEntity(*window, dc, tempLine);
}

void CCmd_LINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    const uint32_t chosen = TrackCommandMenu(*window, {{4, u"LINE_MENU_SERIAL", lineMode == kSerial},
                                                       {5, u"LINE_MENU_SEPARATE", lineMode == kSeparate},
                                                       {0, nullptr, false},
                                                       {1, u"CMD_MENU_EXIT", false}});
    if (chosen == 1) {
        Exit();
    } else if (chosen == 4 && lineMode != kSerial) {
        lineMode = kSerial;
        InputOf(*window).swallowClick = false;
    } else if (chosen == 5 && lineMode != kSeparate) {
        lineMode = kSeparate;
        InputOf(*window).swallowClick = false;
        Start(0);
    }
}
