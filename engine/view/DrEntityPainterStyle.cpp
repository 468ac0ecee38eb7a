// DrEntityPainter: the entity painting helpers: the window colour rule, the entity
// pen and fill with their caches, the painters of the camera, ECW and image
// reference entities, and vertex numbers beside a single selected entity.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/CWvList.h"
#include "core/os.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/Color.h"
#include "database/tables/DrDbLayer.h"
#include "database/undo/DrEvents.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbFace.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbECW.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbMline.h"
#include "geometry/GeAngle.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVpLayer.h"
#include "gdi/dc.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "view/DrPaintContext.h"
#include "view/DrViewOptions.h"
#include "view/DrEntityPainter.h"
#include "view/DrWindowParts.h"

namespace {

// Stands in for a special colour code that is still unresolved at the end of ResolveEntityColor,
// such as by-layer on an entity without a layer.
constexpr os::COLORREF kWhite = 0xFFFFFF;
// Multiplied by ScaleX, the drawing units per pixel, before it is compared with distances between
// vertices.
constexpr double kNumberThinning = 11.0;  // pixels

// The rectangle must already hold a real point, so callers start it at the first corner with no
// width or height.
void Grow(CGeRect& r, const CGePoint& p) {
    r.xmin = std::min(r.xmin, p.x);
    r.ymin = std::min(r.ymin, p.y);
    r.xmax = std::max(r.xmax, p.x);
    r.ymax = std::max(r.ymax, p.y);
}

const DrDbLayer* LayerOf(const DrDbEntity& e) { return static_cast<const DrDbLayer*>(e.GetLayer()); }

// Gives the layer's state in this viewport, or null when there is no viewport, no layer or no
// entry. Callers then fall back to the layer's own values.
const DrVpLayer* ViewportState(const DrDbViewport* viewport, const DrDbEntity& e) {
    const DrDbLayer* layer = LayerOf(e);
    return viewport && layer ? viewport->FindVpLayer(layer) : nullptr;
}

// Weights set to the default take the drawing's default line weight; an
// entity of no drawing takes that of a new drawing, 0.25 mm.
int32_t DefaultLineWeight(const DrDbEntity& e) {
    constexpr int32_t kNewDrawingWeight = 250;
    const DrDrawing* d = e.GetDrawing();
    return d ? d->GetDefaultLineWidth() : kNewDrawingWeight;
}

// atan2 gives -pi to pi, and negative results are shifted by a full turn. Straight down is -pi/2
// and comes back as 3pi/2, while straight right stays exactly 0, which DrawEcwEntity tests for.
double AngleOf(const CGePoint& from, const CGePoint& to) {
    double a = std::atan2(to.y - from.y, to.x - from.x);
    if (a < 0.0) a += kGeTwoPi;
    return a;
}

}  // namespace

// ---- Colour rule, pen and fill ----

os::COLORREF DrEntityPainter::ResolveEntityColor(int32_t c, const DrDbEntity& entity, bool fill) const {
    // By-layer is settled first, because the value found in the viewport state or the layer can
    // itself be a special code and must still pass the tests below. By-block ends here with the
    // colour kept in the paint state.
    if (c == kColorByLayer) {
        const DrVpLayer* state = ViewportState(m_w.Paint().viewport, entity);
        const DrDbLayer* layer = LayerOf(entity);
        if (state) c = fill ? state->GetFillColor() : state->GetColor();
        else if (layer) c = fill ? layer->GetFillColor() : layer->GetColor();
    } else if (c == kColorByBlock) {
        return fill ? m_w.Paint().byBlockFillColor : m_w.Paint().byBlockColor;
    }
    // Tested after the layer lookup, so a layer set to the foreground colour also ends up here.
    if (c == kColorForeground) return m_w.PaintOptions().foregroundColor;
    if (c >= 0) return os::COLORREF(c & 0xFFFFFF);
    // By-block can only arrive here through a layer, since an entity's own by-block has already
    // returned.
    if (c == kColorByBlock || c == kColorByLayer || c == kColorByColor || c == kColorBackground) return kWhite;
    // Other negative codes pick a palette entry by their low eight bits: a code of -10 would read
    // entry 246.
    return os::COLORREF(GetPaletteEntry(c & 0xFF) & 0xFFFFFF);
}

// Works out style, width and colour without touching the DC; SelectEntityPen applies them. Input
// state 2 skips the highlight and the line weights, so the pen stays solid at its initial width,
// but the colour is still resolved.
DrEntityPainter::EntityPen DrEntityPainter::ComputeEntityPen(const DrPaintContext& pc, const DrDbEntity& entity) const {
    EntityPen pen;
    pen.style = os::PS_SOLID;
    pen.color = m_w.PaintOptions().foregroundColor;
    const DrVpLayer* state = ViewportState(m_w.Paint().viewport, entity);
    const bool foregroundOnly =
        m_w.Commands().inputState != 2 && m_w.Paint().rasterRender == 1 && !pc.options.rasterKeepsColors;
    // Leaves with a solid foreground pen at its initial width, before highlight, weight or entity
    // colour can change it.
    if (foregroundOnly) return pen;
    if (m_w.Commands().inputState != 2) {
        // Highlighted entities are dotted, except in a drag preview, where they stay solid.
        // Neither takes a line weight.
        if (pc.highlight) {
            if (!pc.dragPreview) {
                pen.style = os::PS_DOT;
                pen.gap = true;
            }
        } else {
            // Printing forces mode 1, in which a weight is a real length in millimetres converted
            // through the scale, whatever the screen setting says.
            const int mode = m_w.Paint().printing ? 1 : m_w.PaintOptions().penWidthMode;
            // Printing always applies the weights. On screen they need a mode other than 0, and
            // they are dropped during a pan unless the option keeps them.
            const bool weights =
                m_w.Paint().printing || (mode != 0 && !(m_w.Cursor().panning && !pc.options.panKeepsLineWidths));
            // The pen's width with or without the line weights.
            auto widthWith = [&](bool withWeights) {
                int32_t width = pen.width;
                int32_t w = entity.GetWidth();
                // A weight of 0 or by-block on the entity itself keeps the pen's initial width and
                // never reaches the layer.
                if (!withWeights || w == 0 || w == kWidthByBlock) return width;
                const DrDbLayer* layer = LayerOf(entity);
                // The order matters: a layer's weight may in turn be the default, which the next
                // line replaces. With neither viewport state nor layer the weight is 0.
                if (w == kWidthByLayer) w = state ? state->GetWidth() : layer ? layer->GetLineWeight() : 0;
                if (w == kWidthDefault) w = DefaultLineWeight(entity);
                if (w > 0) {
                    // Weights are stored in thousandths of a millimetre, so 250 is 0.25 mm.
                    const double mm = w / 1000.0;
                    if (mode == 1) {
                        double s = m_w.ScaleX();
                        // Unless line weights are to scale with the print, the print scale goes
                        // into the divisor.
                        if (m_w.Paint().printing && !m_w.Paint().scaleLineweights) s *= m_w.Paint().printScale;
                        // With 0.25 mm and a scale of 0.1 per pixel this is 2.5 + 0.5, so 3
                        // pixels.
                        width = PixelFromDouble(mm / s + 0.5);
                    } else {
                        // Here the width does not depend on the zoom: the weight is divided by a
                        // fixed unit per pixel, so 0.25 mm with a unit of 0.25 gives 1.49 before
                        // the conversion.
                        width = PixelFromDouble(mm / m_w.PaintOptions().penWidthUnit + 0.49);
                    }
                } else if (w == 0) {
                    width = 0;
                }
                return width;
            };
            // The test after this holds only when panning alone has switched the weights off. The
            // width is then worked out a second time with them, and a difference is noted.
            const int32_t width = widthWith(weights);
            // Without the weights while panning: the settled view's pen may be wider.
            if (weights != (m_w.Paint().printing || mode != 0) && widthWith(!weights) != width)
                m_w.Pictures().NotePanForm();
            pen.width = width;
        }
    }
    // Reached for highlighted entities and input state 2 as well, so those keep their own colour
    // unless the print is without colours.
    if (m_w.Paint().printing && m_w.Paint().printNoColor)
        pen.color = m_w.PaintOptions().foregroundColor;
    else
        pen.color = ResolveEntityColor(entity.GetColor(), entity, false);
    return pen;
}

void DrEntityPainter::SelectEntityPen(const DrPaintContext& pc, os::HDC dc, DrDbEntity& entity) {
    const EntityPen pen = ComputeEntityPen(pc, entity);
    // A dotted pen's gaps are filled with the DC's background colour when its background mode is
    // opaque, so it is set to whatever lies behind the entity: the paper if that was drawn, else
    // the window background.
    if (pen.gap) dc->SetBkColor(m_w.Paint().paperDrawn ? m_w.PaintOptions().paperColor : m_w.PaintOptions().backgroundColor);
    SetEntityPen(dc, pen.color, pen.width, pen.style);
}

// Entities without the filled flag leave the DC's brush as it was, so the caller must not draw a
// fill for them on the strength of this call.
void DrEntityPainter::SelectEntityFill(os::HDC dc, DrDbEntity& entity) {
    if (!entity.HasFlag(kEntFlagFilled)) return;
    const int32_t alpha = entity.GetFillAlpha();
    os::COLORREF color;
    // A background fill hides what lies under it and so must match the paper in a layout or the
    // window elsewhere. Points are left out and go through the colour rule, which gives white for
    // this code.
    if (entity.GetFillColor() == kColorBackground && entity.GetType() != kEntPoint)
        color = m_w.View().block && m_w.View().block->IsLayout() ? m_w.PaintOptions().paperColor : m_w.PaintOptions().backgroundColor;
    else
        color = ResolveEntityColor(entity.GetFillColor(), entity, true);
    const DrWindowPaintState& paint = m_w.Paint();
    // The fill is made again only when colour, alpha or style differs from the key in the paint
    // state. Code that selects another brush must keep that key in step, or a stale brush would
    // stay in use.
    if (uint32_t(color) == paint.fillKeyColor && paint.fillKeyStyle == -1 && alpha == paint.fillKeyAlpha) return;
    m_w.Pens().MakeEntityFill(dc, color, alpha);
    dc->SetBkMode(os::TRANSPARENT);
}

// ---- Raster entities ----

void DrEntityPainter::DrawEntityOutline(const DrPaintContext& pc, os::HDC dc, DrDbEntity& entity, bool preview,
                                 const CGeInsXform* chain) {
    // The buffer comes from the paint context and may hold another entity's output, so it is
    // cleared first. The chain is set before Tessellate so that it is in place while the entity
    // fills the buffer.
    CDispBuffer& buffer = pc.buffer;
    buffer.Clear();
    buffer.m_chain = chain;
    entity.Tessellate(buffer);
    static CWvList items;  // kept: only its items come and go
    buffer.GetPolylines(items);
    DrawPolylineList(pc, dc, items, preview);
    // The list is static and shared by all painters, so it must be empty for the next call, and
    // calls must not nest or run on two threads.
    items.RemoveAll();
}

// Draws the current camera frame over the entity's extents and then the outline on top. A preview,
// or a missing camera hook, gives the outline alone.
void DrEntityPainter::DrawCameraEntity(const DrPaintContext& pc, os::HDC dc, DrDbEntity& entity, bool preview,
                                const CGeInsXform* chain) {
    DrCameraFrames* frames = ViewHooks().cameraFrames;
    if (frames && !preview) {
        const CGeRect& e = entity.GetExtents();
        CGePolyline frame;
        frame.SetRect(e);
        bool open = false;
        int32_t interval = 0;
        const CWvDib* picture = frames->Frame(open, interval);
        if (picture) {
            // The selection mark travels in the picture itself, so it is written at each paint,
            // also to clear it after a deselection.
            const_cast<CWvDib*>(picture)->m_frame = entity.IsSelected() ? 1 : 0;
            m_w.Primitives().DrawImageByMode(pc, dc, picture, {e.xmin, e.ymin}, e.xmax - e.xmin, e.ymax - e.ymin, &frame,
                            m_w.Paint().viewportClip);
        }
        // Armed from the paint itself: as long as the camera is open with a positive interval,
        // each paint asks for the next tick. A window without a handle gets no timer.
        if (open && interval > 0 && m_w.Frame().hwnd) os::SetTimer(m_w.Frame().hwnd, kTimerCamera, os::UINT(interval), nullptr);
    }
    DrawEntityOutline(pc, dc, entity, preview, chain);
}

void DrEntityPainter::DrawEcwEntity(const DrPaintContext& pc, os::HDC dc, DrDbECW& entity, bool, const CGeInsXform* chain) {
    double x = entity.GetLeft(), y = entity.GetBottom(), w = entity.GetWidth(), h = entity.GetHeight();
    if (chain) {
        // The lower-left corner gives the new position, while the centre with the middles of the
        // top and right sides gives direction and size.
        CGePoint corner{x, y}, centre{x + w / 2, y + h / 2}, top{x + w / 2, y + h}, right{x + w, y + h / 2};
        ApplyInsXform(corner, chain);
        ApplyInsXform(centre, chain);
        ApplyInsXform(top, chain);
        ApplyInsXform(right, chain);
        if (AngleOf(centre, right) != 0.0) return;  // rotated pictures are not drawn
        x = corner.x;
        y = corner.y;
        // The distances are half sides. A 100 x 50 picture inserted at scale 2 has its right
        // middle 100 from the centre, so w becomes 200 and h becomes 100.
        w = 2.0 * PointDistance(centre, right);
        h = 2.0 * PointDistance(centre, top);
    }
    // Despite the names, lt is the pixel of the drawing's lower-left corner (x, y) and rb that of
    // the upper-right one.
    const os::Point lt = m_w.ToPixel(x, y), rb = m_w.ToPixel(x + w, y + h);
    const os::Point outline[5] = {lt, {rb.x, lt.y}, rb, {lt.x, rb.y}, lt};
    // Without an opened view there are no pixels to show, so a box crossed by both diagonals marks
    // the place.
    if (!entity.HasView()) {
        dc->Polyline(outline, 5);
        dc->MoveToEx(lt.x, lt.y, nullptr);
        dc->LineTo(rb.x, rb.y);
        dc->MoveToEx(rb.x, lt.y, nullptr);
        dc->LineTo(lt.x, rb.y);
        return;
    }
    // While suppressed during a pan, the picture is replaced by its outline and the placeholder
    // below, so the entity does not vanish.
    const bool suppressed = m_w.Cursor().panning && pc.options.panSuppressesEcw;
    if (!suppressed) {
        // Left, top, right and bottom in pixels: an origin of (10, 20) with a size of 800 x 600
        // gives 10, 20, 810, 620.
        const int32_t clip[4] = {m_w.OriginX(), m_w.OriginY(), m_w.OriginX() + int32_t(m_w.PixelWidth()), m_w.OriginY() + int32_t(m_w.PixelHeight())};
        DrDbECW::DrawView(entity.GetView(), dc, clip, lt.x, lt.y, PixelFromDouble(w / m_w.ScaleX() + 0.5),
                          PixelFromDouble(h / m_w.ScaleX() + 0.5), entity.GetColumns(), entity.GetRows());
    }
    // The outline appears for selected or suppressed pictures even when their border is switched
    // off.
    if (entity.GetBorder() || entity.IsSelected() || suppressed) dc->Polyline(outline, 5);
    if (entity.IsSelected() || suppressed) m_w.Primitives().DrawImagePlaceholder(dc, {x + w / 2, y + h / 2}, w, h, 0.0);
}

// First finds the frame, its bounding box and the angle, then draws the picture or asks the host
// to, and last the border. A placed image takes its rectangle from the current scale and ignores
// the insertion chain.
void DrEntityPainter::DrawImageRefEntity(const DrPaintContext& pc, os::HDC dc, DrDbImageRef& entity, bool preview,
                                  const CGeInsXform* chain) {
    const bool highlight = entity.IsSelected() || pc.highlight;
    const bool unscaled = entity.IsPlaced();
    CGeRect box;
    CGePolyline frame;
    double angle = 0.0;
    if (unscaled) {
        box = entity.GetPlacedRect(m_w.ScaleX());
        frame.SetRect(box);
    } else {
        CGePoint corners[4];
        entity.GetFrame(corners);
        angle = entity.GetAngle();
        // Starts at a real corner, so that Grow yields the true bounds and not a box stretched to
        // the origin.
        box = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const CGePoint& p : corners) Grow(box, p);
        // The box stays parallel to the axes, so for a rotated image only the four-cornered frame
        // has the true shape.
        if (angle != 0.0) {
            for (const CGePoint& p : corners) frame.AddVertex(p, 0, 0.0, nullptr);
            frame.m_closed = true;
        } else {
            frame.SetRect(box);
        }
        if (chain) {
            // The frame is transformed in place and the box is then rebuilt from it, since the
            // earlier box describes the image before insertion.
            for (CGeVertex* v = frame.GetFirst(); v; v = v->Next()) {
                CGePoint p{v->x, v->y};
                ApplyInsXform(p, chain);
                v->x = p.x;
                v->y = p.y;
            }
            const CGeVertex* f = frame.GetFirst();
            box = {f->x, f->y, f->x, f->y};
            for (const CGeVertex* v = f; v; v = v->Next()) Grow(box, {v->x, v->y});
            // The angle after insertion is read from two transformed points, the centre and the
            // middle of the right side. With width 10 and angle 0 at the origin these are (0,0)
            // and (5,0); a quarter turn moves the second to (0,5), giving pi/2.
            CGePoint c = entity.GetCentre();
            CGePoint r{c.x + entity.GetWidth() / 2 * std::cos(entity.GetAngle()),
                       c.y + entity.GetWidth() / 2 * std::sin(entity.GetAngle())};
            ApplyInsXform(c, chain);
            ApplyInsXform(r, chain);
            angle = AngleOf(c, r);
        }
    }
    // The host is asked only when the entity has no image of its own and its host picture number
    // is not zero.
    if (entity.GetImage() || entity.GetHostPicture() == 0) {
        // The draw calls below take no angle, transparency or highlight, so these are written into
        // the picture just before it is drawn.
        auto* shown = const_cast<CWvDib*>(entity.GetShownPicture());
        if (shown) {
            shown->m_frame = highlight ? 1 : 0;
            shown->m_angle = angle;
            shown->m_transparency = uint32_t(entity.GetTransparency());
            shown->m_transparentColor = entity.GetTransColor();
            shown->m_alphaLevel = entity.GetAlpha();
        }
        // A preview skips the pixels and shows only the frame drawn at the end.
        if (!preview) {
            if (unscaled)
                m_w.Primitives().DrawDibZoomed(pc, dc, shown, {box.xmin, box.ymin}, entity.GetPlacedScale());
            else  // without a picture: the frame crossed by its diagonals
                m_w.Primitives().DrawImageByMode(pc, dc, shown, {box.xmin, box.ymin}, box.xmax - box.xmin, box.ymax - box.ymin, &frame,
                                m_w.Paint().viewportClip);
        }
    } else {
        // The record is filled only if the raise is active. It mixes units: the position of the
        // box's lower-left corner and the window size are in pixels, while doubles 1 and 2 hold
        // the box size in drawing units.
        DrEventRaise raise(kEventHostImage);
        if (raise.Active()) {
            DrEventRecord::Data& d = raise.Data();
            const os::Point p = m_w.ToPixel(box.xmin, box.ymin);
            d.window = this;
            d.drawing = m_w.GetDrawing();
            d.block = m_w.View().block;
            d.entity = &entity;
            d.dc = dc;
            d.ints[1] = p.x;
            d.ints[2] = p.y;
            d.ints[3] = int32_t(m_w.PixelWidth());
            d.ints[4] = int32_t(m_w.PixelHeight());
            d.ints[6] = entity.GetHostPicture();
            d.doubles[1] = box.xmax - box.xmin;
            d.doubles[2] = box.ymax - box.ymin;
            raise.Call();
        }
    }
    // A preview gets its frame even with the border off, as nothing else would show the entity.
    if (entity.GetBorder() || preview) {
        if (unscaled) m_w.DrawRect(dc, box.xmin, box.ymin, box.xmax, box.ymax);
        else
            DrawEntityOutline(pc, dc, entity, preview, chain);
    }
}

// ---- Vertex numbers ----

namespace {

// Numbers beside points in vertex order, with the current vertex's square.
class VertexNumbers {
public:
    // Saves each DC setting it replaces for the destructor to restore, so the object must not
    // outlive the DC. The font is a stock object and is not deleted.
    VertexNumbers(DrWindow& w, os::HDC dc) : m_w(w), m_dc(dc) {
        const DrSelSettings& sel = SelSettings();
        m_grip = sel.gripSize;
        m_pen = os::CreatePen(os::PS_SOLID, 1, os::COLORREF(sel.gripColorF));
        m_oldPen = dc->SelectObject(m_pen);
        m_oldFont = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
        m_oldColor = dc->SetTextColor(os::COLORREF(sel.gripColorF));
        m_oldMode = dc->SetBkMode(os::TRANSPARENT);
        m_oldAlign = dc->SetTextAlign(os::TA_BASELINE | os::TA_LEFT);
    }
    // The old pen goes back before the new one is deleted, because a GDI pen must not be deleted
    // while selected.
    ~VertexNumbers() {
        m_dc->SetTextAlign(m_oldAlign);
        m_dc->SetBkMode(m_oldMode);
        m_dc->SetTextColor(m_oldColor);
        m_dc->SelectObject(m_oldFont);
        m_dc->SelectObject(m_oldPen);
        os::DeleteObject(m_pen);
    }
    // Callers draw this square before they look at the number setting, so it shows even with
    // numbers off.
    void Current(const CGePoint& p) {
        if (!Inside(p)) return;
        const os::Point q = m_w.ToPixel(p.x, p.y);
        const int g = m_grip + 2;
        if (g == 0) {
            // Polyline leaves out its end point, so this paints the single pixel q.
            const os::Point dot[2] = {q, {q.x + 1, q.y + 1}};
            m_dc->Polyline(dot, 2);
            return;
        }
        const os::Point sq[5] = {{q.x - g, q.y - g}, {q.x - g, q.y + g}, {q.x + g, q.y + g}, {q.x + g, q.y - g},
                                 {q.x - g, q.y - g}};
        m_dc->Polyline(sq, 5);
    }
    void Number(const CGePoint& p, bool thin) {
        // Counted before any test, so skipped vertices still use up their number and the labels
        // shown are true indices from 0.
        const int64_t index = m_index++;
        if (thin) {
            // At 0.5 units per pixel, a vertex within 5.5 units of the last one kept gets no
            // number.
            if (std::hypot(p.x - m_last.x, p.y - m_last.y) <= kNumberThinning * m_w.ScaleX()) return;
            // Updated before the visibility test, so the choice of numbered vertices does not
            // depend on which part of the drawing is in view.
            m_last = p;
        }
        if (!Inside(p)) return;
        const os::Point q = m_w.ToPixel(p.x, p.y);
        char16_t text[24];
        char narrow[24];
        const int n = std::snprintf(narrow, sizeof narrow, "%lld", static_cast<long long>(index));
        // Runs to n inclusive to copy the terminating zero; the digits are ASCII, so widening each
        // char is enough.
        for (int i = 0; i <= n; ++i) text[i] = char16_t(narrow[i]);
        m_dc->TextOut(q.x + m_grip + 4, q.y - m_grip - 4, text, n);
    }

private:
    // Points exactly on the window's edge count as outside.
    bool Inside(const CGePoint& p) const {
        const CGeRect& v = m_w.VisibleRect();
        return p.x > v.xmin && p.x < v.xmax && p.y > v.ymin && p.y < v.ymax;
    }
    DrWindow& m_w;
    os::HDC m_dc;
    int m_grip = 0;
    int64_t m_index = 0;
    // Far from usual coordinates, so that the first vertex passes the distance test.
    CGePoint m_last{1234567.8, -987654321.0};
    os::HPEN m_pen = nullptr, m_oldPen = nullptr;
    os::HFONT m_oldFont = nullptr;
    os::COLORREF m_oldColor = 0;
    int m_oldMode = 0;
    os::UINT m_oldAlign = 0;
};

// A window without a block counts as having no box grips, so the setting alone decides.
bool NumbersWanted(DrWindow& w) {
    if (!SelSettings().gripNumbers) return false;
    DrDbBlock* b = w.GetBlock();
    return !(b && b->GetSelSet().HasBoxGrips());
}

}  // namespace

// The cast is unchecked, so the entity must be a polyline; DrawSelectedVertexNumbers ensures this
// by its type switch. The three painters after this rely on it in the same way.
void DrEntityPainter::DrawPolylineVertexNumbers(os::HDC dc, DrDbEntity& entity) {
    auto& pl = static_cast<DrDbPolyline&>(entity);
    VertexNumbers numbers(m_w, dc);
    if (const DrVertex* c = pl.GetCurrentVertex()) numbers.Current(c->GetPoint());
    if (!NumbersWanted(m_w)) return;
    for (const DrVertex* v = pl.GetFirstVertex(); v; v = v->Next()) numbers.Number(v->GetPoint(), true);
}

void DrEntityPainter::DrawMlineVertexNumbers(os::HDC dc, DrDbEntity& entity) {
    auto& ml = static_cast<DrDbMline&>(entity);
    VertexNumbers numbers(m_w, dc);
    if (const DrVertex* c = ml.GetCurrent()) numbers.Current(c->GetPoint());
    if (!NumbersWanted(m_w)) return;
    for (const DrVertex* v = ml.GetFirstVertex(); v; v = v->Next()) numbers.Number(v->GetPoint(), true);
}

void DrEntityPainter::DrawBezierVertexNumbers(os::HDC dc, DrDbEntity& entity) {
    auto& bz = static_cast<DrDbBezier&>(entity);
    VertexNumbers numbers(m_w, dc);
    if (const DrBezVertex* c = bz.GetCurrent()) numbers.Current(c->point);
    if (!NumbersWanted(m_w)) return;
    for (const DrBezVertex* v = bz.GetFirstVertex(); v; v = v->Next()) numbers.Number(v->point, true);
}

void DrEntityPainter::DrawRPlanVertexNumbers(os::HDC dc, DrDbEntity& entity) {
    auto& rp = static_cast<DrDbRPlan&>(entity);
    VertexNumbers numbers(m_w, dc);
    if (const DrRPlanRec* c = rp.GetCurrentVertex()) numbers.Current(c->point);
    // Unlike the other painters, this one does not look at box grips, and it numbers vertices
    // without thinning them.
    if (!SelSettings().gripNumbers) return;
    for (const DrRPlanRec* v = rp.GetFirstVertex(); v; v = v->Next()) numbers.Number(v->point, false);
}

void DrEntityPainter::DrawSelectedVertexNumbers(os::HDC dc, DrDbEntity& e) {
    const int16_t type = e.GetType();
    switch (type) {
    case kEntPolyline: DrawPolylineVertexNumbers(dc, e); return;
    case kEntMline: DrawMlineVertexNumbers(dc, e); return;
    case kEntRoadPlan: DrawRPlanVertexNumbers(dc, e); return;
    case kEntBezier: DrawBezierVertexNumbers(dc, e); return;
    case kEntLine: case kEntFace3D: break;
    default: return;
    }
    const DrSelSettings& sel = SelSettings();
    if (!sel.gripNumbers) return;
    CGePoint points[4];
    int count = 0;
    if (type == kEntLine) {
        CGeLine line;
        // Returns before anything is selected into the DC, so there is nothing to restore.
        if (!e.GetSegment(line)) return;
        points[0] = {line.x1, line.y1};
        points[1] = {line.x2, line.y2};
        count = 2;
    } else {
        const auto& face = static_cast<const DrDbFace&>(e);
        // Capped at the size of the points array, which also keeps each label to one digit, 0 to
        // 3.
        count = std::min(4, face.GetCornerCount());
        for (int i = 0; i < count; ++i) points[i] = {face.GetCorner(i).x, face.GetCorner(i).y};
    }
    const int s = sel.gripSize + 2;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, os::COLORREF(sel.gripColorF));
    os::HPEN oldPen = dc->SelectObject(pen);
    const os::HFONT oldFont = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    const os::COLORREF color = dc->SetTextColor(os::COLORREF(sel.gripColorF));
    const os::UINT align = dc->SetTextAlign(os::TA_BASELINE | os::TA_LEFT);
    const CGeRect& v = m_w.VisibleRect();
    for (int i = 0; i < count; ++i) {
        const CGePoint& p = points[i];
        // A hidden point is passed over without renumbering the others, since the label comes from
        // i.
        if (!(p.x > v.xmin && p.x < v.xmax && p.y > v.ymin && p.y < v.ymax)) continue;
        const os::Point q = m_w.ToPixel(p.x, p.y);
        // u'0' + i is the digit itself: the third point, i = 2, is labelled 2.
        const char16_t digit[2] = {char16_t(u'0' + i), 0};
        dc->TextOut(q.x + s + 2, q.y - s - 2, digit, 1);
    }
    // Puts back all five DC settings and deselects the pen before deleting it.
    dc->SetTextAlign(align);
    dc->SetTextColor(color);
    dc->SetBkMode(mode);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    os::DeleteObject(pen);
}
