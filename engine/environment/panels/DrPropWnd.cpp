/*
 * Shows the properties of the selected entities as a two-column grid under a list of entity types,
 * with three buttons beside the list. Update counts the selection into groups by type,
 * FillGroupList turns the groups into list items, RebuildRows asks the CAD window for the rows of
 * the picked item, and LayoutRows gives them their positions. When the selection is unchanged,
 * RefreshValues re-reads just the values. Painting and mouse hits both work from the row tops, the
 * scroll offset and the collapse flags, so a change to any of these needs a repaint. One window
 * procedure serves panel and grid and finds the object through the window's user data.
 */
#include "environment/panels/DrPropWnd.h"

#include <algorithm>
#include <cstdlib>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrPointArrayFile.h"
#include "core/os.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingPropId.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrEntPropIds.h"
#include "database/entity/DrSelSet.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPanelPropIds.h"
#include "database/tables/DrDbBlockTable.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/library.h"
#include "sys/resources.h"
#include "ui/controls.h"
#include "view/DrWindow.h"
#include "view/panels/DrWindowSelProps.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowPropIds.h"

namespace {

constexpr int16_t kPointType = 107;
constexpr int16_t kPolylineType = 102;
constexpr int kButtonCount = 3;

const int g_moduleAnchor = 0;
os::HINSTANCE EngineModule() { return os::GetModuleHandleFromAddress(&g_moduleAnchor); }

int CommonRowCount(const DrDbEntity* e) {
    // Two entity types have one common row less than the others; a null entity counts as 16.
    return e && (e->GetType() == kPointType || e->GetType() == kPolylineType) ? 15 : 16;
}

// The text read as a decimal integer: leading blanks, a sign, digits; 0
// when it is not a number.
int64_t ReadDecimal(const std::u16string& text) {
    // Room for 31 characters and the terminator, the sign included. Reading stops at the first
    // character that is no digit, so "12.5" gives 12 and "-42 mm" gives -42.
    char digits[32];
    size_t i = 0, n = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) digits[n++] = char(text[i++]);
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && n + 1 < sizeof digits) digits[n++] = char(text[i++]);
    digits[n] = 0;
    return std::strtoll(digits, nullptr, 10);
}

// The row's label copied from a fixed buffer.
std::u16string Cut(const char16_t* text, size_t maximum) {
    std::u16string s;
    for (size_t i = 0; text && text[i] && i < maximum; ++i) s.push_back(text[i]);
    return s;
}

int DefaultGuiTextHeight() {
    os::HDC dc = os::GetDC(nullptr);
    os::HGDIOBJ old = dc->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
    os::TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    os::ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

// The panel's or the grid's WM_PAINT: drawn into a bitmap of the client
// size, then copied at once.
template <typename Paint>
void PaintBuffered(os::HWND hwnd, Paint paint) {
    // BeginPaint and EndPaint stand outside the size test, so the update region is validated even
    // when the client area is empty; otherwise WM_PAINT would keep coming.
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(hwnd, &ps);
    os::Rect client;
    os::GetClientRect(hwnd, &client);
    if (client.Width() > 0 && client.Height() > 0) {
        os::HDC memory = os::CreateCompatibleDC(dc);
        os::HBITMAP bitmap = os::CreateCompatibleBitmap(dc, client.Width(), client.Height());
        os::HGDIOBJ old = memory->SelectObject(bitmap);
        paint(memory);
        dc->BitBlt(0, 0, client.Width(), client.Height(), memory, 0, 0, os::SRCCOPY);
        // The bitmap has to leave the memory context before it is deleted, because GDI does not
        // delete a bitmap that is still selected.
        memory->SelectObject(old);
        os::DeleteObject(bitmap);
        os::DeleteDC(memory);
    }
    os::EndPaint(hwnd, &ps);
}

void FillSolid(os::HDC dc, const os::Rect& r, os::COLORREF color) {
    os::HBRUSH brush = os::CreateSolidBrush(color);
    dc->FillRect(&r, brush);
    os::DeleteObject(brush);
}

void Line(os::HDC dc, int x0, int y0, int x1, int y1) {
    // LineTo leaves out the end point itself. Callers that need the last pixel pass an end one
    // further on.
    dc->MoveToEx(x0, y0, nullptr);
    dc->LineTo(x1, y1);
}

}  // namespace

// Rows and groups live in arrays of fixed size, allocated once. m_nRows and m_nGroups tell how
// many entries are in use, and code that appends has to check the maximum first.
DrPropWnd::DrPropWnd() : m_rows(new DrPropRow[kMaxRows]), m_groups(new DrPropGroup[kMaxGroups]) {}

DrPropWnd::~DrPropWnd() { Destroy(); }

bool DrPropWnd::IsValid(const void* handle) {
    return DrLiveHandles::Contains(handle, DrLiveKind::PropWindow) &&
           static_cast<const DrPropWnd*>(handle)->m_nMagic == kMagic;
}

os::HWND DrPropWnd::Create(os::HWND parent) {
    m_hInstance = EngineModule();
    // A second call returns the existing panel and does not look at the parent passed in.
    if (m_hWnd) return m_hWnd;
    m_szToolTip[0] = 0;
    m_hArrowCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
    m_hDividerCursor = os::LoadCursor(m_hInstance, kCursorDivider);
    os::DefineCursor(m_hDividerCursor, os::IDC_SIZEWE);
    os::RegisterStandardControls();
    RegisterModuleClass(m_hInstance, kPanelClass, &WndProc);
    RegisterModuleClass(m_hInstance, kGridClass, &WndProc);

    m_hWnd = os::CreateWindowEx(os::WS_EX_CLIENTEDGE, kPanelClass, u"", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER,
                                0, 0, 200, 300, parent, nullptr, m_hInstance, nullptr);
    if (!m_hWnd) return nullptr;
    // Stored after the window exists, so messages sent during creation find no object and get
    // default handling. The grid is treated the same way below.
    os::SetWindowLongPtr(m_hWnd, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    m_x = m_y = 0;
    m_nWidth = 200;
    m_nHeight = 300;

    const os::WPARAM font = reinterpret_cast<os::WPARAM>(os::GetStockObject(os::DEFAULT_GUI_FONT));
    // For a drop-down list the height of 370 includes the opened part; the closed field takes its
    // height from the font.
    m_hGroupList = os::CreateWindowEx(0, os::WC_COMBOBOX, u"", os::WS_CHILD | os::WS_VISIBLE | os::WS_VSCROLL |
                                          os::CBS_DROPDOWNLIST, 0, 0, 100, 370, m_hWnd, os::ChildId(kGroupListId),
                                      m_hInstance, nullptr);
    os::SendMessage(m_hGroupList, os::WM_SETFONT, font, 0);
    os::SendMessage(m_hGroupList, os::CB_SETITEMHEIGHT, 0, DefaultGuiTextHeight() + 2);
    // This first fill comes before the grid and the scroll bar exist. The Resize at the end of
    // Create lays the rows out again for the real grid height.
    FillGroupList();

    m_hScrollBar = os::CreateWindowEx(0, os::WC_SCROLLBAR, u"", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER |
                                          os::SBS_VERT, 0, 0, m_nScrollBarWidth, 100, m_hWnd, nullptr, m_hInstance,
                                      nullptr);
    m_hGrid = os::CreateWindowEx(0, kGridClass, u"", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER, 0, 0, 100, 100,
                                 m_hWnd, os::ChildId(kGridId), m_hInstance, nullptr);
    os::SetWindowLongPtr(m_hGrid, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    os::ShowWindow(m_hWnd, os::SW_SHOW);

    m_hToolTip = os::CreateWindowEx(os::WS_EX_TOPMOST, os::TOOLTIPS_CLASS, nullptr,
                                    os::WS_POPUP | os::TTS_ALWAYSTIP | os::TTS_NOPREFIX, 0, 0, 0, 0, m_hWnd, nullptr,
                                    m_hInstance, nullptr);
    os::TOOLINFO tool;
    // With TTF_SUBCLASS the tooltip watches the panel's mouse messages by itself. The text
    // callback makes it ask for its text through TTN_GETDISPINFOW, which PanelProc answers from
    // m_szToolTip.
    tool.uFlags = os::TTF_SUBCLASS;
    tool.hwnd = m_hWnd;
    tool.uId = 0;
    os::GetClientRect(m_hWnd, &tool.rect);
    tool.hinst = m_hInstance;
    tool.lpszText = os::LPSTR_TEXTCALLBACK;
    os::SendMessage(m_hToolTip, os::TTM_ADDTOOLW, 0, reinterpret_cast<os::LPARAM>(&tool));
    os::SendMessage(m_hToolTip, os::TTM_SETDELAYTIME, os::TTDT_INITIAL, 500);
    os::SendMessage(m_hToolTip, os::TTM_ACTIVATE, 1, 0);
    Resize(m_x, m_y, m_nWidth, m_nHeight);
    return m_hWnd;
}

void DrPropWnd::Destroy() {
    CloseEditor(false);
    ClearRows();
    ClearGroups();
    m_window.reset();
    // The windows go first with their user data cleared, so that no message
    // reaches this object while or after it is freed.
    for (os::HWND h : {m_hGrid, m_hWnd})
        if (h && os::IsWindow(h)) os::SetWindowLongPtr(h, os::GWLP_USERDATA, 0);
    if (m_hToolTip && os::IsWindow(m_hToolTip)) os::DestroyWindow(m_hToolTip);
    // Group list, scroll bar and grid are children of the panel and are destroyed with it, so
    // their handles only need to be nulled.
    if (m_hWnd && os::IsWindow(m_hWnd)) os::DestroyWindow(m_hWnd);
    m_hWnd = m_hGrid = m_hGroupList = m_hScrollBar = m_hToolTip = nullptr;
}

void DrPropWnd::Attach(DrWindow* window) {
    // The rows stay as they are until the next Update reads from the new window. A null window
    // just detaches the panel.
    m_window.reset();
    if (window) m_window.emplace(*window);
}

DrWindow* DrPropWnd::GetCadWindow() const { return m_window ? m_window->Tagged() : nullptr; }

// A value typed or picked, set on the selected entities of the shown type
// (the window's side of the panel).
void DrPropWnd::ApplyValueTo(int64_t id, const char16_t* text) {
    if (DrWindow* w = GetCadWindow()) w->SelectionProps().SetSelectionProp(m_nShownType, uint32_t(id), text);
}

DrDrawing* DrPropWnd::GetDrawing() const {
    DrWindow* w = GetCadWindow();
    return w ? w->GetDrawing() : nullptr;
}

// ---- Summary, rows ----

void DrPropWnd::ClearRows() {
    // Only the entries in use are cleared. The current row goes back to -1, because an index into
    // the old rows means nothing for the next ones.
    for (int i = 0; i < m_nRows; ++i) m_rows[size_t(i)].Clear();
    m_nRows = 0;
    m_nCurrentRow = -1;
}

void DrPropWnd::ClearGroups() {
    for (int i = 0; i < m_nGroups; ++i) m_groups[size_t(i)] = DrPropGroup();
    m_nGroups = 0;
    m_nTotal = 0;
}

void DrPropWnd::Update(bool rebuild) {
    // A hidden panel does no work at all. Show does not refresh either, so what changed meanwhile
    // appears with the first Update after the panel is shown.
    if (!m_bVisible) return;
    DrWindow* w = GetCadWindow();
    if (!w || !w->GetDrawing()) {
        ClearGroups();
        ClearRows();
        os::EnableWindow(m_hGroupList, false);
        Repaint();
        return;
    }
    os::EnableWindow(m_hGroupList, true);
    // A refresh of a selection that changed since the summary was made would
    // show rows of entities no longer selected: the summary is made again.
    DrDbBlock* block = w->GetBlock();
    // The change count stands for the state of the selection. If the summary was made at count 7
    // and the block now reports 8, the groups are counted again even though the caller asked for a
    // refresh only.
    const uint64_t changes = block ? block->GetSelSet().GetChangeCount() : 0;
    if (!rebuild && block == m_summaryBlock && changes == m_summaryChanges) {
        RefreshValues();
        return;
    }
    m_summaryBlock = block;
    m_summaryChanges = changes;
    ClearGroups();
    if (block) {
        // Groups appear in the order in which their types are first met. A selection of line,
        // circle, line gives two groups with counts 2 and 1, and a total of 3.
        for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next()) {
            DrDbEntity* e = p->entity;
            if (!e) continue;
            int g = 0;
            while (g < m_nGroups && m_groups[size_t(g)].type != e->GetType()) ++g;
            if (g == m_nGroups) {
                // Once the group array is full, entities of further types are left out of the
                // groups and of the total as well.
                if (m_nGroups == kMaxGroups) continue;
                DrPropGroup& group = m_groups[size_t(m_nGroups++)];
                group.type = e->GetType();
                const std::u16string name = Cut(e->GetTypeName(), 31);
                // copy writes no terminator, so the next line adds it. The cut at 31 characters
                // leaves a place for it.
                name.copy(group.name, name.size());
                group.name[name.size()] = 0;
                // The first entity represents its group: RebuildRows asks it for the type and the
                // number of properties.
                group.firstEntity = e;
            }
            ++m_groups[size_t(g)].count;
            ++m_nTotal;
        }
    }
    // This also rebuilds the rows. Resize then places the windows, because the grid's width
    // depends on whether the new rows need the scroll bar.
    FillGroupList();
    Resize(m_x, m_y, m_nWidth, m_nHeight);
    Repaint();
}

void DrPropWnd::FillGroupList() {
    // The editor belongs to a row of the old content, so it is closed before list and rows are
    // replaced.
    CloseEditor(false);
    os::SendMessage(m_hGroupList, os::CB_RESETCONTENT, 0, 0);
    const CWvLangTable& lang = LangTable();
    char16_t item[128];
    auto add = [&] { os::SendMessage(m_hGroupList, os::CB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(item)); };
    auto addGroup = [&](const DrPropGroup& g) {
        // A single entity is shown by its name alone; three circles would read "Circle (3)", if
        // that is the type's name.
        if (g.count > 1) FormatText(item, 128, u"%s (%I64d)", g.name, static_cast<long long>(g.count));
        else FormatText(item, 128, u"%s", g.name);
        add();
    };
    if (m_nGroups == 0) {
        FormatText(item, 128, u"%s", lang.GetText(u"PROP_NOSEL"));
        add();
    } else if (m_nGroups == 1) {
        addGroup(m_groups[0]);
    } else {
        // With several groups, item 0 stands for the whole selection and moves the groups down by
        // one: item n is group n - 1. RebuildRows relies on this order.
        FormatText(item, 128, u"%s (%d)", lang.GetText(u"PROP_ALL"), m_nTotal);
        add();
        for (int g = 0; g < m_nGroups; ++g) {
            FormatText(item, 128, u"%s (%I64d)", m_groups[size_t(g)].name,
                       static_cast<long long>(m_groups[size_t(g)].count));
            add();
        }
    }
    // Setting the selection from code sends no CBN_SELCHANGE, so the rows have to be rebuilt by a
    // direct call.
    os::SendMessage(m_hGroupList, os::CB_SETCURSEL, 0, 0);
    RebuildRows();
}

void DrPropWnd::RebuildRows() {
    m_nShownType = 0;
    m_nRowDefs = 0;
    const os::LRESULT item = os::SendMessage(m_hGroupList, os::CB_GETCURSEL, 0, 0);
    // A negative result means that the list has no current item.
    if (item < 0) return;
    ClearRows();
    DrWindow* w = GetCadWindow();
    if (m_nGroups == 1) {
        DrDbEntity* e = m_groups[0].firstEntity;
        m_nCurrentGroup = 0;
        m_nShownType = e->GetType();
        // A single type shows the common rows followed by its own: an entity with 5 properties of
        // its own gives 16 + 5 = 21 definitions to ask for, or 20 for the two types with 15 common
        // rows.
        m_nRowDefs = CommonRowCount(e) + e->GetPropCount();
    } else if (m_nGroups > 1 && item == 0) {
        m_nCurrentGroup = 0;
        m_nShownType = kAllTypes;
        // For a mixed selection only the common rows are asked for, with their number taken from
        // the first group's type.
        m_nRowDefs = CommonRowCount(m_groups[0].firstEntity);
    } else if (m_nGroups > 1 && item <= m_nGroups) {
        m_nCurrentGroup = int32_t(item - 1);
        DrDbEntity* e = m_groups[size_t(m_nCurrentGroup)].firstEntity;
        m_nShownType = e->GetType();
        m_nRowDefs = e->GetPropCountAll();
    } else if (m_nGroups == 0) {
        m_nShownType = 0;
        m_nRowDefs = 36;
    }
    if (w) {
        DrPropRowDef def;
        for (int i = 0; i < m_nRowDefs && m_nRows < kMaxRows; ++i) {
            def.Init();
            // The window may refuse a definition, so row numbers and definition numbers can drift
            // apart. If definition 3 is refused, definition 4 becomes row 3; defIndex keeps the 4
            // for RefreshValues to ask with.
            if (!w->SelectionProps().GetSelectionPropRow(m_nShownType, uint32_t(i), &def)) continue;
            AddRow(def, m_nShownType);
            m_rows[size_t(m_nRows - 1)].defIndex = i;
        }
    }
    LayoutRows();
    Repaint();
}

void DrPropWnd::AddRow(const DrPropRowDef& def, int32_t type) {
    // The caller must have checked that a row is still free; nothing is tested here.
    DrPropRow& row = m_rows[size_t(m_nRows++)];
    row.Clear();
    row.label = Cut(def.label, 31);
    // An index outside the collapse flags becomes 0, the heading that a click does not fold.
    row.headingIndex = def.headingIndex >= 0 && def.headingIndex < kHeadingFlags ? def.headingIndex : 0;
    // A definition without an id carries just a label and a heading index; there is no value to
    // fetch for it.
    if (def.id == 0) return;
    row.id = def.id;
    row.kind = def.kind;
    // A disabled property is read-only as well, and its value is marked as hidden.
    row.readOnly = def.readOnly || def.disabled;
    row.hiddenValue = def.disabled;
    row.rebuildAfterChange = def.flag2;
    for (int64_t i = 0; i < def.itemCount && i < DrPropRowDef::kMaxItems; ++i) row.listValues.push_back(def.GetItem(i));
    for (int c = 0; c < 3; ++c) row.choice[c] = Cut(def.choice[c], 15);
    // The buffer starts out as zeros, so a lookup that writes nothing leaves an empty value.
    std::u16string text(kValueCapacity, u'\0');
    if (DrWindow* w = GetCadWindow()) w->SelectionProps().GetSelectionPropText(type, uint32_t(def.id), text.data());
    SetRowValueText(row, text.c_str());
}

void DrPropWnd::SetRowValueText(DrPropRow& row, const char16_t* text) {
    // The marker stands for entities with different values. It is swapped for the localised text
    // here and remembered in varies, so that later code need not compare texts.
    if (std::u16string_view(text ? text : u"") == kVariesMarker) {
        row.varies = 1;
        row.valueText = LangTable().GetText(u"PROP_VARIES");
    } else {
        row.varies = 0;
        row.valueText = Cut(text, kValueCapacity - 1);
    }
    // The number follows from the displayed text: "25" gives 25, and text that does not start with
    // a number gives 0.
    row.value = ReadDecimal(row.valueText);
}

void DrPropWnd::RefreshValues() {
    DrWindow* w = GetCadWindow();
    if (w) {
        DrPropRowDef def;
        std::u16string text(kValueCapacity, u'\0');
        // Labels, list values and row order stay; only the value and the read-only state are read
        // again. If the window refuses the definition, the row keeps its earlier state.
        for (int i = 0; i < m_nRows; ++i) {
            DrPropRow& row = m_rows[size_t(i)];
            if (!row.IsValueRow()) continue;
            def.Init();
            if (w->SelectionProps().GetSelectionPropRow(m_nShownType, uint32_t(row.defIndex), &def)) {
                row.readOnly = def.readOnly || def.disabled;
                row.hiddenValue = def.disabled;
            }
            // The buffer is shared by the rows, so it is emptied each time; otherwise a lookup
            // that writes nothing would show the previous row's value.
            std::fill(text.begin(), text.end(), u'\0');
            w->SelectionProps().GetSelectionPropText(m_nShownType, uint32_t(row.id), text.data());
            SetRowValueText(row, text.c_str());
        }
    }
    Repaint();
}

bool DrPropWnd::IsRowShown(int i) const {
    if (i < 0 || i >= m_nRows) return false;
    if (!m_rows[size_t(i)].IsValueRow()) return true;
    // The nearest heading above decides whether a value row is visible. Rows before the first
    // heading have none to fold them and are shown.
    for (int j = i - 1; j >= 0; --j)
        if (!m_rows[size_t(j)].IsValueRow()) return !m_collapsed[m_rows[size_t(j)].headingIndex];
    return true;
}

void DrPropWnd::LayoutRows() {
    m_nRowHeight = DefaultGuiTextHeight() + 4;
    int y = 0;
    bool collapsed = false;
    for (int i = 0; i < m_nRows; ++i) {
        DrPropRow& row = m_rows[size_t(i)];
        // Hidden rows get a top too, the same as what follows them, so code that uses the tops
        // must ask IsRowShown first.
        row.top = y;
        if (!row.IsValueRow()) {
            y += m_nRowHeight;
            collapsed = m_collapsed[row.headingIndex] != 0;
            continue;
        }
        if (!collapsed) y += m_nRowHeight;
        // The gap belongs to the end of a group and is added even when the group is folded. With
        // rows 17 high, a heading at 0 and two values, the next heading stands at 51 plus the gap,
        // or at 17 plus the gap when folded.
        if (i + 1 < m_nRows && !m_rows[size_t(i + 1)].IsValueRow()) y += kHeadingGap;
    }
    m_nContentHeight = y;
    // Whether the scroll bar is needed depends on the grid height, which must be set before this
    // call. The bar then takes its width from the grid; without it the offset returns to 0, since
    // everything fits.
    m_bScrollBar = m_nContentHeight > m_gridHeight;
    if (m_bScrollBar) {
        m_gridWidth = m_nWidth - (m_nScrollBarWidth + 5);
    } else {
        m_gridWidth = m_nWidth - 6;
        m_nScroll = 0;
    }
    os::ShowWindow(m_hScrollBar, m_bScrollBar ? os::SW_SHOW : os::SW_HIDE);
    os::SCROLLINFO si;
    si.fMask = os::SIF_RANGE | os::SIF_PAGE | os::SIF_POS;
    si.nMin = 1;
    si.nMax = m_nContentHeight;
    si.nPage = os::UINT(std::max(0, m_gridHeight));
    si.nPos = m_bScrollBar ? m_nScroll : m_nContentHeight / 2;
    os::SetScrollInfo(m_hScrollBar, os::SB_CTL, &si, true);
}

void DrPropWnd::Resize(int x, int y, int width, int height) {
    CloseEditor(false);
    os::MoveWindow(m_hWnd, x, y, width, height, true);
    // The closed list's height: its selection field and the frame round it.
    const int listHeight = int(os::SendMessage(m_hGroupList, os::CB_GETITEMHEIGHT, os::WPARAM(-1), 0)) + 4;
    m_x = x;
    m_y = y;
    m_nWidth = width;
    m_nHeight = height;
    m_gridX = 0;
    // With a closed list 19 high in a panel of 300, the grid starts at 32 and is 262 high. It ends
    // at 294, which leaves 6 pixels below.
    m_gridY = listHeight + 1 + 12;
    m_gridHeight = height - (listHeight + 1) - 18;
    // Must come after the grid height is set, which it compares with the content, and before the
    // grid is moved, since it works out the grid's width.
    LayoutRows();
    // The list ends at width - 90 and the buttons start at width - 85, so 5 pixels stay free
    // between them.
    os::MoveWindow(m_hGroupList, 5, 6, width - 95, 370, true);
    os::MoveWindow(m_hScrollBar, width - m_nScrollBarWidth - 6, m_gridY, m_nScrollBarWidth, m_gridHeight, true);
    os::MoveWindow(m_hGrid, m_gridX, m_gridY, m_gridWidth, m_gridHeight, true);
    m_nButtonSize = listHeight + 1;
    m_nButtonsX = width - 85;
    if (m_hToolTip) {
        // The tooltip finds its tool by window and id, so these two must match the values used in
        // Create. Its area then follows the new client size.
        os::TOOLINFO tool;
        tool.hwnd = m_hWnd;
        tool.uId = 0;
        os::GetClientRect(m_hWnd, &tool.rect);
        os::SendMessage(m_hToolTip, os::TTM_NEWTOOLRECTW, 0, reinterpret_cast<os::LPARAM>(&tool));
    }
}

void DrPropWnd::Show(bool visible) {
    if ((m_bVisible != 0) == visible) return;
    CloseEditor(false);
    m_bVisible = visible ? 1 : 0;
    os::ShowWindow(m_hWnd, visible ? os::SW_SHOW : os::SW_HIDE);
}

void DrPropWnd::SetDivider(double fraction) {
    // The limits themselves are refused, and a value outside them leaves the divider where it was.
    if (fraction > 0.2 && fraction < 0.8) m_dDivider = fraction;
}

void DrPropWnd::Repaint() {
    // No erasing is asked for, because both windows are painted over completely from a bitmap.
    if (m_hWnd) os::InvalidateRect(m_hWnd, nullptr, false);
    if (m_hGrid) os::InvalidateRect(m_hGrid, nullptr, false);
}

// ---- Grid input ----

int DrPropWnd::ValueRowAt(int y) const {
    // Headings are found as well as value rows, so callers test IsValueRow themselves. The border
    // pixels belong to no row: with top 17 and height 17, y counts from 19 to 33.
    for (int i = 0; i < m_nRows; ++i) {
        const DrPropRow& row = m_rows[size_t(i)];
        if (!IsRowShown(i)) continue;
        const int top = row.top - m_nScroll;
        if (top + 1 < y && y < top + m_nRowHeight) return i;
    }
    return -1;
}

int DrPropWnd::NextEditableRow(int step) const {
    // The step is 1 or -1; a step of 0 would stay on one row for ever. With no current row,
    // stepping down starts at row 0 and stepping up finds nothing.
    for (int i = m_nCurrentRow + step; i >= 0 && i < m_nRows; i += step) {
        const DrPropRow& row = m_rows[size_t(i)];
        if (row.IsValueRow() && !row.readOnly) return i;
    }
    return -1;
}

void DrPropWnd::MoveToRow(int step) {
    const int next = NextEditableRow(step);
    // At either end the current row stays where it is; the search does not wrap round.
    if (next >= 0) m_nCurrentRow = next;
    Repaint();
}

void DrPropWnd::OnGridLButtonDown(int x, int y) {
    // The editor is closed before the click is matched to a row, so the match is made against the
    // rows as they are afterwards.
    if (m_hEditor) CloseEditor(true);
    // The flag comes from the last mouse move over the grid. The capture keeps moves and the
    // button release coming here even when the pointer leaves the grid during the drag.
    if (m_bOverDivider) {
        m_bDragging = 1;
        m_nDragStartX = x;
        os::SetCapture(m_hGrid);
        return;
    }
    const int i = ValueRowAt(y);
    if (i < 0) return;
    DrPropRow& row = m_rows[size_t(i)];
    if (!row.IsValueRow()) {
        // The area round the chevron: in a grid 200 wide, x from 181 to 196. Heading 0 does not
        // fold, because out-of-range indices are gathered there as well.
        if (x > m_gridWidth - 20 && x < m_gridWidth - 3 && row.headingIndex != 0) {
            m_collapsed[row.headingIndex] ^= 1;
            LayoutRows();
            Repaint();
        }
        return;
    }
    if (x <= 1 || x >= m_gridWidth - 2) return;
    // Has to be worked out before the current row is overwritten. It tells OpenEditor whether the
    // click hit a row that was already current.
    const bool activated = i == m_nCurrentRow;
    m_nCurrentRow = i;
    // A read-only row can become the current one, but it gets no editor.
    if (!row.readOnly) OpenEditor(activated);
    Repaint();
}

void DrPropWnd::OnGridMouseMove(int x, int y) {
    if (m_bDragging) {
        // In a grid 200 wide the divider follows x from 41 to 159. Beyond that it stays at its
        // last position while the drag goes on.
        const double fraction = m_gridWidth > 0 ? double(x - m_gridX) / m_gridWidth : 0.0;
        if (fraction > 0.2 && fraction < 0.8) {
            m_dDivider = fraction;
            Repaint();
        }
        return;
    }
    m_bOverDivider = 0;
    const int nameEnd = int(m_dDivider * m_gridWidth);
    const int i = ValueRowAt(y);
    // Two pixels on either side count as the divider: with a fraction of 0.5 in a grid 200 wide, x
    // from 98 to 102. Headings have no divider.
    if (std::abs(x - nameEnd) <= 2 && i >= 0 && m_rows[size_t(i)].IsValueRow()) m_bOverDivider = 1;
    os::SetCursor(m_bOverDivider ? m_hDividerCursor : m_hArrowCursor);
}

void DrPropWnd::OnGridLButtonUp() {
    // A release without a drag is ignored, so the capture is given back only when the grid took
    // it.
    if (!m_bDragging) return;
    m_bDragging = 0;
    os::ReleaseCapture();
}

void DrPropWnd::OnGridRButtonDown(int x, int y) {
    CloseEditor(false);
    const int i = ValueRowAt(y);
    // The current row does not move with a right click, and read-only rows are accepted, since the
    // action concerns what the value refers to.
    if (i < 0 || !m_rows[size_t(i)].IsValueRow() || x <= 1 || x >= m_gridWidth - 2) return;
    RightClickAction(i);
    Repaint();
}

bool DrPropWnd::HasFocus() const {
    const os::HWND focus = os::GetFocus();
    // IsChild covers the grid, the list and windows nested inside them.
    return m_hWnd && focus && (focus == m_hWnd || os::IsChild(m_hWnd, focus));
}

void DrPropWnd::OnGridKeyDown(os::UINT key) {
    // While an editor is open it gets the keys, so the arrows and Enter have their grid meaning
    // only without one.
    if (m_hEditor) {
        OnEditorKey(key);
        return;
    }
    switch (key) {
    case os::VK_RETURN:
        // Enter passes true, the same as a click on the row that is already current.
        if (m_nCurrentRow >= 0 && m_nCurrentRow < m_nRows && !m_rows[size_t(m_nCurrentRow)].readOnly) OpenEditor(true);
        break;
    case os::VK_UP: MoveToRow(-1); break;
    case os::VK_DOWN: MoveToRow(1); break;
    case os::VK_ESCAPE:
        // Escape steps out of the panel: the drawing has the keys again.
        if (DrWindow* w = GetCadWindow()) w->TakeFocus();
        break;
    default: break;
    }
}

void DrPropWnd::OnScroll(int code, int position) {
    CloseEditor(false);
    bool down = false;
    switch (code) {
    case os::SB_LINEUP: m_nScroll -= 10; break;
    case os::SB_LINEDOWN: m_nScroll += 10; down = true; break;
    case os::SB_PAGEUP: m_nScroll -= 50; break;
    case os::SB_PAGEDOWN: m_nScroll += 50; down = true; break;
    case os::SB_THUMBTRACK:
    case os::SB_THUMBPOSITION: m_nScroll = position; down = true; break;
    default: return;
    }
    // Stops the content from being scrolled too far: with 500 of content in a grid of 200, an
    // offset of 320 is brought back to 303, which leaves 3 pixels free at the end. If the content
    // is shorter than the grid the result is negative, and the next line makes it 0.
    if (down && m_nContentHeight - m_nScroll < m_gridHeight) m_nScroll = m_nContentHeight - m_gridHeight + 3;
    m_nScroll = std::max(0, m_nScroll);
    os::SCROLLINFO si;
    si.fMask = os::SIF_RANGE | os::SIF_PAGE | os::SIF_POS;
    si.nMin = 1;
    si.nMax = m_nContentHeight;
    si.nPage = os::UINT(std::max(0, m_gridHeight));
    si.nPos = m_nScroll;
    os::SetScrollInfo(m_hScrollBar, os::SB_CTL, &si, true);
    Repaint();
}

void DrPropWnd::ExecuteCadCommand(int32_t id) {
    if (DrWindow* w = GetCadWindow()) ExecuteCommand(*w, id, 0);
}

void DrPropWnd::RightClickAction(int index) {
    const DrPropRow& row = m_rows[size_t(index)];
    // The row is a reference into m_rows, which Update refills. Whatever an action needs from it
    // must be read before the command runs.
    const int64_t id = row.id;
    auto commandThenRebuild = [this](int32_t command) {
        ExecuteCadCommand(command);
        // The rebuild is forced, because a command can change values or styles without changing
        // the selection count.
        Update(true);
    };
    switch (id) {
    case kWndPropBlock: commandThenRebuild(516); return;
    case kDrwPropCurrentLayer:
    case kEntPropLayer: commandThenRebuild(501); return;
    case kDrwPropCurrentLinetype:
    case kEntPropLinetype: commandThenRebuild(505); return;
    case kDrwPropCurrentTextStyle:
    case kAttdefPropTextStyle:
    case kTextPropStyle:
    case kTextWinPropStyle:
    case kMTextPropStyle:
    case kArcTextPropStyle:
    case kBarcodePropTextStyle: commandThenRebuild(507); return;
    case kDrwPropCurrentDimStyle:
    case kDimPropStyle:
    case kLeaderPropStyle: commandThenRebuild(512); return;
    case kDrwPropCurrentPntStyle:
    case kPointPropStyle: commandThenRebuild(511); return;
    case kDrwPropCurrentMlineStyle:
    case kMlinePropStyle: commandThenRebuild(513); return;
    case kImagePropDataSize:
    case kImageRefPropImage:
    case kImageRefPropPath: commandThenRebuild(510); return;
    case kDrwPropColor:
    case kEntPropColor:
        ExecuteCadCommand(503);
        // After a colour command the set of rows stays the same, so reading the values again is
        // enough.
        RefreshValues();
        return;
    case kDrwPropFillColor:
    case kEntPropFillColor:
        ExecuteCadCommand(504);
        RefreshValues();
        return;
    case kPtArrayPropPath:
    case kPtArrayPropFile:
    case kPtArrayPropLoaded: {
        // The entity must be known for certain: either there is one group, or one was picked from
        // the list. Under the "all" item with several groups there is none. The group must also
        // hold exactly one entity, so two selected point arrays do nothing.
        const DrPropGroup* group = m_nGroups == 1 ? &m_groups[0]
                                   : m_nShownType != kAllTypes && m_nCurrentGroup < m_nGroups
                                       ? &m_groups[size_t(m_nCurrentGroup)]
                                       : nullptr;
        DrWindow* w = GetCadWindow();
        if (w && group && group->count == 1) {
            ReloadPointArrayFromFile(*w, group->firstEntity);
            Update(true);
        }
        return;
    }
    case kBlockRefPropBlock: {
        DrDrawing* d = GetDrawing();
        if (!d || !d->GetBlockTable()) return;
        // The row's number is the block's serial, read from the displayed text. The block becomes
        // current before the command starts; if it is not found, nothing happens.
        if (auto* block = static_cast<DrDbBlock*>(d->GetBlockTable()->FindBySerial(row.value))) {
            d->SetCurrentBlock(block);
            commandThenRebuild(509);
        }
        return;
    }
    default:
        // Attribute rows have ids from 30100 to 30199, both included. The dialog is given the
        // row's index and not the id.
        if (id >= 30100 && id <= 30199) RunAttributeDialog(index);
        return;
    }
}

// ---- Panel input ----

int DrPropWnd::ButtonAt(int x, int y) const {
    // With a button size of 22 and the first button at 115, x from 117 to 137 and y from 7 to 26
    // hit button 0. The next one starts 26 further right, and the space between them hits none.
    if (!(6 < y && y < m_nButtonSize + 5)) return -1;
    for (int k = 0; k < kButtonCount; ++k) {
        const int left = m_nButtonsX + k * (m_nButtonSize + 4);
        if (left + 1 < x && x < left + m_nButtonSize + 1) return k;
    }
    return -1;
}

void DrPropWnd::OnPanelLButtonDown(int x, int y) {
    const int k = ButtonAt(x, y);
    if (k < 0) return;
    m_nPressedButton = k;
    // Pressing only changes the look; the action follows when the button is released.
    m_buttonDown[k] = 1;
    Repaint();
}

void DrPropWnd::OnPanelLButtonUp(int x, int y) {
    const int k = ButtonAt(x, y);
    if (k < 0) return;
    m_nPressedButton = k;
    // All three are released together, since the press may have been on another button than the
    // one now under the pointer.
    std::fill(std::begin(m_buttonDown), std::end(m_buttonDown), uint8_t(0));
    // Button 0 flips a setting shared through SelSettings, and its picture follows at the next
    // paint. The other two start commands.
    if (k == 0) SelSettings().pickAdd = !SelSettings().pickAdd;
    else ExecuteCadCommand(k == 1 ? 104 : 105);
    Repaint();
}

void DrPropWnd::OnPanelMouseMove(int x, int y) {
    char16_t text[256] = {};
    const int k = ButtonAt(x, y);
    // The button clicked last shows no tip, so that it does not cover the result of the click. Its
    // tip returns once the pointer has been over another button.
    if (k >= 0 && k != m_nPressedButton) {
        m_nPressedButton = -1;
        static const char16_t* const kTips[kButtonCount] = {u"PROP_TIP_BUTTON1", u"PROP_TIP_BUTTON2",
                                                            u"PROP_TIP_BUTTON3"};
        FormatText(text, 256, u"%s", LangTable().GetText(kTips[k]));
    }
    // Mouse moves come in great numbers; the tooltip is told only when the text really changes.
    if (SameTextIgnoringCase(text, m_szToolTip)) return;
    // The whole buffer of 256 units is copied, so m_szToolTip must be at least that long.
    std::copy(std::begin(text), std::end(text), m_szToolTip);
    if (m_hToolTip) os::SendMessage(m_hToolTip, os::TTM_UPDATE, 0, 0);
}

// ---- Painting ----

void DrPropWnd::PaintPanel(os::HDC dc) {
    // The whole panel: the strips beside and below the grid show too.
    FillSolid(dc, {0, 0, m_nWidth, m_nHeight}, kBackColor);
    // Without a drawing the buttons are not drawn, and the panel is a plain area.
    if (GetDrawing()) PaintButtons(dc);
}

void DrPropWnd::PaintButtons(os::HDC dc) {
    const int side = m_nButtonSize + 2;
    os::HPEN white = os::CreatePen(os::PS_SOLID, 1, 0xFFFFFF);
    os::HPEN grey = os::CreatePen(os::PS_SOLID, 1, 0x808080);
    os::HPEN black = os::CreatePen(os::PS_SOLID, 1, 0x000000);
    os::HGDIOBJ old = dc->SelectObject(white);
    for (int k = 0; k < kButtonCount; ++k) {
        const int x = m_nButtonsX + k * (m_nButtonSize + 4);
        const int y = 5;
        const bool down = m_buttonDown[k] != 0;
        FillSolid(dc, {x, y, x + side, y + side}, kBackColor);
        // The light comes from the top left. A pressed button swaps dark and light edges, and its
        // picture moves one pixel right and down.
        dc->SelectObject(down ? black : white);
        Line(dc, x, y + side - 1, x, y);
        Line(dc, x, y, x + side - 1, y);
        dc->SelectObject(down ? white : grey);
        Line(dc, x + side - 1, y, x + side - 1, y + side - 1);
        Line(dc, x + side - 1, y + side - 1, x - 1, y + side - 1);
        unsigned bitmap = kBitmapSelOptions;
        if (k == 0) bitmap = SelSettings().pickAdd ? kBitmapPickShift : kBitmapPickAdd;
        else if (k == 2) bitmap = kBitmapFilter;
        const int offset = down ? 1 : 0;
        DrawResourceBitmap(m_hInstance, dc, x + (side - 16) / 2 + offset, y + (side - 16) / 2 + offset, bitmap, 16,
                           16, os::RGB(255, 255, 0));
    }
    // The pens can be deleted only after the old one is selected again.
    dc->SelectObject(old);
    os::DeleteObject(white);
    os::DeleteObject(grey);
    os::DeleteObject(black);
}

void DrPropWnd::PaintGrid(os::HDC dc) {
    FillSolid(dc, {0, 0, m_gridWidth, m_gridHeight}, kBackColor);
    if (!GetDrawing()) return;
    // The value column starts one pixel right of the divider. DrawValueRow reads this member, so
    // it is set before the rows are drawn.
    m_nValueX = int(m_dDivider * m_gridWidth) + 1;
    for (int i = 0; i < m_nRows; ++i) {
        if (!IsRowShown(i)) continue;
        const DrPropRow& row = m_rows[size_t(i)];
        const int top = row.top - m_nScroll;
        // Rows entirely above or below the visible part are skipped.
        if (top + m_nRowHeight < 0 || top > m_gridHeight) continue;
        if (row.IsValueRow()) DrawValueRow(dc, i, row, top);
        else DrawHeading(dc, row, top);
    }
}

void DrPropWnd::DrawHeading(os::HDC dc, const DrPropRow& row, int top) {
    const int right = m_gridWidth - 1;
    const int bottom = top + m_nRowHeight - 1;
    // The two upper corners are cut by 4 pixels, which gives the heading the shape of a tab.
    const os::Point shape[] = {{0, bottom}, {0, top + 4}, {4, top}, {right - 4, top}, {right, top + 4}, {right, bottom}};
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, kHeadingColor);
    os::HBRUSH brush = os::CreateSolidBrush(kHeadingColor);
    os::HGDIOBJ oldPen = dc->SelectObject(pen);
    os::HGDIOBJ oldBrush = dc->SelectObject(brush);
    dc->Polygon(shape, 6);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    os::DeleteObject(pen);
    os::DeleteObject(brush);

    // The double chevron, 8 columns by 9 rows: up while expanded.
    static const char* const kChevron[9] = {"...##...", "..####..", ".##..##.", "##....##", "........",
                                            "...##...", "..####..", ".##..##.", "##....##"};
    const bool collapsed = m_collapsed[row.headingIndex] != 0;
    const int gx = m_gridWidth - 16;
    const int gy = top + (m_nRowHeight - 9) / 2;
    // A folded group reads the pattern from the bottom row up, which turns the chevron upside down
    // without a second pattern.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 8; ++c)
            if (kChevron[collapsed ? 8 - r : r][c] == '#') dc->SetPixel(gx + c, gy + r, kLightTextColor);

    os::LOGFONT lf{};
    // A positive height means the character cell. The row is 4 higher than the GUI font, so the
    // heading gets that font's height back.
    lf.lfHeight = m_nRowHeight - 4;
    lf.lfWeight = os::FW_BOLD;
    // The name has 13 characters and copy adds no terminator; the zeroed structure supplies it.
    std::u16string(u"MS Sans Serif").copy(lf.lfFaceName, 13);
    os::HFONT font = os::CreateFontIndirect(&lf);
    os::HGDIOBJ oldFont = dc->SelectObject(font);
    dc->SetBkMode(os::TRANSPARENT);
    dc->SetTextColor(kLightTextColor);
    dc->TextOut(9, top + 2, row.label.c_str(), int(row.label.size()));
    dc->SelectObject(oldFont);
    os::DeleteObject(font);
}

void DrPropWnd::DrawValueRow(os::HDC dc, int index, const DrPropRow& row, int top) {
    const bool current = index == m_nCurrentRow;
    const int nameEnd = m_nValueX - 1;
    const int right = m_gridWidth - 1;
    const int bottom = top + m_nRowHeight - 1;
    FillSolid(dc, {1, top, nameEnd, bottom}, current ? kCurrentColor : kNameBackColor);
    FillSolid(dc, {nameEnd + 1, top, right, bottom}, row.readOnly ? kReadOnlyColor : kValueBackColor);

    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, current ? kCurrentColor : kGridLineColor);
    os::HGDIOBJ oldPen = dc->SelectObject(pen);
    // The ends are one further on, because a line leaves out its last pixel. An ordinary row has
    // no top line and uses the bottom line of the row above; the current row draws its own to
    // close the frame.
    Line(dc, 0, top, 0, bottom + 1);
    Line(dc, 0, bottom, right + 1, bottom);
    Line(dc, right, top, right, bottom + 1);
    Line(dc, nameEnd, top, nameEnd, bottom + 1);
    if (current) Line(dc, 0, top, right + 1, top);
    dc->SelectObject(oldPen);
    os::DeleteObject(pen);

    // The label ends 4 pixels before the divider. The lower limit of 1 keeps the clipping area
    // from turning inside out when the name column is very narrow.
    const os::Rect nameClip{1, top, std::max(1, nameEnd - 4), bottom};
    os::HGDIOBJ oldFont = dc->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
    dc->SetBkMode(os::TRANSPARENT);
    dc->SetTextColor(current ? kLightTextColor : kTextColor);
    dc->ExtTextOut(2, top + 2, os::ETO_CLIPPED, &nameClip, row.label.c_str(), os::UINT(row.label.size()), nullptr);
    dc->SelectObject(oldFont);
    PaintValue(row, dc, {m_nValueX, top, right, bottom});
}

// ---- Window procedures ----

os::LRESULT DrPropWnd::WndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    auto* self = reinterpret_cast<DrPropWnd*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    // During creation and after Destroy the user data is empty, and the default procedure takes
    // the message.
    if (!self || self->m_nMagic != kMagic) return os::DefWindowProc(hwnd, message, wParam, lParam);
    if (hwnd == self->m_hGrid) return self->GridProc(hwnd, message, wParam, lParam);
    return self->PanelProc(hwnd, message, wParam, lParam);
}

os::LRESULT DrPropWnd::PanelProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    const int x = os::GET_X_LPARAM(lParam), y = os::GET_Y_LPARAM(lParam);
    switch (message) {
    case os::WM_PAINT: PaintBuffered(hwnd, [this](os::HDC dc) { PaintPanel(dc); }); return 0;
    // Reports the background as erased. The paint covers the whole area anyway, and a separate
    // erase would flicker.
    case os::WM_ERASEBKGND: return 1;
    case os::WM_COMMAND:
        if (os::LOWORD(wParam) == kGroupListId && os::HIWORD(wParam) == os::CBN_SELCHANGE) {
            CloseEditor(false);
            RebuildRows();
        }
        return 0;
    case os::WM_VSCROLL:
        if (reinterpret_cast<os::HWND>(lParam) == m_hScrollBar) {
            os::SCROLLINFO si;
            // The position is asked from the bar, because the message itself carries only 16 bits
            // of it.
            si.fMask = os::SIF_TRACKPOS;
            os::GetScrollInfo(m_hScrollBar, os::SB_CTL, &si);
            OnScroll(os::LOWORD(wParam), si.nTrackPos);
        }
        return 0;
    case os::WM_LBUTTONDOWN: OnPanelLButtonDown(x, y); return 0;
    case os::WM_LBUTTONUP: OnPanelLButtonUp(x, y); return 0;
    case os::WM_MOUSEMOVE: OnPanelMouseMove(x, y); return 0;
    case os::WM_NOTIFY: {
        auto* header = reinterpret_cast<os::NMHDR*>(lParam);
        if (header->code == os::TTN_GETDISPINFOW) {
            // The tooltip keeps using this pointer after the call, so the text is a member and not
            // a local buffer. An empty text shows no tip.
            reinterpret_cast<os::NMTTDISPINFO*>(lParam)->lpszText = m_szToolTip;
            return 0;
        }
        if (header->code == os::TTN_SHOW && m_hToolTip) {
            os::Point cursor;
            os::GetCursorPos(&cursor);
            os::SetWindowPos(m_hToolTip, nullptr, cursor.x, cursor.y + 20, 0, 0,
                             os::SWP_NOSIZE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
            // A result of 1 tells the tooltip to keep the position just set, 20 pixels below the
            // pointer.
            return 1;
        }
        return 0;
    }
    default: return os::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

os::LRESULT DrPropWnd::GridProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    const int x = os::GET_X_LPARAM(lParam), y = os::GET_Y_LPARAM(lParam);
    // Without a drawing, mouse and key messages are swallowed. Painting still runs and clears the
    // grid.
    const bool live = GetDrawing() != nullptr;
    switch (message) {
    case os::WM_PAINT: PaintBuffered(hwnd, [this](os::HDC dc) { PaintGrid(dc); }); return 0;
    case os::WM_ERASEBKGND: return 1;
    case os::WM_SETCURSOR:
        // The default handling would put the ordinary cursor back at the next mouse move.
        if (m_bOverDivider || m_bDragging) {
            os::SetCursor(m_hDividerCursor);
            return 1;
        }
        return os::DefWindowProc(hwnd, message, wParam, lParam);
    case os::WM_LBUTTONDOWN:
        if (live) OnGridLButtonDown(x, y);
        return 0;
    case os::WM_MOUSEMOVE:
        if (live) OnGridMouseMove(x, y);
        return 0;
    case os::WM_LBUTTONUP:
        if (live) OnGridLButtonUp();
        return 0;
    case os::WM_RBUTTONDOWN:
        if (live) OnGridRButtonDown(x, y);
        return 0;
    case os::WM_KEYDOWN:
        if (live) OnGridKeyDown(os::UINT(wParam));
        return 0;
    case os::WM_COMMAND:
        // Messages from a list that is no longer the current editor are ignored.
        if (os::LOWORD(wParam) != kDropListId || reinterpret_cast<os::HWND>(lParam) != m_hEditor) return 0;
        if (os::HIWORD(wParam) == os::CBN_SELCHANGE)
            OnListPick();
        else if (os::HIWORD(wParam) == os::CBN_SELENDCANCEL)
            OnListCancel();
        return 0;
    case os::WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<os::MEASUREITEMSTRUCT*>(lParam);
        // Tested by control id and not by m_hEditor: Windows sends this message while the list is
        // still being created, before its handle is known here.
        if (mis->CtlID == os::UINT(kDropListId)) {
            mis->itemHeight = os::UINT(std::max(1, m_nRowHeight - 2));
            return 1;
        }
        return 0;
    }
    case os::WM_DRAWITEM: {
        auto* dis = reinterpret_cast<os::DRAWITEMSTRUCT*>(lParam);
        if (dis->CtlID != os::UINT(kDropListId) || m_nCurrentRow < 0 || m_nCurrentRow >= m_nRows) return 0;
        // An item number of -1 means an empty list with nothing to draw. A change of focus alone
        // needs no drawing either.
        if (dis->itemID == 0xFFFFFFFFu || !(dis->itemAction & (os::ODA_DRAWENTIRE | os::ODA_SELECT))) return 1;
        // The item's data is the value to show, and the current row tells how to show it. The
        // current row must therefore stay the edited one while the list is open.
        PaintListValue(m_rows[size_t(m_nCurrentRow)], int64_t(dis->itemData), dis->hDC, dis->rcItem,
                       (dis->itemState & os::ODS_SELECTED) != 0, true);
        return 1;
    }
    default: return os::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- The CAD window's refresh hook ----

void RegisterPropWndHooks() {
    ViewHooks().host.updatePropWnd = [](void* propWnd, bool rebuild) {
        // The view side holds the panel as a plain pointer. FromHandle checks it against the live
        // set, so a call for a panel that no longer exists does nothing.
        if (DrPropWnd* p = DrPropWnd::FromHandle(propWnd)) p->Update(rebuild);
    };
}
