// The entry store, the categories and the owner's messages: order of rows,
// the value texts and their readings, replacement, deletion and reset.

#include <algorithm>
#include <cstring>

#include "fixture.h"

namespace pgtest {
namespace {

using StoreTest = Grid;

// Tells entry indices, given in the order of adding, apart from rows, which are grouped by
// category. The spelling first used names the category, so "a" joins [A].
TEST_F(StoreTest, CategoriesGroupEntriesInStoreOrderAndIgnoreCase) {
    EXPECT_EQ(AddText(u"A", u"one", PGK_EDIT, u"1"), 0);
    EXPECT_EQ(AddText(u"A", u"two", PGK_EDIT, u"2"), 1);
    EXPECT_EQ(AddText(u"a", u"three", PGK_EDIT, u"3"), 2);
    EXPECT_EQ(AddText(u"B", u"four", PGK_EDIT, u"4"), 3);
    EXPECT_EQ(AddText(u"A", u"five", PGK_EDIT, u"5"), 4);
    // -2 is neither an index nor the -1 of a refusal. No entry is stored, which is why the count
    // below stays 5.
    EXPECT_EQ(Add(u"C", u"", PGK_CATEGORY), -2) << "kind 99 only makes the category";
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"[A]", u"[B]", u"[C]"})) << "nothing shown before expanding";
    EXPECT_EQ(SendMessage(grid, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessage(grid, LB_SETCURSEL, 1, 0), -1) << "its category is collapsed";
    EXPECT_EQ(SendMessage(grid, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(SendMessage(grid, LB_GETCURSEL, 0, 0), -1);

    ExpandAll();
    EXPECT_EQ(Rows(),
              (std::vector<std::u16string>{u"[A]", u"one", u"two", u"three", u"five", u"[B]", u"four", u"[C]"}));
    // Entry 4 is "five". The rows are [A] 0, one 1, two 2, three 3, five 4, so here index and row
    // agree, although "four" was added earlier and stands on row 6.
    Select(4);
    EXPECT_EQ(SendMessage(grid, LB_GETCURSEL, 0, 0), 4);
    EXPECT_GT(SendMessage(grid, LB_GETSEL, 4, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4) << "the fifth entry is the fifth row";

    // A double-NUL list with one name; the lower-case "b" has to find the category B.
    const char16_t names[] = u"b\0";
    SendMessage(grid, PGM_COLLAPSECATEGORIES, 0, reinterpret_cast<LPARAM>(names));
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"[A]", u"one", u"two", u"three", u"five", u"[B]", u"[C]"}));
    // Adding to a collapsed category gives an index but shows no row until the category is
    // expanded. Then "six" follows "four" in B: [A] and its four entries take rows 0 to 4, [B] 5,
    // four 6, six 7.
    EXPECT_EQ(AddText(u"B", u"six", PGK_EDIT, u"6"), 5);
    SendMessage(grid, PGM_EXPANDCATEGORIES, 0, reinterpret_cast<LPARAM>(names));
    EXPECT_EQ(Rows().back(), u"[C]");
    EXPECT_EQ(Rows()[7], u"six");
}

TEST_F(StoreTest, BadAddsAreRefused) {
    EXPECT_EQ(SendMessage(grid, LB_ADDSTRING, 0, 0), -1) << "no record";
    EXPECT_EQ(AddText(u"", u"x", PGK_EDIT, u"1"), -1) << "an empty category could never be shown";
    EXPECT_EQ(AddText(nullptr, u"x", PGK_EDIT, u"1"), -1);
    EXPECT_TRUE(Rows().empty()) << "and makes no category row";
    // The store is still empty, so even index 0 is out of range. The -1 becomes the largest WPARAM
    // and must be refused as well, not wrapped round to a valid index.
    for (WPARAM bad : {WPARAM{0}, WPARAM{7}, static_cast<WPARAM>(-1)}) {
        EXPECT_EQ(SendMessage(grid, LB_GETITEMDATA, bad, 0), -1);
        EXPECT_EQ(SendMessage(grid, LB_DELETESTRING, bad, 0), -1);
        EXPECT_EQ(SendMessage(grid, LB_SETCURSEL, bad, 0), -1);
        EXPECT_EQ(SendMessage(grid, LB_GETSEL, bad, 0), -1);
    }
}

TEST_F(StoreTest, TypedValuesAreStoredAsTextsAndReadBack) {
    // A COLORREF keeps red in its low byte: 0x33 is 51, 0x22 is 34 and 0x11 is 17, hence the text
    // "51,34,17".
    EXPECT_EQ(Add(u"V", u"colour", PGK_COLOR, 0x00112233), 0);
    // The text for a check box is only T or F, so the 5 given here comes back as 1.
    EXPECT_EQ(Add(u"V", u"check", PGK_CHECK, 5), 1);
    // The highest byte is the first number of the address: 0xC0 is 192, 0xA8 is 168, then 0 and 1.
    EXPECT_EQ(Add(u"V", u"address", PGK_IPADDRESS, 0xC0A80001), 2);
    EXPECT_EQ(Stored(0), u"51,34,17");
    EXPECT_EQ(Get(0).value, 0x00112233u);
    EXPECT_EQ(Stored(1), u"T");
    EXPECT_EQ(Get(1).value, 1u);
    EXPECT_EQ(std::u16string(Get(1).misc), u"F") << "a check box starts not armed";
    EXPECT_EQ(Stored(2), u"192.168.0.1");
    EXPECT_EQ(Get(2).value, 0xC0A80001u) << "numbers above 127 read unsigned";
    EXPECT_EQ(Add(u"V", u"off", PGK_CHECK, 0), 3);
    EXPECT_EQ(Get(3).value, 0u);

    // The field hour is the hour expected back, which differs from the one given where the kind
    // does not store a time.
    struct TimeCase {
        PropGridKind kind;
        SYSTEMTIME in;
        const char16_t* text;
        int hour;
    };
    auto at = [](int y, int mo, int d, int h, int mi, int s) {
        SYSTEMTIME t;
        t.wYear = static_cast<WORD>(y), t.wMonth = static_cast<WORD>(mo), t.wDay = static_cast<WORD>(d);
        t.wHour = static_cast<WORD>(h), t.wMinute = static_cast<WORD>(mi), t.wSecond = static_cast<WORD>(s);
        return t;
    };
    // The cases sit at the edges of the 12-hour clock: hour 0 is written as 12 AM, hour 12 as 12
    // PM, and 13 as 01 PM. The PGK_DATE case goes in with hour 9 and must come back with 0.
    const TimeCase cases[] = {
        {PGK_TIME, at(2026, 1, 1, 0, 30, 0), u"12:30:00 AM", 0},
        {PGK_TIME, at(2026, 1, 1, 12, 30, 0), u"12:30:00 PM", 12},
        {PGK_TIME, at(2026, 1, 1, 13, 5, 9), u"01:05:09 PM", 13},
        {PGK_DATE, at(2026, 12, 14, 9, 0, 0), u"12/14/2026", 0},
        {PGK_DATETIME, at(2026, 12, 14, 0, 5, 0), u"12/14/2026 12:05:00 AM", 0},
    };
    for (const TimeCase& c : cases) {
        // Four entries exist already, so these land on 4 to 8; the index returned is used rather
        // than the loop's count.
        const int i = Add(u"T", u"t", c.kind, reinterpret_cast<std::uintptr_t>(&c.in));
        EXPECT_EQ(Stored(i), c.text);
        const SYSTEMTIME& back = *reinterpret_cast<const SYSTEMTIME*>(Get(i).value);
        EXPECT_EQ(back.wHour, c.hour) << std::string(c.text, c.text + 3);
        // Only the fields that the kind writes into its text can survive, so minutes are compared
        // for kinds with a time and days for kinds with a date.
        if (c.kind != PGK_DATE) {
            EXPECT_EQ(back.wMinute, c.in.wMinute);
        }
        if (c.kind != PGK_TIME) {
            EXPECT_EQ(back.wDay, 14);
        }
        if (c.kind == PGK_DATE) {
            EXPECT_EQ(back.wMinute, 0) << "other fields are 0";
        }
    }
}

TEST_F(StoreTest, FontTextKeepsItsFieldsAndFaceNamesFitTheirBuffer) {
    PropGridFontSpec desc;
    desc.font.lfHeight = -16;
    desc.font.lfWeight = 700;
    desc.font.lfItalic = 1;
    desc.font.lfCharSet = 204;
    // Copies 12 units: 11 characters and the NUL.
    std::memcpy(desc.font.lfFaceName, u"DejaVu Sans", 12 * sizeof(char16_t));
    // Only the red byte is set, so the colour reads as the decimal 255 in the text.
    desc.color = 0x000000FF;
    ASSERT_EQ(Add(u"F", u"font", PGK_FONT, reinterpret_cast<std::uintptr_t>(&desc)), 0);
    const std::u16string text = Stored(0);
    EXPECT_NE(text.find(u"\r\nOrientation:  0\r\n"), std::u16string::npos) << "two blanks";
    EXPECT_NE(text.find(u"FaceName: DejaVu Sans\r\nColor: 255"), std::u16string::npos);
    const auto& back = *reinterpret_cast<const PropGridFontSpec*>(Get(0).value);
    EXPECT_EQ(back.font.lfHeight, -16);
    EXPECT_EQ(back.font.lfWeight, 700);
    EXPECT_EQ(back.font.lfItalic, 1);
    EXPECT_EQ(back.font.lfCharSet, 204) << "bytes above 127 too";
    EXPECT_EQ(std::u16string(back.font.lfFaceName), u"DejaVu Sans");
    EXPECT_EQ(back.color, 0x000000FFu);

    // A face of 32 characters (no room for the NUL) reads back as 31 and ends.
    for (int i = 0; i < 32; ++i) desc.font.lfFaceName[i] = u'a' + (i % 26);
    // The array now holds 32 letters and no NUL, so the store must stop at the array's end rather
    // than look for a terminator.
    ASSERT_EQ(Add(u"F", u"long", PGK_FONT, reinterpret_cast<std::uintptr_t>(&desc)), 1);
    const auto& longBack = *reinterpret_cast<const PropGridFontSpec*>(Get(1).value);
    EXPECT_EQ(std::char_traits<char16_t>::length(longBack.font.lfFaceName), 31u);
    EXPECT_EQ(longBack.font.lfFaceName[31], u'\0');

    // An empty face reads back empty, and the colour after it is kept.
    std::fill(std::begin(desc.font.lfFaceName), std::end(desc.font.lfFaceName), u'\0');
    // The face line now has nothing after its label, and the colour line that follows must not be
    // taken for the face.
    ASSERT_EQ(Add(u"F", u"faceless", PGK_FONT, reinterpret_cast<std::uintptr_t>(&desc)), 2);
    const auto& faceless = *reinterpret_cast<const PropGridFontSpec*>(Get(2).value);
    EXPECT_EQ(faceless.font.lfFaceName[0], u'\0');
    EXPECT_EQ(faceless.color, 0x000000FFu);
}

TEST_F(StoreTest, FileSpecTextMarksEmptyFieldsAndReadsThemBackEmpty) {
    PropGridFileSpec empty;
    empty.path = u"/data/beam.txt";
    ASSERT_EQ(Add(u"F", u"file", PGK_FILE, reinterpret_cast<std::uintptr_t>(&empty)), 0);
    EXPECT_EQ(Stored(0), u"/data/beam.txt");
    // The stored value is the path alone, while misc holds the whole description. An empty field
    // is written there as "?", a mark that must not come back as the field's value.
    EXPECT_EQ(std::u16string(Get(0).misc), u"Title: ?\r\nPath: /data/beam.txt\r\nFilter: ?\r\nDefault Extension:   ?");
    const auto& back = *reinterpret_cast<const PropGridFileSpec*>(Get(0).value);
    EXPECT_EQ(std::u16string(back.title), u"");
    EXPECT_EQ(std::u16string(back.path), u"/data/beam.txt");
    EXPECT_EQ(back.filter[0], u'\0');
    EXPECT_EQ(std::u16string(back.defaultExtension), u"");

    PropGridFileSpec full;
    full.title = u"Open";
    // The list has 19 units with its NULs: 5 for Text, 6 for *.txt, 4 for All and 4 for *.*. The
    // literal's own NUL at index 19 closes it. In the description each of the 19 units' NULs shows
    // as a tab.
    full.filter = u"Text\0*.txt\0All\0*.*\0";
    full.defaultExtension = u"txt";
    ASSERT_EQ(Add(u"F", u"file2", PGK_FILE, reinterpret_cast<std::uintptr_t>(&full)), 1);
    EXPECT_NE(std::u16string(Get(1).misc).find(u"Filter: Text\t*.txt\tAll\t*.*\t\r\n"), std::u16string::npos);
    const auto& back2 = *reinterpret_cast<const PropGridFileSpec*>(Get(1).value);
    EXPECT_EQ(std::u16string(back2.title), u"Open");
    // The length is given because a string made from the bare pointer would stop at the first NUL,
    // after "Text".
    EXPECT_EQ(std::u16string(back2.filter, 19), std::u16string(u"Text\0*.txt\0All\0*.*\0", 19));
    EXPECT_EQ(back2.filter[19], u'\0') << "a double-NUL list again";
    EXPECT_EQ(std::u16string(back2.path), u"");
}

TEST_F(StoreTest, LongTextsAreCutAndChoiceListsCopiedWhole) {
    const std::u16string longText(300, u'x');
    // 300 units go in and 259 are kept, without the add being refused.
    ASSERT_EQ(AddText(u"T", u"long", PGK_EDIT, longText.c_str()), 0);
    EXPECT_EQ(Value(0).size(), 259u);
    const char16_t choices[] = u"Steel\0Wood\0\0";
    ASSERT_EQ(AddText(u"T", u"combo", PGK_COMBO, u"Wood", choices), 1);
    // 12 units are 6 for Steel, 5 for Wood and the NUL that ends the list, so the comparison
    // covers the end mark too.
    EXPECT_EQ(std::u16string(Get(1).misc, 12), std::u16string(choices, 12));
    ASSERT_EQ(AddText(u"T", u"none", PGK_COMBO, u"", nullptr), 2);
    EXPECT_EQ(Get(2).misc[0], u'\0') << "a missing list is an empty list";
    // For a kind it does not know, the grid cannot tell whether 1234 is a number or a pointer, so
    // it must not follow it.
    ASSERT_EQ(Add(u"T", u"other", static_cast<PropGridKind>(42), 1234), 3);
    EXPECT_EQ(Stored(3), u"") << "an unknown kind holds an empty text";
}

TEST_F(StoreTest, ReplacingKeepsTheCategoryAndTheCurrentEntry) {
    AddText(u"A", u"one", PGK_EDIT, u"1");
    AddText(u"B", u"two", PGK_EDIT, u"2");
    // Only A is expanded. B stays collapsed on purpose, for the replacement of entry 1 further
    // down.
    SendMessage(grid, PGM_EXPANDCATEGORIES, 0, reinterpret_cast<LPARAM>(u"A\0"));
    Select(0);
    PropGridEntry e;
    e.category = u"B";
    e.label = u"uno";
    e.kind = PGK_EDIT;
    e.value = reinterpret_cast<std::uintptr_t>(u"11");
    e.userData = 77;
    EXPECT_NE(SendMessage(grid, LB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(&e)), -1);
    EXPECT_EQ(std::u16string(Get(0).category), u"A") << "the category cannot change";
    EXPECT_EQ(Value(0), u"11");
    EXPECT_EQ(Get(0).userData, 77u);
    EXPECT_EQ(Rows()[1], u"uno");
    // The grid remembers the current entry by pointer, so replacing a record must move that
    // pointer along with the row. Row 1 is the first one under [A].
    EXPECT_EQ(Instance().current, PropGridRowEntry(list, 1)) << "the new record is current";
    // Opens the edit box, so that the next replacement, which changes the kind, meets an open
    // editor.
    Key(VK_TAB);
    ASSERT_TRUE(Editor(2003));
    PropGridEntry check = e;
    check.kind = PGK_CHECK;
    check.value = 1;
    EXPECT_NE(SendMessage(grid, LB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(&check)), -1);
    EXPECT_FALSE(Editor(2003)) << "the editor of the old kind is gone";
    EXPECT_EQ(Get(0).value, 1u);
    // Entry 1 has no row while B is collapsed; the store must take the new record all the same.
    EXPECT_NE(SendMessage(grid, LB_SETITEMDATA, 1, reinterpret_cast<LPARAM>(&e)), -1) << "collapsed category";
    // A category is not an entry, so no entry can be turned into one. Index 5 is refused because
    // only 0 and 1 exist.
    e.kind = PGK_CATEGORY;
    EXPECT_EQ(SendMessage(grid, LB_SETITEMDATA, 1, reinterpret_cast<LPARAM>(&e)), -1);
    EXPECT_EQ(SendMessage(grid, LB_SETITEMDATA, 5, reinterpret_cast<LPARAM>(&e)), -1);
}

TEST_F(StoreTest, DeletingTheCurrentEntryClearsItAndResetEmptiesAll) {
    AddText(u"A", u"one", PGK_EDIT, u"1");
    AddText(u"A", u"two", PGK_EDIT, u"2");
    ExpandAll();
    Select(1);
    Key(VK_TAB);
    EXPECT_TRUE(Editor(2003)) << "an open editor";
    // By the list box convention the result is the count of entries left: two less one.
    EXPECT_EQ(SendMessage(grid, LB_DELETESTRING, 1, 0), 1);
    EXPECT_EQ(Instance().current, nullptr);
    EXPECT_FALSE(Editor(2003));
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"[A]", u"one"}));
    EXPECT_EQ(SendMessage(grid, LB_GETCURSEL, 0, 0), -1);
    Key(VK_TAB);  // no current entry: nothing opens
    EXPECT_FALSE(Editor(2003));

    SendMessage(grid, PGM_SHOWDESCRIPTION, 1, 0);
    // The description pane shows the label of the selected entry, and the reset has to clear it
    // along with the rows.
    Select(0);
    EXPECT_EQ(GetWindowTextString(GetDlgItem(grid, 2002)), u"one");
    EXPECT_EQ(SendMessage(grid, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(SendMessage(grid, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(GetWindowTextString(GetDlgItem(grid, 2002)), u"");
    // A height of 19 is refused and 24 is taken, so the least height allowed lies between them;
    // the value read back is the accepted one.
    EXPECT_EQ(SendMessage(grid, LB_SETITEMHEIGHT, 0, 19), -1);
    EXPECT_NE(SendMessage(grid, LB_SETITEMHEIGHT, 0, 24), -1);
    EXPECT_EQ(SendMessage(grid, LB_GETITEMHEIGHT, 0, 0), 24);
    // The result is the former setting: 0 at first, then the 1 set by this call.
    EXPECT_EQ(SendMessage(grid, PGM_FLATCHECKBOXES, 1, 0), 0);
    EXPECT_EQ(SendMessage(grid, PGM_FLATCHECKBOXES, 0, 0), 1) << "the former user data";
    DestroyWindow(grid);  // the sanitizer checks that every record goes
}

}  // namespace
}  // namespace pgtest
