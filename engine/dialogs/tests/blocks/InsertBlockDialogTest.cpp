// The insert block dialog: the listed blocks, uniform scale, the read-back
// on OK with the point on screen, and the restore on Cancel.
#include <memory>

#include "tests/DialogTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "dialogs/blocks/DrBlocksDialog.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/blocks/DrInsertBlockDialog.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/refs/DrDbBlockRef.h"
#include "view/DrWindow.h"

namespace {

// Control ids of the insert block template; the scripts depend on their agreeing with it.
enum { kName = 101, kBrowse = 102, kPointOnScreen = 103, kX = 104, kY = 105, kScaleX = 108, kScaleY = 109,
       kUniform = 111, kRotationOnScreen = 112, kAngle = 113, kExplode = 114 };

// The reference under edit belongs to the fixture and is never added to the model space, so the
// tests can look at it during and after a run.
class InsertBlockDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        RegisterEntityClasses();
        dlg::ResetInsertBlockDialogState();
        // The block manager's state is cleared as well, because Browse opens that dialog from this
        // one.
        dlg::ResetBlocksDialogState();
        OpenWindow();
        for (const char16_t* name : {u"Door", u"Window", u"Gone"}) {
            DrDbBlock* b = drawing.GetBlockTable()->AddBlock(name, nullptr);
            b->AddEntity(new DrDbLine(b, 0));
        }
        // The block stays in the table, where FindBlock still finds it; the dialog must leave it
        // out by its deleted mark.
        Block(u"Gone")->SetDeleted(true);
        reference.reset(new DrDbBlockRef(drawing.GetModelSpace(), 0));
        reference->SetRefBlock(Block(u"Door"));
        reference->SetInsPoint({1.0, 2.0});
        // Different scales in x and y, so that it shows when the uniform switch copies one to the
        // other.
        reference->SetScale(2.0, 3.0);
    }
    // The reference points to a block of the drawing, so it is released first, then the window,
    // and the base fixture cleans up last.
    void TearDown() override {
        reference.reset();
        CloseWindow();
        DrawingDialogTest::TearDown();
    }
    DrDbBlock* Block(const char16_t* name) { return drawing.GetBlockTable()->FindBlock(name); }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)) != 0; }

    std::unique_ptr<DrDbBlockRef> reference;
};

}  // namespace

// The dialog opens with uniform scale on, yet y keeps its 3 until the switch is turned off and on
// again; only then does it take x's 2. Steps inside the script read the reference directly, since
// the switch changes it at once.
TEST_F(InsertBlockDialogTest, OkReadsTheValuesBackAndUniformScaleCopiesX) {
    os::script::on(kInsertBlockTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::SendDlgItemMessage(d, kName, os::CB_GETCOUNT, 0, 0), 2);  // not the deleted block
            EXPECT_EQ(ItemText(d, kX), u"1");
            EXPECT_FALSE(Enabled(d, kX));
            EXPECT_FALSE(Enabled(d, kScaleY));
        })
        .click(kUniform)  // off: both values stay
        .run([this](os::HWND d) {
            EXPECT_TRUE(Enabled(d, kScaleY));
            EXPECT_DOUBLE_EQ(reference->GetScaleY(), 3.0);
        })
        .click(kUniform)  // on: y takes x at once
        .run([this](os::HWND d) {
            EXPECT_DOUBLE_EQ(reference->GetScaleY(), 2.0);
            EXPECT_EQ(ItemText(d, kScaleY), u"2");
        })
        .select(kName, u"Window")
        .type(kScaleX, u"4")
        .click(kRotationOnScreen)
        .click(kDlgOk);
    EXPECT_EQ(DialogEntries().RunInsertBlockDialog(window, reference.get()), 1);
    EXPECT_EQ(reference->GetRefBlock(), Block(u"Window"));
    EXPECT_EQ(drawing.GetBlockTable()->GetCurrentRecord(), Block(u"Window"));
    EXPECT_DOUBLE_EQ(reference->GetScaleX(), 4.0);
    // Just x was typed; y became 4 through the uniform scale.
    EXPECT_DOUBLE_EQ(reference->GetScaleY(), 4.0);
    // The insertion point is read back though it is given on screen.
    EXPECT_DOUBLE_EQ(reference->GetInsPoint().x, 1.0);
    EXPECT_TRUE(InsertSwitches().rotationOnScreen);
}

// The script changes the block and three switches and visits the block manager before it cancels.
// Afterwards all of these must stand as they did before the run.
TEST_F(InsertBlockDialogTest, CancelRestoresTheReferenceAndTheSwitches) {
    reference->SetElevation(7.5);
    os::script::on(kInsertBlockTemplate)
        .select(kName, u"Window")
        .click(kUniform)
        .click(kExplode)
        .click(kPointOnScreen)
        .click(kBrowse)
        .click(kDlgCancel);
    // Answers the manager that Browse opens. Edit, control 113, is off there because the manager
    // was called from the insert dialog; 111 closes it.
    os::script::on(kBlocksTemplate)
        .run([](os::HWND d) { EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, 113))); })
        .click(111);
    EXPECT_EQ(DialogEntries().RunInsertBlockDialog(window, reference.get()), 0);
    EXPECT_EQ(reference->GetRefBlock(), Block(u"Door"));
    EXPECT_DOUBLE_EQ(reference->GetScaleY(), 3.0);
    // A freshly made set of switches gives the expected values. That works because SetUp has reset
    // the dialog's state, so the run began with the defaults.
    const DrInsertSwitches defaults;
    EXPECT_EQ(InsertSwitches().uniformScale, defaults.uniformScale);
    EXPECT_EQ(InsertSwitches().explode, defaults.explode);
    EXPECT_EQ(InsertSwitches().pointOnScreen, defaults.pointOnScreen);

    // OK keeps the reference's elevation: the dialog has no field for it.
    os::script::on(kInsertBlockTemplate).click(kDlgOk);
    // A second run on the same reference, which also shows that it is still usable after the
    // Cancel.
    EXPECT_EQ(DialogEntries().RunInsertBlockDialog(window, reference.get()), 1);
    EXPECT_DOUBLE_EQ(reference->GetElevation(), 7.5);
}
