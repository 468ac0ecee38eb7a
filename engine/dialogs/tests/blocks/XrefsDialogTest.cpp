// The external references manager: the cache's rows and their status,
// deleting an entry's references in every block, reloading a moved file or
// folder, unloading, and the popup on the empty area.
#include <filesystem>
#include <fstream>

#include "tests/DialogTestSupport.h"
#include "sys/tests/temp_folder.h"
#include "base/win32/tests/GridTestDriver.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/blocks/DrXrefsDialog.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrXrefDrw.h"
#include "ui/commdlg.h"
#include "ui/menu.h"
#include "view/DrWindow.h"

namespace {

// Control that shows the full path of the entry clicked in the grid.
constexpr int kPathText = 102;

// A loader that makes an empty drawing for every file it is given.
class FakeLoader : public DrXrefLoader {
public:
    // The path is ignored and loading succeeds each time, so "Not found" in these tests comes from
    // the missing file and not from the loader. The caller takes over the drawing through the
    // unique_ptr in the result.
    bool Load(const char16_t*, DrXrefLoadResult& out) override {
        out.drawing = std::make_unique<DrDrawing>();
        out.drawing->Reset();
        return true;
    }
};

// Puts the fake loader in place of the real one and works in a temporary folder with one file,
// "site.qdt".
class XrefsDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        dlg::ResetXrefsDialogState();
        // The cache of external drawings is shared by the whole process, so it is emptied before
        // each test and again after it.
        DrXrefDrw::ClearAll();
        // The former loader is kept for TearDown: this one is a member of the fixture, and the
        // global pointer must not outlive it.
        previous = SetXrefLoader(&loader);
        folder = temp.path();
        // The file just has to exist, since the fake loader never reads what is in it.
        std::ofstream(folder / "site.qdt") << "x";
        OpenWindow();
    }
    // The window goes first, then the drawing's references and the cache they point into. The
    // former loader is back in place before the base fixture cleans up.
    void TearDown() override {
        CloseWindow();
        ReleaseXrefsOf(&drawing);
        DrXrefDrw::ClearAll();
        SetXrefLoader(previous);
        DrawingDialogTest::TearDown();
    }
    std::u16string Path(const char* name) const { return (folder / name).u16string(); }

    FakeLoader loader;
    DrXrefLoader* previous = nullptr;
    os::testing::TempFolder temp;  // one of this process's own
    std::filesystem::path folder;
};

}  // namespace

// References to the same path share one entry: four references in two blocks give two rows, and
// the row of "site.qdt" counts 3, one of them in the block "Other".
TEST_F(XrefsDialogTest, DeletingAnEntryErasesItsReferencesInEveryBlock) {
    DrDbBlock* model = drawing.GetModelSpace();
    DrDbBlock* other = drawing.GetBlockTable()->AddBlock(u"Other", nullptr);
    const std::u16string site = Path("site.qdt");
    DrDbXref* refs[3] = {DrDbXref::AddToBlock(model, site.c_str(), 0, 0, 1, 1, 0),
                         DrDbXref::AddToBlock(model, site.c_str(), 5, 0, 1, 1, 0),
                         DrDbXref::AddToBlock(other, site.c_str(), 0, 5, 1, 1, 0)};
    DrDbXref::AddToBlock(model, Path("gone.qdt").c_str(), 0, 0, 1, 1, 0);
    // Adding a reference makes the cache entry but does not load it; without this call the status
    // would not be "Loaded".
    DrXrefDrw::FindByPath(site.c_str())->Load();

    os::script::on(kXrefsTemplate)
        .run([&](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"External References  (2)");
            // The grid exists while the dialog runs, so the driver is made inside the step and not
            // outside it.
            GridTestDriver grid(dlg::XrefsGrid());
            // Rows are looked up by name, so the test does not depend on their order. Column 0
            // holds the file name, 1 the status and 2 the number of references.
            const int item = grid.FindItem(0, u"site.qdt");
            EXPECT_EQ(grid.CellText(item, 1), u"Loaded");
            EXPECT_EQ(grid.CellText(item, 2), u"3");
            EXPECT_EQ(grid.CellText(grid.FindItem(0, u"gone.qdt"), 1), u"Not found");
            // The choice is set before the right click, which opens the menu and returns only
            // after the command has run; 4 is the command that deletes the entry.
            os::script::ChooseFromNextMenu(4);
            grid.RightClick(item, 0);
            EXPECT_EQ(grid.FindItem(0, u"site.qdt"), -1);
            EXPECT_EQ(os::GetWindowTextString(d), u"External References  (1)");
        })
        .key(os::VK_ESCAPE);
    // The question and then the report both appear during that right click, so their answers are
    // queued in this order before the dialog runs.
    os::script::on(os::kMessageBoxTemplate)
        .run([&](os::HWND box) {
            EXPECT_EQ(ItemText(box, os::kMessageBoxText),
                      u"Are you sure to delete the external reference?\n" + site);
        })
        .click(os::IDYES);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"3 Xref entities have been deleted"); })
        .click(os::IDOK);
    EXPECT_FALSE(dlg::RunXrefsDialog(window));
    // The references remain as objects marked erased and no longer point to the cache entry, which
    // is itself gone.
    for (DrDbXref* x : refs) {
        EXPECT_TRUE(x->IsErased());
        EXPECT_EQ(x->GetXrefDrw(), nullptr);
    }
    EXPECT_EQ(DrXrefDrw::FindByPath(site.c_str()), nullptr);
}

// The entry starts with a path where no file exists. Command 1 asks for a file, and the row then
// takes both the name and the status of the one chosen.
TEST_F(XrefsDialogTest, ReloadFileFromTheNewPlace) {
    DrDbXref::AddToBlock(drawing.GetModelSpace(), Path("moved.qdt").c_str(), 0, 0, 1, 1, 0);
    const std::u16string site = Path("site.qdt");
    os::script::on(kXrefsTemplate)
        .run([&](os::HWND d) {
            GridTestDriver grid(dlg::XrefsGrid());
            EXPECT_EQ(grid.CellText(0, 1), u"Not found");
            // A click on any column of the row, here 3, puts the entry's full path into the text
            // below.
            grid.Click(0, 3);
            EXPECT_EQ(ItemText(d, kPathText), Path("moved.qdt"));
            os::script::ChooseFromNextMenu(1);
            grid.RightClick(0, 0);
            EXPECT_EQ(grid.CellText(0, 1), u"Loaded");
            EXPECT_EQ(grid.CellText(0, 0), u"site.qdt");
        })
        .close();
    // Serves the file dialog that the menu command opens while the script above is still running.
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, site).click(kDlgOk);
    EXPECT_FALSE(dlg::RunXrefsDialog(window));
}

// The popup is first built directly and counted, one item for the empty area and seven for a row,
// and then used in the dialog.
TEST_F(XrefsDialogTest, TheEmptyAreaOffersOnlyExit) {
    os::HMENU empty = dlg::BuildXrefsPopup(false);
    ASSERT_EQ(os::GetMenuItemCount(empty), 1);
    EXPECT_EQ(os::GetMenuItemID(empty, 0), 5u);
    os::DestroyMenu(empty);
    os::HMENU row = dlg::BuildXrefsPopup(true);
    EXPECT_EQ(os::GetMenuItemCount(row), 7);
    os::DestroyMenu(row);

    // No close step is needed: command 5 from the popup ends the dialog itself.
    os::script::on(kXrefsTemplate).run([](os::HWND) {
        os::script::ChooseFromNextMenu(5);
        GridTestDriver(dlg::XrefsGrid()).ClickEmpty(os::input::Button::Right);
    });
    EXPECT_FALSE(dlg::RunXrefsDialog(window));
}

// The folder "old" is never created, so both its entries begin as "Not found". "bare" exists
// without the files and "moved" holds both, which gives one attempt that must change nothing and
// one that must move both entries.
TEST_F(XrefsDialogTest, ReloadDirectoryMovesTheWholeFolderAndUnloadDropsTheDrawing) {
    const std::filesystem::path old = folder / "old", moved = folder / "moved", bare = folder / "bare";
    std::filesystem::create_directories(moved);
    std::filesystem::create_directories(bare);
    std::ofstream(moved / "a.qdt") << "x";
    std::ofstream(moved / "b.qdt") << "x";
    DrDbBlock* model = drawing.GetModelSpace();
    DrDbXref::AddToBlock(model, (old / "a.qdt").u16string().c_str(), 0, 0, 1, 1, 0);
    DrDbXref::AddToBlock(model, (old / "b.qdt").u16string().c_str(), 0, 0, 1, 1, 0);
    const std::u16string site = Path("site.qdt");
    DrDbXref::AddToBlock(model, site.c_str(), 0, 0, 1, 1, 0);
    // Makes a new driver on each call, so the status is read from the grid as it stands after the
    // last command.
    auto status = [](const char16_t* name) {
        GridTestDriver grid(dlg::XrefsGrid());
        return grid.CellText(grid.FindItem(0, name), 1);
    };
    // Selects the row with a left click first, then opens its popup with the prepared choice.
    auto popup = [](const char16_t* name, int entry) {
        GridTestDriver grid(dlg::XrefsGrid());
        const int item = grid.FindItem(0, name);
        grid.Click(item, 0);
        os::script::ChooseFromNextMenu(entry);
        grid.RightClick(item, 0);
    };
    // Filled while the folder browser is open and compared after the run.
    std::u16string title;
    os::script::on(kXrefsTemplate)
        .run([&](os::HWND) {
            EXPECT_EQ(status(u"a.qdt"), u"Not found");
            popup(u"a.qdt", 2);  // to a folder without the files: nothing moves
            EXPECT_EQ(status(u"a.qdt"), u"Not found");
            EXPECT_EQ(std::u16string(DrXrefDrw::FindByPath((old / "b.qdt").u16string().c_str())->GetPath()),
                      (old / "b.qdt").u16string());
            popup(u"a.qdt", 2);  // to the folder that holds them
            EXPECT_EQ(status(u"a.qdt"), u"Loaded");
            EXPECT_EQ(status(u"b.qdt"), u"Loaded");  // the whole folder moved
            // Lies in another folder than "old", so reloading the directory leaves this entry
            // alone.
            EXPECT_EQ(status(u"site.qdt"), u"Unloaded");
            popup(u"b.qdt", 3);  // Unload File
            EXPECT_EQ(status(u"b.qdt"), u"Unloaded");
            EXPECT_EQ(status(u"a.qdt"), u"Loaded");
            popup(u"site.qdt", 3);  // not loaded: stays as it is
            EXPECT_EQ(status(u"site.qdt"), u"Unloaded");
        })
        .key(os::VK_ESCAPE);
    // The first of two folder browsers: it gets the folder without the files, the one queued next
    // gets the right folder.
    os::script::on(os::kFolderTemplate)
        .run([&](os::HWND d) { title = ItemText(d, -1); })
        .type(os::kFolderPathEdit, bare.u16string())
        .click(os::IDOK);
    os::script::on(os::kFolderTemplate).type(os::kFolderPathEdit, moved.u16string()).click(os::IDOK);
    EXPECT_FALSE(dlg::RunXrefsDialog(window));
    EXPECT_EQ(title, old.u16string());  // the browser shows the entry's folder
    // The new paths: the chosen folder, a backslash and the file name.
    DrXrefDrw* a = DrXrefDrw::FindByPath((moved.u16string() + u"\\a.qdt").c_str());
    DrXrefDrw* b = DrXrefDrw::FindByPath((moved.u16string() + u"\\b.qdt").c_str());
    // Both entries must be found under their new paths before they are used below; "b.qdt" is
    // there too, as unloading drops its drawing but keeps the entry.
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_FALSE(b->IsLoaded());
}
