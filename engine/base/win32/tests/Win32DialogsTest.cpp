// The engine's file, folder and colour dialogs, answered headless by the
// script driver: filters, buffers, returned folders and filter indexes, and
// what the hooks do to the dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/win32/Win32Helpers.h"
#include "core/headless.h"
#include "core/os.h"
#include "ui/commdlg.h"
#include "ui/dialog.h"
#include "ui/script.h"
#include "sys/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Scripts the answers to a modal dialog first, then makes the call that opens it and checks the
// return value, the caller's buffers and what was seen while the dialog was up. The script queue
// is shared by the whole process, so the fixture empties it around each test, and an answer left
// unused fails the test. Dialogs are also opened without the hooks to measure what the hooks
// change. The filter lists name and pattern pairs, so filter index 1 means drawings and 2 means
// linetypes.
constexpr const char16_t* kFilter = u"Drawings (*.qdt)|*.qdt|Linetypes (*.lin)|*.lin|";

class Win32DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_temp.path().empty());
        m_folder = m_temp.path();
        // The temporary stream closes at the end of the statement, so the file is on disk before a
        // dialog looks for it.
        std::ofstream(m_folder / "plan.qdt") << "x";
        std::ofstream(m_folder / "iso.lin") << "x";
        os::script::Reset();
        // ADD_FAILURE is not fatal: a script problem is recorded against the running test, which
        // then carries on.
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        // Has to be asked before the reset below. A leftover answer means that an expected dialog
        // or button never came up.
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
        fs::remove_all(m_folder);
    }
    std::u16string Folder() const { return m_folder.u16string(); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    os::headless::Session m_session;
    os::testing::TempFolder m_temp;
    fs::path m_folder;
};

TEST_F(Win32DialogsTest, OpenReturnsThePathItsFolderAndTheChosenFilter) {
    char16_t folder[kFileDialogFolderCapacity];
    const std::u16string start = Folder();
    std::copy(start.begin(), start.end() + 1, folder);
    char16_t file[kFileDialogFileCapacity] = u"";
    int filterIndex = 1;
    os::LRESULT typesOffered = 0;
    os::script::on(os::kOpenFileTemplate)
        .run([&](os::HWND dialog) {
            // Counted while the dialog is open, because its controls are gone once the call
            // returns.
            typesOffered = os::SendDlgItemMessage(dialog, os::kFileTypeCombo, os::CB_GETCOUNT, 0, 0);
        })
        .select(os::kFileTypeCombo, 1)
        .type(os::kFileNameEdit, u"iso.lin")
        .click(os::IDOK);
    // The call returns only after the dialog has closed, so the whole script has to be queued
    // before it.
    ASSERT_TRUE(AskOpenFileName(nullptr, kFilter, u"qdt", folder, file, &filterIndex));
    EXPECT_EQ(std::u16string(file), Folder() + u"/iso.lin");
    EXPECT_EQ(std::u16string(folder), Folder());  // no trailing separator
    // The combo box counts from 0 and the filter index from 1: selecting entry 1 gives 2.
    EXPECT_EQ(filterIndex, 2);
    EXPECT_EQ(typesOffered, 2);
}

TEST_F(Win32DialogsTest, OpenWantsAFileThatExistsAndReportsCancel) {
    char16_t file[kFileDialogFileCapacity] = u"";
    const std::u16string start = Folder();
    char16_t folder[kFileDialogFolderCapacity];
    std::copy(start.begin(), start.end() + 1, folder);
    // The first OK names a missing file, so the dialog stays open behind a message box, and the
    // second click cancels it.
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, u"missing.qdt").click(os::IDOK).click(os::IDCANCEL);
    os::script::on(u"Open").click(os::IDOK);  // "File not found"
    EXPECT_FALSE(AskOpenFileName(nullptr, kFilter, nullptr, folder, file, nullptr));
    EXPECT_EQ(std::u16string(folder), Folder());  // untouched
}

TEST_F(Win32DialogsTest, SaveIsCentredAndReturnsFilterOneWhenTheTypeWasNotChanged) {
    // A fixed screen size lets the centred position be worked out below.
    os::headless::SetScreenSize({1280, 1024});
    char16_t file[kFileDialogFileCapacity] = u"";
    char16_t folder[kFileDialogFolderCapacity];
    const std::u16string start = Folder();
    std::copy(start.begin(), start.end() + 1, folder);
    // The dialog as the platform places it, without the hook.
    os::Rect plain;
    // This answer is used up by the plain GetSaveFileName call; the one queued later serves the
    // hooked dialog.
    os::script::on(os::kSaveFileTemplate).run([&](os::HWND d) { os::GetWindowRect(d, &plain); }).click(os::IDCANCEL);
    os::OPENFILENAME ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = kFileDialogFileCapacity;
    os::GetSaveFileName(&ofn);

    os::Rect placed;
    std::u16string caption;
    os::script::on(os::kSaveFileTemplate)
        .run([&](os::HWND dialog) {
            os::GetWindowRect(dialog, &placed);
            caption = os::GetWindowTextString(dialog);
        })
        .type(os::kFileNameEdit, u"new plan")
        .click(os::IDOK);
    // Starts at 0, so the 1 expected afterwards must have been written by the call.
    int filterIndex = 0;
    ASSERT_TRUE(AskSaveFileName(nullptr, u"Save drawing", kFilter, u"qdt", folder, file, &filterIndex));
    EXPECT_EQ(filterIndex, 1);
    // The typed name has no extension, so the default one, qdt, is added.
    EXPECT_EQ(std::u16string(file), Folder() + u"/new plan.qdt");
    EXPECT_EQ(caption, u"Save drawing");
    // Grown by one pixel each way and centred with the size it had before.
    EXPECT_EQ(placed.Width(), plain.Width() + 1);
    EXPECT_EQ(placed.Height(), plain.Height() + 1);
    // With a plain width of 600, the left edge is expected at (1280 - 600 - 1) / 2 = 339, as
    // integer division drops the half.
    EXPECT_EQ(placed.left, (1280 - plain.Width() - 1) / 2);
    EXPECT_EQ(placed.top, (1024 - plain.Height() - 1) / 2);
}

TEST_F(Win32DialogsTest, SaveReturnsTheFileTypeTheUserChoseInThatDialog) {
    char16_t file[kFileDialogFileCapacity] = u"";
    int filterIndex = 0;
    const std::u16string start = Folder();
    char16_t folder[kFileDialogFolderCapacity];
    std::copy(start.begin(), start.end() + 1, folder);
    os::script::on(os::kSaveFileTemplate).select(os::kFileTypeCombo, 1).type(os::kFileNameEdit, u"a.lin").click(os::IDOK);
    ASSERT_TRUE(AskSaveFileName(nullptr, nullptr, kFilter, u"qdt", folder, file, &filterIndex));
    EXPECT_EQ(filterIndex, 2);

    // The next dialog starts over.
    os::script::on(os::kSaveFileTemplate).type(os::kFileNameEdit, u"b.qdt").click(os::IDOK);
    // filterIndex still holds 2 from the first dialog, so getting 1 back shows that the earlier
    // choice is not carried over.
    ASSERT_TRUE(AskSaveFileName(nullptr, nullptr, kFilter, u"qdt", folder, file, &filterIndex));
    EXPECT_EQ(filterIndex, 1);
}

TEST_F(Win32DialogsTest, ALongFilterIsCutAt2040Characters) {
    // A first pair that fills the limit: its patterns are cut, the second pair is lost.
    const std::u16string filter = u"All|" + std::u16string(2100, u'a') + u"|Linetypes|*.lin|";
    char16_t file[kFileDialogFileCapacity] = u"";
    // No real count is -1, so a script that never ran cannot pass the check.
    os::LRESULT types = -1;
    os::script::on(os::kOpenFileTemplate)
        .run([&](os::HWND dialog) { types = os::SendDlgItemMessage(dialog, os::kFileTypeCombo, os::CB_GETCOUNT, 0, 0); })
        .click(os::IDCANCEL);
    EXPECT_FALSE(AskOpenFileName(nullptr, filter.c_str(), nullptr, nullptr, file, nullptr));
    // "All|" takes 4 characters, so the cut falls inside the run of 2100 letters, well before the
    // second pair begins.
    EXPECT_EQ(types, 1);
}

TEST_F(Win32DialogsTest, FolderBrowserStartsAtTheStoredFolder) {
    fs::create_directory(m_folder / "fonts");
    const std::u16string wanted = Folder() + u"/fonts";
    SetBrowseStartFolder(wanted.c_str());
    std::u16string shown;
    os::script::on(os::kFolderTemplate)
        .run([&](os::HWND dialog) { shown = os::GetDlgItemTextString(dialog, os::kFolderPathEdit); })
        .click(os::IDOK);
    os::BROWSEINFO info;
    info.ulFlags = os::BIF_RETURNONLYFSDIRS;
    // Nothing set in info names a folder; the stored one reaches the dialog through this callback.
    info.lpfn = BrowseStartFolderCallback;
    const os::PIDLIST_ABSOLUTE chosen = os::SHBrowseForFolder(&info);
    ASSERT_NE(chosen, nullptr);
    char16_t path[os::kMaxPath];
    ASSERT_TRUE(os::SHGetPathFromIDList(chosen, path));
    // The caller owns the returned list and frees it once the path has been read.
    os::FreeIDList(chosen);
    EXPECT_EQ(shown, wanted);
    EXPECT_EQ(std::u16string(path), wanted);
}

TEST_F(Win32DialogsTest, ColourDialogOpensWithItsCornerAtTheStoredPointAndKeepsItsSize) {
    os::Rect plain, hooked;
    // A first run without the hook gives the size that the hooked dialog has to keep.
    os::script::on(os::kColorTemplate).run([&](os::HWND d) { os::GetWindowRect(d, &plain); }).click(os::IDCANCEL);
    os::CHOOSECOLOR cc;
    cc.lpCustColors = ColorDialogCustomColors();
    os::ChooseColor(&cc);

    SetColorDialogPosition({130, 240});
    ColorDialogCustomColors()[3] = os::RGB(1, 2, 3);
    os::script::on(os::kColorTemplate).run([&](os::HWND d) { os::GetWindowRect(d, &hooked); }).click(os::IDOK);
    // CC_RGBINIT makes the dialog start from rgbResult, so pressing OK without choosing returns
    // the same colour.
    cc.Flags = os::CC_ENABLEHOOK | os::CC_RGBINIT;
    cc.rgbResult = os::RGB(10, 20, 30);
    cc.lpfnHook = ColorDialogHook;
    ASSERT_TRUE(os::ChooseColor(&cc));
    EXPECT_EQ(hooked.left, 130);
    EXPECT_EQ(hooked.top, 240);
    EXPECT_EQ(hooked.Width(), plain.Width());
    EXPECT_EQ(hooked.Height(), plain.Height());
    EXPECT_EQ(cc.rgbResult, os::RGB(10, 20, 30));
    EXPECT_EQ(ColorDialogCustomColors()[3], os::RGB(1, 2, 3));
    // Zero leaves a message to the dialog's own handling.
    EXPECT_EQ(ColorDialogHook(nullptr, os::WM_COMMAND, 0, 0), 0);
}

}  // namespace
