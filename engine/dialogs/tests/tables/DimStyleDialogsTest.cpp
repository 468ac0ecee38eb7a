// The dimension style manager and its pages: new names, the refusals of
// delete and rename, the preview kind kept, a read-only drawing left as it
// is, a user block with the old preview name untouched, and what each page
// stores.
#include <string>
#include <vector>

#include "database/DrDatabaseHooks.h"
#include "tests/DialogTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DimStylePreview.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrDimStyleDialogs.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "view/DrWindow.h"

namespace {

enum { kList = 102, kCurrentName = 106, kKind = 107, kNew = 110, kDelete, kSetCurrent, kRename, kGeometry, kText,
       kUnits };

// Each preview sample becomes a line.
DrDbEntity* LineSample(DrDbBlock* block, const DrPreviewSample&, DrDbDimStyle*) {
    auto* line = new DrDbLine(block, 0);
    block->AddEntity(line);
    return line;
}

class DimStyleDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        RegisterEntityClasses();
        dlg::ResetDimStyleDialogState();
        DatabaseHooks().previewSample = &LineSample;
        OpenWindow();
        standard = Styles().GetCurrentStyle();
    }
    void TearDown() override {
        DatabaseHooks().previewSample = nullptr;
        CloseWindow();
        DrawingDialogTest::TearDown();
    }
    DrDbDimStyleTable& Styles() { return *static_cast<DrDbDimStyleTable*>(drawing.GetTable(kTableDimStyle)); }
    bool Run() { return RunDimStyleDialog(window); }
    static std::vector<std::u16string> Listed(os::HWND d) {
        std::vector<std::u16string> names;
        const int n = int(os::SendDlgItemMessage(d, kList, os::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char16_t text[300] = {};
            os::SendDlgItemMessage(d, kList, os::LB_GETTEXT, os::WPARAM(i), reinterpret_cast<os::LPARAM>(text));
            names.emplace_back(text);
        }
        return names;
    }
    static std::u16string Selected(os::HWND d) {
        const auto at = os::SendDlgItemMessage(d, kList, os::LB_GETCURSEL, 0, 0);
        return at < 0 ? u"" : Listed(d)[size_t(at)];
    }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)) != 0; }

    DrDbDimStyle* standard = nullptr;
};

}  // namespace

TEST_F(DimStyleDialogsTest, NewTakesTheFirstFreeNameAndSelectsIt) {
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(standard->IsStandard());
    Styles().AddStyle(u"Style1");
    os::script::on(kDimStyleTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(Selected(d), u"Standard");
            EXPECT_FALSE(Enabled(d, kDelete) || Enabled(d, kRename));
            EXPECT_EQ(ItemText(d, kCurrentName), u"Standard");
            EXPECT_FALSE(os::IsWindowVisible(os::GetDlgItem(d, kDlgHelp)));
        })
        .click(kNew)
        .run([](os::HWND d) {
            EXPECT_EQ(Selected(d), u"Style2");
            EXPECT_TRUE(Enabled(d, kDelete) && Enabled(d, kRename));
        })
        .click(kDlgCancel);
    EXPECT_FALSE(Run());
    // Changes stay after Cancel.
    auto* made = static_cast<DrDbDimStyle*>(Styles().FindByName(u"Style2"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Styles().GetCurrentStyle(), standard);
}

TEST_F(DimStyleDialogsTest, DeleteRefusesTheCurrentStandardAndUsedStyles) {
    DrDbDimStyle* used = Styles().AddStyle(u"Used");
    DrDbDimStyle* current = Styles().AddStyle(u"Current");
    DrDbDimStyle* spare = Styles().AddStyle(u"Spare");
    DrDbDimStyle* kept = Styles().AddStyle(u"Kept");
    kept->SetFlags(kept->GetFlags() | 0x800);
    Styles().SetCurrentRecord(current);
    auto* line = new DrDbLine(drawing.GetModelSpace(), 0);
    drawing.GetModelSpace()->AddEntity(line);
    line->SetArrow(0, used);
    os::script::on(kDimStyleTemplate)
        .run([](os::HWND d) { EXPECT_EQ(Selected(d), u"Current"); })
        .click(kDelete)
        .select(kList, u"Used")
        .click(kDelete)
        .select(kList, u"Kept")
        .click(kDelete)
        .select(kList, u"Spare")
        .click(kDelete)
        .run([](os::HWND d) {
            const std::vector<std::u16string> names = Listed(d);
            EXPECT_EQ(names.size(), 4u);
            for (const std::u16string& n : names) EXPECT_NE(n, u"Spare");
            EXPECT_EQ(Selected(d), u"Current");
        })
        .click(kDlgOk);
    EXPECT_TRUE(Run());
    EXPECT_TRUE(spare->IsDeleted());
    EXPECT_FALSE(used->IsDeleted() || current->IsDeleted() || kept->IsDeleted() || standard->IsDeleted());
}

TEST_F(DimStyleDialogsTest, RenameRefusesADeletedStylesNameAndAsksAgain) {
    Styles().AddStyle(u"Old")->SetDeleted(true);
    DrDbDimStyle* beam = Styles().AddStyle(u"Beam");
    os::script::on(kDimStyleTemplate).select(kList, u"Beam").click(kRename).click(kDlgOk);
    os::script::on(kInputTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetWindowTextString(d), u"Rename Dimension Style");
            EXPECT_EQ(ItemText(d, 102), u"Beam");
        })
        .type(102, u"OLD")
        .click(kDlgOk);
    os::script::on(u"Rename Dimension Style")
        .run([](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"The specified name already exist"); })
        .click(os::IDOK);
    os::script::on(kInputTemplate).type(102, u"Girder").click(kDlgOk);
    EXPECT_TRUE(Run());
    EXPECT_EQ(std::u16string(beam->GetName()), u"Girder");
}

TEST_F(DimStyleDialogsTest, PreviewKindIsKeptAndAUserBlockWithTheOldNameIsLeftAlone) {
    DrDbBlockTable* blocks = drawing.GetBlockTable();
    DrDbBlock* user = blocks->AddBlock(u"*@# DimStyle Block #@*", nullptr);
    user->AddEntity(new DrDbLine(user, 0));
    const int count = blocks->GetCount();
    auto preview = [blocks, user] {
        for (DrDbBlock* b = blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b))
            if (b != user && b->IsOrdinary()) return b;
        return static_cast<DrDbBlock*>(nullptr);
    };
    os::script::on(kDimStyleTemplate)
        .run([&](os::HWND) {
            EXPECT_EQ(blocks->GetCount(), count + 1);
            ASSERT_NE(preview(), nullptr);
            EXPECT_GT(preview()->CountEntities(), 0);
        })
        .select(kKind, u"Preview: Leader")
        .click(kDlgOk);
    EXPECT_TRUE(Run());
    EXPECT_EQ(dlg::DimStylePreviewKind(), 5);
    EXPECT_EQ(blocks->GetCount(), count);
    EXPECT_EQ(blocks->FindBlock(u"*@# DimStyle Block #@*"), user);
    EXPECT_EQ(user->CountEntities(), 1);
    os::script::on(kDimStyleTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kKind), u"Preview: Leader"); })
        .close();
    EXPECT_FALSE(Run());
}

TEST_F(DimStyleDialogsTest, ReadOnlyDrawingChangesNothing) {
    DrDbDimStyle* other = Styles().AddStyle(u"Other");
    drawing.SetReadOnly(true);
    const int styles = Styles().GetCount();
    os::script::on(kDimStyleTemplate)
        .click(kNew)
        .select(kList, u"Other")
        .click(kDelete)
        .click(kRename)
        .click(kSetCurrent)
        .select(kKind, 2)
        .click(kGeometry)
        .click(kDlgOk);
    os::script::on(kDimGeometryTemplate).type(217, u"9").select(243, 5).click(kDlgOk);
    EXPECT_TRUE(Run());
    drawing.SetReadOnly(false);
    EXPECT_EQ(Styles().GetCount(), styles);
    EXPECT_FALSE(other->IsDeleted());
    EXPECT_EQ(Styles().GetCurrentStyle(), standard);
    EXPECT_EQ(dlg::DimStylePreviewKind(), 0);
    EXPECT_NE(other->GetExtensionBeyond(), 9.0);
    EXPECT_EQ(other->GetFirstArrow(), 0);
}

TEST_F(DimStyleDialogsTest, GeometryPageArrowsAndCentreMarks) {
    DrDbDimStyle* s = Styles().AddStyle(u"Steel");
    s->SetFirstArrowKind(3);
    s->SetSecondArrowKind(3);
    s->SetCenterMark(-0.5);
    os::script::on(kDimStyleTemplate).select(kList, u"Steel").click(kGeometry).click(kGeometry).click(kDlgOk);
    os::script::on(kDimGeometryTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 235), u"0.5");
            EXPECT_EQ(os::SendDlgItemMessage(d, 233, os::CB_GETCURSEL, 0, 0), 2);
            EXPECT_EQ(os::SendDlgItemMessage(d, 243, os::CB_GETCOUNT, 0, 0), 20);
        })
        .select(243, 7)  // both equal: the second follows
        .run([](os::HWND d) { EXPECT_EQ(os::SendDlgItemMessage(d, 245, os::CB_GETCURSEL, 0, 0), 7); })
        .select(245, 2)
        .select(243, 9)  // now they differ
        .type(235, u"0.09")
        .select(247, 4)
        .click(kDlgOk);
    os::script::on(kDimGeometryTemplate).select(233, 0).type(235, u"3").click(kDlgOk);
    EXPECT_TRUE(Run());
    EXPECT_EQ(s->GetFirstArrow(), 9);
    EXPECT_EQ(s->GetSecondArrow(), 2);
    EXPECT_EQ(s->GetLeaderArrow(), 4);
    EXPECT_EQ(s->GetCenterMark(), 0.0);
}

TEST_F(DimStyleDialogsTest, CentreMarkLineAndTheTextFrame) {
    DrDbDimStyle* s = Styles().AddStyle(u"Steel");
    os::script::on(kDimStyleTemplate).select(kList, u"Steel").click(kGeometry).click(kText).click(kText).click(kDlgOk);
    os::script::on(kDimGeometryTemplate).select(233, 2).type(235, u"0.09").click(kDlgOk);
    os::script::on(kDimTextTemplate).type(317, u"1.5").check(308).type(307, u"x").click(kDlgOk);
    os::script::on(kDimTextTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 317), u"1.5");
            EXPECT_TRUE(os::IsDlgButtonChecked(d, 308));
        })
        .key(os::VK_ESCAPE);
    EXPECT_TRUE(Run());
    EXPECT_EQ(s->GetCenterMark(), -0.09);
    EXPECT_EQ(s->GetTextOffset(), -1.5);
    EXPECT_EQ(s->GetTextHeight(), 0.0);
}

TEST_F(DimStyleDialogsTest, UnitsPagePrecisionListsAndTheTextTemplate) {
    DrDbDimStyle* s = Styles().AddStyle(u"Steel");
    s->SetLinearPrecision(3);
    s->SetTextTemplate(u"A<x>B");
    os::script::on(kDimStyleTemplate).select(kList, u"Steel").click(kUnits).click(kUnits).click(kDlgOk);
    os::script::on(kDimUnitsTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 411), u"A");
            EXPECT_EQ(ItemText(d, 413), u"B");
        })
        .select(403, 3)  // Architectural
        .run([](os::HWND d) {
            EXPECT_EQ(os::SendDlgItemMessage(d, 405, os::CB_GETCOUNT, 0, 0), 9);
            EXPECT_EQ(ItemText(d, 405), u"0'-0 1/8\"  ");
        })
        .select(423, 1)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 425), u"0d"); })
        .type(411, u"L=")
        .type(413, u"")
        .check(416)
        .click(kDlgOk);
    os::script::on(kDimUnitsTemplate).type(411, u"0123456789").type(413, u"abcdefgh").click(kDlgOk);
    EXPECT_TRUE(Run());
    EXPECT_EQ(s->GetLinearFormat(), 4);
    EXPECT_EQ(s->GetAngularFormat(), 1);
    EXPECT_EQ(s->GetLinearFlags() & 8, 8);
    EXPECT_EQ(std::u16string(s->GetTextTemplate()), u"0123456789<>abc");
}

TEST_F(DimStyleDialogsTest, PrefixAloneKeepsTheBracketsAndArrowPicturesAreDrawn) {
    DrDbDimStyle* s = Styles().AddStyle(u"Steel");
    os::script::on(kDimStyleTemplate).select(kList, u"Steel").click(kUnits).click(kDlgOk);
    os::script::on(kDimUnitsTemplate).type(411, u"L=").click(kDlgOk);
    EXPECT_TRUE(Run());
    EXPECT_EQ(std::u16string(s->GetTextTemplate()), u"L=<>");
    // Closed filled has ink, None has none.
    auto inked = [](int id) {
        os::HDC dc = os::CreateCompatibleDC(nullptr);
        os::HBITMAP target = os::CreateBitmap(11, 11, 1, 32, nullptr);
        os::HGDIOBJ old = dc->SelectObject(target);
        os::Rect all{0, 0, 11, 11};
        os::HBRUSH white = os::CreateSolidBrush(0xFFFFFF);
        dc->FillRect(&all, white);
        DrawDialogBitmap(dc, id, 0, 0);
        int black = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) black += dc->GetPixel(x, y) == 0;
        dc->SelectObject(old);
        os::DeleteObject(white);
        os::DeleteObject(target);
        os::DeleteDC(dc);
        return black;
    };
    EXPECT_GT(inked(kBitmapDimArrow0), 10);
    EXPECT_EQ(inked(kBitmapDimArrow0 + 19), 0);
    EXPECT_EQ(DialogBitmapSize(kBitmapDimArrow0 + 5).cx, 11);
}
