// The polar tracking dialog: the increment's range, the additional angles'
// refusals, the angle convention with a clockwise base, the distance step,
// and event 120 only after OK when the on switch changed.
#include <numbers>
#include <string>

#include "tests/DialogTestSupport.h"
#include "database/aids/DrPolarTrack.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/settings/DrPolarTrackingDialog.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "view/DrWindow.h"

namespace {

// Scripted runs of the polar tracking dialog on a record owned by the fixture. The record holds
// angles in radians while the dialog shows and takes degrees, so expectations are multiplied by
// kDeg. The record is not reset between the runs of one test, and several cases rely on the value
// the case before them left. Input boxes and messages have scripts of their own, which must be
// queued before the run in the order in which the dialog opens them.
constexpr double kDeg = std::numbers::pi / 180.0;
enum { kOn = 101, kIncrement = 104, kExtraOn = 106, kList = 107, kAdd = 108, kDelete = 109, kStep = 115,
       kStepOn = 116 };

class PolarTrackingDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        // The input box proposes the text typed last, and that text outlives a run. The reset
        // keeps one test's angle from showing up in the next.
        dlg::ResetPolarTrackingState();
        OpenWindow();
        record.SetDrawing(&drawing);
        record.SetAdditionalOn(true);
    }
    // True after OK and false after Cancel. A refused value does not change that: the dialog still
    // closes with true.
    bool Run() { return RunPolarTrackingDialog(window, &record); }
    // Types nothing yet. It queues a script for the next input box, so calls must stand before Run
    // and in the order of the clicks on Add.
    static void TypeAngle(const char16_t* text) { os::script::on(kInputTemplate).type(102, text).click(kDlgOk); }
    // Queues the check of one message box and its OK. The text pointer is used later, during Run,
    // which suits the string literals passed here.
    static void ExpectMessage(const char16_t* text) {
        os::script::on(os::kMessageBoxTemplate)
            .run([text](os::HWND box) { EXPECT_EQ(ItemText(box, os::kMessageBoxText), text); })
            .click(os::IDOK);
    }

    DrPolarTrack record;
};

}  // namespace

TEST_F(PolarTrackingDialogTest, IncrementOnlyBetweenFiveAndNinetyDegrees) {
    struct Case {
        const char16_t* typed;
        double want;  // degrees
    };
    // The order matters, as a refused text keeps the value before it: 91 and 4 leave 90, and abc
    // leaves 5. The accepted 90 and 5 show that both limits belong to the range.
    for (const Case& c : {Case{u"90", 90}, Case{u"91", 90}, Case{u"4", 90}, Case{u"5", 5}, Case{u"abc", 5}}) {
        os::script::on(kPolarTrackingTemplate).type(kIncrement, c.typed).click(kDlgOk);
        EXPECT_TRUE(Run());
        EXPECT_NEAR(record.GetIncrement(), c.want * kDeg, 1e-12) << std::string(c.typed, c.typed + 1);
    }
    // The 5 degrees stored in radians come back as "5.0". Cancel then drops the 45.
    os::script::on(kPolarTrackingTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, kIncrement), u"5.0"); })
        .type(kIncrement, u"45")
        .click(kDlgCancel);
    EXPECT_FALSE(Run());
    EXPECT_NEAR(record.GetIncrement(), 5 * kDeg, 1e-12);
}

TEST_F(PolarTrackingDialogTest, AdditionalAnglesRefusedOutOfRangeFullOrHeld) {
    // Three clicks on Add use the three angles below in turn: -1 is refused, the first 0 is
    // stored, and the second 0 is refused as a duplicate. One angle remains.
    os::script::on(kPolarTrackingTemplate).click(kAdd).click(kAdd).click(kAdd).click(kDlgOk);
    TypeAngle(u"-1");
    ExpectMessage(u"The angle must be in range 0..360 degrees");
    TypeAngle(u"0");
    TypeAngle(u"0");
    ExpectMessage(u"This angle is already present in the list");
    EXPECT_TRUE(Run());
    ASSERT_EQ(record.GetAdditionalCount(), 1);
    EXPECT_EQ(record.GetAngle(0), 0.0);

    // Starts at 1 because 0 is already stored. The angles 1, 2 and so on up to kMaxAdditional - 1
    // bring the list to exactly its limit.
    for (int i = 1; i < DrPolarTrack::kMaxAdditional; ++i) {
        int code = 0;
        // The code is not looked at, as these angles are all new and in range. The count of 50
        // read from the list below confirms that they were added.
        record.AddAngle(i * kDeg, code);
    }
    os::script::on(kPolarTrackingTemplate)
        .run([](os::HWND d) { EXPECT_EQ(os::SendDlgItemMessage(d, kList, os::LB_GETCOUNT, 0, 0), 50); })
        .click(kAdd)
        .click(kAdd)
        .click(kDlgCancel);
    os::script::on(kInputTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 102), u"0"); })  // the text typed last
        .type(102, u"200")
        .click(kDlgOk);
    // 200 is a valid new angle, so the full list is what refuses it.
    ExpectMessage(u"The list of angles is full");
    // With the list still full, 400 gets the range message, which shows that the range is tested
    // before the room in the list.
    TypeAngle(u"400");
    ExpectMessage(u"The angle must be in range 0..360 degrees");
    EXPECT_FALSE(Run());
}

TEST_F(PolarTrackingDialogTest, ClockwiseBaseAndDeleting) {
    drawing.Settings().angleDirection = 1;
    drawing.Settings().angleBase = 90 * kDeg;
    os::script::on(kPolarTrackingTemplate)
        .click(kAdd)
        .click(kAdd)
        .run([](os::HWND d) {
            // An index of -1 clears the selection of a list box. Delete must then do nothing, so
            // the count is still 2.
            os::SendDlgItemMessage(d, kList, os::LB_SETCURSEL, os::WPARAM(-1), 0);
        })
        .click(kDelete)
        .run([](os::HWND d) {
            EXPECT_EQ(os::SendDlgItemMessage(d, kList, os::LB_GETCOUNT, 0, 0), 2);
            // The list is sorted by the stored angle, not by the order of typing, so index 1 is
            // the 60 that was typed first as 30.
            os::SendDlgItemMessage(d, kList, os::LB_SETCURSEL, 1, 0);
        })
        .click(kDelete)
        .click(kDlgOk);
    TypeAngle(u"30");
    TypeAngle(u"80");
    EXPECT_TRUE(Run());
    // 30 clockwise from 90 is 60; 80 clockwise is 10, first in the order.
    ASSERT_EQ(record.GetAdditionalCount(), 1);
    EXPECT_NEAR(record.GetAngle(0), 10 * kDeg, 1e-12);
}

// The same conversion without sorting or deleting: clockwise from a base of 90, a typed 30 is
// stored as 90 - 30 = 60 degrees.
TEST_F(PolarTrackingDialogTest, ClockwiseBaseStoresTheTypedAngleFromTheBase) {
    drawing.Settings().angleDirection = 1;
    drawing.Settings().angleBase = 90 * kDeg;
    os::script::on(kPolarTrackingTemplate).click(kAdd).click(kDlgOk);
    TypeAngle(u"30");
    EXPECT_TRUE(Run());
    ASSERT_EQ(record.GetAdditionalCount(), 1);
    EXPECT_NEAR(record.GetAngle(0), 60 * kDeg, 1e-12);
}

TEST_F(PolarTrackingDialogTest, DistanceStep) {
    struct Case {
        const char16_t* typed;
        double step;
        bool on;
    };
    record.SetDistanceStepOn(true);
    // A negative step is ignored and leaves the 2.5 of the case before. Zero is accepted, and it
    // also turns the step's switch off although its box was on.
    for (const Case& c : {Case{u"2.5", 2.5, true}, Case{u"-2", 2.5, true}, Case{u"0", 0.0, false}}) {
        os::script::on(kPolarTrackingTemplate)
            .run([&c](os::HWND d) { os::SetDlgItemText(d, kStep, c.typed); })
            .click(kDlgOk);
        EXPECT_TRUE(Run());
        EXPECT_EQ(record.GetDistanceStep(), c.step);
        EXPECT_EQ(record.IsDistanceStepOn(), c.on);
    }
}

TEST_F(PolarTrackingDialogTest, OnSwitchRaises120OnlyAfterOk) {
    Listen({120});
    os::script::on(kPolarTrackingTemplate).check(kOn).click(kDlgCancel);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Count(120), 0);
    EXPECT_FALSE(record.IsOn());

    // The box is checked but the event count is still 0 while the dialog is open. The event comes
    // once the dialog has ended with OK.
    os::script::on(kPolarTrackingTemplate)
        .check(kOn)
        .run([](os::HWND) { EXPECT_EQ(Count(120), 0); })
        .click(kDlgOk);
    EXPECT_TRUE(Run());
    EXPECT_TRUE(record.IsOn());
    EXPECT_EQ(Count(120), 1);

    // OK without a change of the switch raises nothing more, so the count stays at 1.
    os::script::on(kPolarTrackingTemplate).click(kDlgOk);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Count(120), 1);
}
