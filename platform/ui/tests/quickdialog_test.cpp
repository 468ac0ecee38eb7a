// The dialog-layout kit: sections, columns and alignment in the template,
// bound controls read and written back, a link opened (recorded headless),
// tab pages switched, and the close box of a dialog without cancel button.
#include <gtest/gtest.h>

#include "core/headless.h"
#include "core/os.h"
#include "ui/controls.h"
#include "ui/quickdialog.h"
#include "ui/script.h"

namespace {

using namespace os;
namespace q = os::quick;

// Runs each test in a headless session with the standard controls registered and the scripts
// freshly reset. A test that shows a dialog first queues a script under the dialog's caption,
// because ShowModal returns only once the dialog has ended; the outcome is then read from the
// return value and the bound variables. The handler turns a script's failure into a test failure,
// and a script left unplayed fails the test in TearDown.
class QuickDialog : public ::testing::Test {
protected:
    void SetUp() override {
        script::Reset();
        script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        ASSERT_TRUE(RegisterStandardControls());
    }
    void TearDown() override {
        EXPECT_TRUE(script::Unused().empty());
        script::Reset();
    }
    headless::Session session;
};

// The result refers into the template, so t must outlive it. For a missing id the failure is
// recorded and a static empty item is returned, which keeps the reference valid while the caller's
// other checks run.
const DialogItem& ItemById(const DialogTemplate& t, int id) {
    for (const DialogItem& d : t.items)
        if (d.id == id) return d;
    static const DialogItem none;
    ADD_FAILURE() << "no control " << id;
    return none;
}

// Breaks use up an id too: the icon is +0, the column break +1, the paragraphs +2 and +3, the
// section break +4 and the button +5. The last argument of 1, 2 or 3 places an item left, right or
// centred.
TEST_F(QuickDialog, SectionsColumnsAndAlignment) {
    q::Dialog d(u"Layout");
    d.Add(q::InformationIcon());
    d.Add(q::ColumnBreak());
    d.Add(q::Paragraph(u"A rather long first paragraph", {}, q::kDefaultColour, 1));
    d.Add(q::Paragraph(u"Right", {}, q::kDefaultColour, 2));
    d.Add(q::SectionBreak());
    d.Add(q::Button(u"OK", 1, 3));
    const DialogTemplate t = d.BuildTemplate();
    EXPECT_EQ(t.caption, u"Layout");
    const DialogItem& icon = ItemById(t, q::kFirstItemId);
    const DialogItem& first = ItemById(t, q::kFirstItemId + 2);
    const DialogItem& right = ItemById(t, q::kFirstItemId + 3);
    const DialogItem& ok = ItemById(t, q::kFirstItemId + 5);
    EXPECT_EQ(icon.x, q::kMargin);
    EXPECT_EQ(first.x, icon.x + icon.cx + q::kMargin);  // the second column
    EXPECT_EQ(first.y, icon.y);
    EXPECT_EQ(right.y, first.y + first.cy + q::kSpacing);
    EXPECT_EQ(right.x + right.cx, t.cx - q::kMargin);   // right-aligned to the last column's edge
    // A new section starts below the taller column of the one before, so both columns' bottoms
    // count.
    EXPECT_GT(ok.y, std::max(icon.y + icon.cy, right.y + right.cy));
    EXPECT_NEAR(ok.x + ok.cx / 2.0, t.cx / 2.0, 1);     // centred in the dialog
    EXPECT_EQ(ok.className, u"BUTTON");
}

TEST_F(QuickDialog, BoundControlsAreReadAndWrittenBackOnlyByAButtonThatIsNoCancel) {
    int check = 1, combo = 2, radio = 0, group = 1;
    std::u16string edit = u"start";
    std::vector<int> multi{1};
    // Each call builds a new dialog over the same locals, so it opens with whatever the previous
    // run left in them. The dialog holds their addresses, so they must outlive ShowModal.
    auto make = [&] {
        q::Dialog d(u"Bound");
        d.Add(q::CheckBox(u"Check", &check));              // 1000
        d.Add(q::ComboBox({u"a", u"b", u"c"}, &combo));     // 1001
        d.Add(q::Edit(&edit));                             // 1002
        d.Add(q::RadioButton(u"Radio", &radio, true));     // 1003
        // The group's first button takes the next ordinary id and the others count from 1500. So
        // group == 1 means "y" at 1500, and clicking 1501 selects "z" and gives 2.
        d.Add(q::RadioButtonGroup({u"x", u"y", u"z"}, &group));  // 1004, 1500, 1501
        d.Add(q::MultiSelectListBox({u"p", u"q", u"r"}, &multi));  // 1005
        d.Add(q::Button(u"OK", 1));                        // 1006
        d.Add(q::Button(u"Cancel", 0));                    // 1007
        return d;
    };
    script::on(u"Bound")
        .run([&](HWND dlg) {
            EXPECT_EQ(SendMessage(GetDlgItem(dlg, 1000), BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_EQ(SendMessage(GetDlgItem(dlg, 1001), CB_GETCURSEL, 0, 0), 2);
            EXPECT_EQ(GetWindowTextString(GetDlgItem(dlg, 1002)), u"start");
            EXPECT_EQ(SendMessage(GetDlgItem(dlg, 1500), BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_GT(SendMessage(GetDlgItem(dlg, 1005), LB_GETSEL, 1, 0), 0);
        })
        .check(1000, false)
        .select(1001, 0)
        .type(1002, u"typed")
        .click(1003)
        .click(1501)
        .click(1006);
    // ShowModal returns the number given to the pressed button: 1 for OK, 0 for Cancel.
    EXPECT_EQ(make().ShowModal(nullptr), 1);
    EXPECT_EQ(check, 0);
    EXPECT_EQ(combo, 0);
    EXPECT_EQ(edit, u"typed");
    EXPECT_EQ(radio, 1);
    EXPECT_EQ(group, 2);
    // The script never touches the list, so its initial selection must come back unchanged.
    EXPECT_EQ(multi, (std::vector<int>{1}));

    // The cancel button and the close box keep the values.
    script::on(u"Bound").check(1000, true).click(1007);
    EXPECT_EQ(make().ShowModal(nullptr), 0);
    script::on(u"Bound").check(1000, true).close();
    EXPECT_EQ(make().ShowModal(nullptr), 0);
    // Both scripts ticked the box before leaving, so a write-back on either path would have made
    // this 1.
    EXPECT_EQ(check, 0);
}

TEST_F(QuickDialog, ALinkOpensItsAddressAndTabsSwitchTheirPages) {
    q::Dialog d(u"Links");
    d.Add(q::Link(u"Go to <a href=\"https://example.com/x\">the page</a>"));  // 1000
    // The pages' own controls are numbered from 1500, so the OK button after the tabs is 1002.
    d.Add(q::TabControl({q::TabPage(u"One", {q::Paragraph(u"first page")}),   // 1001; 1500
                         q::TabPage(u"Two", {q::Paragraph(u"second page")})}));  // 1501
    d.Add(q::Button(u"OK", 1));  // 1002
    EXPECT_EQ(q::LinkLabel(u"Go to <a href=\"https://example.com/x\">the page</a>"), u"Go to the page");
    // The list outlives a single dialog; clearing it lets the comparison at the end demand exactly
    // one address.
    q::OpenedLinks().clear();
    script::on(u"Links")
        .run([](HWND dlg) {
            EXPECT_EQ(GetWindowTextString(GetDlgItem(dlg, 1000)), u"Go to the page");
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1000, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, 1000)));
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, 1500)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, 1501)));
            HWND tabs = GetDlgItem(dlg, 1001);
            EXPECT_EQ(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
            // TCM_SETCURSEL moves the selection without notifying the parent, so the TCN_SELCHANGE
            // that a user's click would cause is sent by hand. The dialog swaps the pages on that
            // notification.
            SendMessage(tabs, TCM_SETCURSEL, 1, 0);
            NMHDR hdr{tabs, 1001, TCN_SELCHANGE};
            SendMessage(dlg, WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&hdr));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, 1500)));
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, 1501)));
        })
        .close()  // no cancel button: the close box does nothing
        .click(1002);
    // The result 1 belongs to OK, which shows that the earlier close did not end the dialog.
    EXPECT_EQ(d.ShowModal(nullptr), 1);
    EXPECT_EQ(q::OpenedLinks(), (std::vector<std::u16string>{u"https://example.com/x"}));
}

}  // namespace
