// The fillings by lines: the fill style dialog on the selected closed
// entities, and the hatch styles manager's tabs, stored edits that survive
// Cancel, enabling, refused deletion, Add and the duplicate-name warning.
#include <string>

#include "tests/DialogTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrFillingDialogs.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/curves/DrDbCircle.h"
#include "view/DrWindow.h"

namespace {

constexpr int kStyleCombo = 102, kList = 101, kTabs = 102, kEnable = 106, kDist = 133, kAngle = 135, kGap = 137,
              kAdd = 123, kDelete = 124, kRename = 125;

class FillingDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        OpenWindow();
        bricks = fillings().AddFilling(u"Bricks", 0);
        bricks->SetEnabled(0, true);
    }
    DrDbFillingTable& fillings() { return *static_cast<DrDbFillingTable*>(drawing.GetTable(kTableFilling)); }
    DrDbBlock& model() { return *drawing.GetModelSpace(); }

    DrDbFilling* bricks = nullptr;
};

}  // namespace

TEST_F(FillingDialogsTest, FillStyleGoesToTheSelectedClosedEntities) {
    DrDbEntity* line = model().AddEntity(DrDbLine::Create(&model()));
    DrDbEntity* circle = model().AddEntity(DrDbCircle::Create(&model()));
    SelectEntity(model(), line, true);
    SelectEntity(model(), circle, true);
    os::script::on(kFillStyleTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::SendDlgItemMessage(d, kStyleCombo, os::CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(os::GetWindowTextString(d), u"DG_ENTLINFILL");
        })
        .select(kStyleCombo, u"Bricks")
        .click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunFillingsDialog(window));
    EXPECT_EQ(circle->GetFilling(), bricks);
    EXPECT_EQ(line->GetFilling(), nullptr);
    EXPECT_EQ(model().GetSelSet().GetCount(), 0);

    SelectEntity(model(), circle, true);
    os::script::on(kFillStyleTemplate)
        .run([](os::HWND d) { EXPECT_EQ(os::SendDlgItemMessage(d, kStyleCombo, os::CB_GETCURSEL, 0, 0), 2); })
        .select(kStyleCombo, 0)
        .click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunFillingsDialog(window));
    EXPECT_EQ(circle->GetFilling(), nullptr);

    // Each run is one undo step.
    ASSERT_TRUE(drawing.GetUndoList()->Undo(&model()));
    EXPECT_EQ(circle->GetFilling(), bricks);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(&model()));
    EXPECT_EQ(circle->GetFilling(), nullptr);
}

TEST_F(FillingDialogsTest, ManagerEditsActAtOnceAndSurviveCancel) {
    fillings().SetCurrent(bricks);
    os::script::on(kHatchStylesTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kList), u"");
            EXPECT_TRUE(os::IsWindowEnabled(os::GetDlgItem(d, kDist)));
        })
        .type(kDist, u"0.25")
        .type(kGap, u"-1")
        .select(kTabs, 1)
        .run([](os::HWND d) {
            // Line entry 2 is not enabled: its fields are off, the tabs stay on.
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kDist)));
            EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kAngle)));
            EXPECT_TRUE(os::IsWindowEnabled(os::GetDlgItem(d, kTabs)));
        })
        .click(kEnable)
        .run([](os::HWND d) { EXPECT_TRUE(os::IsWindowEnabled(os::GetDlgItem(d, kDist))); })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunFillingsDialog(window));
    EXPECT_DOUBLE_EQ(bricks->GetDistance(0), 0.25);
    EXPECT_DOUBLE_EQ(bricks->GetBorderGap(0), 0.0);
    EXPECT_TRUE(bricks->GetEnabled(1));
}

TEST_F(FillingDialogsTest, AddDeleteAndRename) {
    DrDbEntity* circle = model().AddEntity(DrDbCircle::Create(&model()));
    circle->SetFilling(bricks);
    fillings().SetCurrent(bricks);
    os::script::on(kHatchStylesTemplate)
        .select(kList, u"Bricks")
        .click(kDelete)
        .click(kAdd)
        .run([this](os::HWND d) {
            EXPECT_NE(fillings().FindByName(u"HatchStyle1"), nullptr);
            EXPECT_EQ(os::SendDlgItemMessage(d, kList, os::LB_GETCOUNT, 0, 0), fillings().GetCount());
        })
        .select(kList, u"Bricks")
        .click(kRename)
        .click(kDlgManagerOk);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), DlgText(u"DG_HAT_NODEL")); })
        .click(os::IDOK);
    os::script::on(kInputTemplate).type(102, u"bricks").click(kDlgOk);
    os::script::on(u"Rename style")
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), DlgText(u"DG_HAT_DUPNAME")); })
        .click(os::IDOK);
    os::script::on(kInputTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 102), u"bricks"); })
        .type(102, u"Stones")
        .click(kDlgOk);
    EXPECT_TRUE(dlg::RunFillingsDialog(window));
    EXPECT_EQ(std::u16string(bricks->GetName()), u"Stones");
    EXPECT_EQ(fillings().GetCurrentRecord(), bricks);
}
