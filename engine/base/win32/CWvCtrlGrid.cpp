// The report grid: columns and rows, filling and sorting the list, the
// owner-drawn rows, marking, the keys and clicks of the list, and the
// in-place editor with its keyboard hook and watch timer.
#include "base/win32/CWvCtrlGrid.h"

#include <algorithm>
#include <cstdint>

#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"

namespace {

constexpr const char16_t kClassName[] = u"WvGridWnd";
constexpr char16_t kPlaceholder[] = u"!";  // the list's own item texts, never shown

// Shared by all grids: one in-place editor at a time.
CWvCtrlGrid* g_editingGrid = nullptr;
os::HHOOK g_keyboardHook = nullptr;
int g_hookEvents = 0;
// Whether the previously drawn row belonged to an enabled list.
bool g_lastListEnabled = true;

// The sort images, 8 x 8: '#' black, 'g' grey, '.' the button face.
const char* const kAscendingImage[8] = {"...g....", "...#....", "..g#g...", "..###...",
                                        ".g###g..", ".#####..", "g#####g.", "#######."};
const char* const kDescendingImage[8] = {"#######.", "g#####g.", ".#####..", ".g###g..",
                                         "..###...", "..g#g...", "...#....", "...g...."};

os::HBITMAP MakeImage(const char* const* rows) {
    const os::COLORREF face = os::GetSysColor(os::COLOR_BTNFACE);
    uint32_t pixels[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const char c = rows[y][x];
            const os::COLORREF color = c == '#' ? os::RGB(0, 0, 0) : c == 'g' ? os::RGB(128, 128, 128) : face;
            // 32-bit pixels are blue, green, red, unused.
            pixels[y * 8 + x] = static_cast<uint32_t>(os::GetBValue(color)) |
                                static_cast<uint32_t>(os::GetGValue(color)) << 8 |
                                static_cast<uint32_t>(os::GetRValue(color)) << 16;
        }
    return os::CreateBitmap(8, 8, 1, 32, pixels);
}

bool KeyHeld(int vk) { return os::GetKeyState(vk) < 0; }

}  // namespace

CWvCtrlGrid::CWvCtrlGrid() : m_listExStyle(os::WS_EX_CLIENTEDGE), m_columns(new CWvGridColumn[kMaxColumns]) {}

CWvCtrlGrid::~CWvCtrlGrid() {
    if (g_editingGrid == this) RemoveHook();
    if (os::IsWindow(m_list)) os::SendMessage(m_list, os::LVM_DELETEALLITEMS, 0, 0);
    if (os::IsWindow(m_hwnd)) {
        os::KillTimer(m_hwnd, kEditTimer);
        os::SetWindowLongPtr(m_hwnd, os::GWLP_USERDATA, 0);
    }
    delete[] m_columns;
    os::DeleteObject(m_ascendingImage);
    os::DeleteObject(m_descendingImage);
    m_rows.RemoveAll();
}

// ---- windows --------------------------------------------------------------------

bool CWvCtrlGrid::Create(int x, int y, int width, int height, os::HWND parent, int controlId, os::HINSTANCE module) {
    m_module = module;
    if (!RegisterModuleClass(module, kClassName, &CWvCtrlGrid::StaticWinProc)) return false;
    os::RegisterStandardControls();
    m_edit = nullptr;
    m_editItem = m_editColumn = -1;
    m_hwnd = os::CreateWindowEx(0, kClassName, u"", os::WS_CHILD | os::WS_VISIBLE, x, y, width, height, parent,
                                os::ChildId(controlId), module, nullptr);
    if (!m_hwnd) return false;
    os::SetWindowLongPtr(m_hwnd, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    const os::DWORD style = os::WS_CHILD | os::WS_VISIBLE | os::LVS_REPORT | os::LVS_SINGLESEL |
                            os::LVS_SHOWSELALWAYS | os::LVS_OWNERDRAWFIXED | (m_gridStyle & os::WS_BORDER);
    m_list = os::CreateWindowEx(m_listExStyle, os::WC_LISTVIEW, u"", style, 0, 0, width, height, m_hwnd,
                                os::ChildId(kListId), module, nullptr);
    if (!m_list) return false;
    m_header = reinterpret_cast<os::HWND>(os::SendMessage(m_list, os::LVM_GETHEADER, 0, 0));
    BuildSortImages();
    return true;
}

void CWvCtrlGrid::BuildSortImages() {
    os::DeleteObject(m_ascendingImage);
    os::DeleteObject(m_descendingImage);
    m_ascendingImage = MakeImage(kAscendingImage);
    m_descendingImage = MakeImage(kDescendingImage);
}

void CWvCtrlGrid::Move(int x, int y, int width, int height) {
    os::MoveWindow(m_hwnd, x, y, width, height, false);
    os::MoveWindow(m_list, 0, 0, width, height, true);
}

void CWvCtrlGrid::Focus() { os::SetFocus(m_list); }

void CWvCtrlGrid::Invalidate() { os::InvalidateRect(m_list, nullptr, true); }

// ---- columns and rows -----------------------------------------------------------

bool CWvCtrlGrid::AddColumn(int32_t id, const char16_t* heading, int32_t width, uint32_t kind, bool sortable) {
    if (m_columnCount >= m_columnCapacity) return false;
    CWvGridColumn& c = m_columns[m_columnCount];
    c.SetId(id);
    c.SetTitle(heading);
    c.SetWidth(width);
    c.SetKind(kind);
    c.SetSortable(sortable);
    ++m_columnCount;
    return true;
}

CWvGridColumn* CWvCtrlGrid::GetColumn(int32_t index) {
    return index >= 0 && index < m_columnCount ? &m_columns[index] : nullptr;
}

void CWvCtrlGrid::SetSortColumn(int32_t index) {
    if (index < 0 || index >= m_columnCount) return;
    m_columns[index].m_sortable = 1;
    m_sortColumn = index;
    m_sortAscending = 1;
}

bool CWvCtrlGrid::SetCurrentColumn(int32_t index) {
    if (index < 0 || index >= m_columnCount) return false;
    m_currentColumn = index;
    return true;
}

int32_t CWvCtrlGrid::GetSortColumnId() const { return m_sortColumn >= 0 ? m_columns[m_sortColumn].m_id : 0; }

void CWvCtrlGrid::AddRow(CWvTRow* row) {
    if (row && m_rows.Add(row)) ++m_rowCount;
}

void CWvCtrlGrid::Clear() {
    // An edit of a row that goes must not be saved into whatever row takes
    // its place.
    EndEdit(false);
    if (m_list) os::SendMessage(m_list, os::LVM_DELETEALLITEMS, 0, 0);
    m_rows.RemoveAll();
    m_rowCount = 0;
    const bool hadCurrent = m_currentRow != nullptr;
    m_currentRow = nullptr;
    m_currentItem = 0;
    if (hadCurrent && m_selectionChanged) m_selectionChanged(this, nullptr);
}

void CWvCtrlGrid::Refresh() {
    EndEdit(false);
    for (int32_t i = 0; i < m_columnCount; ++i) {
        CWvGridColumn& c = m_columns[i];
        os::LVCOLUMN probe;
        probe.mask = os::LVCF_WIDTH;
        const bool exists = os::SendMessage(m_list, os::LVM_GETCOLUMNW, static_cast<os::WPARAM>(i),
                                            reinterpret_cast<os::LPARAM>(&probe)) != 0;
        os::LVCOLUMN column;
        column.mask = os::LVCF_TEXT | os::LVCF_WIDTH;
        column.pszText = c.m_heading.data();
        column.cx = c.m_width;
        os::SendMessage(m_list, exists ? os::LVM_SETCOLUMNW : os::LVM_INSERTCOLUMNW,
                        static_cast<os::WPARAM>(i), reinterpret_cast<os::LPARAM>(&column));
    }
    os::SendMessage(m_list, os::LVM_SETEXTENDEDLISTVIEWSTYLE, 0, os::LVS_EX_FULLROWSELECT);
    os::SendMessage(m_list, os::LVM_DELETEALLITEMS, 0, 0);
    char16_t placeholder[std::size(kPlaceholder)];
    std::copy(std::begin(kPlaceholder), std::end(kPlaceholder), placeholder);
    int32_t index = 0;
    for (CWvObject* o = m_rows.GetHead(); o; o = o->m_next, ++index) {
        os::LVITEM item;
        item.mask = os::LVIF_TEXT | os::LVIF_PARAM;
        item.iItem = index;
        item.pszText = placeholder;
        item.lParam = reinterpret_cast<os::LPARAM>(static_cast<CWvTRow*>(o));
        const os::LRESULT at = os::SendMessage(m_list, os::LVM_INSERTITEMW, 0, reinterpret_cast<os::LPARAM>(&item));
        for (int32_t sub = 1; sub < m_columnCount; ++sub) {
            os::LVITEM text;
            text.iSubItem = sub;
            text.pszText = placeholder;
            os::SendMessage(m_list, os::LVM_SETITEMTEXTW, static_cast<os::WPARAM>(at),
                            reinterpret_cast<os::LPARAM>(&text));
        }
    }
    if (m_sortColumn >= 0) {
        SortItems();
        SetSortImage(m_sortColumn, true);
    }
}

int CWvCtrlGrid::CompareItems(os::LPARAM first, os::LPARAM second, os::LPARAM grid) {
    auto* self = reinterpret_cast<CWvCtrlGrid*>(grid);
    if (self->m_sortColumn < 0) return 0;
    return reinterpret_cast<CWvTRow*>(first)->Compare(reinterpret_cast<CWvTRow*>(second),
                                                      self->m_columns[self->m_sortColumn].m_id,
                                                      self->m_sortAscending != 0);
}

void CWvCtrlGrid::SortItems() {
    os::SendMessage(m_list, os::LVM_SORTITEMS, reinterpret_cast<os::WPARAM>(this),
                    reinterpret_cast<os::LPARAM>(&CWvCtrlGrid::CompareItems));
    // The current item follows its row to the place the sort gave it.
    const int32_t item = ItemOfRow(m_currentRow);
    if (item >= 0) m_currentItem = item;
}

void CWvCtrlGrid::SetSortImage(int32_t column, bool shown) {
    os::HDITEM header;
    header.mask = os::HDI_FORMAT | os::HDI_BITMAP;
    header.fmt = os::HDF_STRING;
    if (shown) {
        header.fmt |= os::HDF_BITMAP | os::HDF_BITMAP_ON_RIGHT;
        header.hbm = m_sortAscending ? m_ascendingImage : m_descendingImage;
    }
    os::SendMessage(m_header, os::HDM_SETITEMW, static_cast<os::WPARAM>(column),
                    reinterpret_cast<os::LPARAM>(&header));
}

CWvTRow* CWvCtrlGrid::GetRowOfItem(int32_t item) const {
    if (!m_list || item < 0) return nullptr;
    os::LVITEM query;
    query.mask = os::LVIF_PARAM;
    query.iItem = item;
    if (!os::SendMessage(m_list, os::LVM_GETITEMW, 0, reinterpret_cast<os::LPARAM>(&query))) return nullptr;
    return reinterpret_cast<CWvTRow*>(query.lParam);
}

int32_t CWvCtrlGrid::ItemOfRow(const CWvTRow* row) const {
    if (!row) return -1;
    for (int32_t i = 0; i < m_rowCount; ++i)
        if (GetRowOfItem(i) == row) return i;
    return -1;
}

bool CWvCtrlGrid::SelectRow(CWvTRow* row) {
    const int32_t item = ItemOfRow(row);
    if (item < 0) return false;
    CWvTRow* before = m_currentRow;
    m_currentItem = item;
    m_currentRow = row;
    os::LVITEM state;
    state.state = state.stateMask = os::LVIS_FOCUSED | os::LVIS_SELECTED;
    os::SendMessage(m_list, os::LVM_SETITEMSTATE, static_cast<os::WPARAM>(item),
                    reinterpret_cast<os::LPARAM>(&state));
    os::SendMessage(m_list, os::LVM_ENSUREVISIBLE, static_cast<os::WPARAM>(item), 0);
    NotifySelection(before);
    return true;
}

void CWvCtrlGrid::NotifySelection(CWvTRow* before) {
    if (m_currentRow != before && m_selectionChanged) m_selectionChanged(this, m_currentRow);
}

void CWvCtrlGrid::MarkAll(bool marked) {
    for (CWvObject* o = m_rows.GetHead(); o; o = o->m_next) static_cast<CWvTRow*>(o)->m_marked = marked ? 1 : 0;
}

// ---- messages -------------------------------------------------------------------

os::LRESULT CWvCtrlGrid::StaticWinProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    auto* grid = reinterpret_cast<CWvCtrlGrid*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (!grid || grid->m_hwnd != hwnd) return os::DefWindowProc(hwnd, msg, wParam, lParam);
    return grid->WinProc(msg, wParam, lParam);
}

os::LRESULT CWvCtrlGrid::WinProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    const os::HWND hwnd = m_hwnd;
    switch (msg) {
        case os::WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<os::MEASUREITEMSTRUCT*>(lParam);
            if (measure && measure->CtlID == kListId) {
                measure->itemHeight = kRowHeight;
                return 1;
            }
            break;
        }
        case os::WM_DRAWITEM: {
            auto* item = reinterpret_cast<os::DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlID == kListId) DrawRow(*item);
            break;
        }
        case os::WM_NOTIFY: {
            auto* header = reinterpret_cast<os::NMHDR*>(lParam);
            if (header && header->hwndFrom == m_list) {
                const os::UINT code = header->code;
                const os::LRESULT result = OnListNotify(*header);
                if (code == os::LVN_ITEMCHANGING) return result;
            }
            break;
        }
        case os::WM_KEYDOWN: OnKeyDown(static_cast<os::UINT>(wParam)); break;
        case os::WM_TIMER:
            if (wParam == kEditTimer) OnEditTimer();
            break;
        case os::WM_NCDESTROY:
            // The editor goes with the windows; the hook must not outlive it.
            if (g_editingGrid == this) RemoveHook();
            m_edit = nullptr;
            m_editItem = m_editColumn = -1;
            break;
        default: break;
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

int32_t CWvCtrlGrid::ColumnUnderCursor() const {
    os::LVHITTESTINFO hit;
    os::GetCursorPos(&hit.pt);
    os::ScreenToClient(m_list, &hit.pt);
    os::SendMessage(m_list, os::LVM_SUBITEMHITTEST, 0, reinterpret_cast<os::LPARAM>(&hit));
    return hit.iItem >= 0 ? hit.iSubItem : -1;
}

os::LRESULT CWvCtrlGrid::OnListNotify(const os::NMHDR& header) {
    using namespace os;
    const auto keepsMarks = [this](int32_t column) {
        const CWvGridColumn* c = column >= 0 && column < m_columnCount ? &m_columns[column] : nullptr;
        return c && c->KeepsMarks();
    };
    switch (header.code) {
        case LVN_ITEMCHANGING: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if (!KeyHeld(os::VK_CONTROL) || keepsMarks(ColumnUnderCursor())) return 0;
            if (!(change.uNewState & LVIS_FOCUSED)) return 0;
            if (auto* row = reinterpret_cast<CWvTRow*>(change.lParam)) row->m_marked = row->m_marked ? 0 : 1;
            Invalidate();
            return 1;
        }
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if (!change.uNewState || !(change.uNewState & LVIS_FOCUSED)) return 0;
            EndEdit(true);
            CWvTRow* before = m_currentRow;
            auto* row = reinterpret_cast<CWvTRow*>(change.lParam);
            const bool shift = KeyHeld(os::VK_SHIFT), control = KeyHeld(os::VK_CONTROL);
            if (shift) {
                // From whichever of the two comes first down to the other.
                const bool currentShown = m_currentItem >= 0 && m_currentItem < m_rowCount;
                const int32_t first = currentShown ? std::min(change.iItem, m_currentItem) : change.iItem;
                const int32_t last = currentShown ? std::max(change.iItem, m_currentItem) : change.iItem;
                for (int32_t i = first; i <= last; ++i)
                    if (CWvTRow* r = GetRowOfItem(i)) r->m_marked = 1;
            } else if (!control) {
                if (!(keepsMarks(ColumnUnderCursor()) && row && row->m_marked)) ClearMarks();
                if (row) row->m_marked = 1;
            }
            m_currentItem = change.iItem;
            m_currentRow = row;
            NotifySelection(before);
            return 0;
        }
        case LVN_KEYDOWN: {
            const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
            if (key.wVKey == 'A' && KeyHeld(os::VK_CONTROL)) {
                MarkAll(true);
                Invalidate();
            } else if (key.wVKey == os::VK_LEFT) {
                if (m_currentColumn > 0) --m_currentColumn;
                Invalidate();
            } else if (key.wVKey == os::VK_RIGHT) {
                if (m_currentColumn < m_columnCount - 1) ++m_currentColumn;
                Invalidate();
            } else if (key.wVKey == os::VK_RETURN) {
                if (m_currentRow && !m_currentRow->m_readOnly) StartEditAtCurrent();
            }
            return 0;
        }
        case LVN_COLUMNCLICK: {
            const int32_t column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
            if (column < 0 || column >= m_columnCount || !m_columns[column].m_sortable) return 0;
            if (m_sortColumn >= 0) SetSortImage(m_sortColumn, false);
            if (column == m_sortColumn) {
                m_sortAscending = m_sortAscending ? 0 : 1;
            } else {
                m_sortColumn = column;
                m_sortAscending = 1;
            }
            SetSortImage(m_sortColumn, true);
            SortItems();
            return 0;
        }
        case NM_CLICK:
        case NM_RCLICK: OnClick(reinterpret_cast<const NMITEMACTIVATE&>(header), header.code == NM_RCLICK); return 0;
        case NM_DBLCLK: OnDoubleClick(reinterpret_cast<const NMITEMACTIVATE&>(header)); return 0;
        default: return 0;
    }
}

void CWvCtrlGrid::OnClick(const os::NMITEMACTIVATE& click, bool right) {
    using namespace os;
    // A click elsewhere keeps what was typed, as Enter does.
    EndEdit(true);
    if (click.iItem < 0) {
        LVITEM state;
        state.state = state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        os::SendMessage(m_list, LVM_SETITEMSTATE, static_cast<os::WPARAM>(m_currentItem),
                        reinterpret_cast<os::LPARAM>(&state));
        os::SendMessage(m_list, LVM_ENSUREVISIBLE, static_cast<os::WPARAM>(m_currentItem), 0);
        if (right && m_cellRightClick) m_cellRightClick(this, nullptr, 0);
        return;
    }
    CWvTRow* row = GetRowOfItem(click.iItem);
    SetCurrentColumn(click.iSubItem);
    const int32_t columnId = GetColumn(click.iSubItem) ? m_columns[click.iSubItem].m_id : 0;
    if (right) {
        if (m_cellRightClick) m_cellRightClick(this, row, columnId);
    } else if (row && !row->m_readOnly && m_cellClick) {
        uint8_t startEdit = 0;
        m_cellClick(this, row, columnId, &startEdit);
        if (startEdit) StartEdit(click.iItem, click.iSubItem);
    }
    Invalidate();
}

void CWvCtrlGrid::OnDoubleClick(const os::NMITEMACTIVATE& click) {
    if (click.iItem < 0 || !m_cellDoubleClick) return;
    CWvTRow* row = GetRowOfItem(click.iItem);
    if (!row || row->m_readOnly) return;
    const int32_t columnId = GetColumn(click.iSubItem) ? m_columns[click.iSubItem].m_id : 0;
    uint8_t startEdit = 0;
    m_cellDoubleClick(this, row, columnId, &startEdit);
    if (startEdit) StartEdit(click.iItem, m_currentColumn);
    Invalidate();
}

// ---- drawing --------------------------------------------------------------------

void CWvCtrlGrid::DrawRow(const os::DRAWITEMSTRUCT& item) {
    using namespace os;
    const bool enabled = os::IsWindowEnabled(m_list) != 0;
    if (!enabled && g_lastListEnabled) {
        os::Rect client;
        os::GetClientRect(m_list, &client);
        item.hDC->FillRect(&client, static_cast<os::HBRUSH>(os::GetStockObject(os::WHITE_BRUSH)));
    }
    g_lastListEnabled = enabled;
    if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    if (!m_edit) m_editItem = m_editColumn = -1;
    auto* row = reinterpret_cast<CWvTRow*>(item.itemData);
    if (!row) return;

    os::COLORREF background, text;
    if (item.itemState & ODS_SELECTED) {
        background = kSelectedBackground;
        text = os::RGB(255, 255, 255);
    } else if (row->m_marked) {
        background = kMarkedBackground;
        text = os::RGB(255, 255, 255);
    } else {
        background = row->m_background == -1 ? os::RGB(255, 255, 255) : static_cast<os::COLORREF>(row->m_background);
        text = row->m_textColor == -1 ? os::RGB(0, 0, 0) : static_cast<os::COLORREF>(row->m_textColor);
    }

    const int w = item.rcItem.Width(), h = item.rcItem.Height();
    const os::HDC dc = os::CreateCompatibleDC(item.hDC);
    const os::HBITMAP bitmap = os::CreateCompatibleBitmap(item.hDC, w + 3, h + 3);
    const os::HGDIOBJ oldBitmap = dc->SelectObject(bitmap);
    const os::Rect fill{0, 0, w + 1, h + 1};
    const os::HBRUSH backgroundBrush = os::CreateSolidBrush(background);
    dc->FillRect(&fill, backgroundBrush);
    os::DeleteObject(backgroundBrush);
    const os::HGDIOBJ oldFont = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
    dc->SetBkMode(os::TRANSPARENT);
    dc->SetTextColor(text);
    const os::HPEN framePen = os::CreatePen(os::PS_SOLID, 1, text);
    const os::HPEN gridPen = os::CreatePen(os::PS_SOLID, 1, kGridLine);
    const os::HGDIOBJ oldPen = dc->GetCurrentObject(os::OBJ_PEN);

    char16_t buffer[kTextCapacity + 1];
    int left = 0;
    for (int32_t i = 0; i < m_columnCount; ++i) {
        CWvGridColumn& column = m_columns[i];
        column.m_width = static_cast<int32_t>(
            os::SendMessage(m_list, LVM_GETCOLUMNWIDTH, static_cast<os::WPARAM>(i), 0));
        const int right = left + column.m_width;
        const os::Rect inner{left + 1, 1, right - 1, h - 1};
        if (i == m_currentColumn && row == m_currentRow) {
            dc->SelectObject(framePen);
            const os::Point frame[5] = {{left + 1, 1}, {right - 2, 1}, {right - 2, h - 2}, {left + 1, h - 2}, {left + 1, 1}};
            dc->Polyline(frame, 5);
        } else {
            dc->SelectObject(gridPen);
            dc->MoveToEx(right - 1, -1, nullptr);
            dc->LineTo(right - 1, h + 1);
        }
        const bool edited = static_cast<int32_t>(item.itemID) == m_editItem && i == m_editColumn;
        if (!edited) {
            const int saved = dc->SaveDC();
            dc->IntersectClipRect(inner.left, inner.top, inner.right, inner.bottom);
            const uint32_t kind = column.DrawKind();
            if (kind == CWvGridColumn::kTextLeft || kind == CWvGridColumn::kTextRight) {
                buffer[0] = 0;
                row->GetText(this, column.m_id, buffer, kTextCapacity);
                buffer[kTextCapacity] = 0;
                int n = 0;
                while (buffer[n]) ++n;
                if (kind == CWvGridColumn::kTextLeft) {
                    dc->SetTextAlign(os::TA_LEFT | os::TA_TOP);
                    dc->TextOut(left + 2, 2, buffer, n);
                } else {
                    dc->SetTextAlign(os::TA_RIGHT | os::TA_TOP);
                    dc->TextOut(right - 4, 2, buffer, n);
                }
            } else if (kind == CWvGridColumn::kPainted && m_cellPainter) {
                m_cellPainter(dc, &inner, this, row, column.m_id);
            }
            dc->RestoreDC(saved);
        }
        left = right;
    }

    item.hDC->BitBlt(item.rcItem.left, item.rcItem.top, w + 1, h + 1, dc, 0, 0, os::SRCCOPY);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldBitmap);
    os::DeleteDC(dc);
    os::DeleteObject(bitmap);
    os::DeleteObject(framePen);
    os::DeleteObject(gridPen);
    if (m_edit) os::InvalidateRect(m_edit, nullptr, false);
}

// ---- keys and the in-place editor -----------------------------------------------

void CWvCtrlGrid::StartEditAtCurrent() {
    if (m_currentItem >= 0 && m_currentItem < m_rowCount && m_currentColumn >= 0 && m_currentColumn < m_columnCount)
        StartEdit(m_currentItem, m_currentColumn);
}

void CWvCtrlGrid::StartEdit(int32_t item, int32_t column) {
    CWvTRow* row = GetRowOfItem(item);
    if (!row || column < 0 || column >= m_columnCount) return;
    EndEdit(false);
    char16_t text[kTextCapacity + 1] = {};
    row->GetText(this, m_columns[column].m_id, text, kTextCapacity);
    text[kTextCapacity] = 0;
    os::Rect bounds;
    bounds.left = os::LVIR_BOUNDS;
    bounds.top = column;
    if (!os::SendMessage(m_list, os::LVM_GETSUBITEMRECT, static_cast<os::WPARAM>(item),
                         reinterpret_cast<os::LPARAM>(&bounds)))
        return;
    m_editRect = bounds;

    if (g_keyboardHook) os::UnhookWindowsHookEx(g_keyboardHook);
    g_editingGrid = this;
    g_hookEvents = 0;
    g_keyboardHook = os::SetWindowsHookEx(os::WH_KEYBOARD, &CWvCtrlGrid::KeyboardHook, m_module, os::GetCurrentThreadId());

    m_edit = os::CreateWindowEx(0, os::WC_EDIT, text, os::WS_CHILD | os::WS_VISIBLE | os::ES_AUTOHSCROLL,
                                bounds.left + 2, bounds.top + 2, m_columns[column].m_width - 4, 15, m_list,
                                os::ChildId(kEditId), m_module, nullptr);
    if (!m_edit) {
        RemoveHook();
        return;
    }
    os::SendMessage(m_edit, os::EM_SETSEL, 0, -1);
    os::SendMessage(m_edit, os::WM_SETFONT, reinterpret_cast<os::WPARAM>(os::GetStockObject(os::DEFAULT_GUI_FONT)), 0);
    os::ShowWindow(m_edit, os::SW_SHOW);
    os::UpdateWindow(m_edit);
    os::SetFocus(m_edit);
    m_editItem = item;
    m_editColumn = column;
    os::SetTimer(m_hwnd, kEditTimer, kEditWatchMs, nullptr);
}

void CWvCtrlGrid::RemoveHook() {
    if (g_keyboardHook) os::UnhookWindowsHookEx(g_keyboardHook);
    g_keyboardHook = nullptr;
    g_editingGrid = nullptr;
}

void CWvCtrlGrid::EndEdit(bool save) {
    if (!m_edit) return;
    os::KillTimer(m_hwnd, kEditTimer);
    // Another grid may have started an editor since: its hook stays.
    if (g_editingGrid == this) RemoveHook();
    const os::HWND edit = m_edit;
    if (save) {
        char16_t text[kTextCapacity + 1] = {};
        os::GetWindowText(edit, text, kTextCapacity + 1);
        if (CWvTRow* row = GetRowOfItem(m_editItem))
            if (CWvGridColumn* column = GetColumn(m_editColumn)) row->SetText(this, column->m_id, text);
    }
    const bool hadFocus = os::GetFocus() == edit;
    m_edit = nullptr;
    m_editItem = m_editColumn = -1;
    os::DestroyWindow(edit);
    if (hadFocus) os::SetFocus(m_list);
    os::InvalidateRect(m_list, nullptr, true);
}

os::LRESULT CWvCtrlGrid::KeyboardHook(int code, os::WPARAM wParam, os::LPARAM lParam) {
    const os::HHOOK hook = g_keyboardHook;
    if (code < 0) return os::CallNextHookEx(hook, code, wParam, lParam);
    // The first event is the release of the key that opened the editor.
    const bool first = ++g_hookEvents == 1;
    CWvCtrlGrid* grid = g_editingGrid;
    if (first || !grid || !grid->m_edit) return os::CallNextHookEx(hook, code, wParam, lParam);
    switch (wParam) {
        case os::VK_TAB:
        case os::VK_RETURN:
        case os::VK_ESCAPE:
        case os::VK_UP:
        case os::VK_DOWN: grid->WinProc(os::WM_KEYDOWN, wParam, lParam); return 1;
        default: return os::CallNextHookEx(hook, code, wParam, lParam);
    }
}

void CWvCtrlGrid::OnKeyDown(os::UINT key) {
    if (!m_edit) return;
    switch (key) {
        case os::VK_RETURN: EndEdit(true); break;
        case os::VK_ESCAPE: EndEdit(false); break;
        case os::VK_UP:
        case os::VK_DOWN: {
            EndEdit(true);
            // The neighbour on screen, which after a sort is not the
            // neighbour in the order the rows were added.
            const int32_t item = ItemOfRow(m_currentRow);
            if (item < 0) break;
            const int32_t next = item + (key == os::VK_UP ? -1 : 1);
            if (CWvTRow* row = GetRowOfItem(next)) SelectRow(row);
            break;
        }
        default: break;
    }
}

void CWvCtrlGrid::OnEditTimer() {
    if (!m_edit) return;
    os::Rect now;
    now.left = os::LVIR_BOUNDS;
    now.top = m_editColumn;
    const bool placed = os::SendMessage(m_list, os::LVM_GETSUBITEMRECT, static_cast<os::WPARAM>(m_editItem),
                                        reinterpret_cast<os::LPARAM>(&now)) != 0;
    // The focus gone elsewhere keeps the text; a cell that moved under the
    // editor (scrolled, resized) drops it.
    if (os::GetFocus() != m_edit)
        EndEdit(true);
    else if (!placed || now.left != m_editRect.left || now.top != m_editRect.top || now.right != m_editRect.right ||
             now.bottom != m_editRect.bottom)
        EndEdit(false);
}
