// The options dialog: the one page and its rows, the splitter's width kept
// for the next run, Load choosing the data folder, and Default answered No.
#include <filesystem>
#include <fstream>

#include "tests/DialogTestSupport.h"
#include "base/win32/tests/GridTestDriver.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/settings/DrOptionsDialog.h"
#include "environment/DrEnvFolders.h"
#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "view/DrWindow.h"

namespace {

// Scripted runs of the system parameters dialog on a window that is created without a drawing.
// Scripts for the dialog and for the boxes it opens are queued before the run call, and a box's
// script plays when the dialog opens that box. The tests touch state that outlives a run, namely
// the tree width and the data folder, so the fixture resets the first and saves and restores the
// second.
constexpr int kTree = 101, kGrid = 102, kLoad = 907, kDefault = 909;

class OptionsDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dlg::ResetOptionsState();
        // The data folder is shared by the whole process and the Load test changes it. The old
        // value is kept here and put back in TearDown, so later tests find their data.
        savedConfig = EnvFolders().config;
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
    }
    void TearDown() override {
        EnvFolders().config = savedConfig;
        DrWindow::Delete(window);
        DialogTest::TearDown();
    }
    std::u16string savedConfig;
    DrWindow* window = nullptr;
};

// Called once when the dialog opens and once after Default is answered with No, so that the same
// expectations prove the refusal changed nothing on the page.
void ExpectTheWindowPage() {
    GridTestDriver grid(dlg::OptionsGrid());
    ASSERT_EQ(dlg::OptionsGrid().m_rowCount, 13);
    EXPECT_EQ(grid.CellText(0, 0), u"Display system cursor (arrow)");
    EXPECT_EQ(grid.CellText(grid.FindItem(0, u"Zoom step"), 1), u"1.3");
    EXPECT_EQ(grid.CellText(grid.FindItem(0, u"Pan horizontal step"), 1), u"0.333");
    EXPECT_EQ(grid.CellText(grid.FindItem(0, u"Pan vertical step"), 1), u"0.333");
    // Rows other than the steps may have a label but show an empty value cell, as this one does.
    EXPECT_EQ(grid.CellText(grid.FindItem(0, u"Display rulers"), 1), u"");
}

}  // namespace

// Types into a step, clicks a row without a value and refuses the reset, all in one run.
TEST_F(OptionsDialogTest, ThePageShowsThirteenRowsAndOnlyTheStepValues) {
    os::script::on(kOptionsTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"System Parameters");
            ExpectTheWindowPage();
            GridTestDriver grid(dlg::OptionsGrid());
            grid.Click(grid.FindItem(0, u"Zoom step"), 1);
            ASSERT_TRUE(dlg::OptionsGrid().IsEditing());
            grid.TypeInEditor(u"2");
            EXPECT_EQ(grid.CellText(grid.FindItem(0, u"Zoom step"), 1), u"1.3");  // stores nothing
            // A click on the empty value cell must not open an editor, unlike the click on Zoom
            // step above.
            grid.Click(grid.FindItem(0, u"Display rulers"), 1);
            EXPECT_FALSE(dlg::OptionsGrid().IsEditing());
        })
        .click(kDefault)
        .run([](os::HWND) { ExpectTheWindowPage(); })
        .click(kDlgManagerOk);
    // Queued after the dialog's script but before the run, since the question appears while the
    // Default click is being handled.
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            EXPECT_EQ(os::GetWindowTextString(box), u"System Parameters");
            EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"Are you sure to reset the settings?");
        })
        .click(os::IDNO);
    DialogEntries().RunOptionsDialog(window);
}

TEST_F(OptionsDialogTest, ASplitterDragWidensTheTreeAlsoOnTheNextRun) {
    os::script::on(kOptionsTemplate).run([](os::HWND d) {
        // The tree starts 180 pixels wide, and 7 more puts the mouse on the splitter.
        const int gap = 180 + 7;
        const int gridLeft = ItemRect(d, kGrid).left;
        os::headless::MouseMove(d, gap, 40);
        os::headless::MouseDown(d, gap, 40);
        os::headless::MouseMove(d, gap + 25, 40);
        // The width follows the release point, not the last move: the release is 50 right of the
        // press, so 180 + 50 = 230, although the move before it stopped at 25.
        os::headless::MouseUp(d, gap + 50, 40);
        os::headless::PumpMessages();
        EXPECT_EQ(ItemRect(d, kTree).Width(), 230);
        // The left edge of the grid shifts by the same 50 pixels, so the gap keeps its width.
        EXPECT_EQ(ItemRect(d, kGrid).left, gridLeft + 50);
    }).close();
    dlg::RunOptionsDialog(window);
    // The width is held outside the dialog. It survives the window being closed, and the second
    // run opens with it.
    EXPECT_EQ(dlg::OptionsTreeWidth(), 230);
    os::script::on(kOptionsTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemRect(d, kTree).Width(), 230); })
        .click(kDlgCancel);
    dlg::RunOptionsDialog(window);
}

TEST_F(OptionsDialogTest, LoadingAProfileMakesItsFolderTheDataFolder) {
    os::testing::TempFolder temp;
    std::filesystem::create_directories(temp.path() / "profiles");
    const std::filesystem::path profile = temp.path() / "profiles" / "site.dpr";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the dialog runs.
    std::ofstream(profile) << "x";
    // Load is clicked twice and the two file dialog scripts below are used in the order they were
    // queued: the first picks the profile, the second cancels.
    os::script::on(kOptionsTemplate).click(kLoad).click(kLoad).click(kDlgCancel);
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, profile.u16string()).click(kDlgOk);
    os::script::on(os::kOpenFileTemplate).click(kDlgCancel);
    dlg::RunOptionsDialog(window);
    // The folder of the chosen file stays the data folder after both the cancelled second Load and
    // the Cancel of the options dialog itself.
    EXPECT_EQ(EnvFolders().config, (temp.path() / "profiles").u16string());
}
