// The raster export dialog over a headless CAD window.
#include "tests/DialogTestSupport.h"
#include "commands/framework/DrRasterExportParams.h"
#include "commands/inquire/CCmd_RASTERIZE.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/images/DrRasterExportDialog.h"
#include "entities/raster/CWvDib.h"
#include "sys/tests/temp_folder.h"
#include "ui/msgbox.h"
#include "view/DrViewOptions.h"
#include "view/DrWindow.h"

namespace {

constexpr int kSize = 127;
constexpr int kResolution = 125;
constexpr int kFile = 102;
constexpr int kExtents = 110;
constexpr int kRect = 112;
constexpr int kPick = 115;

class RasterExportDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        window->SetExtents(CGeRect{0.0, 0.0, 40.0, 30.0});
        params.SetDefaultFileName(u"/tmp/out");
    }
    void TearDown() override {
        DrWindow::Delete(window);
        DialogTest::TearDown();
    }
    DrWindow* window = nullptr;
    DrRasterExportParams params;
};

}  // namespace

TEST_F(RasterExportDialogTest, ImageSizeFromResolutionAndRegion) {
    params.region = DrRasterExportParams::kRectangle;
    params.rect = {0.0, 0.0, 100.0, 50.0};
    params.pixelsPerUnit = 1.0;
    os::script::on(kRasterExportTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kFile), u"/tmp/out/Image001.bmp");
            EXPECT_EQ(ItemText(d, kResolution), u"25.4");
            EXPECT_TRUE(os::IsWindowEnabled(os::GetDlgItem(d, kPick)));
        })
        .type(kResolution, u"254")
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kSize), u"Size = 1000 x 500 pixels"); })
        .check(kExtents)  // 40 x 30 units and a margin of 2 pixels on every side
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kSize), u"Size = 404 x 304 pixels");
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kPick)));
        })
        .check(kRect)  // the rectangle now holds the extents
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kSize), u"Size = 404 x 304 pixels"); })
        .type(kFile, u"/tmp/plan.svg")
        .click(kDlgOk)  // refused with the reason: the dialog stays
        .type(kFile, u"/tmp/plan.bmp")
        .click(kDlgOk);
    std::u16string refusal;
    os::script::on(u"Draft")
        .run([&](os::HWND box) { refusal = os::GetWindowTextString(os::GetDlgItem(box, os::kMessageBoxText)); })
        .click(os::IDOK);
    EXPECT_EQ(DialogEntries().RunRasterExportDialog(window, &params), 1);
    EXPECT_NE(refusal.find(u"\"/tmp/plan.svg\" is not a raster image type"), std::u16string::npos) << "the reason";
    EXPECT_DOUBLE_EQ(params.pixelsPerUnit, 10.0);
    EXPECT_EQ(params.region, DrRasterExportParams::kRectangle);
    EXPECT_DOUBLE_EQ(params.rect.xmax, 40.2);
    EXPECT_EQ(std::u16string(params.fileName), u"/tmp/plan.bmp");
}

TEST_F(RasterExportDialogTest, ResolutionNotAboveZeroIsNotTaken) {
    // No resolution yet: the window's own (one pixel per screen pixel).
    ASSERT_GT(window->ScaleX(), 0.0);
    const double own = 1.0 / window->ScaleX();
    os::script::on(kRasterExportTemplate)
        .type(kResolution, u"abc")
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kSize), u"Size = 0 x 0 pixels"); })
        .click(kDlgOk)  // refused: the dialog stays
        .type(kResolution, u"0")
        .check(kRect)
        .click(kPick)   // the pick goes on with the old resolution
        ;
    EXPECT_EQ(DialogEntries().RunRasterExportDialog(window, &params), 2);
    EXPECT_DOUBLE_EQ(params.pixelsPerUnit, own);
    os::script::on(kRasterExportTemplate).close();
    EXPECT_EQ(DialogEntries().RunRasterExportDialog(window, &params), 0);
    os::script::on(kRasterExportTemplate).click(kDlgCancel);
    EXPECT_EQ(DialogEntries().RunRasterExportDialog(window, &params), 0);
}

TEST_F(RasterExportDialogTest, HelpButtonAndItsHiding) {
    // Without a help procedure: Help hidden, Cancel ends where Help ended.
    os::script::on(kRasterExportTemplate)
        .run([](os::HWND d) {
            const os::Rect help = ItemRect(d, kDlgHelp);
            EXPECT_FALSE(os::IsWindowVisible(os::GetDlgItem(d, kDlgHelp)));
            EXPECT_EQ(ItemRect(d, kDlgCancel).right, help.right);
            EXPECT_EQ(ItemRect(d, kDlgCancel).top, help.top);
            os::Rect gap{0, 0, 54, 0};
            os::MapDialogRect(d, &gap);
            EXPECT_EQ(ItemRect(d, kDlgCancel).left - ItemRect(d, kDlgOk).left, gap.right);
            EXPECT_EQ(os::GetWindowTextString(d), u"Export Bitmap");
        })
        .click(kDlgCancel);
    DialogEntries().RunRasterExportDialog(window, &params);

    ListenForHelp();
    SetEventsEnabled(false);
    os::script::on(kRasterExportTemplate)
        .run([](os::HWND d) { EXPECT_TRUE(os::IsWindowVisible(os::GetDlgItem(d, kDlgHelp))); })
        .click(kDlgHelp)
        .click(kDlgCancel);
    DialogEntries().RunRasterExportDialog(window, &params);
    ASSERT_EQ(HelpLog().size(), 1u);
    EXPECT_EQ(HelpLog()[0].window, window);
    EXPECT_EQ(HelpLog()[0].topic, 2);
    EXPECT_FALSE(EventsEnabled());
}

// The picture of the extents is as large as the dialog said it would be:
// the margin around the extents is in the size shown.
TEST_F(RasterExportDialogTest, TheExtentsPictureHasTheSizeTheDialogShows) {
    const os::testing::TempFolder folder;
    const std::u16string file = (folder / "extents.bmp").u16string();
    CCmd_RASTERIZE command(window);
    command.exportParams->region = DrRasterExportParams::kExtents;
    command.exportParams->pixelsPerUnit = 38.125;  // the extents alone: 1525 x 1143.75 pixels
    std::u16string shown;
    os::script::on(kRasterExportTemplate)
        .run([&](os::HWND d) { shown = ItemText(d, kSize); })
        .type(kFile, file)
        .click(kDlgOk);
    std::u16string told;
    os::script::on(u"Error")  // no caption is set up here: the box's own
        .run([&](os::HWND box) { told = os::GetWindowTextString(os::GetDlgItem(box, os::kMessageBoxText)); })
        .click(os::IDOK);
    EXPECT_FALSE(command.Start(0));
    EXPECT_EQ(told.find(u"Raster image was saved"), 0u) << std::string(told.begin(), told.end());
    CWvDib picture;
    ASSERT_TRUE(picture.LoadFile(file.c_str()));
    const std::string size = std::to_string(picture.GetWidth()) + " x " + std::to_string(picture.GetRowCount());
    EXPECT_EQ(shown, u"Size = " + std::u16string(size.begin(), size.end()) + u" pixels");
}
