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

namespace {

constexpr int kLastPutId = 428;

DrPropSlots& Slots() { return PropSlots(); }

bool GetHandle(void* value) {
    Slots().handleValue = value;
    return true;
}

bool GetText(const char16_t* text) {
    Slots().SetString(text ? text : u"");
    return true;
}

bool IsFullPath(const std::u16string& path) {
    return !path.empty() && (path[0] == u'/' || path[0] == u'\\' || (path.size() > 1 && path[1] == u':'));
}

bool CrosshairSizeAllowed(int32_t n) { return (n >= 3 && n <= 100) || (n >= -1000 && n <= -5); }
bool TextHeightAllowed(int32_t n) { return (n >= 5 && n <= 50) || (n >= -50 && n <= -5); }

// Stores a bool, an int or a colour put into a field (true when the put's
// kind fits).
bool StoreBool(int kind, bool& field) { return PutBool(kind, field); }
bool StoreColor(int kind, os::COLORREF& field) {
    int32_t n = 0;
    if (!PutInt(kind, n)) return false;
    field = os::COLORREF(n);
    return true;
}

// ---- Getters ----

bool GetView(const DrWindow& w, int id, int kind) {
    const CGeRect& v = w.VisibleRect();
    switch (id) {
    case 301: Slots().int64Value = w.Frame().userValue; return GetInt(int32_t(w.Frame().userValue));
    case 302: return GetInt(int32_t(w.PixelWidth()));
    case 303: return GetInt(int32_t(w.PixelHeight()));
    case 304: ApiGripWindowScale() = w.ScaleX(); return GetDouble(w.ScaleX());
    case 305: return GetDouble(w.GetPickBoxSize());
    case 306: Slots().intValue = w.View().cursorPx; return GetDouble(w.View().cursor.x);
    case 307: Slots().intValue = w.View().cursorPy; return GetDouble(w.View().cursor.y);
    case 308: return GetDouble(w.GetPickRect().xmin);
    case 309: return GetDouble(w.GetPickRect().ymin);
    case 310: return GetDouble(w.GetPickRect().xmax);
    case 311: return GetDouble(w.GetPickRect().ymax);
    case 312: return GetDouble(v.xmin);
    case 313: return GetDouble(v.ymin);
    case 314: return GetDouble(v.xmax);
    case 315: return GetDouble(v.ymax);
    case 316: return GetDouble((v.xmin + v.xmax) / 2.0);
    case 317: return GetDouble((v.ymin + v.ymax) / 2.0);
    case 318: return GetDouble(v.GetWidth());
    case 319: return GetDouble(v.GetHeight());
    case 323: return GetHandle(w.GetBlock());
    case 324: return GetHandle(w.GetBlock() ? w.GetDrawing() : nullptr);
    case 325: return GetHandle(w.Frame().hwnd);
    case 326: return GetBool(InputOf(w).hasFocus);
    case 358: {
        CBaseCmd* c = GetRunningCommand(w);
        if (kind == kPropHandle) return GetHandle(c ? static_cast<CWvObject*>(c) : nullptr);
        if (kind == kPropBool) return GetBool(w.Commands().current != nullptr);
        return GetInt(w.Commands().current ? w.Commands().current->GetCommandId() : 0);
    }
    case 367: return GetBool(w.View().hasBasePoint);
    case 368: return GetDouble(w.View().hasBasePoint ? w.View().basePoint.x : 0.0);
    case 369: return GetDouble(w.View().hasBasePoint ? w.View().basePoint.y : 0.0);
    case 496:
    case 497:
    case 498:
    case 499: return GetInt(w.Frame().controlRect[id - 496]);
    default: return false;
    }
}

bool GetAids(const DrWindow& w, int id, int kind) {
    const DrGridSnap& g = *w.Aids().grid;
    const DrRectSnap& r = *w.Aids().limits;
    const DrPolarTrack& p = *w.Aids().polar;
    switch (id) {
    case 360: return kind == kPropBool ? GetBool(w.Aids().osnap->IsOn()) : GetInt(w.Aids().osnap->GetModes());
    case 363: return GetBool(p.IsOn());
    case 364: return GetDouble(p.GetIncrement());
    case 365:
        if (kind == kPropDouble) {
            Slots().boolValue = p.IsDistanceStepOn();
            return GetDouble(p.GetDistanceStep());
        }
        return GetBool(p.IsDistanceStepOn());
    case 370: return GetBool(g.IsSnapOn());
    case 371: return GetBool(g.IsGridOn());
    case 372: return GetDouble(g.GetSpacingX());
    case 373: return GetDouble(g.GetSpacingY());
    case 374: return GetDouble(g.GetOriginX());
    case 375: return GetDouble(g.GetOriginY());
    case 376: return GetInt(g.GetBoldStepX());
    case 377: return GetInt(g.GetBoldStepY());
    case 378: return GetInt(g.GetLinesColor());
    case 379: return GetBool(g.AreLinesDotted());
    case 380: return GetInt(g.GetBoldLinesColor());
    case 381: return GetBool(g.AreBoldLinesDotted());
    case 382: return GetBool(r.IsSnapOn());
    case 383: return GetBool(r.IsVisible());
    case 384: return GetDouble(r.GetLeft());
    case 385: return GetDouble(r.GetBottom());
    case 386: return GetDouble(r.GetRight());
    case 387: return GetDouble(r.GetTop());
    case 388: return GetDouble(r.GetWidth());
    case 389: return GetDouble(r.GetHeight());
    case 390: return GetInt(r.GetModelColor());
    case 391: return GetInt(r.GetPaperColor());
    default: return false;
    }
}

bool GetDisplay(const DrWindow& w, int id, int kind) {
    switch (id) {
    case 320: return GetBool(w.Frame().rulers);
    case 321: return GetBool(w.Commands().selectMode);
    case 330: return GetBool(w.Frame().magnifierShown);
    case 331: return GetBool(w.Frame().navigator != nullptr);
    case 332: return GetInt(int32_t(w.PaintOptions().backgroundColor));
    case 333: return GetInt(int32_t(w.PaintOptions().cursorColor));
    case 334: return GetInt(int32_t(w.PaintOptions().foregroundColor));
    case 335: return GetInt(int32_t(w.PaintOptions().textBackColor));
    case 336: return GetInt(int32_t(w.PaintOptions().textBorderColor));
    case 337: return GetInt(int32_t(w.PaintOptions().textColor));
    case 338: Slots().handleValue = w.Frame().cursor; return GetBool(w.PaintOptions().systemCursor);
    case 339: return GetBool(w.PaintOptions().crosshair);
    case 340: return GetInt(w.PaintOptions().crosshairSize);
    case 341: return GetBool(w.HostOptions().cursorPrompt);
    case 345: return GetInt(w.PaintOptions().penWidthMode);
    case 346: return GetDouble(w.PaintOptions().penWidthUnit);
    case 350: return GetBool(w.HostOptions().transparentFill);
    case 351: return GetBool(w.PaintOptions().showEditFrame);
    case 352: return GetBool(w.PaintOptions().showBasePoint);
    case 355: return GetBool(w.PaintOptions().showPaper);
    case 356: return GetBool(w.Commands().inputState == 2);
    case 357: return GetBool(w.IsViewLocked());
    case 359: return GetBool(w.PaintOptions().switch359);
    case 361: return GetBool(InputOf(w).snapPopup);
    case 362: return GetBool(w.IsOrtho());
    case 410: return GetInt(int32_t(w.HostOptions().measureTextColor));
    case 411: return GetInt(int32_t(w.HostOptions().measureLineColor));
    case 412: return GetInt(w.HostOptions().measureLineWidth);
    case 413: return GetInt(w.HostOptions().measureTextHeight);
    case 414: return GetBool(w.HostOptions().measureFill);
    case 417: return GetBool(w.HostOptions().keyEdit);
    case 418: return GetDouble(w.HostOptions().keyMoveStep);
    case 419: return GetDouble(w.HostOptions().keyRotateStep);
    case 420: return GetDouble(w.HostOptions().keyScaleStep);
    case 424: {
        const auto* xline = dynamic_cast<const CCmd_XLINE*>(w.FindCommand(CCmd_XLINE::kId));
        return GetDouble(xline ? xline->angle : 0.0);
    }
    case 425:
        if (kind == kPropString) return GetText(w.GetBackImagePath());
        Slots().SetString(w.GetBackImagePath());
        return GetBool(w.IsBackImageShown());
    case 426: return GetInt(w.PaintOptions().ltViewMin);
    case 427: return GetInt(w.PaintOptions().ltViewMax);
    case 428: return GetBool(w.Aids().tinShown);
    default: return false;
    }
}

bool WindowGet(void* handle, int id, int kind) {
    DrWindow* w = DrWindow::FromHandle(handle);
    if (!w) return false;
    if (id >= 400 && id <= 404) return SlotsAnswer([&](DrPropValue& v) { return ViewOptions().GetPropValue(id, v); });
    return GetView(*w, id, kind) || GetAids(*w, id, kind) || GetDisplay(*w, id, kind);
}

// ---- Setters: 1 stored, 0 refused or stored without success ----

int PutView(DrWindow& w, int id, int kind) {
    switch (id) {
    case 301:
        if (kind == kPropInt64)
            w.Frame().SetUserValue(Slots().int64Value);
        else if (int32_t n = 0; PutInt(kind, n))
            w.Frame().SetUserValue(n);
        else
            return 0;
        return 1;
    case 304: {
        double s = 0.0;
        if (!PutDouble(kind, s) || !(s > 0.0)) return 0;
        w.SetScale(s);
        return 1;
    }
    default: return -1;
    }
}

int PutCursor(DrWindow& w, int id, int kind) {
    bool b = false;
    switch (id) {
    case 320:
        if (!PutBool(kind, b)) return 0;
        w.ShowRulers(b);
        return 1;
    case 321:
        if (!PutBool(kind, b)) return 0;
        if (w.Commands().current && WindowCommandHooks().endCommand) WindowCommandHooks().endCommand(w, b ? 1 : 0);
        w.Commands().SetSelectMode(b);
        return 1;
    case 338:
        if (kind == kPropHandle)
            return w.SetCursorById(int64_t(reinterpret_cast<intptr_t>(Slots().handleValue))) ? 1 : 0;
        if (kind == kPropInt64) return w.SetCursorById(Slots().int64Value) ? 1 : 0;
        if (kind == kPropInt) return w.SetCursorById(Slots().intValue) ? 1 : 0;
        if (!PutBool(kind, b) || (!b && !w.PaintOptions().crosshair)) return 0;
        w.PaintOptions().SetSystemCursor(b);
        w.RestoreCursor();
        return 1;
    case 339:
        if (!PutBool(kind, b) || (!b && !w.PaintOptions().systemCursor)) return 0;
        w.PaintOptions().SetCrosshair(b);
        w.Invalidate();
        return 1;
    case 340: {
        int32_t n = 0;
        if (!PutInt(kind, n) || !CrosshairSizeAllowed(n)) return 0;
        w.PaintOptions().SetCrosshairSize(n);
        w.Invalidate();
        return 1;
    }
    case 341: return StoreBool(kind, w.HostOptions().cursorPrompt) ? 1 : 0;
    case 361: StoreBool(kind, InputOf(w).snapPopup); return 0;
    case 362: return PutBool(kind, b) && w.SetOrtho(b) ? 1 : 0;
    case 417: return StoreBool(kind, w.HostOptions().keyEdit) ? 1 : 0;
    case 418:
    case 419:
    case 420: {
        double d = 0.0;
        if (!PutDouble(kind, d)) return 0;
        if (id == 418 && !(d > 0.0)) return 0;
        if (id == 419 && !(d > 0.0 && d <= std::numbers::pi / 4.0)) return 0;
        if (id == 420 && !(d > 1.0 && d <= 2.0)) return 0;
        (id == 418   ? w.HostOptions().keyMoveStep
         : id == 419 ? w.HostOptions().keyRotateStep
                     : w.HostOptions().keyScaleStep) = d;
        return 1;
    }
    default: return -1;
    }
}

int PutAids(DrWindow& w, int id, int kind) {
    DrGridSnap& g = *w.Aids().grid;
    DrRectSnap& r = *w.Aids().limits;
    DrPolarTrack& p = *w.Aids().polar;
    bool b = false;
    double d = 0.0;
    int32_t n = 0;
    const bool isBool = PutBool(kind, b);
    const bool isDouble = PutDouble(kind, d);
    const bool isInt = PutInt(kind, n);
    switch (id) {
    case 360:
        if (kind == kPropBool)
            w.Aids().osnap->SetOn(b);
        else if (isInt)
            w.Aids().osnap->SetModes(n);
        else
            return 0;
        return 1;
    case 363:
        if (!isBool) return 0;
        p.SetOn(b);
        return 1;
    case 364:
        if (isDouble) p.SetIncrement(d);
        p.BuildAngles();
        return 0;
    case 365:
        if (kind == kPropDouble) {
            p.SetDistanceStep(d);
        } else if (isBool) {
            p.SetDistanceStepOn(b);
        }
        return 0;
    case 370:
    case 371:
        if (!isBool) return 0;
        id == 370 ? g.SetSnapOn(b) : g.SetGridOn(b);
        return 1;
    case 372:
    case 373:
        if (!isDouble || !(d > 0.0)) return 0;
        id == 372 ? g.SetSpacingX(d) : g.SetSpacingY(d);
        return 1;
    case 374:
    case 375:
        if (!isDouble) return 0;
        id == 374 ? g.SetOriginX(d) : g.SetOriginY(d);
        return 1;
    case 376:
    case 377:
        if (!isInt || n < DrGridSnap::kMinBoldStep || n > DrGridSnap::kMaxBoldStep) return 0;
        id == 376 ? g.SetBoldStepX(n) : g.SetBoldStepY(n);
        return 1;
    case 378:
    case 380:
        if (!isInt) return 0;
        id == 378 ? g.SetLinesColor(n) : g.SetBoldLinesColor(n);
        return 1;
    case 379:
    case 381:
        if (!isBool) return 0;
        id == 379 ? g.SetLinesDotted(b) : g.SetBoldLinesDotted(b);
        return 1;
    case 382:
    case 383:
        if (!isBool) return 0;
        id == 382 ? r.SetSnapOn(b) : r.SetVisible(b);
        return 1;
    case 384:
    case 385:
        if (!isDouble) return 0;
        id == 384 ? r.SetLeft(d) : r.SetBottom(d);
        return 1;
    case 386: return isDouble && r.SetRight(d) ? 1 : 0;
    case 387: return isDouble && r.SetTop(d) ? 1 : 0;
    case 388: return isDouble && r.SetWidth(d) ? 1 : 0;
    case 389: return isDouble && r.SetHeight(d) ? 1 : 0;
    case 390:
    case 391:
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
    case 330:
        if (!PutBool(kind, b)) return 0;
        w.SetMagnifier(b, 0, 0, -1, -1);
        w.NotifyMagnifier();
        return 1;
    case 331:
        if (!PutBool(kind, b)) return 0;
        w.ShowNavigator(b);
        return 1;
    case 332: return StoreColor(kind, w.PaintOptions().backgroundColor) ? 1 : 0;
    case 333: return StoreColor(kind, w.PaintOptions().cursorColor) ? 1 : 0;
    case 334: return StoreColor(kind, w.PaintOptions().foregroundColor) ? 1 : 0;
    case 335: return StoreColor(kind, w.PaintOptions().textBackColor) ? 1 : 0;
    case 336: return StoreColor(kind, w.PaintOptions().textBorderColor) ? 1 : 0;
    case 337: return StoreColor(kind, w.PaintOptions().textColor) ? 1 : 0;
    case 345:
        if (!PutInt(kind, n) || n < 0 || n > 2) return 0;
        w.PaintOptions().SetPenWidthMode(n);
        return 1;
    case 346:
        if (!PutDouble(kind, d) || !(d > 0.0)) return 0;
        w.PaintOptions().SetPenWidthUnit(d);
        return 1;
    case 350: return StoreBool(kind, w.HostOptions().transparentFill) ? 1 : 0;
    case 351: return StoreBool(kind, w.PaintOptions().showEditFrame) ? 1 : 0;
    case 352: return StoreBool(kind, w.PaintOptions().showBasePoint) ? 1 : 0;
    case 355: return StoreBool(kind, w.PaintOptions().showPaper) ? 1 : 0;
    case 356:
        if (!PutBool(kind, b)) return 0;
        w.SetInputDisabled(b);
        return 1;
    case 357:
        if (!PutBool(kind, b)) return 0;
        w.SetViewLock(b);
        return 1;
    case 359: return StoreBool(kind, w.PaintOptions().switch359) ? 1 : 0;
    case 410: return StoreColor(kind, w.HostOptions().measureTextColor) ? 1 : 0;
    case 411: return StoreColor(kind, w.HostOptions().measureLineColor) ? 1 : 0;
    case 412:
        if (!PutInt(kind, n) || n < 0 || n > 10) return 0;
        w.HostOptions().SetMeasureLineWidth(n);
        return 1;
    case 413:
        if (!PutInt(kind, n) || !TextHeightAllowed(n)) return 0;
        w.HostOptions().SetMeasureTextHeight(n);
        return 1;
    case 414: return StoreBool(kind, w.HostOptions().measureFill) ? 1 : 0;
    case 424: {
        // The construction-line command's fixed angle, stored normalised.
        auto* xline = dynamic_cast<CCmd_XLINE*>(w.FindCommand(CCmd_XLINE::kId));
        double d = 0.0;
        if (!xline || !PutDouble(kind, d)) return 0;
        xline->angle = NormalizeAngle(d);
        return 1;
    }
    case 425: {
        if (kind == kPropString) {
            std::u16string path = Slots().stringValue;
            if (!path.empty() && !IsFullPath(path)) path = EnvFolders().engine + u"/" + path;
            return w.SetBackImageFile(path.c_str()) ? 1 : 0;
        }
        if (!PutBool(kind, b)) return 0;
        w.ShowBackImage(b);
        return 1;
    }
    case 426: return PutInt(kind, n) && w.SetLtViewMin(n) ? 1 : 0;
    case 427: return PutInt(kind, n) && w.SetLtViewMax(n) ? 1 : 0;
    case 428:
        if (!PutBool(kind, b)) return 0;
        w.Aids().ShowTin(b);
        w.UpdateExtents();
        return 1;
    default: return -1;
    }
}

bool WindowPut(void* handle, int id, int kind) {
    DrWindow* w = DrWindow::FromHandle(handle);
    if (!w || id > kLastPutId) return false;
    if (id >= 400 && id <= 404) return ViewOptions().SetPropValue(id, SlotsPut(kind));
    for (auto put : {PutView, PutCursor, PutAids, PutDisplay}) {
        const int result = put(*w, id, kind);
        if (result >= 0) return result == 1;
    }
    return false;
}

}  // namespace

double& ApiGripWindowScale() {
    static double scale = 1.0;
    return scale;
}

void RegisterWindowProps() {
    PropHandlers().window.get = &WindowGet;
    PropHandlers().window.put = &WindowPut;
}
