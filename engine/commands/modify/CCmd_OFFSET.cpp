/*
 * Runs the offset command as a small state machine: a curve is chosen first, then a point that
 * gives the side and, in through-point mode, the distance as well. Start picks the first step,
 * OnPoint turns a click into a signed distance, and MakeOffset creates the copy and chooses what
 * comes next. Distance, side and the two multipliers are shared by these methods, so a mode change
 * has to bring the step and the multipliers along. Start saves the grips setting and Finish puts
 * it back.
 */
#include "commands/modify/CCmd_OFFSET.h"

#include <cmath>

#include "base/CWvLangTable.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrPicking.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "edit/intersect/SignedOffset.h"
#include "edit/selection/DrSelection.h"
#include "database/undo/DrUndoList.h"

// A through-point copy overwrites distance, so this label can show a measured value as well as an
// entered one.
std::u16string CCmd_OFFSET::DistanceModeText() const {
    return std::u16string(LangTable().GetText(u"OFFSET_MODE_DIST")) + u" <" + ValueText(distance) + u">";
}

std::u16string CCmd_OFFSET::ModeText() const {
    return offsetMode == kThroughPoint ? std::u16string(LangTable().GetText(u"OFFSET_MODE_POINT")) : DistanceModeText();
}

void CCmd_OFFSET::WritePrompt() { SetTitleWithMode(*Window(), u"CMD_OFFSET", ModeText()); }

bool CCmd_OFFSET::Start(uint32_t mode) {
    block = Context().GetBlock();
    grips.Save();
    // Values other than 1 and 2 leave offsetMode as it stands.
    if (mode == 1) offsetMode = kThroughPoint;
    if (mode == 2) offsetMode = kDistance;
    WritePrompt();
    negativeMultiplier = positiveMultiplier = 1;
    object = nullptr;
    // One preselected curve becomes the object and the picking step is skipped. Any other
    // selection is cleared, because the command works on a single curve.
    if (block && block->GetSelSet().GetCount() == 1) {
        DrDbEntity* only = block->GetSelSet().GetFirst()->entity;
        if (only && HasTypeIn(*only, kCurveEdgeTypes)) {
            object = only;
            GoTo(StepOfMode());
            return true;
        }
    }
    if (block && block->GetSelSet().GetCount() > 0) {
        UnselectAll(*block);
        Context().Invalidate();
    }
    GoTo(Step::Object);
    HideCrossHair();
    return true;
}

void CCmd_OFFSET::Finish() {
    grips.Restore();
    if (block) UnselectAll(*block);
    RestoreCrossHair();
}

void CCmd_OFFSET::ReleaseObject() {
    if (object && block) SelectEntity(*block, object, false);
    object = nullptr;
    GoTo(Step::Object);
    HideCrossHair();
}

void CCmd_OFFSET::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!block) return;
    if (At(Step::Object)) {
        DrDbEntity* e = PickAt(*Window(), point);
        if (!e) return;
        RestoreCrossHair();
        if (!HasTypeIn(*e, kCurveEdgeTypes)) return;
        object = e;
        SelectEntity(*block, e, true);
        Context().Invalidate();
        GoTo(StepOfMode());
        return;
    }
    if ((!At(Step::Side) && !At(Step::ThroughPoint)) || !object) return;
    double d = 0.0;
    // The sign of d tells the side and its size the distance from the curve. Without a result the
    // step stays as it is, so another point can be given.
    if (!GetEntitySignedOffset(*object, point, d)) return;
    side = d < 0.0 ? 1 : 0;
    // In distance mode only the sign counts: with distance 5, a click 7 units away still offsets
    // by 5.
    if (At(Step::ThroughPoint)) distance = std::fabs(d);
    MakeOffset();
}

void CCmd_OFFSET::MakeOffset() {
    const double x = side ? -distance : distance;
    // k refers to the member of the chosen side, so each side counts its own copies. With distance
    // 5 in multiple mode, copies on the positive side lie at 5, 10 and 15, while the first one on
    // the other side still lies at -5.
    int32_t& k = side ? negativeMultiplier : positiveMultiplier;
    bool ok = false;
    {
        DrUndoGroupScope group(Context().GetDrawing());
        int count = 0;
        DrDbEntity* made = nullptr;
        ok = object->Offset(k * x, count, made);
        block->UpdateExtents(nullptr);
    }
    // A failed offset keeps the object, the step and k, so the next click can try again from the
    // same state.
    if (!ok) return;
    if (multiple) {
        GoTo(StepOfMode());
        // A through-point click already measures the full distance from the original curve, so k
        // has to stay 1 in that mode.
        if (offsetMode == kDistance) ++k;
    } else {
        ReleaseObject();
    }
    Context().Invalidate();
}

void CCmd_OFFSET::OnText(const char16_t* text) {
    if (!At(Step::ThroughPoint)) return;
    CGePoint p;
    if (ParseTypedPoint(*Window(), text, p, true, false)) SimulatePoint(p);
}

bool CCmd_OFFSET::AskDistance() {
    std::u16string text = ValueText(distance);
    if (!AskValue(*Window(), u"OFFSET", u"OFFSET_DIST_PROMPT", text, true)) return false;
    // A text that reads as no finite number keeps the old distance.
    const double value = ReadTypedNumber(text.c_str());
    if (std::isfinite(value)) distance = value;
    return true;
}

void CCmd_OFFSET::OnRButton(const CGePoint& point, os::Point, bool, bool) {
    const bool through = offsetMode == kThroughPoint;
    std::vector<DrPopupItem> items = {{1, u"OFFSET_MODE_POINT", {}, through},
                                      {2, nullptr, DistanceModeText(), !through},
                                      {0, nullptr, {}},
                                      {5, u"OFFSET_MENU_MULTI", {}, multiple != 0},
                                      {0, nullptr, {}},
                                      through ? DrPopupItem{3, u"OFFSET_MENU_INPUT", {}} : DrPopupItem{4, u"OFFSET_MENU_DIST", {}},
                                      {0, nullptr, {}},
                                      {7, u"CMD_MENU_EXIT", {}}};
    switch (TrackPopupKeepingClick(*Window(), items)) {
    case 1:
        if (through) break;
        offsetMode = kThroughPoint;
        // Side and ThroughPoint belong to one mode each, so a run that already has its curve must
        // move to the step of the new mode.
        if (!At(Step::Object)) GoTo(Step::ThroughPoint);
        negativeMultiplier = positiveMultiplier = 1;
        WritePrompt();
        Context().TakeFocus();
        break;
    case 2:
        if (!through) break;
        offsetMode = kDistance;
        // The result is not needed: when the prompt is cancelled the mode still changes and the
        // old distance applies.
        AskDistance();
        if (!At(Step::Object)) GoTo(Step::Side);
        negativeMultiplier = positiveMultiplier = 1;
        WritePrompt();
        Context().TakeFocus();
        break;
    case 3: {
        CGePoint base;
        if (!GetLastPoint(*Window(), base)) base = {};
        CGePoint entered = point;
        const bool ok = RunInputCoordsDialog(Window(), Context().GetDrawing(), &base, &entered);
        Context().TakeFocus();
        if (ok) SimulatePoint(entered);
        Context().Invalidate();
        Context().TakeFocus();
        break;
    }
    case 4:
        AskDistance();
        negativeMultiplier = positiveMultiplier = 1;
        WritePrompt();
        break;
    case 5:
        negativeMultiplier = positiveMultiplier = 1;
        multiple = multiple ? 0 : 1;
        // Multiple mode is what holds on to the curve after a copy, so turning it off returns the
        // run to picking one.
        if (!multiple && object) {
            ReleaseObject();
            Context().Invalidate();
        }
        break;
    case 7: Exit(); break;
    default: break;
    }
}

void CCmd_OFFSET::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (At(Step::Object)) {
        SetCursorText(*Window(), u"OFFSET_SELOBJ");
        DrawPickBoxAt(*Window(), dc, point, 0);
    } else if (At(Step::Side)) {
        SetCursorText(*Window(), u"OFFSET_SIDE");
    } else if (At(Step::ThroughPoint)) {
        SetCursorText(*Window(), u"OFFSET_POINT");
    }
}
