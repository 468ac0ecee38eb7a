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
#include "view/DrWindow.h"

namespace {

constexpr const char16_t* kModeKeys[] = {u"COPY_MOVE",   u"COPY_ROTATE",  u"COPY_SCALE",
                                         u"COPY_MIRROR", u"COPY_ARRRECT", u"COPY_ARRCIRC"};

// The first step of each transform mode.
constexpr int32_t kFirstSteps[] = {1, 11, 21, 31};

enum : int32_t {
    kStepSpacing = 111,
    kStepGridAngle = 121,
    kStepObjectPoint = 201,
    kStepCentre = 202,
    kStepFillAngle = 203,
    kStepItemAngle = 204,
};

bool IsArrayStep(int32_t step) { return step == kStepSpacing || step == kStepGridAngle || (step >= 201 && step <= 204); }

// An internal angle measured as the user reads it, not normalised.
double AngleFromBase(const DrDrawingSettings& s, double a) {
    return s.angleDirection == 1 ? s.angleBase - a : a - s.angleBase;
}

}  // namespace

bool CCmd_COPY::Start(uint32_t mode) {
    if (mode == kArrayReentry) return RunArrayDialog();
    if (!RequireSelection(*this)) return false;
    if (mode >= 1 && mode <= 6) copyMode = int32_t(mode) - 1;
    InputOf(*window).swallowClick = false;
    step = 1;
    SetCommandTitle(*window, u"CMD_COPY", kModeKeys[copyMode]);
    CGeRect r;
    GetSelBounds(*window->GetBlock(), r);
    frame.corners[0] = {r.xmin, r.ymin};
    frame.corners[1] = {r.xmin, r.ymax};
    frame.corners[2] = {r.xmax, r.ymax};
    frame.corners[3] = {r.xmax, r.ymin};
    frame.centre = {(r.xmin + r.xmax) / 2.0, (r.ymin + r.ymax) / 2.0};
    array.basePoint = frame.centre;
    if (copyMode == kRectArray || copyMode == kPolarArray) return RunArrayDialog();
    step = kFirstSteps[copyMode];
    return true;
}

bool CCmd_COPY::RunArrayDialog() {
    const bool rect = copyMode == kRectArray;
    const int32_t answer = rect ? RunRectArrayDialog(window, &array) : RunPolarArrayDialog(window, &array);
    if (answer == 1) {
        if (DrDbBlock* block = window->GetBlock()) {
            if (!rect) NormalizePolarArray(array);
            DrUndoGroupScope group(window->GetDrawing());
            if (rect)
                CopyRectArray(*block, array);
            else
                CopyPolarArray(*block, array);
            RebuildGrips(*block);
        }
        Exit();
    } else if (answer == 2) {
        Exit();
    }
    window->Invalidate();
    window->TakeFocus();
    const int32_t next = rect ? (answer == 101 ? kStepSpacing : answer == 102 ? kStepGridAngle : 0)
                              : (answer >= 103 && answer <= 106 ? kStepObjectPoint + (answer - 103) : 0);
    if (next == 0) return false;
    step = next;
    return true;
}

void CCmd_COPY::Finish() {
    if (copyMode == kRectArray || copyMode == kPolarArray) copyMode = kMove;
}

void CCmd_COPY::MakeCopies(const DrSelTransform& transform) {
    TransformSelection(*window, transform, true);
    window->ApplyBlockSettings();
    window->Invalidate();
}

void CCmd_COPY::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (IsArrayStep(step)) {
        OnArrayPoint(point);
        return;
    }
    switch (step) {
    case 1:
        basePoint = point;
        SetLastPoint(*window, &basePoint);
        step = 2;
        break;
    case 2: MakeCopies(MovePreview({point.x - basePoint.x, point.y - basePoint.y})); break;
    case 11:
    case 21:
    case 31:
        basePoint = point;
        SetLastPoint(*window, &basePoint);
        window->ShowBackBuffer();
        ++step;
        break;
    case 12:
        refPoint = point;
        step = 13;
        window->ShowBackBuffer();
        break;
    case 13: MakeCopies(RotatePreview(basePoint, GetSweepAngle(refPoint, basePoint, point))); break;
    case 22:
        // A reference point on the base point gives no factor: it is ignored.
        if (PointDistance(basePoint, point) == 0.0) break;
        refPoint = point;
        refLength = PointDistance(basePoint, refPoint);
        step = 23;
        break;
    case 23: {
        if (!(refLength > 0.0)) break;
        const double f = PointDistance(basePoint, point) / refLength;
        if (f > 0.0) MakeCopies(ScalePreview(basePoint, f));
        break;
    }
    case 32: MakeCopies(MirrorPreview(basePoint, point)); break;
    default: break;
    }
}

void CCmd_COPY::OnText(const char16_t* text) {
    if (step == 1 && IsRelativeText(text)) {
        CGePoint p;
        if (!ParseTypedPoint(*window, text, p, true, false)) return;
        basePoint = {};
        MakeCopies(MovePreview(p));
        return;
    }
    if (step == 12) {
        MakeCopies(RotatePreview(basePoint, ParseTypedAngle(window->GetDrawingSettings(), text)));
        return;
    }
    if (step == 22) {
        const double f = ReadTypedNumber(text);
        if (f > 0.0) MakeCopies(ScalePreview(basePoint, f));
        return;
    }
    if (step == 32) {
        if (TypedPointAsClick(*this, text)) return;
        const double a = ParseTypedAngle(window->GetDrawingSettings(), text);
        SimulatePoint(GetPolarPoint(basePoint, a, 100.0));
        return;
    }
    TypedPointAsClick(*this, text);
}

void CCmd_COPY::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen = TrackCommandMenu(*window, {{1, u"COPY_MOVE", copyMode == kMove},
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
    switch (step) {
    case kStepSpacing: ArraySpacingAt(array, point, array.columnSpacing, array.rowSpacing); break;
    case kStepGridAngle: array.gridAngle = GetAngle(array.basePoint, point); break;
    case kStepObjectPoint: array.basePoint = point; break;
    case kStepCentre: array.centre = point; break;
    case kStepFillAngle: array.fillAngle = PolarPickAngle(array, point); break;
    case kStepItemAngle: array.stepAngle = PolarPickAngle(array, point); break;
    default: return;
    }
    Start(kArrayReentry);
}

void CCmd_COPY::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF color) {
    if (IsArrayStep(step)) {
        ArrayMouseMove(dc, point, color);
        return;
    }
    const DrDrawingSettings& s = TextSettings(*window);
    const std::u16string x = NumberText(s, point.x), y = NumberText(s, point.y);
    switch (step) {
    case 1:
    case 31: SetCursorText(*window, step == 1 ? u"%s, %s" : u"1: %s, %s", x, y); break;
    case 2:
        window->DrawLine(dc, basePoint, point);
        window->DrawCross(dc, basePoint, 2);
        DrawTransformPreview(*window, dc, MovePreview({point.x - basePoint.x, point.y - basePoint.y}));
        SetDisplacementText(*window, basePoint, point);
        break;
    case 11: SetCursorText(*window, u"C: %s, %s", x, y); break;
    case 21: SetCursorText(*window, u"B: %s, %s", x, y); break;
    case 12:
    case 22:
        window->DrawLine(dc, basePoint, point);
        window->DrawCross(dc, basePoint, 2);
        SetCursorText(*window, u"1: %s, %s", x, y);
        break;
    case 13: {
        const double a = GetSweepAngle(refPoint, basePoint, point);
        if (a == 0.0) break;
        window->DrawLine(dc, basePoint, refPoint);
        window->DrawLine(dc, basePoint, point);
        window->DrawCross(dc, basePoint, 2);
        DrawTransformPreview(*window, dc, RotatePreview(basePoint, a));
        SetCursorText(*window, u"2: %s, %s [ A=%s ]", x, y, AngleText(s, RotationToUser(s, a)));
        break;
    }
    case 23: {
        window->DrawLine(dc, basePoint, refPoint);
        window->DrawCross(dc, basePoint, 2);
        window->DrawCross(dc, refPoint, 2);
        const double d = PointDistance(basePoint, point);
        if (d == 0.0 || !(refLength > 0.0)) break;
        DrawTransformPreview(*window, dc, ScalePreview(basePoint, d / refLength));
        window->DrawLine(dc, basePoint, point);
        SetCursorText(*window, u"2: %s, %s [ S=%s ]", x, y, NumberText(s, d / refLength));
        break;
    }
    case 32:
        DrawTransformPreview(*window, dc, MirrorPreview(basePoint, point));
        window->DrawCross(dc, basePoint, 2);
        window->DrawXline(dc, basePoint, GetAngle(basePoint, point), false);
        SetCursorText(*window, u"2: %s, %s", x, y);
        break;
    default: break;
    }
}

void CCmd_COPY::ArrayMouseMove(os::HDC dc, const CGePoint& point, os::COLORREF color) {
    const DrDrawingSettings& s = TextSettings(*window);
    const CGePoint& object = array.basePoint;
    switch (step) {
    case kStepSpacing: {
        double c = 0.0, r = 0.0;
        ArraySpacingAt(array, point, c, r);
        DrawGridPreview(*window, dc, array, frame, c, r, array.gridAngle);
        const double a = array.gridAngle;
        const CGePoint up = GetPolarPoint(object, a + kGeHalfPi, r);
        const CGePoint corner = GetPolarPoint(up, a, c);
        const CGePoint along = GetPolarPoint(object, a, c);
        DrawDottedRubberLine(*window, dc, object, up, color);
        DrawDottedRubberLine(*window, dc, up, corner, color);
        DrawDottedRubberLine(*window, dc, corner, along, color);
        DrawDottedRubberLine(*window, dc, along, object, color);
        DrawArrayCross(*window, dc, object);
        SetCursorText(*window, u"@ %s, %s", NumberText(s, c), NumberText(s, r));
        break;
    }
    case kStepGridAngle: {
        const double a = GetAngle(object, point);
        DrawGridPreview(*window, dc, array, frame, array.columnSpacing, array.rowSpacing, a);
        DrawDottedRubberLine(*window, dc, object, point, color);
        DrawArrayCross(*window, dc, object);
        SetCursorText(*window, u"A=%s", AngleText(s, AngleFromBase(s, a)));
        break;
    }
    case kStepObjectPoint:
    case kStepCentre: {
        DrArrayParams copy = array;
        (step == kStepObjectPoint ? copy.basePoint : copy.centre) = point;
        DrawPolarPreview(*window, dc, copy, frame);
        const CGePoint& from = step == kStepObjectPoint ? array.centre : object;
        window->DrawLine(dc, from, point);
        DrawArrayCross(*window, dc, from);
        SetCursorText(*window, step == kStepObjectPoint ? u"B: %s, %s" : u"C: %s, %s", NumberText(s, point.x),
                      NumberText(s, point.y));
        break;
    }
    case kStepFillAngle:
    case kStepItemAngle: {
        window->DrawLine(dc, array.centre, object);
        window->DrawLine(dc, array.centre, point);
        DrawArrayCross(*window, dc, array.centre);
        const double radius = PointDistance(array.centre, object);
        if (!(radius > 0.0)) break;
        const double from = GetAngle(array.centre, object);
        double l = array.clockwise ? from - GetAngle(array.centre, point) : GetAngle(array.centre, point) - from;
        l = std::fmod(l, kGeTwoPi);
        if (l < 0.0) l += kGeTwoPi;
        CGeArc arc;
        if (l > 1e-4) {
            arc.radius = radius;
            arc.start = from;
            arc.included = array.clockwise ? -l : l;
            arc.cx = array.centre.x;
            arc.cy = array.centre.y;
        } else {
            l = 1.0;
            arc.radius = 1.0;
            arc.included = 1.0;
        }
        window->DrawArc(dc, arc);
        DrArrayParams copy = array;
        (step == kStepFillAngle ? copy.fillAngle : copy.stepAngle) = l;
        NormalizePolarArray(copy);
        DrawPolarPreview(*window, dc, copy, frame);
        SetCursorText(*window, step == kStepFillAngle ? u"AF=%s" : u"AS=%s", AngleText(s, AngleFromBase(s, l)));
        break;
    }
    default: break;
    }
}
