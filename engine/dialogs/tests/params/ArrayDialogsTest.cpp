// The array dialogs: counts and fill angles below their ranges keep the old
// values, distances are stored whatever they are, the step angle never
// exceeds the fill, the method enables its fields and a pick button ends
// with its code after storing the fields that parse.
#include <cmath>
#include <numbers>

#include "tests/DialogTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "dialogs/params/DrArrayDialogs.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "edit/selection/DrCopyArray.h"
#include "gdi/gdi.h"
#include "view/DrWindow.h"

namespace {

// Runs the rectangular and polar array dialogs from queued scripts and checks what they write into
// one DrArrayParams. The fixture holds that struct and passes its address to each run, so values
// stored by one run are what the next one shows. The return code tells how the dialog ended: 1 for
// OK, 2 for Cancel, 0 for closing the window, or a pick code when a pick button ended it. Angles
// are typed in degrees and stored in radians, which is why the expected values are multiplied by
// kDeg.
constexpr double kDeg = std::numbers::pi / 180.0;

class ArrayDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        // Dialog state outlives a single run, so it is cleared to keep the tests independent of
        // their order.
        dlg::ResetArrayDialogState();
        OpenWindow();
    }
    int32_t RunRect() { return RunRectArrayDialog(window, &params); }
    int32_t RunPolar() { return RunPolarArrayDialog(window, &params); }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)); }

    DrArrayParams params;
};

}  // namespace

TEST_F(ArrayDialogsTest, RectangularCountsKeepTheOldValueBelowOneDistancesAreStored) {
    struct Case {
        const char16_t* columns;
        const char16_t* rows;
        int32_t wantColumns, wantRows;
    };
    // The default for both counts is 2. "0" and "-3" are below one and "x" is no number, so the 2
    // stays; of "123456" the sixth digit is lost and 12345 is stored.
    for (const Case& c : {Case{u"0", u"x", 2, 2}, Case{u"7", u"-3", 7, 2}, Case{u"123456", u"12", 12345, 12}}) {
        // Fresh defaults in each pass, otherwise the kept value would be the one from the case
        // before.
        params = DrArrayParams{};
        os::script::on(kRectArrayTemplate)
            .type(103, c.columns)
            .type(105, c.rows)
            .type(108, u"0")
            .type(110, u"-2.5")
            .type(113, u"30")
            .check(115, false)
            .click(125)
            .click(kDlgOk);
        EXPECT_EQ(RunRect(), 1);
        // The message on failure is the first typed character, 0, 7 or 1, which is enough to tell
        // the cases apart.
        EXPECT_EQ(params.columns, c.wantColumns) << std::string(c.columns, c.columns + 1);
        EXPECT_EQ(params.rows, c.wantRows);
        // Unlike the counts, distances have no lower limit: 0 and -2.5 are stored as typed.
        EXPECT_EQ(params.columnSpacing, 0.0);
        EXPECT_EQ(params.rowSpacing, -2.5);
        EXPECT_NEAR(params.gridAngle, 30 * kDeg, 1e-12);
        EXPECT_EQ(params.rotateItems, 0);
        // The click on button 125 is what selects order mode 2.
        EXPECT_EQ(params.orderMode, 2);
    }
}

TEST_F(ArrayDialogsTest, RectangularPickEndsWithItsCodeAndTheReopenedDialogShowsTheStoredValues) {
    // A pick button ends the dialog but first stores the fields, so the 4 and the 3 arrive, while
    // "abc" does not parse and leaves the column spacing at 0.
    os::script::on(kRectArrayTemplate).type(103, u"4").type(108, u"abc").type(110, u"3").click(111);
    EXPECT_EQ(RunRect(), kArrayPickDistances);
    EXPECT_EQ(params.columns, 4);
    EXPECT_EQ(params.columnSpacing, 0.0);
    EXPECT_EQ(params.rowSpacing, 3.0);

    // Changed between the runs to show that the reopened dialog reads params and turns the radians
    // back into 90.
    params.gridAngle = 90 * kDeg;
    os::script::on(kRectArrayTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 103), u"4");
            EXPECT_EQ(ItemText(d, 110), u"3");
            EXPECT_EQ(ItemText(d, 113), u"90");
            EXPECT_EQ(ItemText(d, 120), u"Palette Path");
        })
        .click(114);
    EXPECT_EQ(RunRect(), kArrayPickAngle);
    // Cancel drops the typed 9, in contrast to a pick button, so the 4 from the first run is still
    // there at the end.
    os::script::on(kRectArrayTemplate).type(103, u"9").click(kDlgCancel);
    EXPECT_EQ(RunRect(), 2);
    os::script::on(kRectArrayTemplate).close();
    EXPECT_EQ(RunRect(), 0);
    EXPECT_EQ(params.columns, 4);
}

TEST_F(ArrayDialogsTest, PolarFillAndStepAngles) {
    struct Case {
        const char16_t* items;
        const char16_t* fill;
        const char16_t* step;
        int32_t wantItems;
        double wantFill, wantStep;  // degrees
    };
    // The defaults are 4 items and a full turn. One item is too few and keeps 4, while 2 is
    // accepted. A fill of 0 or -10 keeps 360, and 400 ends at 360 too. A step of 90 under a fill
    // of 60 is cut to 60, but -15 passes, since the fill limits the step only from above.
    const Case cases[] = {
        {u"1", u"0", u"30", 4, 360, 30},
        {u"2", u"400", u"45", 2, 360, 45},
        {u"6", u"-10", u"20", 6, 360, 20},   // the old fill stays
        {u"3", u"60", u"90", 3, 60, 60},     // the step never exceeds the fill
        {u"z", u"120", u"-15", 4, 120, -15},
    };
    for (const Case& c : cases) {
        params = DrArrayParams{};
        os::script::on(kPolarArrayTemplate)
            .type(124, c.items)
            .type(126, c.fill)
            .run([&c](os::HWND d) { os::SetDlgItemText(d, 129, c.step); })  // disabled under method 0
            .type(103, u"1.5")
            .type(111, u"q")
            .check(131)
            .click(kDlgOk);
        EXPECT_EQ(RunPolar(), 1);
        EXPECT_EQ(params.count, c.wantItems);
        EXPECT_NEAR(params.fillAngle, c.wantFill * kDeg, 1e-12);
        EXPECT_NEAR(params.stepAngle, c.wantStep * kDeg, 1e-12);
        EXPECT_EQ(params.basePoint.x, 1.5);
        // The "q" typed for the centre's y does not parse, so the default 0 remains.
        EXPECT_EQ(params.centre.y, 0.0);
        EXPECT_EQ(params.clockwise, 1);
    }
}

TEST_F(ArrayDialogsTest, PolarMethodEnablesItsFieldsAndAFullTurnShows360) {
    // Count, fill and step depend on one another, so a method enables two of them and disables the
    // third: index 0 leaves out the step, 2 the count and 1 the fill.
    os::script::on(kPolarArrayTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 126), u"360");
            EXPECT_TRUE(Enabled(d, 124));
            EXPECT_FALSE(Enabled(d, 129));
            EXPECT_FALSE(Enabled(d, 130));
        })
        .select(122, 2)
        .run([](os::HWND d) {
            EXPECT_FALSE(Enabled(d, 124));
            EXPECT_TRUE(Enabled(d, 126) && Enabled(d, 127) && Enabled(d, 129) && Enabled(d, 130));
        })
        .select(122, 1)
        .run([](os::HWND d) {
            EXPECT_TRUE(Enabled(d, 124) && Enabled(d, 129));
            EXPECT_FALSE(Enabled(d, 126) || Enabled(d, 127));
        })
        .type(124, u"-")
        .click(112);
    // Picking the centre stores the method chosen last, index 1, while the lone "-" is no number
    // and leaves the count at 4.
    EXPECT_EQ(RunPolar(), kArrayPickCentre);
    EXPECT_EQ(params.polarMode, kPolarCountStep);
    EXPECT_EQ(params.count, 4);
    // The stored method is applied on opening, so the fill is disabled before anything is
    // selected.
    os::script::on(kPolarArrayTemplate).run([](os::HWND d) { EXPECT_FALSE(Enabled(d, 126)); }).click(kDlgCancel);
    EXPECT_EQ(RunPolar(), 2);
}

TEST_F(ArrayDialogsTest, HelpRaisesItsTopicsAndTheOrderPicturesHaveTheirSize) {
    ListenForHelp();
    // Help leaves the dialog open, so each script still needs a Cancel to end it.
    os::script::on(kRectArrayTemplate).click(kDlgHelp).click(kDlgCancel);
    os::script::on(kPolarArrayTemplate).click(kDlgHelp).click(kDlgCancel);
    RunRect();
    RunPolar();
    // Asserted rather than expected because the lines below index both entries.
    ASSERT_EQ(HelpLog().size(), 2u);
    EXPECT_EQ(HelpLog()[0].topic, 52);
    EXPECT_EQ(HelpLog()[1].topic, 53);
    EXPECT_EQ(HelpLog()[0].window, window);
    for (int id = kBitmapArrayOrder0; id < kBitmapArrayOrder0 + 4; ++id) {
        EXPECT_NE(DialogBitmap(id), nullptr);
        EXPECT_EQ(DialogBitmapSize(id).cx, 81);
        EXPECT_EQ(DialogBitmapSize(id).cy, 75);
    }
}
