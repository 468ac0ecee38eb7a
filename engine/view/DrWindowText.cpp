// DrWindowOverlays: the host's hover text and the text box of hints, read-outs and
// host prompts.
#include <cstring>

#include "gdi/dc.h"
#include "view/DrPaintText.h"
#include "view/DrWindowParts.h"

// Keeps one hover text for the window and draws two kinds of text over the picture. SetHoverText
// stores the text, its pixel and its alignment in the cursor state and asks for a repaint;
// DrawHoverText reads them back when it is given a DC. DrawTextBox stores nothing and draws what
// it is passed.
void DrWindowOverlays::SetHoverText(const char16_t* text, int x, int y, int placement) {
    if (!text || !text[0]) {
        // Clearing a text that is already empty causes no repaint.
        if (!m_cursor.hover[0]) return;
        std::memset(m_cursor.hover, 0, sizeof m_cursor.hover);
        m_w.Invalidate();
        return;
    }
    // Longer texts are cut to leave room for the terminator.
    size_t n = 0;
    while (text[n] && n < DrWindowCursorState::kHoverCapacity - 1) ++n;
    std::memcpy(m_cursor.hover, text, n * sizeof(char16_t));
    m_cursor.hover[n] = 0;
    m_cursor.hoverX = x;
    m_cursor.hoverY = y;
    m_cursor.hoverAlign = PlacementTextAlign(placement);
    m_w.Invalidate();
}

void DrWindowOverlays::DrawHoverText(os::HDC dc) {
    if (!m_cursor.hover[0]) return;
    const int mode = dc->SetBkMode(os::OPAQUE);
    dc->SetTextAlign(m_cursor.hoverAlign);
    dc->SetTextColor(m_w.PaintOptions().textColor);
    dc->SetBkColor(m_w.PaintOptions().textBackColor);
    os::HFONT oldFont = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
    // Length -1 makes the call rely on the terminator SetHoverText wrote.
    dc->TextOut(m_cursor.hoverX, m_cursor.hoverY, m_cursor.hover, -1);
    dc->SelectObject(oldFont);
    dc->SetBkMode(mode);
}

void DrWindowOverlays::DrawTextBox(os::HDC dc, int x, int y, bool anchorTop, const char16_t* text) {
    if (!text) return;
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    dc->SetTextAlign(os::TA_BOTTOM);
    dc->SetTextColor(m_w.PaintOptions().textColor);
    os::HFONT oldFont = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
    const int length = int(std::char_traits<char16_t>::length(text));
    os::Size size;
    dc->GetTextExtentPoint32(text, length, &size);
    const int w = size.cx, h = size.cy;
    // y is the box's top or its bottom. For y 100 and text height 16 the box spans 100 to 120 when
    // anchored at the top, else 80 to 100.
    const int bottom = anchorTop ? y + h + 4 : y;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, m_w.PaintOptions().textBorderColor);
    os::HBRUSH brush = os::CreateSolidBrush(m_w.PaintOptions().textBackColor);
    os::HPEN oldPen = dc->SelectObject(pen);
    os::HBRUSH oldBrush = dc->SelectObject(brush);
    os::Point box[4] = {{x, bottom}, {x + w + 6, bottom}, {x + w + 6, bottom - h - 4}, {x, bottom - h - 4}};
    dc->Polygon(box, 4);
    dc->TextOut(x + 3, bottom - 2, text, length);
    // Pen and brush are deselected before they are deleted.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldFont);
    dc->SetBkMode(mode);
    os::DeleteObject(pen);
    os::DeleteObject(brush);
}
