// Window properties 301-499: the view, cursor, drawing aids, display options
// and keyboard steps of one CAD window, and the few engine-wide display
// switches reached through any window. Puts take ids up to 428; a put
// stores and answers 1 unless its row refuses the value, and does not
// redraw unless the row says so.
#include "api/window/WindowProps.h"

#include <numbers>
#include <string>

#include "api/DrPropDispatch.h"
#include "api/DrPropValue.h"
#include "api/window/WindowArgs.h"
#include "commands/draw/CCmd_XLINE.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/input/DrWindowInput.h"
#include "database/drawing/DrDrawing.h"
#include "environment/DrEnvFolders.h"
#include "geometry/GeAngle.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowPropIds.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowHostOptions.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowPictures.h"
#include "view/DrWindowPointer.h"
#include "view/DrWindowView.h"
#include "view/panels/DrWindowNavigation.h"
#include "view/panels/DrWindowRulers.h"
#include "view/DrWindowHooks.h"

namespace {

constexpr int kLastPutId = kWndPropTinShown;

// The slots are shared by all property calls: a getter leaves its value here for the caller to
// fetch, and a put finds its new value here. Each call overwrites what the last one left.
DrPropSlots& Slots() { return PropSlots(); }

// Always true, also for a null handle: null is a proper value, for instance for a window without a
// block.
bool GetHandle(void* value) {
    Slots().handleValue = value;
    return true;
}

bool GetText(const char16_t* text) {
    // A null text is stored as an empty string, so the string slot never keeps the text of an
    // earlier call.
    Slots().SetString(text ? text : u"");
    return true;
}

// Tells a path that is used as it stands from one that is relative to the engine folder. A leading
// slash or backslash, or a colon as second character, makes it full: "C:/a.png" and "/a.png" are,
// "img/a.png" is not.
bool IsFullPath(const std::u16string& path) {
    return !path.empty() && (path[0] == u'/' || path[0] == u'\\' || (path.size() > 1 && path[1] == u':'));
}

// Two separate ranges with a gap between them: 3 to 100, and -1000 to -5. So 3 and -5 are
// accepted, while 2, 0 and -4 are refused.
bool CrosshairSizeAllowed(int32_t n) { return (n >= 3 && n <= 100) || (n >= -1000 && n <= -5); }
// The same pattern with narrower limits: 5 to 50 on the positive side and -50 to -5 on the
// negative one; everything from -4 to 4 is refused.
bool TextHeightAllowed(int32_t n) { return (n >= 5 && n <= 50) || (n >= -50 && n <= -5); }

// Stores a bool, an int or a colour put into a field (true when the put's
// kind fits).
bool StoreBool(int kind, bool& field) { return PutBool(kind, field); }
// The same into a switch or colour of the window's paint or host options.
template <class Group>
bool StoreBool(int kind, DrWindow& w, bool Group::*field) {
    // Read into a local first, so a put of the wrong kind leaves the option as it was. The change
    // then goes through SetOption, not straight into the field.
    bool b = false;
    if (!PutBool(kind, b)) return false;
    w.Change().SetOption(field, b);
    return true;
}
template <class Group>
bool StoreColor(int kind, DrWindow& w, os::COLORREF Group::*field) {
    // A colour travels in the integer slot and is reinterpreted as COLORREF; no range is checked.
    int32_t n = 0;
    if (!PutInt(kind, n)) return false;
    w.Change().SetOption(field, os::COLORREF(n));
    return true;
}

// ---- Getters ----

bool GetView(const DrWindow& w, int id, int kind) {
    const CGeRect& v = w.VisibleRect();
    switch (id) {
    // The full 64-bit value goes into its own slot, and the integer answer carries only the low 32
    // bits: a stored 0x100000005 reads as 5 through the integer.
    case kWndPropUserValue: Slots().int64Value = w.Frame().userValue; return GetInt(int32_t(w.Frame().userValue));
    case kWndPropPixelWidth: return GetInt(int32_t(w.PixelWidth()));
    case kWndPropPixelHeight: return GetInt(int32_t(w.PixelHeight()));
    // Reading the scale has a side effect: it also becomes the value of ApiGripWindowScale, so
    // that variable follows the window whose scale was read last.
    case kWndPropScale: ApiGripWindowScale() = w.ScaleX(); return GetDouble(w.ScaleX());
    case kWndPropPickBoxSize: return GetDouble(w.Pointer().GetPickBoxSize());
    // One read fills two slots: the integer gets the pixel position, the double the position in
    // drawing units. The same holds for y.
    case kWndPropCursorX: Slots().intValue = w.View().cursorPx; return GetDouble(w.View().cursor.x);
    case kWndPropCursorY: Slots().intValue = w.View().cursorPy; return GetDouble(w.View().cursor.y);
    case kWndPropPickXmin: return GetDouble(w.Pointer().GetPickRect().xmin);
    case kWndPropPickYmin: return GetDouble(w.Pointer().GetPickRect().ymin);
    case kWndPropPickXmax: return GetDouble(w.Pointer().GetPickRect().xmax);
    case kWndPropPickYmax: return GetDouble(w.Pointer().GetPickRect().ymax);
    case kWndPropViewXmin: return GetDouble(v.xmin);
    case kWndPropViewYmin: return GetDouble(v.ymin);
    case kWndPropViewXmax: return GetDouble(v.xmax);
    case kWndPropViewYmax: return GetDouble(v.ymax);
    // The centre is derived from the visible rectangle at each read: a view from 10 to 30 has its
    // centre at 20.
    case kWndPropViewCentreX: return GetDouble((v.xmin + v.xmax) / 2.0);
    case kWndPropViewCentreY: return GetDouble((v.ymin + v.ymax) / 2.0);
    case kWndPropViewWidth: return GetDouble(v.GetWidth());
    case kWndPropViewHeight: return GetDouble(v.GetHeight());
    case kWndPropBlock: return GetHandle(w.GetBlock());
    // Without a block the drawing is reported as null, without asking GetDrawing.
    case kWndPropDrawing: return GetHandle(w.GetBlock() ? w.GetDrawing() : nullptr);
    case kWndPropNative: return GetHandle(w.Frame().hwnd);
    case kWndPropHasFocus: return GetBool(InputOf(w).hasFocus);
    case kWndPropCommand: {
        CBaseCmd* c = GetRunningCommand(w);
        // The cast to CWvObject comes before the conversion to void*, so the handle points at that
        // base part; a caller turning it back must start from the same type. Bool and integer
        // reads use the window's current command instead, and the integer is 0 when there is none.
        if (kind == kPropHandle) return GetHandle(c ? static_cast<CWvObject*>(c) : nullptr);
        if (kind == kPropBool) return GetBool(w.Commands().current != nullptr);
        return GetInt(w.Commands().current ? w.Commands().current->GetCommandId() : 0);
    }
    case kWndPropHasBasePoint: return GetBool(w.View().hasBasePoint);
    // Both coordinates read as 0 while no base point is set, so only the has-base-point property
    // tells that apart from a real point at the origin.
    case kWndPropBasePointX: return GetDouble(w.View().hasBasePoint ? w.View().basePoint.x : 0.0);
    case kWndPropBasePointY: return GetDouble(w.View().hasBasePoint ? w.View().basePoint.y : 0.0);
    case kWndPropControlX:
    case kWndPropControlY:
    case kWndPropControlWidth:
    // The id is used as an index, so the four ids have to stay consecutive in the order x, y,
    // width, height, matching the layout of controlRect.
    case kWndPropControlHeight: return GetInt(w.Frame().controlRect[id - kWndPropControlX]);
    default: return false;
    }
}

bool GetAids(const DrWindow& w, int id, int kind) {
    const DrGridSnap& g = *w.Aids().grid;
    const DrRectSnap& r = *w.Aids().limits;
    const DrPolarTrack& p = *w.Aids().polar;
    switch (id) {
    // The requested kind selects the value: a bool asks whether object snap is on, anything else
    // gets the snap modes as an integer.
    case kWndPropOsnap: return kind == kPropBool ? GetBool(w.Aids().osnap->IsOn()) : GetInt(w.Aids().osnap->GetModes());
    case kWndPropPolarOn: return GetBool(p.IsOn());
    case kWndPropPolarIncrement: return GetDouble(p.GetIncrement());
    case kWndPropPolarDistanceStep:
        // A double read returns the step and leaves the on/off state in the bool slot as well;
        // other kinds get the on/off state only.
        if (kind == kPropDouble) {
            Slots().boolValue = p.IsDistanceStepOn();
            return GetDouble(p.GetDistanceStep());
        }
        return GetBool(p.IsDistanceStepOn());
    case kWndPropGridSnap: return GetBool(g.IsSnapOn());
    case kWndPropGridShown: return GetBool(g.IsGridOn());
    case kWndPropGridSpacingX: return GetDouble(g.GetSpacingX());
    case kWndPropGridSpacingY: return GetDouble(g.GetSpacingY());
    case kWndPropGridOriginX: return GetDouble(g.GetOriginX());
    case kWndPropGridOriginY: return GetDouble(g.GetOriginY());
    case kWndPropGridBoldStepX: return GetInt(g.GetBoldStepX());
    case kWndPropGridBoldStepY: return GetInt(g.GetBoldStepY());
    case kWndPropGridLinesColor: return GetInt(g.GetLinesColor());
    case kWndPropGridLinesDotted: return GetBool(g.AreLinesDotted());
    case kWndPropGridBoldColor: return GetInt(g.GetBoldLinesColor());
    case kWndPropGridBoldDotted: return GetBool(g.AreBoldLinesDotted());
    case kWndPropLimitsSnap: return GetBool(r.IsSnapOn());
    case kWndPropLimitsShown: return GetBool(r.IsVisible());
    case kWndPropLimitsLeft: return GetDouble(r.GetLeft());
    case kWndPropLimitsBottom: return GetDouble(r.GetBottom());
    case kWndPropLimitsRight: return GetDouble(r.GetRight());
    case kWndPropLimitsTop: return GetDouble(r.GetTop());
    case kWndPropLimitsWidth: return GetDouble(r.GetWidth());
    case kWndPropLimitsHeight: return GetDouble(r.GetHeight());
    case kWndPropLimitsModelColor: return GetInt(r.GetModelColor());
    case kWndPropLimitsPaperColor: return GetInt(r.GetPaperColor());
    default: return false;
    }
}

bool GetDisplay(const DrWindow& w, int id, int kind) {
    switch (id) {
    case kWndPropRulers: return GetBool(w.Frame().rulers);
    case kWndPropSelectMode: return GetBool(w.Commands().selectMode);
    case kWndPropMagnifier: return GetBool(w.Magnifier().shown);
    case kWndPropNavigator: return GetBool(w.Navigation().Navigator() != nullptr);
    case kWndPropBackgroundColor: return GetInt(int32_t(w.PaintOptions().backgroundColor));
    case kWndPropCursorColor: return GetInt(int32_t(w.PaintOptions().cursorColor));
    case kWndPropForegroundColor: return GetInt(int32_t(w.PaintOptions().foregroundColor));
    case kWndPropTextBackColor: return GetInt(int32_t(w.PaintOptions().textBackColor));
    case kWndPropTextBorderColor: return GetInt(int32_t(w.PaintOptions().textBorderColor));
    case kWndPropTextColor: return GetInt(int32_t(w.PaintOptions().textColor));
    // The cursor handle is left in the handle slot next to the bool answer, so one read gives
    // both.
    case kWndPropSystemCursor: Slots().handleValue = w.Frame().cursor; return GetBool(w.PaintOptions().systemCursor);
    case kWndPropCrosshair: return GetBool(w.PaintOptions().crosshair);
    case kWndPropCrosshairSize: return GetInt(w.PaintOptions().crosshairSize);
    case kWndPropCursorPrompt: return GetBool(w.HostOptions().cursorPrompt);
    case kWndPropPenWidthMode: return GetInt(w.PaintOptions().penWidthMode);
    case kWndPropPenWidthUnit: return GetDouble(w.PaintOptions().penWidthUnit);
    case kWndPropTransparentFill: return GetBool(w.HostOptions().transparentFill);
    case kWndPropShowEditFrame: return GetBool(w.PaintOptions().showEditFrame);
    case kWndPropShowBasePoint: return GetBool(w.PaintOptions().showBasePoint);
    case kWndPropShowPaper: return GetBool(w.PaintOptions().showPaper);
    // Input counts as disabled only in state 2; any other state reads as false.
    case kWndPropInputDisabled: return GetBool(w.Commands().inputState == 2);
    case kWndPropViewLocked: return GetBool(w.IsViewLocked());
    case kWndPropSwitch359: return GetBool(w.PaintOptions().switch359);
    case kWndPropSnapPopup: return GetBool(InputOf(w).snapPopup);
    case kWndPropOrtho: return GetBool(w.IsOrtho());
    case kWndPropMeasureTextColor: return GetInt(int32_t(w.HostOptions().measureTextColor));
    case kWndPropMeasureLineColor: return GetInt(int32_t(w.HostOptions().measureLineColor));
    case kWndPropMeasureLineWidth: return GetInt(w.HostOptions().measureLineWidth);
    case kWndPropMeasureTextHeight: return GetInt(w.HostOptions().measureTextHeight);
    case kWndPropMeasureFill: return GetBool(w.HostOptions().measureFill);
    case kWndPropKeyEdit: return GetBool(InputOf(w).keyEdit);
    case kWndPropKeyMoveStep: return GetDouble(InputOf(w).keyMoveStep);
    case kWndPropKeyRotateStep: return GetDouble(InputOf(w).keyRotateStep);
    case kWndPropKeyScaleStep: return GetDouble(InputOf(w).keyScaleStep);
    case kWndPropXlineAngle: {
        // The angle belongs to the command object and not to the window. If the command is not
        // found, the cast gives null and the angle reads as 0.
        const auto* xline = dynamic_cast<const CCmd_XLINE*>(w.FindCommand(CCmd_XLINE::kId));
        return GetDouble(xline ? xline->angle : 0.0);
    }
    case kWndPropBackImage:
        // A string read returns the path. Any other kind returns whether the image is shown, with
        // the path still left in the string slot.
        if (kind == kPropString) return GetText(w.Pictures().GetBackImagePath());
        Slots().SetString(w.Pictures().GetBackImagePath());
        return GetBool(w.Pictures().IsBackImageShown());
    case kWndPropLtViewMin: return GetInt(w.PaintOptions().ltViewMin);
    case kWndPropLtViewMax: return GetInt(w.PaintOptions().ltViewMax);
    case kWndPropTinShown: return GetBool(w.Aids().tinShown);
    default: return false;
    }
}

bool WindowGet(void* handle, int id, int kind) {
    DrWindow* w = DrWindow::FromHandle(handle);
    // An invalid handle ends the call here, even for the engine-wide ids below that do not use the
    // window's own data.
    if (!w) return false;
    // Ids 400 to 404 belong to the view options shared by the whole engine, so the answer is the
    // same through every window.
    if (id >= 400 && id <= 404) return SlotsAnswer([&](DrPropValue& v) { return ViewOptions().GetPropValue(id, v); });
    // Each group answers false for an id it does not know, and the next one is then asked. An id
    // unknown to all three makes the whole read fail.
    return GetView(*w, id, kind) || GetAids(*w, id, kind) || GetDisplay(*w, id, kind);
}

// ---- Setters: 1 stored, 0 refused or stored without success ----

int PutView(DrWindow& w, int id, int kind) {
    switch (id) {
    case kWndPropUserValue:
        // The 64-bit kind is tried first, so that a large value is not squeezed through the 32-bit
        // conversion; the other kinds have to fit PutInt.
        if (kind == kPropInt64)
            w.Change().SetUserValue(Slots().int64Value);
        else if (int32_t n = 0; PutInt(kind, n))
            w.Change().SetUserValue(n);
        else
            return 0;
        return 1;
    case kWndPropScale: {
        double s = 0.0;
        // Written as a negated comparison so that a value which is not a number is refused along
        // with zero and negative scales.
        if (!PutDouble(kind, s) || !(s > 0.0)) return 0;
        w.SetScale(s);
        return 1;
    }
    // The third answer, -1, means that the id is not one of this group; WindowPut then asks the
    // next group. The other three groups do the same.
    default: return -1;
    }
}

int PutCursor(DrWindow& w, int id, int kind) {
    bool b = false;
    switch (id) {
    case kWndPropRulers:
        if (!PutBool(kind, b)) return 0;
        w.Rulers().ShowRulers(b);
        return 1;
    case kWndPropSelectMode:
        if (!PutBool(kind, b)) return 0;
        // A running command is ended before the mode changes, and the hook is told by 1 or 0
        // whether select mode is being switched on or off.
        if (w.Commands().current && WindowCommandHooks().endCommand) WindowCommandHooks().endCommand(w, b ? 1 : 0);
        w.Change().SetSelectMode(b);
        return 1;
    case kWndPropSystemCursor:
        // Handle, 64-bit and integer puts all carry a cursor id as a number, even the handle,
        // whose pointer value is read as that number. Only the remaining kinds act as the on/off
        // switch.
        if (kind == kPropHandle)
            return w.Pointer().SetCursorById(int64_t(reinterpret_cast<intptr_t>(Slots().handleValue))) ? 1 : 0;
        if (kind == kPropInt64) return w.Pointer().SetCursorById(Slots().int64Value) ? 1 : 0;
        if (kind == kPropInt) return w.Pointer().SetCursorById(Slots().intValue) ? 1 : 0;
        // The system cursor cannot be switched off while the crosshair is off too, as the user
        // would be left without a visible cursor. The crosshair row below holds the mirrored rule.
        if (!PutBool(kind, b) || (!b && !w.PaintOptions().crosshair)) return 0;
        w.Change().SetOption(&DrWindowPaintOptions::systemCursor, b);
        // Follows the stored option, so the cursor is set again according to the new value.
        w.Pointer().RestoreCursor();
        return 1;
    case kWndPropCrosshair:
        if (!PutBool(kind, b) || (!b && !w.PaintOptions().systemCursor)) return 0;
        w.Change().SetOption(&DrWindowPaintOptions::crosshair, b);
        w.Invalidate();
        return 1;
    case kWndPropCrosshairSize: {
        int32_t n = 0;
        // A refused size leaves the old one in place and causes no redraw.
        if (!PutInt(kind, n) || !CrosshairSizeAllowed(n)) return 0;
        w.Change().SetOption(&DrWindowPaintOptions::crosshairSize, n);
        w.Invalidate();
        return 1;
    }
    case kWndPropCursorPrompt: return StoreBool(kind, w, &DrWindowHostOptions::cursorPrompt) ? 1 : 0;
    // The switch is stored when the kind fits, but the row answers 0 either way, so the caller
    // cannot read success from this put.
    case kWndPropSnapPopup: StoreBool(kind, InputOf(w).snapPopup); return 0;
    // Two conditions must hold: the kind fits and SetOrtho accepts the change.
    case kWndPropOrtho: return PutBool(kind, b) && w.SetOrtho(b) ? 1 : 0;
    case kWndPropKeyEdit: return StoreBool(kind, InputOf(w).keyEdit) ? 1 : 0;
    case kWndPropKeyMoveStep:
    case kWndPropKeyRotateStep:
    case kWndPropKeyScaleStep: {
        double d = 0.0;
        if (!PutDouble(kind, d)) return 0;
        if (id == 418 && !(d > 0.0)) return 0;
        // The rotation step is in radians, above 0 and up to pi/4, about 0.785 or 45 degrees. The
        // move step of the line before only has to be positive.
        if (id == 419 && !(d > 0.0 && d <= std::numbers::pi / 4.0)) return 0;
        // The scale step is a factor that must be above 1 and at most 2: 1.1 is stored, while 1.0,
        // which would change nothing, is refused.
        if (id == 420 && !(d > 1.0 && d <= 2.0)) return 0;
        (id == 418 ? InputOf(w).keyMoveStep : id == 419 ? InputOf(w).keyRotateStep : InputOf(w).keyScaleStep) = d;
        return 1;
    }
    default: return -1;
    }
}

int PutAids(DrWindow& w, int id, int kind) {
    DrGridSnap& g = *w.Change().Grid();
    DrRectSnap& r = *w.Change().Limits();
    DrPolarTrack& p = *w.Change().Polar();
    bool b = false;
    double d = 0.0;
    int32_t n = 0;
    // All three conversions are tried up front, and each flag tells whether its value may be used.
    // A row must check its flag first, since otherwise b, d or n may still hold its initial zero.
    const bool isBool = PutBool(kind, b);
    const bool isDouble = PutDouble(kind, d);
    const bool isInt = PutInt(kind, n);
    switch (id) {
    case kWndPropOsnap:
        // The kind is compared directly, so a bool put always means on or off and never a set of
        // modes; it mirrors the read in GetAids.
        if (kind == kPropBool)
            w.Change().Osnap()->SetOn(b);
        else if (isInt)
            w.Change().Osnap()->SetModes(n);
        else
            return 0;
        return 1;
    case kWndPropPolarOn:
        if (!isBool) return 0;
        p.SetOn(b);
        return 1;
    case kWndPropPolarIncrement:
        if (isDouble) p.SetIncrement(d);
        // The angle list is derived from the increment, so it is rebuilt after the new value is
        // stored. The row answers 0 in every case, also when the increment was taken.
        p.BuildAngles();
        return 0;
    case kWndPropPolarDistanceStep:
        // A double sets the length of the step and a bool only switches it, so either can change
        // without the other. Here too the answer is 0 although the value is stored.
        if (kind == kPropDouble) {
            p.SetDistanceStep(d);
        } else if (isBool) {
            p.SetDistanceStepOn(b);
        }
        return 0;
    case kWndPropGridSnap:
    case kWndPropGridShown:
        if (!isBool) return 0;
        // Rows that share a case tell their two ids apart by number: 370 is the grid snap, and the
        // other id is the grid display. The pairs below work alike, so these numbers must stay in
        // step with the id constants.
        id == 370 ? g.SetSnapOn(b) : g.SetGridOn(b);
        return 1;
    case kWndPropGridSpacingX:
    case kWndPropGridSpacingY:
        // A spacing must be greater than 0; the grid origin below may be any number.
        if (!isDouble || !(d > 0.0)) return 0;
        id == 372 ? g.SetSpacingX(d) : g.SetSpacingY(d);
        return 1;
    case kWndPropGridOriginX:
    case kWndPropGridOriginY:
        if (!isDouble) return 0;
        id == 374 ? g.SetOriginX(d) : g.SetOriginY(d);
        return 1;
    case kWndPropGridBoldStepX:
    case kWndPropGridBoldStepY:
        // Both limits are themselves allowed values, and a number outside them is refused, not
        // pulled back to the nearest limit.
        if (!isInt || n < DrGridSnap::kMinBoldStep || n > DrGridSnap::kMaxBoldStep) return 0;
        id == 376 ? g.SetBoldStepX(n) : g.SetBoldStepY(n);
        return 1;
    case kWndPropGridLinesColor:
    case kWndPropGridBoldColor:
        if (!isInt) return 0;
        id == 378 ? g.SetLinesColor(n) : g.SetBoldLinesColor(n);
        return 1;
    case kWndPropGridLinesDotted:
    case kWndPropGridBoldDotted:
        if (!isBool) return 0;
        id == 379 ? g.SetLinesDotted(b) : g.SetBoldLinesDotted(b);
        return 1;
    case kWndPropLimitsSnap:
    case kWndPropLimitsShown:
        if (!isBool) return 0;
        id == 382 ? r.SetSnapOn(b) : r.SetVisible(b);
        return 1;
    case kWndPropLimitsLeft:
    case kWndPropLimitsBottom:
        if (!isDouble) return 0;
        id == 384 ? r.SetLeft(d) : r.SetBottom(d);
        return 1;
    // Right, top, width and height can be refused by the limits object itself, and its answer is
    // passed on; left and bottom are stored whenever the put is a number.
    case kWndPropLimitsRight: return isDouble && r.SetRight(d) ? 1 : 0;
    case kWndPropLimitsTop: return isDouble && r.SetTop(d) ? 1 : 0;
    case kWndPropLimitsWidth: return isDouble && r.SetWidth(d) ? 1 : 0;
    case kWndPropLimitsHeight: return isDouble && r.SetHeight(d) ? 1 : 0;
    case kWndPropLimitsModelColor:
    case kWndPropLimitsPaperColor:
        if (!isInt) return 0;
        id == 390 ? r.SetModelColor(n) : r.SetPaperColor(n);
        return 1;
    default: return -1;
    }
}

int PutDisplay(DrWindow& w, int id, int kind) {
    bool b = false;
    int32_t n = 0;
    double d = 0.0;
    switch (id) {
    case kWndPropMagnifier:
        if (!PutBool(kind, b)) return 0;
        w.Navigation().SetMagnifier(b, 0, 0, -1, -1);
        // Sent after the magnifier has changed, so whoever is notified finds the new state.
        w.Navigation().NotifyMagnifier();
        return 1;
    case kWndPropNavigator:
        if (!PutBool(kind, b)) return 0;
        w.Navigation().ShowNavigator(b);
        return 1;
    case kWndPropBackgroundColor: return StoreColor(kind, w, &DrWindowPaintOptions::backgroundColor) ? 1 : 0;
    case kWndPropCursorColor: return StoreColor(kind, w, &DrWindowPaintOptions::cursorColor) ? 1 : 0;
    case kWndPropForegroundColor: return StoreColor(kind, w, &DrWindowPaintOptions::foregroundColor) ? 1 : 0;
    case kWndPropTextBackColor: return StoreColor(kind, w, &DrWindowPaintOptions::textBackColor) ? 1 : 0;
    case kWndPropTextBorderColor: return StoreColor(kind, w, &DrWindowPaintOptions::textBorderColor) ? 1 : 0;
    case kWndPropTextColor: return StoreColor(kind, w, &DrWindowPaintOptions::textColor) ? 1 : 0;
    case kWndPropPenWidthMode:
        // Three modes are accepted: 0, 1 and 2.
        if (!PutInt(kind, n) || n < 0 || n > 2) return 0;
        w.Change().SetOption(&DrWindowPaintOptions::penWidthMode, n);
        return 1;
    case kWndPropPenWidthUnit:
        if (!PutDouble(kind, d) || !(d > 0.0)) return 0;
        w.Change().SetOption(&DrWindowPaintOptions::penWidthUnit, d);
        return 1;
    case kWndPropTransparentFill: return StoreBool(kind, w, &DrWindowHostOptions::transparentFill) ? 1 : 0;
    case kWndPropShowEditFrame: return StoreBool(kind, w, &DrWindowPaintOptions::showEditFrame) ? 1 : 0;
    case kWndPropShowBasePoint: return StoreBool(kind, w, &DrWindowPaintOptions::showBasePoint) ? 1 : 0;
    case kWndPropShowPaper: return StoreBool(kind, w, &DrWindowPaintOptions::showPaper) ? 1 : 0;
    case kWndPropInputDisabled:
        if (!PutBool(kind, b)) return 0;
        w.SetInputDisabled(b);
        return 1;
    case kWndPropViewLocked:
        if (!PutBool(kind, b)) return 0;
        w.SetViewLock(b);
        return 1;
    case kWndPropSwitch359: return StoreBool(kind, w, &DrWindowPaintOptions::switch359) ? 1 : 0;
    case kWndPropMeasureTextColor: return StoreColor(kind, w, &DrWindowHostOptions::measureTextColor) ? 1 : 0;
    case kWndPropMeasureLineColor: return StoreColor(kind, w, &DrWindowHostOptions::measureLineColor) ? 1 : 0;
    case kWndPropMeasureLineWidth:
        // Widths from 0 to 10 are stored, both ends included; 11 or -1 is refused and the old
        // width stays.
        if (!PutInt(kind, n) || n < 0 || n > 10) return 0;
        w.Change().SetOption(&DrWindowHostOptions::measureLineWidth, n);
        return 1;
    case kWndPropMeasureTextHeight:
        if (!PutInt(kind, n) || !TextHeightAllowed(n)) return 0;
        w.Change().SetOption(&DrWindowHostOptions::measureTextHeight, n);
        return 1;
    case kWndPropMeasureFill: return StoreBool(kind, w, &DrWindowHostOptions::measureFill) ? 1 : 0;
    case kWndPropXlineAngle: {
        // The construction-line command's fixed angle, stored normalised.
        auto* xline = dynamic_cast<CCmd_XLINE*>(w.FindCommand(CCmd_XLINE::kId));
        double d = 0.0;
        // If the command cannot be found there is nowhere to keep the angle, so the put is
        // refused. The getter answers 0.0 in the same situation.
        if (!xline || !PutDouble(kind, d)) return 0;
        xline->angle = NormalizeAngle(d);
        return 1;
    }
    case kWndPropBackImage: {
        if (kind == kPropString) {
            std::u16string path = Slots().stringValue;
            // A relative name is looked up in the engine folder: "back.png" becomes that folder
            // plus "/back.png". An empty path is left empty, so it does not turn into the bare
            // folder name.
            if (!path.empty() && !IsFullPath(path)) path = EnvFolders().engine + u"/" + path;
            return w.Pictures().SetBackImageFile(path.c_str()) ? 1 : 0;
        }
        if (!PutBool(kind, b)) return 0;
        // A bool only shows or hides the image; the file set earlier is not changed by this row.
        w.Pictures().ShowBackImage(b);
        return 1;
    }
    // Both limits can still be turned down by their setter, in which case the put answers 0.
    case kWndPropLtViewMin: return PutInt(kind, n) && w.Change().SetLtViewMin(n) ? 1 : 0;
    case kWndPropLtViewMax: return PutInt(kind, n) && w.Change().SetLtViewMax(n) ? 1 : 0;
    case kWndPropTinShown:
        if (!PutBool(kind, b)) return 0;
        w.Change().ShowTin(b);
        // The extents are recalculated after the switch is stored, so that they follow the new
        // setting.
        w.UpdateExtents();
        return 1;
    default: return -1;
    }
}

bool WindowPut(void* handle, int id, int kind) {
    DrWindow* w = DrWindow::FromHandle(handle);
    if (!w || id > kLastPutId) return false;
    // Tested before the groups are asked, so none of them ever sees ids 400 to 404. The value is
    // stored engine-wide and takes effect for every window.
    if (id >= 400 && id <= 404) return ViewOptions().SetPropValue(id, SlotsPut(kind));
    // The first group that knows the id decides, and a 0 ends the search just as a 1 does. Id 418
    // gets -1 from PutView and is then settled by PutCursor; an id that all four decline makes the
    // put fail.
    for (auto put : {PutView, PutCursor, PutAids, PutDisplay}) {
        const int result = put(*w, id, kind);
        if (result >= 0) return result == 1;
    }
    return false;
}

}  // namespace

double& ApiGripWindowScale() {
    // Holds 1.0 until the scale property of some window is read for the first time. There is a
    // single value for all windows, and the returned reference lets callers change it.
    static double scale = 1.0;
    return scale;
}

void RegisterWindowProps() {
    // Property calls reach this code only through these two pointers, so registration has to come
    // before the first window property is read or put. Calling it again merely stores the same
    // pointers.
    PropHandlers().window.get = &WindowGet;
    PropHandlers().window.put = &WindowPut;
}
