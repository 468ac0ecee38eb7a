// The layouts manager and the page setup dialog: deleting the shown layout
// and undeleting it, refusals, the paper cells, synchronize zoom on OK, and
// the page's user size, its match to a standard size and its smallest side.
#include <string>

#include "tests/DialogTestSupport.h"
#include "base/win32/tests/GridTestDriver.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrPaperSize.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrLayoutsDialog.h"
#include "entities/basic/DrDbLine.h"
#include "view/DrWindow.h"

namespace {

constexpr int kCombo = 104, kWidth = 106, kHeight = 108, kAlbum = 111, kSync = 107;
enum { kStatus = 0, kName, kPaper, kObjects };

class LayoutsDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        drawing.Reset();
        window = DrWindow::Create(host, 0, 0, 0, 400, 300, 0);
        first = blocks().AddLayout(u"Sheet A");
        second = blocks().AddLayout(u"Sheet B");
        window->SetBlock(first, true);
    }
    void TearDown() override {
        DrWindow::Delete(window);
        DialogTest::TearDown();
    }
    DrDbBlockTable& blocks() { return *drawing.GetBlockTable(); }
    static GridTestDriver Grid() { return GridTestDriver(dlg::LayoutsGrid()); }
    static int Item(const char16_t* name) { return Grid().FindItem(kName, name); }
    static std::u16string Paper(const DrDbBlock& b) {
        char16_t text[200];
        dlg::LayoutPaperText(b, text, std::size(text));
        return text;
    }
    // The page dialog on a record, answered by steps.
    static bool Page(DrPaperSize& paper, const std::function<void(os::script::Answer&)>& steps) {
        os::script::Answer& answer = os::script::on(kPageTemplate);
        steps(answer);
        return dlg::RunPageDialog(nullptr, &paper);
    }

    DrDrawing drawing;
    DrWindow* window = nullptr;
    DrDbBlock* first = nullptr;
    DrDbBlock* second = nullptr;
};

}  // namespace

TEST_F(LayoutsDialogTest, DeletingTheShownLayoutSwitchesTheWindow) {
    DrDbBlock* model = drawing.GetModelSpace();
    model->AddEntity(DrDbLine::Create(model));
    os::script::on(kLayoutsTemplate)
        .run([this](os::HWND d) {
            EXPECT_EQ(Grid().CellText(0, kName), std::u16string(drawing.GetModelSpace()->GetDisplayName()));
            EXPECT_EQ(os::GetWindowTextString(d), std::u16string(DlgText(u"DG_LAYOUTS")) + u"  (3)");
            EXPECT_EQ(dlg::LayoutStatusBitmap(*first, window), 175);
            Grid().Click(Item(u"Sheet A"), kObjects);
        })
        .click(103)
        .run([this](os::HWND d) {
            EXPECT_TRUE(first->IsDeleted());
            EXPECT_EQ(window->GetBlock(), second);
            EXPECT_EQ(ItemText(d, 105), std::u16string(DlgText(u"DG_LO_CURRENT")) + u" : Sheet B");
        })
        .click(103)
        .run([this](os::HWND) {
            EXPECT_FALSE(first->IsDeleted());
            Grid().Click(0, kObjects);
        })
        .click(103)
        .click(kDlgCancel);
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            EXPECT_EQ(ItemText(box, os::kMessageBoxText),
                      std::u16string(DlgText(u"DG_LO_NODEL")) + DlgText(u"DG_LO_NODEL3"));
        })
        .click(os::IDOK);
    EXPECT_FALSE(dlg::RunLayoutsDialog(window));
    EXPECT_FALSE(drawing.GetModelSpace()->IsDeleted());
}

TEST_F(LayoutsDialogTest, PaperCellsAndSynchronizeZoom) {
    first->GetLayoutInfo()->paper.SetById(kPaperUnlimited);
    second->GetLayoutInfo()->paper.SetBySize(297, 210);
    EXPECT_EQ(Paper(*first), u"Unlimited");
    EXPECT_EQ(Paper(*second), std::u16string(DlgText(u"PAPER_A4")) + u", Album");
    EXPECT_EQ(Paper(*drawing.GetModelSpace()), DlgText(u"DG_LO_NOPAPER"));
    second->GetLayoutInfo()->paper.SetBySize(100, 200);
    EXPECT_EQ(Paper(*second), u"100 x 200 mm, Book");

    first->SetViewRect({1, 2, 30, 40});
    os::script::on(kLayoutsTemplate).check(kSync).click(kDlgManagerOk);
    EXPECT_TRUE(dlg::RunLayoutsDialog(window));
    EXPECT_EQ(drawing.GetSettings().layoutViewsLinked, 1);
    EXPECT_DOUBLE_EQ(second->GetViewRect().xmax, 30.0);
    EXPECT_DOUBLE_EQ(second->GetViewRect().ymin, 2.0);
}

TEST_F(LayoutsDialogTest, PageSizes) {
    // "User-defined" for an album page shows its sides exchanged.
    DrPaperSize paper;
    paper.SetById(kPaperA4);
    paper.orientation = 1;
    ASSERT_TRUE(Page(paper, [](os::script::Answer& a) {
        a.select(kCombo, 0)
            .run([](os::HWND d) {
                EXPECT_EQ(ItemText(d, kWidth), u"297.0");
                EXPECT_EQ(ItemText(d, kHeight), u"210.0");
                EXPECT_TRUE(os::IsWindowEnabled(os::GetDlgItem(d, kWidth)));
            })
            .type(kWidth, u"210.05")
            .type(kHeight, u"297.02")
            .click(kDlgOk);
    }));
    EXPECT_EQ(paper.id, kPaperA4);
    EXPECT_DOUBLE_EQ(paper.width, 210.0);
    EXPECT_DOUBLE_EQ(paper.height, 297.0);
    EXPECT_EQ(paper.orientation, 1);
    // A side of 0.99 mm keeps the size; only the orientation changes.
    paper.SetBySize(100, 200);
    ASSERT_TRUE(Page(paper, [](os::script::Answer& a) {
        a.type(kWidth, u"0.99").click(kAlbum).click(kDlgOk);
    }));
    EXPECT_DOUBLE_EQ(paper.width, 100.0);
    EXPECT_EQ(paper.orientation, 1);
    // Unlimited paper has no orientation to choose.
    EXPECT_TRUE(Page(paper, [](os::script::Answer& a) {
        a.select(kCombo, PaperTableCount() + 1)
            .run([](os::HWND d) { EXPECT_FALSE(os::IsWindowEnabled(os::GetDlgItem(d, kAlbum))); })
            .click(kDlgOk);
    }));
    EXPECT_EQ(paper.id, kPaperUnlimited);
    EXPECT_EQ(paper.unlimited, 1);
    EXPECT_FALSE(Page(paper, [](os::script::Answer& a) { a.select(kCombo, 1).click(kDlgCancel); }));
    EXPECT_EQ(paper.id, kPaperUnlimited);
}
