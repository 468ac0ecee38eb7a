// The printer raster-mode dialog: the enabling rule, OK storing both
// switches and the name, Cancel changing nothing, the hidden file controls.
#include "tests/DialogTestSupport.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/images/DrRasterModeDialog.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvironment.h"

namespace {

constexpr int kOn = 101, kSaveFile = 102, kFileName = 104, kChoose = 105;

class RasterModeDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        EngineSettings() = DrEngineSettings{};
        EngineSettings().printToRaster = false;
        EngineSettings().printToFile = true;
        EngineSettings().printFileName = u"/tmp/print.bmp";
    }
    void TearDown() override {
        EngineSettings() = DrEngineSettings{};
        Environment().printRasterSaveControls = true;
        DialogTest::TearDown();
    }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)) != 0; }
};

}  // namespace

TEST_F(RasterModeDialogTest, EnablingFollowsBothSwitchesAndOkStoresThem) {
    os::script::on(kRasterModeTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kFileName), u"/tmp/print.bmp");
            for (int id : {kSaveFile, kFileName, kChoose}) EXPECT_FALSE(Enabled(d, id)) << id;
        })
        .click(kOn)
        .run([](os::HWND d) {
            EXPECT_TRUE(Enabled(d, kSaveFile));
            EXPECT_TRUE(Enabled(d, kFileName));
        })
        .click(kSaveFile)
        .run([](os::HWND d) {
            EXPECT_TRUE(Enabled(d, kSaveFile));
            EXPECT_FALSE(Enabled(d, kFileName));
            EXPECT_FALSE(Enabled(d, kChoose));
        })
        .click(kSaveFile)
        .type(kFileName, u"/tmp/sheet.png")
        .click(kDlgOk);
    EXPECT_TRUE(dlg::RunRasterModeDialog(host));
    EXPECT_TRUE(EngineSettings().printToRaster);
    EXPECT_TRUE(EngineSettings().printToFile);
    EXPECT_EQ(EngineSettings().printFileName, u"/tmp/sheet.png");

    os::script::on(kRasterModeTemplate).type(kFileName, u"").click(kOn).click(kDlgCancel);
    EXPECT_FALSE(dlg::RunRasterModeDialog(host));
    EXPECT_TRUE(EngineSettings().printToRaster);
    EXPECT_EQ(EngineSettings().printFileName, u"/tmp/sheet.png");
}

TEST_F(RasterModeDialogTest, FileControlsHiddenWhenTheHostSaysSo) {
    Environment().printRasterSaveControls = false;
    os::script::on(kRasterModeTemplate)
        .run([](os::HWND d) {
            for (int id : {kSaveFile, kFileName, kChoose}) EXPECT_FALSE(os::IsWindowVisible(os::GetDlgItem(d, id)));
        })
        .click(kDlgOk);
    EXPECT_TRUE(dlg::RunRasterModeDialog(host));
    EXPECT_EQ(EngineSettings().printFileName, u"/tmp/print.bmp");
}
