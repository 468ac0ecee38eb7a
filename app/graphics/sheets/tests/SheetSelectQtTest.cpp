// The sheet panel under the Qt back-end: the Open-file dialog widened by the
// panel, grabbed after a workbook was highlighted (sheet-panel.png beside
// the test program).
#include <gtest/gtest.h>

#include <zip.h>

#include <QCoreApplication>
#include <QImage>

#include <filesystem>
#include <string>

#include "core/os.h"
#include "core/window.h"
#include "graphics/sheets/SheetSelect.h"
#include "graphics/window/WindowText.h"
#include "testing/qt_test.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/script.h"

// Opens the Open-file dialog under the Qt back-end with the sheet panel hooked in, and saves a
// picture of it. The dialog is modal, so its steps are scripted beforehand: highlight the
// workbook, grab the window and measure the group box, then cancel. The grabbed image is checked
// and saved after the dialog has returned. The panel's static state is reset before and after, so
// nothing carries over between tests.
TEST(SheetSelectQt, ThePanelShowsTheWorkbooksSheets) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    os::RegisterStandardControls();
    os::script::Reset();
    os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    ResetSheetSelection();
    const fs::path folder = fs::path(::testing::TempDir()) / "media_sheets_qt";
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // Must outlive zip_close: the zip source borrows these bytes, and they are read only when
        // the archive is written.
        const std::string xml =
            "<workbook><sheets><sheet name=\"Load Combos\"/><sheet name=\"Pier Forces\"/></sheets></workbook>";
        int error = 0;
        zip_t* z = zip_open((folder / "forces.xlsx").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        zip_file_add(z, "xl/workbook.xml", zip_source_buffer(z, xml.data(), xml.size(), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }

    QImage image;
    os::script::on(os::kOpenFileTemplate)
        .select(os::kFileList, u"forces.xlsx")
        .run([&](os::HWND d) {
            os::testing::Pump(200);
            image = os::testing::GrabTopLevel(QStringLiteral("Choose a workbook"));
            os::Rect group;
            os::GetWindowRect(os::GetDlgItem(d, kSheetGroup), &group);
            EXPECT_GT(group.right - group.left, 100);
        })
        .click(os::IDCANCEL);
    char16_t file[260] = {};
    const std::u16string dir = Utf8ToWide(folder.string());
    os::OPENFILENAME ofn;
    ofn.lpstrTitle = u"Choose a workbook";
    // The literal's own terminator supplies the second null that ends the filter list.
    ofn.lpstrFilter = u"Workbooks\0*.xlsx\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = 260;
    ofn.lpstrInitialDir = dir.c_str();
    ofn.Flags = os::OFN_EXPLORER | os::OFN_ENABLEHOOK;
    ofn.lpfnHook = SheetSelectHookProc;
    // The script ends with Cancel, so no file is returned.
    EXPECT_FALSE(os::GetOpenFileName(&ofn));
    EXPECT_TRUE(os::script::Unused().empty());
    // Stops here if the grab step never ran, since the image would still be null.
    ASSERT_FALSE(image.isNull());
    image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/sheet-panel.png"));
    EXPECT_GT(image.width(), 400);

    os::script::Reset();
    ResetSheetSelection();
    fs::remove_all(folder);
    os::Shutdown();
}
