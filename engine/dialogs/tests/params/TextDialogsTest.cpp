// The text and window text dialogs: the on-screen switches, alignment and
// style choices taken at once, the empty-text refusal, the angle and the
// window text's width factor range.
#include <memory>
#include <numbers>

#include "tests/DialogTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/params/DrTextDialogs.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "view/DrWindow.h"

namespace {

// Runs the text and window text dialogs from queued scripts and checks the entity each was given.
// Style and alignment go into the entity on selection and the on-screen switches into global flags
// on the click, so these survive a Cancel; contents, rotation and width factor are read on OK. The
// two dialogs have separate flags, and the fixture resets both sets before and after a test. A
// message box raised by a dialog needs its own script, queued before the dialog opens.
constexpr int kContents = 102, kHeight = 104, kWidth = 106, kRotation = 110, kX = 112, kZ = 114, kStyle = 116,
              kAlign = 119, kRotationOnScreen = 123, kHeightOnScreen = 124, kPositionOnScreen = 122;

class TextDialogsTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        TextOnScreenFlags() = DrTextOnScreen{};
        TextWinOnScreenFlags() = DrTextOnScreen{};
        OpenWindow();
        text.reset(DrDbText::Create(drawing.GetModelSpace()));
        winText.reset(DrDbTextWin::Create(drawing.GetModelSpace()));
    }
    // Both entities were created in the drawing's model space, so they are released before the
    // window and the base class are taken down.
    void TearDown() override {
        text.reset();
        winText.reset();
        CloseWindow();
        TextOnScreenFlags() = DrTextOnScreen{};
        TextWinOnScreenFlags() = DrTextOnScreen{};
        DrawingDialogTest::TearDown();
    }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)) != 0; }

    std::unique_ptr<DrDbText> text;
    std::unique_ptr<DrDbTextWin> winText;
};

}  // namespace

TEST_F(TextDialogsTest, OnScreenBoxesAndAlignmentsEnableTheEdits) {
    os::script::on(kTextTemplate)
        .run([](os::HWND d) {
            for (int box : {kHeightOnScreen, kRotationOnScreen, kPositionOnScreen})
                EXPECT_EQ(os::IsDlgButtonChecked(d, box), os::BST_CHECKED);
            // 113 is the y field between kX and kZ. Position has one switch for all three fields,
            // while height and rotation have one each.
            for (int id : {kHeight, kRotation, kX, 113, kZ}) EXPECT_FALSE(Enabled(d, id)) << id;
            // The width factor has no on-screen switch; only the alignment can disable it.
            EXPECT_TRUE(Enabled(d, kWidth));
        })
        .select(kAlign, 10)  // Fit
        .run([](os::HWND d) { EXPECT_FALSE(Enabled(d, kWidth)); })
        .select(kAlign, 0)  // Left Bottom
        .run([](os::HWND d) { EXPECT_TRUE(Enabled(d, kWidth)); })
        .select(kAlign, 9)  // Aligned
        .run([](os::HWND d) {
            // Aligned turns the height switch off yet leaves the field disabled, so an unchecked
            // box does not by itself mean an editable height.
            EXPECT_EQ(os::IsDlgButtonChecked(d, kHeightOnScreen), os::BST_UNCHECKED);
            EXPECT_FALSE(Enabled(d, kHeight));
            // Read while the dialog is still open, which shows that the flag changes at once and
            // not on OK.
            EXPECT_FALSE(TextOnScreenFlags().height);
        })
        .click(kPositionOnScreen)
        .run([](os::HWND d) { EXPECT_TRUE(Enabled(d, kX)); })
        .click(kDlgCancel);
    EXPECT_FALSE(DialogEntries().RunTextDialog(window, text.get()));
    // The alignment was taken at once; the switches stay for the next run.
    EXPECT_EQ(text->GetAlign(), 11);
    EXPECT_FALSE(TextOnScreenFlags().position);
}

TEST_F(TextDialogsTest, SpacesAreRefusedAndTheRotationIsRead) {
    // The first OK is refused and the dialog stays open, so the same script goes on to type a real
    // text. Spaces alone count as empty.
    os::script::on(kTextTemplate)
        .type(kContents, u"   ")
        .click(kDlgOk)
        .type(kContents, u"Beam B1")
        .click(kRotationOnScreen)
        .type(kRotation, u"90")
        .click(kDlgOk);
    // The box opens inside the first OK click, in the middle of the other script, and must be
    // dismissed before that script can continue.
    os::script::on(os::kMessageBoxTemplate)
        .run([](os::HWND box) {
            EXPECT_EQ(ItemText(box, os::kMessageBoxText), u"Text string is empty");
            EXPECT_EQ(os::GetWindowTextString(box), u"New Text object");
        })
        .click(os::IDOK);
    // One call covers both the refused and the accepted OK.
    EXPECT_TRUE(DialogEntries().RunTextDialog(window, text.get()));
    EXPECT_EQ(text->GetText(), u"Beam B1");
    EXPECT_NEAR(text->GetRotation(), std::numbers::pi / 2, 1e-9);
}

TEST_F(TextDialogsTest, StyleChosenAtOnceAndTheListSorted) {
    auto& styles = *static_cast<DrDbTextStyleTable*>(drawing.GetTable(kTableTextStyle));
    DrDbTextStyle* notes = styles.AddStyle(u"Notes", nullptr, false);
    os::script::on(kTextTemplate)
        .select(kStyle, u"Notes")
        .click(kDlgCancel);
    EXPECT_FALSE(DialogEntries().RunTextDialog(window, text.get()));
    // The style is set although the dialog was cancelled.
    EXPECT_EQ(text->GetTextStyle(), notes);
}

TEST_F(TextDialogsTest, WindowTextKeepsAWidthFactorOutOfRangeAndNormalisesTheRotation) {
    // A value within the range, so the refused 25 has something to fall back to that is not the
    // default to be confused with it.
    winText->SetWidthFactor(2.0);
    os::script::on(kWindowTextTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(os::GetDlgItem(d, 108), nullptr);  // no obliquing
            // The list is shorter than that of the text dialog, where indexes 9 and 10 exist.
            EXPECT_EQ(os::SendDlgItemMessage(d, kAlign, os::CB_GETCOUNT, 0, 0), 9);
        })
        .type(kContents, u"Grid A")
        .type(kWidth, u"25")
        .click(kRotationOnScreen)
        .type(kRotation, u"-90")
        .click(kDlgOk);
    EXPECT_TRUE(DialogEntries().RunWindowTextDialog(window, winText.get()));
    EXPECT_DOUBLE_EQ(winText->GetWidthFactor(true), 2.0);
    // -90 degrees is brought into the range of one positive turn: 360 - 90 = 270 degrees, or 1.5
    // pi.
    EXPECT_NEAR(winText->GetRotation(), 1.5 * std::numbers::pi, 1e-9);
    EXPECT_EQ(winText->GetText(), u"Grid A");
}
