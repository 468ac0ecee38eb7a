/*
 * Draws line segments from clicks or typed input, previewing each on a hidden temporary line.
 * OnPoint fixes the start, then the end, commits the line and prepares the next one as the mode
 * demands. Each committed end and its angle are stored in the window's input state, from which
 * continue mode takes its start and direction.
 */
#include "commands/draw/CCmd_LINE.h"

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrWindowInput.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowView.h"

namespace {

// Tells a typed point from a bare length: "3,4" and "@5<30" hold a mark, "5" does not.
bool HasPointMarks(const char16_t* text) {
    for (; *text; ++text)
        if (*text == u',' || *text == u'<' || *text == u'@') return true;
    return false;
}

}  // namespace

bool CCmd_LINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    if (mode >= 1 && mode <= 3) lineMode = int32_t(mode) - 1;
    InputOf(*Window()).swallowClick = false;
    if (!tempLine) tempLine = static_cast<DrDbLine*>(HideTemp(NewLine(Context().GetBlock())));
    GoTo(Step::FirstPoint);
    SetCommandTitle(*Window(), u"CMD_LINE", lineMode == kSerial ? u"LINE_MENU_SERIAL" : u"LINE_MENU_SEPARATE");
    if (lineMode == kContinue && tempLine) {
        // Continue mode already has its start, so the run goes straight to the end point.
        firstPoint = InputOf(*Window()).segmentEnd;
        tempLine->SetStart(firstPoint);
        SetLastPoint(*Window(), &firstPoint);
        GoTo(Step::EndPoint);
    }
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_LINE::Finish() {
    // Only a temporary line that was never committed goes; committed
    // segments belong to the block.
    DropTemp(*Window(), tempLine);
    // Continuing lasts for one run; a later start that names no mode draws serially.
    if (lineMode == kContinue) lineMode = kSerial;
    SetConstruction(*Window(), false);
}

CGePoint CCmd_LINE::EndFor(const CGePoint& point) const {
    if (lineMode != kContinue) return point;
    // The point gives only the length: from (0,0) with a stored angle of 0, a click at (3,4) ends
    // the segment at (5,0).
    return GetPolarPoint(firstPoint, InputOf(*Window()).segmentAngle, PointDistance(firstPoint, point));
}

void CCmd_LINE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempLine) return;
    if (At(Step::FirstPoint)) {
        tempLine->SetStart(point);
        firstPoint = point;
        SetLastPoint(*Window(), &point);
        GoTo(Step::EndPoint);
        return;
    }
    if (!At(Step::EndPoint)) return;
    const CGePoint end = EndFor(point);
    tempLine->SetEnd(end);
    CommitTempEntity(*Window(), tempLine);
    SetSegmentEnd(*Window(), end, GetAngle(firstPoint, end));
    // The line now belongs to the block; the cleared pointer keeps Finish from dropping it.
    tempLine = nullptr;
    if (lineMode == kContinue || SingleEntity(*Window())) {
        Exit();
        return;
    }
    tempLine = static_cast<DrDbLine*>(HideTemp(NewLine(Context().GetBlock())));
    // Separate segments wait for a new first point. Serial ones stay in the end step and start at
    // the last end, so three clicks make two segments.
    if (lineMode == kSeparate) {
        GoTo(Step::FirstPoint);
    } else if (tempLine) {
        tempLine->SetStart(end);
        SetLastPoint(*Window(), &end);
        firstPoint = end;
    }
    Context().Invalidate();
}

void CCmd_LINE::OnText(const char16_t* text) {
    if (At(Step::EndPoint) && !HasPointMarks(text)) {
        // A bare length runs towards the cursor: from (0,0) with the cursor at (0,7), typing 3
        // gives the end (0,3). A length of 0 or below is ignored.
        const double length = ReadTypedNumber(text);
        if (length > 0.0)
            SimulatePoint(GetPolarPoint(firstPoint, GetAngle(firstPoint, Context().View().cursor), length));
        return;
    }
    TypedPointAsClick(*this, text);
}

void CCmd_LINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    if (At(Step::FirstPoint)) {
        SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (!At(Step::EndPoint) || !tempLine) return;
    // Uses the same end as a click would, so the preview matches what gets committed.
    const CGePoint end = EndFor(point);
    tempLine->SetEnd(end);
    Context().Space().DrawCross(dc, firstPoint, 2);
    SetCursorText(*Window(), u"%s, %s [ L=%s  A=%s ]", NumberText(s, end.x), NumberText(s, end.y),
                  NumberText(s, PointDistance(firstPoint, end)),
                  AngleText(s, DirectionToUser(s, GetAngle(firstPoint, end))));
    DrawTempEntity(*Window(), dc, tempLine);
}

void CCmd_LINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    const uint32_t chosen = TrackCommandMenu(*Window(), {{4, u"LINE_MENU_SERIAL", lineMode == kSerial},
                                                         {5, u"LINE_MENU_SEPARATE", lineMode == kSeparate},
                                                         {0, nullptr, false},
                                                         {1, u"CMD_MENU_EXIT", false}});
    if (chosen == 1) {
        Exit();
    } else if (chosen == 4 && lineMode != kSerial) {
        // Needs no restart: the current step and first point stay valid, and only what follows the
        // next segment changes.
        lineMode = kSerial;
        InputOf(*Window()).swallowClick = false;
    } else if (chosen == 5 && lineMode != kSeparate) {
        lineMode = kSeparate;
        InputOf(*Window()).swallowClick = false;
        // Returns to the first point, dropping the start taken over from the last segment; the
        // temporary line is reused and the 0 keeps the mode just set.
        Start(0);
    }
}
