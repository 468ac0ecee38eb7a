// Placing ECW pictures: without the library, through the file dialog with
// the stand-in reader of the raster tests, and a picture whose file
// information cannot be read.
#include "CommandTestSupport.h"

#include <filesystem>
#include <fstream>

#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrSettingsReach.h"
#include "commands/tools/DrEcwPlacement.h"
#include "database/entity/DrDbEntity.h"
#include "entities/raster/EcwLibrary.h"
#include "ui/dialog.h"
#include "ui/commdlg.h"
#include "sys/tests/temp_folder.h"

namespace {

class EcwPlacementTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        UseEngineCaption();
        ImportFolder()[0] = 0;
    }
    void TearDown() override {
        // Pictures close their views through the library: they go first.
        model->DeleteEntities();
        UnbindEcwLibrary();
        CommandTest::TearDown();
    }
    int Pictures() const {
        int n = 0;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) n += e->GetType() == kEntEcwImage;
        return n;
    }
};

}  // namespace

TEST_F(EcwPlacementTest, WithoutTheLibraryNoDialogOpens) {
    AnswerMessageBox();
    EXPECT_FALSE(PlaceEcwImage(*window));
    EXPECT_EQ(lastMessage, EcwNotSupportedText());
}

#ifdef FAKE_ECW_LIBRARY
TEST_F(EcwPlacementTest, AChosenFileIsPlacedAndShown) {
    ASSERT_TRUE(BindEcwLibrary(FAKE_ECW_LIBRARY));
    const os::testing::TempFolder temp;
    const std::filesystem::path folder = temp.path();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "plan.ecw") << "x";
    const std::u16string start = folder.u16string();
    start.copy(ImportFolder(), kFileDialogFolderCapacity - 1);
    ImportFolder()[start.size()] = 0;

    os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
    EXPECT_FALSE(PlaceEcwImage(*window));
    EXPECT_EQ(std::u16string(ImportFolder()), start);

    // With no folder of its own the dialog opens in the engine's last-used
    // folder, and the chosen file's folder becomes its own.
    ImportFolder()[0] = 0;
    LastFolder() = start;
    Listen({kEventEntityAdded});
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, u"plan.ecw").click(os::IDOK);
    ASSERT_TRUE(PlaceEcwImage(*window));
    LastFolder().clear();
    EXPECT_EQ(std::u16string(ImportFolder()), start);
    EXPECT_EQ(Pictures(), 1);
    EXPECT_EQ(Count(kEventEntityAdded), 1);
    // The stand-in picture is 500 x 250 at (100, 650): the view shows it.
    EXPECT_LE(window->VisibleRect().xmin, 100.0);
    EXPECT_GE(window->VisibleRect().xmax, 600.0);
    EXPECT_LE(window->VisibleRect().ymin, 650.0);
    EXPECT_GE(window->VisibleRect().ymax, 900.0);
    EXPECT_LT(window->VisibleRect().GetWidth(), 600.0);
    std::filesystem::remove_all(folder);
}

TEST_F(EcwPlacementTest, APictureWithoutFileInformationIsTakenOutAgain) {
    ASSERT_TRUE(BindEcwLibrary(FAKE_ECW_LIBRARY));
    AnswerMessageBox();
    // The stand-in has no information for paths starting with 'n'.
    EXPECT_FALSE(PlaceEcwFile(*window, u"noinfo.ecw"));
    EXPECT_EQ(lastMessage, u"ECW_CANTOPEN");
    EXPECT_EQ(Pictures(), 0);
    EXPECT_FALSE(PlaceEcwFile(*window, u"xmissing.ecw"));
    EXPECT_EQ(Pictures(), 0);
}
#endif
