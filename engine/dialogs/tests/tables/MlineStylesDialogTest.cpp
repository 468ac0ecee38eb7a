// The multiline styles dialog: the preview multiline, Cancel restoring the
// styles that existed (added ones stay), the scale and justification on OK,
// adding and deleting lines, the standard style's controls and a user block
// of the old preview name.
#include <string>
#include <vector>

#include "tests/DialogTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrMlineStylesDialog.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/shapes/DrDbMline.h"
#include "view/DrWindow.h"

namespace {

constexpr int kStyles = 102, kName = 104, kJoints = 105, kLines = 127, kAddLine = 128, kDelLine = 129, kNew = 133,
              kDelete = 134, kScale = 141, kJust = 142;

class MlineStylesDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        OpenWindow();
        table().CreateStandardStyle();
        walls = table().AddStyle(u"Walls");
        table().SetCurrentRecord(walls);
        bool existed = false;
        user = drawing.GetBlockTable()->AddBlock(u"T#1JFFABAz", &existed);
        blocks = drawing.GetBlockTable()->GetCount();
    }
    void TearDown() override {
        EXPECT_EQ(drawing.GetBlockTable()->FindBlock(u"T#1JFFABAz"), user);
        EXPECT_EQ(user->CountEntities(), 0);
        EXPECT_EQ(drawing.GetBlockTable()->GetCount(), blocks);
        CloseWindow();
        DrawingDialogTest::TearDown();
    }
    DrDbMlineStyleTable& table() { return *drawing.GetMlineStyleTable(); }

    DrDbMlineStyle* walls = nullptr;
    DrDbBlock* user = nullptr;
    int blocks = 0;
};

}  // namespace

TEST_F(MlineStylesDialogTest, PreviewAndCancelRestoringTheStyles) {
    os::script::on(kMlineStylesTemplate)
        .run([this](os::HWND d) {
            EXPECT_EQ(dlg::MlineStyleSelected(), walls);
            EXPECT_EQ(ItemText(d, 101), u"Current Style:  Walls");
            const DrDbMline* m = dlg::MlineStylePreview();
            ASSERT_NE(m, nullptr);
            std::vector<double> xs;
            for (const DrVertex* v = m->GetFirstVertex(); v; v = static_cast<const DrVertex*>(v->m_next)) {
                xs.push_back(v->x);
                EXPECT_EQ(v->y, 0.0);
            }
            EXPECT_EQ(xs, (std::vector<double>{-6, 0, 6}));
            EXPECT_EQ(m->GetStyle(), walls);
        })
        .click(kJoints)
        .type(kName, u"Partitions")
        .run([this](os::HWND) {
            EXPECT_EQ(std::u16string(walls->GetName()), u"Partitions");
            EXPECT_TRUE(walls->GetFlags() & DrDbMlineStyle::kFlagJoints);
        })
        .click(kNew)
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunMlineStylesDialog(window));
    EXPECT_EQ(std::u16string(walls->GetName()), u"Walls");
    EXPECT_FALSE(walls->GetFlags() & DrDbMlineStyle::kFlagJoints);
    EXPECT_NE(table().FindByName(u"Style1"), nullptr);
    EXPECT_FALSE(walls->HasBackup());
}

TEST_F(MlineStylesDialogTest, ScaleAndJustificationOnlyInRangeOnOk) {
    drawing.Settings().mlineScale = 2.0;
    for (const char16_t* typed : {u"0", u"150000"}) {
        os::script::on(kMlineStylesTemplate).type(kScale, typed).click(kDlgOk);
        EXPECT_TRUE(dlg::RunMlineStylesDialog(window));
        EXPECT_DOUBLE_EQ(drawing.GetSettings().mlineScale, 2.0) << std::string(typed, typed + 1);
    }
    os::script::on(kMlineStylesTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kScale), u"2"); })
        .type(kScale, u"20")
        .select(kJust, 2)
        .click(kDlgOk);
    EXPECT_TRUE(dlg::RunMlineStylesDialog(window));
    EXPECT_DOUBLE_EQ(drawing.GetSettings().mlineScale, 20.0);
    EXPECT_EQ(drawing.GetSettings().mlineJustification, 2);
}

TEST_F(MlineStylesDialogTest, AddAndDeleteLines) {
    walls->SetLineColor(0, 0x0000FF);
    walls->SetLineColor(1, 0xFF0000);
    os::script::on(kMlineStylesTemplate)
        .click(kAddLine)
        .run([this](os::HWND d) {
            ASSERT_EQ(walls->GetLineCount(), 3);
            EXPECT_DOUBLE_EQ(walls->GetLineOffset(1), 0.0);
            // The new line copies the last line before it.
            EXPECT_EQ(walls->GetLineColor(1), 0xFF0000);
            EXPECT_EQ(os::SendDlgItemMessage(d, kLines, os::LB_GETCURSEL, 0, 0), 1);
            EXPECT_TRUE(os::IsWindowEnabled(os::GetDlgItem(d, kDelLine)));
        })
        .click(kDelLine)
        .run([this](os::HWND d) {
            EXPECT_EQ(walls->GetLineCount(), 2);
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kDelLine)));
        })
        .click(kDlgOk);
    EXPECT_TRUE(dlg::RunMlineStylesDialog(window));
    EXPECT_EQ(walls->GetLineCount(), 2);
}

TEST_F(MlineStylesDialogTest, TheStandardStyleKeepsItsName) {
    os::script::on(kMlineStylesTemplate)
        .select(kStyles, u"Standard")
        .run([this](os::HWND d) {
            EXPECT_NE(dlg::MlineStyleSelected(), walls);
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kName)));
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kDelete)));
        })
        .select(kStyles, u"Walls")
        .run([](os::HWND d) { EXPECT_TRUE(os::IsWindowEnabled(os::GetDlgItem(d, kName))); })
        .click(kDlgCancel);
    dlg::RunMlineStylesDialog(window);
}

TEST_F(MlineStylesDialogTest, ADoubleClickEditsTheOffsetUnderTheCursor) {
    os::script::on(kMlineStylesTemplate)
        .run([](os::HWND d) {
            os::HWND lines = os::GetDlgItem(d, kLines);
            os::headless::MouseMove(lines, 10, 4);
            os::headless::Click(lines, 10, 4);
            os::headless::DoubleClick(lines, 10, 4);
            os::headless::PumpMessages();
        })
        .click(kDlgOk);
    os::script::on(kInputTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 102), u"1"); })
        .type(102, u"2.5")
        .click(kDlgOk);
    EXPECT_TRUE(dlg::RunMlineStylesDialog(window));
    EXPECT_DOUBLE_EQ(walls->GetHighestOffset(), 2.5);
}
