/*
 * Places a page tree and a grid side by side in a dialog and lets the mouse drag the gap between
 * them. Create attaches the sheet to a dialog and to a width variable the dialog owns; Detach must
 * follow before that variable goes away. During a drag only an inverted bar moves. The release
 * writes the new width and sends the dialog WM_SIZE, whose handler is expected to call
 * LayoutPanes.
 */
#include "dialogs/settings/DrPropertySheet.h"

#include <algorithm>

#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "environment/DrEnvFolders.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

Rect ClientRectOf(HWND dialog, HWND child) {
    Rect r;
    // A missing child gives an empty rectangle, so OverGap finds no gap and DrawBar draws nothing.
    if (!child || !GetWindowRect(child, &r)) return {};
    Point corner{r.left, r.top};
    ScreenToClient(dialog, &corner);
    return {corner.x, corner.y, corner.x + r.Width(), corner.y + r.Height()};
}

}  // namespace

void DrPropertySheet::Create(HWND dialog, int32_t* treeWidth) {
    m_dialog = dialog;
    m_tree = GetDlgItem(dialog, m_treeId);
    m_treeWidth = treeWidth;
    m_arrow = LoadCursor(nullptr, IDC_ARROW);
    // The splitter cursor is shown as the standard west-east sizing cursor.
    m_splitter = LoadCursor(EngineModule(), kSplitterCursor);
    DefineCursor(m_splitter, IDC_SIZEWE);
    m_armed = m_dragging = false;
    m_barX = -111;
    Rect client;
    GetClientRect(dialog, &client);
    // A tree width of 180 puts the grid at x = 189. LayoutPanes uses the same offset, and its 15
    // is this 9 plus the right margin of 6.
    const int x = *m_treeWidth + kMargin + kSplitterWidth;
    m_grid.Create(x, kMargin, std::max(0, client.right - x - kMargin), std::max(0, client.bottom - 40), dialog,
                  m_gridId, EngineModule());
}

void DrPropertySheet::LayoutPanes(int width, int height, int bottomSpace) {
    // WM_SIZE can arrive before Create or after Detach, when there is no width to read.
    if (!m_dialog || !m_treeWidth) return;
    const int h = std::max(0, height - bottomSpace);
    MoveWindow(m_tree, kMargin, kMargin, *m_treeWidth, h, 1);
    if (m_grid.m_hwnd) m_grid.Move(*m_treeWidth + kMargin + kSplitterWidth, kMargin, std::max(0, width - *m_treeWidth - 15), h);
}

void DrPropertySheet::Detach() {
    // If the dialog ends in the middle of a drag, no button release follows, so the capture and
    // the device context are given back here.
    if (m_dragging) {
        ReleaseCapture();
        if (m_dc) ReleaseDC(m_dialog, m_dc);
    }
    m_dc = nullptr;
    m_dragging = m_armed = false;
    m_dialog = m_tree = nullptr;
    m_treeWidth = nullptr;
}

void DrPropertySheet::ClearPages() { SendMessage(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)); }

void DrPropertySheet::AddPage(const char16_t* text, int32_t page) {
    TVINSERTSTRUCT insert;
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    // The cast is only for the structure's type: on insertion the tree copies the text and does
    // not write to it.
    insert.item.pszText = const_cast<char16_t*>(text);
    insert.item.lParam = page;
    SendMessage(m_tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
}

bool DrPropertySheet::SelectPage(int32_t page) {
    // Walks the top-level items only, which is enough because AddPage puts every page at the root.
    auto item = reinterpret_cast<HTREEITEM>(SendMessage(m_tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (; item; item = reinterpret_cast<HTREEITEM>(SendMessage(m_tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                                 reinterpret_cast<LPARAM>(item)))) {
        TVITEM data;
        data.mask = TVIF_PARAM | TVIF_HANDLE;
        data.hItem = item;
        if (SendMessage(m_tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)) && data.lParam == page) {
            SendMessage(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
            return true;
        }
    }
    return false;
}

int32_t DrPropertySheet::ChangedPage(const NMHDR* header) const {
    if (!header || header->hwndFrom != m_tree || header->code != TVN_SELCHANGED) return -1;
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
    // The new item is null when the selection goes away, for instance while the pages are being
    // cleared.
    return change->itemNew.hItem ? int32_t(change->itemNew.lParam) : -1;
}

bool DrPropertySheet::OverGap(int x, int y) const {
    const int left = *m_treeWidth + kMargin;
    const Rect grid = ClientRectOf(m_dialog, m_grid.m_hwnd);
    // With a tree width of 180 the gap is x = 186 to 188, as high as the grid.
    return x >= left && x < left + kSplitterWidth && y >= kMargin && y < grid.Height() + kMargin;
}

void DrPropertySheet::DrawBar(int x) {
    if (!m_dc) return;
    const Rect grid = ClientRectOf(m_dialog, m_grid.m_hwnd);
    HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, 0xFFFFFF);
    HBRUSH old = m_dc->SelectObject(brush);
    // PATINVERT combines the pattern with the screen by XOR, so drawing the same bar twice
    // restores what was there. Every bar drawn must therefore be drawn once more at the same x.
    m_dc->PatBlt(x, kMargin, kSplitterWidth, grid.Height(), PATINVERT);
    m_dc->SelectObject(old);
    DeleteObject(brush);
}

bool DrPropertySheet::OnMouse(UINT message, LPARAM lParam) {
    if (!m_dialog || !m_treeWidth) return false;
    // The mouse x as an unsigned 16-bit value: a position left of the dialog
    // comes back as a large one and is reduced below.
    const int x = LOWORD(lParam), y = short(HIWORD(lParam));
    switch (message) {
        case WM_MOUSEMOVE:
            if (m_dragging) {
                int moved = x - m_startX;
                // With a start at 100 and the mouse 10 pixels left of the dialog, x is 65526 and
                // moved 65426, which becomes -110.
                if (moved > 32767) moved -= 65536;
                const int barX = *m_treeWidth + kMargin + moved;
                // The old bar is erased before the new one is drawn; there is none on the first
                // move.
                if (m_barX != -111) DrawBar(m_barX);
                DrawBar(barX);
                m_barX = barX;
                return true;
            }
            m_armed = OverGap(x, y);
            SetCursor(m_armed ? m_splitter : m_arrow);
            return m_armed;
        case WM_LBUTTONDOWN:
            if (!m_armed) return false;
            m_dragging = true;
            m_startX = x;
            m_startY = y;
            m_barX = -111;
            // With the capture the dialog still gets the moves and the release when the mouse
            // leaves it.
            SetCapture(m_dialog);
            m_dc = GetDC(m_dialog);
            return true;
        case WM_LBUTTONUP: {
            if (!m_dragging) return false;
            int moved = x - m_startX;
            if (moved > 32767) moved -= 65536;
            if (m_barX != -111) DrawBar(m_barX);
            m_barX = -111;
            Rect client;
            GetClientRect(m_dialog, &client);
            const int width = *m_treeWidth + moved;
            // In a client area 550 wide, widths from 31 to 349 are taken; otherwise the old width
            // stays.
            if (width > kMinTreeWidth && width < client.right - kMinRestWidth) *m_treeWidth = width;
            // The drag is over before WM_SIZE goes out, so the layout runs with the bar erased and
            // the device context released.
            m_dragging = m_armed = false;
            if (m_dc) ReleaseDC(m_dialog, m_dc);
            m_dc = nullptr;
            ReleaseCapture();
            SendMessage(m_dialog, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
            return true;
        }
        default: return false;
    }
}
