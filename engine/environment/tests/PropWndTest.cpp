// The property window over a CAD window with a real selection: the summary
// list, the rows, headings, divider and scrolling, the value painters and
// the in-place editors driven with the input a user would give.
#include <map>
#include <string>

#include "commands/tests/CommandTestSupport.h"
#include "base/CWvLangTable.h"
#include "database/aids/DrSelSettings.h"
#include "database/props/Color.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrTableType.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/shapes/DrDbMline.h"
#include "entities/text/DrDbText.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/RefKit.h"
#include "entities/shapes/DrDbPoint.h"
#include "database/entity/DrEntPropIds.h"
#include "environment/DrDefaultStrings.h"
#include "environment/panels/DrPropWnd.h"
#include "gdi/recorder.h"
#include "ui/msgbox.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// These tests put a property panel beside a CAD window, change the selection or send input, and
// compare the panel's rows, editors and pixels with the entities in the drawing. The fixture links
// panel and window both ways: the panel is attached to the window, and the window's frame points
// back to the panel. Helpers turn property ids into rows and rows into click positions, so tests
// do not depend on a fixed layout. Much of the work happens through posted messages, so a check
// usually follows a call that pumps them.
constexpr int kPanelWidth = 260;

class PropWndTest : public CommandTest {
protected:
    // The base fixture comes first because the panel needs its host and window. The frame's
    // pointer to the panel is set by hand, and the panel is placed 10 pixels to the right of the
    // drawing area.
    void SetUp() override {
        CommandTest::SetUp();
        SetDefaultStrings();
        RegisterPropWndHooks();
        prop = new DrPropWnd;
        ASSERT_TRUE(prop->Create(host));
        prop->Attach(window);
        DrWindowTestAccess::Frame(*window).propWnd = prop;
        prop->Resize(kWidth + 10, 0, kPanelWidth, 600);
        os::headless::PumpMessages();
    }
    void TearDown() override {
        // The frame must not keep a pointer to a deleted panel. The window is asked for first,
        // since a test may already have done away with it.
        if (DrWindow::IsValid(window)) DrWindowTestAccess::Frame(*window).propWnd = nullptr;
        delete prop;
        CommandTest::TearDown();
    }

    // The line runs from (x, 0) to (x + 10, 5), so its middle is (x + 5, 2.5); for x = 0 a click
    // at (5, 2.5) hits it.
    DrDbLine* Line(double x, int32_t color = kColorByLayer) {
        DrDbLine* l = AddLine(model, {x, 0}, {x + 10, 5});
        l->SetColor(color);
        l->Regen();
        return l;
    }
    // Adds to the selection and does not clear it: a call with one line followed by a call with
    // four entities leaves five selected. Tests that need a fresh selection clear it first.
    void Select(std::initializer_list<DrDbEntity*> entities) {
        for (DrDbEntity* e : entities) SelectEntity(*model, e, true);
        prop->Update(true);
        os::headless::PumpMessages();
    }
    // CB_GETLBTEXT is not told the buffer's size, so an entry has to fit in 128 characters with
    // its terminator. The buffer starts zeroed, so a failed read gives an empty string.
    std::u16string ListItem(int i) const {
        char16_t text[128] = {};
        os::SendMessage(prop->m_hGroupList, os::CB_GETLBTEXT, os::WPARAM(i), reinterpret_cast<os::LPARAM>(text));
        return text;
    }
    int ListCount() const { return int(os::SendMessage(prop->m_hGroupList, os::CB_GETCOUNT, 0, 0)); }
    // CB_SETCURSEL sends no notification of its own, so the change message a user's choice would
    // cause is sent to the panel by hand.
    void ChooseListItem(int i) {
        os::SendMessage(prop->m_hGroupList, os::CB_SETCURSEL, os::WPARAM(i), 0);
        os::SendMessage(prop->m_hWnd, os::WM_COMMAND, os::MAKEWPARAM(DrPropWnd::kGroupListId, os::CBN_SELCHANGE),
                        reinterpret_cast<os::LPARAM>(prop->m_hGroupList));
    }
    // Returns -1 when the selection shown has no such row, so callers check the result before they
    // use it as an index.
    int RowOf(int64_t id) const {
        for (int i = 0; i < prop->GetRowCount(); ++i)
            if (prop->GetRow(i).id == id) return i;
        return -1;
    }
    // Row tops are measured from the start of the content, so the scroll offset is taken off to
    // get a place in the grid. With top 200, scroll 50 and height 18 the middle is at 159.
    int RowY(int i) const { return prop->GetRow(i).top - prop->m_nScroll + prop->m_nRowHeight / 2; }
    // A click on a row's value cell.
    void ClickValue(int i) {
        os::headless::Click(prop->m_hGrid, prop->m_nValueX + 20, RowY(i));
        os::headless::PumpMessages();
    }
    // Reads the property from the selection itself and not from the panel's rows, so a test can
    // tell whether the two agree. The buffer is cut at its first zero on return.
    std::u16string Value(int64_t id) {
        std::u16string text(8000, u'\0');
        window->SelectionProps().GetSelectionPropText(prop->GetShownType(), uint32_t(id), text.data());
        return text.c_str();
    }
    os::COLORREF GridPixel(int x, int y) const {
        os::HDC dc = os::GetDC(prop->m_hGrid);
        const os::COLORREF c = dc->GetPixel(x, y);
        os::ReleaseDC(prop->m_hGrid, dc);
        return c;
    }

    // Owned by the fixture. A test that deletes the panel itself has to set this to null, since
    // TearDown deletes it again.
    DrPropWnd* prop = nullptr;
};

}  // namespace

TEST_F(PropWndTest, TheListSummarisesTheSelectionAndTheGridShowsItsRows) {
    // Nothing selected: the drawing's rows.
    prop->Update(true);
    ASSERT_EQ(ListCount(), 1);
    EXPECT_EQ(ListItem(0), u"No selection");
    // Type 0 stands for the drawing's own rows, which the panel shows when nothing is selected.
    EXPECT_EQ(prop->GetShownType(), 0);
    EXPECT_EQ(prop->GetRowCount(), 36);

    // One line: its class name alone, the 16 common rows then its own.
    DrDbLine* a = Line(0);
    Select({a});
    ASSERT_EQ(ListCount(), 1);
    EXPECT_EQ(ListItem(0), a->GetTypeName());
    EXPECT_EQ(prop->GetShownType(), a->GetType());
    EXPECT_EQ(prop->GetRowCount(), 16 + a->GetPropCount());

    // Three lines and two circles: all of them first, then a group per type.
    DrDbLine* b = Line(20, int32_t(0x80000001u));
    DrDbLine* c = Line(40);
    DrDbCircle* d = AddCircle(model, {100, 100}, 10);
    DrDbCircle* e = AddCircle(model, {150, 100}, 10);
    // The first line is still selected, which makes three lines and two circles. One line has a
    // colour of its own while the others are by layer, so the colour row has no single value.
    Select({b, c, d, e});
    ASSERT_EQ(ListCount(), 3);
    EXPECT_EQ(ListItem(0), u"All (5)");
    EXPECT_EQ(ListItem(1), std::u16string(a->GetTypeName()) + u" (3)");
    EXPECT_EQ(ListItem(2), std::u16string(d->GetTypeName()) + u" (2)");
    EXPECT_EQ(prop->GetShownType(), DrPropWnd::kAllTypes);
    // Only the 16 rows common to all entities remain when several types are shown together.
    EXPECT_EQ(prop->GetRowCount(), 16);
    const int color = RowOf(5003);
    ASSERT_GE(color, 0);
    EXPECT_EQ(prop->GetRow(color).valueText, u"*VARIES*");
    EXPECT_TRUE(prop->GetRow(color).varies);

    ChooseListItem(2);
    EXPECT_EQ(prop->GetShownType(), d->GetType());
    EXPECT_EQ(prop->GetRowCount(), d->GetPropCountAll());
    // Both circles are by layer, so within their group the colour agrees again.
    EXPECT_FALSE(prop->GetRow(RowOf(5003)).varies);

    // A window without a drawing: no rows, the list disabled.
    window->SetBlock(nullptr, false);
    // The refresh has to cope with a window whose block has been taken away.
    prop->Update(true);
    EXPECT_EQ(prop->GetRowCount(), 0);
    EXPECT_FALSE(os::IsWindowEnabled(prop->m_hGroupList));
}

TEST_F(PropWndTest, ThePanelFollowsPicksEscapeAndSelectionsMadeElsewhere) {
    DrDbLine* a = Line(0);
    DrDbCircle* c = AddCircle(model, {100, 100}, 10);
    prop->Update(true);
    ASSERT_EQ(ListItem(0), u"No selection");
    // Moves the pointer to the place before clicking, as a real mouse would, and pumps so that the
    // panel has heard of the new selection.
    const auto pick = [this](double x, double y) {
        const os::Point p = PixelOf(x, y);
        os::headless::MouseMove(window->Frame().hwnd, p.x, p.y);
        os::headless::Click(window->Frame().hwnd, p.x, p.y);
        os::headless::PumpMessages();
    };

    // A click on the line: the line's rows.
    pick(5, 2.5);
    ASSERT_TRUE(a->IsSelected());
    EXPECT_EQ(ListItem(0), a->GetTypeName());
    EXPECT_EQ(prop->GetShownType(), a->GetType());

    // Escape: the drawing's rows again, not an empty page of the line's.
    os::headless::KeyPress(os::VK_ESCAPE);
    os::headless::PumpMessages();
    EXPECT_EQ(ListItem(0), u"No selection");
    EXPECT_EQ(prop->GetShownType(), 0);
    EXPECT_EQ(prop->GetRowCount(), 36);

    // Ctrl+A selects both: the summary of both.
    os::headless::KeyDown(os::VK_CONTROL);
    os::headless::KeyPress('A');
    os::headless::KeyUp(os::VK_CONTROL);
    os::headless::PumpMessages();
    EXPECT_EQ(ListItem(0), u"All (2)");

    // A selection changed without telling the panel: its next refresh
    // rebuilds the summary.
    SelectEntity(*model, a, false);
    // Even without the forced rebuild that true asks for, the panel notices that the selection
    // differs from what it last showed. One circle is left, so its name stands alone without a
    // count.
    prop->Update(false);
    EXPECT_EQ(ListCount(), 1);
    EXPECT_EQ(ListItem(0), c->GetTypeName());
}

TEST_F(PropWndTest, ChevronsCollapseHeadingsButTheFirstAndTheDividerStaysWithinItsLimits) {
    // A line's headings have index 0: its chevrons do nothing.
    Select({Line(0)});
    // The chevrons lie in the grid's last 20 pixels (the grid narrows while
    // the scroll bar shows).
    auto chevronX = [this] { return prop->m_gridWidth - 10; };
    const int lineHeight = prop->m_nContentHeight;
    for (int i = 0; i < prop->GetRowCount(); ++i) {
        if (prop->GetRow(i).IsValueRow()) continue;
        // Collapsing is recorded by heading index, and index 0 is the one that cannot be
        // collapsed; the content height must therefore stay the same after these clicks.
        ASSERT_EQ(prop->GetRow(i).headingIndex, 0);
        os::headless::Click(prop->m_hGrid, chevronX(), RowY(i));
        os::headless::PumpMessages();
    }
    EXPECT_EQ(prop->m_nContentHeight, lineHeight);

    // The drawing's rows: collapsing the first heading moves the others up
    // by the rows it hides, and a second click brings them back.
    window->ClearSelection(0);
    prop->Update(true);
    std::vector<int> headings;
    for (int i = 0; i < prop->GetRowCount(); ++i)
        if (!prop->GetRow(i).IsValueRow()) headings.push_back(i);
    ASSERT_GE(headings.size(), 2u);
    const int first = headings[0], second = headings[1];
    ASSERT_NE(prop->GetRow(first).headingIndex, 0);
    const int secondTop = prop->GetRow(second).top;
    // The rows strictly between the two headings: with headings at rows 0 and 9, 9 - 0 - 1 = 8
    // rows are hidden and the second heading moves up by eight row heights.
    const int hidden = second - first - 1;
    os::headless::Click(prop->m_hGrid, chevronX(), RowY(first));
    os::headless::PumpMessages();
    EXPECT_TRUE(prop->m_collapsed[prop->GetRow(first).headingIndex]);
    EXPECT_EQ(prop->GetRow(second).top, secondTop - hidden * prop->m_nRowHeight);
    // A click on a hidden row's place now lands on the next heading's rows.
    os::headless::Click(prop->m_hGrid, chevronX(), RowY(first));
    os::headless::PumpMessages();
    // The first heading itself did not move, so the same position opens it again.
    EXPECT_FALSE(prop->m_collapsed[prop->GetRow(first).headingIndex]);
    EXPECT_EQ(prop->GetRow(second).top, secondTop);

    // The divider follows the pointer only strictly between 20 % and 80 %.
    const int y = RowY(1);
    const int w = prop->m_gridWidth;
    // The drag starts only from the divider, so the pointer is first moved over it, at half the
    // width, and the hover flag is checked before the button goes down.
    os::headless::MouseMove(prop->m_hGrid, int(0.5 * w), y);
    os::headless::PumpMessages();
    ASSERT_TRUE(prop->m_bOverDivider);
    os::headless::MouseDown(prop->m_hGrid, int(0.5 * w), y);
    os::headless::MouseMove(prop->m_hGrid, int(0.7 * w), y);
    os::headless::PumpMessages();
    const double kept = prop->GetDivider();
    EXPECT_NEAR(kept, 0.7, 0.01);
    os::headless::MouseMove(prop->m_hGrid, w - 2, y);
    os::headless::PumpMessages();
    // A position past the limit is ignored and not clamped: at w - 2 the divider stays near 0.7
    // and does not jump to 0.8. The same holds below for 0.1.
    EXPECT_EQ(prop->GetDivider(), kept);
    os::headless::MouseMove(prop->m_hGrid, int(0.1 * w), y);
    os::headless::MouseUp(prop->m_hGrid, int(0.1 * w), y);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetDivider(), kept);
    // The limits are exclusive, so exactly 0.8 is refused too, and a direct call follows the same
    // rule as a drag.
    prop->SetDivider(0.8);
    EXPECT_EQ(prop->GetDivider(), kept);
}

TEST_F(PropWndTest, PagingDownNeverLeavesMoreThanThreePixelsBelowTheLastRow) {
    Select({Line(0)});
    // A height of 160 is too small for a line's rows, which brings up the scroll bar that the
    // paging needs.
    prop->Resize(kWidth + 10, 0, kPanelWidth, 160);
    ASSERT_TRUE(prop->m_bScrollBar);
    for (int i = 0; i < 40; ++i) {
        os::SendMessage(prop->m_hWnd, os::WM_VSCROLL, os::SB_PAGEDOWN, reinterpret_cast<os::LPARAM>(prop->m_hScrollBar));
        // The content left below the scroll offset is taken from the grid's height, which gives
        // the blank space under the last row. With grid 120, content 400 and scroll 283 that is
        // 120 - 117 = 3, the most allowed.
        EXPECT_LE(prop->m_gridHeight - (prop->m_nContentHeight - prop->m_nScroll), 3);
    }
    for (int i = 0; i < 60; ++i)
        os::SendMessage(prop->m_hWnd, os::WM_VSCROLL, os::SB_LINEUP, reinterpret_cast<os::LPARAM>(prop->m_hScrollBar));
    EXPECT_EQ(prop->m_nScroll, 0);
}

TEST_F(PropWndTest, ChoiceRowsStepThroughTheirTextsOnASecondClick) {
    struct Case {
        DrDbEntity* entity;
        int64_t id;
        bool threeTexts;
    };
    // Two kinds of choice row are covered: one that switches between two texts and one that goes
    // round three.
    DrDbCircle* circle = AddCircle(model, {100, 100}, 10);
    auto* mline = new DrDbMline(model, 0);
    model->AppendEntity(mline);
    const Case cases[] = {{circle, kEntPropFilled, false}, {mline, 5352, true}};
    for (const Case& c : cases) {
        window->ClearSelection(0);
        Select({c.entity});
        const int row = RowOf(c.id);
        ASSERT_GE(row, 0) << c.id;
        ASSERT_EQ(prop->GetRow(row).kind, 8);
        ClickValue(row);  // makes the row current
        const int64_t first = prop->GetRow(row).value;
        const int64_t cycle = c.threeTexts ? 3 : 2;
        for (int64_t step = 1; step <= cycle; ++step) {
            ClickValue(row);
            // The value goes up by one and wraps: a row with three texts that starts at 2 passes
            // through 0 and 1 and is back at 2 after the third click.
            EXPECT_EQ(prop->GetRow(row).value, (first + step) % cycle) << c.id;
        }
        // These rows change their value directly, so no editor may be left open.
        EXPECT_EQ(prop->GetEditor(), nullptr);
    }
}

TEST_F(PropWndTest, ListValuesShowTheirNamesByTable) {
    struct Case {
        int64_t id;
        int64_t value;
        const char16_t* text;
    };
    // A null text means that the value is not in the row's table and nothing is drawn. The id 5210
    // falls back differently: -1 and 0 have names, while another number such as 7 is shown as it
    // is.
    const Case cases[] = {
        {5301, 99, u"Fit spline"},   {5301, 3, nullptr},         {4804, 8, u"Microinches"},
        {4804, 21, nullptr},         {5380, 1, u"PROP_RECT_S_LT"}, {5773, 2, u"Quartile (23%)"},
        {5210, -1, u"Adaptive"},     {5210, 0, u"Default"},      {5210, 7, u"7"},
        {3735, 11, u"Aligned"},      {3735, 9, nullptr},         {5105, 3, u"X through the point"},
        {5580, 4, u"Right Top corner"}, {3055, 12345, u"NONE"},  {3061, 6, u"QR-code"},
    };
    for (const Case& c : cases) {
        DrPropRow row;
        row.id = c.id;
        row.kind = 2;
        // The recorder keeps the drawing calls, so the text can be compared without reading
        // pixels. It is detached before the context is deleted.
        os::DcRecording recorder;
        os::HDC dc = os::CreateCompatibleDC(nullptr);
        dc->SetRecorder(&recorder);
        prop->PaintListValue(row, c.value, dc, {0, 0, 150, 18}, false, false);
        dc->SetRecorder(nullptr);
        os::DeleteDC(dc);
        const auto texts = recorder.Of(os::DcOp::TextOut);
        if (!c.text) {
            EXPECT_TRUE(texts.empty()) << c.id << " " << c.value;
        } else {
            ASSERT_EQ(texts.size(), 1u) << c.id << " " << c.value;
            EXPECT_EQ(texts[0]->text, c.text);
        }
    }
}

TEST_F(PropWndTest, TheColourChooserEntryShowsItsPictureAndPostsTheColourCommand) {
    DrPropRow row;
    row.id = 5003;
    os::HDC dc = os::CreateCompatibleDC(nullptr);
    // The recorder sees the text but not the colours, so this painting also goes to a real bitmap.
    os::HBITMAP bitmap = os::CreateCompatibleBitmap(dc, 150, 18);
    os::HGDIOBJ old = dc->SelectObject(bitmap);
    os::DcRecording recorder;
    dc->SetRecorder(&recorder);
    prop->PaintListValue(row, -100762, dc, {0, 0, 150, 18}, false, true);
    dc->SetRecorder(nullptr);
    const auto texts = recorder.Of(os::DcOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, u"Select Color...");
    // The picture is 9 pixels high and centred in 18, so it starts at (18 - 9) / 2 = 4; the pixel
    // read is (3, 5), one in from its corner.
    EXPECT_EQ(dc->GetPixel(2 + 1, (18 - 9) / 2 + 1), os::RGB(200, 0, 0));  // the picture's red quarter
    dc->SelectObject(old);
    os::DeleteObject(bitmap);
    os::DeleteDC(dc);

    // Picking the entry from a line's colour list.
    Select({Line(0)});
    const int colour = RowOf(5003);
    ASSERT_GE(colour, 0);
    ClickValue(colour);
    const os::HWND list = prop->GetEditor();
    ASSERT_TRUE(list);
    // The entry is looked for by its item data, so the test holds wherever in the list it stands.
    int entry = -1;
    const int count = int(os::SendMessage(list, os::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (int64_t(os::SendMessage(list, os::CB_GETITEMDATA, os::WPARAM(i), 0)) == -100762) entry = i;
    ASSERT_GE(entry, 0);
    os::SendMessage(list, os::CB_SETCURSEL, os::WPARAM(entry), 0);
    // The drop list reports to the grid and not to the panel, unlike the list of groups.
    os::SendMessage(prop->m_hGrid, os::WM_COMMAND, os::MAKEWPARAM(DrPropWnd::kDropListId, os::CBN_SELCHANGE),
                    reinterpret_cast<os::LPARAM>(list));
    EXPECT_EQ(prop->GetEditor(), nullptr);
    os::Msg m;
    // The command is posted to the drawing window, so it is taken from the queue here before
    // pumping could deliver it.
    ASSERT_TRUE(os::PeekMessage(&m, window->Frame().hwnd, os::WM_COMMAND, os::WM_COMMAND, os::PM_REMOVE));
    EXPECT_EQ(os::LOWORD(m.wParam), 32201);
    os::headless::PumpMessages();
    EXPECT_FALSE(os::IsWindow(list));
}

TEST_F(PropWndTest, AListRowShowsItsChoicesAtOnceAndKeepsItsKeysAfterAPick) {
    DrDbLine* a = Line(0);
    Select({a});
    const int32_t start = a->GetColor();
    const int colour = RowOf(kEntPropColor);
    ASSERT_GE(colour, 0);
    // Used for each fresh opening: one click on the value both creates the editor and drops its
    // list.
    const auto open = [&] {
        ClickValue(colour);
        ASSERT_TRUE(prop->GetEditor());
        EXPECT_EQ(os::SendMessage(prop->GetEditor(), os::CB_GETDROPPEDSTATE, 0, 0), 1);
    };

    // Down moves in the shown list, Enter picks there.
    open();
    // Remembers where the list starts, so the expected choices are the entries one and two places
    // further down, whatever colours they hold.
    const os::LRESULT shown = os::SendMessage(prop->GetEditor(), os::CB_GETCURSEL, 0, 0);
    const auto next = os::SendMessage(prop->GetEditor(), os::CB_GETITEMDATA, os::WPARAM(shown + 1), 0);
    os::headless::KeyPress(os::VK_DOWN);
    os::headless::PumpMessages();
    ASSERT_TRUE(prop->GetEditor()) << "Down moves in the list and does not close the editor";
    // Down in a dropped list only moves the highlight; the entity changes when Enter picks.
    EXPECT_EQ(a->GetColor(), start);
    os::headless::KeyPress(os::VK_RETURN);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetRow(colour).value, int64_t(next));
    EXPECT_NE(a->GetColor(), start);

    // The list closed on the pick keeps the keys: Down picks the next choice
    // and moves nothing in the drawing; Enter ends it, the focus on the grid.
    const os::HWND list = prop->GetEditor();
    ASSERT_TRUE(list) << "the list stays after a pick";
    EXPECT_EQ(os::SendMessage(list, os::CB_GETDROPPEDSTATE, 0, 0), 0);
    EXPECT_EQ(os::GetFocus(), list);
    const auto after = os::SendMessage(list, os::CB_GETITEMDATA, os::WPARAM(shown + 2), 0);
    // An arrow key that got through to the drawing could move the line, so its end point is
    // compared before and after.
    const double y1 = a->y1;
    os::headless::KeyPress(os::VK_DOWN);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetEditor(), list);
    // With the list closed, Down applies the next choice at once and needs no Enter.
    EXPECT_EQ(prop->GetRow(colour).value, int64_t(after));
    EXPECT_EQ(prop->GetCurrentRow(), colour);
    EXPECT_EQ(a->y1, y1);
    os::headless::KeyPress(os::VK_RETURN);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetEditor(), nullptr);
    EXPECT_EQ(os::GetFocus(), prop->m_hGrid);

    // Escape closes the editor unchanged; the focus stays with the grid, so a
    // further Down moves its current row and never reaches the drawing.
    const int32_t picked = a->GetColor();
    open();
    os::headless::KeyPress(os::VK_ESCAPE);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetEditor(), nullptr);
    EXPECT_EQ(a->GetColor(), picked);
    EXPECT_EQ(os::GetFocus(), prop->m_hGrid);
    const double before = a->y1;
    os::headless::KeyPress(os::VK_DOWN);
    os::headless::PumpMessages();
    EXPECT_EQ(a->y1, before);
    // The same key now moves the grid's current row. The exact row is left open, since rows that
    // cannot be edited may lie between.
    EXPECT_GT(prop->GetCurrentRow(), colour);
    // The next Escape hands the keys back to the drawing.
    os::headless::KeyPress(os::VK_ESCAPE);
    os::headless::PumpMessages();
    EXPECT_EQ(os::GetFocus(), window->Frame().hwnd);
}

TEST_F(PropWndTest, EscapeAfterAListPickGivesTheDrawingItsKeys) {
    DrDbLine* a = Line(0);
    Select({a});
    const int colour = RowOf(kEntPropColor);
    ASSERT_GE(colour, 0);
    // Leaves the editor in the state the cases below start from: a choice has been made, the list
    // is closed, and the editor is still there.
    const auto pick = [&] {
        ClickValue(colour);
        ASSERT_TRUE(prop->GetEditor());
        os::headless::KeyPress(os::VK_DOWN);
        os::headless::KeyPress(os::VK_RETURN);
        os::headless::PumpMessages();
        ASSERT_TRUE(prop->GetEditor());
        ASSERT_EQ(os::SendMessage(prop->GetEditor(), os::CB_GETDROPPEDSTATE, 0, 0), 0);
    };

    // Escape after the pick ends the list with its choice kept and gives
    // the focus to the drawing, whose next Escape clears the selection.
    pick();
    const int32_t picked = a->GetColor();
    os::headless::KeyPress(os::VK_ESCAPE);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetEditor(), nullptr);
    EXPECT_EQ(a->GetColor(), picked);
    EXPECT_EQ(os::GetFocus(), window->Frame().hwnd);
    // The first Escape only ends the editor; the selection is cleared by the second, which reaches
    // the drawing.
    EXPECT_EQ(model->GetSelSet().GetCount(), 1);
    os::headless::KeyPress(os::VK_ESCAPE);
    os::headless::PumpMessages();
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);

    // A pick by a click in the list, the pointer then over the drawing: the
    // first Escape ends the list and the drawing has the keys.
    Select({a});
    ClickValue(colour);
    // The dropped list holds the mouse capture, which is how the test gets its window, separate
    // from the combo box itself.
    const os::HWND dropped = os::GetCapture();
    ASSERT_TRUE(dropped) << "the list dropped";
    const int height = int(os::SendMessage(prop->GetEditor(), os::CB_GETITEMHEIGHT, 0, 0));
    // Clicks the middle of the fifth visible entry: with entries 16 high, y = 4 * 16 + 8 = 72.
    os::headless::Click(dropped, 5, 4 * height + height / 2);
    os::headless::PumpMessages();
    ASSERT_TRUE(prop->GetEditor());
    ASSERT_EQ(os::SendMessage(prop->GetEditor(), os::CB_GETDROPPEDSTATE, 0, 0), 0) << "the click picked";
    EXPECT_NE(a->GetColor(), picked);
    const os::Point over = PixelOf(20, 20);
    // Moving the pointer over the drawing must not take the keys from the list, so the next Escape
    // still goes to the editor.
    os::headless::MouseMove(window->Frame().hwnd, over.x, over.y);
    os::headless::KeyPress(os::VK_ESCAPE);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetEditor(), nullptr);
    EXPECT_EQ(os::GetFocus(), window->Frame().hwnd);
    EXPECT_EQ(model->GetSelSet().GetCount(), 1);

    // The drawing clicked while the list stays: its first Escape is its own.
    pick();
    // Here the focus has left the list, so a single Escape clears the selection; it is not used up
    // on the editor.
    os::SetFocus(window->Frame().hwnd);
    os::headless::KeyPress(os::VK_ESCAPE);
    os::headless::PumpMessages();
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
}

TEST_F(PropWndTest, ByLayerShowsTheColourOfTheEntitysLayer) {
    auto& layers = *static_cast<DrDbLayerTable*>(drawing.GetTable(kTableLayer));
    DrDbLayer* red = layers.AddLayer(u"Red", int32_t(0x80000001u), nullptr, -3);
    DrDbLine* a = Line(0);
    a->SetLayer(red);
    Select({a});
    const int colour = RowOf(kEntPropColor);
    ASSERT_GE(colour, 0);
    os::HDC dc = os::CreateCompatibleDC(nullptr);
    os::HBITMAP bitmap = os::CreateCompatibleBitmap(dc, 150, 18);
    os::HGDIOBJ old = dc->SelectObject(bitmap);
    // The value says only that the colour is by layer, so the swatch has to get its colour from
    // the entity's layer. That layer was given index 1, and palette entry 1 is expected.
    prop->PaintListValue(prop->GetRow(colour), prop->GetRow(colour).value, dc, {0, 0, 150, 18}, false, false);
    EXPECT_EQ(dc->GetPixel(2 + 5, 18 / 2), os::COLORREF(GetPaletteEntry(1)));
    dc->SelectObject(old);
    os::DeleteObject(bitmap);
    os::DeleteDC(dc);
}

TEST_F(PropWndTest, TheEditBoxAppliesOnDownAndMovesOnWithoutOpeningTheNextEditor) {
    DrDbLine* a = Line(0);
    Select({a});
    const int scale = RowOf(kEntPropLtScale);
    ASSERT_GE(scale, 0);
    ClickValue(scale);
    ASSERT_TRUE(prop->GetEditor());
    // Sets the text without typing it; nothing is applied until a key leaves the box.
    os::SetWindowText(prop->GetEditor(), u"2.5");
    os::headless::KeyPress(os::VK_DOWN);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetEditor(), nullptr);
    // The expected row is the next one below that holds a value and can be edited, so headings and
    // read-only rows are passed over.
    EXPECT_EQ(prop->GetCurrentRow(), [&] {
        for (int i = scale + 1; i < prop->GetRowCount(); ++i)
            if (prop->GetRow(i).IsValueRow() && !prop->GetRow(i).readOnly) return i;
        return -1;
    }());
    // The row's stored text must match a fresh read from the selection, which shows that the panel
    // refreshed after the edit.
    EXPECT_EQ(Value(kEntPropLtScale), prop->GetRow(scale).valueText);
    EXPECT_FLOAT_EQ(a->GetLinetypeScale(), 2.5f);

    // Escape closes without applying.
    ClickValue(scale);
    ASSERT_TRUE(prop->GetEditor());
    os::SetWindowText(prop->GetEditor(), u"7");
    os::headless::KeyPress(os::VK_ESCAPE);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetEditor(), nullptr);
    EXPECT_FLOAT_EQ(a->GetLinetypeScale(), 2.5f);
}

TEST_F(PropWndTest, ALongTextEditedInPlaceArrivesWhole) {
    auto* attdef = new DrDbAttdef(model, 0);
    model->AppendEntity(attdef);
    Select({attdef});
    const int value = RowOf(3733);
    ASSERT_GE(value, 0);
    ClickValue(value);
    ASSERT_TRUE(prop->GetEditor());
    // Longer than the definition's limit, yet within the 8000 characters that the tests use as the
    // size of a property text.
    const std::u16string typed(5000, u'q');
    os::SetWindowText(prop->GetEditor(), typed.c_str());
    os::headless::KeyPress(os::VK_RETURN);
    os::headless::PumpMessages();
    EXPECT_EQ(prop->GetEditor(), nullptr);
    // The definition keeps what its own limit allows, far beyond one line.
    EXPECT_EQ(attdef->GetDefaultValue().size(), kAttribTextMax);
    // Together with the size check this shows that the text was cut at its end and that nothing
    // else got into it.
    EXPECT_TRUE(typed.starts_with(attdef->GetDefaultValue()));
}

TEST_F(PropWndTest, HeadingsTheCurrentRowAndReadOnlyCellsHaveTheirColours) {
    Select({Line(0)});
    const int id = RowOf(kEntPropId);  // read-only
    const int scale = RowOf(kEntPropLtScale);
    ASSERT_TRUE(prop->GetRow(id).readOnly);
    ClickValue(scale);
    os::SendMessage(prop->GetEditor(), os::WM_KEYDOWN, os::VK_ESCAPE, 0);
    // An open editor would lie over the value cell, so it has to be closed before the pixels are
    // read.
    prop->CloseEditor(false);
    os::headless::PumpMessages();
    const int heading = prop->GetRow(0).top - prop->m_nScroll;
    EXPECT_EQ(GridPixel(prop->m_gridWidth / 2, heading + 5), os::RGB(128, 128, 150));
    // Read on the top edge of the current row, where its highlight lies; the value cell itself
    // stays white, as the last check shows.
    EXPECT_EQ(GridPixel(prop->m_gridWidth / 2, prop->GetRow(scale).top - prop->m_nScroll), os::RGB(10, 36, 106));
    EXPECT_EQ(GridPixel(prop->m_gridWidth - 8, RowY(id)), os::RGB(237, 236, 234));
    EXPECT_EQ(GridPixel(prop->m_gridWidth - 8, RowY(scale) + 100 * 0), os::RGB(255, 255, 255));
}

TEST_F(PropWndTest, DeletingTheObjectTakesItsWindowsWithIt) {
    // The handles are copied because the members holding them go with the object.
    const os::HWND panel = prop->m_hWnd, grid = prop->m_hGrid;
    Select({Line(0)});
    ClickValue(RowOf(kEntPropLtScale));
    ASSERT_TRUE(prop->GetEditor());
    // Clears the frame's pointer as TearDown would, since the panel is deleted early, with its
    // editor still open.
    DrWindowTestAccess::Frame(*window).propWnd = nullptr;
    delete prop;
    EXPECT_FALSE(os::IsWindow(panel));
    EXPECT_FALSE(os::IsWindow(grid));
    // TearDown deletes this pointer again, which does nothing for null.
    prop = nullptr;
    // A key after the editor went reaches no hook of the freed object.
    os::headless::KeyPress(os::VK_RETURN);
    os::headless::PumpMessages();
}

TEST_F(PropWndTest, RightClicksAndToolButtonsRunTheirCommands) {
    std::map<int32_t, TestCmd*> commands;
    for (int32_t id : {501, 503, 505, 104, 105}) {
        // In place of the window's own plain command.
        std::erase_if(DrWindowTestAccess::Commands(*window).list,
                      [id](const auto& c) { return c->GetCommandId() == id; });
        commands[id] = new TestCmd(window, id, u"CMD_TEST", false);
        window->AddCommand(commands[id]);
    }
    Select({Line(0)});
    // A right click on one of these rows starts the command that belongs to its property; the
    // counters of the test commands show that each started exactly once.
    for (auto [row, command] : {std::pair{kEntPropLayer, 501}, {kEntPropLinetype, 505}, {kEntPropColor, 503}}) {
        const int i = RowOf(row);
        ASSERT_GE(i, 0) << row;
        os::headless::Click(prop->m_hGrid, prop->m_nValueX + 20, RowY(i), os::input::Button::Right);
        os::headless::PumpMessages();
        EXPECT_EQ(commands[command]->starts, 1) << row;
    }

    // The tool buttons on the panel's top row.
    auto press = [this](int k) {
        // The middle of button k, counted from 0, with 4 pixels between buttons: for a size of 20,
        // button 2 is at 2 * 24 + 10 = 58 from the first button's left edge.
        const int x = prop->m_nButtonsX + k * (prop->m_nButtonSize + 4) + prop->m_nButtonSize / 2;
        os::headless::Click(prop->m_hWnd, x, 5 + prop->m_nButtonSize / 2);
        os::headless::PumpMessages();
    };
    // Button 0 switches a global setting instead of running a command. It is pressed twice, which
    // also restores the setting for later tests.
    const bool pickAdd = SelSettings().pickAdd;
    press(0);
    EXPECT_NE(SelSettings().pickAdd, pickAdd);
    press(0);
    EXPECT_EQ(SelSettings().pickAdd, pickAdd);
    press(1);
    press(2);
    EXPECT_EQ(commands[104]->starts, 1);
    EXPECT_EQ(commands[105]->starts, 1);
    // Hovering another button names it in the tip.
    os::headless::MouseMove(prop->m_hWnd, prop->m_nButtonsX + prop->m_nButtonSize / 2, 5 + prop->m_nButtonSize / 2);
    os::headless::PumpMessages();
    EXPECT_EQ(std::u16string(prop->m_szToolTip), LangTable().GetText(u"PROP_TIP_BUTTON1"));
}

TEST_F(PropWndTest, TextRowsOpenTheTextDialogOnASecondClick) {
    static std::u16string caption;
    static int calls = 0;
    calls = 0;
    DrDialogEntries entries;
    entries.RunEditStringDialog = [](os::HWND, const char16_t* title, char16_t* text, size_t capacity, bool newLine) {
        ++calls;
        caption = title;
        EXPECT_FALSE(newLine);
        EXPECT_EQ(capacity, 8000u);
        EXPECT_EQ(std::u16string(text), u"old");
        // copy writes no terminator, so the zero after the three characters is set separately.
        std::u16string(u"new").copy(text, 3);
        text[3] = 0;
        return true;
    };
    // The entries are global and must be in place before the second click, which calls them.
    CommandsHooks().dialogEntries = entries;
    auto* text = new DrDbText(model, 0);
    model->AppendEntity(text);
    text->SetText(u"old");
    Select({text});
    const int row = RowOf(5402);
    ASSERT_GE(row, 0);
    ASSERT_EQ(prop->GetRow(row).kind, 5);
    ClickValue(row);
    // The first click only makes the row current, so the dialog has not been called yet.
    EXPECT_EQ(calls, 0);
    ClickValue(row);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caption, u"TEXT_EDIT");  // no built-in text for the key
    EXPECT_EQ(text->GetText(), u"new");
    EXPECT_EQ(prop->GetRow(row).valueText, u"new");
}

TEST_F(PropWndTest, PatternAndConfirmedChoiceRowsGoThroughTheirDialogs) {
    static int chooser = 0;
    static std::u16string offered;
    chooser = 0;
    DrDialogEntries entries;
    entries.RunSelectHatchPatternDialog = [](os::HWND, DrWindow*, char16_t* pattern, size_t capacity) {
        ++chooser;
        offered = pattern;
        EXPECT_GE(capacity, 32u);
        std::u16string(u"ANSI31").copy(pattern, 6);
        pattern[6] = 0;
        return true;
    };
    CommandsHooks().dialogEntries = entries;
    const CGePoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    DrDbPolyline* boundary = AddPolylineFromPoints(model, square, 4, true);
    DrDbHatch* hatch = NewHatch(model);
    // An associative hatch follows the entities that bound it, so it is given a closed polyline
    // before the mode is checked.
    hatch->AddBoundaryEntity(boundary);
    hatch->Regen();
    ASSERT_TRUE(hatch->IsAssociative());
    Select({hatch});

    // An empty pattern shows as a solid fill.
    DrPropRow solid;
    // The row has the pattern kind and no value, which is all the painter needs to fall back to
    // the solid name.
    solid.kind = 6;
    os::DcRecording recorder;
    os::HDC dc = os::CreateCompatibleDC(nullptr);
    dc->SetRecorder(&recorder);
    prop->PaintValue(solid, dc, {0, 0, 100, 18});
    dc->SetRecorder(nullptr);
    os::DeleteDC(dc);
    ASSERT_EQ(recorder.Of(os::DcOp::TextOut).size(), 1u);
    EXPECT_EQ(recorder.Of(os::DcOp::TextOut)[0]->text, u"SOLID");

    const int pattern = RowOf(5631);
    ASSERT_GE(pattern, 0);
    ClickValue(pattern);
    EXPECT_EQ(chooser, 0);  // the first click only makes the row current
    ClickValue(pattern);
    EXPECT_EQ(chooser, 1);
    EXPECT_EQ(offered, std::u16string(hatch->GetPatternName()));

    // Resetting the associative mode asks first: No keeps it, Yes resets it.
    int assoc = -1;
    // Found by its kind and not by a property id; the loop stops at the first match.
    for (int i = 0; i < prop->GetRowCount() && assoc < 0; ++i)
        if (prop->GetRow(i).kind == 7) assoc = i;
    ASSERT_GE(assoc, 0);
    ASSERT_FALSE(prop->GetRow(assoc).readOnly);
    // The message box is modal, so its answer is queued before the click that opens it. Unlike the
    // pattern row, this one asks on the first click.
    os::script::on(os::kMessageBoxTemplate).click(os::IDNO);
    ClickValue(assoc);
    EXPECT_TRUE(hatch->IsAssociative());
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);
    ClickValue(assoc);
    EXPECT_FALSE(hatch->IsAssociative());
    // Both answers were used, so the box did open each time; without this, the No case would pass
    // even if nothing had been asked.
    EXPECT_TRUE(os::script::Unused().empty());
}
