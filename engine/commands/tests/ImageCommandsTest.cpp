// Image commands through ExecuteCommand: the size from the resolution in
// dots per inch, the point and the size on screen, a typed width, the
// invalid image, and the similarity of the image-position command with its
// undo. Dialogs are answered through their entry points.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "commands/inquire/CCmd_IMAGE.h"
#include "commands/inquire/CCmd_IMGPOS.h"
#include "commands/tests/CommandTestSupport.h"
#include "database/tables/DrDbImageTable.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/RasterCreate.h"
#include "ui/menu.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// The dialog stubs are plain functions without captures, so each test passes its answers to them
// through these variables. SetUp restores only the two confirm flags; the other values stay until
// a test sets them again, directly or through Dialog().
DrImageInsertParams g_dialog;
bool g_confirm = true;
bool g_positionConfirm = true;
CGePoint g_typed1, g_typed2;

class ImageCommandsTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        UseEngineCaption();
        g_confirm = true;
        g_positionConfirm = true;
        DrDialogEntries entries;
        // The manager always answers with insert, so running the image command leads straight on
        // to the insert dialog stub below.
        entries.RunImageManager = [](DrWindow*) -> int32_t { return CCmd_IMAGE::kManagerInsert; };
        // The values are written even when the answer is a cancel, so a cancelled run also shows
        // that the command ignores what the dialog filled in.
        entries.RunInsertImageDialog = [](DrWindow*, DrImageInsertParams* p) {
            p->pointTyped = g_dialog.pointTyped;
            p->scaleTyped = g_dialog.scaleTyped;
            p->x = g_dialog.x;
            p->y = g_dialog.y;
            p->resolution = g_dialog.resolution;
            return g_confirm;
        };
        entries.RunImagePositionDialog = [](os::HWND, CGePoint* a, CGePoint* b) {
            *a = g_typed1;
            *b = g_typed2;
            return g_positionConfirm;
        };
        CommandsHooks().dialogEntries = entries;
        // A 24-bit picture twice as wide as high; the expected sizes below rest on this 2 to 1
        // aspect. A row takes 300 bytes, a multiple of four, so it needs no padding.
        std::vector<uint8_t> pixels(100 * 50 * 3, 0x80);
        image = static_cast<DrDbImage*>(
            drawing.GetImageTable()->AddImageFromPixels(u"plan", 100, 50, 24, pixels.data(), false));
        ASSERT_NE(image, nullptr);
        drawing.GetImageTable()->SetCurrentRecord(image);
    }
    // Returns the images in the order of the model's entity list, which the tests index by
    // insertion. Erased ones are skipped, so an insertion that was undone does not count even if
    // its entity is still linked.
    std::vector<DrDbImageRef*> Images() {
        std::vector<DrDbImageRef*> out;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next())
            if (e->GetType() == kEntImageRef && !e->IsErased()) out.push_back(static_cast<DrDbImageRef*>(e));
        return out;
    }
    void Dialog(bool point, bool size, CGePoint at, double dpi) {
        g_dialog = {};
        g_dialog.pointTyped = point;
        g_dialog.scaleTyped = size;
        g_dialog.x = at.x;
        g_dialog.y = at.y;
        g_dialog.resolution = dpi;
    }
    // Compares the centre, not the insertion corner, and the unrotated width and height. The angle
    // has to be checked separately.
    void ExpectFrame(const DrDbImageRef* ref, double cx, double cy, double w, double h) {
        ASSERT_NE(ref, nullptr);
        EXPECT_NEAR(ref->GetCentre().x, cx, 1e-9);
        EXPECT_NEAR(ref->GetCentre().y, cy, 1e-9);
        EXPECT_NEAR(ref->GetWidth(), w, 1e-9);
        EXPECT_NEAR(ref->GetHeight(), h, 1e-9);
    }
    DrDbImage* image = nullptr;
};

TEST_F(ImageCommandsTest, PointAndSizeFromTheDialogPlaceTheImageAtOnce) {
    // 100 x 50 pixels at 254 dots per inch: 10 x 5 millimetres.
    Dialog(true, true, {10, 20}, 254.0);
    Listen({kEventEntityAdded});
    EXPECT_TRUE(ExecuteCommand(*window, CCmd_IMAGE::kId, 0));
    const auto refs = Images();
    ASSERT_EQ(refs.size(), 1u);
    // 100 / 254 * 25.4 gives 10 wide and 5 high. The typed point is the lower left corner, so the
    // centre is (10 + 5, 20 + 2.5).
    ExpectFrame(refs[0], 15.0, 22.5, 10.0, 5.0);
    EXPECT_EQ(Count(kEventEntityAdded), 1);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_TRUE(Images().empty());
}

TEST_F(ImageCommandsTest, AClickedPointIsTheCentreWhenTheSizeIsKnown) {
    Dialog(false, true, {}, 254.0);
    // The input is queued before the command starts, because the command takes it while it runs.
    Move(50, 50).Check([&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"50.0, 50.0"); }).Click(50, 50);
    ExecuteCommand(*window, CCmd_IMAGE::kId, 0);
    ASSERT_EQ(Images().size(), 1u);
    ExpectFrame(Images()[0], 50.0, 50.0, 10.0, 5.0);
}

TEST_F(ImageCommandsTest, SizeOnScreenExtendsUpAndRightWhateverTheCorner) {
    Dialog(true, false, {20, 20}, 300.0);
    // Corner (10, 10): 10 x 10 box, aspect 2 fits by height: 20 x 10.
    Move(10, 10).Check([&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"@ -10.0, -10.0"); }).Click(10, 10);
    ExecuteCommand(*window, CCmd_IMAGE::kId, 0);
    ASSERT_EQ(Images().size(), 1u);
    // The lower left corner stays at (20, 20) although the mouse went down and left. Fitting by
    // width would give only 10 x 5, which does not cover the box.
    ExpectFrame(Images()[0], 30.0, 25.0, 20.0, 10.0);
    Dialog(true, false, {10, 10}, 300.0);
    // A corner on the same horizontal line is ignored; a typed 250 is the
    // height after a preview that fitted by height.
    Click(40, 10).Move(12, 30).Type(u"250");
    ExecuteCommand(*window, CCmd_IMAGE::kId, 0);
    ASSERT_EQ(Images().size(), 2u);
    EXPECT_NEAR(Images()[1]->GetHeight(), 250.0, 1e-9);
    EXPECT_NEAR(Images()[1]->GetWidth(), 500.0, 1e-9);
    // A typed text with a comma is a point: the second corner.
    Type(u"15,12");
    // The dialog answer is still the one set for the second image, so the box runs from (10, 10)
    // to (15, 12).
    ExecuteCommand(*window, CCmd_IMAGE::kId, 0);
    ASSERT_EQ(Images().size(), 3u);
    // 5 x 2 is wider than the image: fitted by width, 5 x 2.5.
    ExpectFrame(Images()[2], 12.5, 11.25, 5.0, 2.5);
}

TEST_F(ImageCommandsTest, NothingHappensWithoutAPictureOrWithACancelledDialog) {
    Dialog(true, true, {0, 0}, 300.0);
    g_confirm = false;
    ExecuteCommand(*window, CCmd_IMAGE::kId, 0);
    EXPECT_TRUE(Images().empty());
    // A missing file still yields a table record, so the command has to find out for itself that
    // there is no picture.
    auto* empty = drawing.GetImageTable()->AddImage(u"missing", u"no/such/file.bmp");
    ASSERT_NE(empty, nullptr);
    drawing.GetImageTable()->SetCurrentRecord(empty);
    g_confirm = true;
    // Arranged beforehand, since the message box opens inside the command.
    AnswerMessageBox();
    ExecuteCommand(*window, CCmd_IMAGE::kId, 0);
    EXPECT_EQ(lastMessage, u"Invalid image");
    EXPECT_TRUE(Images().empty());
}

class ImagePositionTest : public ImageCommandsTest {
public:
    void SetUp() override {
        ImageCommandsTest::SetUp();
        // The point is the lower left corner, which puts the centre at (5, 2.5).
        ref = AddImageRef(model, image, {0, 0}, 10, 5, false);
        ASSERT_NE(ref, nullptr);
        ref->Regen();
        SelectEntity(*model, ref, true);
    }
    DrDbImageRef* ref = nullptr;
};

TEST_F(ImagePositionTest, TwoPointsLandOnTwoTargetsAsOneUndoStep) {
    // The order is first source, second source, first target, second target. The source vector
    // (10, 0) becomes (0, 20), hence the factor 2 and the quarter turn. The centre (5, 2.5)
    // doubles to (10, 5), turns to (-5, 10) and moves by (5, 5) to (0, 15).
    Click(0, 0).Click(10, 0).Click(5, 5);
    Move(5, 20).Check([&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"4: 5.0, 20.0"); });
    Click(5, 25);
    ASSERT_TRUE(ExecuteCommand(*window, CCmd_IMGPOS::kId, 0));
    // Moved by (5, 5), doubled and turned by 90 degrees about (5, 5).
    ExpectFrame(ref, 0.0, 15.0, 20.0, 10.0);
    EXPECT_NEAR(ref->GetAngle(), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    ExpectFrame(ref, 5.0, 2.5, 10.0, 5.0);
    EXPECT_NEAR(ref->GetAngle(), 0.0, 1e-9);
}

TEST_F(ImagePositionTest, CoincidentSourcePointsChangeNothing) {
    // Both sources are the same point, so their distance is zero and gives neither a scale nor a
    // direction.
    Click(3, 3).Type(u"3,3").Click(5, 5).Click(7, 7);
    ExecuteCommand(*window, CCmd_IMGPOS::kId, 0);
    ExpectFrame(ref, 5.0, 2.5, 10.0, 5.0);
    EXPECT_TRUE(std::isfinite(ref->GetAngle()));
}

TEST_F(ImagePositionTest, EnterPointsAppliesTheTypedTargetsAndCancelAppliesNothing) {
    g_typed1 = {5, 5};
    g_typed2 = {5, 25};
    // The menu choice is set just before the right click that opens the menu. The typed targets
    // equal those clicked in the first test, so the same frame is expected.
    Click(0, 0).Click(10, 0).Check([] { os::script::ChooseFromNextMenu(1); }).RightClick(50, 50);
    ExecuteCommand(*window, CCmd_IMGPOS::kId, 0);
    ExpectFrame(ref, 0.0, 15.0, 20.0, 10.0);

    // A completed run empties the selection, and the command needs the image selected again.
    SelectEntity(*model, ref, true);
    g_positionConfirm = false;
    Click(0, 0).Click(10, 0).Check([] { os::script::ChooseFromNextMenu(1); }).RightClick(50, 50);
    ExecuteCommand(*window, CCmd_IMGPOS::kId, 0);
    // Had the cancelled targets been applied, the image would have doubled again to 40 x 20.
    ExpectFrame(ref, 0.0, 15.0, 20.0, 10.0);
    EXPECT_EQ(window->Commands().current, nullptr);
    // Without exactly one selected image the command does not start.
    EXPECT_TRUE(ExecuteCommand(*window, CCmd_IMGPOS::kId, 0));
}

}  // namespace
