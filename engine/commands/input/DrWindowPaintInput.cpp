#include "commands/input/DrWindowPaintInput.h"

#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/input/DrInputDispatch.h"
#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "view/DrWindow.h"
#include "view/DrWindowPens.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowView.h"
#include "view/DrWindowDefs.h"

namespace {

// Timer 350: the host hears once that the cursor is inside the window.
bool CommandStartTick(DrWindow& w) {
    os::Point p;
    if (!os::GetCursorPos(&p) || !os::ScreenToClient(w.Frame().hwnd, &p)) return true;
    if (p.x > 0 && p.x < int(w.PixelWidth()) && p.y > 0 && p.y < int(w.PixelHeight())) {
        os::KillTimer(w.Frame().hwnd, kTimerCommandStart);
        DrEventRaise raise(kEventCursorInWindow);
        if (raise.Active()) {
            raise.Data().window = &w;
            raise.Call();
        }
    }
    return true;
}

}  // namespace

void PaintCommandOverlay(DrWindow& w, os::HDC dc) {
    if (CBaseCmd* command = GetRunningCommand(w)) {
        // The command may draw through the host's paint functions.
        w.Pens().SetPaintDC(dc);
        command->OnPaint(dc, w.PaintOptions().cursorColor);
        w.Pens().SetPaintDC(nullptr);
        return;
    }
    if (w.Commands().current) return;
    for (DrWindowCommand* resident : {w.Commands().distance, w.Commands().area})
        if (auto* command = dynamic_cast<CBaseCmd*>(resident)) command->OnPaint(dc, w.PaintOptions().cursorColor);
}

void TrackAfterPaint(DrWindow& w) { OnMouseMove(w, 0, w.View().cursorPx, w.View().cursorPy, true); }

bool OnTimer(DrWindow& w, os::WPARAM id) {
    switch (id) {
    case kTimerCommandStart: return CommandStartTick(w);
    case kTimerCamera:
        // The timer runs at the camera's refresh interval: the next paint
        // takes the new picture and starts it again.
        os::KillTimer(w.Frame().hwnd, kTimerCamera);
        w.Invalidate();
        return true;
    default:
        // The view's own timers (print preview, external references).
        return w.HandleOwnMessage(os::WM_TIMER, id, 0);
    }
}
