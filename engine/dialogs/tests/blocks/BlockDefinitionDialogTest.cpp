// The block definition dialog: the order of its checks, the redefine
// question, a layout's name refused, an existing block's base point and
// description taken, the pick round trip and a user block named like the
// preview block of old left alone.
#include "tests/DialogTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "dialogs/blocks/DrBlockDefinitionDialog.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "edit/selection/DrSelTransform.h"
#include "edit/selection/DrSelection.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "view/DrWindow.h"

namespace {

enum { kName = 101, kPick = 102, kX = 103, kY = 104, kCount = 110, kDescription = 112 };

class BlockDefinitionDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        RegisterEntityClasses();
        dlg::ResetBlockDefinitionDialogState();
        OpenWindow();
        door = drawing.GetBlockTable()->AddBlock(u"Door", nullptr);
        door->SetBasePoint({3.0, 4.0});
        door->SetDescription(u"hinged");
    }
    void SelectLine() {
        DrDbBlock* model = drawing.GetModelSpace();
        auto* line = new DrDbLine(model, 0);
        model->AddEntity(line);
        SelectEntity(*model, line, true);
    }
    int32_t Run() { return DialogEntries().RunBlockDefinitionDialog(window, &params); }
    static void ExpectMessage(const std::u16string& text) {
        os::script::on(os::kMessageBoxTemplate)
            .run([text](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), text); })
            .click(os::IDOK);
    }

    DrDbBlock* door = nullptr;
    DrMakeBlockParams params;
};

}  // namespace

TEST_F(BlockDefinitionDialogTest, ChecksInTheirOrderWithNothingSelected) {
    os::script::on(kBlockDefinitionTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kCount), u"No objects selected"); })
        .click(kDlgOk)
        .type(kName, u"Window")
        .click(kDlgOk)
        .select(kName, u"Door")
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kX), u"3.0000");
            EXPECT_EQ(ItemText(d, kDescription), u"hinged");
        })
        .click(kDlgCancel);
    ExpectMessage(u"You must specify a block name");
    ExpectMessage(u"Nothing selected for block\n\"Window\"");
    EXPECT_EQ(Run(), 0);
}

TEST_F(BlockDefinitionDialogTest, RedefiningAsksAndLayoutsAreRefused) {
    SelectLine();
    os::script::on(kBlockDefinitionTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kCount), u"1 objects selected"); })
        .type(kName, u"*Model_Space")
        .click(kDlgOk)
        .type(kName, u"DOOR")
        .click(kDlgOk)  // No: the dialog stays
        .click(kDlgOk); // Yes
    ExpectMessage(u"The specified block name already exist");
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"Block \"DOOR\" already exist.\n Do you want to redefine it?");
        })
        .click(os::IDNO);
    os::script::on(os::kMessageBoxTemplate).click(os::IDYES);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(params.existing, door);
    EXPECT_EQ(std::u16string(params.name), u"DOOR");
}

TEST_F(BlockDefinitionDialogTest, PickRoundTripAndAUserBlockWithTheOldPreviewName) {
    DrDbBlock* user = drawing.GetBlockTable()->AddBlock(u"Temporary Block qSGDKCUYSKDPOZ", nullptr);
    user->AddEntity(new DrDbLine(user, 0));
    SelectLine();
    const int blocksBefore = drawing.GetBlockTable()->GetCount();
    os::script::on(kBlockDefinitionTemplate).type(kName, u"Frame").type(kDescription, u"steel").click(kPick);
    EXPECT_EQ(Run(), kBlockDefinitionPick);
    EXPECT_EQ(drawing.GetBlockTable()->GetCount(), blocksBefore);
    EXPECT_EQ(user->CountEntities(), 1);

    params.basePoint = {12.5, -0.25};
    os::script::on(kBlockDefinitionTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kName), u"Frame");
            EXPECT_EQ(ItemText(d, kX), u"12.5000");
            EXPECT_EQ(ItemText(d, kY), u"-0.2500");
            EXPECT_EQ(ItemText(d, kDescription), u"steel");
        })
        .click(kDlgOk);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(params.existing, nullptr);
    EXPECT_EQ(drawing.GetBlockTable()->FindBlock(u"Temporary Block qSGDKCUYSKDPOZ"), user);
}
