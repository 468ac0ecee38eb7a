// The grid under the Qt back-end (QT_QPA_PLATFORM=offscreen): a table filled
// and styled as the program does it, grabbed from the screen and saved as
// grid-test-table.png in the test build folder for people to look at.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "core/platform.h"
#include "gdi/gdi.h"
#include "grid_fixture.h"
#include "testing/qt_test.h"

namespace zeegrid::testing {
namespace {

using namespace os;

using os::testing::CountColour;

TEST(QtGrid, AFilledAndStyledTableShowsTitleColumnTitlesLinesColoursAndTexts) {
  ASSERT_TRUE(Library());
  ASSERT_TRUE(Initialize(BackendKind::Qt));
  const HWND host = os::testing::CreateHostWindow(u"Grid picture", 40, 40, 560, 400);
  ASSERT_TRUE(host);
  const HWND grid = CreateWindow(u"ZeeGrid", u"Provide X & Y Coordinates", WS_CHILD | WS_VISIBLE | WS_BORDER, 8, 8, 544,
                                 384, host, ChildId(811), nullptr, nullptr);
  ASSERT_TRUE(grid);

  const char* kinds[] = {"Bound", "COpen", "ROpen", "GOpen"};
  std::vector<Row> rows;
  for (int i = 0; i < 40; ++i)
    rows.push_back({{"Rw" + std::to_string(i), kinds[i / 10]}, {1.5 * i + 3.0, 3.0 * i + 2.5}});
  Fill(grid, u"Demo_Title", {"RowID", "Area \nType", "X-Coord \n (mm)", "Y-Coord \n (mm)"}, rows);
  const HFONT titleFont = CreateFont(-16, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, OUT_OUTLINE_PRECIS,
                                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, u"Arial");
  StyleLikeTheProgram(grid, 4, true, titleFont);
  // A highlighted row and a shaded last column, as the result tables have them.
  Send(grid, ZGM_SETCOLOR, 71, 0xF8EAD6);
  Send(grid, ZGM_SETCOLOR, 72, 0xEBF2D1);
  Send(grid, ZGM_SETCOLBCOLOR, 4, 71);
  for (int c = 1; c < 4; ++c) Send(grid, ZGM_SETCELLBCOLOR, Send(grid, ZGM_GETCELLINDEX, 3, c), 72);
  SetFocus(grid);
  os::testing::Pump(200);

  const QImage picture = os::testing::GrabTopLevel(QStringLiteral("Grid picture"));
  ASSERT_FALSE(picture.isNull());
  picture.save(QStringLiteral(FERRO_GRID_SCREENSHOT_DIR "/grid-test-table.png"));
  // At least ten rows of 40 x 16 pixels per column show, under column titles of 40 x 24.
  EXPECT_GT(CountColour(picture, 0xE97AEE), 4 * 40 * 20);   // column titles: entry 52
  EXPECT_GT(CountColour(picture, 0xFFE1CA), 10 * 40 * 12);  // column 1: entry 36
  EXPECT_GT(CountColour(picture, 0xC9E6FC), 10 * 40 * 12);  // columns 2 and 3: entry 32
  EXPECT_GT(CountColour(picture, 0xF8EAD6), 10 * 40 * 12);  // the shaded last column: entry 71
  EXPECT_GT(CountColour(picture, 0xEBF2D1), 3 * 40 * 12);   // the highlighted row: entry 72
  EXPECT_GT(CountColour(picture, 0x006400), 10 * 200);      // grid lines: entry 31
  EXPECT_GT(CountColour(picture, 0x800000), 50);            // the title's text: entry 61
  EXPECT_GT(CountColour(picture, 0x808000), 100);           // column-title texts: entry 35
  EXPECT_GT(CountColour(picture, 0xD30094), 100);           // column 1 texts: entry 37
  EXPECT_GT(CountColour(picture, 0x8B0000), 100);           // other texts: entry 33

  DestroyWindow(host);
  DeleteObject(titleFont);
  Shutdown();
}

}  // namespace
}  // namespace zeegrid::testing
