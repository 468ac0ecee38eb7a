// The drawing information dialog: limits applied on OK only, ordered or
// cleared; typed values outside a row's range ignored; the linetype
// visibility pair; toggles acting at once; the splitter's width rule.
#include "tests/DialogTestSupport.h"
#include "base/win32/tests/GridTestDriver.h"
#include "database/drawing/DrDrawing.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/settings/DrDrawingInfoDialog.h"
#include "environment/DrEngineSettings.h"
#include "view/DrWindow.h"
#include "view/DrWindowPaintOptions.h"

namespace {

// Scripted runs of the drawing properties dialog against a test drawing. A test queues its steps
// for the dialog's template first and then makes the run call, during which the steps play in
// order. Checks inside a step see the open dialog, while checks after the call see what stayed in
// the drawing, the window or the engine settings. Cells are found by their label in the grid that
// the dialog code exposes, so a step has to select the page that holds a row before it uses that
// row.
constexpr int kTree = 101;
// The values are handed to select on the tree as positions, so their order has to follow the order
// of the tree's pages.
enum Page { kFile, kColours, kResolution, kExplode, kLimits, kSnap, kOther };

class DrawingInfoDialogTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        // The dialog remembers the page shown last. Without the reset, a test that selects no
        // page, such as the one that starts with Description, would open on the page an earlier
        // test left.
        dlg::ResetDrawingInfoState();
        // The tree width lives in the engine-wide settings and outlasts a test. The splitter test
        // computes its mouse positions from 180 and ends at 220.
        EngineSettings().drawingPropsFieldWidth = 180;
        OpenWindow();
    }
};

// Types text into the value cell of the row with the label.
void TypeValue(const std::u16string& label, const std::u16string& text) {
    CWvCtrlGrid& g = dlg::DrawingInfoGrid();
    GridTestDriver grid(g);
    const int item = grid.FindItem(0, label);
    // A fatal assertion leaves this helper but not the step that called it, so the message carries
    // the label to show which row was missing.
    ASSERT_GE(item, 0) << std::string(label.begin(), label.end());
    grid.Click(item, 1);
    // The click has to open the cell editor first, because the text goes to that editor and not to
    // the cell.
    ASSERT_TRUE(g.IsEditing());
    grid.TypeInEditor(text);
}

// Reads the text the cell shows, not the stored value. The row has to be on the page that is open.
std::u16string Value(const std::u16string& label) {
    GridTestDriver grid(dlg::DrawingInfoGrid());
    return grid.CellText(grid.FindItem(0, label), 1);
}

}  // namespace

// Three runs share one drawing: corners typed in reverse, a width of zero, and a typed value
// dropped by Cancel.
TEST_F(DrawingInfoDialogTest, LimitsAreOrderedOnOkAndAZeroWidthClearsThem) {
    os::script::on(kDrawingInfoTemplate)
        .run([](os::HWND d) { EXPECT_EQ(os::GetWindowTextString(d), u"Drawing Properties"); })
        .select(kTree, kLimits)
        .run([](os::HWND) {
            // Min X is typed as 10 and Max X as 0, the wrong way round. After OK the two are
            // swapped, so xmin is 0 and xmax is 10.
            TypeValue(u"Min X", u"10");
            TypeValue(u"Max X", u"0");
            TypeValue(u"Max Y", u"5.5");
            GridTestDriver grid(dlg::DrawingInfoGrid());
            // A click on a yes/no row flips it at once without an editor, though the drawing does
            // not get the limits before OK.
            grid.Click(grid.FindItem(0, u"Limits on"), 1);
            EXPECT_EQ(Value(u"Limits on"), u"Yes");
            EXPECT_EQ(Value(u"Max Y"), u"5.5");
        })
        .run([this](os::HWND) { EXPECT_FALSE(drawing.AreViewLimitsOn()); })  // waits for OK
        .click(kDlgManagerOk);
    DialogEntries().RunDrawingInfoDialog(window);
    const CGeRect& l = drawing.GetViewLimits();
    EXPECT_DOUBLE_EQ(l.xmin, 0);
    EXPECT_DOUBLE_EQ(l.xmax, 10);
    EXPECT_DOUBLE_EQ(l.ymax, 5.5);
    EXPECT_TRUE(drawing.AreViewLimitsOn());

    os::script::on(kDrawingInfoTemplate)
        .run([](os::HWND) {
            TypeValue(u"Max X", u"10");  // the limits page is shown again
            // Both X values are now 10, so the width is 0. OK then clears the whole rectangle:
            // ymax falls from 5.5 to 0 although no Y value was typed.
            TypeValue(u"Min X", u"10");
        })
        .click(kDlgManagerOk);
    dlg::RunDrawingInfoDialog(window);
    EXPECT_DOUBLE_EQ(drawing.GetViewLimits().xmax, 0);
    EXPECT_DOUBLE_EQ(drawing.GetViewLimits().ymax, 0);

    // Cancel drops the 50, so xmax is still the 0 left by the run before. This differs from the
    // resolution and other pages, whose values survive Cancel.
    os::script::on(kDrawingInfoTemplate).run([](os::HWND) { TypeValue(u"Max X", u"50"); }).click(kDlgCancel);
    dlg::RunDrawingInfoDialog(window);
    EXPECT_DOUBLE_EQ(drawing.GetViewLimits().xmax, 0);
}

TEST_F(DrawingInfoDialogTest, ValuesOutsideARowsRangeAreIgnored) {
    // A known starting value, so that the refused 9 typed further down can be told from an
    // accepted one.
    drawing.Settings().linearPrecision = 4;
    os::script::on(kDrawingInfoTemplate)
        .select(kTree, kResolution)
        .run([](os::HWND) {
            // Texts refuses 11 and still shows 3, but takes 10 below. Splines refuses 2 and keeps
            // 20. No message appears in either case.
            TypeValue(u"Texts", u"11");
            TypeValue(u"Splines", u"2");
            TypeValue(u"Circles", u"100");
            EXPECT_EQ(Value(u"Texts"), u"3");
            EXPECT_EQ(Value(u"Splines"), u"20");
            TypeValue(u"Texts", u"10");
            TypeValue(u"Circles", u"256");
        })
        .select(kTree, kOther)
        .run([](os::HWND) {
            // The label of this row is literally "%d - %d". Typing "5 - 8" leaves 10 - 3000 in
            // place, while "3 and 8" is taken and shown again as 3 - 8, so the text between the
            // numbers need not be a dash.
            TypeValue(u"%d - %d", u"5 - 8");
            EXPECT_EQ(Value(u"%d - %d"), u"10 - 3000");
            TypeValue(u"%d - %d", u"3 and 8");
            EXPECT_EQ(Value(u"%d - %d"), u"3 - 8");
            TypeValue(u"Linear units precision", u"9");
            TypeValue(u"Break point grips", u"2");
        })
        .click(kDlgCancel);  // typed values act at once
    dlg::RunDrawingInfoDialog(window);
    EXPECT_EQ(drawing.Settings().textCurveResolution, 10);
    EXPECT_EQ(drawing.Settings().circleResolution, 256);
    EXPECT_EQ(drawing.Settings().linearPrecision, 4);
    EXPECT_EQ(drawing.GetGripsMode(), 2);
    // The pair is stored in two places: the lower number in the paint options of this window, the
    // upper one in the engine-wide settings.
    EXPECT_EQ(window->PaintOptions().ltViewMin, 3);
    EXPECT_EQ(EngineSettings().linetypeViewMax, 8);
}

TEST_F(DrawingInfoDialogTest, TogglesAndTheFilePageAct) {
    drawing.SetDescription(u"Bridge");
    // Starts switched on, so that one click has to give No in the cell and 0 in the settings.
    drawing.Settings().explodeArcs = 1;
    os::script::on(kDrawingInfoTemplate)
        .run([](os::HWND) {
            EXPECT_EQ(Value(u"Description"), u"Bridge");
            EXPECT_EQ(Value(u"Layers"), u"1");
            TypeValue(u"Description", u"Pier");
            TypeValue(u"Path", u"/elsewhere.drd");  // shown, never stored
        })
        .select(kTree, kExplode)
        .run([](os::HWND) {
            GridTestDriver grid(dlg::DrawingInfoGrid());
            // The toggle is stored when clicked. Closing the window afterwards, without OK, does
            // not bring the 1 back.
            grid.Click(grid.FindItem(0, u"Explode arcs"), 1);
            EXPECT_EQ(Value(u"Explode arcs"), u"No");
        })
        .close();
    dlg::RunDrawingInfoDialog(window);
    EXPECT_EQ(std::u16string(drawing.GetDescription()), u"Pier");
    // The path row accepts typing like Description does, but the drawing must still count as
    // unnamed afterwards.
    EXPECT_FALSE(drawing.HasFileName());
    EXPECT_EQ(drawing.Settings().explodeArcs, 0);
}

TEST_F(DrawingInfoDialogTest, TheSplitterKeepsTheTreeAbove30Pixels) {
    os::script::on(kDrawingInfoTemplate)
        .run([](os::HWND d) {
            // The tree is 180 pixels wide, and 7 more puts the mouse on the splitter between the
            // tree and the grid.
            const int gap = 180 + 7;
            os::headless::MouseMove(d, gap, 50);
            os::headless::MouseDown(d, gap, 50);
            os::headless::MouseMove(d, gap - 100, 50);
            // The press was at 187 and the release is at 37, a drag of -150, which would make the
            // tree 180 - 150 = 30 wide. The limit itself is refused, so the width stays 180.
            os::headless::MouseUp(d, 37, 50);  // a tree of 30 pixels
            os::headless::PumpMessages();
            EXPECT_EQ(EngineSettings().drawingPropsFieldWidth, 180);
            // The refused drag left the splitter where it was, so the same position hits it again.
            // This drag of +40 gives 220, both in the settings and in the control.
            os::headless::MouseMove(d, gap, 50);
            os::headless::MouseDown(d, gap, 50);
            os::headless::MouseUp(d, gap + 40, 50);
            os::headless::PumpMessages();
            EXPECT_EQ(EngineSettings().drawingPropsFieldWidth, 220);
            EXPECT_EQ(ItemRect(d, kTree).Width(), 220);
        })
        .click(kDlgCancel);
    dlg::RunDrawingInfoDialog(window);
}

// Needs no window or drawing, as the formatter works on a plain buffer. One third shows the cut
// after 14 decimals, 0.1 the trimmed zeros, and 2 the single zero that stays after the point.
TEST(DrawingInfoNumbers, FourteenDecimalsTrimmedWithThePointZeroKept) {
    const struct {
        double value;
        std::u16string text;
    } cases[] = {{2, u"2.0"}, {0.1, u"0.1"}, {-1.25, u"-1.25"}, {1.0 / 3.0, u"0.33333333333333"}};
    for (const auto& c : cases) {
        char16_t out[64];
        dlg::FormatPropertyNumber(c.value, out, std::size(out));
        EXPECT_EQ(std::u16string(out), c.text);
    }
}
