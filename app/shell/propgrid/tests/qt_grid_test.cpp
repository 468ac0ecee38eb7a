// The grid under the Qt back-end: a grid holding every kind, with its
// editors as native widgets, saved as a picture for people to look at
// (build/test/app/shell/propgrid/propgrid-every-kind.png).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include "PropGrid.h"
#include "core/os.h"
#include "testing/qt_test.h"
#include "ui/qt/native.h"

namespace pgtest {
namespace {

using namespace os;

// The steps before the grab decide what the picture holds: fill the grid, set which categories are
// open, select a row, open its editor. The pixel checks at the end then rely on that exact order
// of rows.
TEST(QtGrid, AGridOfEveryKindIsDrawnAndSaved) {
    ASSERT_TRUE(Initialize(BackendKind::Qt));
    const HWND host = os::testing::CreateHostWindow(u"Property grid", 40, 40, 360, 420);
    ASSERT_TRUE(host);
    const HWND grid = PropGridCreate(nullptr, host, 360, 420);
    ASSERT_TRUE(grid);

    SYSTEMTIME when;
    when.wYear = 2026, when.wMonth = 12, when.wDay = 14, when.wHour = 13, when.wMinute = 5, when.wSecond = 9;
    PropGridFontSpec font;
    font.font.lfHeight = -16;
    font.font.lfWeight = 700;
    // Copies 13 units: the 12 characters of the face name and its closing NUL.
    std::memcpy(font.font.lfFaceName, u"DejaVu Serif", 13 * sizeof(char16_t));
    font.color = RGB(160, 0, 0);
    PropGridFileSpec file;
    file.path = u"/home/user/beam.dxf";
    // A choice list is a run of NUL-ended texts closed by an empty one. The loop below hands it to
    // each row as misc, whatever the row's kind.
    const char16_t choices[] = u"S235\0S275\0S355\0\0";
    // The 64-bit value holds either a plain number (colour, check, address) or a pointer to a text
    // or struct, and kind decides which way it is read.
    struct Item {
        const char16_t* category;
        const char16_t* label;
        PropGridKind kind;
        std::uint64_t value;
    };
    // A position in this table is the entry's index in the grid, 0 to 13. The checks below use
    // these numbers, so a row put in the middle shifts them.
    const Item items[] = {
        {u"Section", u"Name", PGK_EDIT, reinterpret_cast<std::uintptr_t>(u"IPE 300")},
        {u"Section", u"Grade", PGK_COMBO, reinterpret_cast<std::uintptr_t>(u"S355")},
        {u"Section", u"Series", PGK_EDITCOMBO, reinterpret_cast<std::uintptr_t>(u"custom")},
        {u"Section", u"Standard", PGK_STATIC, reinterpret_cast<std::uintptr_t>(u"EN 10365")},
        {u"Display", u"Colour", PGK_COLOR, RGB(0, 120, 215)},
        {u"Display", u"Font", PGK_FONT, reinterpret_cast<std::uintptr_t>(&font)},
        {u"Display", u"Show axes", PGK_CHECK, 1},
        {u"Display", u"Hide grid", PGK_CHECK, 0},
        {u"Files", u"Drawing", PGK_FILE, reinterpret_cast<std::uintptr_t>(&file)},
        {u"Files", u"Folder", PGK_FOLDER, reinterpret_cast<std::uintptr_t>(u"/home/user")},
        {u"Network", u"Server", PGK_IPADDRESS, 0xC0A80001},
        {u"Network", u"Date", PGK_DATE, reinterpret_cast<std::uintptr_t>(&when)},
        {u"Network", u"Time", PGK_TIME, reinterpret_cast<std::uintptr_t>(&when)},
        {u"Network", u"Checked", PGK_DATETIME, reinterpret_cast<std::uintptr_t>(&when)},
    };
    for (const Item& i : items) {
        PropGridEntry e;
        e.category = i.category;
        e.label = i.label;
        e.help = u"The value of the selected row is described here.";
        e.kind = i.kind;
        e.value = i.value;
        e.misc = choices;
        // The result is the new entry's index, and a negative one means the add was refused.
        ASSERT_GE(SendMessage(grid, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&e)), 0);
    }
    SendMessage(grid, PGM_SHOWTOOLTIPS, 1, 0);
    SendMessage(grid, PGM_EXPANDCATEGORIES, 0, 0);
    // The names are a double-NUL list too: one written NUL plus the literal's own. With Files
    // closed, the picture shows a collapsed category beside the open ones.
    SendMessage(grid, PGM_COLLAPSECATEGORIES, 0, reinterpret_cast<LPARAM>(u"Files\0"));
    // The index counts stored entries, not visible rows. Entry 13 (Checked) is drawn on row 15,
    // after four category rows and with the two Files entries hidden.
    SendMessage(grid, LB_SETCURSEL, 13, 0);
    SendMessage(grid, PGM_SHOWDESCRIPTION, 1, 0);
    const HWND list = GetDlgItem(grid, 2000);
    SendMessage(list, WM_KEYDOWN, VK_TAB, 0);  // the date-time pickers open on the selected row
    os::testing::Pump(200);

    // The editors are children of the inner list, not of the grid, so they are looked up there.
    const HWND datePicker = GetDlgItem(list, 2006);
    ASSERT_TRUE(datePicker);
    EXPECT_NE(ui::NativeWidget(datePicker), nullptr) << "the picker is a Qt widget";

    QWidget* view = ui::HostWidget(host);
    ASSERT_NE(view, nullptr);
    // The picture has the host's coordinates, so points in the list are mapped to the host before
    // a pixel is read. pixelColor counts device pixels, which match window coordinates at a device
    // pixel ratio of 1.
    const QImage picture = view->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir(QStringLiteral(FERRO_PROPGRID_SCREENSHOT_DIR)).filePath("propgrid-every-kind.png")));

    // The colour swatch of row 6 (Display's second row) and a category box.
    Rect row;
    SendMessage(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&row));
    Point swatch{row.Width() / 2 + 10, row.top + 10};  // the splitter is at half of the first row drawn
    MapWindowPoints(list, host, &swatch, 1);
    EXPECT_EQ(picture.pixelColor(swatch.x, swatch.y), QColor(0, 120, 215));
    // The first row is the Section category, and this point lies 2 pixels inside its box, which is
    // taken to start at 4, 4.
    Point box{4 + 2, 4 + 2};
    MapWindowPoints(list, host, &box, 1);
    EXPECT_EQ(picture.pixelColor(box.x, box.y), QColor(250, 235, 215));

    DestroyWindow(host);
    Shutdown();
}

// Typed into the edit box's own widget (the user clicked into it), Enter
// commits what was typed: the widget does not take it as a line break.
TEST(QtGrid, EnterInTheEditBoxsWidgetCommitsTheTypedValue) {
    ASSERT_TRUE(Initialize(BackendKind::Qt));
    const HWND host = os::testing::CreateHostWindow(u"Property grid", 40, 40, 360, 200);
    const HWND grid = PropGridCreate(nullptr, host, 360, 200);
    ASSERT_TRUE(grid);
    PropGridEntry e;
    e.category = u"Pier";
    e.label = u"Pier Width";
    e.kind = PGK_EDIT;
    e.value = reinterpret_cast<std::uintptr_t>(u"3000.31");
    ASSERT_EQ(SendMessage(grid, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&e)), 0);
    // An entry in a collapsed category cannot be selected, so expanding comes before LB_SETCURSEL.
    SendMessage(grid, PGM_EXPANDCATEGORIES, 0, 0);
    SendMessage(grid, LB_SETCURSEL, 0, 0);
    const HWND list = GetDlgItem(grid, 2000);
    SendMessage(list, WM_KEYDOWN, VK_TAB, 0);
    os::testing::Pump(100);
    const HWND editor = GetDlgItem(list, 2003);
    ASSERT_TRUE(editor && IsWindowVisible(editor));
    // The keys go to the native widget itself, so they pass through Qt's own key handling first,
    // as a user's typing does.
    auto* field = qobject_cast<QPlainTextEdit*>(ui::NativeWidget(editor));
    ASSERT_NE(field, nullptr);

    field->setFocus();
    // With the old text selected, typing replaces it; otherwise 4000 would be inserted into
    // 3000.31.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("4000"));
    QTest::keyClick(field, Qt::Key_Return);
    os::testing::Pump(100);
    EXPECT_FALSE(IsWindowVisible(editor)) << "committed";
    // The result is a pointer to the entry's record, or -1. The check for -1 must come before the
    // cast, and for PGK_EDIT the record's value is itself a pointer to the text.
    const LRESULT entry = SendMessage(grid, LB_GETITEMDATA, 0, 0);
    ASSERT_NE(entry, -1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(reinterpret_cast<const PropGridEntry*>(entry)->value)),
              u"4000");

    DestroyWindow(host);
    Shutdown();
}

}  // namespace
}  // namespace pgtest
