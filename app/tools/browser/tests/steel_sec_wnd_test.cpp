// The steel-section browser headless: what it shows after creation, what each
// pick of catalogue, family and section changes, the render-mode entries,
// the layout, and its rows as drawn on a recording DC.
#include <gtest/gtest.h>

#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "tools/browser/CSteelSecWnd.h"
#include "tools/browser/SectionIcons.h"
#include "ui/controls.h"

namespace {

std::vector<int32_t>& RenderModes() {
    static std::vector<int32_t> kinds;
    return kinds;
}

class SteelSecWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::RegisterStandardControls();
        host = os::CreateWindowEx(0, u"STATIC", u"Main", os::WS_OVERLAPPEDWINDOW | os::WS_VISIBLE, 0, 0, 900, 700,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(host);
        ASSERT_TRUE(browser.Create(nullptr, host, 30, 600, 500));
        browser.Resize(30, 600, 500);
        os::headless::PumpMessages();
        RenderModes().clear();
    }
    int Count(os::HWND list) const { return static_cast<int>(os::SendMessage(list, os::LB_GETCOUNT, 0, 0)); }
    int Selected(os::HWND list) const { return static_cast<int>(os::SendMessage(list, os::LB_GETCURSEL, 0, 0)); }

    // What a user's pick sends: the new selection, then its notification.
    void Choose(os::HWND control, int index) {
        const bool combo = control == browser.DatabaseCombo();
        os::SendMessage(control, combo ? os::CB_SETCURSEL : os::LB_SETCURSEL, static_cast<os::WPARAM>(index), 0);
        const int id = static_cast<int>(os::GetDlgCtrlID(control));
        EXPECT_EQ(os::SendMessage(browser.Window(), os::WM_COMMAND, os::MAKEWPARAM(id, 1),
                                  reinterpret_cast<os::LPARAM>(control)),
                  1);
    }

    std::vector<std::u16string> PropertyRows() const {
        std::vector<std::u16string> rows;
        for (int i = 0; i < Count(browser.PropertyList()); ++i) rows.push_back(browser.PropertyRowText(i));
        return rows;
    }

    os::headless::Session session;
    os::HWND host = nullptr;
    CSteelSecWnd browser;
};

TEST_F(SteelSecWndTest, ShowsTheFirstCatalogueAfterCreation) {
    EXPECT_EQ(os::SendMessage(browser.DatabaseCombo(), os::CB_GETCOUNT, 0, 0), kDatabaseChoiceCount);
    EXPECT_EQ(os::SendMessage(browser.DatabaseCombo(), os::CB_GETCURSEL, 0, 0), 0);
    char16_t text[64] = {};
    os::SendMessage(browser.DatabaseCombo(), os::CB_GETLBTEXT, 11, reinterpret_cast<os::LPARAM>(text));
    EXPECT_EQ(std::u16string(text), u"SVG_Ren");
    EXPECT_EQ(Count(browser.FamilyList()), 14);
    EXPECT_EQ(Count(browser.SectionList()), 283);
    EXPECT_EQ(Count(browser.PropertyList()), 21);
    EXPECT_EQ(Selected(browser.FamilyList()), 0);
    EXPECT_EQ(Selected(browser.SectionList()), 0);
    EXPECT_EQ(browser.PropertyRowText(0), u"Mass=335.00");
    EXPECT_EQ(browser.PropertyRowText(10), u"Ixx=31100.00");
    EXPECT_EQ(browser.SectionRowText(0), u"W44X335");
    EXPECT_EQ(browser.FamilyRowText(13), u"PIPE_Imp_13");
    EXPECT_EQ(browser.PropertyRowText(21), u"");
    EXPECT_EQ(browser.IconList(), browser.IconLists()[0]);
    EXPECT_FALSE(browser.Model().fitToIconBox);
    EXPECT_EQ(browser.BackgroundColour(), 0xEAECEDu);
    EXPECT_EQ(browser.Create(nullptr, host, 30, 600, 500), browser.Window());

    char16_t label[32] = {};
    os::GetWindowText(browser.DatabaseLabel(), label, 32);
    EXPECT_EQ(std::u16string(label), u"Sec. DB:");
    os::GetWindowText(browser.PropertyGroup(), label, 32);
    EXPECT_EQ(std::u16string(label), u"Sec. Props.");
    const auto listStyle = static_cast<os::DWORD>(os::GetWindowLongPtr(browser.SectionList(), os::GWL_STYLE));
    EXPECT_TRUE(listStyle & os::LBS_NODATA);
    EXPECT_TRUE(listStyle & os::LBS_OWNERDRAWFIXED);
    EXPECT_EQ(os::SendMessage(browser.FamilyList(), os::LB_GETITEMHEIGHT, 0, 0), 70);
    EXPECT_EQ(os::SendMessage(browser.PropertyList(), os::LB_GETITEMHEIGHT, 0, 0), 16);
}

TEST_F(SteelSecWndTest, ThePropertyListScrollsSidewaysToItsLongestValue) {
    // The program's browser column: the list is narrower than "Ixx=31100.00".
    browser.Resize(30, 306, 500);
    const os::HWND list = browser.PropertyList();
    EXPECT_TRUE(os::GetWindowLongPtr(list, os::GWL_STYLE) & os::WS_HSCROLL);
    os::Rect client{};
    os::GetClientRect(list, &client);
    const int extent = static_cast<int>(os::SendMessage(list, os::LB_GETHORIZONTALEXTENT, 0, 0));
    EXPECT_GT(extent, client.Width()) << "the rows are as wide as their longest text";
    os::SCROLLINFO bar;
    bar.fMask = os::SIF_ALL;
    ASSERT_TRUE(os::GetScrollInfo(list, os::SB_HORZ, &bar));
    EXPECT_EQ(bar.nMax, extent - 1);
    EXPECT_EQ(bar.nPage, static_cast<os::UINT>(client.Width()));
    // The bar's far end shows the rows' right end.
    os::SendMessage(list, os::WM_HSCROLL, os::SB_RIGHT, 0);
    os::Rect row{};
    os::SendMessage(list, os::LB_GETITEMRECT, 10, reinterpret_cast<os::LPARAM>(&row));
    EXPECT_EQ(row.left, client.Width() - extent);
    EXPECT_EQ(row.right, client.Width());
    os::SendMessage(list, os::WM_HSCROLL, os::SB_LEFT, 0);
    os::SendMessage(list, os::LB_GETITEMRECT, 10, reinterpret_cast<os::LPARAM>(&row));
    EXPECT_EQ(row.left, 0);
}

TEST_F(SteelSecWndTest, PickingACatalogueReloadsFamiliesSectionsAndIcons) {
    Choose(browser.FamilyList(), 3);
    Choose(browser.DatabaseCombo(), 2);
    EXPECT_EQ(Count(browser.FamilyList()), 21);
    EXPECT_EQ(Selected(browser.FamilyList()), 0);
    EXPECT_EQ(browser.FamilyRowText(0), u"W");
    EXPECT_EQ(browser.FamilyRowText(20), u"HSS_A500_RND");
    EXPECT_EQ(browser.SectionRowText(0), u"W1100x499");
    EXPECT_EQ(browser.IconList(), browser.IconLists()[2]);
    EXPECT_EQ(browser.DatabaseStandard(), 33);
    EXPECT_EQ(os::ImageList_GetImageCount(browser.IconList()), 21);

    Choose(browser.DatabaseCombo(), 1);
    EXPECT_EQ(Count(browser.SectionList()), 283);
    EXPECT_EQ(browser.SectionRowText(0), u"W1100X499");
    const std::vector<std::u16string> rows = PropertyRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], u"Mass=499.00");
    EXPECT_EQ(rows[1], u"d=1120.00");
    EXPECT_EQ(browser.IconList(), browser.IconLists()[1]);
    EXPECT_FALSE(browser.Model().fitToIconBox);
}

TEST_F(SteelSecWndTest, ASectionPickChangesOnlyThePropertyRows) {
    Choose(browser.FamilyList(), 6);
    EXPECT_FALSE(browser.Model().fitToIconBox);
    EXPECT_EQ(Selected(browser.SectionList()), 0);
    const std::vector<std::u16string> before = PropertyRows();
    const std::u16string firstSection = browser.SectionRowText(0);

    // A click on the fourth row, as the user makes it.
    os::headless::Click(browser.SectionList(), 20, 3 * 16 + 8);
    os::headless::PumpMessages();
    EXPECT_EQ(browser.SelectedSection(), 3);
    EXPECT_EQ(Selected(browser.SectionList()), 3);
    EXPECT_EQ(Selected(browser.FamilyList()), 6);
    EXPECT_EQ(browser.SectionRowText(0), firstSection);
    EXPECT_TRUE(browser.Model().fitToIconBox);
    EXPECT_EQ(browser.Model().familyIndex, 6);
    const std::vector<std::u16string> after = PropertyRows();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    EXPECT_EQ(after[0].substr(0, 5), u"Mass=");
}

TEST_F(SteelSecWndTest, OtherCataloguesRefillTheListsFromTheUnchangedModel) {
    Choose(browser.DatabaseCombo(), 2);
    Choose(browser.FamilyList(), 5);
    Choose(browser.SectionList(), 2);
    const std::vector<std::u16string> picked = PropertyRows();
    const os::HIMAGELIST icons = browser.IconList();
    for (int choice = 3; choice <= 7; ++choice) {
        Choose(browser.DatabaseCombo(), choice);
        EXPECT_EQ(browser.DatabaseIndex(), choice);
        EXPECT_EQ(Count(browser.FamilyList()), 21);
        EXPECT_EQ(Selected(browser.FamilyList()), 5);
        EXPECT_EQ(Selected(browser.SectionList()), 0);
        EXPECT_EQ(PropertyRows(), picked);  // still the section picked before
        EXPECT_EQ(browser.IconList(), icons);
    }
    Choose(browser.FamilyList(), 7);
    EXPECT_EQ(browser.Model().standardCode, 33);
    EXPECT_EQ(browser.SectionRowText(0).substr(0, 1), u"L");
}

TEST_F(SteelSecWndTest, RenderEntriesSwitchTheCadViewAndLeaveTheLists) {
    Choose(browser.FamilyList(), 2);
    Choose(browser.DatabaseCombo(), 8);  // no hook installed: nothing happens
    browser.SetRenderModeHook([](int32_t kind) { RenderModes().push_back(kind); });
    for (int choice = 8; choice <= 11; ++choice) Choose(browser.DatabaseCombo(), choice);
    EXPECT_EQ(RenderModes(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Count(browser.FamilyList()), 14);
    EXPECT_EQ(Selected(browser.FamilyList()), 2);
    EXPECT_EQ(browser.SectionRowText(0), u"S24X121");
    EXPECT_EQ(browser.IconList(), browser.IconLists()[0]);
}

TEST_F(SteelSecWndTest, ResizePlacesTheControlsByTheTable) {
    const auto layout = CSteelSecWnd::Layout(600, 500);
    const os::Rect expected[] = {{12, 24, 70, 44},   {12, 44, 170, 414},  {6, 6, 176, 492},     {12, 70, 170, 486},
                                 {184, 6, 590, 294}, {190, 28, 584, 288}, {184, 300, 590, 492}, {190, 322, 584, 486}};
    for (std::size_t i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(layout[i].rect, expected[i]) << layout[i].id;
        os::Rect placed;
        const os::HWND child = os::GetDlgItem(browser.Window(), layout[i].id);
        os::GetWindowRect(child, &placed);
        os::Point origin{0, 0};
        os::ClientToScreen(browser.Window(), &origin);
        if (layout[i].id == kDatabaseComboId) continue;  // its height holds the drop-down list
        EXPECT_EQ(placed.left - origin.x, expected[i].left) << layout[i].id;
        EXPECT_EQ(placed.top - origin.y, expected[i].top) << layout[i].id;
        EXPECT_EQ(placed.Width(), expected[i].Width()) << layout[i].id;
        EXPECT_EQ(placed.Height(), expected[i].Height()) << layout[i].id;
    }
    EXPECT_EQ(browser.ClientWidth(), 600);
    EXPECT_EQ(browser.ClientHeight(), 500);
    os::Rect window;
    os::GetWindowRect(browser.Window(), &window);
    EXPECT_EQ(window.Width(), 600);

    const os::HDC dc = os::GetDC(browser.Window());
    EXPECT_EQ(dc->GetPixel(400, 296), 0xEAECEDu);  // between the group boxes
    os::ReleaseDC(browser.Window(), dc);
}

TEST_F(SteelSecWndTest, RowsAreDrawnFromTheModel) {
    os::DcRecording recording;
    os::SetRecorderForNewDcs(&recording);
    for (os::HWND list : {browser.FamilyList(), browser.PropertyList()}) {
        os::InvalidateRect(list, nullptr, true);
        os::UpdateWindow(list);
    }
    os::SetRecorderForNewDcs(nullptr);

    std::vector<const os::DcCall*> family, property;
    for (const os::DcCall* c : recording.Of(os::DcOp::TextOut)) {
        if (c->hwnd == browser.FamilyList()) family.push_back(c);
        if (c->hwnd == browser.PropertyList()) property.push_back(c);
    }
    ASSERT_GE(family.size(), 4u);
    EXPECT_EQ(family[0]->text, u"W_Imp_0");
    EXPECT_EQ(family[0]->points[0], (os::Point{72, 1}));
    EXPECT_EQ(family[0]->font.lfWeight, 700);
    EXPECT_EQ(family[0]->font.lfHeight, -10);
    EXPECT_EQ(std::u16string(family[0]->font.lfFaceName), u"MS Sans Serif");
    EXPECT_EQ(family[0]->textColor, os::GetSysColor(os::COLOR_HIGHLIGHTTEXT));  // the selected row
    EXPECT_EQ(family[0]->bkMode, os::TRANSPARENT);
    EXPECT_EQ(family[1]->text, u"All Sec");
    EXPECT_EQ(family[1]->points[0], (os::Point{72, 20}));
    EXPECT_EQ(family[1]->textColor, os::RGB(150, 0, 220));
    EXPECT_EQ(family[1]->font.lfHeight, -10);  // 4 points, held at the face's smallest size
    EXPECT_EQ(family[2]->text, u"M_Imp_1");
    EXPECT_EQ(family[2]->points[0], (os::Point{72, 71}));
    EXPECT_EQ(family[2]->textColor, os::RGB(0, 0, 220));

    ASSERT_GE(property.size(), 2u);
    EXPECT_EQ(property[0]->text, u"Mass=335.00");
    EXPECT_EQ(property[0]->points[0], (os::Point{2, 2}));
    EXPECT_EQ(property[1]->text, u"d=44.00");
    EXPECT_EQ(property[1]->points[0], (os::Point{2, 18}));
    EXPECT_EQ(property[1]->textColor, os::RGB(0, 100, 100));
    EXPECT_EQ(property[1]->font.lfWeight, 500);
    EXPECT_EQ(property[1]->font.lfHeight, -10);

    // The icon of row 0 is drawn pixel by pixel from the list at (2, 1).
    bool iconPixel = false;
    for (const os::DcCall* c : recording.Of(os::DcOp::SetPixel))
        iconPixel = iconPixel || (c->hwnd == browser.FamilyList() && c->points[0] == os::Point{2, 1});
    EXPECT_TRUE(iconPixel);
}

TEST_F(SteelSecWndTest, FocusOnlyDrawingAndRowsOutsideTheModelDrawNothing) {
    os::DcRecording recording;
    const os::HDC dc = os::CreateCompatibleDC(nullptr);
    dc->SetRecorder(&recording);
    os::DRAWITEMSTRUCT item;
    item.CtlType = os::ODT_LISTBOX;
    item.hDC = dc;
    item.rcItem = {0, 0, 100, 16};
    item.itemAction = os::ODA_FOCUS;
    browser.DrawPropertyRow(item);
    browser.DrawFamilyRow(item);
    EXPECT_TRUE(recording.calls.empty());
    item.itemAction = os::ODA_DRAWENTIRE;
    item.itemID = 0xFFFFFFFF;  // an empty list's row
    browser.DrawSectionRow(item);
    item.itemID = 5000;
    browser.DrawPropertyRow(item);
    for (const os::DcCall* c : recording.Of(os::DcOp::TextOut)) EXPECT_TRUE(c->text.empty());
    os::DeleteDC(dc);
}

TEST(SteelSecWnd, ABrowserWithoutAParentIsNotCreated) {
    os::headless::Session session;
    CSteelSecWnd browser;
    EXPECT_EQ(browser.Create(nullptr, nullptr, 0, 200, 200), nullptr);
    EXPECT_EQ(browser.DatabaseCombo(), nullptr);
    EXPECT_EQ(browser.FamilyList(), nullptr);
    browser.Resize(0, 300, 300);  // nothing to move
    EXPECT_EQ(browser.ClientWidth(), 0);
}

}  // namespace
