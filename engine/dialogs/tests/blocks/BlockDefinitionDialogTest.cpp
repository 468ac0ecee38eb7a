// The block definition dialog: the order of its checks, the redefine
// question, a layout's name refused, an existing block's base point and
// description taken, the pick round trip and a user block named like the
// preview block of old left alone; the preview's base-point mark follows
// the typed point.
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
#include "gdi/dc.h"
#include "view/DrWindow.h"

namespace {

// Control ids of the block definition template. The scripts find the controls by these numbers, so
// a change in the template has to be repeated here.
enum { kName = 101, kPick = 102, kX = 103, kY = 104, kCount = 110, kDescription = 112 };

// The parameters belong to the fixture, so within one test they carry over from one Run to the
// next, as the pick round trip needs.
class BlockDefinitionDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        RegisterEntityClasses();
        // What the dialog remembers outlives a single run, so each test starts by clearing it.
        dlg::ResetBlockDefinitionDialogState();
        OpenWindow();
        door = drawing.GetBlockTable()->AddBlock(u"Door", nullptr);
        // Two different values, neither of them zero: a field left at its default or x and y
        // swapped would show.
        door->SetBasePoint({3.0, 4.0});
        door->SetDescription(u"hinged");
    }
    // Gives the dialog one selected object, which it reports as "1 objects selected".
    void SelectLine() {
        DrDbBlock* model = drawing.GetModelSpace();
        auto* line = new DrDbLine(model, 0);
        model->AddEntity(line);
        SelectEntity(*model, line, true);
    }
    // Goes through the table of dialog entries, as a caller would. The tests expect 0 for Cancel,
    // 1 for OK and kBlockDefinitionPick when the pick button ended the dialog.
    int32_t Run() { return DialogEntries().RunBlockDefinitionDialog(window, &params); }
    // Queues the answer to one message box, so the calls must stand in the order in which the
    // boxes appear. The text is captured by value because the step runs later, after this function
    // has returned.
    static void ExpectMessage(const std::u16string& text) {
        os::script::on(os::kMessageBoxTemplate)
            .run([text](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), text); })
            .click(os::IDOK);
    }

    DrDbBlock* door = nullptr;
    DrMakeBlockParams params;
};

}  // namespace

// The name is checked before the selection: OK with an empty name brings the first message, OK
// with "Window" the second, and after each the dialog stays open. Selecting "Door" then fills in
// that block's point and description.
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
    // Queued before Run, which does not return while the dialog is up.
    ExpectMessage(u"You must specify a block name");
    ExpectMessage(u"Nothing selected for block\n\"Window\"");
    EXPECT_EQ(Run(), 0);
}

// A layout's name is refused outright, while a plain block's name leads to a question. "DOOR"
// finds the block "Door", so the lookup ignores case. The three clicks on OK meet the three
// message boxes below in turn: refusal, No, Yes.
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
    // The caller gets both the block that was found and the name as typed, here in capitals.
    EXPECT_EQ(params.existing, door);
    EXPECT_EQ(std::u16string(params.name), u"DOOR");
}

// Picking ends the dialog with a result of its own; the caller sets the point and runs the dialog
// again, which must show the earlier entries. The user's block must come through both runs as the
// same object.
TEST_F(BlockDefinitionDialogTest, PickRoundTripAndAUserBlockWithTheOldPreviewName) {
    DrDbBlock* user = drawing.GetBlockTable()->AddBlock(u"Temporary Block qSGDKCUYSKDPOZ", nullptr);
    user->AddEntity(new DrDbLine(user, 0));
    SelectLine();
    // Taken after the user's block was added. An equal count after Run shows that the dialog left
    // no block of its own in the table.
    const int blocksBefore = drawing.GetBlockTable()->GetCount();
    os::script::on(kBlockDefinitionTemplate).type(kName, u"Frame").type(kDescription, u"steel").click(kPick);
    EXPECT_EQ(Run(), kBlockDefinitionPick);
    EXPECT_EQ(drawing.GetBlockTable()->GetCount(), blocksBefore);
    EXPECT_EQ(user->CountEntities(), 1);

    // Takes the place of the point picked on screen. The second run shows it with four decimals,
    // so 12.5 becomes "12.5000".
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
    // No block is called "Frame", so there is nothing to redefine and no question comes up.
    EXPECT_EQ(params.existing, nullptr);
    EXPECT_EQ(drawing.GetBlockTable()->FindBlock(u"Temporary Block qSGDKCUYSKDPOZ"), user);
}

TEST_F(BlockDefinitionDialogTest, ThePreviewsBasePointMarkFollowsTheTypedPoint) {
    DrDbBlock* model = drawing.GetModelSpace();
    auto* line = new DrDbLine(model, 0);
    // The line spans x from -20 to 80 and y from -10 to 10, so both points tested, (0, 0) and (45,
    // 0), lie within its extents.
    line->SetStart({-20.0, -10.0});
    line->SetEnd({80.0, 10.0});
    model->AddEntity(line);
    SelectEntity(*model, line, true);
    // Whether the red cross of the mark stands at a point of the drawing:
    // its arms' pixels right of and above the point.
    const auto markAt = [](os::HWND dialog, CGePoint at) {
        const os::HWND frame = os::GetWindow(os::GetDlgItem(dialog, 211), os::GW_CHILD);
        // The preview frame keeps its DrWindow in the user data. The check below is an EXPECT with
        // a return, since an ASSERT cannot be used in a lambda that returns a value.
        auto* preview = reinterpret_cast<DrWindow*>(os::GetWindowLongPtr(frame, os::GWLP_USERDATA));
        EXPECT_TRUE(preview);
        if (!preview) return false;
        // Carries out a pending repaint first; otherwise the pixels could still show the mark at
        // its former place.
        os::UpdateWindow(frame);
        const os::Point p = preview->ToPixel(at.x, at.y);
        os::HDC dc = os::GetDC(frame);
        // Colours are stored as 0x00BBGGRR, so 0x0000FF is pure red. Pixel rows count downwards,
        // which makes p.y - 7 the point above. Both arms must be red, so a single stray pixel is
        // not taken for the mark.
        const bool red = dc->GetPixel(p.x + 7, p.y) == 0x0000FF && dc->GetPixel(p.x, p.y - 7) == 0x0000FF;
        os::ReleaseDC(frame, dc);
        return red;
    };
    os::script::on(kBlockDefinitionTemplate)
        .run([&](os::HWND d) {
            EXPECT_TRUE(markAt(d, {0.0, 0.0}));
            EXPECT_FALSE(markAt(d, {45.0, 0.0}));
        })
        .type(kX, u"45")
        .type(kY, u"0")
        .run([&](os::HWND d) {
            const DrDbBlock* preview = drawing.GetBlockTable()->FindBlock(u"\x01Block definition preview");
            ASSERT_TRUE(preview);
            // The typed point reaches the preview block while the dialog is still open, before any
            // OK.
            EXPECT_EQ(preview->GetBasePoint().x, 45.0);
            EXPECT_EQ(preview->GetBasePoint().y, 0.0);
            EXPECT_TRUE(markAt(d, {45.0, 0.0})) << "the mark at the typed point";
            EXPECT_FALSE(markAt(d, {0.0, 0.0})) << "and no longer at the old one";
        })
        .click(kDlgCancel);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(params.basePoint.x, 0.0) << "Cancel keeps the parameters";
}
