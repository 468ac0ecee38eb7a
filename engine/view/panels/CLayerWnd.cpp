/*
 * Lists a drawing's layers in a popup window and turns mouse input into changes of their
 * visibility and order. Show creates the window and Refresh fills m_items from the layer table;
 * painting, scrolling and hit tests then index that list. A drag starts in OnLButtonDown, which
 * takes a DC and a pen, moves a marker in OnMouseMove and ends in OnDrop, which rekeys the dragged
 * item, renumbers the layers and refills the list. The CAD window and the drawing can go away
 * while the list is open, so handlers reach them through LiveWindow and LiveDrawing.
 */
#include "view/panels/CLayerWnd.h"

#include <algorithm>
#include <memory>

#include "base/CWvLangTable.h"
#include "base/CWvList.h"
#include "base/DrLiveHandles.h"
#include "base/win32/EngineClasses.h"
#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/library.h"
#include "ui/controls.h"
#include "ui/msgbox.h"
#include "view/DrWindowParts.h"

namespace {

constexpr int kBulbOn = 136, kBulbOff = 137;
// Refresh leaves out layers that have this flag bit.
constexpr uint32_t kNotListed = 0x80000000u;

// Only its address matters: Paint uses it to find the module that contains this code and takes the
// bulb bitmaps from there.
const int g_moduleAnchor = 0;

void Message(DrWindow* window, const char16_t* text) {
    const auto caption = WindowHostHooks().engineCaption;
    os::MessageBox(window ? window->Frame().hwnd : nullptr, text, caption ? caption() : nullptr, os::MB_ICONERROR);
}

// The window width that shows the longest name of the window's drawing's
// layers whole beside its bulb, with the scroll bar and the frame.
int ContentWidth(DrWindow* window) {
    DrDrawing* drawing = window ? window->GetDrawing() : nullptr;
    DrDbLayerTable* table = drawing ? drawing->GetLayerTable() : nullptr;
    // Zero drops out of the maximum that Show takes.
    if (!table) return 0;
    os::HDC dc = os::CreateCompatibleDC(nullptr);
    // The same font as in Paint, or the measured widths would not fit the drawn names.
    const os::HGDIOBJ old = dc->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
    int widest = 0;
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
        const char16_t* name = static_cast<DrDbLayer*>(r)->GetName();
        os::Size size{};
        dc->GetTextExtentPoint32(name, int(std::char_traits<char16_t>::length(name)), &size);
        widest = std::max(widest, int(size.cx));
    }
    // The old font goes back before the DC is deleted.
    dc->SelectObject(old);
    os::DeleteDC(dc);
    // 18 is the x at which Paint starts the names, and 4 is space after the longest.
    return 18 + widest + 4 + os::GetSystemMetrics(os::SM_CXVSCROLL) + 2 * os::GetSystemMetrics(os::SM_CXFRAME);
}

}  // namespace

CLayerWnd& CLayerWnd::Instance() {
    static CLayerWnd window;
    return window;
}

// The handle alone is not enough: WM_DESTROY leaves m_hWnd set, so a window closed by its caption
// button is recognised only by IsWindow.
bool CLayerWnd::IsOpen() const { return m_hWnd && os::IsWindow(m_hWnd); }

DrWindow* CLayerWnd::LiveWindow() const { return m_window ? m_window->Tagged() : nullptr; }

DrDrawing* CLayerWnd::LiveDrawing() const {
    // The pointer is looked up among the live drawings before anyone follows it, since the drawing
    // may have been deleted meanwhile.
    return DrLiveHandles::Contains(m_pDrawing, DrLiveKind::Drawing) ? m_pDrawing : nullptr;
}

void CLayerWnd::Toggle(DrWindow* window) {
    if (IsOpen()) {
        // EndDrag releases the DC through m_hWnd, so it runs while the window still exists.
        EndDrag();
        os::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
        m_window.reset();
        return;
    }
    Show(window);
}

void CLayerWnd::Show(DrWindow* window) {
    // An open list stays with its CAD window, even when called for another one.
    if (IsOpen()) return;
    m_window.reset();
    const char16_t* title = LangTable().GetText(u"LAYERS_ORDER");
    os::WNDCLASS wc;
    // The class outlives the window, so it is registered only when no earlier Show has done so.
    if (!os::GetClassInfo(nullptr, kClassName, &wc)) {
        os::WNDCLASS c;
        c.style = os::CS_OWNDC | os::CS_BYTEALIGNCLIENT;
        c.lpfnWndProc = &CLayerWnd::LayerWndProc;
        c.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
        c.lpszClassName = kClassName;
        if (!RegisterEngineClass(c)) Message(window, u"Can't register CLayerWnd window");
    }
    const int sw = os::GetSystemMetrics(os::SM_CXSCREEN), sh = os::GetSystemMetrics(os::SM_CYSCREEN);
    // Wide enough for the desktop's title bar to show the title whole, as
    // for the layers' names beside their bulbs.
    m_nWidth = std::min(std::max({m_nWidth, os::TitleBarWidth(title), ContentWidth(window)}), std::max(sw - 4, 1));
    // Pulls the window back onto the screen: at x = 1850 with width 150 on a screen 1920 wide it
    // moves to 1768. The lower limit of 0 below covers a window larger than the screen.
    if (m_nX + m_nWidth > sw) m_nX = sw - m_nWidth - 2;
    if (m_nY + m_nHeight > sh) m_nY = sh - m_nHeight - 2;
    m_nX = std::max(m_nX, 0);
    m_nY = std::max(m_nY, 0);
    m_hWnd = os::CreateWindowEx(
        os::WS_EX_TOOLWINDOW, kClassName, title,
        os::WS_POPUP | os::WS_VISIBLE | os::WS_CAPTION | os::WS_SYSMENU | os::WS_THICKFRAME | os::WS_VSCROLL, m_nX,
        m_nY, m_nWidth, m_nHeight, window ? window->Frame().hwnd : nullptr, nullptr, nullptr, nullptr);
    if (!m_hWnd) {
        Message(window, u"Can't create CLayerWnd window");
        return;
    }
    // LayerWndProc leaves messages to the default procedure until this is set, so it comes before
    // the first paint.
    os::SetWindowLongPtr(m_hWnd, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    os::ShowWindow(m_hWnd, os::SW_SHOW);
    os::UpdateWindow(m_hWnd);
    os::Rect client;
    os::GetClientRect(m_hWnd, &client);
    // The size messages sent during creation did not reach OnSize, so the client size and row
    // count are set here.
    OnSize(client.right, client.bottom);
    if (window) m_window.emplace(*window);
    m_pDrawing = window ? window->GetDrawing() : nullptr;
    Refresh();
}

void CLayerWnd::Refresh() {
    if (!IsOpen()) return;
    // Follows the CAD window when it shows another drawing; without a live window the remembered
    // drawing stays in use.
    if (DrWindow* w = LiveWindow(); w && w->GetDrawing()) m_pDrawing = w->GetDrawing();
    if (DrDrawing* d = LiveDrawing(); d && d->GetLayerTable()) {
        m_items.clear();
        DrDbLayerTable& table = *d->GetLayerTable();
        std::vector<DrDbLayer*> layers;
        for (DrDbTableRecord* r = table.GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            layers.push_back(static_cast<DrDbLayer*>(r));
        m_items.reserve(layers.size());
        // Walked backwards, so the last record of the table becomes the top row.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if ((*it)->GetFlags() & kNotListed) continue;
            // Row i gets key 10 * i + 10, that is 10, 20, 30; the gaps leave room for a dropped
            // layer.
            m_items.push_back({*it, int32_t(10 * m_items.size() + 10)});
        }
        UpdateScrollBar();
    } else {
        // The items point to layers of a drawing that can no longer be used.
        m_items.clear();
    }
    os::InvalidateRect(m_hWnd, nullptr, false);
}

// The arguments are ignored: whatever changed, the whole list is read again.
void CLayerWnd::OnLayerEvent(DrDrawing*, int32_t) { Instance().Refresh(); }

void CLayerWnd::UpdateScrollBar() {
    if (!IsOpen()) return;
    // SIF_DISABLENOSCROLL greys the bar instead of hiding it when all rows fit, so the client
    // width does not jump.
    os::SCROLLINFO si;
    si.fMask = os::SIF_RANGE | os::SIF_PAGE | os::SIF_POS | os::SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The range is inclusive, so the last row is the maximum; an empty list gives -1.
    si.nMax = int(m_items.size()) - 1;
    si.nPage = os::UINT(std::max(m_nVisibleRows, 0));
    si.nPos = m_nFirstRow;
    os::SetScrollInfo(m_hWnd, os::SB_VERT, &si, true);
}

void CLayerWnd::OnSize(int clientWidth, int clientHeight) {
    os::Rect r;
    if (m_hWnd && os::GetWindowRect(m_hWnd, &r)) {
        // Kept in the members, so the next Show opens at the size the user left.
        m_nWidth = r.right - r.left;
        m_nHeight = r.bottom - r.top;
    }
    m_nClientWidth = clientWidth;
    m_nClientHeight = clientHeight;
    m_nFirstRow = 0;
    // Whole rows only: a height of 399 gives 19.
    m_nVisibleRows = clientHeight / kRowHeight;
    UpdateScrollBar();
}

int CLayerWnd::ItemAt(int y) const {
    const int i = m_nFirstRow + y / kRowHeight;
    // The test for y is needed because division truncates toward zero: y = -5 would otherwise hit
    // the first row. With m_nFirstRow at 3, y = 45 gives item 5.
    return y >= 0 && i < int(m_items.size()) ? i : -1;
}

void CLayerWnd::OnLButtonDown(int x, int y) {
    // m_nHoverRow counts from the top of the window, while m_nDragged is an index into m_items.
    m_nHoverRow = y / kRowHeight;
    m_nDragged = ItemAt(y);
    if (m_nDragged < 0) return;
    DrDbLayer* layer = m_items[size_t(m_nDragged)].layer;
    if (x <= kIconColumn) {
        layer->SetOn(!layer->IsOn());
        if (DrWindow* w = LiveWindow()) w->Invalidate();
        os::InvalidateRect(m_hWnd, nullptr, false);
        // No drag DC was taken, so the following moves and the button release do nothing.
        return;
    }
    // Without mouse capture a release outside the window goes unseen; the drag left over must free
    // its DC and pen before new ones replace them.
    if (m_hDragDC) EndDrag();
    const int row = m_nHoverRow;
    m_hDragPen = os::CreatePen(os::PS_SOLID, 2, os::RGB(192, 192, 192));
    m_hDragDC = os::GetDC(m_hWnd);
    // No marker is on the screen yet, so the first move must not try to erase one.
    m_bMarkerPending = true;
    m_rcMarker = {0, kRowHeight * row + 1, m_nClientWidth - 2, kRowHeight * row + 19};
    os::HDC dc = m_hDragDC;
    os::HGDIOBJ oldFont = dc->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
    dc->SetBkMode(os::TRANSPARENT);
    dc->SetTextAlign(os::TA_LEFT | os::TA_TOP);
    dc->SetTextColor(os::RGB(255, 0, 0));
    const char16_t* name = layer->GetName();
    // Paints the name red exactly over the black one, to show which layer is held.
    dc->TextOut(18, kRowHeight * row + 3, name, int(std::char_traits<char16_t>::length(name)));
    dc->SelectObject(oldFont);
    // With this mode a second drawing of the same lines restores the pixels, so DrawMarker both
    // shows and erases the marker.
    dc->SetROP2(os::R2_NOTXORPEN);
    dc->SelectObject(m_hDragPen);
}

void CLayerWnd::DrawMarker() {
    os::HDC dc = m_hDragDC;
    const os::Rect& r = m_rcMarker;
    // Puts the line on the upper edge of the row: a top of 21 gives 20. The first row's top of 1
    // gives 2, which keeps the line inside the window.
    const int yl = r.top < 5 ? r.top + 1 : r.top - 1;
    dc->MoveToEx(r.left + 5, yl, nullptr);
    dc->LineTo(r.right - 5, yl);
    const os::Point left[3] = {{r.left, yl - 5}, {r.left + 5, yl}, {r.left, yl + 5}};
    const os::Point right[3] = {{r.right, yl - 5}, {r.right - 5, yl}, {r.right, yl + 5}};
    dc->Polyline(left, 3);
    dc->Polyline(right, 3);
}

void CLayerWnd::OnMouseMove(int y) {
    if (!m_hDragDC) return;
    const int b = y / kRowHeight;
    // A row equal to the item count is let through, so a layer can be dropped below the last one.
    if (b == m_nHoverRow || m_nFirstRow + b > int(m_items.size())) return;
    // The old marker is erased while m_rcMarker still holds its place; changing the rectangle
    // first would leave it on the screen.
    if (m_bMarkerPending) m_bMarkerPending = false;
    else DrawMarker();
    m_nHoverRow = b;
    m_rcMarker = {1, kRowHeight * b + 1, m_nClientWidth - 2, kRowHeight * b + 19};
    DrawMarker();
}

void CLayerWnd::EndDrag() {
    if (!m_hDragDC) return;
    // A pen must not be deleted while selected, and the window's own DC (CS_OWNDC) keeps its
    // selection after release.
    m_hDragDC->SelectObject(os::GetStockObject(os::BLACK_PEN));
    os::DeleteObject(m_hDragPen);
    os::ReleaseDC(m_hWnd, m_hDragDC);
    m_hDragPen = nullptr;
    // The null DC marks the drag as over, so a second call, as from WM_DESTROY after Toggle,
    // returns at once.
    m_hDragDC = nullptr;
}

void CLayerWnd::OnDrop(int y) {
    if (!m_hDragDC) return;
    EndDrag();
    DrDrawing* d = LiveDrawing();
    // The key falls just before the row under the cursor: row 3 gives 35, between row 2 with 30
    // and row 3 with 40.
    const int32_t key = 10 * (m_nFirstRow + y / kRowHeight) + 5;
    // A difference of 5 means the layer's own row or the one below, and neither changes the order:
    // key 20 dropped on row 1 gives 15, on row 2 gives 25.
    if (d && d->GetLayerTable() && m_nDragged >= 0 && m_nDragged < int(m_items.size()) &&
        std::abs(key - m_items[size_t(m_nDragged)].key) > 5) {
        m_items[size_t(m_nDragged)].key = key;
        std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
        const int32_t n = int32_t(m_items.size());
        // The top row gets the highest value, because Refresh lists the table from its end: three
        // rows get 30, 20 and 10. Layers left out of the list keep theirs.
        for (int32_t i = 0; i < n; ++i) m_items[size_t(i)].layer->SetStatus((n - i) * 10);
        d->GetLayerTable()->SortByStatus();
        // Comes after the sort, since the entities are grouped by the new layer order.
        Regroup(*d);
        if (DrWindow* w = LiveWindow()) {
            w->Invalidate();
            w->TakeFocus();
        }
        // Also brings the keys back to multiples of ten for the next drop.
        Refresh();
    }
    m_nDragged = -1;
    // Clears the red name and the marker, also when the order stayed as it was.
    if (IsOpen()) os::InvalidateRect(m_hWnd, nullptr, false);
}

void CLayerWnd::Regroup(DrDrawing& drawing) {
    DrWindow* w = LiveWindow();
    DrDbBlock* block = w ? w->GetBlock() : nullptr;
    // The CAD window may by now show a block of another drawing, whose entities this order does
    // not concern.
    if (!block || block->GetDrawing() != &drawing) return;
    block->OrderEntities(true, m_hWnd);
}

void CLayerWnd::OnRButtonDown(int x, int y) {
    m_nDragged = ItemAt(y);
    // Clicks on a name do nothing; only the bulb column reacts.
    if (m_nDragged < 0 || x > kIconColumn) return;
    DrDrawing* d = LiveDrawing();
    if (d && d->GetLayerTable()) d->GetLayerTable()->ToggleSolo(m_items[size_t(m_nDragged)].layer);
    if (DrWindow* w = LiveWindow()) w->Invalidate();
    os::InvalidateRect(m_hWnd, nullptr, false);
}

void CLayerWnd::OnVScroll(int code, int thumb) {
    int pos = m_nFirstRow;
    switch (code) {
    case os::SB_LINEUP: pos -= 1; break;
    case os::SB_LINEDOWN: pos += 1; break;
    case os::SB_PAGEUP: pos -= 4; break;
    case os::SB_PAGEDOWN: pos += 4; break;
    case os::SB_THUMBTRACK: pos = thumb; break;
    default: return;
    }
    // The last position still fills the window: 30 items with 19 visible rows stop at 11. When all
    // rows fit, only 0 remains.
    m_nFirstRow = std::clamp(pos, 0, std::max(0, int(m_items.size()) - m_nVisibleRows));
    UpdateScrollBar();
    os::InvalidateRect(m_hWnd, nullptr, false);
}

void CLayerWnd::Paint(os::HDC dc) {
    // A minimised window can have no client area, and the bitmap needs at least one pixel each
    // way.
    const int w = std::max(1, int(m_nClientWidth)), h = std::max(1, int(m_nClientHeight));
    // The list is composed in memory and copied in one step; together with invalidating without
    // erasing, this avoids flicker.
    os::HDC mem = os::CreateCompatibleDC(dc);
    os::HBITMAP bitmap = os::CreateCompatibleBitmap(dc, w, h);
    os::HGDIOBJ oldBitmap = mem->SelectObject(bitmap);
    const os::Rect all{0, 0, w, h};
    mem->FillRect(&all, static_cast<os::HBRUSH>(os::GetStockObject(os::WHITE_BRUSH)));
    // The items hold plain layer pointers, so they are followed only while the drawing lives.
    if (LiveDrawing()) {
        os::HGDIOBJ oldFont = mem->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
        mem->SetBkMode(os::TRANSPARENT);
        mem->SetTextAlign(os::TA_LEFT | os::TA_TOP);
        mem->SetTextColor(0);
        os::HMODULE module = os::GetModuleHandleFromAddress(&g_moduleAnchor);
        // Runs one row past the whole ones, to draw the row cut off by the lower edge.
        for (int r = 0; r <= m_nVisibleRows && m_nFirstRow + r < int(m_items.size()); ++r) {
            DrDbLayer* layer = m_items[size_t(m_nFirstRow + r)].layer;
            DrawResourceBitmap(module, mem, 3, 3 + kRowHeight * r, layer->IsOn() ? kBulbOn : kBulbOff, 12, 14,
                               os::RGB(255, 255, 255));
            const char16_t* name = layer->GetName();
            mem->TextOut(18, 3 + kRowHeight * r, name, int(std::char_traits<char16_t>::length(name)));
        }
        mem->SelectObject(oldFont);
    }
    dc->BitBlt(0, 0, w, h, mem, 0, 0, os::SRCCOPY);
    // The bitmap has to leave the DC before it can be deleted.
    mem->SelectObject(oldBitmap);
    os::DeleteObject(bitmap);
    os::DeleteDC(mem);
}

os::LRESULT CLayerWnd::LayerWndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    CLayerWnd& self = Instance();
    // Covers messages sent during creation, before Show has stored the handle and the user data.
    if (self.m_hWnd != hwnd || !os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA))
        return os::DefWindowProc(hwnd, message, wParam, lParam);
    // Meaningful only for the mouse messages. The coordinates are signed, so y can be negative.
    const int x = os::GET_X_LPARAM(lParam), y = os::GET_Y_LPARAM(lParam);
    switch (message) {
    case os::WM_MOVE: {
        os::Rect r;
        if (os::GetWindowRect(hwnd, &r)) {
            self.m_nX = r.left;
            self.m_nY = r.top;
        }
        break;
    }
    case os::WM_SIZE:
        self.OnSize(os::LOWORD(lParam), os::HIWORD(lParam));
        os::InvalidateRect(hwnd, nullptr, false);
        break;
    case os::WM_PAINT: {
        os::PAINTSTRUCT ps;
        os::HDC dc = os::BeginPaint(hwnd, &ps);
        if (dc) self.Paint(dc);
        os::EndPaint(hwnd, &ps);
        // Painting is complete here, while the other messages go on to the default procedure as
        // well.
        return 0;
    }
    case os::WM_VSCROLL: self.OnVScroll(os::LOWORD(wParam), os::HIWORD(wParam)); break;
    case os::WM_MOUSEMOVE: self.OnMouseMove(y); break;
    case os::WM_LBUTTONDOWN: self.OnLButtonDown(x, y); break;
    case os::WM_LBUTTONUP: self.OnDrop(y); break;
    case os::WM_RBUTTONDOWN: self.OnRButtonDown(x, y); break;
    // The window handle is still valid at this point, so the DC of an unfinished drag can be
    // released.
    case os::WM_DESTROY: self.EndDrag(); break;
    default: break;
    }
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}
