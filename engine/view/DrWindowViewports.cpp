// DrWindowViewports: viewports in the window: model space painted through a
// viewport of a layout, the frames and handles of active viewports in model
// space, the rubber band of a frame being dragged, and switching between a
// layout and model space by the viewport under the cursor.
#include <cmath>

#include "database/aids/DrSelSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrDbLayer.h"
#include "edit/selection/DrSelection.h"
#include "entities/viewport/DrActVport.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVpLayer.h"
#include "gdi/dc.h"
#include "geometry/CGeInsXform.h"
#include "view/DrPaintContext.h"
#include "view/DrWindowParts.h"

namespace {

// Joins layouts and model space through viewports, for painting and for moving between them.
// DrawViewportEntity paints the model's entities through a viewport's transform and clip, filtered
// by layer, and then the viewport's own frame. DrawActiveViewportFrames goes the other way and
// shows the active viewports' records in model space. The two cursor methods look up a viewport at
// the view's stored cursor point, change the block shown and then, unless the view is locked, fit
// the view around the target.
bool ViewportShowsLayer(DrDbViewport& viewport, const DrDbEntity& e) {
    const auto* layer = static_cast<const DrDbLayer*>(e.GetLayer());
    if (!layer) return true;
    // The viewport's own state for a layer overrides the layer's; an entity without a layer is
    // shown.
    if (const DrVpLayer* state = viewport.FindVpLayer(layer)) return state->IsOn();
    return layer->IsOn();
}

// A double-line frame of pixels: the rectangle and the one inside it.
void DrawPixelFrame(os::HDC dc, const os::Rect& r) {
    // The second pass lies one pixel inside: (10, 10) to (50, 40), then (11, 11) to (49, 39). The
    // fifth point repeats the first because Polyline does not close a figure.
    for (int k = 0; k < 2; ++k) {
        const os::Point f[5] = {{r.left + k, r.top + k}, {r.right - k, r.top + k}, {r.right - k, r.bottom - k},
                                {r.left + k, r.bottom - k}, {r.left + k, r.top + k}};
        dc->Polyline(f, 5);
    }
}

CGeRect Enlarged(const CGeRect& r, double k) {
    // The centre stays: 100 by 60 with k 1.5 becomes 150 by 90.
    const CGePoint c = r.GetCenter();
    const double hw = r.GetWidth() * k / 2, hh = r.GetHeight() * k / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

}  // namespace

void DrWindowViewports::DrawViewportEntity(const DrPaintContext& pc, os::HDC dc, DrDbViewport& viewport, bool preview) {
    const os::Point a = m_w.ToPixel(viewport.GetLeft(), viewport.GetTop());
    const os::Point b = m_w.ToPixel(viewport.GetRight(), viewport.GetBottom());
    // Sorted, so the rectangle is well formed whichever corner maps to the smaller pixel.
    const os::Rect px{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (!preview) {
        DrDrawing* drawing = viewport.GetDrawing();
        DrDbBlock* model = drawing ? drawing->GetModelSpace() : nullptr;
        // A view scale of 0 would be divided by below, so such a viewport shows its frame without
        // contents.
        if (model && viewport.GetViewScale() != 0.0) {
            // Places the view centre in the model on the viewport's centre on paper. The factor is
            // the inverse of the view scale: at view scale 50 a line of 100 units is drawn 2 long.
            CGeInsXform level;
            level.base = viewport.GetViewCenter();
            level.insertion = viewport.GetPaperCenter();
            level.sx = level.sy = 1.0 / viewport.GetViewScale();
            level.cosA = std::cos(viewport.GetViewAngle());
            level.sinA = std::sin(viewport.GetViewAngle());
            os::HRGN clip = os::CreateRectRgn(px.left, px.top, px.right, px.bottom);
            const int saved = dc->SaveDC();
            // Intersected with the clip already set, so the contents stay inside both; RestoreDC
            // brings the earlier clip back.
            dc->ExtSelectClipRgn(clip, os::RGN_AND);
            // The viewport and clip in force are kept and put back after the loop, so an outer
            // drawing continues with its own.
            DrDbViewport* previous = m_w.Paint().viewport;
            os::HRGN previousClip = m_w.Paint().viewportClip;
            m_w.Pens().SetViewport(&viewport, clip);
            for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) {
                if (e->IsErased() || e->IsHidden() || !ViewportShowsLayer(viewport, *e)) continue;
                m_w.EntityPainter().DrawEntity(pc, dc, e, false, &level);
            }
            // The pens let go of the clip region before it is deleted.
            m_w.Pens().SetViewport(previous, previousClip);
            dc->RestoreDC(saved);
            os::DeleteObject(clip);
        }
    }
    // Chosen after the model's entities are painted, so that the plain frame below gets the
    // viewport's pen and not one left by them.
    m_w.EntityPainter().SelectEntityPen(pc, dc, viewport);
    if (viewport.IsActive()) {
        os::HPEN pen = os::CreatePen(os::PS_DOT, 1, 0);
        os::HPEN old = dc->SelectObject(pen);
        const int mode = dc->SetBkMode(os::TRANSPARENT);
        // A black pen in this mode inverts what lies under it, so the frame shows on light and
        // dark pictures alike.
        const int rop = dc->SetROP2(os::R2_NOTXORPEN);
        DrawPixelFrame(dc, px);
        dc->SetROP2(rop);
        dc->SetBkMode(mode);
        dc->SelectObject(old);
        os::DeleteObject(pen);
    } else if (viewport.HasFrame()) {
        m_w.DrawRect(dc, viewport.GetLeft(), viewport.GetBottom(), viewport.GetRight(), viewport.GetTop());
    }
    if (viewport.IsSelected()) {
        const CGePoint c = viewport.GetPaperCenter();
        m_w.Primitives().DrawImagePlaceholder(dc, c, viewport.GetWidth(), viewport.GetHeight(), 0.0);
    }
}

bool DrWindowViewports::HasViewportViews() const { return m_w.GetBlock() && HasActVports(*m_w.GetBlock()); }

void DrWindowViewports::DrawActiveViewportFrames(os::HDC dc) {
    // These frames belong to model space; on a layout nothing is drawn.
    if (!m_w.GetBlock() || !m_w.GetBlock()->IsModelSpace()) return;
    const DrSelSettings& sel = SelSettings();
    os::HPEN frame = os::CreatePen(os::PS_SOLID, 3, os::COLORREF(sel.lineColor1));
    os::HPEN border = os::CreatePen(os::PS_SOLID, 1, os::COLORREF(sel.gripColorB));
    os::HBRUSH fill = os::CreateSolidBrush(os::COLORREF(sel.gripColorF));
    os::HPEN oldPen = dc->SelectObject(frame);
    os::HBRUSH oldBrush = dc->SelectObject(fill);
    for (CWvObject* o = m_w.GetBlock()->GetActVportList().GetHead(); o; o = o->m_next) {
        const auto* r = static_cast<const DrActVport*>(o);
        // Records outside the visible part are skipped.
        if (!r->GetExtents().Overlaps(m_w.VisibleRect())) continue;
        dc->SelectObject(frame);
        os::Point px[DrActVport::kPointCount];
        for (int i = 0; i < DrActVport::kPointCount; ++i) px[i] = m_w.ToPixel(r->GetPoint(i).x, r->GetPoint(i).y);
        // Points 2 to 5 are the corners, with the first repeated to close the box. The axis runs
        // from point 6 through 0 to 1.
        const os::Point box[5] = {px[2], px[3], px[4], px[5], px[2]};
        dc->Polyline(box, 5);
        const os::Point axis[3] = {px[6], px[0], px[1]};
        dc->Polyline(axis, 3);
        dc->SelectObject(border);
        const int g = sel.gripSize;
        // Handles sit on the first points of the same array. The grip size is half a side, so 4
        // gives a square from p - 4 to p + 4; size 0 leaves a tiny line as a dot.
        for (int i = 0; i < DrActVport::kHandleCount; ++i) {
            const os::Point p = px[i];
            if (g == 0) {
                const os::Point dot[2] = {p, {p.x + 1, p.y + 1}};
                dc->Polyline(dot, 2);
                continue;
            }
            const os::Point sq[4] = {{p.x - g, p.y - g}, {p.x + g, p.y - g}, {p.x + g, p.y + g}, {p.x - g, p.y + g}};
            dc->Polygon(sq, 4);
        }
    }
    // The DC's own pen and brush go back before the three objects are deleted.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    os::DeleteObject(frame);
    os::DeleteObject(border);
    os::DeleteObject(fill);
}

void DrWindowViewports::SetViewportActiveAtCursor(bool activate) {
    if (!m_w.GetBlock() || !m_w.GetBlock()->IsLayout()) return;
    DrDbViewport* viewport = FindViewportAt(*m_w.GetBlock(), m_w.View().cursor);
    // A viewport already in the wanted state is left alone, so a repeated call changes nothing.
    if (!viewport || viewport->IsActive() == activate) return;
    DrDbBlock* model = FindModelBlock(*viewport);
    if (!model) return;
    if (!activate) {
        // Switching off touches the record only if the model has one. Escape is called either way,
        // and the view stays as it is.
        if (FindActVport(*model, viewport)) SetVportActive(*model, viewport, false);
        m_w.Escape(0, true);
        return;
    }
    // The window shows the model first; then its old selection is dropped and the viewport is made
    // active.
    m_w.ShowModelSpace();
    UnselectAll(*model);
    SetVportActive(*model, viewport, true);
    if (m_w.IsViewLocked()) return;
    CGeRect frame;
    viewport->GetFrame(frame);
    // Half as much again is shown around the frame. An empty frame is passed on as it is, since
    // enlarging it would give nothing.
    m_w.SetView(frame.IsZero() ? frame : Enlarged(frame, 1.5), false);
    m_w.Recalc();
}

void DrWindowViewports::SwitchViewportAtCursor() {
    if (!m_w.GetBlock()) return;
    CGeRect target;
    // From a layout the target is the viewport's frame in the model; from a block that is no
    // layout it is the viewport's rectangle on paper.
    if (m_w.GetBlock()->IsLayout()) {
        DrDbViewport* viewport = FindViewportAt(*m_w.GetBlock(), m_w.View().cursor);
        DrDbBlock* model = viewport ? FindModelBlock(*viewport) : nullptr;
        // Covers both no viewport under the cursor and a viewport without a model, before anything
        // is changed.
        if (!model) return;
        m_w.ShowModelSpace();
        UnselectAll(*model);
        SetVportActive(*model, viewport, true);
        viewport->GetFrame(target);
    } else {
        DrActVport* record = FindActVportAt(*m_w.GetBlock(), m_w.View().cursor);
        DrDbViewport* viewport = record ? record->GetViewport() : nullptr;
        // A record whose viewport is gone or belongs to no block has no layout to go to.
        if (!viewport || !viewport->GetBlock()) return;
        m_w.SetBlock(viewport->GetBlock(), true);
        target = {viewport->GetLeft(), viewport->GetBottom(), viewport->GetRight(), viewport->GetTop()};
    }
    // A locked view still changes the block but is not fitted to the target.
    if (m_w.IsViewLocked()) return;
    m_w.SetView(target.IsZero() ? target : Enlarged(target, 1.5), false);
    m_w.Recalc();
}
