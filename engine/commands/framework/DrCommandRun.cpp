/*
 * Runs commands and view actions by id and keeps the recent-commands list. ExecuteCommand carries
 * out cancel, view and magnifier ids directly; for other ids it cuts the running command short,
 * makes the new one current, starts it and, if Start returns true, pumps messages until it ends.
 * The window's current command is the shared state: a nested call replaces or clears it, and the
 * outer loop sees this and leaves. Calls that may destroy the window are followed by a
 * DrWindowGuard test before the window is used again.
 */
#include "commands/framework/DrCommandRun.h"

#include <cstring>
#include <optional>

#include "base/CWvLangTable.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/CCmd_CMD1.h"
#include "commands/framework/DrCommandLine.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/input/DrWindowInput.h"
#include "core/os.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "view/DrWindow.h"
#include "view/DrWindowPrint.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowPaper.h"
#include "view/DrWindowView.h"
#include "view/panels/DrWindowNavigation.h"
#include "view/DrWindowPan.h"
#include "view/DrWindowDefs.h"
#include "view/DrWindowGuard.h"

namespace {

constexpr uint32_t kCommandStartPeriod = 50;

void ClearCommandTexts(DrWindow& w) {
    w.Change().ClearCursorText();
    w.Change().ClearPrompt();
    w.Change().ClearBasePoints();
}

// Cuts the running command short with a code and forgets it.
void CutShort(DrWindow& w, int32_t code) {
    // The command is still current while FinishInterrupted runs. Clearing it afterwards is what
    // makes an outer RunCommandLoop for this command return false.
    CBaseCmd* cmd = GetRunningCommand(w);
    if (!cmd) return;
    const DrWindowGuard guard(w);
    cmd->FinishInterrupted(code);
    if (!guard.Alive()) return;
    w.Change().SetCurrentCommand(nullptr);
    ClearCommandTexts(w);
}

void ViewCommand(DrWindow& w, int32_t id) {
    // The pans keep the picture when they move it by whole pixels.
    std::optional<DrPanScope> pan;
    // The scope object lives until the function returns, so it also covers the scroll bar update
    // and the repaint request.
    if (id >= kCmdPanLeft && id <= kCmdPanDown) pan.emplace(w);
    // The view is saved before it changes. Going back is left out, or it would add an entry to the
    // history it steps through.
    if (id != kCmdZoomPrevious) w.PushViewHistory(kHistoryViewCommand);
    switch (id) {
    case kCmdZoomIn: w.ZoomAt(1.3, false, 0.0, 0.0); break;
    // The factor is 1/1.3, so one step out undoes one step in.
    case kCmdZoomOut: w.ZoomAt(0.7692307692307692, false, 0.0, 0.0); break;
    case kCmdZoomExtents: w.ZoomExtents(); break;
    case kCmdZoomPage: w.ZoomPaper(); break;
    case kCmdZoomPrevious:
        if (!w.IsViewLocked()) w.ViewPrevious();
        break;
    case kCmdZoomLimits: w.ZoomLimits(); break;
    // PanThird's direction numbers do not follow the id order: left 0, up 1, right 2, down 3.
    case kCmdPanLeft: w.PanThird(0); break;
    case kCmdPanRight: w.PanThird(2); break;
    case kCmdPanUp: w.PanThird(1); break;
    case kCmdPanDown: w.PanThird(3); break;
    default: break;
    }
    w.UpdateScrollBars();
    w.Invalidate();
}

// 431 on, 432 off, 433 the parameters dialog (it applies them on OK),
// 434-439 the zoom index 0-5.
void MagnifierCommand(DrWindow& w, int32_t id) {
    const int offset = id - kCmdMagnifierOn;
    if (offset == 2) {
        RunMagnifierDialog(&w);
    } else {
        // Choosing a zoom index keeps the magnifier shown or hidden as it was, and on/off keeps
        // the index. Id 436 has offset 5 and so selects index 2.
        const bool on = offset == 0 || (offset > 2 && w.Magnifier().shown);
        const int zoom = offset > 2 ? offset - 3 : w.Magnifier().mode;
        w.Navigation().SetMagnifier(on, w.Magnifier().width, w.Magnifier().height, zoom, w.Magnifier().options);
    }
    AfterCommand(w, id);
    w.Invalidate();
}

// The cancel id: grips, selection and print preview reset; a running
// command is cut short.
void CancelPath(DrWindow& w) {
    // With no running command CutShort does nothing, but the other resets still take place.
    w.Change().EndGripDrag();
    w.Change().ResetPickMode();
    CutShort(w, 0);
    w.ClearSelection(0);
    w.Printing().EndPreview();
    if (w.Frame().hwnd) os::KillTimer(w.Frame().hwnd, kTimerPrintPreview);
    w.Change().ClearCursorText();
}

// The command loop: true when the command finished (or the loop ended on a
// quit request or WM_DESTROY), false when the command was ended from inside
// or its window went away; then the window is not touched again.
bool RunCommandLoop(DrWindow& w, CBaseCmd* cmd) {
    const DrWindowGuard guard(w);
    os::Msg msg;
    for (;;) {
        // The null window handle takes messages for the whole thread, so its other windows keep
        // working while a command runs.
        if (!os::GetMessage(&msg, nullptr, 0, 0) || msg.message == os::WM_DESTROY) return true;
        os::TranslateMessage(&msg);
        os::DispatchMessage(&msg);
        // The guard comes first because reading the current command touches the window. The
        // comparison precedes IsFinished so that a command ended from inside is not asked again.
        if (!guard.Alive() || w.Commands().current != cmd) return false;
        if (cmd->IsFinished()) return true;
    }
}

}  // namespace

CBaseCmd* GetRunningCommand(const DrWindow& window) { return dynamic_cast<CBaseCmd*>(window.Commands().current); }

CBaseCmd* AddPlainCommand(DrWindow& window, int32_t id, const char16_t* name, const char16_t* promptKey) {
    if (window.FindCommand(id)) return nullptr;
    return static_cast<CBaseCmd*>(window.AddCommand(new CCmd_CMD1(&window, id, name, promptKey)));
}

bool ExecuteCommand(DrWindow& w, int32_t id, uint32_t param) {
    // Read before a command is cut short or started, since either may change the pick mode that is
    // put back at the end.
    const int32_t savedState = w.Commands().pickMode;
    if (w.Commands().inputState == 2) return false;
    if (w.Paper().printPreview && id != kCmdCancel && id != kCmdPrint) {
        w.MessageBox(LangTable().GetText(u"NOCMD_PRNPREVIEW"), os::MB_OK | os::MB_ICONSTOP);
        return false;
    }
    if (id == kCmdCancel) {
        CancelPath(w);
        return true;
    }
    // View and magnifier ids return before CutShort, so zooming or panning leaves the running
    // command in progress.
    if (id >= kCmdZoomIn && id <= kCmdPanDown) {
        ViewCommand(w, id);
        return true;
    }
    if (id >= kCmdMagnifierOn && id <= kCmdMagnifierZoomLast) {
        MagnifierCommand(w, id);
        return true;
    }

    const DrWindowGuard guard(w);
    // This precedes the lookup, so an id without a command still ends the running one.
    CutShort(w, 0);
    if (!guard.Alive()) return false;
    auto* cmd = dynamic_cast<CBaseCmd*>(w.FindCommand(id));
    if (!cmd) return false;
    w.Change().SetNotice(nullptr);
    // Must be set before Start and the loop, which takes a different current command as a sign
    // that this one has ended.
    w.Change().SetCurrentCommand(cmd);
    // Recorded before Start, so a command that returns false from Start is listed too.
    if (cmd->IsRecordable()) PushRecentCommand(w, id);
    w.Change().SetPickMode(0);
    w.ShowBackBuffer();
    ResetLastClick(w);
    InputOf(w).swallowClick = false;
    if (w.Frame().hwnd) os::SetTimer(w.Frame().hwnd, kTimerCommandStart, kCommandStartPeriod, nullptr);
    const bool started = cmd->Start(param);
    if (!guard.Alive()) return false;
    if (started) {
        w.Invalidate();
        // A finished flag left set would end the loop after its first message.
        cmd->SetFinished(false);
        if (!RunCommandLoop(w, cmd)) return false;
    }
    // When Start itself led to the command being ended or replaced, it is no longer current, and
    // finishing it here would be a second time.
    if (w.Commands().current == cmd) {
        cmd->Finish();
        ClearCommandTexts(w);
        w.Change().SetPickMode(savedState);
        SetPrompt(w, nullptr);
        w.Change().SetCurrentCommand(nullptr);
    }
    AfterCommand(w, id);
    w.Invalidate();
    if (id != kCmdSelectOn && id != kCmdSelectOff) w.Change().SetPickMode(savedState);
    return true;
}

// The focus is taken for a non-zero code even when no command was running, provided the window
// survived the interruption.
void AbortCommand(DrWindow& w, int32_t escapeCode, bool) {
    const DrWindowGuard guard(w);
    CutShort(w, escapeCode);
    if (escapeCode != 0 && guard.Alive()) w.TakeFocus();
}

void AfterCommand(DrWindow& w, int32_t id) {
    // Snap override and polar segment are dropped here so that they do not carry over into the
    // next command.
    w.Change().ClearOsnapOverride();
    w.Change().ClearPolarSegment();
    InputOf(w).menuViewport = nullptr;
    if (w.Frame().propWnd && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(w.Frame().propWnd, true);
    if (id >= kCmdMagnifierOn && id <= kCmdMagnifierZoomLast) w.Navigation().NotifyMagnifier();
}

// Zero marks the end of the list. The copy is needed because the array is rewritten from the front
// while the old order is still being read: pushing 7 onto 5, 7, 9 gives 7, 5, 9. In a full list a
// new id pushes out the last one.
void PushRecentCommand(DrWindow& w, int32_t id) {
    int32_t* recent = InputOf(w).recentCommands;
    int32_t old[DrWindowInput::kRecentCommands];
    std::memcpy(old, recent, sizeof old);
    std::memset(recent, 0, sizeof old);
    recent[0] = id;
    int n = 1;
    for (int i = 0; i < DrWindowInput::kRecentCommands && old[i] != 0 && n < DrWindowInput::kRecentCommands; ++i)
        if (old[i] != id) recent[n++] = old[i];
}

int32_t GetRecentCommand(const DrWindow& w, int index, std::u16string* nameOut, std::u16string* promptOut) {
    // Cleared before the checks, so the early returns leave empty texts.
    if (nameOut) nameOut->clear();
    if (promptOut) promptOut->clear();
    if (index < 0 || index >= DrWindowInput::kRecentCommands) return 0;
    const int32_t id = InputOf(w).recentCommands[index];
    auto* cmd = id ? dynamic_cast<const CBaseCmd*>(w.FindCommand(id)) : nullptr;
    if (!cmd) return 0;
    if (nameOut) *nameOut = cmd->Name();
    if (promptOut) *promptOut = cmd->GetPrompt(false);
    return id;
}

void SetLastPoint(DrWindow& w, const CGePoint* point) {
    if (!point) {
        w.Change().ClearBasePoints();
        return;
    }
    w.Change().SetBasePoint(*point);
}

bool GetLastPoint(const DrWindow& w, CGePoint& out) {
    // Without a base point, out is still overwritten, with a default point.
    out = w.View().hasBasePoint ? w.View().basePoint : CGePoint{};
    return w.View().hasBasePoint;
}

bool HasLastPoint(const DrWindow& w) { return w.View().hasBasePoint; }

void ResetLastClick(DrWindow& w) { w.Change().ForgetLastInput(); }
