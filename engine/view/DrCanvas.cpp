/*
 * Draws lines, filled paths, pixels, text and pictures on a device context that the canvas borrows
 * and does not delete. The pen is the one state kept between calls: SetPen leaves it selected, and
 * polylines and outlines are stroked with it. Brushes, fonts and modes are selected for a single
 * call and put back before it returns.
 */
#include "view/DrCanvas.h"

#include "entities/raster/CWvDib.h"
#include "entities/raster/CWvDibDraw.h"
#include "gdi/dc.h"
#include "view/PixelRun.h"

DrDcCanvas::DrDcCanvas(os::HDC dc) : m_dc(dc) {}

// A pen still selected cannot be deleted, so the context's original pen goes back first. The
// context must therefore outlive a canvas whose pen was set.
DrDcCanvas::~DrDcCanvas() {
    if (m_pen) {
        m_dc->SelectObject(m_oldPen);
        os::DeleteObject(m_pen);
    }
}

void DrDcCanvas::SetPen(os::COLORREF color, int width, int style) {
    os::HPEN pen = os::CreatePen(style, width, color);
    os::HPEN old = m_dc->SelectObject(pen);
    // Only the first call meets the context's own pen, which is kept for the destructor; later
    // calls delete the pen they replace, once it is no longer selected.
    if (m_pen) os::DeleteObject(m_pen);
    else m_oldPen = old;
    m_pen = pen;
}

void DrDcCanvas::Polyline(const os::Point* points, int count) {
    if (count >= 2) m_dc->Polyline(points, count);
}

// points holds the contours end to end and contours their point counts. Alternate filling leaves a
// contour inside another as a hole. An alpha of 0 or less draws nothing, not even the outline.
void DrDcCanvas::FillPath(const os::Point* points, const int* contours, int contourCount, os::COLORREF fill,
                          int alpha, bool outline) {
    if (contourCount <= 0) return;
    const int mode = m_dc->SetPolyFillMode(os::ALTERNATE);
    if (alpha >= 255) {
        os::HBRUSH brush = os::CreateSolidBrush(fill);
        os::HBRUSH oldBrush = m_dc->SelectObject(brush);
        // With an outline the current pen stays selected and strokes the edge; a null oldPen then
        // means there is no pen to restore.
        os::HPEN oldPen = outline ? nullptr : m_dc->SelectObject(static_cast<os::HPEN>(os::GetStockObject(os::NULL_PEN)));
        m_dc->PolyPolygon(points, contours, contourCount);
        if (oldPen) m_dc->SelectObject(oldPen);
        m_dc->SelectObject(oldBrush);
        os::DeleteObject(brush);
    } else if (alpha > 0) {
        // The paths' region clips a blend of one pixel of the fill colour
        // stretched over it.
        os::HRGN region = nullptr;
        // Inside the path bracket the polygon is recorded, not drawn, so the outline needs its own
        // pass below.
        m_dc->BeginPath();
        m_dc->PolyPolygon(points, contours, contourCount);
        m_dc->EndPath();
        region = m_dc->PathToRegion();
        if (region) {
            os::Rect box;
            os::GetRgnBox(region, &box);
            const int saved = m_dc->SaveDC();
            // Intersecting keeps the clipping already in force; RestoreDC lifts the added clip
            // before the outline is drawn.
            m_dc->ExtSelectClipRgn(region, os::RGN_AND);
            os::HDC one = os::CreateCompatibleDC(m_dc);
            os::HBITMAP pixel = os::CreateCompatibleBitmap(m_dc, 1, 1);
            os::HBITMAP oldBitmap = one->SelectObject(pixel);
            one->SetPixel(0, 0, fill);
            os::BLENDFUNCTION blend;
            blend.SourceConstantAlpha = os::BYTE(alpha);
            m_dc->AlphaBlend(box.left, box.top, box.right - box.left, box.bottom - box.top, one, 0, 0, 1, 1, blend);
            one->SelectObject(oldBitmap);
            os::DeleteObject(pixel);
            os::DeleteDC(one);
            m_dc->RestoreDC(saved);
            os::DeleteObject(region);
        }
        if (outline) {
            int start = 0;
            for (int k = 0; k < contourCount; ++k) {
                PixelRun run(false);
                // start is the contour's offset in points: counts of 4 and 3 read points 0 to 3,
                // then 4 to 6.
                for (int i = 0; i < contours[k]; ++i) run.Add(points[start + i]);
                run.Close();
                run.Draw(m_dc);
                start += contours[k];
            }
        }
    }
    m_dc->SetPolyFillMode(mode);
}

void DrDcCanvas::SetPixel(int x, int y, os::COLORREF color) { m_dc->SetPixel(x, y, color); }

void DrDcCanvas::Text(int x, int y, const char16_t* text, int count, os::UINT align, os::HFONT font,
                      os::COLORREF color) {
    const os::HFONT oldFont = m_dc->SelectObject(font);
    const os::UINT oldAlign = m_dc->SetTextAlign(align);
    const os::COLORREF oldColor = m_dc->SetTextColor(color);
    // Transparent mode keeps the background between the glyphs from being painted over.
    const int oldMode = m_dc->SetBkMode(os::TRANSPARENT);
    m_dc->TextOut(x, y, text, count);
    m_dc->SetBkMode(oldMode);
    m_dc->SetTextColor(oldColor);
    m_dc->SetTextAlign(oldAlign);
    m_dc->SelectObject(oldFont);
}

void DrDcCanvas::Image(const CWvDib& dib, int x, int y, int width, int height) {
    CWvDibDrawParams params;
    params.dc = m_dc;
    params.x = x;
    params.y = y;
    params.width = width;
    params.height = height;
    params.anchor = 1;
    dib.Draw(params);
}
