// Rows as drawn (recorded calls), the layout with the description panel,
// both splitters, focus and the tool tip.

#include <algorithm>
#include <cstring>

#include "fixture.h"
#include "gdi/dc.h"
#include "gdi/recorder.h"

namespace pgtest {
namespace {

class DrawTest : public Grid {
protected:
    void TearDown() override {
        SetRecorderForNewDcs(nullptr);
        Grid::TearDown();
    }
    // Paints the shown list again with every DC recorded.
    void Repaint() {
        recording.Clear();
        SetRecorderForNewDcs(&recording);
        InvalidateRect(list, nullptr, true);
        UpdateWindow(list);
        SetRecorderForNewDcs(nullptr);
    }
    // The recorded calls inside one row's rectangle (20 pixels a row).
    std::vector<const DcCall*> InRow(DcOp op, int row) const {
        std::vector<const DcCall*> out;
        for (const DcCall* c : recording.Of(op)) {
            const int y = c->points.empty() ? c->rect.top : c->points.front().y;
            if (y >= row * 20 && y < row * 20 + 20) out.push_back(c);
        }
        return out;
    }
    std::vector<std::u16string> TextsInRow(int row) const {
        std::vector<std::u16string> out;
        for (const DcCall* c : InRow(DcOp::DrawText, row)) out.push_back(c->text);
        return out;
    }
    Rect ClientOf(HWND h) {
        Rect r;
        GetWindowRect(h, &r);
        Point p{r.left, r.top};
        ScreenToClient(grid, &p);
        return Rect{p.x, p.y, p.x + r.Width(), p.y + r.Height()};
    }
    DcRecording recording;
};

TEST_F(DrawTest, TheFirstRowSetsTheSplitterAndCategoriesShowPlusOrMinus) {
    AddText(u"Open", u"name", PGK_EDIT, u"beam");
    AddText(u"Shut", u"kept", PGK_EDIT, u"x");
    SendMessage(grid, PGM_EXPANDCATEGORIES, 0, reinterpret_cast<LPARAM>(u"Open\0"));
    EXPECT_EQ(Instance().splitterX, 0) << "nothing drawn yet";
    Repaint();
    EXPECT_EQ(Instance().splitterX, 150);
    SetWindowPos(grid, nullptr, 0, 0, 221, 300, SWP_NOMOVE | SWP_NOZORDER);
    Repaint();
    EXPECT_EQ(Instance().splitterX, 150) << "resizing keeps it";

    auto signLines = [&](int row) {
        int n = 0;
        for (const DcCall* c : InRow(DcOp::LineTo, row))
            if (c->pen.lopnColor == 0xCD0000) ++n;
        return n;
    };
    EXPECT_EQ(signLines(0), 1) << "expanded: minus";
    EXPECT_EQ(signLines(2), 2) << "collapsed: plus";
    ASSERT_EQ(TextsInRow(0), std::vector<std::u16string>{u"Open"});
    EXPECT_EQ(InRow(DcOp::DrawText, 0)[0]->font.lfWeight, 700) << "category names are bold";
    EXPECT_EQ(TextsInRow(1), (std::vector<std::u16string>{u"name", u"beam"}));
    const std::vector<const DcCall*> fills = InRow(DcOp::FillRect, 1);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0]->rect, (Rect{16, 20, 150, 40})) << "the label cell";
}

TEST_F(DrawTest, SwatchesFontPreviewsAndFlatCheckBoxes) {
    Add(u"A", u"colour", PGK_COLOR, RGB(200, 0, 0));
    Add(u"A", u"check", PGK_CHECK, 1);
    PropGridFontSpec big, tiny;
    big.font.lfHeight = -16;
    std::memcpy(big.font.lfFaceName, u"DejaVu Sans", 12 * sizeof(char16_t));
    big.color = RGB(0, 0, 255);
    tiny = big;
    tiny.font.lfHeight = 10;  // a cell height: -MulDiv(10, 72, 96) is below 1 point
    Add(u"A", u"big", PGK_FONT, reinterpret_cast<std::uintptr_t>(&big));
    Add(u"A", u"tiny", PGK_FONT, reinterpret_cast<std::uintptr_t>(&tiny));
    ExpandAll();
    Repaint();
    bool swatch = false;
    for (const DcCall* c : InRow(DcOp::FillRect, 1))
        swatch |= c->brush.lbColor == RGB(200, 0, 0) && c->rect == Rect{153, 23, 168, 38};
    EXPECT_TRUE(swatch) << "the colour box right of the splitter";
    ASSERT_EQ(InRow(DcOp::DrawFrameControl, 2).size(), 1u);
    EXPECT_TRUE(InRow(DcOp::DrawFrameControl, 2)[0]->flags & DFCS_CHECKED);
    EXPECT_EQ(TextsInRow(2), std::vector<std::u16string>{u"check"}) << "check boxes draw no value text";
    ASSERT_EQ(TextsInRow(3).size(), 2u);
    EXPECT_EQ(TextsInRow(3)[1], u"DejaVu Sans 12");
    EXPECT_EQ(InRow(DcOp::DrawText, 3)[1]->textColor, RGB(0, 0, 255));
    EXPECT_EQ(TextsInRow(4), std::vector<std::u16string>{u"tiny"}) << "no preview at 0 points or less";

    EXPECT_EQ(SendMessage(grid, PGM_FLATCHECKBOXES, 1, 0), 0);
    Repaint();
    std::vector<COLORREF> frames;
    for (const DcCall* c : InRow(DcOp::FrameRect, 2)) frames.push_back(c->brush.lbColor);
    EXPECT_EQ(frames, (std::vector<COLORREF>{GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW)}));
}

TEST_F(DrawTest, TheDescriptionPanelSitsBelowTheListAndItsSplitterMovesIt) {
    SetWindowPos(grid, nullptr, 0, 0, 321, 200, SWP_NOMOVE | SWP_NOZORDER);
    AddText(u"A", u"name", PGK_EDIT, u"beam");
    ExpandAll();
    SendMessage(grid, PGM_SHOWDESCRIPTION, 1, 0);
    const HWND panel = GetDlgItem(grid, 2002);
    ASSERT_TRUE(panel);
    EXPECT_EQ(ClientOf(list), (Rect{0, 0, 321, 150}));
    EXPECT_EQ(ClientOf(panel), (Rect{0, 152, 321, 200}));
    Select(0);
    EXPECT_EQ(GetWindowTextString(panel), u"name") << "the help text";
    headless::PumpMessages();
    HDC dc = GetDC(grid);
    EXPECT_EQ(dc->GetPixel(100, 150), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(dc->GetPixel(100, 151), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(grid, dc);

    headless::MouseDown(grid, 100, 151);
    headless::PumpMessages();
    EXPECT_EQ(GetCapture(), grid);
    Rect clip;
    GetClipCursor(&clip);
    EXPECT_EQ(clip.top, 10) << "the pointer is kept 10 pixels inside";
    headless::MouseMove(grid, 100, 120);
    headless::MouseUp(grid, 100, 100);
    headless::PumpMessages();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(ClientOf(panel), (Rect{0, 100, 321, 200}));
    EXPECT_EQ(ClientOf(list).bottom, 98);
    GetClipCursor(&clip);
    EXPECT_GT(clip.bottom, 200) << "freed";

    SendMessage(grid, PGM_SHOWDESCRIPTION, 0, 0);
    EXPECT_FALSE(GetDlgItem(grid, 2002));
    EXPECT_EQ(ClientOf(list), (Rect{0, 0, 321, 200}));
}

TEST_F(DrawTest, PressesNearTheColumnSplitterDragItAndKeepTheTypedText) {
    AddText(u"A", u"name", PGK_EDIT, u"beam");
    Add(u"A", u"colour", PGK_COLOR, RGB(1, 2, 3));
    ExpandAll();
    Repaint();
    ASSERT_EQ(Instance().splitterX, 150);

    headless::Click(list, 144, 25);  // 6 pixels left: a click on the row
    headless::PumpMessages();
    EXPECT_EQ(SendMessage(grid, LB_GETCURSEL, 0, 0), 0);
    const HWND edit = Editor(2003);
    ASSERT_TRUE(edit && IsWindowVisible(edit)) << "a click opens the editor";
    EXPECT_EQ(GetFocus(), edit);
    for (UINT vk : {UINT{'N'}, UINT{'E'}, UINT{'W'}}) headless::KeyPress(vk);
    headless::PumpMessages();
    EXPECT_TRUE(Changes().empty());

    headless::MouseDown(list, 145, 25);  // 5 pixels left: a drag
    headless::PumpMessages();
    EXPECT_EQ(GetCapture(), list);
    EXPECT_EQ(Stored(0), u"new") << "stored when the drag starts";
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_TRUE(Changes().empty()) << "no notification yet";
    headless::MouseMove(list, 180, 25);
    headless::MouseUp(list, 180, 25);
    headless::PumpMessages();
    EXPECT_EQ(Instance().splitterX, 180);
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(Changes().size(), 1u) << "committed on release";
    EXPECT_EQ(Changes()[0].value, u"new");

    Select(1);
    headless::KeyPress(VK_TAB);  // the colour's "..." button
    headless::PumpMessages();
    ASSERT_TRUE(Editor(2004));
    headless::MouseDown(list, 180, 45);
    headless::MouseUp(list, 200, 45);
    headless::PumpMessages();
    EXPECT_EQ(Stored(1), u"1,2,3") << "a drag leaves the colour as it was";
    EXPECT_EQ(Instance().splitterX, 200);
}

TEST_F(DrawTest, TheToolTipFollowsTheValueColumnOnly) {
    AddText(u"A", u"name", PGK_EDIT, u"a long beam name");
    AddText(u"A", u"other", PGK_EDIT, u"column");
    AddText(u"A", u"short", PGK_EDIT, u"col");
    ExpandAll();
    SendMessage(grid, PGM_SHOWTOOLTIPS, 1, 0);
    Repaint();
    auto tip = [&] {
        char16_t text[80] = {};
        TOOLINFO ti;
        ti.hwnd = list;
        ti.lpszText = text;
        SendMessage(Instance().toolTip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
        return std::u16string(text);
    };
    ASSERT_TRUE(Instance().toolTip);
    headless::MouseMove(list, 200, 25);
    headless::PumpMessages();
    EXPECT_EQ(tip(), u"a long beam name");
    headless::MouseMove(list, 60, 45);
    headless::PumpMessages();
    EXPECT_EQ(tip(), u"a long beam name") << "the label column leaves the tip";
    headless::MouseMove(list, 200, 45);
    headless::PumpMessages();
    EXPECT_EQ(tip(), u"column");
    headless::MouseMove(list, 200, 65);
    headless::PumpMessages();
    EXPECT_EQ(tip(), u"col") << "a text that begins the old one replaces it too";
    SendMessage(grid, PGM_SHOWTOOLTIPS, 0, 0);
    EXPECT_EQ(Instance().toolTip, nullptr);
}

TEST_F(DrawTest, FocusLeavingTheControlClearsHasFocusAndDisarmsAndAResizeTakesNoFocus) {
    Add(u"A", u"check", PGK_CHECK, 0);
    ExpandAll();
    Select(0);
    EXPECT_EQ(Instance().hasFocus, 1);
    EXPECT_TRUE(Instance().current->Armed()) << "selecting a check box by index arms it";
    SetFocus(owner);
    EXPECT_EQ(Instance().hasFocus, 0);
    EXPECT_FALSE(Instance().current->Armed());
    // A resize while another window has the keys leaves them there.
    MoveWindow(grid, 0, 0, 250, 280, true);
    EXPECT_EQ(GetFocus(), owner);
    Select(0);
    MoveWindow(grid, 0, 0, 321, 300, true);
    EXPECT_EQ(GetFocus(), list) << "the grid keeps the keys it had";
}

TEST_F(DrawTest, AScrollBarPressPutsTheEditorAwayAndTheNextCursorMessageBringsItBack) {
    for (int i = 0; i < 30; ++i) AddText(u"A", u"row", PGK_EDIT, u"v");
    ExpandAll();
    Repaint();
    Select(0);
    headless::KeyPress(VK_TAB);
    headless::PumpMessages();
    const HWND edit = Editor(2003);
    ASSERT_TRUE(edit && IsWindowVisible(edit));
    headless::MouseDown(list, 308, 150);  // the vertical scroll bar's track
    headless::MouseUp(list, 308, 150);
    headless::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(Instance().reposition, 1);
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0) << "the list scrolled";
    headless::MouseMove(list, 100, 100);
    headless::PumpMessages();
    EXPECT_EQ(Instance().reposition, 0);
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(GetFocus(), edit);
    Rect row, placed;
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    GetWindowRect(edit, &placed);
    Point top{placed.left, placed.top};
    ScreenToClient(list, &top);
    EXPECT_EQ(top.y, row.top + 1) << "on the selected row where it is now";
    EXPECT_EQ(top.x, 151);
}

TEST_F(DrawTest, ADragWhoseButtonUpWasLostEndsAtTheNextCursorMessageAndFreesThePointer) {
    AddText(u"A", u"name", PGK_EDIT, u"beam");
    ExpandAll();
    Repaint();
    Select(0);
    headless::MouseDown(list, 150, 25);
    headless::PumpMessages();
    ASSERT_EQ(Instance().dragging, 1);
    Rect clip;
    GetClipCursor(&clip);
    ASSERT_LT(clip.right - clip.left, 300) << "kept inside the list";
    ReleaseCapture();  // the button-up goes elsewhere
    headless::MouseMove(list, 100, 25);
    headless::PumpMessages();
    EXPECT_EQ(Instance().dragging, 0);
    GetClipCursor(&clip);
    EXPECT_GT(clip.right - clip.left, 300) << "the pointer is free again";
    EXPECT_TRUE(Editor(2003) && IsWindowVisible(Editor(2003))) << "Tab opened the editor";

    headless::MouseDown(list, 150, 25);
    headless::PumpMessages();
    DestroyWindow(grid);
    GetClipCursor(&clip);
    EXPECT_GT(clip.right - clip.left, 300) << "a grid destroyed while dragging frees the pointer";
}

}  // namespace
}  // namespace pgtest
