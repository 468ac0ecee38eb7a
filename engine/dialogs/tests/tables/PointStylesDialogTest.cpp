// The block, text style and point type pickers and the point styles
// manager: what the pickers list and give back, the point type's bits and
// relative sizes, the preview label and position, flag cells, the block
// picker's "none", New's defaults and the sort direction.
#include <string>
#include <vector>

#include "tests/DialogTestSupport.h"
#include "base/win32/tests/GridTestDriver.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrPointStylesDialog.h"
#include "dialogs/tables/DrStylePickers.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/text/DrDbText.h"
#include "environment/DrEngineSettings.h"
#include "view/DrViewOptions.h"
#include "view/DrWindow.h"

namespace {

constexpr int kList = 102, kShape = 102, kSquare = 105, kFilled = 107, kSize = 110, kUnit = 111;
enum { kStatus = 0, kName, kBlock, kScale, kTextStyle, kHeight, kSnap, kFixed, kRefs, kDescription };

const DrDbPntStyle* StyleOf(CWvTRow* row) { return static_cast<DrDbPntStyle*>(DrTableManager::RecordOf(row)); }

class PointStylesDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        EngineSettings() = DrEngineSettings{};
        EngineSettings().pointStyles = {-1, -1, 1000, 500};
        OpenWindow();
        marks = styles().AddSimple(u"Marks", 3, 1.0);
    }
    void TearDown() override {
        CloseWindow();
        EngineSettings() = DrEngineSettings{};
        DrawingDialogTest::TearDown();
    }
    DrDbPntStyleTable& styles() { return *static_cast<DrDbPntStyleTable*>(drawing.GetTable(kTablePntStyle)); }
    static GridTestDriver Grid() { return GridTestDriver(dlg::PointStylesGrid()); }
    static int Item(const char16_t* name) { return Grid().FindItem(kName, name); }
    static std::vector<std::u16string> ListTexts(os::HWND d) {
        std::vector<std::u16string> texts;
        const int n = int(os::SendDlgItemMessage(d, kList, os::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char16_t text[300] = {};
            os::SendDlgItemMessage(d, kList, os::LB_GETTEXT, i, reinterpret_cast<os::LPARAM>(text));
            texts.push_back(text);
        }
        return texts;
    }
    DrDbBlock* AddBlock(const char16_t* name) {
        bool existed = false;
        return drawing.GetBlockTable()->AddBlock(name, &existed);
    }

    DrDbPntStyle* marks = nullptr;
};

}  // namespace

TEST_F(PointStylesDialogTest, BlockPickerListsOrdinaryBlocksByName) {
    DrDbTableRecord* chosen = nullptr;
    os::script::on(kSelectBlockTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ListTexts(d), std::vector<std::u16string>{u" "}); })
        .click(kDlgOk);
    ASSERT_TRUE(dlg::RunSelectBlockDialog(host, window, &chosen));
    EXPECT_EQ(chosen, nullptr);

    AddBlock(u"BANANA");
    DrDbBlock* apple = AddBlock(u"apple");
    AddBlock(u"Hidden")->SetFlags(0x80000000u);
    drawing.GetBlockTable()->AddLayout(u"Sheet");
    os::script::on(kSelectBlockTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ListTexts(d), (std::vector<std::u16string>{u" ", u"apple", u"BANANA"}));
            EXPECT_EQ(os::SendDlgItemMessage(d, kList, os::LB_GETCURSEL, 0, 0), 0);
        })
        .select(kList, u"apple")
        .run([apple](os::HWND) { EXPECT_EQ(dlg::PickerPreviewWindow()->GetBlock(), apple); })
        .click(kDlgOk);
    ASSERT_TRUE(dlg::RunSelectBlockDialog(host, window, &chosen));
    EXPECT_EQ(chosen, apple);
    EXPECT_EQ(dlg::PickerPreviewWindow(), nullptr);
}

TEST_F(PointStylesDialogTest, TextStylePickerPreviewsInTheStyle) {
    auto* table = static_cast<DrDbTextStyleTable*>(drawing.GetTable(kTableTextStyle));
    DrDbTextStyle* mirrored = table->AddStyle(u"Mirrored", nullptr, false);
    mirrored->SetFlags(mirrored->GetFlags() | kTextStyleBackward);
    DrDbTableRecord* chosen = nullptr;
    os::script::on(kSelectTextStyleTemplate)
        .run([](os::HWND) { EXPECT_EQ(dlg::TextStylePickerText()->GetText(), u""); })
        .select(kList, u"Mirrored")
        .run([mirrored](os::HWND) {
            const DrDbText* text = dlg::TextStylePickerText();
            EXPECT_EQ(text->GetText(), u"Label");
            EXPECT_EQ(text->GetTextStyle(), mirrored);
            EXPECT_TRUE(text->IsBackward());
        })
        .select(kList, 0)
        .run([](os::HWND) { EXPECT_EQ(dlg::TextStylePickerText()->GetText(), u""); })
        .select(kList, u"Mirrored")
        .click(kDlgOk);
    ASSERT_TRUE(dlg::RunSelectTextStyleDialog(host, window, &chosen, u"Label"));
    EXPECT_EQ(chosen, mirrored);
}

TEST_F(PointStylesDialogTest, PointTypeBitsAndRelativeSizes) {
    struct Case {
        double size;
        int unit;
        const char16_t* typed;
        double result;
    } cases[] = {{2.0, 0, u"-3", 3.0}, {2.0, 1, u"-3", -3.0}, {-4.0, 0, u"abc", 0.0}};
    for (const Case& c : cases) {
        int32_t type = 3;
        double size = c.size;
        os::script::on(kPointTypeTemplate).type(kSize, c.typed).select(kUnit, c.unit).click(kDlgOk);
        ASSERT_TRUE(dlg::RunPointTypeDialog(host, window, &type, &size));
        EXPECT_DOUBLE_EQ(size, c.result);
    }
    int32_t type = 3;
    double size = 0.0;
    os::script::on(kPointTypeTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::SendDlgItemMessage(d, kUnit, os::CB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(ItemText(d, kSize), u"0.0");
        })
        .select(kShape, 2)
        .click(kSquare)
        .click(kFilled)
        .click(kDlgOk);
    ASSERT_TRUE(dlg::RunPointTypeDialog(host, window, &type, &size));
    EXPECT_EQ(type, 2 | kPointSquare | kPointFilled);
}

TEST_F(PointStylesDialogTest, PreviewLabelPositionAndReferenceHeight) {
    marks->SetTextHeight(2.0);
    ViewOptions().pointReferenceHeight = 7;
    os::script::on(kPointStylesTemplate)
        .run([this](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Point Styles Manager");
            EXPECT_EQ(ViewOptions().pointReferenceHeight, int32_t(window->PixelHeight()));
            ASSERT_NE(dlg::PointStylePreviewPoint(), nullptr);
            EXPECT_EQ(dlg::PointStylePreviewPoint()->GetText(), u"pt07");
            Grid().Click(Item(u"Marks"), kRefs);
            const CGePoint at = dlg::PointStylePreviewPoint()->GetPosition();
            EXPECT_DOUBLE_EQ(at.x, 3.0);
            EXPECT_DOUBLE_EQ(at.y, -1.0);
            // The Snap cell toggles without an editor.
            Grid().Click(Item(u"Marks"), kSnap);
            EXPECT_TRUE(marks->IsSnap());
            Grid().Click(Item(u"Marks"), kSnap);
            EXPECT_FALSE(marks->IsSnap());
            EXPECT_FALSE(dlg::PointStylesGrid().IsEditing());
        })
        .close();
    EXPECT_FALSE(dlg::RunPointStylesDialog(window));
    EXPECT_EQ(ViewOptions().pointReferenceHeight, 7);
    ViewOptions().pointReferenceHeight = 0;
}

TEST_F(PointStylesDialogTest, ChoosersAndNew) {
    DrDbBlock* symbol = AddBlock(u"Symbol");
    marks->SetBlock(symbol);
    os::script::on(kPointStylesTemplate)
        .run([](os::HWND) {
            EXPECT_EQ(Grid().CellText(Item(u"Marks"), kBlock), u"Symbol");
            Grid().Click(Item(u"Marks"), kBlock);
            EXPECT_EQ(Grid().CellText(Item(u"Marks"), kBlock), u"-- not used --");
            Grid().Click(Item(u"Marks"), kName);
        })
        .click(110)
        .click(101)
        .run([this](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Point Styles Manager");
            const DrDbPntStyle* added = StyleOf(dlg::PointStylesGrid().m_currentRow);
            ASSERT_NE(added, nullptr);
            EXPECT_NE(added, marks);
            EXPECT_EQ(added->GetKind(), 3);
            EXPECT_DOUBLE_EQ(added->GetSize(), -3.0);
        })
        .click(kDlgCancel);
    os::script::on(kSelectBlockTemplate).select(kList, 0).click(kDlgOk);
    os::script::on(kPointTypeTemplate).type(kSize, u"0").click(kDlgOk);
    dlg::RunPointStylesDialog(window);
    EXPECT_EQ(marks->GetBlock(), nullptr);
    EXPECT_FALSE(marks->GetFlags() & DrDbPntStyle::kFlagHasBlock);
    EXPECT_DOUBLE_EQ(marks->GetSize(), -1.0);
}

TEST_F(PointStylesDialogTest, ASecondHeadingClickReversesTheRows) {
    styles().AddSimple(u"Zeta", 3, 1.0);
    os::script::on(kPointStylesTemplate)
        .run([](os::HWND) {
            Grid().ClickHeader(kName);
            const int marksFirst = Item(u"Marks"), zetaFirst = Item(u"Zeta");
            Grid().ClickHeader(kName);
            EXPECT_EQ(Item(u"Marks") < Item(u"Zeta"), !(marksFirst < zetaFirst));
        })
        .click(kDlgCancel);
    dlg::RunPointStylesDialog(window);
}
