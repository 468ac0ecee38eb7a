// The general section properties window headless: the column arithmetic,
// its lists and buttons after creation, rows drawn in one colour, the
// coloured left box, the Info button and the buttons without an action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "tools/TestDialog.h"
#include "tools/secprops/CGenSecPropsWndAF.h"
#include "ui/controls.h"
#include "ui/script.h"

namespace {

os::Rect At(int x, int y, int w, int h) { return os::Rect{x, y, x + w, y + h}; }

class SecProps : public ::testing::Test {
protected:
    void SetUp() override {
        os::WNDCLASS host;
        host.lpfnWndProc = &os::DefWindowProc;
        host.lpszClassName = u"SecPropsHost";
        os::RegisterClass(&host);
        pane = os::CreateWindowEx(0, u"SecPropsHost", u"", os::WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_TRUE(pane);
        tool.InitLists();
        ASSERT_TRUE(tool.Create(nullptr, pane, 23, kWidth, kHeight));
    }
    void TearDown() override { os::DestroyWindow(pane); }

    // A control's rectangle in the tool's client area.
    os::Rect Placed(os::HWND control) const {
        os::Rect r;
        os::GetWindowRect(control, &r);
        os::Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        os::MapWindowPoints(nullptr, tool.Window(), corners, 2);
        return os::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    static constexpr int kWidth = 343;
    static constexpr int kHeight = 400;
    os::headless::Session session;
    os::HWND pane = nullptr;
    CGenSecPropsWndAF tool;
};

TEST(SecPropsLayout, ColumnsShareTheWidthAndTheRightOneTakesTheRemainder) {
    struct Case {
        int id, width;
        os::Rect expected;
    };
    const Case cases[] = {
        {kSecPropsLeftBoxId, 343, At(9, 32, 100, 322)},
        {kSecPropsMiddleBoxId, 343, At(121, 32, 100, 322)},
        {kSecPropsRightBoxId, 343, At(233, 32, 100, 322)},
        {kSecPropsLeftListId, 343, At(17, 56, 84, 290)},
        {kSecPropsMiddleListId, 343, At(129, 56, 84, 290)},
        {kSecPropsRightListId, 343, At(241, 56, 84, 290)},
        {kSecPropsInfoId, 343, At(297, 3, 36, 18)},
        {kSecPropsUpdateId, 343, At(281, 366, 52, 24)},
        {kSecPropsPasteId, 343, At(237, 366, 44, 24)},
        {kSecPropsOpenDxfId, 343, At(169, 366, 68, 24)},
        {kSecPropsScaleId, 343, At(121, 366, 48, 24)},
        {kSecPropsRightBoxId, 344, At(233, 32, 101, 322)},
        {kSecPropsRightListId, 345, At(241, 56, 86, 290)},
        {kSecPropsMiddleBoxId, 345, At(121, 32, 100, 322)},
        {119, 343, os::Rect{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GenSecPropsControlRect(c.id, c.width, 400), c.expected) << c.id << " at width " << c.width;
}

TEST_F(SecProps, CreatesElevenControlsWithTheFirstItemOfEachListSelected) {
    EXPECT_TRUE(os::IsWindowVisible(tool.Window()));
    EXPECT_EQ(tool.Frame().width, kWidth);
    EXPECT_EQ(tool.Frame().captionHeight, 24);
    EXPECT_EQ(tool.Frame().backgroundColour, os::RGB(237, 236, 234));
    for (int id : {kSecPropsLeftBoxId, kSecPropsLeftListId, kSecPropsMiddleBoxId, kSecPropsMiddleListId,
                   kSecPropsRightBoxId, kSecPropsRightListId, kSecPropsInfoId, kSecPropsUpdateId, kSecPropsPasteId,
                   kSecPropsOpenDxfId, kSecPropsScaleId})
        EXPECT_EQ(Placed(os::GetDlgItem(tool.Window(), id)), GenSecPropsControlRect(id, kWidth, kHeight)) << id;
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kSecPropsUpdateId)), u"Update");
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kSecPropsLeftBoxId)), u"GroupLHS");
    const std::pair<os::HWND, int> lists[] = {{tool.Control(kSecPropsLeftListId), 5},
                                              {tool.Control(kSecPropsMiddleListId), 4},
                                              {tool.Control(kSecPropsRightListId), 8}};
    for (auto [list, count] : lists) {
        EXPECT_EQ(os::SendMessage(list, os::LB_GETCOUNT, 0, 0), count);
        EXPECT_EQ(os::SendMessage(list, os::LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(os::SendMessage(list, os::LB_GETITEMHEIGHT, 0, 0), kSecPropsRowHeight);
    }
    EXPECT_EQ(tool.ItemsOf(kSecPropsRightListId)->back(), "ItemRHS-7");
    const os::HWND window = tool.Window();
    EXPECT_EQ(tool.Create(nullptr, pane, 23, 50, 50), window) << "an existing window is kept";
    EXPECT_EQ(tool.Frame().width, kWidth);

    tool.Frame().width = 500;
    tool.Frame().height = 300;
    tool.LayoutControls();
    EXPECT_EQ(Placed(tool.Control(kSecPropsScaleId)), GenSecPropsControlRect(kSecPropsScaleId, 500, 300));
    EXPECT_EQ(Placed(tool.Control(kSecPropsRightListId)), GenSecPropsControlRect(kSecPropsRightListId, 500, 300));
}

TEST_F(SecProps, RowsAreDrawnInPurpleAndSelectionChangesOnlyTheBackground) {
    auto drawList = [&](os::HWND list) {
        os::DcRecording rec;
        os::SetRecorderForNewDcs(&rec);
        os::InvalidateRect(list, nullptr, true);
        os::UpdateWindow(list);
        os::SetRecorderForNewDcs(nullptr);
        return rec;
    };
    os::SendMessage(tool.Control(kSecPropsMiddleListId), os::LB_SETCURSEL, 2, 0);
    const os::DcRecording rec = drawList(tool.Control(kSecPropsMiddleListId));
    std::vector<std::u16string> texts;
    std::vector<os::COLORREF> fills;
    for (const os::DcCall& c : rec.calls) {
        if (c.op == os::DcOp::TextOut) {
            texts.push_back(c.text);
            EXPECT_EQ(c.textColor, os::RGB(150, 0, 220));
            EXPECT_EQ(c.bkMode, os::TRANSPARENT);
            EXPECT_EQ(std::u16string(c.font.lfFaceName), u"MS Sans Serif");
            EXPECT_EQ(c.font.lfWeight, 500);
            EXPECT_EQ(c.points.front(), (os::Point{2, 2 + kSecPropsRowHeight * int(texts.size() - 1)}));
        }
        if (c.op == os::DcOp::FillRect && c.rect.Height() == kSecPropsRowHeight) fills.push_back(c.brush.lbColor);
    }
    // The list of this size is narrower than a row: each shows its start and the mark.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"ItemMi\u2026", u"ItemMi\u2026", u"ItemMi\u2026", u"ItemMi\u2026"}));
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[2], os::GetSysColor(os::COLOR_HIGHLIGHT));
    EXPECT_EQ(fills[0], os::GetSysColor(os::COLOR_WINDOW));

    os::DRAWITEMSTRUCT item;
    item.CtlID = kSecPropsRightListId;
    item.hDC = os::CreateCompatibleDC(nullptr);
    os::DcRecording direct;
    item.hDC->SetRecorder(&direct);
    item.itemAction = os::ODA_FOCUS;
    tool.DrawListItem(item);
    EXPECT_TRUE(direct.calls.empty()) << "a focus change alone draws nothing";
    item.itemAction = os::ODA_DRAWENTIRE;
    item.itemID = 8;  // past the right list's items: the fill alone
    tool.DrawListItem(item);
    ASSERT_EQ(direct.calls.size(), 1u);
    EXPECT_EQ(direct.calls[0].op, os::DcOp::FillRect);
    os::DeleteDC(item.hDC);
}

// The tool labels' colouring (white on one blue brush) is the converter's
// test's; here only which box gets it: the left one, the others none.
TEST_F(SecProps, OnlyTheLeftBoxIsColouredAsAToolLabel) {
    os::HDC dc = os::CreateCompatibleDC(nullptr);
    auto colour = [&](os::HWND control) {
        return os::SendMessage(tool.Window(), os::WM_CTLCOLORSTATIC, reinterpret_cast<os::WPARAM>(dc),
                               reinterpret_cast<os::LPARAM>(control));
    };
    const os::LRESULT brush = colour(tool.Control(kSecPropsLeftBoxId));
    ASSERT_NE(brush, 0);
    EXPECT_EQ(dc->GetTextColor(), os::RGB(255, 255, 255));
    for (os::HWND other : {tool.Control(kSecPropsMiddleBoxId), tool.Control(kSecPropsRightBoxId)}) {
        dc->SetTextColor(0);
        EXPECT_NE(colour(other), brush);
        EXPECT_EQ(dc->GetTextColor(), os::COLORREF{0}) << "the other boxes keep the default colours";
    }
    os::DeleteDC(dc);
}

TEST_F(SecProps, InfoOpensTheSampleDialogAndTheOtherButtonsDoNothing) {
    // The dialog's OK button is its last item.
    int infoShown = 0;
    os::script::on(u"Test Dialog").run([&](os::HWND) { ++infoShown; }).click(os::quick::kFirstItemId + 20);
    for (os::HWND button : {tool.Control(kSecPropsUpdateId), tool.Control(kSecPropsPasteId),
                            tool.Control(kSecPropsOpenDxfId), tool.Control(kSecPropsScaleId)}) {
        os::headless::Click(button, 5, 5);
        os::headless::PumpMessages();
    }
    EXPECT_EQ(infoShown, 0);
    for (os::HWND list :
         {tool.Control(kSecPropsLeftListId), tool.Control(kSecPropsMiddleListId), tool.Control(kSecPropsRightListId)})
        EXPECT_EQ(os::SendMessage(list, os::LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(tool.ItemsOf(kSecPropsLeftListId)->size(), 5u);
    os::headless::Click(tool.Control(kSecPropsInfoId), 5, 5);
    os::headless::PumpMessages();
    EXPECT_EQ(infoShown, 1);

    os::headless::Click(tool.Control(kSecPropsLeftListId), 10, kSecPropsRowHeight * 3 + 5);
    os::headless::PumpMessages();
    EXPECT_EQ(os::SendMessage(tool.Control(kSecPropsLeftListId), os::LB_GETCURSEL, 0, 0), 3)
        << "a click selects, nothing more";
}

TEST(SecPropsWindow, AWindowThatCannotBeMadeCreatesNoControls) {
    os::headless::Session session;
    CGenSecPropsWndAF tool;
    tool.InitLists();
    os::HWND notAWindow = reinterpret_cast<os::HWND>(std::uintptr_t{0x1234});
    EXPECT_EQ(tool.Create(nullptr, notAWindow, 0, 100, 100), nullptr);
    EXPECT_EQ(tool.Control(kSecPropsLeftListId), nullptr);
    EXPECT_EQ(tool.Window(), nullptr);
}

}  // namespace
