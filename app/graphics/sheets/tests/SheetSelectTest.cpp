// The workbook sheet panel of the Open-file dialog, answered headless, and
// the sheet names read from xlsx files.
#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/headless.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/window.h"
#include "graphics/sheets/SheetSelect.h"
#include "graphics/window/WindowText.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/script.h"

namespace {

namespace fs = std::filesystem;

// A zip holding each (name, bytes) pair.
void WriteZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& parts) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT leaves only this helper; the calling test goes on with its failure recorded.
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : parts) {
        // The last argument 0 leaves ownership with the caller: the bytes are borrowed and must
        // stay alive until zip_close, which parts ensures.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    // The file is written here, so write errors show up in this result and not in the adds above.
    ASSERT_EQ(zip_close(z), 0);
}

// Wraps the given sheet elements, inserted unescaped, in a workbook with its usual neighbours. The
// defined name also has a name attribute, so a reader that took names from any element would
// return one too many.
std::string Workbook(const std::string& sheets) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<bookViews><workbookView/></bookViews><sheets>" +
           sheets +
           "</sheets><definedNames><definedName name=\"not a sheet\">x</definedName></definedNames></workbook>";
}

// Gives each test a scripted dialog environment, an empty selection and a folder holding a good
// workbook, forces.xlsx.
class SheetSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::RegisterStandardControls();
        os::script::Reset();
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        // The selection is static and would otherwise carry choices and the window position from
        // one test into the next.
        ResetSheetSelection();
        folder = fs::path(::testing::TempDir()) / "media_sheets";
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The second name holds an XML entity and a two-byte UTF-8 character, so it comes out
        // right only if both are decoded: "Pier & Forces" followed by U+00E9.
        WriteZip(folder / "forces.xlsx",
                 {{"[Content_Types].xml", "<Types/>"},
                  {"xl/workbook.xml",
                   Workbook("<sheet name=\"Load Combos\" sheetId=\"1\" r:id=\"rId1\"/>"
                            "<sheet name=\"Pier &amp; Forces \xc3\xa9\" sheetId=\"2\" r:id=\"rId2\"/>")}});
    }
    void TearDown() override {
        // Checked before the reset, while the script still holds the answers that no dialog asked
        // for.
        EXPECT_TRUE(os::script::Unused().empty());
        os::script::Reset();
        ResetSheetSelection();
        fs::remove_all(folder);
    }
    static std::vector<std::u16string> Entries(os::HWND dialog, int id) {
        std::vector<std::u16string> out;
        const int n = int(os::SendDlgItemMessage(dialog, id, os::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT takes no buffer size, so the buffer must hold the longest entry: 255
            // units and a terminator fit in 300.
            char16_t text[300] = {};
            os::SendDlgItemMessage(dialog, id, os::CB_GETLBTEXT, os::WPARAM(i), reinterpret_cast<os::LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    // Opens the Open-file dialog with the panel on the test folder; `steps`
    // act on the Open-file dialog.
    os::BOOL Open(std::function<void(os::script::Answer&)> steps) {
        // The steps are attached before the dialog opens, because GetOpenFileName returns only
        // after it has closed.
        os::script::Answer& answer = os::script::on(os::kOpenFileTemplate);
        steps(answer);
        char16_t file[260] = {};
        // Kept in a local because lpstrInitialDir only points to it during the call.
        const std::u16string dir = Utf8ToWide(folder.string());
        os::OPENFILENAME ofn;
        ofn.lpstrFilter = u"Workbooks\0*.xlsx\0";
        ofn.lpstrFile = file;
        ofn.nMaxFile = 260;
        ofn.lpstrInitialDir = dir.c_str();
        ofn.Flags = os::OFN_EXPLORER | os::OFN_ENABLEHOOK | os::OFN_FILEMUSTEXIST;
        ofn.lpfnHook = SheetSelectHookProc;
        return os::GetOpenFileName(&ofn);
    }

    // As a member it is constructed before SetUp runs and destroyed after TearDown.
    os::headless::Session session;
    fs::path folder;
};

// Follows one dialog from the placeholder entries to a highlighted workbook, making a choice in
// each state, then opens a second dialog to check the remembered position.
TEST_F(SheetSelectTest, DefaultEntriesThenTheHighlightedWorkbooksSheets) {
    const std::vector<std::u16string> defaults = {u"Sheet# - 0", u"Sheet# - 1", u"Sheet# - 2", u"Sheet# - 3",
                                                  u"Sheet# - 4"};
    const std::vector<std::u16string> sheets = {u"Load Combos", u"Pier & Forces \u00e9"};
    os::Rect first;
    EXPECT_TRUE(Open([&](os::script::Answer& a) {
        a.run([&](os::HWND d) {
             EXPECT_EQ(os::GetDlgItemTextString(d, kSheetGroup), u"Select Excel Sheet");
             // Labels and lists take alternate ids, so an offset of 4 means kind 2.
             EXPECT_EQ(os::GetDlgItemTextString(d, kSheetLabelFirst + 4), u"Pier Forces:");
             for (int i = 0; i < kSheetKinds; ++i) {
                 EXPECT_EQ(Entries(d, kSheetListFirst + 2 * i), defaults);
                 EXPECT_EQ(os::SendDlgItemMessage(d, kSheetListFirst + 2 * i, os::CB_GETCURSEL, 0, 0), 0);
             }
             // Centred on the screen the first time.
             os::GetWindowRect(d, &first);
             const int width = first.right - first.left, height = first.bottom - first.top;
             // Uses the same shift as the panel, so odd differences round the same way.
             EXPECT_EQ(first.left, (os::GetSystemMetrics(os::SM_CXSCREEN) - width) >> 1);
             EXPECT_EQ(first.top, (os::GetSystemMetrics(os::SM_CYSCREEN) - height) >> 1);
             // The panel sits right of the file list.
             os::Rect files, group;
             os::GetWindowRect(os::GetDlgItem(d, os::kFileList), &files);
             os::GetWindowRect(os::GetDlgItem(d, kSheetGroup), &group);
             EXPECT_EQ(group.left, files.right + 16);
             // Tall enough for the five lists, and the dialog for the box.
             EXPECT_EQ(group.bottom - group.top, std::max(files.bottom - files.top + 1, 290));
             os::Rect last;
             // Offset 8 is the list of kind 4, the lowest one.
             os::GetWindowRect(os::GetDlgItem(d, kSheetListFirst + 8), &last);
             EXPECT_LT(last.bottom, group.bottom);
             EXPECT_LT(group.bottom, first.bottom);
             // The message box opens while the selection step below is still running, so its
             // answer has to be registered first.
             os::script::on(u"Current Pier Forces Sheet Name Selected")
                 .run([](os::HWND box) {
                     EXPECT_EQ(os::GetDlgItemTextString(box, os::kMessageBoxText),
                               u"Pier Forces Sheet Name - Sheet# - 2  iSel =2");
                 })
                 .click(os::IDOK);
         })
            .select(kSheetListFirst + 4, 2)
            .run([&](os::HWND) { EXPECT_EQ(SelectedSheetName(2), u"Sheet# - 2"); })
            .select(os::kFileList, u"forces.xlsx")
            .run([&](os::HWND d) {
                for (int i = 0; i < kSheetKinds; ++i) {
                    // Each list shows the workbook's sheets alone, which proves that the
                    // placeholders were removed and not added to.
                    EXPECT_EQ(Entries(d, kSheetListFirst + 2 * i), sheets);
                    EXPECT_EQ(os::SendDlgItemMessage(d, kSheetListFirst + 2 * i, os::CB_GETCURSEL, 0, 0), 0);
                }
                os::script::on(u"Current Spandrel Forces Sheet Name Selected")
                    .run([](os::HWND box) {
                        EXPECT_EQ(os::GetDlgItemTextString(box, os::kMessageBoxText),
                                  u"Spandrel Forces Sheet Name - Pier & Forces \u00e9  iSel =1");
                    })
                    .click(os::IDOK);
            })
            .select(kSheetListFirst + 8, 1)
            .run([&](os::HWND d) { os::SetWindowPos(d, nullptr, 30, 40, 0, 0, os::SWP_NOSIZE | os::SWP_NOZORDER); })
            .click(os::IDOK);
    }));
    // Index 1 now refers to the workbook's names, not to the placeholder "Sheet# - 1".
    EXPECT_EQ(SelectedSheetName(4), u"Pier & Forces \u00e9");
    // Chosen from the placeholders before the workbook was highlighted; refilling the lists did
    // not clear it.
    EXPECT_EQ(SelectedSheetName(2), u"Sheet# - 2");
    // The accepted dialog's corner is where the next one opens.
    EXPECT_TRUE(Open([&](os::script::Answer& a) {
                    a.run([&](os::HWND d) {
                         os::Rect again;
                         os::GetWindowRect(d, &again);
                         // The first dialog was moved to 30, 40 just before OK, and that corner
                         // replaces the centring.
                         EXPECT_EQ(again.left, 30);
                         EXPECT_EQ(again.top, 40);
                     }).click(os::IDCANCEL);
                }) == 0);
}

// Covers the reader's failure paths, then the two different length limits on a single overlong
// name.
TEST_F(SheetSelectTest, SheetNamesOfBadAndLongWorkbooksAreBounded) {
    // Not a zip, a zip without a workbook part, broken XML: no sheets.
    {
        std::FILE* f = std::fopen((folder / "text.xlsx").c_str(), "w");
        std::fputs("plain text", f);
        std::fclose(f);
    }
    WriteZip(folder / "empty.xlsx", {{"xl/styles.xml", "<styleSheet/>"}});
    // The first sheet is complete, but the second breaks off; the error at the end of the input
    // discards the name already collected.
    WriteZip(folder / "broken.xlsx", {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"a\"/><sheet name="}});
    for (const char* name : {"text.xlsx", "empty.xlsx", "broken.xlsx", "missing.xlsx"})
        EXPECT_TRUE(ReadWorkbookSheetNames(Utf8ToWide((folder / name).string())).empty()) << name;
    // A good file still gives two names, so the empty results above do not come from a reader that
    // always fails.
    EXPECT_EQ(ReadWorkbookSheetNames(Utf8ToWide((folder / "forces.xlsx").string())).size(), 2u);

    // A 400-character name is listed cut to 255 units and chosen cut to 127.
    const std::string longName(400, 'n');
    // The long-named sheet carries a namespace prefix, so this also checks that elements are
    // matched by local name.
    WriteZip(folder / "long.xlsx",
             {{"xl/workbook.xml", Workbook("<sheet name=\"s\"/><x:sheet xmlns:x=\"u\" name=\"" + longName + "\"/>")}});
    // The reader returns the name whole; cutting happens only in the lists and in the stored
    // choice.
    EXPECT_EQ(ReadWorkbookSheetNames(Utf8ToWide((folder / "long.xlsx").string())),
              (std::vector<std::u16string>{u"s", std::u16string(400, u'n')}));
    EXPECT_FALSE(Open([&](os::script::Answer& a) {
        a.select(os::kFileList, u"long.xlsx")
            .run([&](os::HWND d) {
                EXPECT_EQ(Entries(d, kSheetListFirst), (std::vector<std::u16string>{u"s", std::u16string(255, u'n')}));
                // Selecting the entry opens this box, so the answer must exist before that step
                // runs.
                os::script::on(u"Current Load Combo Sheet Name Selected").click(os::IDOK);
            })
            .select(kSheetListFirst, 1)
            .click(os::IDCANCEL);
    }));
    // The choice survives the cancelled dialog, because it is stored when the list changes and not
    // when a file is accepted.
    EXPECT_EQ(SelectedSheetName(0), std::u16string(127, u'n'));
}

}  // namespace
