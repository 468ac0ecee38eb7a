// Keys of the shown list, the check-box states, the in-place editors and the
// chooser dialogs, driven by simulated input and the dialog answers.

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "fixture.h"
#include "ui/commdlg.h"
#include "ui/dialog.h"

namespace pgtest {
namespace {

class EditTest : public Grid {
protected:
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            const UINT vk = c >= u'a' && c <= u'z' ? c - 32 : c;
            headless::KeyPress(vk);
        }
        headless::PumpMessages();
    }
};

TEST_F(EditTest, TabOnAStaticRowLeavesForTheOwnerWithoutANotification) {
    AddText(u"A", u"fixed", PGK_STATIC, u"7");
    ExpandAll();
    Select(0);
    EXPECT_EQ(GetFocus(), list);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), owner);
    EXPECT_EQ(Value(0), u"7");
    EXPECT_TRUE(Changes().empty());
}

TEST_F(EditTest, CheckBoxArmsTogglesAndDisarms) {
    AddText(u"A", u"before", PGK_EDIT, u"x");
    Add(u"A", u"snap", PGK_CHECK, 0);
    ExpandAll();
    SendMessage(list, LB_SETCURSEL, 2, 0);  // a row picked in the list, not armed by the owner's select
    SendMessage(grid, WM_COMMAND, MAKEWPARAM(2000, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    headless::PumpMessages();
    Key(VK_SPACE);
    EXPECT_EQ(Get(1).value, 0u) << "Space while not armed changes nothing";
    EXPECT_TRUE(Changes().empty());
    Key(VK_TAB);
    EXPECT_EQ(std::u16string(Get(1).misc), u"T") << "Tab arms";
    Key(VK_UP);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << "arrows keep the armed row";
    Key(VK_SPACE);
    EXPECT_EQ(Get(1).value, 1u);
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0].index, 1);
    Key(VK_TAB);
    EXPECT_EQ(std::u16string(Get(1).misc), u"F") << "a second Tab disarms";
    EXPECT_EQ(GetFocus(), owner);
}

TEST_F(EditTest, EditBoxCommitsWithEnterAndEscapeKeepsTheValue) {
    AddText(u"A", u"name", PGK_EDIT, u"beam");
    ExpandAll();
    Select(0);
    Key(VK_TAB);
    const HWND edit = Editor(2003);
    ASSERT_TRUE(edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(GetWindowTextString(edit), u"beam");
    Type(u"col");
    Key(VK_ESCAPE);
    EXPECT_EQ(Value(0), u"beam");
    EXPECT_TRUE(Changes().empty()) << "Escape sends nothing";
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(GetFocus(), list);

    Key(VK_TAB);
    Type(std::u16string(300, u'w'));
    Key(VK_RETURN);
    EXPECT_EQ(Value(0), std::u16string(259, u'w')) << "the first 259 characters";
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0].value.size(), 259u) << "the owner reads the new value";

    Key(VK_TAB);
    Key(VK_RETURN);
    EXPECT_EQ(Changes().size(), 2u) << "a commit notifies, changed or not";
}

TEST_F(EditTest, ComboShowsEachChoiceOnceAndAnOutsideValueAsItsText) {
    const char16_t choices[] = u"Steel\0Wood\0Steel\0steel\0\0";
    AddText(u"A", u"material", PGK_EDITCOMBO, u"Glass", choices);
    AddText(u"A", u"grade", PGK_COMBO, u"Wood", choices);
    ExpandAll();
    Select(0);
    Key(VK_TAB);
    HWND combo = Editor(2009);
    ASSERT_TRUE(combo);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3) << "an exactly equal text once; case counts";
    EXPECT_EQ(GetWindowTextString(combo), u"Glass") << "a value that is no choice is the combo's text";
    headless::KeyPress(VK_TAB);
    headless::PumpMessages();
    EXPECT_EQ(GetFocus(), owner);
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0].value, u"Glass");

    Select(1);
    EXPECT_FALSE(Editor(2009)) << "a selection change destroys the editor";
    Key(VK_TAB);
    combo = Editor(2008);
    ASSERT_TRUE(combo);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << "the value is a choice";
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Value(1), u"steel");
}

TEST_F(EditTest, IpAddressCommitsOnlyAWholeAddressButAlwaysNotifies) {
    Add(u"A", u"host", PGK_IPADDRESS, 0xC0A80001);
    ExpandAll();
    Select(0);
    Key(VK_TAB);
    const HWND ip = Editor(2005);
    ASSERT_TRUE(ip);
    DWORD a = 0;
    EXPECT_EQ(SendMessage(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a)), 4);
    EXPECT_EQ(a, 0xC0A80001u);
    const HWND first = GetDlgItem(ip, 1);
    EXPECT_EQ(GetFocus(), first);
    Type(u"10");
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(ip, 2)) << "Tab goes to the next field";
    Key(VK_RETURN);
    EXPECT_EQ(Stored(0), u"10.168.0.1");
    EXPECT_EQ(Get(0).value, 0x0AA80001u);
    ASSERT_EQ(Changes().size(), 1u);

    Key(VK_TAB);
    SetWindowText(GetDlgItem(ip, 4), u"");
    SetFocus(GetDlgItem(ip, 3));
    Key(VK_RETURN);
    EXPECT_EQ(Stored(0), u"10.168.0.1") << "one empty field keeps the old value";
    EXPECT_FALSE(IsWindowVisible(ip));
    EXPECT_EQ(Changes().size(), 2u) << "and still notifies";
}

TEST_F(EditTest, DateTimeOpensBothPickersAtTheValueAndCommitsTheirTexts) {
    SYSTEMTIME t;
    t.wYear = 2026, t.wMonth = 12, t.wDay = 14, t.wHour = 0, t.wMinute = 5;
    Add(u"A", u"when", PGK_DATETIME, reinterpret_cast<std::uintptr_t>(&t));
    ExpandAll();
    Select(0);
    ASSERT_EQ(Stored(0), u"12/14/2026 12:05:00 AM");
    Key(VK_TAB);
    const HWND date = Editor(2006), time = Editor(2007);
    ASSERT_TRUE(date && time);
    SYSTEMTIME d, h;
    SendMessage(date, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&d));
    SendMessage(time, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&h));
    EXPECT_EQ(d.wYear, 2026);
    EXPECT_EQ(d.wMonth, 12);
    EXPECT_EQ(d.wDay, 14);
    EXPECT_EQ(h.wHour, 0);
    EXPECT_EQ(h.wMinute, 5);
    EXPECT_EQ(h.wSecond, 0);
    Rect dr, tr;
    GetWindowRect(date, &dr);
    GetWindowRect(time, &tr);
    EXPECT_EQ(dr.right, tr.left) << "side by side";
    EXPECT_EQ(GetFocus(), date);

    Key(VK_UP);  // the month: 12 -> 1
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), time) << "from the date picker to the time picker, no commit";
    EXPECT_TRUE(Changes().empty());
    Key(VK_UP);  // the hour: 0 -> 1
    Key(VK_TAB);
    EXPECT_EQ(Stored(0), u"1/14/2026 01:05:00 AM");
    EXPECT_EQ(GetFocus(), owner);
    EXPECT_EQ(Changes().size(), 1u) << "one commit for the pair";
    EXPECT_FALSE(IsWindowVisible(date) || IsWindowVisible(time));
}

TEST_F(EditTest, ChoosersNotifyAndCancellingAFileOrFolderEmptiesTheValue) {
    script::RequireAnswers(true);
    Add(u"A", u"colour", PGK_COLOR, RGB(10, 20, 30));
    PropGridFileSpec file;
    file.path = u"/tmp/old.txt";
    Add(u"A", u"file", PGK_FILE, reinterpret_cast<std::uintptr_t>(&file));
    AddText(u"A", u"folder", PGK_FOLDER, u"/tmp");
    PropGridFontSpec font;
    font.font.lfHeight = -16;
    Add(u"A", u"font", PGK_FONT, reinterpret_cast<std::uintptr_t>(&font));
    ExpandAll();

    auto press = [&](int index) {
        Select(index);
        Key(VK_TAB);
        ASSERT_TRUE(Editor(2004));
        ASSERT_EQ(GetFocus(), Editor(2004));
        Key(VK_RETURN);  // Enter presses the button
    };
    script::on(kColorTemplate).key(VK_ESCAPE);
    press(0);
    EXPECT_EQ(Stored(0), u"10,20,30") << "cancel keeps the colour";
    script::on(kColorTemplate).type(kColorRed, u"200").click(IDOK);
    press(0);
    EXPECT_EQ(Stored(0), u"200,20,30");

    std::u16string caption;
    std::vector<std::u16string> types;
    script::on(kOpenFileTemplate)
        .run([&](HWND dialog) {
            caption = GetWindowTextString(dialog);
            const HWND combo = GetDlgItem(dialog, kFileTypeCombo);
            for (int i = 0; i < SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
                char16_t text[64] = {};
                SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                types.emplace_back(text);
            }
        })
        .click(IDCANCEL);
    press(1);
    EXPECT_EQ(caption, u"Select file");
    EXPECT_EQ(types, std::vector<std::u16string>{u"All Files (*.*)"});
    EXPECT_EQ(Stored(1), u"") << "cancel empties the path";
    EXPECT_EQ(std::u16string(Get(1).misc),
              u"Title: Select file\r\nPath: ?\r\nFilter: All Files (*.*)\t*.*\t\r\nDefault Extension: txt");

    script::on(kFolderTemplate).click(IDCANCEL);
    press(2);
    EXPECT_EQ(Value(2), u"");
    script::on(kFontTemplate).click(IDCANCEL);
    press(3);
    EXPECT_EQ(reinterpret_cast<const PropGridFontSpec*>(Get(3).value)->font.lfHeight, -16) << "cancel keeps the font";

    std::vector<int> notified;
    for (const Change& c : Changes()) notified.push_back(c.index);
    EXPECT_EQ(notified, (std::vector<int>{0, 0, 1, 2, 3})) << "every closing notifies";
    EXPECT_FALSE(IsWindowVisible(Editor(2004)));
    EXPECT_EQ(GetFocus(), list);
}

TEST_F(EditTest, CategoryKeysExpandCollapseAndPageKeysJumpToTheEnds) {
    AddText(u"A", u"one", PGK_EDIT, u"1");
    AddText(u"A", u"two", PGK_EDIT, u"2");
    AddText(u"B", u"three", PGK_EDIT, u"3");
    ExpandAll();
    SendMessage(list, LB_SETCURSEL, 0, 0);
    SendMessage(grid, WM_COMMAND, MAKEWPARAM(2000, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    headless::PumpMessages();
    Key(VK_SUBTRACT);
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"[A]", u"[B]", u"three"}));
    Key(VK_LEFT);
    EXPECT_EQ(Rows().size(), 3u) << "collapsing a collapsed category does nothing";
    Key(VK_SPACE);
    EXPECT_EQ(Rows().size(), 5u) << "Space toggles";
    Key(VK_NEXT);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4) << "Page Down acts as End";
    EXPECT_EQ(SendMessage(grid, LB_GETCURSEL, 0, 0), 2);
    Key(VK_PRIOR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    headless::DoubleClick(list, 60, 5);
    headless::PumpMessages();
    EXPECT_EQ(Rows().size(), 3u) << "a double click on a category row toggles it";
}

TEST_F(EditTest, AnOwnerThatEmptiesOrDestroysTheGridOnANotificationIsSafe) {
    script::RequireAnswers(true);
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "emptied");
        struct Step {
            PropGridKind kind;
            UINT key;
        };
        for (const Step step : {Step{PGK_EDIT, VK_TAB}, Step{PGK_EDIT, VK_RETURN}, Step{PGK_CHECK, VK_SPACE},
                                Step{PGK_IPADDRESS, VK_RETURN}, Step{PGK_COLOR, VK_RETURN}}) {
            if (!IsWindow(grid)) grid = PropGridCreate(nullptr, owner, 321, 300), list = GetDlgItem(grid, 2000);
            SendMessage(grid, LB_RESETCONTENT, 0, 0);
            Add(u"A", u"x", step.kind, step.kind == PGK_EDIT ? reinterpret_cast<std::uintptr_t>(u"v") : 1);
            ExpandAll();
            Select(0);
            if (step.kind != PGK_CHECK) Key(VK_TAB);  // the editor (a check box selected by index is armed)
            if (step.kind == PGK_COLOR) script::on(kColorTemplate).click(IDOK);
            OnChange() = [destroy](HWND g) {
                destroy ? (void)DestroyWindow(g) : (void)SendMessage(g, LB_RESETCONTENT, 0, 0);
            };
            const std::size_t before = Changes().size();
            Key(step.key);
            OnChange() = nullptr;
            EXPECT_EQ(Changes().size(), before + 1);
            EXPECT_EQ(IsWindow(grid), !destroy);
            if (!destroy) {
                EXPECT_EQ(SendMessage(grid, LB_GETCOUNT, 0, 0), 0);
            }
        }
    }
}

TEST_F(EditTest, ConfirmedFontAndFolderChoosersStoreTheChoice) {
    script::RequireAnswers(true);
    char folder[] = "/tmp/propgridXXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::u16string start(folder, folder + std::strlen(folder));
    PropGridFontSpec font;
    font.font.lfHeight = -16;
    font.color = RGB(0, 128, 0);
    Add(u"A", u"font", PGK_FONT, reinterpret_cast<std::uintptr_t>(&font));
    AddText(u"A", u"folder", PGK_FOLDER, start.c_str());
    ExpandAll();
    auto press = [&](int index) {
        Select(index);
        Key(VK_TAB);
        Key(VK_RETURN);
    };
    script::on(kFontTemplate).type(kFontSizeEdit, u"20").click(IDOK);
    press(0);
    const auto& chosen = *reinterpret_cast<const PropGridFontSpec*>(Get(0).value);
    EXPECT_EQ(chosen.font.lfHeight, -(20 * 96 + 36) / 72);
    EXPECT_EQ(chosen.color, RGB(0, 128, 0)) << "the dialog's colour is taken over";

    std::u16string shown, status;
    script::on(kFolderTemplate)
        .run([&](HWND dialog) {
            shown = GetDlgItemTextString(dialog, kFolderPathEdit);
            status = GetDlgItemTextString(dialog, kFolderStatus);
        })
        .click(IDOK);
    press(1);
    EXPECT_EQ(shown, start) << "the dialog starts at the current value";
    EXPECT_EQ(status, start) << "and shows the selected folder as status text";
    EXPECT_EQ(Value(1), start);
    EXPECT_EQ(Changes().size(), 2u);
    rmdir(folder);
}

}  // namespace
}  // namespace pgtest
