// DrWindowNavigation: the magnifier, a box in the bottom-right corner of the
// drawing area that shows the cursor's surroundings enlarged, and the
// window's side of the navigator.
#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "view/DrAaRenderer.h"
#include "view/DrViewOptions.h"
#include "view/DrWindow.h"
#include "view/panels/DrNavigator.h"

namespace {

constexpr int kZoomFactors[6] = {4, 6, 8, 10, 12, 14};
constexpr int kMinSide = 50, kMaxSide = 500;

bool SideAllowed(int v) { return v >= kMinSide && v <= kMaxSide; }

}  // namespace

void DrWindowNavigation::SetMagnifier(bool on, int width, int height, int zoomIndex, int options) {
    m_w.m_frame.magnifierShown = on;
    if (SideAllowed(width) && SideAllowed(height) &&
        (width != m_w.m_frame.magnifierWidth || height != m_w.m_frame.magnifierHeight)) {
        if (m_w.m_frame.magnifierBitmap) os::DeleteObject(m_w.m_frame.magnifierBitmap);
        m_w.m_frame.magnifierBitmap = nullptr;
        m_w.m_frame.magnifierWidth = width;
        m_w.m_frame.magnifierHeight = height;
    }
    if (zoomIndex >= 0 && zoomIndex <= 5) m_w.m_frame.magnifierMode = zoomIndex;
    if (options >= 0) m_w.m_frame.magnifierOptions = options;
}

void DrWindowNavigation::NotifyMagnifier() {
    DrEventRaise raise(kEventMagnifier);
    if (!raise.Active()) return;
    raise.Data().window = &m_w;
    raise.Data().drawing = m_w.GetDrawing();
    raise.Data().block = m_w.m_view.block;
    raise.Data().ints[1] = m_w.m_frame.magnifierShown ? 1 : 0;
    raise.Data().ints[2] = m_w.m_frame.magnifierWidth;
    raise.Data().ints[3] = m_w.m_frame.magnifierHeight;
    raise.Data().ints[4] = m_w.m_frame.magnifierMode;
    raise.Data().ints[5] = m_w.m_frame.magnifierOptions;
    raise.Call();
}

void DrWindowNavigation::PaintMagnifier(os::HDC dc) {
    const int W = m_w.m_frame.magnifierWidth, H = m_w.m_frame.magnifierHeight;
    if (!m_w.m_frame.magnifierBitmap) {
        os::HDC screen = os::GetDC(nullptr);
        m_w.m_frame.magnifierBitmap = os::CreateCompatibleBitmap(screen, W, H);
        os::ReleaseDC(nullptr, screen);
    }
    if (!m_w.m_frame.magnifierBitmap) return;
    m_w.m_view.noViewNotify = true;
    os::HDC mem = os::CreateCompatibleDC(dc);
    os::HGDIOBJ oldBitmap = mem->SelectObject(m_w.m_frame.magnifierBitmap);
    const os::Rect box{0, 0, W, H};
    os::HBRUSH back = os::CreateSolidBrush(m_w.m_paintOptions.backgroundColor);
    mem->FillRect(&box, back);
    os::DeleteObject(back);

    m_w.SaveState();
    if (!m_w.m_bViewLocked) {
        const double f = kZoomFactors[m_w.m_frame.magnifierMode], s = m_w.m_dScaleX;
        const double hw = W * s / f / 2, hh = H * s / f / 2;
        m_w.SetView(
            {m_w.m_view.cursor.x - hw, m_w.m_view.cursor.y - hh, m_w.m_view.cursor.x + hw, m_w.m_view.cursor.y + hh},
            false);
    }
    m_w.SetPixelSize(W, H, true);
    const bool raster = m_w.m_paintOptions.rasterImageDib && m_w.m_draw.CreateRasterDC(mem);
    if (m_w.m_paintOptions.renderMode == 0) {
        m_w.PaintGdi(mem, 1);
    } else if (m_w.m_paintOptions.renderMode == 10) {
        // The renderer draws on the magnifier's picture for the while and
        // goes back to the surface it was drawing on.
        DrAaRenderer& aa = DrAaRenderer::Engine();
        os::Surface* const previous = aa.GetSurface();
        if (aa.Attach(mem->GetSurface())) m_w.RenderTo(mem, 1);
        aa.Detach();
        if (previous) aa.Attach(previous);
    }
    if (raster) m_w.m_draw.FreeRasterDC();
    m_w.RestoreState();

    const int dw = int(m_w.m_nWidth), dh = int(m_w.m_nHeight);
    const int x = dw - W, y = dh - H;
    dc->BitBlt(x, y, W, H, mem, 0, 0, os::SRCCOPY);
    mem->SelectObject(oldBitmap);
    os::DeleteDC(mem);
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, m_w.m_paintOptions.foregroundColor);
    os::HGDIOBJ oldPen = dc->SelectObject(pen);
    const os::Point edge[3] = {{x, dh - 1}, {x, y}, {dw - 1, y}};
    dc->Polyline(edge, 3);
    if (m_w.m_frame.magnifierOptions & 1) {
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
    m_w.m_view.noViewNotify = false;
}

void DrWindowNavigation::ShowNavigator(bool on) {
    if (on && !m_w.m_frame.navigator) {
        m_w.m_frame.navigator = new DrNavigator(m_w);
    } else if (!on && m_w.m_frame.navigator) {
        if (m_w.m_frame.navigator->m_hWnd) {
            os::SendMessage(m_w.m_frame.navigator->m_hWnd, os::WM_CLOSE, 0, 0);
        } else {
            delete m_w.m_frame.navigator;
            m_w.m_frame.navigator = nullptr;
        }
    }
    NotifyNavigator();
}

void DrWindowNavigation::NotifyNavigator() {
    DrEventRaise raise(kEventNavigator);
    if (!raise.Active()) return;
    const DrViewOptions& r = ViewOptions();
    raise.Data().window = &m_w;
    raise.Data().drawing = m_w.GetDrawing();
    raise.Data().block = m_w.m_view.block;
    raise.Data().ints[1] = m_w.m_frame.navigator ? 1 : 0;
    raise.Data().ints[2] = r.navigatorLeft;
    raise.Data().ints[3] = r.navigatorTop;
    raise.Data().ints[4] = r.navigatorWidth;
    raise.Data().ints[5] = r.navigatorHeight;
    raise.Call();
}
