// DrWindowNavigation: the magnifier, a box in the bottom-right corner of the
// drawing area that shows the cursor's surroundings enlarged, and the
// window's side of the navigator.
#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "view/DrAaRenderer.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowParts.h"
#include "view/panels/DrNavigator.h"

namespace {

// Indexed by the magnifier's mode, which SetMagnifier changes only to values from 0 to 5.
constexpr int kZoomFactors[6] = {4, 6, 8, 10, 12, 14};
constexpr int kMinSide = 50, kMaxSide = 500;

bool SideAllowed(int v) { return v >= kMinSide && v <= kMaxSide; }

}  // namespace

// A value out of range leaves its setting as it was, so -1 can stand for "keep". Width and height
// are taken together: 600 x 100 changes neither. A new size drops the bitmap, and PaintMagnifier
// makes one that fits.
void DrWindowNavigation::SetMagnifier(bool on, int width, int height, int zoomIndex, int options) {
    DrWindowMagnifier& m = m_magnifier;
    m.shown = on;
    if (SideAllowed(width) && SideAllowed(height) && (width != m.width || height != m.height)) {
        if (m.bitmap) os::DeleteObject(m.bitmap);
        m.bitmap = nullptr;
        m.width = width;
        m.height = height;
    }
    if (zoomIndex >= 0 && zoomIndex <= 5) m.mode = zoomIndex;
    if (options >= 0) m.options = options;
}

void DrWindowNavigation::NotifyMagnifier() {
    DrEventRaise raise(kEventMagnifier);
    if (!raise.Active()) return;
    raise.Data().window = &m_w;
    raise.Data().drawing = m_w.GetDrawing();
    raise.Data().block = m_w.GetBlock();
    raise.Data().ints[1] = m_magnifier.shown ? 1 : 0;
    raise.Data().ints[2] = m_magnifier.width;
    raise.Data().ints[3] = m_magnifier.height;
    raise.Data().ints[4] = m_magnifier.mode;
    raise.Data().ints[5] = m_magnifier.options;
    raise.Call();
}

// Borrows the window itself: its view and pixel size are switched to the magnifier's, the normal
// painting runs into a bitmap, and the saved state comes back before the result is copied to the
// corner.
void DrWindowNavigation::PaintMagnifier(os::HDC dc) {
    const DrWindowPaintOptions& options = m_w.PaintOptions();
    DrWindowChanges change = m_w.Change();
    const int W = m_magnifier.width, H = m_magnifier.height;
    // Kept between paints and made anew after a change of size.
    if (!m_magnifier.bitmap) {
        os::HDC screen = os::GetDC(nullptr);
        m_magnifier.bitmap = os::CreateCompatibleBitmap(screen, W, H);
        os::ReleaseDC(nullptr, screen);
    }
    if (!m_magnifier.bitmap) return;
    // The view changes below are temporary and must not be reported. The flag is set after the
    // early return, so every path that sets it also clears it at the end.
    change.SetNoViewNotify(true);
    os::HDC mem = os::CreateCompatibleDC(dc);
    os::HGDIOBJ oldBitmap = mem->SelectObject(m_magnifier.bitmap);
    const os::Rect box{0, 0, W, H};
    os::HBRUSH back = os::CreateSolidBrush(options.backgroundColor);
    mem->FillRect(&box, back);
    os::DeleteObject(back);

    m_w.SaveState();
    if (!m_w.IsViewLocked()) {
        // The scale is read before the view changes. For a width of 200, scale 0.5 and factor 4,
        // half the width is 200 * 0.5 / 4 / 2 = 12.5 units: 25 units across 200 pixels, four times
        // the normal size. A locked view is not moved.
        const double f = kZoomFactors[m_magnifier.mode], s = m_w.ScaleX();
        const double hw = W * s / f / 2, hh = H * s / f / 2;
        const CGePoint& c = m_w.View().cursor;
        m_w.SetView({c.x - hw, c.y - hh, c.x + hw, c.y + hh}, false);
    }
    m_w.SetPixelSize(W, H, true);
    const bool raster = options.rasterImageDib && m_w.Primitives().CreateRasterDC(mem);
    if (options.renderMode == 0) {
        m_w.PaintGdi(mem, 1);
    } else if (options.renderMode == 10) {
        // The renderer draws on the magnifier's picture for the while and
        // goes back to the surface it was drawing on.
        DrAaRenderer& aa = DrAaRenderer::Engine();
        os::Surface* const previous = aa.GetSurface();
        if (aa.Attach(mem->GetSurface())) m_w.RenderTo(mem, 1);
        aa.Detach();
        if (previous) aa.Attach(previous);
    }
    // Freed just when this call made it, and before the window's state is restored.
    if (raster) m_w.Primitives().FreeRasterDC();
    m_w.RestoreState();

    // Read after RestoreState, so this is the drawing area's size again and not the magnifier's.
    // An area of 800 x 600 with a box of 200 x 100 puts the corner at (600, 500).
    const int dw = int(m_w.PixelWidth()), dh = int(m_w.PixelHeight());
    const int x = dw - W, y = dh - H;
    dc->BitBlt(x, y, W, H, mem, 0, 0, os::SRCCOPY);
    mem->SelectObject(oldBitmap);
    os::DeleteDC(mem);
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, options.foregroundColor);
    os::HGDIOBJ oldPen = dc->SelectObject(pen);
    // Just the left and top edges are drawn; the other two lie on the border of the drawing area.
    const os::Point edge[3] = {{x, dh - 1}, {x, y}, {dw - 1, y}};
    dc->Polyline(edge, 3);
    // Bit 0 asks for a cross in the middle. Its arms start 2 pixels from the centre, which leaves
    // the point itself visible.
    if (m_magnifier.options & 1) {
        const int cx = x + W / 2, cy = y + H / 2;
        const int lines[4][4] = {
            {cx, cy - 2, cx, cy - 8}, {cx, cy + 2, cx, cy + 8}, {cx - 2, cy, cx - 8, cy}, {cx + 2, cy, cx + 8, cy}};
        for (const auto& l : lines) {
            dc->MoveToEx(l[0], l[1], nullptr);
            dc->LineTo(l[2], l[3]);
        }
    }
    dc->SelectObject(oldPen);
    os::DeleteObject(pen);
    change.SetNoViewNotify(false);
}

void DrWindowNavigation::ShowNavigator(bool on) {
    if (on && !m_navigator) {
        m_navigator = new DrNavigator(m_w);
    } else if (!on && m_navigator) {
        if (m_navigator->m_hWnd) {
            // SendMessage returns when the close is done: the default handling destroys the
            // window, WM_DESTROY makes the owner forget the navigator and WM_NCDESTROY deletes it.
            // The object must not be touched afterwards. Without a window no such messages come,
            // hence the direct delete below.
            os::SendMessage(m_navigator->m_hWnd, os::WM_CLOSE, 0, 0);
        } else {
            delete m_navigator;
            m_navigator = nullptr;
        }
    }
    NotifyNavigator();
}

// The rectangle comes from the engine-wide options, so it can be reported even when the navigator
// is gone.
void DrWindowNavigation::NotifyNavigator() {
    DrEventRaise raise(kEventNavigator);
    if (!raise.Active()) return;
    const DrViewOptions& r = ViewOptions();
    raise.Data().window = &m_w;
    raise.Data().drawing = m_w.GetDrawing();
    raise.Data().block = m_w.GetBlock();
    raise.Data().ints[1] = m_navigator ? 1 : 0;
    raise.Data().ints[2] = r.navigatorLeft;
    raise.Data().ints[3] = r.navigatorTop;
    raise.Data().ints[4] = r.navigatorWidth;
    raise.Data().ints[5] = r.navigatorHeight;
    raise.Call();
}

void DrWindowNavigation::Destroy() {
    // The navigator is freed and its window destroyed with the CAD window.
    delete m_navigator;
    // The destructor detaches its window before destroying it, so WM_DESTROY does not call back to
    // clear this pointer.
    m_navigator = nullptr;
    if (m_magnifier.bitmap) os::DeleteObject(m_magnifier.bitmap);
    m_magnifier.bitmap = nullptr;
}
