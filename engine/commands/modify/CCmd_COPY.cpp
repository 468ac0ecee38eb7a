/*
 * Copies the selection by move, rotate, scale or mirror, or as a rectangular or polar array. In
 * the four transform modes OnPoint stores a base and, if needed, a reference point until the
 * target click builds a transform for MakeCopies; OnMouseMove previews the same transform and
 * OnText takes typed values instead of clicks. In the array modes a dialog edits the array record:
 * a pick answer leads to one step, OnArrayPoint writes the picked value into the record, and Start
 * with kArrayReentry opens the dialog again. The frame filled by Start is used by the array
 * previews.
 */
#include "commands/modify/CCmd_COPY.h"

#include <cmath>

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrSelTransform.h"
#include "commands/input/DrWindowInput.h"
#include "commands/modify/CCmd_MOVE.h"
#include "commands/modify/DrModifyCommand.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "edit/selection/DrSelection.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"
#include "database/undo/DrUndoList.h"
#include "view/CCoordSpace.h"

namespace {

// Indexed by copyMode. Start's modes and the menu ids are one higher, so 5 means index 4, the
// rectangular array. kFirstSteps follows the same order but has entries for the first four modes
// alone.
constexpr const char16_t* kModeKeys[] = {u"COPY_MOVE",   u"COPY_ROTATE",  u"COPY_SCALE",
                                         u"COPY_MIRROR", u"COPY_ARRRECT", u"COPY_ARRCIRC"};

using Step = CCmd_COPY::Step;

// The first step of each transform mode.
constexpr Step kFirstSteps[] = {Step::MoveBase, Step::RotateCentre, Step::ScaleBase, Step::MirrorFirst};

// The polar array dialog's picks, answers 103 to 106.
constexpr Step kPolarPicks[] = {Step::ArrayObjectPoint, Step::ArrayCentre, Step::ArrayFillAngle, Step::ArrayItemAngle};

bool IsArrayStep(Step s) {
    return s == Step::ArraySpacing || s == Step::ArrayGridAngle || s == Step::ArrayObjectPoint ||
           s == Step::ArrayCentre || s == Step::ArrayFillAngle || s == Step::ArrayItemAngle;
}

// The reference step that follows the base point of a rotate, scale or
// mirror copy.
Step AfterBase(Step s) {
    // Anything other than the rotate and scale base falls through to the mirror step, so call this
    // with the three base steps only.
    return s == Step::RotateCentre ? Step::RotateRef : s == Step::ScaleBase ? Step::ScaleRef : Step::MirrorSecond;
}

// An internal angle measured as the user reads it, not normalised.
double AngleFromBase(const DrDrawingSettings& s, double a) {
    // With a base of 0.5, an angle of 2.0 gives -1.5 in direction 1 and 1.5 otherwise.
    return s.angleDirection == 1 ? s.angleBase - a : a - s.angleBase;
}

}  // namespace

bool CCmd_COPY::Start(uint32_t mode) {
    // Coming back from a pick must skip the setup below, which would overwrite the picked base
    // point with the centre of the selection.
    if (mode == kArrayReentry) return RunArrayDialog();
    if (!RequireSelection(*this)) return false;
    // Modes outside 1 to 6 keep the current copyMode. OnRButton relies on this when it sets
    // copyMode itself and calls Start(0).
    if (mode >= 1 && mode <= 6) copyMode = int32_t(mode) - 1;
    InputOf(*Window()).swallowClick = false;
    GoTo(Step::MoveBase);
    SetCommandTitle(*Window(), u"CMD_COPY", kModeKeys[copyMode]);
    CGeRect r;
    GetSelBounds(*Context().GetBlock(), r);
    // The corners go round the box from the lower left by way of the upper left, so neighbours in
    // the array share an edge.
    frame.corners[0] = {r.xmin, r.ymin};
    frame.corners[1] = {r.xmin, r.ymax};
    frame.corners[2] = {r.xmax, r.ymax};
    frame.corners[3] = {r.xmax, r.ymin};
    frame.centre = {(r.xmin + r.xmax) / 2.0, (r.ymin + r.ymax) / 2.0};
    // The array's base point starts at the centre of the selection: bounds from (0,0) to (4,2)
    // give (2,1).
    array.basePoint = frame.centre;
    // The array modes must leave here, because kFirstSteps has no entry for them and the index
    // below would run past its end.
    if (copyMode == kRectArray || copyMode == kPolarArray) return RunArrayDialog();
    GoTo(kFirstSteps[copyMode]);
    return true;
}

bool CCmd_COPY::RunArrayDialog() {
    // Read once at the top, because Finish sets copyMode back to move and the choice of the next
    // step below still needs the mode of this dialog.
    const bool rect = copyMode == kRectArray;
    const int32_t answer = rect ? RunRectArrayDialog(Window(), &array) : RunPolarArrayDialog(Window(), &array);
    if (answer == 1) {
        if (DrDbBlock* block = Context().GetBlock()) {
            // The record itself is normalised, so the dialog's values are brought into the form
            // CopyPolarArray receives.
            if (!rect) NormalizePolarArray(array);
            // The group stays open until the copies are made and the grips rebuilt.
            DrUndoGroupScope group(Context().GetDrawing());
            if (rect)
                CopyRectArray(*block, array);
            else
                CopyPolarArray(*block, array);
            RebuildGrips(*block);
        }
        // Exit is called here and not left to the false result, because OnArrayPoint calls Start
        // without looking at what it returns.
        Exit();
    } else if (answer == 2) {
        Exit();
    }
    Context().Invalidate();
    Context().TakeFocus();
    // The pick answers depend on the dialog: 101 and 102 belong to the rectangular array, 103 to
    // 106 index kPolarPicks. Answer 104, for example, gives index 1, the centre. Everything else
    // means no pick and returns false.
    const Step next = rect ? (answer == 101   ? Step::ArraySpacing
                              : answer == 102 ? Step::ArrayGridAngle
                                              : Step::None)
                           : (answer >= 103 && answer <= 106 ? kPolarPicks[answer - 103] : Step::None);
    if (next == Step::None) return false;
    GoTo(next);
    return true;
}

void CCmd_COPY::Finish() {
    // An array mode is not kept for a later run: a start without a mode then begins with a move
    // copy and does not open the dialog at once.
    if (copyMode == kRectArray || copyMode == kPolarArray) copyMode = kMove;
}

void CCmd_COPY::MakeCopies(const DrSelTransform& transform) {
    // The step is left unchanged, so after a target click the next click makes another copy from
    // the same base point.
    TransformSelection(*Window(), transform, true);
    Context().ApplyBlockSettings();
    Context().Invalidate();
}

void CCmd_COPY::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (IsArrayStep(StepAs<Step>())) {
        OnArrayPoint(point);
        return;
    }
    switch (StepAs<Step>()) {
    case Step::MoveBase:
        basePoint = point;
        SetLastPoint(*Window(), &basePoint);
        GoTo(Step::MoveTarget);
        break;
    // The displacement runs from base to click: base (1,1) and click (4,3) give (3,2).
    case Step::MoveTarget: MakeCopies(MovePreview({point.x - basePoint.x, point.y - basePoint.y})); break;
    case Step::RotateCentre:
    case Step::ScaleBase:
    case Step::MirrorFirst:
        basePoint = point;
        SetLastPoint(*Window(), &basePoint);
        Context().ShowBackBuffer();
        // The next step is worked out from the current one, so AfterBase has to be evaluated
        // before GoTo changes it.
        GoTo(AfterBase(StepAs<Step>()));
        break;
    case Step::RotateRef:
        refPoint = point;
        GoTo(Step::RotateTarget);
        Context().ShowBackBuffer();
        break;
    case Step::RotateTarget: MakeCopies(RotatePreview(basePoint, GetSweepAngle(refPoint, basePoint, point))); break;
    case Step::ScaleRef:
        // A reference point on the base point gives no factor: it is ignored.
        if (PointDistance(basePoint, point) == 0.0) break;
        refPoint = point;
        refLength = PointDistance(basePoint, refPoint);
        GoTo(Step::ScaleTarget);
        break;
    case Step::ScaleTarget: {
        // Guards the division below; the negated form rejects NaN as well as 0.
        if (!(refLength > 0.0)) break;
        const double f = PointDistance(basePoint, point) / refLength;
        // A click on the base point gives factor 0 and makes no copy. With a reference length of
        // 2, a click 5 units away scales by 2.5.
        if (f > 0.0) MakeCopies(ScalePreview(basePoint, f));
        break;
    }
    case Step::MirrorSecond: MakeCopies(MirrorPreview(basePoint, point)); break;
    default: break;
    }
}

void CCmd_COPY::OnText(const char16_t* text) {
    // Relative text typed before a base point is the whole displacement: the copy is made at once
    // and the step stays at MoveBase, so another displacement can follow.
    if (At(Step::MoveBase) && IsRelativeText(text)) {
        CGePoint p;
        if (!ParseTypedPoint(*Window(), text, p, true, false)) return;
        basePoint = {};
        MakeCopies(MovePreview(p));
        return;
    }
    // A typed angle, like a typed factor below, takes the place of both the reference and the
    // target click.
    if (At(Step::RotateRef)) {
        MakeCopies(RotatePreview(basePoint, ParseTypedAngle(Context().GetDrawingSettings(), text)));
        return;
    }
    if (At(Step::ScaleRef)) {
        const double f = ReadTypedNumber(text);
        if (f > 0.0) MakeCopies(ScalePreview(basePoint, f));
        return;
    }
    // The text is tried as a point first, and as an angle if that fails. The angle becomes a click
    // 100 units from the base point; the distance does not matter, as the two points merely fix
    // the direction of the mirror line.
    if (At(Step::MirrorSecond)) {
        if (TypedPointAsClick(*this, text)) return;
        const double a = ParseTypedAngle(Context().GetDrawingSettings(), text);
        SimulatePoint(GetPolarPoint(basePoint, a, 100.0));
        return;
    }
    TypedPointAsClick(*this, text);
}

void CCmd_COPY::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen = TrackCommandMenu(*Window(), {{1, u"COPY_MOVE", copyMode == kMove},
                                                         {2, u"COPY_ROTATE", copyMode == kRotate},
                                                         {3, u"COPY_SCALE", copyMode == kScale},
                                                         {4, u"COPY_MIRROR", copyMode == kMirror},
                                                         {0, nullptr, false},
                                                         {5, u"COPY_ARRRECT", copyMode == kRectArray},
                                                         {6, u"COPY_ARRCIRC", copyMode == kPolarArray},
                                                         {0, nullptr, false},
                                                         {11, u"CMD_MENU_EXIT", false}});
    if (chosen == 11) {
        Exit();
    } else if (chosen >= 1 && chosen <= 6 && int32_t(chosen) - 1 != copyMode) {
        copyMode = int32_t(chosen) - 1;
        Start(0);
    }
}

void CCmd_COPY::OnArrayPoint(const CGePoint& point) {
    switch (StepAs<Step>()) {
    case Step::ArraySpacing: ArraySpacingAt(array, point, array.columnSpacing, array.rowSpacing); break;
    case Step::ArrayGridAngle: array.gridAngle = GetAngle(array.basePoint, point); break;
    case Step::ArrayObjectPoint: array.basePoint = point; break;
    case Step::ArrayCentre: array.centre = point; break;
    case Step::ArrayFillAngle: array.fillAngle = PolarPickAngle(array, point); break;
    case Step::ArrayItemAngle: array.stepAngle = PolarPickAngle(array, point); break;
    default: return;
    }
    // The dialog opens again with the picked value in the record. A step that is not an array pick
    // has returned above and does not reach it.
    Start(kArrayReentry);
}

void CCmd_COPY::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF color) {
    if (IsArrayStep(StepAs<Step>())) {
        ArrayMouseMove(dc, point, color);
        return;
    }
    const DrDrawingSettings& s = TextSettings(*Window());
    const std::u16string x = NumberText(s, point.x), y = NumberText(s, point.y);
    switch (StepAs<Step>()) {
    case Step::MoveBase:
    case Step::MirrorFirst: SetCursorText(*Window(), At(Step::MoveBase) ? u"%s, %s" : u"1: %s, %s", x, y); break;
    case Step::MoveTarget:
        Context().Space().DrawLine(dc, basePoint, point);
        Context().Space().DrawCross(dc, basePoint, 2);
        DrawTransformPreview(*Window(), dc, MovePreview({point.x - basePoint.x, point.y - basePoint.y}));
        SetDisplacementText(*Window(), basePoint, point);
        break;
    case Step::RotateCentre: SetCursorText(*Window(), u"C: %s, %s", x, y); break;
    case Step::ScaleBase: SetCursorText(*Window(), u"B: %s, %s", x, y); break;
    case Step::RotateRef:
    case Step::ScaleRef:
        Context().Space().DrawLine(dc, basePoint, point);
        Context().Space().DrawCross(dc, basePoint, 2);
        SetCursorText(*Window(), u"1: %s, %s", x, y);
        break;
    case Step::RotateTarget: {
        const double a = GetSweepAngle(refPoint, basePoint, point);
        // Without a sweep there is nothing to preview, and the division of labour is the same as
        // at the target click: both take the angle from refPoint round basePoint.
        if (a == 0.0) break;
        Context().Space().DrawLine(dc, basePoint, refPoint);
        Context().Space().DrawLine(dc, basePoint, point);
        Context().Space().DrawCross(dc, basePoint, 2);
        DrawTransformPreview(*Window(), dc, RotatePreview(basePoint, a));
        SetCursorText(*Window(), u"2: %s, %s [ A=%s ]", x, y, AngleText(s, RotationToUser(s, a)));
        break;
    }
    case Step::ScaleTarget: {
        Context().Space().DrawLine(dc, basePoint, refPoint);
        Context().Space().DrawCross(dc, basePoint, 2);
        Context().Space().DrawCross(dc, refPoint, 2);
        const double d = PointDistance(basePoint, point);
        // With the cursor on the base point the factor would be 0, so neither preview nor factor
        // is shown.
        if (d == 0.0 || !(refLength > 0.0)) break;
        DrawTransformPreview(*Window(), dc, ScalePreview(basePoint, d / refLength));
        Context().Space().DrawLine(dc, basePoint, point);
        SetCursorText(*Window(), u"2: %s, %s [ S=%s ]", x, y, NumberText(s, d / refLength));
        break;
    }
    case Step::MirrorSecond:
        DrawTransformPreview(*Window(), dc, MirrorPreview(basePoint, point));
        Context().Space().DrawCross(dc, basePoint, 2);
        Context().Space().DrawXline(dc, basePoint, GetAngle(basePoint, point), false);
        SetCursorText(*Window(), u"2: %s, %s", x, y);
        break;
    default: break;
    }
}

void CCmd_COPY::ArrayMouseMove(os::HDC dc, const CGePoint& point, os::COLORREF color) {
    const DrDrawingSettings& s = TextSettings(*Window());
    const CGePoint& object = array.basePoint;
    switch (StepAs<Step>()) {
    case Step::ArraySpacing: {
        // The spacing under the cursor stays in locals; the record changes when the point is
        // clicked.
        double c = 0.0, r = 0.0;
        ArraySpacingAt(array, point, c, r);
        DrawGridPreview(*Window(), dc, array, frame, c, r, array.gridAngle);
        const double a = array.gridAngle;
        // These are the corners of one grid cell turned by the grid angle. With the object at
        // (0,0), angle 0, c = 3 and r = 2 they are (0,2), (3,2) and (3,0).
        const CGePoint up = GetPolarPoint(object, a + kGeHalfPi, r);
        const CGePoint corner = GetPolarPoint(up, a, c);
        const CGePoint along = GetPolarPoint(object, a, c);
        DrawDottedRubberLine(*Window(), dc, object, up, color);
        DrawDottedRubberLine(*Window(), dc, up, corner, color);
        DrawDottedRubberLine(*Window(), dc, corner, along, color);
        DrawDottedRubberLine(*Window(), dc, along, object, color);
        DrawArrayCross(*Window(), dc, object);
        SetCursorText(*Window(), u"@ %s, %s", NumberText(s, c), NumberText(s, r));
        break;
    }
    case Step::ArrayGridAngle: {
        const double a = GetAngle(object, point);
        DrawGridPreview(*Window(), dc, array, frame, array.columnSpacing, array.rowSpacing, a);
        DrawDottedRubberLine(*Window(), dc, object, point, color);
        DrawArrayCross(*Window(), dc, object);
        SetCursorText(*Window(), u"A=%s", AngleText(s, AngleFromBase(s, a)));
        break;
    }
    case Step::ArrayObjectPoint:
    case Step::ArrayCentre: {
        // The preview works on a copy, so moving the mouse leaves the record as it is until a
        // click.
        DrArrayParams copy = array;
        (At(Step::ArrayObjectPoint) ? copy.basePoint : copy.centre) = point;
        DrawPolarPreview(*Window(), dc, copy, frame);
        // The line starts at the point that stays put: the centre while the object point is
        // picked, and the object point while the centre is picked.
        const CGePoint& from = At(Step::ArrayObjectPoint) ? array.centre : object;
        Context().Space().DrawLine(dc, from, point);
        DrawArrayCross(*Window(), dc, from);
        SetCursorText(*Window(), At(Step::ArrayObjectPoint) ? u"B: %s, %s" : u"C: %s, %s", NumberText(s, point.x),
                      NumberText(s, point.y));
        break;
    }
    case Step::ArrayFillAngle:
    case Step::ArrayItemAngle: {
        Context().Space().DrawLine(dc, array.centre, object);
        Context().Space().DrawLine(dc, array.centre, point);
        DrawArrayCross(*Window(), dc, array.centre);
        const double radius = PointDistance(array.centre, object);
        // An object point lying on the centre has no direction to measure an angle from.
        if (!(radius > 0.0)) break;
        const double from = GetAngle(array.centre, object);
        double l = array.clockwise ? from - GetAngle(array.centre, point) : GetAngle(array.centre, point) - from;
        // fmod keeps the sign of its argument, so a negative rest is lifted by a full turn.
        // Counter-clockwise from 5.5 to 0.5 gives -5.0, which becomes about 1.283.
        l = std::fmod(l, kGeTwoPi);
        if (l < 0.0) l += kGeTwoPi;
        CGeArc arc;
        if (l > 1e-4) {
            arc.radius = radius;
            arc.start = from;
            // l itself is a positive sweep; the arc carries the direction in its sign, negative
            // for clockwise.
            arc.included = array.clockwise ? -l : l;
            arc.cx = array.centre.x;
            arc.cy = array.centre.y;
        } else {
            // A sweep of at most 1e-4 is replaced by 1.0 radian, so the preview below is not built
            // from an angle of almost zero.
            l = 1.0;
            arc.radius = 1.0;
            arc.included = 1.0;
        }
        Context().Space().DrawArc(dc, arc);
        DrArrayParams copy = array;
        (At(Step::ArrayFillAngle) ? copy.fillAngle : copy.stepAngle) = l;
        // RunArrayDialog normalises the record in the same way before copying, so the preview goes
        // through the same step as the result.
        NormalizePolarArray(copy);
        DrawPolarPreview(*Window(), dc, copy, frame);
        SetCursorText(*Window(), At(Step::ArrayFillAngle) ? u"AF=%s" : u"AS=%s", AngleText(s, AngleFromBase(s, l)));
        break;
    }
    default: break;
    }
}
