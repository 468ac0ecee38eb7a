// DrWindow: the paint message and the paint cycle of the GDI render mode,
// the host's grips, and the pens and brushes a host makes during a paint.
#include <algorithm>
#include <cmath>

#include "base/DrLiveHandles.h"
#include "core/os.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "database/aids/DrSelSettings.h"
#include "gdi/dc.h"
#include "entities/raster/CWvDib.h"
#include "view/CPaintObjects.h"
#include "view/DrAaRenderer.h"
#include "view/DrPaintContext.h"
#include "view/DrViewOptions.h"
#include "view/DrGripPainter.h"
#include "view/DrWindow.h"
#include "view/DrWindowPan.h"
#include "view/panels/CWndTabs.h"

namespace {

// The sine and cosine of the last angle a painter used.
struct AngleCache {
    double angle = 0.0, sine = 0.0, cosine = 1.0;
    void Set(double a) {
        if (a == angle) return;
        angle = a;
        sine = std::sin(a);
        cosine = std::cos(a);
    }
};

AngleCache& Angles() {
    static AngleCache cache;
    return cache;
}

}  // namespace

void DrWindow::OnPaintMessage() {
    if (m_paintOptions.renderMode == 100)
        PaintHostBuffer();
    else
        PaintPicture();
    // The host may have deleted the window while its paint event ran.
    if (!DrLiveHandles::Contains(this, DrLiveKind::Window)) return;
    if (m_paintOptions.renderMode != 100 && !m_cursor.mouseLeft && WindowPainters().tracking) {
        WindowPainters().tracking(*this);
        if (!DrLiveHandles::Contains(this, DrLiveKind::Window)) return;
    }
    for (os::HWND frame : m_frame.frames)
        if (frame) os::InvalidateRect(frame, nullptr, true);
}

void DrWindow::PaintHostBuffer() {
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(m_frame.hwnd, &ps);
    if (!dc) return;
    m_buffers.kept.valid = false;
    if (DrEventRecord* record = GetEventRecord(kEventPaint); record && record->proc && EventsEnabled()) {
        SetEventAnswer(0);
        record->data.ints[1] = 1;
        record->proc(record);
    }
    if (!DrLiveHandles::Contains(this, DrLiveKind::Window)) return;
    // The host's pixels (SetDisplayBuffer) are in the window's picture.
    CopyShownBuffer(dc);
    os::EndPaint(m_frame.hwnd, &ps);
}

void DrWindow::PaintPicture() {
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(m_frame.hwnd, &ps);
    if (!dc) return;
    if (!m_buffers.back) CreateBackBuffers();
    if (m_paintOptions.renderMode != 0 && !m_buffers.aaDib) CreateAaBuffers();
    // The anti-aliased mode draws into its own picture, the one shown; the
    // GDI mode into the back buffer.
    const bool aa = m_paintOptions.renderMode == 10 && m_buffers.aaDib;
    os::HDC mem = os::CreateCompatibleDC(dc);
    os::HBITMAP oldBitmap = mem->SelectObject(aa ? m_buffers.aaDib : m_buffers.back);
    if (aa) AttachAaRenderer();
    const bool raster = m_paintOptions.rasterImageDib && m_draw.CreateRasterDC(mem);
    const uint64_t start = os::GetTickCount64();
    // A pan by whole pixels moves the kept picture and paints the strips
    // that came into view.
    const uint64_t asked = os::GetInvalidationCount(m_frame.hwnd);
    m_buffers.kept.StartPaint();
    const bool moved = m_paintOptions.renderMode == 0 && !aa && PaintMovedPicture(*this, mem);
    if (!moved) {
        m_buffers.kept.StartPaint();
        if (m_buffers.backImageShown && m_buffers.backImage) {
            m_buffers.backImage->DrawAt(mem, int32_t(m_nWidth), int32_t(m_nHeight));
        } else {
            os::HBRUSH background = os::CreateSolidBrush(m_paintOptions.backgroundColor);
            os::HBRUSH oldBrush = mem->SelectObject(background);
            mem->PatBlt(0, 0, int(m_nWidth), int(m_nHeight), os::PATCOPY);
            mem->SelectObject(oldBrush);
            os::DeleteObject(background);
        }
    }

    if (!moved && m_paintOptions.renderMode == 0) {
        PaintGdi(mem, 0);
    } else if (!moved && aa) {
        // What the painters draw through the DC lands on the renderer's
        // pixels in call order.
        RenderTo(mem, 0);
    }
    if (aa) DrAaRenderer::Engine().Detach();
    m_paint.duration = int32_t(os::GetTickCount64() - start);

    if (WindowPainters().commandOverlay) {
        // What a command draws over the picture is not moved with it.
        DrDrawnCheck overlay(mem);
        WindowPainters().commandOverlay(*this, mem);
        if (overlay.Drawn()) m_buffers.kept.paintNotMovable = true;
    }
    if (m_paperState.printPreview) m_print.DrawPrintPreviewFrame(mem, true);
    KeepPicture(*this, moved, asked);
    if (aa && m_buffers.back) {
        // The back buffer keeps a copy: the cursor overlays start from it.
        os::HDC back = os::CreateCompatibleDC(dc);
        os::HBITMAP old = back->SelectObject(m_buffers.back);
        back->BitBlt(0, 0, int(m_nWidth), int(m_nHeight), mem, 0, 0, os::SRCCOPY);
        back->SelectObject(old);
        os::DeleteDC(back);
    }
    dc->BitBlt(0, 0, int(m_nWidth), int(m_nHeight), mem, 0, 0, os::SRCCOPY);
    if (raster) m_draw.FreeRasterDC();
    mem->SelectObject(oldBitmap);
    os::DeleteDC(mem);
    os::EndPaint(m_frame.hwnd, &ps);
    // The tab strip paints over the frame below the picture.
    if (m_frame.tabStrip) m_frame.tabStrip->Invalidate();
}

void DrWindow::RaisePaintEvent(os::HDC dc, int32_t phase, bool clear) {
    // What the host draws during its paint events may lie at places of the
    // window: such a picture is not moved by a pan.
    DrDrawnCheck host(dc);
    [&] {
        DrEventRecord* record = GetEventRecord(kEventPaint);
        if (!clear) {
            // Phase 1 keeps the record of phase 0 and ignores the answer.
            if (!record || !record->proc || !EventsEnabled()) return;
            record->data.ints[1] = phase;
            record->proc(record);
            return;
        }
        DrEventRaise raise(kEventPaint);
        if (!raise.Active()) return;
        raise.Data().window = this;
        raise.Data().drawing = GetDrawing();
        raise.Data().block = m_view.block;
        raise.Data().object2 = dc;
        raise.Data().ints[1] = phase;
        raise.Call();
    }();
    if (host.Drawn()) m_buffers.kept.paintNotMovable = true;
}

void DrWindow::PaintGdi(os::HDC dc, int kind) {
    const os::COLORREF foreground = m_paintOptions.foregroundColor;
    m_pens.ResetPenCache();
    m_pens.ResetFillCache();
    if (m_paint.printing) m_paintOptions.foregroundColor = 0;
    // ByBlock entities take the foreground of this paint (black on paper).
    m_paint.byBlockColor = m_paint.byBlockFillColor = m_paintOptions.foregroundColor;
    m_paint.defaultPen = os::CreatePen(os::PS_SOLID, 1, m_paintOptions.foregroundColor);
    m_paint.defaultBrush = os::CreateSolidBrush(m_paintOptions.foregroundColor);
    os::HPEN oldPen = dc->SelectObject(m_paint.defaultPen);
    os::HBRUSH oldBrush = dc->SelectObject(m_paint.defaultBrush);
    dc->SetBkMode(os::TRANSPARENT);

    m_paint.paperDrawn = false;
    if (kind == 1) {
        m_paint.paperDrawn = m_overlays.DrawPaper(dc);
    } else if (!m_paint.printing) {
        m_paint.paperDrawn = m_overlays.DrawPaper(dc);
        if (m_aids.grid && m_aids.grid->IsGridOn()) m_overlays.DrawGridLines(dc);
        if (m_view.block && m_aids.limits && m_aids.limits->IsVisible()) {
            const os::COLORREF c = os::COLORREF(m_view.block->IsLayout() ? m_aids.limits->GetPaperColor()
                                                                         : m_aids.limits->GetModelColor());
            os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, c);
            os::HBRUSH brush = os::CreateSolidBrush(c);
            os::HPEN p0 = dc->SelectObject(pen);
            os::HBRUSH b0 = dc->SelectObject(brush);
            const os::Point a = ToPixel(m_aids.limits->GetLeft(), m_aids.limits->GetTop());
            const os::Point b = ToPixel(m_aids.limits->GetRight(), m_aids.limits->GetBottom());
            dc->Rectangle(a.x, a.y, b.x, b.y);
            dc->SelectObject(p0);
            dc->SelectObject(b0);
            os::DeleteObject(pen);
            os::DeleteObject(brush);
        }
    }

    m_paint.dc = dc;
    RaisePaintEvent(dc, 0, true);
    const bool hostDrew = GetEventAnswer() != 0;
    if (!hostDrew) {
        if (m_paintOptions.gridView)
            m_draw.DrawMeshGrid(dc, *m_paintOptions.gridView, m_paintOptions.gridViewKind == 2,
                                m_paintOptions.gridViewColor, m_paintOptions.gridLabelColor);
        const bool frame = m_paintOptions.showEditFrame, basePoint = m_paintOptions.showBasePoint;
        if (kind == 1) m_paintOptions.showEditFrame = m_paintOptions.showBasePoint = false;
        if (WindowPainters().paintBlock) WindowPainters().paintBlock(*this, dc);
        else PaintBlock(dc);
        m_paintOptions.showEditFrame = frame;
        m_paintOptions.showBasePoint = basePoint;
    }
    if (kind == 0 && m_commands.inputState == 0) m_overlays.DrawWatermark(MakePaintContext(), dc);
    RaisePaintEvent(dc, 1, false);
    if (!m_hostOptions.hostGrips.empty()) DrawHostGrips(dc);
    m_viewports.DrawActiveViewportFrames(dc);
    if (m_aids.grid && m_aids.grid->IsGridOn()) m_overlays.DrawGridNodes(dc);
    m_overlays.DrawHoverText(dc);

    m_pens.EndPaintObjects(dc, oldPen, oldBrush, foreground);
    m_paint.lastTick = uint32_t(os::GetTickCount64());
}

CGePoint DrHostGrip::GetMarkerPos(double u, double g) const {
    double shift = 0.0;
    if (kind == 1) shift = 32.0;
    else if (kind == 2) shift = g + 12.0;
    else if (kind == 3) shift = g + 25.0;
    Angles().Set(angle);
    return {point.x + shift * u * Angles().cosine, point.y + shift * u * Angles().sine};
}

void DrWindow::DrawHostGrips(os::HDC dc) {
    const double size = SelSettings().gripSize;
    DrGripPainter painter(dc, *this);
    for (const DrHostGrip& g : m_hostOptions.hostGrips) {
        const CGePoint marker = g.GetMarkerPos(m_dScaleX, size);
        {
            DrEventRaise raise(kEventHostGrip);
            if (raise.Active()) {
                DrEventRecord::Data& d = raise.Data();
                d.window = this;
                d.object2 = dc;
                d.doubles[1] = marker.x;
                d.doubles[2] = marker.y;
                d.doubles[3] = g.base.x;
                d.doubles[4] = g.base.y;
                d.doubles[5] = g.angle;
                d.ints[1] = g.key;
                d.ints[2] = g.kind;
                d.entity = reinterpret_cast<DrDbEntity*>(g.userValue);
                raise.Call();
                if (raise.Answer() != 0) continue;
            }
        }
        // Host grips have kinds 0 to 6.
        if (g.kind <= 6) painter.Draw(g.kind, marker, g.base, g.angle);
    }
}

