// DrWindow: cursor tracking of the anti-aliased and host-buffer render
// modes: the cursor point, dragging the view, the adjusted point, the
// picture shown again, and host event 105.
#include <cstdlib>

#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "view/DrWindow.h"

namespace {

// Tracks the mouse directly in the window's own members. Both entries ignore pixels outside the
// drawing area, update m_view and finish in RaiseMove, which takes the position from there.
// TrackCursor also pans, lets a command or the snap hook move the point, and copies the back
// buffer to the screen to clear old overlays; a running pan returns before those steps.
constexpr int32_t kEventMouseMove = 105;

void RaiseMove(DrWindow& w, uint32_t keys, int32_t buttons) {
    DrEventRaise raise(kEventMouseMove);
    if (!raise.Active()) return;
    DrEventRecord::Data& d = raise.Data();
    d.window = &w;
    d.block = w.GetBlock();
    d.drawing = w.GetDrawing();
    d.ints[1] = w.View().cursorPx;
    d.ints[2] = w.View().cursorPy;
    d.ints[3] = (keys & os::MK_SHIFT) ? 1 : 0;
    d.ints[4] = (keys & os::MK_CONTROL) ? 1 : 0;
    d.ints[5] = buttons;
    d.doubles[1] = w.View().cursor.x;
    d.doubles[2] = w.View().cursor.y;
    d.doubles[3] = w.ScaleX();
    raise.Call();
}

}  // namespace

int32_t& DragThreshold() {
    static int32_t pixels = 3;
    return pixels;
}

// For origin 10 and width 100, x from 10 to 109 is inside.
bool DrWindow::InDrawingArea(int x, int y) const {
    return x >= m_nOriginX && x <= m_nOriginX + int(m_nWidth) - 1 && y >= m_nOriginY &&
           y <= m_nOriginY + int(m_nHeight) - 1;
}

void DrWindow::RaiseMouseMove(uint32_t keys, int x, int y) {
    if (!InDrawingArea(x, y)) return;
    m_view.cursorPx = x;
    m_view.cursorPy = y;
    ToWorld(x, y, m_view.cursor.x, m_view.cursor.y);
    int32_t buttons = 0;
    if (keys & os::MK_LBUTTON) buttons |= 1;
    if (keys & os::MK_RBUTTON) buttons |= 2;
    if (keys & os::MK_MBUTTON) buttons |= 4;
    RaiseMove(*this, keys, buttons);
}

void DrWindow::TrackCursor(uint32_t keys, int x, int y, bool noCursor) {
    if (!InDrawingArea(x, y)) return;
    m_view.cursorPx = x;
    m_view.cursorPy = y;
    // A move after the mouse left the window is its way back in.
    if (m_cursor.mouseLeft) {
        // The flag is cleared here, so the shape is restored once for each return of the mouse.
        m_cursor.mouseLeft = false;
        if (!noCursor) RestoreCursor();
    } else if (m_cursor.setAgain) {
        m_cursor.setAgain = false;
        RestoreCursor();
    }
    if (m_cursor.panning) {
        // A drag to the right makes dx negative and a drag upward makes dy negative.
        const int dx = m_view.panStartPx.x - x, dy = y - m_view.panStartPx.y;
        const int t = DragThreshold();
        if (std::abs(dx) > t || std::abs(dy) > t) {
            PushViewHistory(kHistoryDrag);
            Pan(dx * m_dScaleX, dy * m_dScaleY);
            UpdateScrollBars();
            Invalidate();
            // The next step is measured from this pixel. Without the move of the start, the same
            // distance would be panned again.
            m_view.panStartPx = {x, y};
        }
        return;
    }
    os::HDC dc = os::GetDC(m_frame.hwnd);
    if (!dc) return;
    ToWorld(x, y, m_view.cursor.x, m_view.cursor.y);
    CGePoint adjusted;
    // A command that adjusts the point keeps the snap hook from being asked.
    bool moved = m_commands.current && m_commands.current->AdjustPoint(m_view.cursor, adjusted, 0);
    if (!moved && WindowCommandHooks().snapPoint)
        moved = WindowCommandHooks().snapPoint(*this, m_view.cursor, adjusted);
    if (moved) {
        m_view.cursor = adjusted;
        // Keeps the stored pixel in step with the adjusted point.
        const os::Point p = ToPixel(adjusted.x, adjusted.y);
        m_view.cursorPx = p.x;
        m_view.cursorPy = p.y;
    }
    // The picture without the previous overlays.
    if (m_buffers.back) {
        os::HDC mem = os::CreateCompatibleDC(dc);
        os::HBITMAP old = mem->SelectObject(m_buffers.back);
        dc->BitBlt(0, 0, int(m_nWidth), int(m_nHeight), mem, 0, 0, os::SRCCOPY);
        mem->SelectObject(old);
        os::DeleteDC(mem);
    }
    os::ReleaseDC(m_frame.hwnd, dc);
    // Taken after the adjustment, so a later drag starts from the adjusted pixel.
    m_view.panStartPx = {m_view.cursorPx, m_view.cursorPy};
    os::TRACKMOUSEEVENT tme;
    tme.dwFlags = os::TME_LEAVE;
    tme.hwndTrack = m_frame.hwnd;
    os::TrackMouseEvent(&tme);
    // This path reports no buttons, whatever keys holds.
    RaiseMove(*this, keys, 0);
}
