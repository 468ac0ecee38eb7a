// The report grid on the headless platform layer: header clicks, marking
// with Ctrl and Shift, the callbacks, the in-place editor driven by keys
// through the keyboard hook and by the watch timer on the test clock, and
// the drawn rows (recorded calls and pixels).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/win32/CWvCtrlGrid.h"
#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "ui/controls.h"

namespace {

constexpr int kName = 10;
constexpr int kSize = 20;
constexpr int kOn = 30;  // a keep-marks column
constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 18;

class ItemRow : public CWvTRow {
public:
    ItemRow(std::u16string name, int size) : name(std::move(name)), size(size) {}
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        const std::u16string text = column == kName ? name : column == kSize ? Number(size) : u"on";
        const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(capacity));
        text.copy(buffer, n);
        buffer[n] = 0;
        return true;
    }
    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override {
        edits.push_back({column, text});
        if (column == kName) name = text;
        return true;
    }
    int32_t Compare(CWvTRow* other, int32_t column, bool ascending) override {
        auto* o = static_cast<ItemRow*>(other);
        const int order = column == kName ? name.compare(o->name) : size - o->size;
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        return ascending ? sign : -sign;
    }
    static std::u16string Number(int v) {
        std::u16string s;
        for (char c : std::to_string(v)) s += static_cast<char16_t>(c);
        return s;
    }

    std::u16string name;
    int size;
    std::vector<std::pair<int, std::u16string>> edits;
};

// What the callbacks were told.
struct Events {
    std::vector<std::pair<CWvTRow*, int>> rightClicks;
    std::vector<std::pair<CWvTRow*, int>> clicks;
    std::vector<std::pair<CWvTRow*, int>> doubleClicks;
    std::vector<CWvTRow*> selections;
    bool startEditOnClick = false;
};
Events* g_events = nullptr;

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events = &events;
        os::WNDCLASS wc;
        wc.lpfnWndProc = os::DefWindowProc;
        wc.lpszClassName = u"GridTestParent";
        os::RegisterClass(&wc);
        parent = os::CreateWindowEx(0, u"GridTestParent", u"", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, 500,
                                    300, nullptr, nullptr, nullptr, nullptr);
        Build(grid);
        os::headless::PumpMessages();
    }
    void TearDown() override { g_events = nullptr; }

    // The columns and rows a dialog sets up: five rows added out of order.
    void Build(CWvCtrlGrid& g, int height = 200) {
        g.AddColumn(kName, u"Name", 100, CWvGridColumn::kTextLeft, true);
        g.AddColumn(kSize, u"Size", 60, CWvGridColumn::kTextRight, true);
        g.AddColumn(kOn, u"On", 40, CWvGridColumn::kKeepMarks, false);
        g.SetCellRightClick([](CWvCtrlGrid*, CWvTRow* row, int32_t id) { g_events->rightClicks.push_back({row, id}); });
        g.SetCellClick([](CWvCtrlGrid*, CWvTRow* row, int32_t id, uint8_t* edit) {
            g_events->clicks.push_back({row, id});
            *edit = g_events->startEditOnClick;
        });
        g.SetSelectionChanged([](CWvCtrlGrid*, CWvTRow* row) { g_events->selections.push_back(row); });
        for (auto [name, size] : {std::pair{u"delta", 4}, {u"alpha", 50}, {u"echo", 2}, {u"bravo", 30}, {u"charlie", 1}})
            g.AddRow(rows.emplace_back(new ItemRow(name, size)));
        ASSERT_TRUE(g.Create(10, 10, 300, height, parent, 1200, module));
        g.Refresh();
    }

    std::vector<std::u16string> Shown(CWvCtrlGrid& g) {
        std::vector<std::u16string> names;
        for (int i = 0; i < g.m_rowCount; ++i) names.push_back(static_cast<ItemRow*>(g.GetRowOfItem(i))->name);
        return names;
    }
    std::vector<std::u16string> Marked() {
        std::vector<std::u16string> names;
        for (ItemRow* r : rows)
            if (r->m_marked) names.push_back(r->name);
        return names;
    }
    // A click in the list on the shown item and column (0 Name, 1 Size, 2 On).
    void ClickCell(int item, int column, os::input::Button button = os::input::Button::Left) {
        const int x = column == 0 ? 50 : column == 1 ? 130 : 180;
        const int y = kHeaderHeight + item * kRowHeight + kRowHeight / 2;
        os::headless::MouseMove(grid.m_list, x, y);
        os::headless::Click(grid.m_list, x, y, button);
        os::headless::PumpMessages();
    }
    void ClickHeader(int column) {
        const int x = column == 0 ? 50 : column == 1 ? 130 : 180;
        os::headless::Click(grid.m_header, x, 10);
        os::headless::PumpMessages();
    }
    void WithKey(os::UINT vk, const std::function<void()>& action) {
        os::headless::KeyDown(vk);
        os::headless::PumpMessages();
        action();
        os::headless::KeyUp(vk);
        os::headless::PumpMessages();
    }
    void Press(os::UINT vk) {
        os::headless::KeyPress(vk);
        os::headless::PumpMessages();
    }
    os::HDITEM HeaderItem(int column) {
        os::HDITEM item;
        item.mask = os::HDI_FORMAT | os::HDI_BITMAP;
        os::SendMessage(grid.m_header, os::HDM_GETITEMW, static_cast<os::WPARAM>(column),
                        reinterpret_cast<os::LPARAM>(&item));
        return item;
    }
    std::u16string EditText() {
        char16_t text[64] = {};
        os::GetWindowText(grid.m_edit, text, 64);
        return text;
    }

    os::headless::Session session;
    os::HINSTANCE module = reinterpret_cast<os::HINSTANCE>(0x2000);
    os::HWND parent = nullptr;
    Events events;
    std::vector<ItemRow*> rows;  // owned by the grid
    CWvCtrlGrid grid;
};

constexpr int kSortImageFlags = os::HDF_STRING | os::HDF_BITMAP | os::HDF_BITMAP_ON_RIGHT;

TEST_F(GridTest, ShowsRowsInTheOrderTheyWereAddedUntilSorted) {
    EXPECT_EQ(Shown(grid), (std::vector<std::u16string>{u"delta", u"alpha", u"echo", u"bravo", u"charlie"}));
    char16_t text[8] = {};
    os::LVITEM item;
    item.iSubItem = 2;
    item.pszText = text;
    item.cchTextMax = 8;
    os::SendMessage(grid.m_list, os::LVM_GETITEMTEXTW, 3, reinterpret_cast<os::LPARAM>(&item));
    EXPECT_EQ(std::u16string(text), u"!");
    EXPECT_EQ(grid.GetSortColumnId(), 0);
}

TEST_F(GridTest, HeaderClicksSortAndShowTheDirection) {
    ClickHeader(0);
    EXPECT_EQ(Shown(grid), (std::vector<std::u16string>{u"alpha", u"bravo", u"charlie", u"delta", u"echo"}));
    EXPECT_EQ(HeaderItem(0).fmt & kSortImageFlags, kSortImageFlags);
    EXPECT_EQ(HeaderItem(0).hbm, grid.m_ascendingImage);
    EXPECT_EQ(grid.GetSortColumnId(), kName);

    ClickHeader(0);
    EXPECT_EQ(Shown(grid), (std::vector<std::u16string>{u"echo", u"delta", u"charlie", u"bravo", u"alpha"}));
    EXPECT_EQ(HeaderItem(0).hbm, grid.m_descendingImage);

    ClickHeader(1);  // another column: ascending, and the first loses its image
    EXPECT_EQ(Shown(grid), (std::vector<std::u16string>{u"charlie", u"echo", u"delta", u"bravo", u"alpha"}));
    EXPECT_EQ(HeaderItem(0).fmt & os::HDF_BITMAP, 0);
    EXPECT_EQ(HeaderItem(1).hbm, grid.m_ascendingImage);

    ClickHeader(2);  // not sortable
    EXPECT_EQ(grid.GetSortColumnId(), kSize);
    EXPECT_EQ(Shown(grid), (std::vector<std::u16string>{u"charlie", u"echo", u"delta", u"bravo", u"alpha"}));
    EXPECT_EQ(HeaderItem(2).fmt & os::HDF_BITMAP, 0);
}

TEST_F(GridTest, SortColumnSetInCodeSortsOnRefresh) {
    grid.SetSortColumn(7);  // ignored
    EXPECT_EQ(grid.m_sortColumn, -1);
    grid.SetSortColumn(2);
    EXPECT_TRUE(grid.GetColumn(2)->m_sortable);
    grid.SetSortColumn(1);
    grid.Refresh();
    EXPECT_EQ(Shown(grid), (std::vector<std::u16string>{u"charlie", u"echo", u"delta", u"bravo", u"alpha"}));
    EXPECT_EQ(HeaderItem(1).hbm, grid.m_ascendingImage);
}

TEST_F(GridTest, ClicksMarkRowsWithCtrlAndShift) {
    ClickCell(1, 0);  // alpha
    EXPECT_EQ(grid.m_currentRow, rows[1]);
    EXPECT_EQ(Marked(), (std::vector<std::u16string>{u"alpha"}));

    WithKey(os::VK_CONTROL, [&] { ClickCell(3, 0); });  // bravo toggles, alpha stays current
    EXPECT_EQ(grid.m_currentRow, rows[1]);
    EXPECT_EQ(Marked(), (std::vector<std::u16string>{u"alpha", u"bravo"}));
    WithKey(os::VK_CONTROL, [&] { ClickCell(3, 0); });
    EXPECT_EQ(Marked(), (std::vector<std::u16string>{u"alpha"}));

    WithKey(os::VK_SHIFT, [&] { ClickCell(4, 0); });  // alpha down to charlie
    EXPECT_EQ(grid.m_currentRow, rows[4]);
    EXPECT_EQ(Marked(), (std::vector<std::u16string>{u"alpha", u"echo", u"bravo", u"charlie"}));

    ClickCell(2, 2);  // a keep-marks column on a marked row: the marks stay
    EXPECT_EQ(grid.m_currentRow, rows[2]);
    EXPECT_EQ(Marked(), (std::vector<std::u16string>{u"alpha", u"echo", u"bravo", u"charlie"}));

    ClickCell(0, 1);  // a plain click clears the others
    EXPECT_EQ(Marked(), (std::vector<std::u16string>{u"delta"}));
    EXPECT_EQ(grid.m_currentColumn, 1);

    WithKey(os::VK_CONTROL, [&] { Press('A'); });
    EXPECT_EQ(Marked().size(), 5u);
    EXPECT_EQ(events.selections, (std::vector<CWvTRow*>{rows[1], rows[4], rows[2], rows[0]}));
}

TEST_F(GridTest, RightClicksReportTheCellOrNoRow) {
    ClickCell(2, 0);
    ClickCell(1, 1, os::input::Button::Right);
    os::headless::MouseMove(grid.m_list, 50, 180);
    os::headless::Click(grid.m_list, 50, 180, os::input::Button::Right);  // below the last row
    os::headless::PumpMessages();
    using Call = std::pair<CWvTRow*, int>;
    EXPECT_EQ(events.rightClicks, (std::vector<Call>{{rows[1], kSize}, {nullptr, 0}}));
    EXPECT_EQ(grid.m_currentRow, rows[1]);
    EXPECT_NE(os::SendMessage(grid.m_list, os::LVM_GETITEMSTATE, 1, os::LVIS_SELECTED), 0);
    EXPECT_EQ(events.clicks, (std::vector<Call>{{rows[2], kName}}));
}

TEST_F(GridTest, ReadOnlyRowsTakeNoClicksAndNoEdits) {
    rows[3]->m_readOnly = 1;
    events.startEditOnClick = true;
    ClickCell(3, 0);
    EXPECT_TRUE(events.clicks.empty());
    EXPECT_EQ(grid.m_currentRow, rows[3]);
    Press(os::VK_RETURN);
    EXPECT_FALSE(grid.IsEditing());

    ClickCell(2, 1);  // the click callback asks for the editor
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.m_editColumn, 1);
    EXPECT_EQ(EditText(), u"2");
}

TEST_F(GridTest, DoubleClickOpensTheEditorWhenTheOwnerAsks) {
    grid.SetCellDoubleClick([](CWvCtrlGrid*, CWvTRow* row, int32_t id, uint8_t* edit) {
        g_events->doubleClicks.push_back({row, id});
        *edit = 1;
    });
    rows[0]->m_readOnly = 1;
    const int y = kHeaderHeight + kRowHeight / 2;
    os::headless::DoubleClick(grid.m_list, 130, y);
    os::headless::PumpMessages();
    EXPECT_TRUE(events.doubleClicks.empty());
    EXPECT_FALSE(grid.IsEditing());

    os::headless::DoubleClick(grid.m_list, 130, y + kRowHeight);
    os::headless::PumpMessages();
    using Call = std::pair<CWvTRow*, int>;
    EXPECT_EQ(events.doubleClicks, (std::vector<Call>{{rows[1], kSize}}));
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.m_editItem, 1);
    EXPECT_EQ(grid.m_editColumn, 1);
    EXPECT_EQ(EditText(), u"50");
}

TEST_F(GridTest, EnterEditsTheCurrentCellAndSavesTheTypedText) {
    ClickCell(1, 0);
    Press(os::VK_RETURN);
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(os::GetDlgCtrlID(grid.m_edit), CWvCtrlGrid::kEditId);
    EXPECT_EQ(os::GetParent(grid.m_edit), grid.m_list);
    EXPECT_EQ(EditText(), u"alpha");
    os::DWORD start = 0, end = 0;
    os::SendMessage(grid.m_edit, os::EM_GETSEL, reinterpret_cast<os::WPARAM>(&start),
                    reinterpret_cast<os::LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(os::GetFocus(), grid.m_edit);

    Press('Z');
    EXPECT_EQ(EditText(), u"z");
    Press(os::VK_RETURN);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(rows[1]->name, u"z");
    EXPECT_EQ(grid.m_editItem, -1);
    EXPECT_EQ(os::GetFocus(), grid.m_list);

    Press(os::VK_RETURN);
    Press('Q');
    Press(os::VK_ESCAPE);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(rows[1]->name, u"z");
    EXPECT_EQ(rows[1]->edits.size(), 1u);
}

TEST_F(GridTest, ScrollingDiscardsTheEditWhileAClickOrTheFocusElsewhereKeepsIt) {
    CWvCtrlGrid shortGrid;
    Build(shortGrid, 60);  // two rows a page, so that the list can scroll
    os::headless::PumpMessages();
    shortGrid.SelectRow(rows[5]);
    shortGrid.StartEditAtCurrent();
    ASSERT_TRUE(shortGrid.IsEditing());
    Press('X');
    os::SendMessage(shortGrid.m_list, os::WM_VSCROLL, os::SB_LINEDOWN, 0);
    os::headless::AdvanceClock(99);
    os::headless::PumpMessages();
    EXPECT_TRUE(shortGrid.IsEditing());
    os::headless::AdvanceClock(1);
    os::headless::PumpMessages();
    EXPECT_FALSE(shortGrid.IsEditing());
    EXPECT_TRUE(rows[5]->edits.empty());

    shortGrid.StartEditAtCurrent();
    ASSERT_TRUE(shortGrid.IsEditing());
    Press('W');
    os::SetFocus(parent);
    os::headless::AdvanceClock(100);
    os::headless::PumpMessages();
    EXPECT_FALSE(shortGrid.IsEditing());
    EXPECT_EQ(rows[5]->name, u"w");

    // A click on another row ends the edit with the typed text too.
    ClickCell(1, 0);
    Press(os::VK_RETURN);
    ASSERT_TRUE(grid.IsEditing());
    Press('V');
    ClickCell(3, 0);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(rows[1]->name, u"v");
}

TEST_F(GridTest, DownSavesAndMovesToTheNextRowOnScreen) {
    ClickHeader(1);  // by size: charlie 1, echo 2, delta 4, bravo 30, alpha 50
    ClickCell(1, 0);  // echo
    ASSERT_EQ(grid.m_currentRow, rows[2]);
    Press(os::VK_RETURN);
    Press('Y');
    Press(os::VK_DOWN);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(rows[2]->name, u"y");
    EXPECT_EQ(grid.m_currentRow, rows[0]);  // delta, shown below echo
    EXPECT_EQ(grid.m_currentItem, 2);
    EXPECT_EQ(os::SendMessage(grid.m_list, os::LVM_GETNEXTITEM, static_cast<os::WPARAM>(-1), os::LVNI_SELECTED),
              2);

    Press(os::VK_RETURN);
    Press(os::VK_UP);
    EXPECT_EQ(grid.m_currentRow, rows[2]);
    EXPECT_EQ(os::SendMessage(grid.m_list, os::LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(GridTest, OneEditorAndOneHookForAllGrids) {
    CWvCtrlGrid other;
    Build(other);
    grid.SelectRow(rows[0]);
    grid.StartEditAtCurrent();
    other.SelectRow(rows[6]);
    other.StartEditAtCurrent();
    ASSERT_TRUE(grid.IsEditing());
    ASSERT_TRUE(other.IsEditing());

    // The first grid's editor has lost the focus and ends; the second keeps its keys.
    os::headless::AdvanceClock(100);
    os::headless::PumpMessages();
    EXPECT_FALSE(grid.IsEditing());
    ASSERT_TRUE(other.IsEditing());
    Press('K');
    Press(os::VK_RETURN);
    EXPECT_FALSE(other.IsEditing());
    EXPECT_EQ(rows[6]->name, u"k");
}

TEST_F(GridTest, ClearReportsThatNoRowIsCurrent) {
    grid.SelectRow(rows[2]);
    events.selections.clear();
    grid.Clear();
    EXPECT_EQ(events.selections, (std::vector<CWvTRow*>{nullptr}));
    EXPECT_EQ(grid.m_rowCount, 0);
    EXPECT_EQ(os::SendMessage(grid.m_list, os::LVM_GETITEMCOUNT, 0, 0), 0);
    grid.Clear();
    EXPECT_EQ(events.selections.size(), 1u);
    rows.clear();

    ItemRow stranger(u"x", 0);
    EXPECT_FALSE(grid.SelectRow(&stranger));
}

TEST_F(GridTest, ColumnLimitsAndKinds) {
    CWvCtrlGrid g;
    for (int i = 0; i < CWvCtrlGrid::kMaxColumns; ++i) ASSERT_TRUE(g.AddColumn(i, u"c", 10, 0, false));
    EXPECT_FALSE(g.AddColumn(100, u"c", 10, 0, false));
    EXPECT_EQ(g.GetColumn(100), nullptr);
    EXPECT_FALSE(g.SetCurrentColumn(100));

    CWvGridColumn c;
    EXPECT_EQ(c.m_width, 1);
    for (auto [kind, kept] : {std::pair{0x103u, 0x103u}, {0x4u, 0x103u}, {0x1FFu, 0x103u}, {0x1u, 0x1u}}) {
        c.SetKind(kind);
        EXPECT_EQ(c.m_kind, kept) << kind;
    }
    char16_t title[4];
    c.SetTitle(u"Linetype");
    c.GetTitle(title, 4);
    EXPECT_EQ(std::u16string(title), u"Lin");
}

TEST_F(GridTest, SortImagesMatchTheirPatterns) {
    const char* const ascending[8] = {"...g....", "...#....", "..g#g...", "..###...",
                                      ".g###g..", ".#####..", "g#####g.", "#######."};
    const char* const descending[8] = {"#######.", "g#####g.", ".#####..", ".g###g..",
                                       "..###...", "..g#g...", "...#....", "...g...."};
    const os::COLORREF face = os::GetSysColor(os::COLOR_BTNFACE);
    for (auto [image, rowsOf] : {std::pair{grid.m_ascendingImage, ascending}, {grid.m_descendingImage, descending}}) {
        const os::HDC dc = os::CreateCompatibleDC(nullptr);
        const os::HGDIOBJ old = dc->SelectObject(image);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const char c = rowsOf[y][x];
                EXPECT_EQ(dc->GetPixel(x, y), c == '#' ? os::RGB(0, 0, 0) : c == 'g' ? os::RGB(128, 128, 128) : face)
                    << x << ", " << y;
            }
        dc->SelectObject(old);
        os::DeleteDC(dc);
    }
}

TEST_F(GridTest, RowsAreDrawnCellByCell) {
    ClickCell(1, 1);  // alpha is current and selected, the size column current
    rows[3]->m_marked = 1;
    rows[4]->m_background = static_cast<int32_t>(os::RGB(0, 200, 0));
    os::DcRecording recording;
    os::SetRecorderForNewDcs(&recording);
    grid.Invalidate();
    os::headless::PumpMessages();
    os::SetRecorderForNewDcs(nullptr);

    // The rows are drawn off-screen: the calls of memory DCs.
    std::vector<const os::DcCall*> calls;
    for (const os::DcCall* c : recording.Of(os::DcOp::TextOut))
        if (!c->hwnd) calls.push_back(c);
    std::vector<std::u16string> texts;
    for (const os::DcCall* c : calls) texts.push_back(c->text);
    EXPECT_EQ(texts.size(), 15u);
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(std::vector<std::u16string>(texts.begin(), texts.begin() + 6),
              (std::vector<std::u16string>{u"delta", u"4", u"on", u"alpha", u"50", u"on"}));
    EXPECT_EQ(calls[0]->points[0].x, 2);
    EXPECT_EQ(calls[0]->points[0].y, 2);
    EXPECT_EQ(calls[1]->points[0].x, 156);  // right-aligned at the size column's right - 4
    EXPECT_EQ(calls[1]->textAlign & os::TA_RIGHT, os::TA_RIGHT);
    EXPECT_EQ(calls[3]->textColor, os::RGB(255, 255, 255));

    const os::HDC dc = os::GetDC(grid.m_list);
    const int y = [](int item) { return kHeaderHeight + item * kRowHeight; }(0);
    EXPECT_EQ(dc->GetPixel(50, y + 9), os::RGB(255, 255, 255));
    EXPECT_EQ(dc->GetPixel(99, y + 9), CWvCtrlGrid::kGridLine);
    EXPECT_EQ(dc->GetPixel(50, y + kRowHeight + 12), CWvCtrlGrid::kSelectedBackground);
    EXPECT_EQ(dc->GetPixel(101, y + kRowHeight + 1), os::RGB(255, 255, 255));  // the current cell's frame
    EXPECT_EQ(dc->GetPixel(50, y + 3 * kRowHeight + 9), CWvCtrlGrid::kMarkedBackground);
    EXPECT_EQ(dc->GetPixel(50, y + 4 * kRowHeight + 9), os::RGB(0, 200, 0));
    os::ReleaseDC(grid.m_list, dc);
}

}  // namespace
