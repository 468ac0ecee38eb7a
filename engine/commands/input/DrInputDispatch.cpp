/*
 * Turns the window's messages into drawing input. HandleInputMessage sorts them; a mouse press or
 * move is stored as world point and pixel, adjusted by the running command or the object snap, and
 * then offered in turn to the command, to the host as an event, and to the idle actions such as
 * grips, selection and panning. In host mode the mouse handlers mostly just store the point and
 * raise the event. The pick mode and the flags in InputOf carry state from one message to the
 * next. Commands, events and message boxes can destroy the window, so handlers hold a guard and
 * ask it before they touch the window again.
 */
#include "commands/input/DrInputDispatch.h"

#include <cmath>
#include <cstdlib>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrPlainCommands.h"
#include "commands/input/DrInputParts.h"
#include "commands/input/DrKeyInput.h"
#include "commands/input/DrWindowInput.h"
#include "commands/input/DrWindowPaintInput.h"
#include "core/os.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEvents.h"
#include "edit/selection/DrSelection.h"
#include "entities/viewport/DrActVport.h"
#include "entities/viewport/DrDbViewport.h"
#include "ui/controls.h"
#include "sys/library.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "view/DrWindow.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowBlockEdit.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowCursorState.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowOverlays.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowPaper.h"
#include "view/DrWindowPointer.h"
#include "view/DrWindowView.h"
#include "view/DrWindowViewports.h"
#include "view/DrWindowPan.h"
#include "view/DrWindowDefs.h"
#include "view/DrWindowGuard.h"

namespace {

// In pixel widths: while a command runs, a press no farther than this from the previous one counts
// as a repeat.
constexpr double kRepeatWidths = 1.99;
// One wheel step in and one step out cancel each other, since the way out uses the reciprocal.
constexpr double kWheelFactor = 1.3;
constexpr int kVersionCorner = 7;
constexpr int32_t kPanThresholdMax = 20;

// The drag threshold is the window's (engine-wide).
int32_t& PanThreshold() { return DragThreshold(); }

bool KeyHeld(int vk) { return os::GetKeyState(vk) < 0; }
// In this mode the host paints the picture, so the handlers leave out snapping, overlays and idle
// actions.
bool HostMode(const DrWindow& w) { return w.PaintOptions().renderMode == 100; }

// Both ends are inclusive: an origin of 10 and a width of 100 accept x from 10 to 109.
bool InDrawingArea(const DrWindow& w, int x, int y) {
    return x >= w.OriginX() && x <= w.OriginX() + int(w.PixelWidth()) - 1 && y >= w.OriginY() &&
           y <= w.OriginY() + int(w.PixelHeight()) - 1;
}

// The current point and pixel from a client pixel.
void StorePixel(DrWindow& w, int x, int y) {
    // World point and pixel are stored in one call so that they cannot disagree.
    CGePoint point;
    w.ToWorld(x, y, point.x, point.y);
    w.Change().SetCursor(point, x, y);
}

// A host-mode press: coordinates above 32000 came from a negative 16-bit value.
int Unwrap(int v) { return v > 32000 ? v - 65536 : v; }

os::Point CurrentPixel(const DrWindow& w) { return {w.View().cursorPx, w.View().cursorPy}; }

// The running command's AdjustPoint first, else the object snap.
void AdjustCursorPoint(DrWindow& w, const DrWindowGuard& guard, bool click) {
    CGePoint out;
    // A command that adjusts the point takes precedence, and the snap search runs only when it
    // declines. The click flag tells both whether this is a press or just a move.
    CBaseCmd* cmd = GetRunningCommand(w);
    bool adjusted = cmd && cmd->AdjustPoint(w.View().cursor, out, click ? 1 : 0);
    if (!adjusted) adjusted = SnapPoint(w, w.View().cursor, out, click);
    // Either call may have closed the window, so the guard is asked before w is used again.
    if (!adjusted || !guard.Alive()) return;
    // The pixel is worked out again from the adjusted point, so overlays and commands see the
    // snapped place and not the raw mouse position.
    const os::Point p = w.ToPixel(out.x, out.y);
    w.Change().SetCursor(out, p.x, p.y);
}

// What an input event carries besides the window, point and pixel.
struct EventValues {
    bool drawing = true;
    bool keys = true;
    bool shift = false;
    bool ctrl = false;
    bool scale = false;
    // Kept apart from the value, so the delta slot of the event is filled only for input that has
    // one.
    bool delta = false;
    int32_t deltaValue = 0;
};

// Raises an input event with the current point and pixel; the answer code.
// The caller asks its guard whether the window still lives before it goes on.
int32_t RaiseInput(DrWindow& w, int32_t id, const EventValues& v) {
    DrEventRaise raise(id);
    // With nobody listening the answer is 0, the same as no objection, and the caller carries on.
    if (!raise.Active()) return 0;
    DrEventRecord::Data& d = raise.Data();
    d.window = &w;
    d.block = w.GetBlock();
    if (v.drawing) d.drawing = w.GetDrawing();
    d.doubles[1] = w.View().cursor.x;
    d.doubles[2] = w.View().cursor.y;
    if (v.scale) d.doubles[3] = w.ScaleX();
    d.ints[1] = w.View().cursorPx;
    d.ints[2] = w.View().cursorPy;
    if (v.keys) {
        d.ints[3] = v.shift ? 1 : 0;
        d.ints[4] = v.ctrl ? 1 : 0;
    }
    if (v.delta) d.ints[5] = v.deltaValue;
    raise.Call();
    return raise.Answer();
}

void StartPanning(DrWindow& w, int x, int y) {
    w.Change().BeginPan({x, y});
    // Capturing the mouse keeps moves and the button release coming when the pointer leaves the
    // window; StopPanning gives the capture back.
    os::SetCapture(w.Frame().hwnd);
    w.ShowBackBuffer();
    w.Pointer().RestoreCursor();
}

void StopPanning(DrWindow& w) {
    {
        // The view stays: a picture painted while panning that holds nothing
        // in the panning form is the settled one.
        DrPanScope pan(w);
        w.Change().EndPan();
        w.UpdateScrollBars();
        w.Invalidate();
    }
    // Released only after the inner block has closed the pan scope and the view has settled.
    os::ReleaseCapture();
    w.Pointer().RestoreCursor();
}

// The engine version box.
void ShowVersionInfo(DrWindow& w) {
    const auto caption = WindowHostHooks().engineCaption;
    // The buffer starts zeroed and one unit fewer is offered, so the path ends with a null even
    // when it is cut.
    char16_t path[512] = {};
    os::GetModuleFileName(nullptr, path, 511);
    std::u16string text = std::u16string(caption ? caption() : u"") + u" (x64)  ver. ?\n Compiled at " +
                          std::u16string(u"" __DATE__) + u"  " + std::u16string(u"" __TIME__) + u"\n Path: " + path;
    // A message box runs its own message loop, in which the window can be destroyed, hence the
    // check afterwards.
    const DrWindowGuard guard(w);
    w.MessageBox(text.c_str(), os::MB_OK | os::MB_ICONINFORMATION);
    if (!guard.Alive()) return;
    w.Invalidate();
    w.TakeFocus();
}

// The terrain height under the cursor as the window's cursor label.
void ShowTerrainHeight(DrWindow& w, int x, int y) {
    const DrTinModelLink* tin = w.Aids().tin;
    // The pixel of the last lookup is remembered, so repeated moves over the same pixel do not
    // search the terrain again.
    if (!tin || !tin->ShowsHeights() || (InputOf(w).heightPixel.x == x && InputOf(w).heightPixel.y == y)) return;
    InputOf(w).heightPixel = {x, y};
    double z = 0.0;
    if (tin->HeightAt(w.View().cursor, z)) {
        char16_t text[DrWindowCursorState::kHoverCapacity];
        FormatText(text, DrWindowCursorState::kHoverCapacity, u"Z=%.3f", z);
        w.Overlays().SetHoverText(text, x + 8, y - 8, 0);
        w.Invalidate();
    } else if (w.Cursor().hover[0]) {
        // Off the terrain the old label is taken away, but only when there is one.
        w.Overlays().SetHoverText(nullptr, 0, 0, 0);
    }
}

// A press while active viewport frames are shown edits them.
void EditViewportFrame(DrWindow& w, DrDbBlock& block) {
    // Works in two presses: the first takes up the frame whose handle is active, the second drops
    // that handle at the cursor. The handle and the stored frame are cleared even when the handle
    // could not be dragged.
    if (DrActVport* frame = InputOf(w).editViewport) {
        const int32_t handle = frame->GetActiveHandle();
        const bool known = handle >= 0 && handle < DrActVport::kHandleCount && frame->DragHandle(w.View().cursor);
        frame->SetActiveHandle(-1);
        InputOf(w).editViewport = nullptr;
        if (known) w.Escape(0, true);
        return;
    }
    for (CWvObject* o = block.GetActVportList().GetHead(); o; o = o->m_next) {
        auto* frame = static_cast<DrActVport*>(o);
        // A frame without an active handle is not under edit; the first one that has a handle
        // wins.
        if (frame->GetActiveHandle() < 0) continue;
        InputOf(w).editViewport = frame;
        w.Change().SetPickMode(0);
        w.ShowBackBuffer();
        break;
    }
}

// A left press with no command running.
void IdlePress(DrWindow& w, const DrWindowGuard& guard, bool shift, bool ctrl) {
    const CGePoint p = w.View().cursor;
    // Outside select mode a left press starts panning. In it the pick mode decides: 1 tries grips,
    // then a pick, then opens a selection window; 2 closes that window; 0 during a grip drag drops
    // the grips.
    if (!w.Commands().selectMode) {
        StartPanning(w, w.View().cursorPx, w.View().cursorPy);
        return;
    }
    const DrSelSettings& sel = SelSettings();
    if (w.Commands().pickMode == 1) {
        // Half the side of the pick box in world units: a size of 5 at 0.5 units per pixel gives
        // 2.5 to each side of the point.
        const double h = sel.pickBoxSize * w.ScaleX();
        if (HitGrips(w, {p.x - h, p.y - h, p.x + h, p.y + h}, ctrl)) {
            w.Change().BeginGripDrag();
        } else if (SelectAtPoint(w, p, shift, ctrl) == kPickNothing && sel.pickByRect) {
            if (!guard.Alive()) return;
            // An empty pick becomes the first corner of a selection window; the mode then leads
            // the next press, or the release when pickDrag is set, to the second corner.
            w.Change().BeginSelectionWindow(p);
            w.ShowBackBuffer();
        }
    } else if (w.Commands().pickMode == 2 && !sel.pickDrag) {
        CGeRect r;
        r.SetFromCorners(w.Cursor().selectionStart.x, w.Cursor().selectionStart.y, p.x, p.y);
        // SetFromCorners orders the corners, so the direction is taken from the raw points: from x
        // 10 to x 4 the flag is true, from 10 to 15 it is false, and equal x counts as leftwards.
        SelectByRect(w, r, !(p.x > w.Cursor().selectionStart.x), shift, ctrl);
        if (!guard.Alive()) return;
        w.Change().SetPickMode(1);
        w.ShowBackBuffer();
    } else if (w.Commands().pickMode == 0 && w.Cursor().gripDrag) {
        ApplyGripDrag(w, p, shift, ctrl);
        if (guard.Alive()) EndGripDrag(w);
    }
}

void OnScroll(DrWindow& w, bool vertical, os::WPARAM wParam) {
    const DrWindowGuard guard(w);
    DrPanScope pan(w);
    // The view is put into the history before it changes, so the entry holds the view to return
    // to.
    w.PushViewHistory(vertical ? kHistoryVScroll : kHistoryHScroll);
    const int code = int(os::LOWORD(wParam));
    int delta = 0;
    // For the thumb the message carries a position, not a step, so the step is its distance from
    // the bar's present position: 120 against 100 gives 20. The other codes leave it at 0.
    if (code == os::SB_THUMBPOSITION || code == os::SB_THUMBTRACK)
        delta =
            int(int16_t(os::HIWORD(wParam))) - os::GetScrollPos(w.Frame().hwnd, vertical ? os::SB_VERT : os::SB_HORZ);
    w.ScrollStep(vertical, code, delta);
    if (!guard.Alive()) return;
    w.UpdateScrollBars();
    w.Invalidate();
}

// The view a double click in view mode toggles to: a tenth of the visible
// rectangle about the point.
void ToggleDoubleClickZoom(DrWindow& w) {
    const DrWindowGuard guard(w);
    if (InputOf(w).dblClickZoomed) {
        w.SetView(InputOf(w).dblClickView, true);
        InputOf(w).dblClickZoomed = false;
    } else {
        // The present view is saved before the zoom, and the next double click in view mode brings
        // it back.
        InputOf(w).dblClickView = w.VisibleRect();
        InputOf(w).dblClickZoomed = true;
        if (!w.IsViewLocked()) {
            // A twentieth of each side goes to either side of the point: a view 200 wide gives 10
            // left and right, so 20 in all, a tenth.
            const double hw = w.VisibleRect().GetWidth() / 20.0, hh = w.VisibleRect().GetHeight() / 20.0;
            const CGePoint c = w.View().cursor;
            w.SetView({c.x - hw, c.y - hh, c.x + hw, c.y + hh}, true);
        }
    }
    if (!guard.Alive()) return;
    w.UpdateScrollBars();
    w.Invalidate();
}

// A move after the mouse left the window brings the cursor back; while
// panning the view follows the drag beyond the threshold. True when the move
// was a pan.
bool EnterAndPan(DrWindow& w, int x, int y) {
    if (w.Cursor().mouseLeft) {
        w.Change().PointerBack();
        w.Pointer().RestoreCursor();
    }
    if (!w.Cursor().panning) return false;
    const int t = PanThreshold();
    // The move must exceed the threshold: with 3, a shift of 3 pixels does nothing and one of 4
    // pans.
    if (std::abs(w.View().panStartPx.x - x) > t || std::abs(w.View().panStartPx.y - y) > t) {
        const DrWindowGuard guard(w);
        DrPanScope pan(w);
        w.PushViewHistory(kHistoryDrag);
        // Pixel rows count downwards and world y upwards, so the y difference is taken the other
        // way round: a drag from (100, 100) to (110, 120) at 0.5 units per pixel pans by (-5, 10).
        w.Pan((w.View().panStartPx.x - x) * w.ScaleX(), (y - w.View().panStartPx.y) * w.ScaleY());
        if (!guard.Alive()) return true;
        w.UpdateScrollBars();
        w.Invalidate();
        // The next move counts from here; otherwise the part already panned would be added again.
        w.Change().SetPanStart({x, y});
    }
    // True below the threshold as well, so that no snapping or overlays run during a pan.
    return true;
}

// The end of a tracked move: the leave notice is asked for and the host hears
// of the (adjusted) point.
void TrackLeaveAndTell(DrWindow& w, uint32_t flags) {
    // The leave request holds for one notice only, so it is renewed with every tracked move.
    os::TRACKMOUSEEVENT tme;
    tme.dwFlags = os::TME_LEAVE;
    tme.hwndTrack = w.Frame().hwnd;
    os::TrackMouseEvent(&tme);
    RaiseInput(w, kEventMouseMove,
               {.shift = (flags & os::MK_SHIFT) != 0, .ctrl = (flags & os::MK_CONTROL) != 0, .scale = true});
}

}  // namespace

bool SetPanThreshold(int32_t pixels) {
    // A value outside 0 to 20 is refused and the old one kept; with 0 any movement at all pans.
    // The setting is shared by all windows.
    if (pixels < 0 || pixels > kPanThresholdMax) return false;
    PanThreshold() = pixels;
    return true;
}

int32_t GetPanThreshold() { return PanThreshold(); }

void OnMouseMove(DrWindow& w, uint32_t flags, int x, int y, bool fromPaint) {
    if (w.PaintOptions().renderMode == 10) {
        TrackCursor(w, flags, x, y, fromPaint);
    } else if (!HostMode(w)) {
        TrackCursorGdi(w, flags, x, y, fromPaint);
    } else {
        // The host draws the picture: the window keeps the point and tells it.
        w.Pointer().RaiseMouseMove(flags, x, y);
    }
}

void TrackCursorGdi(DrWindow& w, uint32_t flags, int x, int y, bool fromPaint) {
    if (!InDrawingArea(w, x, y)) return;
    // Stored before the focus test, so the window knows the pointer's pixel even while another
    // window has the focus.
    w.Change().SetCursorPixel(x, y);
    if (!InputOf(w).hasFocus) {
        if (!fromPaint) w.Pointer().RestoreCursor();
        return;
    }
    // Panning ends the tracking here, and it also covers the case where the window was closed
    // during the pan, as true is answered then too.
    if (EnterAndPan(w, x, y)) return;
    const DrWindowGuard guard(w);
    StorePixel(w, x, y);
    AdjustCursorPoint(w, guard, false);
    if (!guard.Alive()) return;
    // The overlays get the adjusted pixel, read back from the window, while the height label below
    // follows the raw one.
    w.Overlays().ShowCursorOverlays(w.View().cursorPx, w.View().cursorPy, flags);
    if (!guard.Alive()) return;
    ShowTerrainHeight(w, x, y);
    TrackLeaveAndTell(w, flags);
}

void TrackCursor(DrWindow& w, uint32_t flags, int x, int y, bool fromPaint) {
    // The window's own tracking: the point adjusted by the running command or
    // the snap search (the snapPoint hook), the painted picture shown again
    // without overlays, and event 105.
    w.Pointer().TrackCursor(flags, x, y, fromPaint);
}

void OnLButtonDown(DrWindow& w, uint32_t flags, int x, int y) {
    const bool shift = (flags & os::MK_SHIFT) != 0, ctrl = (flags & os::MK_CONTROL) != 0;
    if (HostMode(w)) {
        // The point is unwrapped first: 65526 becomes -10, while 500 stays as it is.
        StorePixel(w, Unwrap(x), Unwrap(y));
        RaiseInput(w, kEventLButtonDown, {.drawing = false, .shift = shift, .ctrl = ctrl});
        return;
    }
    const DrWindowGuard guard(w);
    if (os::GetFocus() != w.Frame().hwnd) w.TakeFocus();
    if (!guard.Alive()) return;
    // OnRButtonDown sets this flag before it opens its menu, and choosing a menu item clears it,
    // so a press that merely closed the menu does not pick or draw anything. It counts for one
    // press.
    if (InputOf(w).swallowClick) {
        InputOf(w).swallowClick = false;
        return;
    }
    w.Pointer().RestoreCursor();
    if (w.Paper().printPreview) return;
    StorePixel(w, x, y);
    AdjustCursorPoint(w, guard, true);
    if (!guard.Alive()) return;

    // Copies are taken because the command may move the window's cursor, and the last input stored
    // at the end must be the place of this press.
    const CGePoint point = w.View().cursor;
    const os::Point pixel = CurrentPixel(w);
    bool repeat = false;
    if (CBaseCmd* cmd = GetRunningCommand(w)) {
        const double dx = point.x - w.View().lastInput.x, dy = point.y - w.View().lastInput.y;
        // At 0.5 units per pixel the limit is 0.995 units: a press 0.9 away from the last is
        // dropped, one 1.2 away reaches the command.
        repeat = !(std::hypot(dx, dy) > kRepeatWidths * w.ScaleX());
        if (!repeat) {
            cmd->OnPoint(point, pixel, shift, ctrl);
            if (!guard.Alive()) return;
        }
    }
    DrDbBlock* block = w.GetBlock();
    if (!repeat && block && !block->GetActVportList().IsEmpty()) {
        // While the block has active viewport frames the press goes to them, and neither the event
        // nor the idle actions follow.
        EditViewportFrame(w, *block);
        if (!guard.Alive()) return;
    } else if (!repeat) {
        // A snap override chosen for one point is used up by the press that supplied the point.
        if (block && w.Commands().current) w.Change().ClearOsnapOverride();
        const int32_t veto = RaiseInput(w, kEventLButtonDown, {.shift = shift, .ctrl = ctrl});
        if (!guard.Alive()) return;
        // A nonzero answer from the host suppresses the idle actions, as does a command that is
        // running.
        if (!veto && !w.Commands().current) {
            IdlePress(w, guard, shift, ctrl);
            if (!guard.Alive()) return;
        }
    }
    // Stored for a repeat too, so in a run of close presses each is compared with the one just
    // before it.
    w.Change().SetLastInput(point, pixel);
}

void OnLButtonUp(DrWindow& w, int x, int y) {
    const bool shift = KeyHeld(os::VK_SHIFT), ctrl = KeyHeld(os::VK_CONTROL);
    if (HostMode(w)) {
        StorePixel(w, x, y);
        RaiseInput(w, kEventLButtonUp, {.drawing = false, .shift = shift, .ctrl = ctrl});
        return;
    }
    const DrWindowGuard guard(w);
    // Ctrl and Shift with a release in the top left corner, pixels 0 to 6 both ways, show the
    // version box.
    if (shift && ctrl && x < kVersionCorner && y < kVersionCorner) {
        ShowVersionInfo(w);
        if (!guard.Alive()) return;
    }
    // The running command has the release to itself; the host is not told.
    if (CBaseCmd* cmd = GetRunningCommand(w)) {
        cmd->OnButtonUp(w.View().cursor, CurrentPixel(w), shift, ctrl);
        return;
    }
    if (RaiseInput(w, kEventLButtonUp, {.shift = shift, .ctrl = ctrl}) || !guard.Alive()) return;
    if (w.Commands().selectMode) {
        // With pickDrag the window opened by the press ends at the release; without it IdlePress
        // ends the window at the second press.
        if (SelSettings().pickDrag && w.Commands().pickMode == 2) {
            const CGePoint p = w.View().cursor, s = w.Cursor().selectionStart;
            CGeRect r;
            r.SetFromCorners(s.x, s.y, p.x, p.y);
            // More than two pixels in either direction make a window, so a long thin one counts.
            // Anything smaller selects nothing, but the pick mode still goes back to 1.
            const double min = 2.0 * w.ScaleX();
            if (r.GetWidth() > min || r.GetHeight() > min) SelectByRect(w, r, !(p.x > s.x), shift, ctrl);
            if (!guard.Alive()) return;
            w.Change().SetPickMode(1);
            w.ShowBackBuffer();
            // A move made up for the same pixel brings back the cursor picture that belongs to the
            // new pick mode.
            OnMouseMove(w, 0, x, y, false);
        }
    } else if (w.Cursor().panning) {
        StopPanning(w);
    }
}

void OnLButtonDblClk(DrWindow& w, int x, int y) {
    (void)x;
    (void)y;
    if (HostMode(w)) return;
    // In the print preview a double click starts the print command and goes no further.
    if (w.Paper().printPreview) {
        ExecuteCommand(w, kCmdPrint, 0);
        return;
    }
    if (DrDbBlock* block = w.GetBlock()) {
        if (block->IsLayout()) {
            if (DrDbViewport* vp = FindViewportAt(*block, w.View().cursor)) {
                // Whatever is under way in the layout is ended before the viewport changes its
                // state. An active viewport is then left, and an inactive one is entered with the
                // layout's selection dropped first.
                w.Escape(0, true);
                if (vp->IsActive()) {
                    if (DrDbBlock* model = FindModelBlock(*vp)) SetVportActive(*model, vp, false);
                } else if (DrDbBlock* model = FindModelBlock(*vp)) {
                    UnselectAll(*block);
                    SetVportActive(*model, vp, true);
                    if (!w.IsViewLocked()) {
                        CGeRect frame;
                        vp->GetFrame(frame);
                        // The frame is enlarged by half, 200 by 100 becoming 300 by 150, before it
                        // is made the view.
                        frame.Scale(1.5);
                        w.SetView(frame, true);
                    }
                }
                w.Invalidate();
                return;
            }
        } else if (block->IsModelSpace() && w.Viewports().HasViewportViews() &&
                   FindActVportAt(*block, w.View().cursor)) {
            w.Viewports().SwitchViewportAtCursor();
            w.Invalidate();
            return;
        }
    }
    const bool shift = KeyHeld(os::VK_SHIFT), ctrl = KeyHeld(os::VK_CONTROL);
    const DrWindowGuard guard(w);
    if (RaiseInput(w, kEventDoubleClick, {.drawing = false, .shift = shift, .ctrl = ctrl}) || !guard.Alive()) return;
    // The zoom toggle belongs to view mode; in select mode the event is all that a double click
    // leads to here.
    if (w.Commands().selectMode) return;
    ToggleDoubleClickZoom(w);
}

void OnRButtonDown(DrWindow& w, int x, int y) {
    if (HostMode(w)) return;
    if (w.Paper().printPreview) {
        ExecuteCommand(w, kCmdPrint, 0);
        return;
    }
    const bool shift = KeyHeld(os::VK_SHIFT), ctrl = KeyHeld(os::VK_CONTROL);
    // Asked before the running command, so a snap can be chosen while that command waits for its
    // point.
    if (shift && InputOf(w).snapPopup && TrackOsnapPopup(w, x, y)) return;
    if (CBaseCmd* cmd = GetRunningCommand(w)) {
        cmd->OnRButton(w.View().cursor, CurrentPixel(w), shift, ctrl);
        return;
    }
    const DrWindowGuard guard(w);
    if (RaiseInput(w, kEventRButtonDown, {.shift = shift, .ctrl = ctrl}) || !guard.Alive()) return;
    os::HMENU menu = os::CreatePopupMenu();
    // Set before the menu opens, because TrackPopupMenu returns only once the menu has closed.
    InputOf(w).swallowClick = true;
    if (BuildContextMenu(w, menu, w.View().cursor)) {
        os::Point p = CurrentPixel(w);
        os::ClientToScreen(w.Frame().hwnd, &p);
        // Without the return-command flag the chosen item comes back as a WM_COMMAND message,
        // which HandleInputMessage passes on. The menu wants screen coordinates, hence the
        // conversion above.
        os::TrackPopupMenu(menu, os::TPM_LEFTALIGN | os::TPM_RIGHTBUTTON, p.x, p.y, 0, w.Frame().hwnd, nullptr);
    }
    // The menu was created here and is destroyed even if the window is gone; only the redraw
    // depends on the guard.
    os::DestroyMenu(menu);
    if (guard.Alive()) w.Invalidate();
}

void OnRButtonUp(DrWindow& w) {
    if (HostMode(w)) return;
    const bool shift = KeyHeld(os::VK_SHIFT), ctrl = KeyHeld(os::VK_CONTROL);
    if (CBaseCmd* cmd = GetRunningCommand(w)) {
        cmd->OnRButtonUp(w.View().cursor, CurrentPixel(w), shift, ctrl);
        return;
    }
    RaiseInput(w, kEventRButtonUp, {.shift = shift, .ctrl = ctrl});
}

void OnMButtonDown(DrWindow& w, int x, int y) {
    if (os::GetFocus() != w.Frame().hwnd) w.TakeFocus();
    // Stored in both modes, but only outside host mode does the window itself start to pan.
    w.Change().SetPanStart({x, y});
    if (!HostMode(w)) {
        StartPanning(w, x, y);
        return;
    }
    StorePixel(w, x, y);
    RaiseInput(w, kEventMButtonDown, {.drawing = false, .keys = false, .scale = true});
}

void OnMButtonUp(DrWindow& w, int x, int y) {
    if (!HostMode(w)) {
        if (w.Cursor().panning) StopPanning(w);
        return;
    }
    StorePixel(w, x, y);
    RaiseInput(w, kEventMButtonUp, {.drawing = false, .keys = false, .scale = true});
}

void OnMouseWheel(DrWindow& w, int delta, int screenX, int screenY) {
    const DrWindowGuard guard(w);
    w.PushViewHistory(kHistoryWheel);
    os::Point p{screenX, screenY};
    // The wheel message gives screen coordinates, unlike the button and move messages, so they are
    // converted first.
    os::ScreenToClient(w.Frame().hwnd, &p);
    if (InDrawingArea(w, p.x, p.y)) {
        double x, y;
        w.ToWorld(p.x, p.y, x, y);
        // Only the sign of the delta counts: one message is one step, and two steps in make 1.3
        // times 1.3, that is 1.69. The point under the pointer is handed over as the place to zoom
        // at.
        w.ZoomAt(delta > 0 ? kWheelFactor : 1.0 / kWheelFactor, true, x, y);
        if (!guard.Alive()) return;
        w.UpdateScrollBars();
        w.Invalidate();
    }
    if (HostMode(w)) {
        StorePixel(w, p.x, p.y);
        RaiseInput(w, kEventWheel, {.drawing = false, .keys = false, .scale = true, .delta = true, .deltaValue = delta});
    }
}

void OnSetFocus(DrWindow& w) {
    InputOf(w).hasFocus = true;
    // A running command keeps the pick mode it has set; only an idle window goes back to its usual
    // one.
    if (!w.Commands().current) w.Change().ResetPickMode();
    SetEventFocusWindow(&w);
}

void OnKillFocus(DrWindow& w) {
    InputOf(w).hasFocus = false;
    w.Change().SetPickMode(0);
    SetEventFocusWindow(nullptr);
    w.ShowBackBuffer();
}

void ClearSelection(DrWindow& w, bool ask) {
    const DrWindowGuard guard(w);
    if (DrDbBlock* block = w.GetBlock()) {
        bool leftEditor = false;
        // The question comes only inside a block or shape editor with nothing selected and no
        // command running. A call that still finds a selection just clears it, so leaving the
        // editor takes a further one.
        if (ask && !block->IsModelSpace() && !block->IsLayout() && block->GetSelSet().GetCount() == 0 &&
            !w.Commands().current) {
            const os::HWND focus = os::GetFocus();
            const auto caption = WindowHostHooks().engineCaption;
            const char16_t* key = block->GetEditedShape() ? u"EDITSHAPE_EXIT" : u"EDITBLOCK_EXIT";
            const int answer = os::MessageBox(w.Frame().hwnd, LangTable().GetText(key), caption ? caption() : nullptr,
                                              os::MB_YESNO | os::MB_ICONQUESTION);
            if (focus) os::SetFocus(focus);
            if (!guard.Alive()) return;
            w.TakeFocus();
            if (answer == os::IDYES) {
                w.BlockEdit().EndBlockEdit();
                leftEditor = true;
            }
        }
        // After the editor has been left the block pointer is not used for unselecting, as it was
        // read before the change.
        if (!leftEditor) {
            UnselectAll(*block);
            w.Change().ClearHostGrips();
        }
        w.Change().ClearOsnapOverride();
        w.Change().ClearPolarSegment();
        // The selection is gone: the panel shows the drawing's rows again.
        if (w.Frame().propWnd && WindowHostHooks().updatePropWnd)
            WindowHostHooks().updatePropWnd(w.Frame().propWnd, true);
        if (!guard.Alive()) return;
    }
    // The stored target is dropped, so a later menu action cannot reach back to it.
    InputOf(w).menuTarget = nullptr;
    w.Invalidate();
}

int HandleInputMessage(DrWindow& w, os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    if (hwnd != w.Frame().hwnd) return 0;
    // In input state 2 no message is handled at all, and the answer 0 leaves each one to the
    // caller.
    if (w.Commands().inputState == 2) return 0;
    // Read as signed values, so positions left of or above the window stay negative. Messages
    // without a position ignore them.
    const int x = os::GET_X_LPARAM(lParam), y = os::GET_Y_LPARAM(lParam);
    switch (message) {
    case os::WM_COMMAND: {
        const int32_t id = int32_t(os::LOWORD(wParam));
        const DrWindowGuard guard(w);
        if (id >= kFirstMenuItem && id <= kLastMenuItem) {
            // OnPopupCommand answers false, so the id also goes to ExecuteCommand, provided the
            // action has not closed the window.
            if (!OnPopupCommand(w, id) && guard.Alive()) ExecuteCommand(w, id, 0);
            return 1;
        }
        if (id == kMenuItemColor) {
            // The item's own number is tried only when the colour command was not carried out.
            if (!ExecuteCommand(w, kCmdColors, 0) && guard.Alive()) ExecuteCommand(w, kMenuItemColor, 0);
            return 1;
        }
        return ExecuteCommand(w, id, 0) ? 1 : 0;
    }
    case os::WM_TIMER: return OnTimer(w, wParam) ? 1 : 0;
    case os::WM_HSCROLL:
    case os::WM_VSCROLL: OnScroll(w, message == os::WM_VSCROLL, wParam); return 1;
    case os::WM_MOUSEMOVE:
        InputOf(w).pointerOver = true;
        OnMouseMove(w, uint32_t(wParam), x, y, false);
        return 1;
    case os::WM_LBUTTONDOWN: OnLButtonDown(w, uint32_t(wParam), x, y); return 1;
    case os::WM_LBUTTONUP: OnLButtonUp(w, x, y); return 1;
    case os::WM_LBUTTONDBLCLK: OnLButtonDblClk(w, x, y); return 1;
    case os::WM_RBUTTONDOWN: OnRButtonDown(w, x, y); return 1;
    case os::WM_RBUTTONUP: OnRButtonUp(w); return 1;
    case os::WM_MBUTTONDOWN: OnMButtonDown(w, x, y); return 1;
    case os::WM_MBUTTONUP: OnMButtonUp(w, x, y); return 1;
    case os::WM_MBUTTONDBLCLK:
        if (!HostMode(w)) w.ZoomExtents();
        return 1;
    // The high word is signed: 0xFF88 means -120, a turn towards the user.
    case os::WM_MOUSEWHEEL: OnMouseWheel(w, int(int16_t(os::HIWORD(wParam))), x, y); return 1;
    case os::WM_MOUSELEAVE:
        InputOf(w).pointerOver = false;
        // Marks the pointer as gone; EnterAndPan undoes this on the next move.
        w.Change().PointerLeft();
        w.ShowBackBuffer();
        return 1;
    case os::WM_SETFOCUS: OnSetFocus(w); return 1;
    case os::WM_KILLFOCUS: OnKillFocus(w); return 1;
    case os::WM_KEYDOWN:
        OnKeyDown(w, os::UINT(wParam), lParam);
        return 1;
    default: return 0;
    }
}
