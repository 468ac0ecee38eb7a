// The terrain dialogs answered by the script driver: the properties dialog
// (plain command 254) with its isoline and filling dialogs, and the point
// dialogs of the edit-point command.
#include <filesystem>
#include <string>

#include "TinWindowTestSupport.h"
#include "commands/framework/DrCommandRun.h"
#include "core/window.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/params/DrTinTemplates.h"
#include "tin/CTinTileSet.h"
#include "tin/TinDialogs.h"
#include "ui/commdlg.h"
#include "ui/controls.h"

namespace {

// Answers are queued per dialog template before the command runs, because a dialog opened by the
// script driver reads its answer at once and the command does not return until the dialog has
// closed.
class TinDialogsTest : public TinCommandTest {
protected:
    void TearDown() override {
        // The fill tiles are reached through a free function and not through the fixture, so a
        // picture made by one test is dropped here before the base class tears down.
        TinFillTiles().Clear();
        TinCommandTest::TearDown();
    }
    // Runs the properties dialog with its answer already installed.
    void RunProps() {
        EXPECT_TRUE(ExecuteCommand(*window, 254, 0));
        // An answer left over means that an expected dialog never opened, so it fails here instead
        // of being taken by a later dialog.
        EXPECT_TRUE(os::script::Unused().empty());
    }
    static std::u16string TextOf(os::HWND d, int id) { return os::GetDlgItemTextString(d, id); }
    static std::u16string Decimal(int64_t n) {
        std::u16string out;
        // Widening character by character is enough, because to_string yields only ASCII digits
        // and a minus sign.
        for (const char c : std::to_string(n)) out.push_back(char16_t(c));
        return out;
    }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)) != 0; }
};

TEST_F(TinDialogsTest, PropertiesShowTheModelAndWriteTheSwitchesBackOnOk) {
    // Two cells a side give 9 points and 8 triangles. The three boundary corners below are added
    // as points too, hence the 12 shown, and they carry the extents to 130 while the highest z
    // stays 6.
    MakeGrid(M(), 2, 10.0);  // z from 0 to 6
    SetBoundary(M(), {{100, 100}, {130, 100}, {130, 130}});
    M().UpdateExtents();
    M().m_fileName = u"site.tin";
    M().m_switches[kTinShowPoints] = 1;
    M().m_switches[kTinShowNames] = 1;
    M().m_switches[kTinShowTrians] = 0;
    bool namesEnabled = true, namesChecked = false;
    os::script::on(kTinPropsTemplate)
        .run([&](os::HWND d) {
            EXPECT_EQ(TextOf(d, kTinPropPointCount), u"12");
            EXPECT_EQ(TextOf(d, kTinPropTrianCount), u"8");
            EXPECT_EQ(TextOf(d, kTinPropBndCount), u"3");
            EXPECT_EQ(TextOf(d, kTinPropFileName), u"site.tin");
            EXPECT_EQ(TextOf(d, kTinPropExtMax), u"130.00  130.00  6.00");
            EXPECT_EQ(TextOf(d, kTinPropExtMin), u"0.00  0.00  0.00");
            EXPECT_FALSE(Enabled(d, kTinPropTrianIndices));  // triangles off
            EXPECT_EQ(TextOf(d, kTinPropPoints), u"Points");
        })
        .check(kTinPropPoints, false)
        .run([&](os::HWND d) {
            // Read between the two clicks, while the dialog is open: Points has just been cleared
            // and the names box must already have reacted.
            namesEnabled = Enabled(d, kTinPropNames);
            namesChecked = os::IsDlgButtonChecked(d, kTinPropNames) == os::BST_CHECKED;
        })
        .check(kTinPropTrians, true)
        .click(kDlgOk);
    RunProps();
    // Clearing Points greys the names, which keep their switch.
    EXPECT_FALSE(namesEnabled);
    // A greyed box keeps its check mark, so OK writes the names switch back as 1 although no names
    // can show without points.
    EXPECT_TRUE(namesChecked);
    EXPECT_EQ(M().m_switches[kTinShowPoints], 0);
    EXPECT_EQ(M().m_switches[kTinShowNames], 1);
    EXPECT_EQ(M().m_switches[kTinShowTrians], 1);

    // Cancel writes nothing back.
    os::script::on(kTinPropsTemplate).check(kTinPropTrians, false).click(kDlgCancel);
    // The triangles switch was set to 1 by the OK above, so a Cancel that still wrote the cleared
    // box would turn it to 0.
    RunProps();
    EXPECT_EQ(M().m_switches[kTinShowTrians], 1);
}

TEST_F(TinDialogsTest, ColoursAreChosenForTheSwatches) {
    M().AddPoint(0, 0, 0);
    const uint32_t before = M().m_colours[kTinColIsoline];
    // The swatch button opens the colour dialog on top of this one, so the OK click runs only
    // after that dialog has returned its colour.
    os::script::on(kTinPropsTemplate).click(kTinPropFirstSwatch + 4 * 3 + 1).click(kDlgOk);  // the isoline's "<"
    os::script::on(os::kColorTemplate)
        .run([](os::HWND d) {
            os::SetDlgItemInt(d, os::kColorRed, 1, false);
            os::SetDlgItemInt(d, os::kColorGreen, 2, false);
            os::SetDlgItemInt(d, os::kColorBlue, 3, false);
        })
        .click(os::IDOK);
    RunProps();
    // Shows that the starting colour was a different one, so the next check cannot pass on a
    // default.
    EXPECT_NE(M().m_colours[kTinColIsoline], before);
    EXPECT_EQ(M().m_colours[kTinColIsoline], os::RGB(1, 2, 3));
}

TEST_F(TinDialogsTest, IsolineValuesOutOfRangeKeepTheOldOnesAndCancelKeepsTheIsolines) {
    MakeGrid(M(), 4, 10.0);  // z from 0 to 12
    struct Case {
        // The text typed into the three fields, and the values the model must hold after OK. Each
        // field is judged by itself: in the second case base 0.5 is taken while step and bold are
        // both refused.
        const char16_t *base, *step, *bold;
        double wantBase, wantStep;
        int32_t wantBold;
    };
    const Case cases[] = {
        {u"0", u"0", u"11", 0.0, 1.0, 5},     // step 0 and bold 11 refused
        {u"0.5", u"x", u"1", 0.5, 1.0, 5},    // letters read 0, bold 1 refused
        {u"-2", u"2.5", u"10", -2.0, 2.5, 10},
    };
    for (const Case& c : cases) {
        // Every case starts from the same old values, so a refused field shows as step 1 or bold
        // 5. Base 7 equals none of the wanted bases, which proves that the base was written.
        M().m_isoStep = 1.0;
        M().m_boldStep = 5;
        M().m_isoBase = 7.0;
        std::u16string shown;
        // The step after the click runs once the isoline dialog has closed, so it reads the count
        // of the newly generated lines.
        os::script::on(kTinPropsTemplate)
            .click(kTinPropIsolineDialog)
            .run([&](os::HWND d) { shown = TextOf(d, kTinPropIsoCount); })
            .click(kDlgCancel);
        os::script::on(kTinIsoTemplate)
            .run([](os::HWND d) {
                EXPECT_EQ(TextOf(d, kTinIsoBase), u"7.000");
                EXPECT_EQ(TextOf(d, kTinIsoStep), u"1.000");
                EXPECT_EQ(TextOf(d, kTinIsoBold), u"5");
            })
            .type(kTinIsoBase, c.base)
            .type(kTinIsoStep, c.step)
            .type(kTinIsoBold, c.bold)
            .click(kDlgOk);
        RunProps();
        // The reference points into the array, so the pointer difference is the index of the
        // failing case.
        EXPECT_EQ(M().m_isoBase, c.wantBase) << int(&c - cases);
        EXPECT_EQ(M().m_isoStep, c.wantStep) << int(&c - cases);
        EXPECT_EQ(M().m_boldStep, c.wantBold) << int(&c - cases);
        // Generated, shown in the properties and kept after their Cancel.
        EXPECT_GT(M().Isolines().GetCount(), 0) << int(&c - cases);
        EXPECT_EQ(shown, Decimal(M().Isolines().GetCount())) << int(&c - cases);
    }
}

TEST_F(TinDialogsTest, FillingRefusesTooManyColoursAndTooLargePixels) {
    MakeGrid(M(), 1, 100.0);  // x, y 0..100, z 0..3
    // The model's path decides where the filling's picture goes: site.tin gives site.bri in the
    // same folder.
    M().m_fileName = File("site.tin");
    // Each flag starts at the opposite of what is expected, so a script step that never ran fails
    // the test as well.
    bool colourLine = false, dimsLine = false, offForColours = true, offForSize = true, onWhenValid = false;
    os::script::on(kTinPropsTemplate).click(kTinPropFilling).click(kDlgOk);
    os::script::on(kTinFillTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(TextOf(d, kTinFillZRange), u"TIN Z range = 3");
            EXPECT_EQ(TextOf(d, kTinFillXRange), u"TIN X range = 100");
        })
        .type(kTinFillDz, u"0.01")  // 300 colours
        .run([&](os::HWND d) {
            // A z range of 3 in steps of 0.01 needs 300 colours. That is too many, so the line
            // shows a question mark and OK is greyed.
            colourLine = TextOf(d, kTinFillColours) == u"Used colors = ?";
            offForColours = Enabled(d, kDlgOk);
        })
        .type(kTinFillDz, u"0.5")
        .type(kTinFillPixel, u"2")  // above 100 / 100
        .run([&](os::HWND d) {
            // The step is valid again by now, so only the pixel size of 2 can be what keeps OK
            // greyed.
            dimsLine = TextOf(d, kTinFillDims) == u"Dimensions :  ? x ?";
            offForSize = Enabled(d, kDlgOk);
        })
        .type(kTinFillPixel, u"0.5")
        .run([&](os::HWND d) {
            // 3 / 0.5 gives 6 colours and 100 / 0.5 gives 200 pixels a side.
            EXPECT_EQ(TextOf(d, kTinFillColours), u"Used colors = 6");
            EXPECT_EQ(TextOf(d, kTinFillDims), u"Dimensions :  200 x 200");
            onWhenValid = Enabled(d, kDlgOk);
        })
        .click(kDlgOk);
    RunProps();
    EXPECT_TRUE(colourLine);
    EXPECT_FALSE(offForColours);
    EXPECT_TRUE(dimsLine);
    EXPECT_FALSE(offForSize);
    EXPECT_TRUE(onWhenValid);
    EXPECT_EQ(M().m_fillDz, 0.5);
    EXPECT_EQ(M().m_fillPixel, 0.5);
    EXPECT_EQ(M().FillRanges().GetCount(), 6);
    // A picture of 200 x 200 pixels fits in a single tile at level 1.
    ASSERT_EQ(TinFillTiles().GetLevel(1).tiles.size(), 1u);
    EXPECT_NE(TinFillTiles().GetLevel(1).tiles[0], nullptr);
    // Beside the model file.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "site.bri"));
}

TEST_F(TinDialogsTest, FillColourFollowsTheRangesAndPalette) {
    MakeGrid(M(), 1, 100.0);
    ASSERT_TRUE(M().SetFillStep(1.0));  // three ranges over z 0..3
    // Filled with nines, so that the zero sum below proves a failed lookup blackens the buffer and
    // does not just leave it alone.
    uint8_t rgb[3] = {9, 9, 9};
    // x = 150 lies outside the grid, which ends at 100.
    EXPECT_FALSE(TinFillColourAt(150, 50, rgb, nullptr));
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
    ASSERT_TRUE(TinFillColourAt(1, 2, rgb, nullptr));  // z about 0.05: the first range
    const auto* first = static_cast<const CFillRange*>(M().FillRanges().GetHead());
    // The range's relative position is scaled to a palette index and truncated. The palette is
    // stored by channel first, then by index.
    const int i = int(first->m_rel * 255.0);
    EXPECT_EQ(rgb[0], M().m_palette[0][i]);
    EXPECT_EQ(rgb[1], M().m_palette[1][i]);
    EXPECT_EQ(rgb[2], M().m_palette[2][i]);
}

TEST_F(TinDialogsTest, PointDialogSitsInsideTheParentAndReadsLettersAsZero) {
    CTinPoint* p = M().AddPoint(100, 50, 7);
    auto& edit = Cmd<CCmd_TIN_EDITPT>(257);
    ASSERT_TRUE(edit.Start(0));
    os::Rect parent, placed;
    os::GetWindowRect(host, &parent);
    os::script::on(kTinPointTemplate)
        .run([&](os::HWND d) {
            // The rectangle has to be taken while the dialog is open, since the window is gone
            // once OnPoint returns.
            os::GetWindowRect(d, &placed);
            EXPECT_EQ(TextOf(d, kTinPointZ), u"7");
        })
        .type(kTinPointZ, u"abc")
        .type(kTinPointX, u"101.5")
        .click(kDlgOk);
    // A click near the parent's right edge.
    os::Point pixel{parent.right - 10, parent.top + 20};
    // The pixel was worked out from a screen rectangle, while OnPoint expects the click in the
    // window's client coordinates.
    os::ScreenToClient(window->Frame().hwnd, &pixel);
    CGePoint at;
    // Finds the model point near the given position and puts the place to hand to OnPoint in at,
    // so it has to come before the click.
    ASSERT_TRUE(edit.AdjustPoint({100, 50}, at, 1));
    edit.OnPoint(at, pixel, false, false);
    EXPECT_TRUE(os::script::Unused().empty());
    // With the click only 10 pixels from the edge, the dialog is moved left until 3 pixels remain
    // between it and the parent's right side.
    EXPECT_EQ(placed.right, parent.right - 3);
    // Letters are read as 0 and accepted, unlike the isoline step, where a 0 is refused.
    EXPECT_EQ(p->z, 0.0);
    EXPECT_EQ(p->x, 101.5);
}

TEST_F(TinDialogsTest, FieldsAreKeptWhenThePointDialogIsCancelled) {
    CTinPoint* p = M().AddPoint(10, 10, 3);
    p->SetFileName(u"0123456789012345678901234567890123456789");  // 40 characters
    M().m_pointFolder = u"/old";
    auto& edit = Cmd<CCmd_TIN_EDITPT>(257);
    ASSERT_TRUE(edit.Start(0));
    std::u16string shownFile;
    // The fields dialog is opened and confirmed first, then the point dialog is cancelled. This
    // order shows that the inner OK writes on its own and is not undone by the outer Cancel.
    os::script::on(kTinPointTemplate).click(kTinPointFields).type(kTinPointZ, u"99").click(kDlgCancel);
    os::script::on(kTinPointFieldsTemplate)
        .run([&](os::HWND d) { shownFile = TextOf(d, kTinFieldFile); })
        .type(kTinField1 + 2, u"third")
        .type(kTinFieldFolder, u"/images")
        .click(kDlgOk);
    CGePoint at;
    ASSERT_TRUE(edit.AdjustPoint({10, 10}, at, 1));
    edit.OnPoint(at, {10, 10}, false, false);
    EXPECT_TRUE(os::script::Unused().empty());
    EXPECT_EQ(shownFile.size(), 31u);
    // The field shows 31 of the 40 characters, and after OK the point holds just those 31.
    EXPECT_EQ(p->FileName(), shownFile);
    EXPECT_EQ(p->z, 3.0);  // the point dialog was cancelled
    // The folder belongs to the model and not to the point, so it changes for the other points
    // too.
    EXPECT_EQ(M().m_pointFolder, u"/images");
    std::u16string fields[CTinPoint::kUserFieldCount];
    ASSERT_TRUE(p->GetUserFields(fields));
    EXPECT_EQ(fields[2], u"third");

    // A user text that does not split shows empty fields and is kept.
    p->SetUserText(std::u16string(32, u'a'));
    // Starts as a question mark, so that an empty result proves the field was really read.
    std::u16string first = u"?";
    os::script::on(kTinPointTemplate).click(kTinPointFields).click(kDlgOk);
    os::script::on(kTinPointFieldsTemplate)
        .run([&](os::HWND d) { first = TextOf(d, kTinField1); })
        .type(kTinFieldFile, u"")
        .click(kDlgOk);
    // The cancelled dialog left the point where it was, so the same position still finds it.
    edit.OnPoint(at, {10, 10}, false, false);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(p->UserText(), std::u16string(32, u'a'));
    EXPECT_TRUE(p->FileName().empty());
}

TEST_F(TinDialogsTest, EditPointRefusesAnEmptyModel) {
    std::u16string text;
    // Installs the answer to the message box and catches its text. Without points Start must
    // answer false and open no point dialog.
    AnswerMessage(os::IDOK, &text);
    EXPECT_FALSE(Cmd<CCmd_TIN_EDITPT>(257).Start(0));
    EXPECT_EQ(text, u"There are no TIN points");
    EXPECT_TRUE(os::script::Unused().empty());
}

}  // namespace
