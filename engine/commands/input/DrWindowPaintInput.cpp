#include "commands/input/DrWindowPaintInput.h"

#include "base/DrLiveHandles.h"
#include "commands/input/DrInputDispatch.h"
#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "view/DrWindow.h"

namespace {

bool IsLive(const DrWindow* w) { return DrLiveHandles::Contains(w, DrLiveKind::Window); }

// Host-buffer mode: the host draws the picture while event 102 runs.
void PaintHostBuffer(DrWindow& w) {
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(w.m_hWnd, &ps);
    if (!dc) return;
    if (DrEventRecord* record = GetEventRecord(kEventPaint); record && record->proc && EventsEnabled()) {
        SetEventAnswer(0);
        record->data.ints[1] = 1;
        record->proc(record);
    }
    if (!IsLive(&w)) return;
    // The host's pixels (SetDisplayBuffer) are in the window's picture.
    w.CopyShownBuffer(dc);
    os::EndPaint(w.m_hWnd, &ps);
}

// Timer 350: the host hears once that the cursor is inside the window.
bool CommandStartTick(DrWindow& w) {
    os::Point p;
    if (!os::GetCursorPos(&p) || !os::ScreenToClient(w.m_hWnd, &p)) return true;
    if (p.x > 0 && p.x < int(w.m_nWidth) && p.y > 0 && p.y < int(w.m_nHeight)) {
        os::KillTimer(w.m_hWnd, kTimerCommandStart);
        DrEventRaise raise(kEventCursorInWindow);
        if (raise.Active()) {
            raise.Data().window = &w;
            raise.Call();
        }
    }
    return true;
}

}  // namespace

void OnPaint(DrWindow& w) {
    if (w.m_nRenderMode == 100) {
        PaintHostBuffer(w);
        return;
    }
    w.OnPaintMessage();
    if (IsLive(&w) && !w.m_bMouseLeft) OnMouseMove(w, 0, w.m_nCursorPx, w.m_nCursorPy, true);
}

bool OnTimer(DrWindow& w, os::WPARAM id) {
    switch (id) {
    case kTimerCommandStart: return CommandStartTick(w);
    case kTimerCamera:
        // The timer runs at the camera's refresh interval: the next paint
        // takes the new picture and starts it again.
        os::KillTimer(w.m_hWnd, kTimerCamera);
        w.Invalidate();
        return true;
    default:
        // The view's own timers (print preview, external references).
        return w.HandleOwnMessage(os::WM_TIMER, id, 0);
    }
}
