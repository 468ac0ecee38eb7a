// DrWindow: cursor tracking of the anti-aliased and host-buffer render
// modes: the cursor point, dragging the view, the adjusted point, the
// picture shown again, and host event 105.
#include <cstdlib>

#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "view/DrWindow.h"

namespace {

constexpr int32_t kEventMouseMove = 105;

void RaiseMove(DrWindow& w, uint32_t keys, int32_t buttons) {
    DrEventRaise raise(kEventMouseMove);
    if (!raise.Active()) return;
    DrEventRecord::Data& d = raise.Data();
    d.window = &w;
    d.block = w.GetBlock();
    d.drawing = w.GetDrawing();
    d.ints[1] = w.m_nCursorPx;
    d.ints[2] = w.m_nCursorPy;
    d.ints[3] = (keys & os::MK_SHIFT) ? 1 : 0;
    d.ints[4] = (keys & os::MK_CONTROL) ? 1 : 0;
    d.ints[5] = buttons;
    d.doubles[1] = w.m_ptCursor.x;
    d.doubles[2] = w.m_ptCursor.y;
    d.doubles[3] = w.m_dScaleX;
    raise.Call();
}

}  // namespace

int32_t& DragThreshold() {
    static int32_t pixels = 3;
    return pixels;
}

bool DrWindow::InDrawingArea(int x, int y) const {
    return x >= m_nOriginX && x <= m_nOriginX + int(m_nWidth) - 1 && y >= m_nOriginY &&
           y <= m_nOriginY + int(m_nHeight) - 1;
}

void DrWindow::RaiseMouseMove(uint32_t keys, int x, int y) {
    if (!InDrawingArea(x, y)) return;
    m_nCursorPx = x;
    m_nCursorPy = y;
    ToWorld(x, y, m_ptCursor.x, m_ptCursor.y);
    int32_t buttons = 0;
    if (keys & os::MK_LBUTTON) buttons |= 1;
    if (keys & os::MK_RBUTTON) buttons |= 2;
    if (keys & os::MK_MBUTTON) buttons |= 4;
    RaiseMove(*this, keys, buttons);
}

void DrWindow::TrackCursor(uint32_t keys, int x, int y, bool noCursor) {
    if (!InDrawingArea(x, y)) return;
    m_nCursorPx = x;
    m_nCursorPy = y;
    // A move after the mouse left the window is its way back in.
    if (m_bMouseLeft) {
        m_bMouseLeft = false;
        if (!noCursor) RestoreCursor();
    } else if (m_bSetCursor) {
        m_bSetCursor = false;
        RestoreCursor();
    }
    if (m_bPanning) {
        const int dx = m_ptDragPx.x - x, dy = y - m_ptDragPx.y;
        const int t = DragThreshold();
        if (std::abs(dx) > t || std::abs(dy) > t) {
            PushViewHistory(kHistoryDrag);
            Pan(dx * m_dScaleX, dy * m_dScaleY);
            UpdateScrollBars();
            Invalidate();
            m_ptDragPx = {x, y};
        }
        return;
    }
    os::HDC dc = os::GetDC(m_hWnd);
    if (!dc) return;
    ToWorld(x, y, m_ptCursor.x, m_ptCursor.y);
    CGePoint adjusted;
    bool moved = m_pCmd && m_pCmd->AdjustPoint(m_ptCursor, adjusted, 0);
    if (!moved && WindowCommandHooks().snapPoint) moved = WindowCommandHooks().snapPoint(*this, m_ptCursor, adjusted);
    if (moved) {
        m_ptCursor = adjusted;
        const os::Point p = ToPixel(adjusted.x, adjusted.y);
        m_nCursorPx = p.x;
        m_nCursorPy = p.y;
    }
    // The picture without the previous overlays.
    if (m_hBackBuffer) {
        os::HDC mem = os::CreateCompatibleDC(dc);
        os::HBITMAP old = mem->SelectObject(m_hBackBuffer);
        dc->BitBlt(0, 0, int(m_nWidth), int(m_nHeight), mem, 0, 0, os::SRCCOPY);
        mem->SelectObject(old);
        os::DeleteDC(mem);
    }
    os::ReleaseDC(m_hWnd, dc);
    m_ptDragPx = {m_nCursorPx, m_nCursorPy};
    os::TRACKMOUSEEVENT tme;
    tme.dwFlags = os::TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    os::TrackMouseEvent(&tme);
    RaiseMove(*this, keys, 0);
}
