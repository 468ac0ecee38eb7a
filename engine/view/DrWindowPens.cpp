// DrWindowPens: the pens and brushes of a CAD window's paint: the entity pen
// and fill caches, the pens and brushes a host makes during a paint, and the
// end of a paint's objects.
#include <memory>

#include "core/os.h"
#include "gdi/dc.h"
#include "database/entity/CDispBuffer.h"
#include "view/CPaintObjects.h"
#include "view/DrPaintContext.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowParts.h"

DrWindowPens::DrWindowPens(DrWindow& window) : m_w(window) {}

DrWindowPens::~DrWindowPens() = default;

CDispBuffer& DrWindowPens::DisplayBuffer() {
    if (!m_paint.buffer) {
        m_paint.buffer = std::make_unique<CDispBuffer>();
        m_paint.buffer->Init();
    }
    return *m_paint.buffer;
}

// The caller keeps the returned pen and brush and hands them to EndPaintObjects, which needs them
// to free the default ones.
DrWindowPens::Selected DrWindowPens::BeginPaintObjects(os::HDC dc, os::COLORREF foreground) {
    m_paint.byBlockColor = m_paint.byBlockFillColor = foreground;
    m_paint.defaultPen = os::CreatePen(os::PS_SOLID, 1, foreground);
    m_paint.defaultBrush = os::CreateSolidBrush(foreground);
    Selected before;
    before.pen = dc->SelectObject(m_paint.defaultPen);
    before.brush = dc->SelectObject(m_paint.defaultBrush);
    return before;
}

void DrWindowPens::MakeEntityPen(os::HDC dc, os::COLORREF color, int width, int style) {
    // The cached pen is taken out of the DC before it is deleted, since GDI does not delete a pen
    // that is still selected.
    if (m_paint.cachePen) {
        dc->SelectObject(m_paint.cachePenPrev);
        os::DeleteObject(m_paint.cachePen);
        if (m_paint.cachePenBrush) os::DeleteObject(m_paint.cachePenBrush);
        m_paint.cachePen = nullptr;
        m_paint.cachePenBrush = nullptr;
    }
    m_paint.penKeyColor = uint32_t(color);
    m_paint.penKeyWidth = width;
    m_paint.penKeyStyle = style;
    m_paint.penTextColor = color;
    m_w.Pictures().NotePaintPen(width);
    m_paint.cachePen = os::CreatePen(style, width, color);
    os::HPEN previous = dc->SelectObject(m_paint.cachePen);
    // Only the first entity pen after a reset records what it replaced. Later ones find that same
    // pen again, because it is selected back above.
    if (!m_paint.cachePenPrev) m_paint.cachePenPrev = previous;
    // The brush is made and freed together with the pen but is not selected here, so the DC keeps
    // its current brush.
    m_paint.cachePenBrush = os::CreateSolidBrush(color);
}

void DrWindowPens::MakeEntityFill(os::HDC dc, os::COLORREF color, int32_t alpha) {
    // This follows the same order as the pen: the earlier brush goes back into the DC, then the
    // cached one is deleted. cachePrevBrush is likewise noted only once between resets.
    if (m_paint.fillBrush) {
        dc->SelectObject(m_paint.cachePrevBrush);
        os::DeleteObject(m_paint.fillBrush);
        m_paint.fillBrush = nullptr;
    }
    m_paint.fillKeyColor = uint32_t(color);
    m_paint.fillKeyStyle = -1;
    m_paint.fillKeyAlpha = alpha;
    m_paint.fillBrush = os::CreateSolidBrush(color);
    os::HBRUSH previous = dc->SelectObject(m_paint.fillBrush);
    if (!m_paint.cachePrevBrush) m_paint.cachePrevBrush = previous;
}

// Only the keys change, and no pen is made. The brush passes to this object, and EndSelectionPass
// deletes it, so the caller must not free it too.
void DrWindowPens::BeginSelectionPass(os::COLORREF pen, os::COLORREF fill, os::HBRUSH brush) {
    m_paint.penKeyColor = uint32_t(pen);
    m_paint.fillKeyColor = uint32_t(fill);
    m_paint.penTextColor = pen;
    m_paint.selectionFillBrush = brush;
}

void DrWindowPens::EndSelectionPass(uint32_t fillKey) {
    // The top byte of this key is not zero, as it is in a plain RGB colour, so such a colour
    // cannot match it by chance. ResetPenCache uses the same value.
    m_paint.penKeyColor = 0xAABBCCDD;
    m_paint.fillKeyColor = fillKey;
    os::DeleteObject(m_paint.selectionFillBrush);
    m_paint.selectionFillBrush = nullptr;
}

void DrWindowPens::ResetPenCache() {
    if (m_paint.cachePen) {
        // The earlier pen is selected back only while a paint DC is set. EndPaintObjects clears
        // the DC first, having already restored its pen itself.
        if (m_paint.dc && m_paint.cachePenPrev) m_paint.dc->SelectObject(m_paint.cachePenPrev);
        os::DeleteObject(m_paint.cachePen);
    }
    if (m_paint.cachePenBrush) os::DeleteObject(m_paint.cachePenBrush);
    m_paint.cachePen = nullptr;
    m_paint.cachePenPrev = nullptr;
    m_paint.cachePenBrush = nullptr;
    m_paint.byBlockColor = m_w.PaintOptions().foregroundColor;
    m_paint.penKeyColor = 0xAABBCCDD;
    m_paint.penKeyWidth = 1000000;
    m_paint.penKeyStyle = 11;
}

void DrWindowPens::ResetFillCache() {
    if (m_paint.fillBrush) {
        if (m_paint.dc && m_paint.cachePrevBrush) m_paint.dc->SelectObject(m_paint.cachePrevBrush);
        os::DeleteObject(m_paint.fillBrush);
    }
    m_paint.fillBrush = nullptr;
    m_paint.cachePrevBrush = nullptr;
    m_paint.byBlockFillColor = m_w.PaintOptions().foregroundColor;
    m_paint.fillKeyColor = 0xAABBCCDD;
    m_paint.fillKeyStyle = -1;
    m_paint.fillKeyAlpha = 255;
}

// The order matters. The old pen and brush replace everything selected before anything is deleted,
// and the foreground is restored before the cache resets, which copy it into the ByBlock colours.
void DrWindowPens::EndPaintObjects(os::HDC dc, os::HPEN oldPen, os::HBRUSH oldBrush, os::COLORREF foreground) {
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    os::DeleteObject(m_paint.defaultPen);
    os::DeleteObject(m_paint.defaultBrush);
    m_paint.defaultPen = nullptr;
    m_paint.defaultBrush = nullptr;
    ClearPaintObjects();
    m_w.Change().SetOption(&DrWindowPaintOptions::foregroundColor, foreground);
    m_paint.dc = nullptr;
    ResetPenCache();
    ResetFillCache();
}

CPaintPen* DrWindowPens::CreatePaintPen(const DrPaintContext& pc, int64_t key, os::COLORREF color, double width,
                                        int32_t type) {
    if (!m_paint.dc) return nullptr;
    static constexpr int kStyles[4] = {os::PS_DASH, os::PS_DOT, os::PS_DASHDOT, os::PS_DASHDOTDOT};
    // The dashed styles apply only at width 0, where the pen stays one pixel wide. Type 3 gives
    // PS_DASHDOT, while type 3 with any other width is solid.
    const int style = type >= 1 && type <= 4 && width == 0.0 ? kStyles[type - 1] : os::PS_SOLID;
    int w = 1;
    // During such a pan every pen is one pixel wide. A pen that asked for another width is
    // reported to the pictures part, as its lines differ from their normal look.
    if (m_w.Cursor().panning && pc.options.panKeepsLineWidths) {
        w = 1;
        if (width != 0.0) m_w.Pictures().NotePanForm();
    } else if (width > 0.0 && m_paint.printing) {
        // A printed width is divided by the view scale, and also by the print scale unless widths
        // scale with the print. Width 0.5 at ScaleX 0.1 gives 5.5 before conversion, or 3.0 with a
        // print scale of 2.
        if (m_w.PaintOptions().penWidthMode == 0)
            w = 1;
        else if (m_paint.scaleLineweights)
            w = PixelFromDouble(width / m_w.ScaleX() + 0.5);
        else
            w = PixelFromDouble(width / (m_w.ScaleX() * m_paint.printScale) + 0.5);
    } else if (width > 0.0) {
        // Mode 1 follows the view scale and mode 2 divides by a fixed unit. In other modes the pen
        // stays one pixel wide.
        if (m_w.PaintOptions().penWidthMode == 1)
            w = PixelFromDouble(width / m_w.ScaleX() + 0.5);
        else if (m_w.PaintOptions().penWidthMode == 2)
            w = PixelFromDouble(width / m_w.PaintOptions().penWidthUnit + 0.49);
    } else if (width < 0.0) {
        // A negative width is a pixel count: -3 gives 3 pixels. Anything outside 1 to 10 gives 1.
        const int32_t px = PixelFromDouble(-width);
        w = px >= 1 && px <= 10 ? px : 1;
    }
    // Near-white prints as black so that it shows on paper. All three channels must reach 250:
    // (250, 252, 255) turns black, (249, 255, 255) stays.
    if (m_paint.printing && os::GetRValue(color) >= 250 && os::GetGValue(color) >= 250 && os::GetBValue(color) >= 250)
        color = 0;
    // The list owns the pen, and the returned pointer is good until ClearPaintObjects. Adding more
    // pens does not move it, as each is allocated on its own.
    m_paint.pens.push_back(std::make_unique<CPaintPen>(key, os::CreatePen(style, w, color)));
    return m_paint.pens.back().get();
}

CPaintBrush* DrWindowPens::CreatePaintBrush(int64_t key, os::COLORREF color, int32_t type, int32_t alpha) {
    if (!m_paint.dc) return nullptr;
    // Unlike pens, only exact white turns black here.
    if (m_paint.printing && color == 0xFFFFFF) color = 0;
    static constexpr int kHatches[6] = {os::HS_BDIAGONAL, os::HS_CROSS,      os::HS_DIAGCROSS,
                                        os::HS_FDIAGONAL, os::HS_HORIZONTAL, os::HS_VERTICAL};
    const bool hatched = type >= 1 && type <= 6;
    os::HBRUSH brush = hatched ? os::CreateHatchBrush(kHatches[type - 1], color) : os::CreateSolidBrush(color);
    // Only a solid brush can be translucent. A hatch, or an alpha outside 1 to 254 (0 included),
    // counts as opaque, 255.
    const int32_t a = !hatched && alpha >= 1 && alpha <= 254 ? alpha : 255;
    m_paint.brushes.push_back(std::make_unique<CPaintBrush>(key, color, hatched ? type : 0, a, brush));
    return m_paint.brushes.back().get();
}

bool DrWindowPens::SelectPaintPen(const void* pen) {
    if (!m_paint.dc || !pen) return false;
    // The pointer is only compared with the list, not read through, so one that is not in it is
    // refused without being touched.
    for (const auto& p : m_paint.pens)
        if (p.get() == pen) {
            m_paint.dc->SelectObject(p->m_hPen);
            return true;
        }
    return false;
}

bool DrWindowPens::SelectPaintPenByKey(int64_t key) {
    if (!m_paint.dc) return false;
    // If several pens share a key, the one made first is selected.
    for (const auto& p : m_paint.pens)
        if (p->GetKey() == key) return SelectPaintPen(p.get());
    return false;
}

bool DrWindowPens::SelectPaintBrush(const void* brush) {
    if (!m_paint.dc || !brush) return false;
    // Selecting a brush also copies its colour, hatch and alpha into the paint state, which a bare
    // GDI selection would not carry.
    for (const auto& b : m_paint.brushes)
        if (b.get() == brush) {
            m_paint.dc->SelectObject(b->m_hBrush);
            m_paint.fillColor = b->m_nColor;
            m_paint.fillHatch = b->m_nHatch;
            m_paint.fillAlpha = b->m_nAlpha;
            return true;
        }
    return false;
}

bool DrWindowPens::SelectPaintBrushByKey(int64_t key) {
    if (!m_paint.dc) return false;
    for (const auto& b : m_paint.brushes)
        if (b->GetKey() == key) return SelectPaintBrush(b.get());
    return false;
}

// The DC should hold none of these by now. EndPaintObjects selects the old pen and brush before it
// calls this.
void DrWindowPens::ClearPaintObjects() {
    m_paint.pens.clear();
    m_paint.brushes.clear();
}
