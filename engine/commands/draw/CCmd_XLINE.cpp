/*
 * Runs an interactive command that places construction lines or rays one after another until it
 * ends. A hidden temporary line follows the pointer, and a click or typed text fixes its base or
 * direction. Commit then makes it permanent and puts a new temporary line in its place. The step
 * decides how input is read, and xlineMode decides which step a run starts at. The fields angle
 * and basePoint carry the geometry from one line to the next, because each new temporary line
 * starts without it.
 */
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
#include "view/CCoordSpace.h"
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

// Gives null for a unit outside 0 to 4; AskAngle then leaves the brackets of its prompt empty.
const char16_t* UnitKey(int32_t units) {
    static constexpr const char16_t* kKeys[] = {u"AUNIT_DEGREE", u"AUNIT_DMS", u"AUNIT_GRAD", u"AUNIT_RADIAN",
                                                u"AUNIT_SURVEY"};
    return units >= 0 && units <= 4 ? kKeys[units] : nullptr;
}

}  // namespace

double CCmd_XLINE::TypedAngle(const char16_t* text) const {
    return ParseTypedAngle(Context().GetDrawingSettings(), text);
}

// Serves both the first start and each restart from the popup. Modes 1 to 3 choose the line mode
// (3 gives kSeparate, which is 2), 4 and 5 only set the ray flag and start nothing, and 1000 or
// more sets the ray flag and keeps the line mode. Mode 0 matches none of these, so the popup can
// set the fields itself and call Start(0).
bool CCmd_XLINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    if (mode >= 1000) ray = mode != 1000 ? 1 : 0;
    if (mode == 4 || mode == 5) {
        ray = mode == 4 ? 1 : 0;
        return false;
    }
    if (mode >= 1 && mode <= 3) xlineMode = int32_t(mode) - 1;
    // TrackMenu leaves this flag set, so it is cleared here for the first click of a restarted run
    // to count.
    InputOf(*Window()).swallowClick = false;
    // A restart from the popup still holds its temporary line, and making another would leave the
    // old one hidden in the block.
    if (!tempXline) {
        tempXline = static_cast<DrDbXline*>(HideTemp(NewXline(Context().GetBlock())));
        if (tempXline) tempXline->SetRay(ray != 0);
    }
    switch (xlineMode) {
    case kAngle: GoTo(Step::AngledBase); break;
    case kSeparate: GoTo(Step::SeparateBase); break;
    default:
        GoTo(Step::BasePoint);
        RestoreCrossHair();
        break;
    }
    const char16_t* title = ray ? u"CMD_RAY" : u"CMD_XLINE";
    // The fixed angle is known before any click, so the temporary line gets it now and the title
    // shows it in the user's units and direction.
    if (xlineMode == kAngle) {
        if (tempXline) tempXline->SetAngle(angle);
        const DrDrawingSettings& s = TextSettings(*Window());
        const std::u16string mode = std::u16string(LangTable().GetText(ModeKey(xlineMode))) + u' ' +
                                    AngleText(s, DirectionToUser(s, angle));
        SetCommandTitle(*Window(), title, mode.c_str());
        HideCrossHair();
    } else {
        SetCommandTitle(*Window(), title, ModeKey(xlineMode));
    }
    // No line has been placed in this run yet, so a typed number has no line to be offset from.
    firstPending = 1;
    SetConstruction(*Window(), true);
    return true;
}

// The temporary line that was never placed is dropped while the block's events are still
// suppressed; only then is the flag cleared.
void CCmd_XLINE::Finish() {
    RestoreCrossHair();
    DropTemp(*Window(), tempXline);
    SetConstruction(*Window(), false);
}

// A false result means there is no temporary line to go on with, so callers touch tempXline only
// after true. The new line has neither base nor angle from the old one; the caller sets what its
// mode keeps.
bool CCmd_XLINE::Commit() {
    if (!tempXline) return false;
    CommitTempEntity(*Window(), tempXline);
    // Reads the committed line, so it has to come before the pointer is cleared.
    SetSegmentEnd(*Window(), tempXline->GetBasePoint(), tempXline->angle);
    // The line now belongs to the drawing. Clearing the pointer before Exit keeps the DropTemp in
    // Finish from taking it out of the block again.
    tempXline = nullptr;
    if (SingleEntity(*Window())) {
        Exit();
        return false;
    }
    tempXline = static_cast<DrDbXline*>(HideTemp(NewXline(Context().GetBlock())));
    if (!tempXline) return false;
    tempXline->SetRay(ray != 0);
    firstPending = 1;
    return true;
}

void CCmd_XLINE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempXline) return;
    switch (StepAs<Step>()) {
    case Step::BasePoint:
    case Step::SeparateBase:
        tempXline->SetBasePoint(point);
        basePoint = point;
        SetLastPoint(*Window(), &point);
        GoTo(At(Step::BasePoint) ? Step::Direction : Step::SeparateDirection);
        HideCrossHair();
        break;
    // The step does not change, so each further click adds another line through the same base
    // point.
    case Step::Direction:
        angle = GetAngle(basePoint, point);
        tempXline->SetAngle(angle);
        if (Commit()) tempXline->SetBasePoint(basePoint);
        break;
    case Step::AngledBase:
        basePoint = point;
        tempXline->SetBasePoint(point);
        tempXline->SetAngle(angle);
        // Commit sets firstPending back to 1. Clearing it afterwards lets the next typed number
        // count as an offset from the line just placed.
        if (Commit()) {
            tempXline->SetAngle(angle);
            firstPending = 0;
        }
        break;
    case Step::SeparateDirection:
        angle = GetAngle(basePoint, point);
        tempXline->SetAngle(angle);
        Commit();
        GoTo(Step::SeparateBase);
        RestoreCrossHair();
        break;
    default: break;
    }
}

void CCmd_XLINE::OnText(const char16_t* text) {
    if (!tempXline) return;
    if (At(Step::Direction)) {
        // A typed point is tried first, and only text that is no point is read as an angle.
        if (TypedPointAsClick(*this, text)) return;
        angle = TypedAngle(text);
        tempXline->SetAngle(angle);
        if (Commit()) tempXline->SetBasePoint(basePoint);
        return;
    }
    if (At(Step::AngledBase) && firstPending == 0) {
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
    if (At(Step::SeparateDirection)) {
        angle = TypedAngle(text);
        tempXline->SetAngle(angle);
        Commit();
        GoTo(Step::SeparateBase);
        RestoreCrossHair();
        return;
    }
    // In the remaining steps text can only be a point; other text is ignored.
    TypedPointAsClick(*this, text);
}

void CCmd_XLINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    if (At(Step::BasePoint) || At(Step::SeparateBase)) {
        SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (!tempXline) return;
    if (At(Step::Direction) || At(Step::SeparateDirection)) {
        // The field itself follows the pointer, so the angle dialog opens with the direction last
        // shown here.
        angle = GetAngle(basePoint, point);
        tempXline->SetAngle(angle);
        Context().Space().DrawCross(dc, basePoint, 2);
        SetCursorText(*Window(), u"A=%s", AngleText(s, DirectionToUser(s, angle)));
    } else if (At(Step::AngledBase)) {
        // Only the temporary line moves. The basePoint field stays on the last placed line, from
        // which D and typed offsets are measured.
        tempXline->SetBasePoint(point);
        if (firstPending) {
            SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        } else {
            Context().Space().DrawCross(dc, basePoint, 2);
            Context().Space().DrawLine(dc, basePoint, point);
            // The distance 100 only yields a second point to define the line through basePoint;
            // its length does not affect D.
            const CGePoint ahead = GetPolarPoint(basePoint, angle, 100.0);
            const CGeLine line{basePoint.x, basePoint.y, ahead.x, ahead.y};
            SetCursorText(*Window(), u"%s, %s  D=%s", NumberText(s, point.x), NumberText(s, point.y),
                          NumberText(s, line.SignedDistance(point)));
        }
    } else {
        return;
    }
    DrawTempEntity(*Window(), dc, tempXline);
    // With the normal crosshair hidden, a small cross marks the pointer instead.
    if (IsCrossHairHidden()) Context().Space().DrawCrossAt(dc, point.x, point.y, 2 * SelSettings().pickBoxSize);
}

// Asks again until the angle lies strictly between minus and plus one full turn, or the dialog is
// cancelled. On cancel the old angle stays, and the caller leaves the mode alone.
bool CCmd_XLINE::AskAngle() {
    const DrDrawingSettings& s = TextSettings(*Window());
    std::u16string prompt = std::u16string(LangTable().GetText(u"XLINE_ANG_PROMPT")) + u" (";
    if (const char16_t* unit = UnitKey(s.angularUnits)) prompt += LangTable().GetText(unit);
    prompt += u")";
    char16_t text[kAngleBoxCapacity] = {};
    // The copy writes no terminator. The zeroed buffer and the limit of one less than its capacity
    // supply it.
    AngleText(s, DirectionToUser(s, angle)).copy(text, kAngleBoxCapacity - 1);
    bool confirmed = false;
    while (RunInputDialog(Context().Hwnd(), {Context().View().cursorPx, Context().View().cursorPy},
                          LangTable().GetText(u"CMD_XLINE"), prompt.c_str(), text, kAngleBoxCapacity)) {
        const double value = TypedAngle(text);
        if (value > -kGeTwoPi && value < kGeTwoPi) {
            angle = value;
            confirmed = true;
            break;
        }
        Context().MessageBox(LangTable().GetText(u"INVALID_VALUE"), os::MB_OK | os::MB_ICONEXCLAMATION);
    }
    Context().Invalidate();
    Context().TakeFocus();
    return confirmed;
}

// The item ids are local to this popup and are not the mode numbers of Start: item 4 is base mode,
// while Start(4) would only set the ray flag. With single entity on, separate mode is not offered,
// since the run ends after one line.
void CCmd_XLINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool single = SingleEntity(*Window());
    uint32_t chosen;
    if (single)
        chosen = TrackCommandMenu(*Window(), {{4, u"XLINE_MENU_BASE", xlineMode == kBase},
                                              {6, u"XLINE_MENU_ANG", xlineMode == kAngle},
                                              {0, nullptr, false},
                                              {8, u"XLINE_MENU_RAY", ray != 0},
                                              {0, nullptr, false},
                                              {1, u"CMD_MENU_EXIT", false}});
    else
        chosen = TrackCommandMenu(*Window(), {{4, u"XLINE_MENU_BASE", xlineMode == kBase},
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
        // Start passes the ray flag only to a line it creates, so the one already held is switched
        // here.
        if (tempXline) tempXline->SetRay(ray != 0);
        Start(0);
        break;
    default: break;
    }
}
