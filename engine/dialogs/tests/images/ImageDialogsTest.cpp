// The insert-image, image-position and image-resolution dialogs: the dpi and
// pixels-per-unit partners, the kept resolution after "*", the typed points,
// and the resolution dialog's proportions, Origin and method enabling.
#include <vector>

#include "tests/DialogTestSupport.h"
#include "commands/framework/DrImageInsertParams.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbImageTable.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/images/DrImageDialogs.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/DrImageRecordMaker.h"
#include "entities/raster/RasterCreate.h"
#include "geometry/CGePoint.h"
#include "view/DrWindow.h"

namespace {

// Drives three image dialogs against pictures built in memory and placed in a test drawing,
// checking how typing in one edit changes the others and what is left once the dialog closes. They
// treat Cancel differently: the insert dialog writes to its parameters as text is typed, while the
// position and resolution dialogs hand their values over on OK. The choice to keep proportions
// outlives a run, so the fixture resets the dialogs' state before each test.
class ImageDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        dlg::ResetImageDialogsState();
        RegisterImageRecordMaker();
        OpenWindow();
    }
    DrDbImage* AddPicture(const char16_t* name, int32_t w, int32_t h) {
        // Rows of 8-bit pixels are padded to a multiple of four bytes: a width of 10 takes 12
        // bytes, so ten rows need 120. A buffer without the padding would be too short for the
        // image.
        std::vector<uint8_t> pixels(size_t((w + 3) / 4 * 4) * size_t(h), 7);
        return dynamic_cast<DrDbImage*>(drawing.GetImageTable()->AddImageFromPixels(name, w, h, 8, pixels.data(), false));
    }
    DrDbImageRef* AddReference(DrDbImage* image, double w, double h) {
        return AddImageRef(drawing.GetModelSpace(), image, {0, 0}, w, h, false);
    }
};

// Item ids of the insert dialog. kDpi and kPerUnit show one resolution in two units, with 25.4 dpi
// for 1 pixel per unit.
constexpr int kPointOnScreen = 106, kX = 107, kY = 108, kScaleOnScreen = 110, kDpi = 111, kPerUnit = 112;
// Item ids of the resolution dialog.
constexpr int kSourceSize = 103, kPixelSize = 113, kPixelWidth = 124, kWidth = 125, kPixelHeight = 127,
              kHeight = 128, kKeep = 141, kMethod = 143, kOrigin = 145;

bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)); }

}  // namespace

TEST_F(ImageDialogsTest, InsertImageShowsEachResolutionInThePartnerEdit) {
    DrImageInsertParams params;
    params.image = AddPicture(u"Photo", 10, 10);
    params.x = 1.5;
    // 254 / 25.4 gives the 10 pixels per unit expected in the partner edit.
    params.resolution = 254;
    // The on-screen boxes are the reverse of pointTyped and scaleTyped, and while checked they
    // disable their edits. Typing then runs both ways: 300 / 25.4 = 11.811024, and 4 * 25.4 =
    // 101.6. A dpi of 0 is refused and puts a star in the partner, which leaves 101.6 as the
    // resolution that OK returns.
    os::script::on(kInsertImageTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Insert Image");
            EXPECT_EQ(ItemText(d, 102), u"Photo");
            EXPECT_EQ(ItemText(d, kX), u"1.5");
            EXPECT_EQ(ItemText(d, kPerUnit), u"10");
            EXPECT_TRUE(os::IsDlgButtonChecked(d, kPointOnScreen));
            EXPECT_FALSE(Enabled(d, kX));
            EXPECT_FALSE(Enabled(d, kDpi));
        })
        .check(kPointOnScreen, false)
        .check(kScaleOnScreen, false)
        .run([](os::HWND d) {
            EXPECT_TRUE(Enabled(d, kX));
            EXPECT_TRUE(Enabled(d, kPerUnit));
        })
        .type(kDpi, u"300")
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kPerUnit), u"11.811024"); })
        .type(kPerUnit, u"4")
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kDpi), u"101.6"); })
        .type(kDpi, u"0")
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kPerUnit), u"*"); })
        .type(kX, u"12.25")
        .type(kY, u"abc")
        .click(kDlgOk);
    EXPECT_TRUE(DialogEntries().RunInsertImageDialog(window, &params));
    EXPECT_TRUE(params.pointTyped);
    EXPECT_TRUE(params.scaleTyped);
    EXPECT_DOUBLE_EQ(params.x, 12.25);
    // The text abc holds no number, so the coordinate becomes 0 and the dialog still accepts.
    EXPECT_DOUBLE_EQ(params.y, 0.0);
    EXPECT_DOUBLE_EQ(params.resolution, 101.6);
}

TEST_F(ImageDialogsTest, OkWithAStarKeepsTheLastResolutionTaken) {
    DrImageInsertParams params;
    // With the scale already typed, the script need not clear the on-screen box before using the
    // edits.
    params.scaleTyped = true;
    params.resolution = 72;
    os::script::on(kInsertImageTemplate)
        .type(kDpi, u"150")
        .type(kPerUnit, u"100000")  // 2540000 dpi: out of range
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kDpi), u"*"); })
        .click(kDlgOk);
    EXPECT_TRUE(dlg::RunInsertImageDialog(window, &params));
    // The refused value did not replace the 150 typed before it, nor did the starting 72 come
    // back.
    EXPECT_DOUBLE_EQ(params.resolution, 150.0);

    os::script::on(kInsertImageTemplate).type(kDpi, u"600").click(kDlgCancel);
    DrImageInsertParams cancelled = params;
    EXPECT_FALSE(dlg::RunInsertImageDialog(window, &cancelled));
    // The edits act on the parameters in place, Cancel or not.
    EXPECT_DOUBLE_EQ(cancelled.resolution, 600.0);
}

TEST_F(ImageDialogsTest, ImagePositionTakesTheTypedPointsOnOkOnly) {
    CGePoint first{1, 2}, second{3.123456, 4};
    // Items 102, 105 and 106 hold first.x, second.x and second.y. Numbers are shown with at most
    // five decimals, so 3.123456 appears as 3.12346.
    os::script::on(kImagePositionTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 102), u"1");
            EXPECT_EQ(ItemText(d, 105), u"3.12346");
            // This dialog has no Help button.
            EXPECT_EQ(os::GetDlgItem(d, kDlgHelp), nullptr);
        })
        .type(102, u"10")
        .type(106, u"-7.5")
        .click(kDlgOk);
    EXPECT_TRUE(DialogEntries().RunImagePositionDialog(host, &first, &second));
    EXPECT_DOUBLE_EQ(first.x, 10);
    EXPECT_DOUBLE_EQ(second.y, -7.5);

    os::script::on(kImagePositionTemplate).type(102, u"99").close();
    EXPECT_FALSE(dlg::RunImagePositionDialog(host, &first, &second));
    // The 99 typed before the close box was used must not reach the caller's point.
    EXPECT_DOUBLE_EQ(first.x, 10);
}

TEST_F(ImageDialogsTest, PixelWidthWithProportionsKeptSetsPixelSizeAndHeight) {
    // 80 units over 800 pixels make a pixel size of 0.1. Typing 400 pixels keeps the width at 80,
    // so the pixel size becomes 80 / 400 = 0.2 and the height 60 / 0.2 = 300 pixels.
    DrDbImageRef* ref = AddReference(AddPicture(u"P", 800, 600), 80, 60);
    ASSERT_NE(ref, nullptr);
    os::script::on(kImageResolutionTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kSourceSize), u"800 x 600");
            EXPECT_EQ(ItemText(d, kPixelSize), u"0.1");
            EXPECT_TRUE(os::IsDlgButtonChecked(d, kKeep));
            // The method can be chosen only once the pixel size of the picture differs from its
            // source; at 800 x 600 there is nothing to resample.
            EXPECT_FALSE(Enabled(d, kMethod));
        })
        .type(kPixelWidth, u"400")
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kPixelSize), u"0.2");
            EXPECT_EQ(ItemText(d, kPixelHeight), u"300");
            EXPECT_EQ(ItemText(d, kWidth), u"80");
            EXPECT_TRUE(Enabled(d, kMethod));
        })
        .type(kPixelWidth, u"0")  // below 1: ignored
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kPixelHeight), u"300"); })
        .select(kMethod, 3)
        .click(kDlgOk);
    EXPECT_TRUE(DialogEntries().RunImageResolutionDialog(host, ref));
    EXPECT_EQ(ref->GetPixelWidth(), 400u);
    EXPECT_EQ(ref->GetPixelHeight(), 300u);
    EXPECT_EQ(ref->GetFilter(), 3);
    EXPECT_DOUBLE_EQ(ref->GetWidth(), 80);
    EXPECT_TRUE(ref->GetKeepAspect());
}

TEST_F(ImageDialogsTest, PixelWidthWithoutProportionsChangesTheWidthOnly) {
    DrDbImageRef* ref = AddReference(AddPicture(u"P", 800, 600), 80, 60);
    // With proportions off, the pixel size stays 0.1 and the drawn width follows the pixels: 400 *
    // 0.1 = 40. The height keeps its 600 pixels.
    os::script::on(kImageResolutionTemplate)
        .check(kKeep, false)
        .type(kPixelWidth, u"400")
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kWidth), u"40");
            EXPECT_EQ(ItemText(d, kPixelHeight), u"600");
            EXPECT_EQ(ItemText(d, kPixelSize), u"0.1");
        })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunImageResolutionDialog(host, ref));
    EXPECT_FALSE(dlg::ImageResolutionKeepsProportions());  // kept for the process
    // Cancel leaves the reference without a pixel width of its own, although the choice about
    // proportions was kept.
    EXPECT_EQ(ref->GetPixelWidth(), 0u);
}

TEST_F(ImageDialogsTest, OriginOnAnUprightPictureTakesThePixelSizeFromTheHeight) {
    // The two directions disagree here: 30 / 600 is 0.05 across, but 80 / 800 is 0.1 upwards. The
    // longer side decides, so Origin must show 0.1.
    DrDbImageRef* ref = AddReference(AddPicture(u"P", 600, 800), 30, 80);
    // A pixel size of 0.5 gives 30 / 0.5 = 60 by 80 / 0.5 = 160 pixels. Origin goes back to the
    // source's pixels without touching the drawn width, and disables the method again.
    os::script::on(kImageResolutionTemplate)
        .type(kPixelSize, u"0.5")
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kPixelWidth), u"60");
            EXPECT_EQ(ItemText(d, kPixelHeight), u"160");
        })
        .click(kOrigin)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kPixelWidth), u"600");
            EXPECT_EQ(ItemText(d, kPixelSize), u"0.1");  // 80 / 800
            EXPECT_EQ(ItemText(d, kWidth), u"30");
            EXPECT_FALSE(Enabled(d, kMethod));
        })
        .type(kHeight, u"-4")  // not above 0: ignored
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kWidth), u"30"); })
        .click(kDlgOk);
    EXPECT_TRUE(dlg::RunImageResolutionDialog(host, ref));
}

TEST_F(ImageDialogsTest, AReferenceWithoutPictureCannotBeResized) {
    // The file does not exist, yet the table still makes an image record and a reference can be
    // placed; its source size then reads 0 x 0.
    auto* image = dynamic_cast<DrDbImage*>(drawing.GetImageTable()->AddImage(u"Gone", u"/no/such/folder/gone.bmp"));
    ASSERT_NE(image, nullptr);
    DrDbImageRef* ref = AddReference(image, 10, 10);
    ASSERT_NE(ref, nullptr);
    os::script::on(kImageResolutionTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kSourceSize), u"0 x 0"); })
        .click(kDlgOk);
    // The script clicks OK, so the false result comes from the absent picture and not from a
    // cancel.
    EXPECT_FALSE(dlg::RunImageResolutionDialog(host, ref));
}
