// DrWindowPointer: the pointer in a CAD window: its cursor shape, the pick
// box, and the tracking of the anti-aliased and host-buffer render modes
// (the cursor point, dragging the view, the adjusted point, the picture
// shown again, and host event 105).
#include <cstdlib>

#include "core/os.h"
#include "database/aids/DrSelSettings.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "view/DrEngineCursors.h"
#include "view/DrWindowParts.h"

namespace {

// Turns mouse pixels into the window's cursor state and passes the moves on to the host.
// TrackCursor and RaiseMouseMove both drop pixels outside the drawing area, store the cursor
// through the window's Change() and end in RaiseMove, which reads the position back from the view,
// so the view has to be written first. A drag pan ends TrackCursor early, before the event. The
// pick rectangle is built around the same stored cursor.
constexpr int32_t kEventMouseMove = 105;

// The record is filled only when the raise is active. Position and scale are read from the window,
// not passed in, so a caller stores the cursor before calling this.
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

// Returns a reference to one static value, so a caller that assigns to it changes the threshold
// for all windows.
int32_t& DragThreshold() {
    static int32_t pixels = 3;
    return pixels;
}

// Both edges are inclusive: origin 0 and width 800 accept x from 0 to 799. A width or height of 0
// accepts nothing, since the upper bound then lies below the origin.
bool DrWindowPointer::InDrawingArea(int x, int y) const {
    return x >= m_w.OriginX() && x <= m_w.OriginX() + int(m_w.PixelWidth()) - 1 && y >= m_w.OriginY() &&
           y <= m_w.OriginY() + int(m_w.PixelHeight()) - 1;
}

void DrWindowPointer::RaiseMouseMove(uint32_t keys, int x, int y) {
    if (!InDrawingArea(x, y)) return;
    CGePoint point;
    m_w.ToWorld(x, y, point.x, point.y);
    m_w.Change().SetCursor(point, x, y);
    int32_t buttons = 0;
    // The buttons add up as bits: left and middle held together give 5.
    if (keys & os::MK_LBUTTON) buttons |= 1;
    if (keys & os::MK_RBUTTON) buttons |= 2;
    if (keys & os::MK_MBUTTON) buttons |= 4;
    RaiseMove(m_w, keys, buttons);
}

void DrWindowPointer::TrackCursor(uint32_t keys, int x, int y, bool noCursor) {
    if (!InDrawingArea(x, y)) return;
    DrWindowChanges change = m_w.Change();
    // Just the pixel is stored here; the drawing point follows after the pan branch, so this
    // method leaves it alone while the view is dragged.
    change.SetCursorPixel(x, y);
    // A move after the mouse left the window is its way back in.
    if (m_w.Cursor().mouseLeft) {
        change.PointerBack();
        if (!noCursor) RestoreCursor();
    } else if (m_w.Cursor().setAgain) {
        change.PointerBack();
        // noCursor holds back the shape only on the way back in; a requested reset is carried out
        // regardless of it.
        RestoreCursor();
    }
    const DrWindowView& view = m_w.View();
    if (m_w.Cursor().panning) {
        // The two differences have opposite order because pixel rows grow downward and drawing y
        // grows upward. From (100, 100) to (110, 95) dx is -10 and dy is -5.
        const int dx = view.panStartPx.x - x, dy = y - view.panStartPx.y;
        const int t = DragThreshold();
        // With a threshold of 3, a move of 3 pixels does nothing and 4 pans. The start stays put
        // until then, so slow small moves add up to a step.
        if (std::abs(dx) > t || std::abs(dy) > t) {
            m_w.PushViewHistory(kHistoryDrag);
            m_w.Pan(dx * m_w.ScaleX(), dy * m_w.ScaleY());
            m_w.UpdateScrollBars();
            m_w.Invalidate();
            change.SetPanStart({x, y});
        }
        return;
    }
    const os::HWND hwnd = m_w.Frame().hwnd;
    os::HDC dc = os::GetDC(hwnd);
    if (!dc) return;
    CGePoint point;
    m_w.ToWorld(x, y, point.x, point.y);
    change.SetCursor(point, x, y);
    CGePoint adjusted;
    DrWindowCommand* current = m_w.Commands().current;
    // The current command has the first say; the snap hook is asked only when there is no command
    // or it left the point alone.
    bool moved = current && current->AdjustPoint(view.cursor, adjusted, 0);
    if (!moved && WindowCommandHooks().snapPoint) moved = WindowCommandHooks().snapPoint(m_w, view.cursor, adjusted);
    if (moved) {
        // The pixel is worked out again from the adjusted point, so the two stored values agree
        // even where they differ from the mouse.
        const os::Point p = m_w.ToPixel(adjusted.x, adjusted.y);
        change.SetCursor(adjusted, p.x, p.y);
    }
    // The picture without the previous overlays.
    if (const os::HBITMAP back = m_w.Buffers().back) {
        os::HDC mem = os::CreateCompatibleDC(dc);
        os::HBITMAP old = mem->SelectObject(back);
        dc->BitBlt(0, 0, int(m_w.PixelWidth()), int(m_w.PixelHeight()), mem, 0, 0, os::SRCCOPY);
        // The back buffer is taken out of the memory DC before that DC is deleted.
        mem->SelectObject(old);
        os::DeleteDC(mem);
    }
    os::ReleaseDC(hwnd, dc);
    // Outside a pan the start follows the cursor, so a drag that begins next is measured from
    // here.
    change.SetPanStart({view.cursorPx, view.cursorPy});
    // Windows drops a leave request once it has fired, so it is asked for again on each tracked
    // move.
    os::TRACKMOUSEEVENT tme;
    tme.dwFlags = os::TME_LEAVE;
    tme.hwndTrack = hwnd;
    os::TrackMouseEvent(&tme);
    RaiseMove(m_w, keys, 0);
}

bool DrWindowPointer::SetCursorById(int64_t value) {
    static constexpr os::UINT kStandard[] = {os::IDC_ARROW, os::IDC_CROSS, os::IDC_HAND,
                                             os::IDC_HELP,  os::IDC_NO,    os::IDC_WAIT};
    os::HCURSOR cursor = nullptr;
    // Refused values return before the stored cursor changes. 0 passes and stores a null handle.
    if (value < 0 || (value >= 9 && value <= 19)) return false;
    if (value >= 1 && value <= 6)
        cursor = os::LoadCursor(nullptr, kStandard[value - 1]);
    else if (value == 7 || value == 8)
        cursor = EngineCursor(value == 7 ? kCursorPan : 102);
    else if (value >= 20)
        cursor = reinterpret_cast<os::HCURSOR>(static_cast<intptr_t>(value));
    m_w.Change().SetCursorHandle(cursor);
    RestoreCursor();
    return true;
}

void DrWindowPointer::RestoreCursor() {
    // The pan shape wins over the host's cursor. Without the system cursor option a null cursor is
    // set, which hides the pointer.
    if (m_w.Cursor().panning)
        os::SetCursor(EngineCursor(kCursorPan));
    else
        os::SetCursor(m_w.PaintOptions().systemCursor ? m_w.Frame().cursor : nullptr);
}

// Pixels times drawing units a pixel. GetPickRectAt uses the result as half a side: a size of 5 at
// scale 0.2 gives 1, so the box is 2 units wide.
double DrWindowPointer::GetPickBoxSize() const { return SelSettings().pickBoxSize * m_w.ScaleX(); }

CGeRect DrWindowPointer::GetPickRectAt(const CGePoint& p) const {
    const double h = GetPickBoxSize();
    return {p.x - h, p.y - h, p.x + h, p.y + h};
}

void DrWindowPointer::GetCursorPos(os::Point* pixel, CGePoint* point) const {
    if (pixel) *pixel = {m_w.View().cursorPx, m_w.View().cursorPy};
    if (point) *point = m_w.View().cursor;
}

CGeRect DrWindowPointer::GetPickRect() const { return GetPickRectAt(m_w.View().cursor); }
