/*
 * Draws whole ellipses step by step in one of three modes, previewing on a hidden temporary
 * ellipse that turns into the drawn one when the run commits. Start picks the first step of the
 * mode, and OnPoint or OnText stores points, radii and rotation and moves on with GoTo. The last
 * step of each mode sets the temporary ellipse and calls Commit, which makes a fresh one and
 * restarts, or exits when only a single entity is wanted. OnMouseMove reshapes the same temporary
 * ellipse, so a commit must set the final values again rather than rely on the preview.
 */
#include "commands/draw/CCmd_ELLIPSE.h"

#include <cmath>
#include <string>

#include "base/win32/Win32Helpers.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "database/drawing/DrDrawing.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbEllipse.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"

namespace {

// Both tables are indexed by mode, so their order must follow the Mode enum.
constexpr const char16_t* kModeKeys[] = {u"ELL_MENU_AX", u"ELL_MENU_CEN", u"ELL_MENU_RECT"};
constexpr CCmd_ELLIPSE::Step kFirstStep[] = {CCmd_ELLIPSE::Step::AxisStart, CCmd_ELLIPSE::Step::Centre,
                                             CCmd_ELLIPSE::Step::Corner};

CGePoint Midpoint(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// A typed decimal number above 0.
bool PositiveValue(const char16_t* text, double& value) {
    double v = 0.0;
    // Written as a negated comparison so that a NaN is refused too; the caller's value stays
    // untouched on failure.
    if (!ParseTypedValue(text, v) || !(v > 0.0)) return false;
    value = v;
    return true;
}

}  // namespace

bool CCmd_ELLIPSE::Start(uint32_t startMode) {
    if (!CheckActiveLayer()) return false;
    // 1 to 3 select modes 0 to 2. Other values, such as the 0 passed by Restart, keep the current
    // mode.
    if (startMode >= 1 && startMode <= 3) mode = int32_t(startMode) - 1;
    // An ellipse still held from before a mode change, or just made by Commit, is reused instead
    // of adding a second one to the block.
    if (!tempEllipse) tempEllipse = static_cast<DrDbEllipse*>(HideTemp(NewEllipse(Context().GetBlock())));
    SetCommandTitle(*Window(), u"CMD_ELLIPSE", kModeKeys[mode]);
    GoTo(kFirstStep[mode]);
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_ELLIPSE::Finish() {
    DropTemp(*Window(), tempEllipse);
    SetConstruction(*Window(), false);
}

// In axis mode the two points are the ends of an axis, so ends (0,0) and (10,0) give centre (5,0);
// in the other modes the first point is used as it is.
CGePoint CCmd_ELLIPSE::Centre() const { return mode == kAxisEnd ? Midpoint(first, second) : first; }

bool CCmd_ELLIPSE::SetEllipse(const CGePoint& centre, double r1, double r2, double angle) {
    return tempEllipse && tempEllipse->Set(centre, r1, r2, angle, 0.0, 0.0);
}

void CCmd_ELLIPSE::Restart() {
    // The active layer may have been switched off meanwhile: a refused
    // restart ends the run rather than leaving it in a finished step.
    if (!Start(0)) Exit();
}

void CCmd_ELLIPSE::Commit() {
    CommitTempEntity(*Window(), tempEllipse);
    const CGePoint centre = tempEllipse->GetCenter();
    SetLastPoint(*Window(), &centre);
    // The block keeps the committed ellipse, so the pointer is cleared before the run can end;
    // otherwise Finish would drop it.
    tempEllipse = nullptr;
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    tempEllipse = static_cast<DrDbEllipse*>(HideTemp(NewEllipse(Context().GetBlock())));
    Restart();
}

bool CCmd_ELLIPSE::CommitWith(const CGePoint& centre, double r1, double r2, double angle) {
    // A refused ellipse commits nothing and leaves the run in its step, waiting for another point
    // or value.
    if (!SetEllipse(centre, r1, r2, angle)) return false;
    Commit();
    return true;
}

bool CCmd_ELLIPSE::SetInRectangle(const CGePoint& p) {
    // The absolute differences let the corners come in any order: (10,4) and (0,0) give centre
    // (5,2) and radii 5 and 2.
    return SetEllipse(Midpoint(first, p), std::fabs(p.x - first.x) / 2.0, std::fabs(p.y - first.y) / 2.0, 0.0);
}

void CCmd_ELLIPSE::OnText(const char16_t* text) {
    if (!tempEllipse) return;
    double value = 0.0;
    switch (StepAs<Step>()) {
    case Step::SecondAxis:
        // A typed point takes the same path as a click; only other text is read as the length of
        // the half axis.
        if (TypedPointAsClick(*this, text)) return;
        radius2 = ReadTypedNumber(text);
        if (radius2 > 0.0) CommitWith(Centre(), radius1, radius2, rotation);
        return;
    case Step::FirstRadius:
        if (PositiveValue(text, value)) {
            radius1 = value;
            // A typed radius has no direction, so the axis end is placed at angle 0: centre (2,3)
            // and radius 5 give (7,3).
            second = GetPolarPoint(first, 0.0, radius1);
            GoTo(Step::SecondRadius);
        }
        return;
    case Step::SecondRadius:
        if (PositiveValue(text, value)) {
            radius2 = value;
            third = GetPolarPoint(first, kGePi / 2.0, radius2);
            GoTo(Step::Rotation);
        }
        return;
    case Step::Rotation: {
        rotation = ParseTypedAngle(Context().GetDrawingSettings(), text);
        CommitWith(first, radius1, radius2, rotation);
        return;
    }
    default: TypedPointAsClick(*this, text); return;
    }
}

void CCmd_ELLIPSE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempEllipse) return;
    switch (StepAs<Step>()) {
    case Step::AxisStart:
    case Step::Centre:
    case Step::Corner:
        first = point;
        SetLastPoint(*Window(), &point);
        // Each mode's opening step leads to its own second step.
        GoTo(At(Step::AxisStart) ? Step::AxisEnd : At(Step::Centre) ? Step::FirstRadius : Step::OppositeCorner);
        return;
    case Step::AxisEnd: {
        second = point;
        const CGePoint centre = Centre();
        // The centre, not the clicked end, becomes the last point.
        SetLastPoint(*Window(), &centre);
        rotation = GetAngle(first, second);
        // The first axis is fully known here: ends (0,0) and (0,8) give a radius of 4 and a
        // rotation of a quarter turn.
        radius1 = PointDistance(first, second) / 2.0;
        GoTo(Step::SecondAxis);
        return;
    }
    case Step::SecondAxis:
        // Only the distance from the centre counts, not the direction: a click 3 across and 4 up
        // from it gives a half axis of 5.
        radius2 = PointDistance(Centre(), point);
        CommitWith(Centre(), radius1, radius2, rotation);
        return;
    case Step::FirstRadius:
        radius1 = PointDistance(first, point);
        second = GetPolarPoint(first, 0.0, radius1);
        GoTo(Step::SecondRadius);
        return;
    case Step::SecondRadius:
        radius2 = PointDistance(first, point);
        third = GetPolarPoint(first, kGePi / 2.0, radius2);
        GoTo(Step::Rotation);
        return;
    case Step::Rotation:
        rotation = GetAngle(first, point);
        CommitWith(first, radius1, radius2, rotation);
        return;
    case Step::OppositeCorner:
        rotation = 0.0;
        // With a refused rectangle, for instance one of no width, the step stays open for another
        // corner.
        if (SetInRectangle(point)) {
            radius1 = tempEllipse->a;
            radius2 = tempEllipse->b;
            Commit();
        }
        return;
    default: return;
    }
}

void CCmd_ELLIPSE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!tempEllipse) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    // Shows both half axes and their ratio b / a, so 10 and 4 read as 0.4.
    const auto radiiText = [&] {
        SetCursorText(*Window(), u"L1=%s  L2=%s  Ra=%s", NumberText(s, tempEllipse->a), NumberText(s, tempEllipse->b),
                      NumberText(s, tempEllipse->b / tempEllipse->a));
    };
    switch (StepAs<Step>()) {
    case Step::AxisStart:
        SetCursorText(*Window(), u"S: %s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    case Step::Centre: SetCursorText(*Window(), u"C: %s, %s", NumberText(s, point.x), NumberText(s, point.y)); return;
    case Step::Corner: SetCursorText(*Window(), u"P1: %s, %s", NumberText(s, point.x), NumberText(s, point.y)); return;
    case Step::AxisEnd:
        Context().Space().DrawLine(dc, first, point);
        SetCursorText(*Window(), u"E: %s, %s [ A=%s L=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                      AngleText(s, DirectionToUser(s, GetAngle(first, point))),
                      NumberText(s, PointDistance(first, point)));
        return;
    case Step::SecondAxis: {
        const CGePoint centre = Centre();
        // With the cursor on the centre the radius is 0 and the ellipse is refused, so nothing is
        // drawn for that move.
        if (!SetEllipse(centre, radius1, PointDistance(centre, point), rotation)) return;
        Context().Space().DrawLine(dc, first, second);
        Context().Space().DrawLine(dc, centre, point);
        radiiText();
        break;
    }
    case Step::FirstRadius:
        Context().Space().DrawLine(dc, first, point);
        Context().Space().DrawCross(dc, first, 2);
        SetCursorText(*Window(), u"L1=%s", NumberText(s, PointDistance(first, point)));
        return;
    case Step::SecondRadius: {
        const double d = PointDistance(first, point);
        // Drawn unrotated, as the rotation comes in the next step. The check also keeps the
        // division by radius1 below from meeting a zero.
        if (!SetEllipse(first, radius1, d, 0.0)) return;
        Context().Space().DrawLine(dc, first, second);
        Context().Space().DrawLine(dc, first, point);
        Context().Space().DrawCross(dc, first, 2);
        SetCursorText(*Window(), u"L2=%s  Ra=%s", NumberText(s, d), NumberText(s, d / radius1));
        break;
    }
    case Step::Rotation: {
        // The ellipse takes the plain angle; the conversion to the user's direction is for the
        // text alone.
        const double a = GetAngle(first, point);
        if (!SetEllipse(first, radius1, radius2, a)) return;
        Context().Space().DrawLine(dc, first, point);
        Context().Space().DrawCross(dc, first, 2);
        SetCursorText(*Window(), u"A=%s", AngleText(s, DirectionToUser(s, a)));
        break;
    }
    case Step::OppositeCorner: {
        if (!SetInRectangle(point)) return;
        Context().Space().DrawRect(dc, first.x, first.y, point.x, point.y);
        DrawCrossMarker(dc, Context().Space().ToPixel(tempEllipse->cx, tempEllipse->cy), 2);
        radiiText();
        break;
    }
    default: return;
    }
    // Reached only by the steps that break, which have set a valid ellipse; the others return
    // after their text and guide lines.
    DrawTempEntity(*Window(), dc, tempEllipse);
}

void CCmd_ELLIPSE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const int chosen = TrackModeMenu(*Window(), kModeKeys, 3, 101, mode);
    if (chosen == -2) {
        // The menu answers -2 for leaving the command; other negative values and the current mode
        // change nothing.
        Exit();
    } else if (chosen >= 0 && chosen != mode) {
        // Set before Restart, whose Start(0) keeps the mode and begins at its first step, giving
        // up the points taken so far.
        mode = chosen;
        Restart();
    }
}
