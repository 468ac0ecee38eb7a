#include "commands/input/DrKeyInput.h"

#include "commands/framework/DrCommandsHooks.h"

#include <string>

#include "base/CWvLangTable.h"
#include "commands/framework/DrUndoGroup.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandLine.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrPlainCommands.h"
#include "commands/framework/DrShortcuts.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrInputDispatch.h"
#include "commands/input/DrInputParts.h"
#include "commands/input/DrWindowInput.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "database/aids/DrGridSnap.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrEntityTraits.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelTransform.h"
#include "edit/selection/DrSelection.h"
#include "entities/barcode/DrDbBarcode.h"
#include "geometry/CGeRect.h"
#include "view/DrWindow.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowCursorState.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowOverlays.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowPaper.h"
#include "view/DrWindowView.h"
#include "view/panels/DrWindowRulers.h"
#include "view/DrWindowGuard.h"

namespace {

constexpr size_t kBoxCapacity = 257;  // at most 256 characters and the terminator
constexpr os::Point kBoxOffset{10, 10};

bool TabInputOn() { return !CommandsHooks().tabInput || CommandsHooks().tabInput(); }

bool KeyHeld(os::UINT vk) { return os::GetKeyState(int(vk)) < 0; }

os::Point CursorBoxPoint(const DrWindow& w) {
    return {w.View().cursorPx + kBoxOffset.x, w.View().cursorPy + kBoxOffset.y};
}

void RefreshPropWnd(DrWindow& w) {
    if (w.Frame().propWnd && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(w.Frame().propWnd, true);
}

// Stage 1: Tab opens an input box. True when the key is handled.
bool TabStage(DrWindow& w) {
    if (!TabInputOn()) return !HasLastPoint(w);
    const DrWindowGuard guard(w);
    char16_t text[kBoxCapacity] = {};
    if (CBaseCmd* cmd = GetRunningCommand(w)) {
        const std::u16string caption = w.Cursor().text;
        if (RunValueDialog(w.Frame().hwnd, CursorBoxPoint(w), caption.c_str(), text, kBoxCapacity) && guard.Alive() &&
            GetRunningCommand(w) == cmd)
            cmd->OnText(text);
        if (guard.Alive()) w.TakeFocus();
        return true;
    }
    if (HasLastPoint(w)) return false;
    if (RunValueDialog(w.Frame().hwnd, kBoxOffset, LangTable().GetText(u"CMD_BYTAB"), text, kBoxCapacity) &&
        guard.Alive()) {
        w.TakeFocus();
        if (CBaseCmd* found = FindCommandByName(w, text, false)) ExecuteCommand(w, found->GetCommandId(), 0);
    }
    if (guard.Alive()) w.TakeFocus();
    return true;
}

// Space with one entity selected: reversal, or the next variant of a QR
// barcode; each recorded for undo.
void ReverseSelected(DrWindow& w, DrDbEntity& entity) {
    DrDrawing* drawing = w.GetDrawing();
    bool clear = true;
    {
        DrUndoGroup group(drawing);
        if (!entity.ReverseDirection()) {
            auto* barcode =
                EntityTypeHas(entity.GetType(), kTraitBarcode) ? dynamic_cast<DrDbBarcode*>(&entity) : nullptr;
            if (!barcode) {
                clear = false;
            } else if (barcode->type == kBarcodeQr) {
                const int64_t before = barcode->maskForced;
                const bool ctrl = KeyHeld(os::VK_CONTROL);
                if (barcode->StepMask(!ctrl) && group.Recording())
                    group.Recording()->RecordEntPropInt(barcode, DrDbBarcode::kIdMask, int32_t(before),
                                                   int32_t(barcode->maskForced));
                barcode->Regen();
            }
        } else {
            // A polyline records its own reversal; the others are reversed
            // back through the same record.
            if (entity.GetType() != kEntPolyline && group.Recording()) group.Recording()->RecordPlineReverse(&entity);
            entity.Regen();
        }
    }
    if (!clear) return;
    const DrWindowGuard guard(w);
    w.ClearSelection(0);
    if (guard.Alive()) w.Invalidate();
}

// Stage 3: quick edits of the selection, only while no command runs and no
// grip is dragged (a running command's edges and objects stay untouched).
bool SelectionStage(DrWindow& w, os::UINT key, bool shift, bool ctrl) {
    DrDbBlock* block = w.GetBlock();
    if (!block || block->GetSelSet().GetCount() == 0 || w.Commands().current || w.Cursor().gripDrag) return false;
    DrSelSet& sel = block->GetSelSet();
    if (sel.GetCount() == 1 && key == os::VK_SPACE) {
        if (DrEntPtr* first = sel.GetFirst(); first && first->entity) ReverseSelected(w, *first->entity);
        return true;
    }
    return InputOf(w).keyEdit && NudgeSelection(w, key, shift, ctrl);
}

bool RaiseKeyEvent(DrWindow& w, os::UINT key, os::LPARAM lParam, bool shift, bool ctrl) {
    DrEventRaise raise(kEventKeyDown);
    if (!raise.Active()) return false;
    DrEventRecord::Data& d = raise.Data();
    d.window = &w;
    d.drawing = w.GetDrawing();
    d.block = w.GetBlock();
    d.doubles[1] = w.View().cursor.x;
    d.doubles[2] = w.View().cursor.y;
    d.ints[1] = int32_t(key);
    d.ints[2] = int32_t(lParam);
    d.ints[3] = shift ? 1 : 0;
    d.ints[4] = ctrl ? 1 : 0;
    // A pixel the window has not seen (the pointer never came in, or left)
    // is given as -1, -1.
    const bool over = InputOf(w).pointerOver;
    d.ints[5] = over ? w.View().cursorPx : -1;
    d.ints[6] = over ? w.View().cursorPy : -1;
    raise.Call();
    return raise.Answer() != 0;
}

// Stage 5: Tab during a grip drag opens the grip value box.
bool GripStage(DrWindow& w, os::UINT key) {
    if (!w.Cursor().gripDrag || !w.GetBlock() || key != os::VK_TAB) return false;
    if (!TabInputOn()) return false;
    const DrGrip* grip = GetHotGrip(w);
    const int kind = grip ? grip->kind : 0;
    const DrDrawingSettings& settings = TextSettings(w);
    const char16_t* caption = u"GRIP_POS";
    std::u16string prefill;
    if (kind >= 1 && kind <= 3) {
        caption = u"GRIP_ANG";
        prefill = AngleText(settings, DirectionToUser(settings, grip->angle));
    } else if (kind == 6) {
        caption = u"GRIP_RAD";
        prefill = NumberText(settings, grip->value);
    }
    char16_t text[kBoxCapacity] = {};
    prefill.copy(text, kBoxCapacity - 1);
    const DrWindowGuard guard(w);
    if (RunValueDialog(w.Frame().hwnd, CursorBoxPoint(w), LangTable().GetText(caption), text, kBoxCapacity) &&
        guard.Alive()) {
        CGePoint point;
        bool valid = false;
        if (kind == 6) {
            double radius = 0.0;
            CGePoint base;
            if ((valid = ParseTypedValue(text, radius))) {
                GetLastPoint(w, base);
                point = {base.x + radius, base.y};
            }
        } else {
            valid = ParseTypedPoint(w, text, point, kind < 1 || kind > 3, kind >= 1 && kind <= 3);
        }
        if (valid) {
            ApplyGripDrag(w, point, false, false);
            if (guard.Alive()) EndGripDrag(w);
        }
    }
    if (guard.Alive()) w.TakeFocus();
    return true;
}

// The window shows its prompt box again: with the cursor overlays while the
// pointer is over the window, over the painted picture alone while it is
// away (the keys still come to the window).
void ShowTypedLine(DrWindow& w) {
    if (w.PaintOptions().renderMode != 0) return;
    if (InputOf(w).pointerOver && InputOf(w).hasFocus)
        w.Overlays().ShowCursorOverlays(w.View().cursorPx, w.View().cursorPy, 0);
    else
        w.Overlays().ShowPromptBox();
}

// The typed line changed: the command-line window takes it, and the window
// shows it in its prompt box.
void ShowTyped(DrWindow& w) {
    DrCommandLineLink* link = GetCommandWindow(w);
    if (link && link->IsShown()) SetCommandInput(w, w.Commands().input);
    ShowTypedLine(w);
}

void AppendTyped(DrWindow& w, char16_t c) {
    if (!w.Change().AppendInput(c, kTypedLimit)) return;
    w.Change().SetNotice(nullptr);
    ShowTyped(w);
}

// The character the key typed. The key's translation queued it as WM_CHAR
// with the key's own lParam: the keyboard layout's text, which the key code
// alone does not give (a shifted digit on one layout, a symbol typed with
// AltGr on another). A key sent without translation has the key table's.
char16_t TypedCharacter(const DrWindow& w, os::LPARAM lParam, char16_t fromTable) {
    const os::HWND hwnd = w.Frame().hwnd;
    os::Msg queued;
    if (!hwnd || !os::PeekMessage(&queued, hwnd, os::WM_CHAR, os::WM_CHAR, os::PM_NOREMOVE) || queued.lParam != lParam)
        return fromTable;
    os::PeekMessage(&queued, hwnd, os::WM_CHAR, os::WM_CHAR, os::PM_REMOVE);
    return char16_t(queued.wParam);
}

// Stage 6: shortcuts and the typed command line. True when it ends the
// handling.
bool TypedStage(DrWindow& w, os::UINT key, os::LPARAM lParam, bool shift, bool ctrl) {
    const int32_t mask = (shift ? kShortcutShift : 0) | (ctrl ? kShortcutCtrl : 0);
    int32_t commandId = 0, param = 0;
    char16_t c = KeyToChar(key, shift);
    if (c == 0 ? FindShortcut(int32_t(key), false, mask, commandId, param)
               : FindShortcut(c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c, true, mask, commandId, param)) {
        RunShortcutCommand(w, commandId, param);
        return true;
    }
    c = TypedCharacter(w, lParam, c);
    if (key == os::VK_BACK) {
        if (w.Change().RemoveLastInput()) ShowTyped(w);
        return true;
    }
    if (c == u' ' || c == u'\r') {
        // Enter on an empty line finishes a polyline; typed text it submits
        // as Space does.
        const CBaseCmd* running = GetRunningCommand(w);
        if (c == u'\r' && running && running->GetCommandId() == kCmdPolyline && w.Commands().input[0] == 0) {
            if (CommandsHooks().polylineEnter) CommandsHooks().polylineEnter(w);
            return true;
        }
        const std::u16string line = w.Commands().input;
        w.Change().ClearInput();
        const DrWindowGuard guard(w);
        ProcessTypedInput(w, line.c_str());
        if (guard.Alive()) ShowTypedLine(w);
        return true;
    }
    // Control characters (Escape, Tab) and keys held with Ctrl (shortcuts,
    // whose character a dialog they opened may have taken from the queue)
    // are no text.
    if (!ctrl && c >= u' ' && c != 0x7F) AppendTyped(w, c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c);
    return false;
}

// Stage 7: the window's own keys, only while it has the focus.
void NavigationStage(DrWindow& w, os::UINT key, bool shift, bool ctrl) {
    if (os::GetFocus() != w.Frame().hwnd) return;
    switch (key) {
    case os::VK_LEFT: ExecuteCommand(w, kCmdPanLeft, 0); return;
    case os::VK_UP: ExecuteCommand(w, kCmdPanUp, 0); return;
    case os::VK_RIGHT: ExecuteCommand(w, kCmdPanRight, 0); return;
    case os::VK_DOWN: ExecuteCommand(w, kCmdPanDown, 0); return;
    case os::VK_ADD: ExecuteCommand(w, kCmdZoomIn, 0); return;
    case os::VK_SUBTRACT: ExecuteCommand(w, kCmdZoomOut, 0); return;
    case os::VK_ESCAPE: {
        const bool typed = w.Commands().input[0] != 0 || !w.Commands().notice.empty();
        w.Change().SetNotice(nullptr);
        const DrWindowGuard guard(w);
        w.Escape(1, true);
        if (typed && guard.Alive()) ShowTypedLine(w);
        return;
    }
    case os::VK_RETURN:
        if (w.Paper().printPreview) ExecuteCommand(w, kCmdPrint, 0);
        return;
    default: break;
    }
    if (ctrl && shift && key == 'V') {
        w.Rulers().ShowVersionInfo();
    } else if (ctrl && !shift && key == 'A' && w.GetBlock()) {
        SelectAll(*w.GetBlock());
        const DrWindowGuard guard(w);
        RefreshPropWnd(w);
        if (guard.Alive()) w.Invalidate();
    }
}

}  // namespace

void OnKeyDown(DrWindow& w, os::UINT key, os::LPARAM lParam) {
    const bool shift = KeyHeld(os::VK_SHIFT), ctrl = KeyHeld(os::VK_CONTROL);
    const DrWindowGuard guard(w);
    if (key == os::VK_TAB && TabStage(w)) return;
    if (!guard.Alive()) return;
    if (TerrainKey(w, key) || !guard.Alive()) return;
    if (SelectionStage(w, key, shift, ctrl)) return;
    if (!guard.Alive() || RaiseKeyEvent(w, key, lParam, shift, ctrl) || !guard.Alive()) return;
    if (GripStage(w, key)) return;
    if (TypedStage(w, key, lParam, shift, ctrl) || !guard.Alive()) return;
    NavigationStage(w, key, shift, ctrl);
}

bool NudgeSelection(DrWindow& w, os::UINT key, bool shift, bool ctrl) {
    double step = InputOf(w).keyMoveStep, angle = InputOf(w).keyRotateStep, factor = InputOf(w).keyScaleStep;
    if (shift) {
        step *= 10.0;
        angle *= 10.0;
        factor = (factor - 1.0) * 10.0 + 1.0;
    } else if (ctrl) {
        step /= 10.0;
        angle /= 10.0;
        factor = (factor - 1.0) / 10.0 + 1.0;
    }
    switch (key) {
    case os::VK_PRIOR: case os::VK_NEXT: case os::VK_HOME: case os::VK_END:
    case os::VK_LEFT: case os::VK_RIGHT: case os::VK_UP: case os::VK_DOWN: break;
    default: return false;
    }
    DrDbBlock* block = w.GetBlock();
    if (!block) return true;
    // Rotation and scale turn about the stored selection centre, which picks
    // set and moves carry along; a centre outside the selection's bounds is
    // stale (the selection came another way) and gives way to theirs.
    CGeRect bounds;
    GetSelBounds(*block, bounds);
    CGePoint& centre = InputOf(w).selectionCentre;
    if (!(centre.x >= bounds.xmin && centre.x <= bounds.xmax && centre.y >= bounds.ymin && centre.y <= bounds.ymax))
        centre = {(bounds.xmin + bounds.xmax) / 2.0, (bounds.ymin + bounds.ymax) / 2.0};
    double dx = 0.0, dy = 0.0;
    int changed = 0;
    {
        DrUndoGroup group(w.GetDrawing());
        switch (key) {
        case os::VK_PRIOR: changed = SelRotate(*block, centre, angle, false, false); break;
        case os::VK_NEXT: changed = SelRotate(*block, centre, -angle, false, false); break;
        case os::VK_HOME: changed = SelScale(*block, centre, factor, false, false); break;
        case os::VK_END: changed = SelScale(*block, centre, 1.0 / factor, false, false); break;
        case os::VK_LEFT: dx = -step; break;
        case os::VK_RIGHT: dx = step; break;
        case os::VK_UP: dy = step; break;
        case os::VK_DOWN: dy = -step; break;
        default: break;
        }
        if (dx != 0.0 || dy != 0.0) changed = SelMove(*block, dx, dy, false, false);
    }
    if (changed > 0 && (dx != 0.0 || dy != 0.0)) {
        centre.x += dx;
        centre.y += dy;
    }
    if (changed > 0) {
        block->GetSelSet().BuildGrips(block->GetSelSet().IsBoxMode());
        RefreshPropWnd(w);
        w.Invalidate();
    }
    return true;
}

void RunShortcutCommand(DrWindow& w, int32_t commandId, int32_t param) {
    switch (commandId) {
    case kCmdToggleGrid:
        w.Change().ToggleGrid();
        w.Invalidate();
        return;
    case kCmdToggleSnap: w.Change().ToggleSnap(); return;
    case kCmdToggleObjectSnap:
        w.Change().ToggleOsnap();
        w.Invalidate();
        return;
    case kCmdTogglePolarTracking: w.Change().TogglePolar(); return;
    case kCmdToggleOrtho: w.SetOrtho(!w.IsOrtho()); return;
    default: ExecuteCommand(w, commandId, uint32_t(param)); return;
    }
}
