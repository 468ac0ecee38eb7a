// The keyboard move, magnifier and array-of-lines dialogs: the ranges of the
// steps, the magnifier's size refused as a whole while the rest applies,
// the centre marker bit alone, and the array of lines changing nothing.
#include <numbers>

#include "commands/input/DrWindowInput.h"
#include "tests/DialogTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawingSettings.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/settings/DrWindowSettingsDialogs.h"
#include "view/DrWindow.h"
#include "view/DrWindowFrame.h"
#include "view/panels/DrWindowNavigation.h"

namespace {

// Scripted runs of three dialogs that work on one window: keyboard move, magnifier and array of
// lines. The first two write into the window's input and magnifier settings on OK, and the tests
// read these back through the window. Within a test the runs build on each other, so a refused
// value shows as the one an earlier run stored. The third test counts the entities of the model
// space to show that its dialog adds nothing.
constexpr double kDeg = std::numbers::pi / 180.0;

class WindowSettingsDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        dlg::ResetWindowSettingsDialogsState();
        OpenWindow();
    }
};

}  // namespace

TEST_F(WindowSettingsDialogsTest, KeyboardMoveStepsInTheirRanges) {
    struct Case {
        const char16_t* angle;
        const char16_t* scale;
        double wantAngle;  // degrees
        double wantScale;
    };
    // 45 is the accepted upper end of the angle, while 46 and 0 are refused. For the scale, 1 and
    // 2.5 are refused, and 2 and 1.5 are taken. Refused values keep those of the case before.
    for (const Case& c : {Case{u"45", u"2", 45, 2.0}, Case{u"46", u"1", 45, 2.0}, Case{u"0", u"2.5", 45, 2.0},
                          Case{u"10", u"1.5", 10, 1.5}}) {
        os::script::on(kKeyboardMoveTemplate).type(106, c.angle).type(108, c.scale).type(104, u"x").click(kDlgOk);
        EXPECT_TRUE(RunKeyboardMoveDialog(window));
        EXPECT_NEAR(InputOf(*window).keyRotateStep, c.wantAngle * kDeg, 1e-12);
        EXPECT_EQ(InputOf(*window).keyScaleStep, c.wantScale);
        // The x typed as the move step is not a number, so 0.1 stays while the angle and scale
        // beside it are applied.
        EXPECT_EQ(InputOf(*window).keyMoveStep, 0.1);
    }
    // With no decimals for angles, the step of one degree has to appear as "1" and not as "1.0".
    drawing.Settings().angularPrecision = 0;
    InputOf(*window).keyRotateStep = kDeg;
    os::script::on(kKeyboardMoveTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 106), u"1");
            EXPECT_FALSE(os::IsWindowVisible(os::GetDlgItem(d, kDlgHelp)));
        })
        .check(101, false)
        .type(104, u"0.5")
        .click(kDlgCancel);
    // Both the unchecked box and the 0.5 are dropped by Cancel, so keyEdit is still true and the
    // step still 0.1.
    EXPECT_FALSE(RunKeyboardMoveDialog(window));
    EXPECT_TRUE(InputOf(*window).keyEdit);
    EXPECT_EQ(InputOf(*window).keyMoveStep, 0.1);
}

TEST_F(WindowSettingsDialogsTest, MagnifierSizeAllOrNothingAndTheMarkerBit) {
    // Bit 1 is the centre marker that box 108 shows. Bit 4 has no part in the script and is set to
    // prove that the dialog leaves it alone.
    window->Navigation().SetMagnifier(false, 200, 200, 3, 1 | 4);
    os::script::on(kMagnifierTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 107), u"x 10");
            EXPECT_TRUE(os::IsDlgButtonChecked(d, 108));
        })
        .type(103, u"1000")
        .type(105, u"200")
        .select(107, 5)
        .check(101)
        .check(108, false)
        .click(kDlgOk);
    EXPECT_TRUE(RunMagnifierDialog(window));
    // The width of 1000 is refused, so the old 200 stays, yet the mode, the shown switch and the
    // options from the same run are applied.
    EXPECT_EQ(window->Magnifier().width, 200);
    EXPECT_EQ(window->Magnifier().height, 200);
    EXPECT_EQ(window->Magnifier().mode, 5);
    EXPECT_TRUE(window->Magnifier().shown);
    // Unchecking the marker takes bit 1 out of 5 and leaves 4.
    EXPECT_EQ(window->Magnifier().options, 4);

    // The 300 would be valid, as the next run shows, but the height is not a number. Width and
    // height are taken together or not at all, so the width stays 200.
    os::script::on(kMagnifierTemplate).type(103, u"300").type(105, u"abc").click(kDlgOk);
    EXPECT_TRUE(RunMagnifierDialog(window));
    EXPECT_EQ(window->Magnifier().width, 200);
    os::script::on(kMagnifierTemplate).type(103, u"300").type(105, u"150").check(108).click(kDlgOk);
    EXPECT_TRUE(RunMagnifierDialog(window));
    EXPECT_EQ(window->Magnifier().width, 300);
    EXPECT_EQ(window->Magnifier().height, 150);
    // Checking the marker again puts bit 1 back beside the 4, which gives 5.
    EXPECT_EQ(window->Magnifier().options, 5);
    os::script::on(kMagnifierTemplate).check(101, false).click(kDlgCancel);
    EXPECT_FALSE(RunMagnifierDialog(window));
    EXPECT_TRUE(window->Magnifier().shown);
}

TEST_F(WindowSettingsDialogsTest, LineArrayChangesNothingAndRaisesItsHelp) {
    ListenForHelp();
    // Counted before the runs, so the comparison does not depend on what a new drawing contains.
    const int entities = drawing.GetModelSpace()->CountEntities();
    // Help is clicked before OK, so the dialog has to stay open after raising its help event.
    os::script::on(kLineArrayTemplate).type(112, u"5").click(kDlgHelp).click(kDlgOk);
    EXPECT_TRUE(RunLineArrayDialog(window));
    os::script::on(kLineArrayTemplate).close();
    EXPECT_FALSE(RunLineArrayDialog(window));
    EXPECT_EQ(drawing.GetModelSpace()->CountEntities(), entities);
    // The first run asked for help once and the second closed at once, so a single entry is
    // expected over both. It also names the window the dialog was run for.
    ASSERT_EQ(HelpLog().size(), 1u);
    EXPECT_EQ(HelpLog()[0].topic, 72);
    EXPECT_EQ(HelpLog()[0].window, window);
}
