// The text styles manager: default widths and preview text, the preview
// text remembered, numbers typed into the grid with their ranges, the
// monospace width from the popup and the standard style's refusal.
#include <numbers>

#include "tests/DialogTestSupport.h"
#include "base/win32/tests/GridTestDriver.h"
#include "database/drawing/DrDrawing.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "dialogs/tables/DrTextStylesDialog.h"
#include "entities/text/DrDbText.h"
#include "environment/DrEngineSettings.h"
#include "ui/menu.h"
#include "view/DrWindow.h"

namespace {

enum { kStatus = 0, kName, kFont, kSolid, kHeight, kWidth, kOblique, kRefs, kDescription };

class TextStylesDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        EngineSettings() = DrEngineSettings{};
        EngineSettings().textStyles = {-1, -1, 1000, 500};
        OpenWindow();
        styles().AddStyle(u"Notes", nullptr, false);
    }
    void TearDown() override {
        CloseWindow();
        EngineSettings() = DrEngineSettings{};
        DrawingDialogTest::TearDown();
    }
    DrDbTextStyleTable& styles() { return *static_cast<DrDbTextStyleTable*>(drawing.GetTable(kTableTextStyle)); }
    DrDbTextStyle* Style(const char16_t* name) { return static_cast<DrDbTextStyle*>(styles().FindByName(name)); }
    static GridTestDriver Grid() { return GridTestDriver(dlg::TextStylesGrid()); }
    static int Item(const char16_t* name) { return Grid().FindItem(kName, name); }
    // Two clicks on a cell open its editor; the text is typed and taken.
    static void Edit(const char16_t* row, int column, const std::u16string& text) {
        Grid().Click(Item(row), column);
        Grid().Click(Item(row), column);
        ASSERT_TRUE(dlg::TextStylesGrid().IsEditing());
        Grid().TypeInEditor(text);
    }
};

}  // namespace

// The preview shows the whole sample, fitted to its box: the text's extents
// lie inside the view and fill most of its width.
TEST_F(TextStylesDialogTest, ThePreviewFitsTheSampleToItsBox) {
    auto fitted = [](os::HWND d) {
        os::UpdateWindow(os::GetDlgItem(d, 107));
        DrWindow* preview = dlg::TextStylePreviewWindow();
        ASSERT_NE(preview, nullptr);
        const CGeRect& text = dlg::TextStylePreviewText()->GetExtents();
        const CGeRect& view = preview->VisibleRect();
        ASSERT_GT(text.GetWidth(), 0.0);
        EXPECT_TRUE(text.xmin >= view.xmin && text.xmax <= view.xmax && text.ymin >= view.ymin &&
                    text.ymax <= view.ymax)
            << "text " << text.xmin << ".." << text.xmax << " in " << view.xmin << ".." << view.xmax;
        EXPECT_GT(std::max(text.GetWidth() / view.GetWidth(), text.GetHeight() / view.GetHeight()), 0.9);
    };
    os::script::on(kTextStylesTemplate)
        .run(fitted)
        .type(108, u"A much longer sample than the default one")
        .click(109)
        .run(fitted)
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunTextStylesDialog(window));
}

TEST_F(TextStylesDialogTest, DefaultsAndTheRememberedPreviewText) {
    EXPECT_EQ(std::u16string(dlg::DefaultPreviewText()).size(), 18u);
    os::script::on(kTextStylesTemplate)
        .run([](os::HWND d) {
            const int32_t widths[9] = {50, 150, 150, 50, 50, 50, 50, 50, 250};
            for (int i = 0; i < 9; ++i) EXPECT_EQ(dlg::TextStylesGrid().GetColumn(i)->m_width, widths[i]);
            EXPECT_EQ(ItemText(d, 108), u"ABCDefgh1234567890");
            ASSERT_NE(dlg::TextStylePreviewText(), nullptr);
            EXPECT_EQ(std::u16string(dlg::TextStylePreviewText()->GetText()), u"ABCDefgh1234567890");
        })
        .type(108, u"Sample")
        .click(109)
        .run([](os::HWND) { EXPECT_EQ(std::u16string(dlg::TextStylePreviewText()->GetText()), u"Sample"); })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunTextStylesDialog(window));
    EXPECT_EQ(EngineSettings().textStylesSample, u"Sample");
    EXPECT_EQ(dlg::TextStylePreviewText(), nullptr);

    os::script::on(kTextStylesTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 108), u"Sample"); })
        .click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunTextStylesDialog(window));
    EXPECT_NE(EngineSettings().Format().find("DGTS_TEXT=Sample"), std::string::npos);
}

TEST_F(TextStylesDialogTest, NumbersTypedIntoTheGridKeepTheirRanges) {
    os::script::on(kTextStylesTemplate)
        .run([this](os::HWND) {
            Edit(u"Notes", kWidth, u"0");
            EXPECT_EQ(Grid().CellText(Item(u"Notes"), kWidth), u"1.000");
            Edit(u"Notes", kWidth, u"25");
            EXPECT_DOUBLE_EQ(Style(u"Notes")->GetWidthFactor(), 1.0);
            Edit(u"Notes", kOblique, u"85");
            EXPECT_DOUBLE_EQ(Style(u"Notes")->GetOblique(), 0.0);
            Edit(u"Notes", kOblique, u"-80");
            EXPECT_NEAR(Style(u"Notes")->GetOblique(), -80.0 * std::numbers::pi / 180.0, 1e-12);
            EXPECT_EQ(Grid().CellText(Item(u"Notes"), kOblique), u"-80.00");
            Edit(u"Notes", kHeight, u"-2");
            Edit(u"Notes", kHeight, u"2.5");
            EXPECT_EQ(Grid().CellText(Item(u"Notes"), kHeight), u"2.500");
        })
        .click(kDlgCancel);
    EXPECT_FALSE(dlg::RunTextStylesDialog(window));
    // Edits act at once and stay after Cancel.
    EXPECT_DOUBLE_EQ(Style(u"Notes")->GetHeight(), 2.5);
}

TEST_F(TextStylesDialogTest, MonospaceWidthFromThePopup) {
    const auto setWidth = [this](const char16_t* typed) {
        os::script::on(kTextStylesTemplate)
            .run([](os::HWND) {
                os::script::ChooseFromNextMenu(8);
                Grid().RightClick(Item(u"Notes"), kName);
            })
            .click(kDlgCancel);
        os::script::on(kInputTemplate)
            .run([](os::HWND d) { EXPECT_EQ(os::GetWindowTextString(d), u"Set Monospaced Font"); })
            .type(102, typed)
            .click(kDlgOk);
        dlg::RunTextStylesDialog(window);
    };
    Style(u"Notes")->SetMonoWidth(1.0);
    const double before = Style(u"Notes")->GetMonoWidth();
    setWidth(u"3.5");
    EXPECT_DOUBLE_EQ(Style(u"Notes")->GetMonoWidth(), before);
    setWidth(u"0");
    EXPECT_DOUBLE_EQ(Style(u"Notes")->GetMonoWidth(), 0.0);
}

TEST_F(TextStylesDialogTest, TheStandardStyleIsNotDeleted) {
    const DrDbTableRecord* standard = styles().GetFirstRecord();
    ASSERT_TRUE(standard->IsStandard());
    const std::u16string name = standard->GetDisplayName();
    os::script::on(kTextStylesTemplate)
        .run([name](os::HWND) { Grid().Click(Item(name.c_str()), kName); })
        .click(102)
        .run([this](os::HWND) {
            EXPECT_EQ(dlg::TextStyleStatusBitmap(*Style(u"Notes")), 187);
            Grid().Click(Item(u"Notes"), kName);
        })
        .click(102)
        .click(kDlgManagerOk);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            EXPECT_EQ(ItemText(box, os::kMessageBoxText),
                      std::u16string(DlgText(u"DG_TS_NODEL")) + DlgText(u"DG_TS_NODEL3"));
        })
        .click(os::IDOK);
    EXPECT_TRUE(dlg::RunTextStylesDialog(window));
    EXPECT_NE(styles().GetFirstRecord(), nullptr);
    EXPECT_TRUE(styles().GetFirstRecord()->IsStandard());
    EXPECT_EQ(Style(u"Notes"), nullptr);
}
