// The block manager and the select-blocks dialog: an empty drawing, rename
// with the duplicate check and the generated name, comments stored on a
// change of selection, the nested mode, adding a file's model space as one
// block and the redefine question.
#include <filesystem>

#include "tests/DialogTestSupport.h"
#include "sys/tests/temp_folder.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "dialogs/blocks/DrBlocksDialog.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "ui/commdlg.h"
#include "view/DrWindow.h"

namespace {

// Control ids of the block manager's template, used by the scripts and by Listed and Enabled; they
// must agree with the template.
enum { kList = 103, kRename = 112, kEdit = 113, kAdd = 114, kDelete = 115, kInsert = 116, kComment = 124, kClose = 111 };

// Starts with a drawing that has no user blocks; each test adds its own through AddBlock.
class BlocksDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        RegisterEntityClasses();
        dlg::ResetBlocksDialogState();
        OpenWindow();
    }
    // Takes the drawing as a parameter, so that it can also fill the one saved to a file. The
    // number of lines serves as a mark by which a test later tells which definition a block holds.
    DrDbBlock* AddBlock(DrDrawing& d, const char16_t* name, int lines) {
        DrDbBlock* b = d.GetBlockTable()->AddBlock(name, nullptr);
        for (int i = 0; i < lines; ++i) b->AddEntity(new DrDbLine(b, 0));
        return b;
    }
    // Reads the names from the list box itself, in the order shown, and not from the block table;
    // that is how a deleted block can be missing here and still be in the table.
    static std::vector<std::u16string> Listed(os::HWND d) {
        std::vector<std::u16string> names;
        const int n = int(os::SendDlgItemMessage(d, kList, os::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char16_t text[256] = {};
            // LB_GETTEXT is given no buffer size, so the names used in these tests must stay below
            // 256 characters.
            os::SendDlgItemMessage(d, kList, os::LB_GETTEXT, os::WPARAM(i), reinterpret_cast<os::LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)) != 0; }
};

}  // namespace

TEST_F(BlocksDialogTest, WithoutBlocksTheListIsEmptyAndTheControlsOff) {
    os::script::on(kBlocksTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Blocks  (0)");
            EXPECT_TRUE(Listed(d).empty());
            for (int id : {kRename, kEdit, kDelete, kInsert, kComment}) EXPECT_FALSE(Enabled(d, id)) << id;
        })
        .click(kClose);
    // With null as the second argument the manager runs on its own; the host window passed in a
    // later test stands for the insert dialog.
    EXPECT_EQ(dlg::RunBlocksDialog(window, nullptr), 0);
}

// One click on Rename leads to two input dialogs. "DOOR" equals the block's own name but for case
// and is refused with a message, then the name is asked for again; the empty answer is accepted
// and becomes "Block 1".
TEST_F(BlocksDialogTest, RenameRefusesTheOwnNameAndNamesAnEmptyOne) {
    DrDbBlock* door = AddBlock(drawing, u"Door", 1);
    os::script::on(kBlocksTemplate).click(kRename).click(kClose);
    os::script::on(kInputTemplate).type(102, u"DOOR").click(kDlgOk);
    os::script::on(u"Rename Block")
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"The specified block name already exist"); })
        .click(os::IDOK);
    os::script::on(kInputTemplate).type(102, u"").click(kDlgOk);
    EXPECT_EQ(dlg::RunBlocksDialog(window, nullptr), 0);
    EXPECT_EQ(std::u16string(door->GetName()), u"Block 1");
}

// The comment typed for A is stored when row 1 is selected. The one typed for B meets Escape
// before any change of selection, so B's description stays empty.
TEST_F(BlocksDialogTest, CommentsAreStoredOnASelectionChangeAndEscapeDropsThem) {
    DrDbBlock* a = AddBlock(drawing, u"A", 1);
    DrDbBlock* b = AddBlock(drawing, u"B", 0);
    os::script::on(kBlocksTemplate)
        .run([](os::HWND d) { EXPECT_EQ(Listed(d), (std::vector<std::u16string>{u"A", u"B"})); })
        .type(kComment, u"hinged")
        .select(kList, 1)
        .run([](os::HWND d) {
            EXPECT_FALSE(Enabled(d, kInsert));  // B has no entities
            EXPECT_TRUE(Enabled(d, kDelete));
        })
        .type(kComment, u"dropped")
        .key(os::VK_ESCAPE);
    EXPECT_EQ(dlg::RunBlocksDialog(window, nullptr), 0);
    EXPECT_EQ(std::u16string(a->GetDescription()), u"hinged");
    EXPECT_EQ(std::u16string(b->GetDescription()), u"");
    // Leaving with Escape drops the comment but not the selection: B, the row last selected, is
    // the table's current record.
    EXPECT_EQ(drawing.GetBlockTable()->GetCurrentRecord(), b);

    // From the insert dialog Edit and Insert stay off.
    os::script::on(kBlocksTemplate)
        .select(kList, 0)
        .run([](os::HWND d) {
            EXPECT_FALSE(Enabled(d, kEdit));
            EXPECT_FALSE(Enabled(d, kInsert));
            EXPECT_TRUE(Enabled(d, kRename));
        })
        .click(kClose);
    EXPECT_EQ(dlg::RunBlocksDialog(window, host), 0);
}

// Deleting marks the block and keeps it in the table, so pointers to it stay valid; the list just
// no longer shows it.
TEST_F(BlocksDialogTest, DeleteLeavesTheBlockInTheTableUnlisted) {
    DrDbBlock* a = AddBlock(drawing, u"A", 1);
    AddBlock(drawing, u"B", 1);
    os::script::on(kBlocksTemplate)
        .click(kDelete)
        .run([](os::HWND d) { EXPECT_EQ(Listed(d), (std::vector<std::u16string>{u"B"})); })
        // Insert is hidden: only its keyboard command reaches it.
        .run([](os::HWND d) { os::SendMessage(d, os::WM_COMMAND, kInsert, 0); });
    // Answers the question that the click on Delete brings up in the middle of the script above.
    os::script::on(kDeleteBlockTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 102), u"\"A\" ?"); })
        .click(kDlgOk);
    // The insert command ends the manager with a result of its own, which tells the caller to go
    // on with inserting.
    EXPECT_EQ(dlg::RunBlocksDialog(window, nullptr), kBlocksInsert);
    EXPECT_TRUE(drawing.GetBlockTable()->Contains(a));
    EXPECT_TRUE(a->IsDeleted());
}

// The line counts tell the definitions apart: in the file "Bolt" has 2 lines and "Nut" 3, while
// the drawing's own "Nut" has 1. A count of 3 on that block therefore means it was redefined.
TEST_F(BlocksDialogTest, AddingAFileAndTheRedefineQuestion) {
    const os::testing::TempFolder folder;  // one of this process's own
    const std::u16string file = (folder / "parts.qdt").u16string();
    {
        // The source drawing lives in a block of its own, so it is gone before the dialog reads
        // the file; what is added can come from the file alone.
        DrDrawing source;
        source.Reset();
        source.GetModelSpace()->AddEntity(new DrDbLine(source.GetModelSpace(), 0));
        AddBlock(source, u"Bolt", 2);
        AddBlock(source, u"Nut", 3);
        char16_t message[512] = {};
        ASSERT_TRUE(source.SaveFile(file.c_str(), nullptr, 0, message, nullptr));
    }
    DrDbBlock* nut = AddBlock(drawing, u"Nut", 1);

    // The model space checked with a block: one block named after the file.
    const auto checkEntries = [](std::vector<int> entries) {
        // The returned step runs after checkEntries has returned, so it keeps its own copy of the
        // entries.
        return [entries](os::HWND d) {
            os::HWND list = os::GetDlgItem(d, 104);
            // Places the mouse over the check column, so that the selection changes sent below are
            // taken as clicks on a check box.
            os::headless::MouseMove(list, 5, 3);  // the check column
            for (int i : entries) {
                os::SendMessage(list, os::LB_SETCURSEL, os::WPARAM(i), 0);
                // LB_SETCURSEL sends no notification, so the one a user's click would cause is
                // sent by hand.
                os::SendMessage(d, os::WM_COMMAND, os::MAKEWPARAM(104, os::LBN_SELCHANGE), reinterpret_cast<os::LPARAM>(list));
            }
        };
    };
    // The manager's script is queued first, then those of the file and add dialogs that open
    // inside its click on Add.
    os::script::on(kBlocksTemplate).click(kAdd).click(kClose);
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, file).click(kDlgOk);
    os::script::on(kAddBlocksTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Add Blocks from File:  parts.qdt");
            EXPECT_EQ(ItemText(d, 103), u"1/3");
        })
        .click(106)  // Select All: the blocks, not the model space
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 102), u"2"); })
        .click(107)
        .run(checkEntries({1, 0}))
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 102), u"2"); })
        .click(kDlgOk);
    // Entry 0 is the model space and entry 1 "Bolt". Checked together they bring in one block,
    // "parts", and no separate "Bolt"; "Nut" was not checked and keeps its single line.
    dlg::RunBlocksDialog(window, nullptr);
    EXPECT_NE(drawing.GetBlockTable()->FindBlock(u"parts"), nullptr);
    EXPECT_EQ(drawing.GetBlockTable()->FindBlock(u"Bolt"), nullptr);
    EXPECT_EQ(nut->CountEntities(), 1);

    // An existing name asks first: No keeps the block, Yes redefines it.
    for (const int answer : {kAnswerNo, kAnswerYes}) {
        // A script is used up by the dialog it serves, so each pass queues the whole set again.
        // Entry 2 is "Nut", the name that already exists.
        os::script::on(kBlocksTemplate).click(kAdd).click(kClose);
        os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, file).click(kDlgOk);
        os::script::on(kAddBlocksTemplate).run(checkEntries({2})).click(kDlgOk);
        os::script::on(u"Redefine Block")
            .run([](os::HWND d) {
                EXPECT_EQ(ItemText(d, 101), u"Block \"Nut\" already exist.\n Do you want to redefine it?");
            })
            .click(answer);
        dlg::RunBlocksDialog(window, nullptr);
        // Redefining fills the existing block instead of replacing it, so the same pointer shows
        // the result: 1 line after No, then 3 after Yes. No has to come first, as after Yes the
        // count would no longer be 1.
        EXPECT_EQ(nut->CountEntities(), answer == kAnswerYes ? 3 : 1);
    }
}

// An answer "to all" holds until BeginBlockCopyBatch starts the next batch, whatever the block's
// name.
TEST_F(BlocksDialogTest, AllAnswersLastOneBatch) {
    dlg::BeginBlockCopyBatch();
    os::script::on(u"Redefine Block").click(kAnswerNoToAll);
    EXPECT_FALSE(dlg::AskReloadExistingBlock(window, u"Nut"));
    EXPECT_FALSE(dlg::AskReloadExistingBlock(window, u"Bolt"));  // not asked again
    dlg::BeginBlockCopyBatch();
    os::script::on(u"Redefine Block").click(kAnswerYesToAll);
    // The No to all from the first batch no longer counts: the question comes up again and takes
    // the new script.
    EXPECT_TRUE(dlg::AskReloadExistingBlock(window, u"Nut"));
    EXPECT_TRUE(dlg::AskReloadExistingBlock(window, u"Bolt"));
    dlg::BeginBlockCopyBatch();
    os::script::on(u"Redefine Block").click(kAnswerNo);
    // A plain No settles one question only; the same name is asked about again below and can get
    // another answer.
    EXPECT_FALSE(dlg::AskReloadExistingBlock(window, u"Nut"));
    os::script::on(u"Redefine Block").click(kAnswerYes);
    EXPECT_TRUE(dlg::AskReloadExistingBlock(window, u"Nut"));
}
