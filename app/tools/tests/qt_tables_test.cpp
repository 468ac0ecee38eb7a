// The tables as the grid control draws them under the Qt back-end
// (QT_QPA_PLATFORM=offscreen): the grid library loaded by name, the sample
// outline table and the linear-solution table filled and styled by this
// library, grabbed and saved as tools-tables.png in the test build folder for
// people to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "core/os.h"
#include "gdi/gdi.h"
#include "sys/library.h"
#include "testing/qt_test.h"
#include "tools/ResultGrids.h"
#include "tools/SectionOutlineGrid.h"

namespace {

using os::testing::CountColour;

TEST(QtTables, OutlineAndSolutionTablesShowTheirColours) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    const os::HMODULE library =
        os::LoadLibrary(QStringLiteral(FERRO_GRID_LIBRARY_DIR "/ZeeGridx64.dll").toStdU16String().c_str());
    ASSERT_TRUE(library);
    const os::HWND host = os::testing::CreateHostWindow(u"Tools tables", 40, 40, 860, 360);
    ASSERT_TRUE(host);
    const os::HWND outline =
        os::CreateWindow(u"ZeeGrid", u"Provide X & Y Coordinates", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER, 8, 8,
                         400, 344, host, os::ChildId(811), nullptr, nullptr);
    const os::HWND display =
        os::CreateWindow(u"ZeeGrid", u"ZeeGrid_Init", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER, 416, 8, 436, 344,
                         host, os::ChildId(711), nullptr, nullptr);
    ASSERT_TRUE(outline && display);

    FillSectionOutlineGrid(outline, 500, "Demo_Title");
    LinearSystem system;
    system.rows = {{4, -2, 1}, {-2, 4, -2}, {1, -2, 4}};
    system.rhs = {11, -16, 17};
    system.solution = {1, -2, 3};
    SetupLinearSolutionGrid(display, system);
    os::testing::Pump(200);

    const QImage picture = os::testing::GrabTopLevel(QStringLiteral("Tools tables"));
    ASSERT_FALSE(picture.isNull());
    picture.save(QStringLiteral(FERRO_TOOLS_SCREENSHOT_DIR "/tools-tables.png"));
    EXPECT_GT(CountColour(picture, 0xE97AEE), 2 * 4 * 40 * 20);  // column titles: entry 52
    EXPECT_GT(CountColour(picture, 0xFFE1CA), 2 * 3 * 40 * 12);  // first columns: entry 36
    EXPECT_GT(CountColour(picture, 0xC9E6FC), 10 * 40 * 12);     // further columns: entry 32
    EXPECT_GT(CountColour(picture, 0xF8EAD6), 3 * 40 * 12);      // the RHS column: entry 71
    EXPECT_GT(CountColour(picture, 0xEBF2D1), 3 * 30 * 12);      // the Soln row: entry 72
    EXPECT_GT(CountColour(picture, 0x800000), 2 * 50);           // the titles' text: entry 61

    os::DestroyWindow(host);
    os::FreeLibrary(library);
    os::Shutdown();
}

}  // namespace
