// DrWindow: the paint message, the GDI paint of the window's picture
// (PaintGdi), the host's grips, and the pens and brushes a host makes during a
// paint.
#include <algorithm>
#include <cmath>

#include "core/os.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "database/aids/DrSelSettings.h"
#include "gdi/dc.h"
#include "view/CPaintObjects.h"
#include "view/DrPaintContext.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowGuard.h"
#include "view/DrGripPainter.h"
#include "view/DrWindowParts.h"
#include "view/DrWindowPan.h"

namespace {

// The sine and cosine of the last angle a painter used.
struct AngleCache {
    // The starting values already agree with each other (sine 0 and cosine 1 for angle 0), so a
    // first Set(0.0) may return early and still leave right results.
    double angle = 0.0, sine = 0.0, cosine = 1.0;
    void Set(double a) {
        if (a == angle) return;
        angle = a;
        sine = std::sin(a);
        cosine = std::cos(a);
    }
};

// One cache serves all windows, so a caller must call Set with its own angle right before it reads
// the sine or cosine.
AngleCache& Angles() {
    static AngleCache cache;
    return cache;
}

}  // namespace

void DrWindow::OnPaintMessage() {
    const DrWindowGuard guard(*this);
    if (m_paintOptions.renderMode == 100)
        m_pictures.PaintHostBuffer();
    else
        m_pictures.PaintPicture();
    // The host may have deleted the window while its paint event ran.
    if (!guard.Alive()) return;
    // The tracking painter runs outside mode 100 and only while the pointer is in the window. It
    // can run foreign code too, so the guard is asked again before m_frame is touched.
    if (m_paintOptions.renderMode != 100 && !Cursor().mouseLeft && WindowPainters().tracking) {
        WindowPainters().tracking(*this);
        if (!guard.Alive()) return;
    }
    for (os::HWND frame : m_frame.frames)
        if (frame) os::InvalidateRect(frame, nullptr, true);
}

// With clear set, a fresh record is filled and raised. Without it, the record already in place is
// called again with only the phase changed, so window, drawing and DC stay as the first call set
// them.
void DrWindow::RaisePaintEvent(os::HDC dc, int32_t phase, bool clear) {
    // What the host draws during its paint events may lie at places of the
    // window: such a picture is not moved by a pan.
    DrDrawnCheck host(dc);
    // The lambda lets each early return leave only the event part; the check of what was drawn
    // still runs after it.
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
        raise.Data().dc = dc;
        raise.Data().ints[1] = phase;
        raise.Call();
    }();
    // A DC that already had a recorder counts as drawn on, so in doubt the picture is painted
    // whole at the next pan.
    if (host.Drawn()) m_pictures.NotePaintNotMovable();
}

// Paints from the bottom up: paper, grid lines and limits, the host's first event, the block,
// watermark, second event, grips, viewport frames, grid nodes, hover text. PaintStrip calls it
// once per strip with a clipped DC, so one picture may take several runs.
void DrWindow::PaintGdi(os::HDC dc, int kind) {
    const os::COLORREF foreground = m_paintOptions.foregroundColor;
    m_pens.ResetPenCache();
    m_pens.ResetFillCache();
    if (Paint().printing) m_paintOptions.foregroundColor = 0;
    // ByBlock entities take the foreground of this paint (black on paper).
    const DrWindowPens::Selected old = m_pens.BeginPaintObjects(dc, m_paintOptions.foregroundColor);
    dc->SetBkMode(os::TRANSPARENT);

    // Cleared first because a printing paint of a kind other than 1 draws no paper below and would
    // keep the flag of an earlier paint.
    m_pens.SetPaperDrawn(false);
    if (kind == 1) {
        m_pens.SetPaperDrawn(m_overlays.DrawPaper(dc));
    } else if (!Paint().printing) {
        m_pens.SetPaperDrawn(m_overlays.DrawPaper(dc));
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
            // The old pen and brush go back before the deletes, since GDI does not delete an
            // object that is still selected.
            dc->SelectObject(p0);
            dc->SelectObject(b0);
            os::DeleteObject(pen);
            os::DeleteObject(brush);
        }
    }

    m_pens.SetPaintDC(dc);
    RaisePaintEvent(dc, 0, true);
    // The answer is read before another event can replace it. Nonzero skips the grid view and the
    // block, but the watermark and all later layers are still drawn.
    const bool hostDrew = GetEventAnswer() != 0;
    if (!hostDrew) {
        if (m_paintOptions.gridView)
            m_draw.DrawMeshGrid(dc, *m_paintOptions.gridView, m_paintOptions.gridViewKind == 2,
                                m_paintOptions.gridViewColor, m_paintOptions.gridLabelColor);
        const bool frame = m_paintOptions.showEditFrame, basePoint = m_paintOptions.showBasePoint;
        // Kind 1 hides the edit frame and base point for this block paint alone; the saved
        // switches are put back right after it.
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

    m_pens.EndPaintObjects(dc, old.pen, old.brush, foreground);
    m_pens.SetLastTick(uint32_t(os::GetTickCount64()));
}

// Shifts the marker along the grip's angle by a pixel distance turned into drawing units: u is
// units per pixel, g the grip size. Kind 2 with g = 10, u = 0.5 and angle 0 gives 22 pixels, so
// the marker lies 11 units right of the point. Kinds other than 1 to 3 stay on the point.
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
                d.dc = dc;
                d.doubles[1] = marker.x;
                d.doubles[2] = marker.y;
                d.doubles[3] = g.base.x;
                d.doubles[4] = g.base.y;
                d.doubles[5] = g.angle;
                d.ints[1] = g.key;
                d.ints[2] = g.kind;
                // The host's own value travels as bits in the pointer field; it is not looked up
                // as an entity.
                d.entity = reinterpret_cast<DrDbEntity*>(g.userValue);
                raise.Call();
                // A nonzero answer means the host has dealt with this grip, so the built-in mark
                // is left out.
                if (raise.Answer() != 0) continue;
            }
        }
        // Host grips have kinds 0 to 6.
        if (g.kind <= 6) painter.Draw(g.kind, marker, g.base, g.angle);
    }
}

