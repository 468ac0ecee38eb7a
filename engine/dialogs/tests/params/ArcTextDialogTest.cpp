// The arc text dialog and the arc radius input: the style's height shown for
// a text without its own, the on-screen switches and the centre fields, the
// clockwise change in a block that records nothing, and the radius input's
// minimum and the choice between the two arcs through the end points.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "tests/DialogTestSupport.h"
#include "commands/framework/DrArcTextOnScreen.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEntReport.h"
#include "dialogs/params/DrArcTextDialog.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "entities/text/DrDbArcText.h"
#include "geometry/CGeArc.h"
#include "view/DrWindow.h"

namespace {

// Drives the dialogs through scripts: a test queues clicks, typed text and checks for a dialog
// template, then calls the function that opens the dialog, and the queued steps run inside that
// call. The script must therefore be queued before the call, and two scripts for one template
// serve two openings in turn. Afterwards the test reads back the text entity or arc that it passed
// in. The on-screen switches are global, so the fixture resets them around a test to keep one
// test's clicks out of the next. kY and kZ follow kX as 113 and 114.
enum { kContents = 102, kHeight = 104, kRadius = 108, kAngle = 110, kX = 112, kY, kZ, kStyle = 116, kAlign = 119,
       kClockwise = 120, kCentreOnScreen = 121, kRadiusOnScreen = 122, kAngleOnScreen = 123, kHeightOnScreen = 124 };

// Keeps a copy of each report in order of arrival, so a test can count them after the dialog has
// closed or clear them between two runs.
struct Reports : DrEntReportListener {
    std::vector<DrEntReported> heard;
    void Reported(const DrEntReported& r) override { heard.push_back(r); }
};

class ArcTextDialogTest : public DrawingDialogTest {
protected:
    // The base class comes first because the text is created in the model space of its drawing.
    void SetUp() override {
        DrawingDialogTest::SetUp();
        ArcTextOnScreenFlags() = DrArcTextOnScreen{};
        dlg::ResetArcTextDialogState();
        OpenWindow();
        text.reset(DrDbArcText::Create(drawing.GetModelSpace()));
    }
    // Undoes SetUp in reverse: the text goes while the drawing it was created in still exists, and
    // the base class comes last.
    void TearDown() override {
        SetEntReportListener(nullptr);
        text.reset();
        CloseWindow();
        ArcTextOnScreenFlags() = DrArcTextOnScreen{};
        DrawingDialogTest::TearDown();
    }
    // The cast is unchecked and relies on kTableTextStyle naming the table of this type.
    DrDbTextStyleTable& Styles() { return *static_cast<DrDbTextStyleTable*>(drawing.GetTable(kTableTextStyle)); }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)) != 0; }

    std::unique_ptr<DrDbArcText> text;
};

}  // namespace

TEST_F(ArcTextDialogTest, StyleHeightShownSwitchesEnableTheirFieldsAndEmptyCentreReadsZero) {
    DrDbTextStyle* notes = Styles().AddStyle(u"Notes", nullptr, false);
    notes->SetHeight(2.5);
    text->SetTextStyle(notes);
    // Height 0 means the text has none of its own, so the field below shows the 2.5 of its style.
    text->SetHeight(0.0);
    text->SetCenter({3, 4});
    text->SetElevation(1.0);
    os::script::on(kArcTextTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kHeight), u"2.5");
            EXPECT_EQ(ItemText(d, kStyle), u"Notes");
            // After the reset all four switches are on, and a switch that is on disables its
            // fields, though they still show their values.
            for (int id : {kHeight, kRadius, kAngle, kX, kY, kZ}) EXPECT_FALSE(Enabled(d, id)) << id;
            EXPECT_EQ(ItemText(d, kX), u"3");
        })
        .click(kCentreOnScreen)
        .run([](os::HWND d) { EXPECT_TRUE(Enabled(d, kX) && Enabled(d, kY) && Enabled(d, kZ)); })
        .type(kX, u"")
        .type(kY, u"")
        .type(kZ, u"")
        .type(kContents, u"Ring beam")
        .click(kDlgOk);
    // The three emptied fields must overwrite the centre (3, 4) and elevation 1 with 0, not leave
    // them as they were.
    EXPECT_TRUE(RunArcTextDialog(window, text.get()));
    EXPECT_EQ(text->GetCenter().x, 0.0);
    EXPECT_EQ(text->GetCenter().y, 0.0);
    EXPECT_EQ(text->GetElevation(), 0.0);
    EXPECT_EQ(text->GetText(), u"Ring beam");
    EXPECT_EQ(text->GetHeight(true), 2.5);  // the disabled field is read back too
    // The single click turned off only the centre switch, and OK leaves the result in the global
    // flags.
    const DrArcTextOnScreen& f = ArcTextOnScreenFlags();
    EXPECT_FALSE(f.centre);
    EXPECT_TRUE(f.radius && f.angle && f.height);
}

TEST_F(ArcTextDialogTest, StyleAndAlignmentActAtOnceAndTheTypedValuesAreSet) {
    DrDbTextStyle* notes = Styles().AddStyle(u"Notes", nullptr, false);
    text->SetTextStyle(static_cast<DrDbTextStyle*>(Styles().FindByName(u"Standard")));
    ASSERT_NE(text->GetTextStyle(), nullptr);
    // The style is picked by its text and the alignment by its list index. Both are written to the
    // entity on selection, so Cancel does not take them back.
    os::script::on(kArcTextTemplate).select(kStyle, u"Notes").select(kAlign, 2).click(kDlgCancel);
    EXPECT_FALSE(RunArcTextDialog(window, text.get()));
    EXPECT_EQ(text->GetTextStyle(), notes);
    EXPECT_EQ(text->GetAlign(), 2);

    // Both switches are still on from the reset, so one click each turns them off and frees the
    // radius and angle fields for typing.
    os::script::on(kArcTextTemplate)
        .click(kRadiusOnScreen)
        .click(kAngleOnScreen)
        .type(kRadius, u"12.5")
        .type(kAngle, u"90")
        .click(kDlgOk);
    EXPECT_TRUE(RunArcTextDialog(window, text.get()));
    EXPECT_EQ(text->GetRadius(), 12.5);
    // The field takes degrees and the entity holds radians, so 90 becomes pi / 2.
    EXPECT_NEAR(text->GetAngle(), std::numbers::pi / 2, 1e-12);
    // Closing the window without a button counts as a cancel.
    os::script::on(kArcTextTemplate).close();
    EXPECT_FALSE(RunArcTextDialog(window, text.get()));
}

TEST_F(ArcTextDialogTest, ClockwiseIsReportedUnlessTheBlockRecordsNothing) {
    Reports reports;
    // Set before the listener is registered, so this change is not among the reports counted
    // below.
    text->SetClockwise(false);
    SetEntReportListener(&reports);
    os::script::on(kArcTextTemplate).check(kClockwise).click(kDlgOk);
    EXPECT_TRUE(RunArcTextDialog(window, text.get()));
    EXPECT_TRUE(text->IsClockwise());
    int clockwise = 0;
    // Both comparisons together add 1 or 0, so other reports from the same OK do not disturb the
    // count.
    for (const DrEntReported& r : reports.heard) clockwise += r.id == 5491 && r.kind == 'b';
    EXPECT_EQ(clockwise, 1);

    // Without this the report from the first run would make the final emptiness check fail.
    reports.heard.clear();
    // With events suppressed on the owning block the flag must still change, but no report may
    // reach the listener.
    drawing.GetModelSpace()->SetEventsSuppressed(true);
    os::script::on(kArcTextTemplate).check(kClockwise, false).click(kDlgOk);
    EXPECT_TRUE(RunArcTextDialog(window, text.get()));
    drawing.GetModelSpace()->SetEventsSuppressed(false);
    EXPECT_FALSE(text->IsClockwise());
    EXPECT_TRUE(reports.heard.empty());
}

TEST_F(ArcTextDialogTest, ArcRadiusKeepsTheBulgeOnItsSideAndAsksAgainBelowTheMinimum) {
    // From (4, 0) counter-clockwise over (0, 2) to (-4, 0): centre (0, -3).
    CGeArc arc;
    ASSERT_TRUE(arc.Set3Points({4, 0}, {0, 2}, {-4, 0}));
    // Untouched copy for the cancel case at the end, since the runs in between change arc.
    const CGeArc before = arc;
    // The chord from (4, 0) to (-4, 0) is 8 long, so no radius below 4 can reach both ends. The
    // 3.9 is refused and the input opens again within the same call.
    os::script::on(kInputTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, 101), u"R min = 4");
            EXPECT_EQ(ItemText(d, 102), u"5");
            EXPECT_EQ(os::GetWindowTextString(d), u"Set Arc Radius");
        })
        .type(102, u"3.9")
        .click(kDlgOk);
    // Answers the second opening, so it has to be queued before AskArcRadius is called.
    os::script::on(kInputTemplate).type(102, u"10").click(kDlgOk);
    EXPECT_TRUE(AskArcRadius(window, &arc));
    EXPECT_NEAR(arc.radius, 10, 1e-9);
    EXPECT_NEAR(arc.cx, 0, 1e-9);
    // Half the chord is 4, so the centre lies sqrt(100 - 16) = sqrt(84), about 9.17, from it. The
    // minus sign keeps the centre below the chord and the bulge above, as in the original arc.
    EXPECT_NEAR(arc.cy, -std::sqrt(84.0), 1e-9);
    // A positive angle below pi means the shorter arc, still counter-clockwise.
    EXPECT_GT(arc.included, 0);
    EXPECT_LT(arc.included, std::numbers::pi);

    // Exactly half the chord: a half circle.
    os::script::on(kInputTemplate).type(102, u"4").click(kDlgOk);
    EXPECT_TRUE(AskArcRadius(window, &arc));
    EXPECT_NEAR(arc.radius, 4, 1e-9);
    // Near a half circle a tiny radius error moves the centre a lot: 1e-14 in the radius shifts it
    // by about 2.8e-7. The tolerances here are wider for that reason.
    EXPECT_NEAR(std::fabs(arc.included), std::numbers::pi, 1e-6);
    EXPECT_NEAR(arc.cy, 0, 1e-6);

    CGeArc kept = before;
    os::script::on(kInputTemplate).type(102, u"8").click(kDlgCancel);
    EXPECT_FALSE(AskArcRadius(window, &kept));
    // Exact comparison, because a cancelled input must not write to the arc at all.
    EXPECT_EQ(kept.radius, before.radius);
    EXPECT_EQ(kept.included, before.included);
}
