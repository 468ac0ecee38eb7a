// The barcode command through ExecuteCommand with the event script: the
// drawing's current type, the box of linear and two-dimensional codes, and
// the report of the new barcode.
#include <gtest/gtest.h>

#include "commands/annotate/CCmd_BARCODE.h"
#include "commands/tests/CommandTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/undo/DrUndoList.h"
#include "entities/barcode/BarcodeCreate.h"
#include "entities/barcode/CGeBarcode.h"
#include "entities/barcode/DrBarcodeTypeTable.h"
#include "entities/barcode/DrDbBarcode.h"

namespace {

class BarcodeCommandTest : public CommandTest {
public:
    std::u16string Prompt() const { return window->Commands().prompt; }
    // The cast gives null if the command found under this id is of another class.
    CCmd_BARCODE* Cmd() { return dynamic_cast<CCmd_BARCODE*>(window->FindCommand(CCmd_BARCODE::kId)); }
};

TEST_F(BarcodeCommandTest, StartModesMakeATypeCurrent) {
    struct Case {
        uint32_t mode;
        int32_t type;
        const char16_t* prompt;
    };
    // The order of the rows matters, because the type stays with the drawing from one run to the
    // next. Mode 0 follows mode 7 and keeps Micro QR; mode 10 follows mode 5 and keeps EAN 8.
    const Case cases[] = {
        {8, kBarcodeQr, u" CMD_BARCODE (QR-code) "},
        {7, kBarcodeMicroQr, u" CMD_BARCODE (Micro QR-code) "},
        {0, kBarcodeMicroQr, u" CMD_BARCODE (Micro QR-code) "},
        {5, kBarcodeEan8, u" CMD_BARCODE (EAN 8) "},
        {10, kBarcodeEan8, u" CMD_BARCODE (EAN 8) "},
    };
    for (const Case& c : cases) {
        // Events are queued before ExecuteCommand and play while the command runs, so the prompt
        // is checked inside the run and Escape then ends it.
        Check([&] { EXPECT_EQ(Prompt(), c.prompt) << c.mode; }).Key(os::VK_ESCAPE);
        ExecuteCommand(*window, CCmd_BARCODE::kId, c.mode);
        EXPECT_EQ(drawing.GetBarcodeType(), c.type) << c.mode;
    }
    EXPECT_EQ(model->CountEntities(), 0);
}

TEST_F(BarcodeCommandTest, TwoDimensionalCodesTakeASquareTowardsTheCursor) {
    Listen({kEventEntityAdded});
    // From (100, 100) the cursor is 10 to the left and 3 up. The larger distance gives both sides
    // and each direction keeps its sign, so the box covers x 90 to 100 and y 100 to 110, with its
    // centre at (95, 105).
    Click(100, 100).Move(90, 103).Check([&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"@ 10.0, 10.0"); });
    Click(90, 103);
    ExecuteCommand(*window, CCmd_BARCODE::kId, 8);
    auto codes = Visible<DrDbBarcode>();
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0]->type, kBarcodeQr);
    EXPECT_DOUBLE_EQ(codes[0]->GetBoxWidth(), 10.0);
    EXPECT_DOUBLE_EQ(codes[0]->GetBoxHeight(), 10.0);
    EXPECT_DOUBLE_EQ(codes[0]->GetCenter().x, 95.0);
    EXPECT_DOUBLE_EQ(codes[0]->GetCenter().y, 105.0);
    EXPECT_EQ(Count(kEventEntityAdded), 1);
    // Event suppression must be off again after the run, or later edits of the model would go
    // unreported.
    EXPECT_FALSE(model->GetEventsSuppressed());
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_TRUE(Visible<DrDbBarcode>().empty());
}

TEST_F(BarcodeCommandTest, LinearCodesTakeTheRectangleAndADefaultSizeOnTheFirstCorner) {
    // The corners differ by 60 and 15, and a linear code keeps both as its width and height
    // instead of making a square.
    Click(20, 30).Click(80, 45);
    ExecuteCommand(*window, CCmd_BARCODE::kId, 3);
    // The second corner typed on the first.
    Click(50, 50).Type(u"50,50");
    ExecuteCommand(*window, CCmd_BARCODE::kId, 0);
    auto codes = Visible<DrDbBarcode>();
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0]->type, kBarcodeCode128);
    EXPECT_DOUBLE_EQ(codes[0]->GetBoxWidth(), 60.0);
    EXPECT_DOUBLE_EQ(codes[0]->GetBoxHeight(), 15.0);
    // Two equal corners give no box, so the code gets a size of 1 x 1 at the picked point.
    EXPECT_DOUBLE_EQ(codes[1]->GetBoxWidth(), 1.0);
    EXPECT_DOUBLE_EQ(codes[1]->GetBoxHeight(), 1.0);
    EXPECT_DOUBLE_EQ(codes[1]->GetCenter().x, 50.0);
}

TEST_F(BarcodeCommandTest, ATypeChosenInTheSecondStepRestartsAtTheFirstCorner) {
    auto* cmd = Cmd();
    // Menu item 16 makes QR current and returns the command to step 1, which drops the corner
    // already clicked at (10, 10).
    Click(10, 10).Check([] { os::script::ChooseFromNextMenu(16); }).RightClick(200, 200);
    Check([&] {
        EXPECT_EQ(cmd->CurrentStep(), 1);
        EXPECT_EQ(Prompt(), u" CMD_BARCODE (QR-code) ");
    });
    // The size item is there in the second step and does nothing.
    Click(100, 100).Check([] { os::script::ChooseFromNextMenu(5); }).RightClick(200, 200);
    Check([&] { EXPECT_EQ(cmd->CurrentStep(), 2); }).Click(110, 120);
    ExecuteCommand(*window, CCmd_BARCODE::kId, 1);
    auto codes = Visible<DrDbBarcode>();
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0]->type, kBarcodeQr);
    // The box starts at the new corner (100, 100). Distances of 10 and 20 give a side of 20, so x
    // runs from 100 to 120 and the centre lies at 110.
    EXPECT_DOUBLE_EQ(codes[0]->GetCenter().x, 110.0);
    EXPECT_DOUBLE_EQ(codes[0]->GetBoxWidth(), 20.0);
}

TEST_F(BarcodeCommandTest, ACreatorThatMakesNothingLeavesTheNextBarcodeReported) {
    // A type the creator does not know: the command stays at the second
    // corner, and nothing is left armed for the next creation.
    DatabaseHooks().isBarcodeKind = [](int32_t) { return true; };
    // The hook accepts every type just long enough for the drawing to take 50. The real check is
    // back in place before the command runs.
    drawing.SetBarcodeType(50);
    DatabaseHooks().isBarcodeKind = &IsBarcodeTableType;
    auto* cmd = Cmd();
    Click(10, 10).Click(40, 40).Check([&] { EXPECT_EQ(cmd->CurrentStep(), 2); });
    Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_BARCODE::kId, 0);
    EXPECT_EQ(model->CountEntities(), 0);

    Listen({kEventEntityAdded});
    // This creation bypasses the command. If the failed attempt had left events suppressed, the
    // count below would be 0.
    ASSERT_NE(AddBarcode(model, {0, 0}, 10, 10, 0.0, kBarcodeQr, u"x"), nullptr);
    EXPECT_EQ(Count(kEventEntityAdded), 1);
}

}  // namespace
