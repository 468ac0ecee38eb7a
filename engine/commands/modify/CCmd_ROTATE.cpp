/*
 * Carries out four edits of the selection: rotate, scale, mirror and align. Start gives up when
 * RequireSelection fails, GoTo records the step, OnPoint stores a point or finishes the edit, and
 * OnText takes a typed point or, where the step allows it, an angle or a factor. ROTATE, SCALE and
 * MIRROR build their transform with one helper both for the preview in OnMouseMove and for the
 * final edit, so what is drawn matches what is applied. ALIGN shows no preview and makes no
 * copies.
 */
#include "commands/modify/CCmd_ROTATE.h"

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrSelTransform.h"
#include "commands/modify/DrModifyCommand.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "edit/selection/DrSelTransform.h"
#include "edit/selection/DrSelection.h"
#include "geometry/GeAngle.h"
#include "database/undo/DrUndoList.h"
#include "view/CCoordSpace.h"

namespace {

// Indexed by alignMode - 1, so the order has to match the mode numbers handed to SelAlign: mode 3,
// for example, shows ALIGN_TOP.
constexpr const char16_t* kAlignKeys[] = {u"ALIGN_LEFT",   u"ALIGN_RIGHT", u"ALIGN_TOP", u"ALIGN_BOTTOM",
                                          u"ALIGN_CENTER", u"ALIGN_CENX",  u"ALIGN_CENY"};

// format must hold two %s places, x first and then y, because both coordinates are passed as
// finished texts.
void SetPointText(DrWindow& w, const char16_t* format, const CGePoint& p) {
    const DrDrawingSettings& s = TextSettings(w);
    SetCursorText(w, format, NumberText(s, p.x), NumberText(s, p.y));
}

// The end of an in-place transform: with copy the command stays for more.
void EndTransform(CBaseCmd& cmd, bool copy) {
    // The step and the stored points are left alone when copying, so the next click makes a
    // further copy from the same base.
    if (copy)
        cmd.Context().Invalidate();
    else
        cmd.Exit();
}

}  // namespace

// ---- ROTATE ----

bool CCmd_ROTATE::Start(uint32_t mode) {
    if (!RequireSelection(*this)) return false;
    GoTo(Step::Centre);
    // Mode 1 gives kCentreAngle (0) and mode 2 gives kCentrePoints (1). Any other value keeps the
    // current mode, which the restart from the menu depends on.
    if (mode == 1 || mode == 2) rotateMode = int32_t(mode) - 1;
    SetCommandTitle(*Window(), u"CMD_ROTATE", rotateMode == kCentreAngle ? u"ROTATE_MODE_CA" : u"ROTATE_MODE_CPP");
    return true;
}

void CCmd_ROTATE::RotateBy(double angle, bool copy) {
    TransformSelection(*Window(), RotatePreview(centre, angle), copy);
    Context().ApplyBlockSettings();
    EndTransform(*this, copy);
}

void CCmd_ROTATE::OnPoint(const CGePoint& point, os::Point, bool shift, bool ctrl) {
    switch (StepAs<Step>()) {
    case Step::Centre:
        centre = point;
        SetLastPoint(*Window(), &centre);
        Context().ShowBackBuffer();
        // The centre is common to both modes. After it, kCentreAngle needs one more point and
        // kCentrePoints needs two.
        GoTo(rotateMode == kCentrePoints ? Step::RefPoint : Step::Angle);
        break;
    // The direction from the centre to the click is itself the angle, so a click straight along
    // the zero direction turns nothing.
    case Step::Angle: RotateBy(GetAngle(centre, point), shift || ctrl); break;
    case Step::RefPoint:
        refPoint = point;
        GoTo(Step::SecondPoint);
        Context().ShowBackBuffer();
        break;
    // The turn is measured about the centre from refPoint to the click, so the distances of the
    // two points from the centre do not matter.
    case Step::SecondPoint: RotateBy(GetSweepAngle(refPoint, centre, point), shift || ctrl); break;
    default: break;
    }
}

void CCmd_ROTATE::OnText(const char16_t* text) {
    if (!At(Step::Angle)) {
        TypedPointAsClick(*this, text);
        return;
    }
    // Text carries no Shift or Ctrl state, so a typed angle transforms the selection itself and
    // ends the command. At the other steps text is read as a point.
    RotateBy(ParseTypedAngle(Context().GetDrawingSettings(), text), false);
}

void CCmd_ROTATE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    switch (StepAs<Step>()) {
    case Step::Centre: SetPointText(*Window(), u"C: %s, %s", point); break;
    case Step::Angle: {
        const double a = GetAngle(centre, point);
        // A zero turn would draw the preview exactly over the selection, so nothing is shown for
        // it.
        if (a == 0.0) break;
        Context().Space().DrawLine(dc, centre, point);
        Context().Space().DrawCross(dc, centre, 2);
        DrawTransformPreview(*Window(), dc, RotatePreview(centre, a));
        // RotationToUser serves the displayed text only; the preview and the final rotation use
        // the unconverted a.
        SetCursorText(*Window(), u"A=%s", AngleText(s, RotationToUser(s, a)));
        break;
    }
    case Step::RefPoint:
        Context().Space().DrawLine(dc, centre, point);
        Context().Space().DrawCross(dc, centre, 2);
        SetPointText(*Window(), u"1: %s, %s", point);
        break;
    case Step::SecondPoint: {
        const double a = GetSweepAngle(refPoint, centre, point);
        if (a == 0.0) break;
        Context().Space().DrawLine(dc, centre, refPoint);
        Context().Space().DrawLine(dc, centre, point);
        Context().Space().DrawCross(dc, centre, 2);
        DrawTransformPreview(*Window(), dc, RotatePreview(centre, a));
        SetCursorText(*Window(), u"2: %s, %s [ A=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                      AngleText(s, RotationToUser(s, a)));
        break;
    }
    default: break;
    }
}

void CCmd_ROTATE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen = TrackMenuKeepingClick(*Window(), {{6, u"ROTATE_MODE_CA", rotateMode == kCentreAngle},
                                                              {7, u"ROTATE_MODE_CPP", rotateMode == kCentrePoints},
                                                              {0, nullptr, false},
                                                              {1, u"CMD_MENU_EXIT", false}});
    if (chosen == 1) {
        Exit();
    } else if ((chosen == 6 || chosen == 7) && int32_t(chosen) - 6 != rotateMode) {
        // Ids 6 and 7 map to modes 0 and 1. Start(0) keeps the mode just set and returns to the
        // centre step, since the two modes go through different steps. Choosing the current mode
        // again does not restart the run.
        rotateMode = int32_t(chosen) - 6;
        Start(0);
    }
}

// ---- SCALE ----

bool CCmd_SCALE::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    GoTo(Step::BasePoint);
    SetCommandTitle(*Window(), u"CMD_SCALE");
    return true;
}

// Clicked and typed factors meet here. The base point is the fixed point of the scaling, so it
// must be set before this is called.
void CCmd_SCALE::ScaleBy(double factor, bool copy) {
    TransformSelection(*Window(), ScalePreview(basePoint, factor), copy);
    Context().ApplyBlockSettings();
    EndTransform(*this, copy);
}

void CCmd_SCALE::OnPoint(const CGePoint& point, os::Point, bool shift, bool ctrl) {
    if (At(Step::BasePoint)) {
        basePoint = point;
        SetLastPoint(*Window(), &basePoint);
        Context().ShowBackBuffer();
        GoTo(Step::RefPoint);
    } else if (At(Step::RefPoint)) {
        // A reference point on the base point gives no factor: it is ignored.
        if (PointDistance(basePoint, point) == 0.0) return;
        refPoint = point;
        // Stored once so that later clicks, including those that make copies, are measured against
        // the same length. The check above keeps it from being zero, which matters because it is a
        // divisor.
        refLength = PointDistance(basePoint, refPoint);
        GoTo(Step::SecondPoint);
    } else if (At(Step::SecondPoint) && refLength > 0.0) {
        // With the base at (0,0) and the reference at (4,0), refLength is 4, and a second point at
        // (0,6) gives 6 / 4 = 1.5. The direction of the click plays no part.
        const double f = PointDistance(basePoint, point) / refLength;
        // A second point on the base point gives 0, which would collapse the selection; it is
        // ignored and the step stays.
        if (f > 0.0) ScaleBy(f, shift || ctrl);
    }
}

void CCmd_SCALE::OnText(const char16_t* text) {
    if (At(Step::BasePoint)) {
        TypedPointAsClick(*this, text);
        return;
    }
    const double f = ReadTypedNumber(text);
    // A typed factor needs no reference length, so it is accepted at both steps after the base
    // point. The comparison turns away zero, negative numbers and NaN.
    if ((At(Step::RefPoint) || At(Step::SecondPoint)) && f > 0.0) ScaleBy(f, false);
}

void CCmd_SCALE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    if (At(Step::BasePoint)) {
        SetPointText(*Window(), u"B: %s, %s", point);
    } else if (At(Step::RefPoint)) {
        Context().Space().DrawLine(dc, basePoint, point);
        Context().Space().DrawCross(dc, basePoint, 2);
        SetPointText(*Window(), u"1: %s, %s", point);
    } else if (At(Step::SecondPoint)) {
        Context().Space().DrawLine(dc, basePoint, refPoint);
        Context().Space().DrawCross(dc, basePoint, 2);
        Context().Space().DrawCross(dc, refPoint, 2);
        const double d = PointDistance(basePoint, point);
        // The same conditions under which OnPoint refuses a click also suppress the preview and
        // the factor text; the reference line stays drawn.
        if (d == 0.0 || !(refLength > 0.0)) return;
        const double f = d / refLength;
        DrawTransformPreview(*Window(), dc, ScalePreview(basePoint, f));
        Context().Space().DrawLine(dc, basePoint, point);
        SetCursorText(*Window(), u"2: %s, %s [ S=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                      NumberText(s, f));
    }
}

// ---- MIRROR ----

bool CCmd_MIRROR::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    GoTo(Step::FirstPoint);
    SetCommandTitle(*Window(), u"CMD_MIRROR");
    return true;
}

void CCmd_MIRROR::OnPoint(const CGePoint& point, os::Point, bool shift, bool ctrl) {
    if (At(Step::FirstPoint)) {
        firstPoint = point;
        SetLastPoint(*Window(), &firstPoint);
        Context().ShowBackBuffer();
        GoTo(Step::SecondPoint);
    } else if (At(Step::SecondPoint)) {
        // The block settings are not reloaded after a mirror.
        const bool copy = shift || ctrl;
        // The two points only fix the mirror line, so how far apart they are has no effect on the
        // result.
        TransformSelection(*Window(), MirrorPreview(firstPoint, point), copy);
        EndTransform(*this, copy);
    }
}

void CCmd_MIRROR::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_MIRROR::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (At(Step::FirstPoint)) {
        SetPointText(*Window(), u"1: %s, %s", point);
    } else if (At(Step::SecondPoint)) {
        DrawTransformPreview(*Window(), dc, MirrorPreview(firstPoint, point));
        Context().Space().DrawCross(dc, firstPoint, 2);
        // The mirror line has no ends, so it is drawn from a point and a direction instead of as a
        // segment between the two points.
        Context().Space().DrawXline(dc, firstPoint, GetAngle(firstPoint, point), false);
        SetPointText(*Window(), u"2: %s, %s", point);
    }
}

// ---- ALIGN ----

bool CCmd_ALIGN::Start(uint32_t mode) {
    // Stored before the selection is checked, so the mode is kept even when Start returns false.
    // The range check keeps alignMode - 1 within the seven entries of kAlignKeys.
    if (mode >= 1 && mode <= 7) alignMode = int32_t(mode);
    if (!RequireSelection(*this)) return false;
    GoTo(Step::Point);
    SetCommandTitle(*Window(), u"CMD_ALIGN", kAlignKeys[alignMode - 1]);
    return true;
}

void CCmd_ALIGN::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    DrDbBlock* block = Context().GetBlock();
    if (!block) return;
    {
        // The alignment and the grip rebuild share one undo group, which closes at the end of this
        // block, before the settings are applied and the selection is dropped.
        DrUndoGroupScope group(Context().GetDrawing());
        SelAlign(*block, alignMode, point);
        RebuildGrips(*block);
    }
    Context().ApplyBlockSettings();
    UnselectAll(*block);
    Exit();
}

void CCmd_ALIGN::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_ALIGN::OnMouseMove(os::HDC, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    SetPointText(*Window(), u"%s, %s", point);
}

void CCmd_ALIGN::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen = TrackMenuKeepingClick(*Window(), {{3, kAlignKeys[0], alignMode == 1},
                                                              {4, kAlignKeys[1], alignMode == 2},
                                                              {5, kAlignKeys[2], alignMode == 3},
                                                              {6, kAlignKeys[3], alignMode == 4},
                                                              {7, kAlignKeys[4], alignMode == 5},
                                                              {8, kAlignKeys[5], alignMode == 6},
                                                              {9, kAlignKeys[6], alignMode == 7},
                                                              {0, nullptr, false},
                                                              {1, u"CMD_MENU_EXIT", false}});
    if (chosen == 1) {
        Exit();
    } else if (chosen >= 3 && chosen <= 9 && int32_t(chosen) - 2 != alignMode) {
        // The menu ids are the modes shifted by 2, which leaves id 1 free for exit: id 5 gives
        // mode 3, ALIGN_TOP. Start(0) lies outside 1 to 7 and so keeps the new mode.
        alignMode = int32_t(chosen) - 2;
        Start(0);
    }
}
