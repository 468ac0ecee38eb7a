// The shared dialog frame: numbers and angles in edits, placement, the
// minimum size, the Help button and its host event, colour cells, icons.
#include <cmath>
#include <numbers>

#include "tests/DialogTestSupport.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/Color.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrQuestionDialogs.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"

namespace {

// Exercises the helpers shared by the engine's dialogs. The edit and icon tests need a live
// window, so they queue an answer for the one-value input dialog and assert from a step that runs
// while it is open. The angle, sizing, help and colour tests call their functions directly.
// Drawing is judged by the calls a recorder collects from a canvas, not by pixels. Angles are
// passed in radians, and kDeg converts the degrees written here.
constexpr double kDeg = std::numbers::pi / 180.0;

class DialogFrameTest : public DialogTest {};

// Runs the one-value input over the host with an answer step that sees the
// dialog window.
void WithInputDialog(os::HWND owner, std::function<void(os::HWND)> step) {
    // The answer has to be queued before the dialog runs, since RunInputDialog returns only after
    // the script has closed the window. The step comes before the Cancel click, so it still finds
    // the window open.
    os::script::on(kInputTemplate).run(step).click(kDlgCancel);
    char16_t buffer[32] = u"";
    dlg::RunInputDialog(owner, {-1, -1}, u"Input", u"Prompt", buffer, 32);
}

}  // namespace

TEST_F(DialogFrameTest, NumbersReadFromEditsWithTheirLimit) {
    struct Case {
        const char16_t* text;
        int limit;
        double value;
    };
    // The leading number counts and trailing text is dropped; text without a number reads as 0.
    // The limit includes the terminator, so 4 lets three characters of "123456" through and gives
    // 123.
    const Case cases[] = {
        {u"abc", 11, 0.0}, {u"", 11, 0.0}, {u"12.5mm", 11, 12.5}, {u"  -3e2", 11, -300.0}, {u"123456", 4, 123.0},
    };
    WithInputDialog(host, [&](os::HWND d) {
        for (const Case& c : cases) {
            os::SetDlgItemText(d, 102, c.text);
            // Starting from -1 shows that a result of 0 was really written by the call.
            double v = -1.0;
            EXPECT_TRUE(GetDlgItemDouble(d, 102, c.limit, &v));
            EXPECT_DOUBLE_EQ(v, c.value) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        }
        double v = 0.0;
        // An id the dialog does not have gives false, whereas unreadable text in an existing edit
        // succeeds with 0.
        EXPECT_FALSE(GetDlgItemDouble(d, 555, 11, &v));
        SetDlgItemNumber(d, 102, 2.5);
        EXPECT_EQ(ItemText(d, 102), u"2.5");
        SetDlgItemNumber(d, 102, 1.0 / 3.0);
        EXPECT_EQ(ItemText(d, 102), u"0.33333");
    });
}

TEST_F(DialogFrameTest, AnglesInTheDrawingsUnits) {
    DrDrawingSettings s;
    s.angularUnits = 1;
    s.angleSymbols[0] = u'd';
    s.angleSymbols[1] = u'\'';
    s.angleSymbols[2] = u'"';
    char16_t text[64];
    s.angularPrecision = 4;
    // 29.99999 degrees is 0.036 seconds short of 30. Rounding to whole seconds must carry through
    // the minutes into the degrees, or the text would read 29d59'60".
    FormatAngleText(29.99999 * kDeg, s, text, 64);
    EXPECT_EQ(std::u16string(text), u"30d00'00\"");
    s.angularPrecision = 2;
    // 10.995 degrees is 10 degrees 59.7 minutes; rounded to whole minutes it carries to 11d00'.
    FormatAngleText(10.995 * kDeg, s, text, 64);
    EXPECT_EQ(std::u16string(text), u"11d00'");
    EXPECT_NEAR(ParseAngleText(u"12_30_15", s), (12.0 + 30.0 / 60.0 + 15.0 / 3600.0) * kDeg, 1e-12);
    EXPECT_NEAR(ParseAngleText(u"12d30'15\"", s), (12.0 + 30.0 / 60.0 + 15.0 / 3600.0) * kDeg, 1e-12);
    // Without a degree sign or '_' the text is whole degrees.
    EXPECT_NEAR(ParseAngleText(u"12.75", s), 12.0 * kDeg, 1e-12);

    DrDrawingSettings clockwise;
    clockwise.angularUnits = 0;
    clockwise.angleDirection = 1;
    clockwise.angleBase = 90.0 * kDeg;
    clockwise.angularPrecision = 2;
    // Measured clockwise from a base of 90 degrees, an angle of 0 lies 90 degrees on, so it is
    // written as 90. Parsing has to undo both the base and the direction to get back to 0.
    FormatAngleText(0.0, clockwise, text, 64);
    EXPECT_EQ(std::u16string(text), u"90");
    EXPECT_NEAR(ParseAngleText(u"90", clockwise), 0.0, 1e-12);

    DrDrawingSettings grads;
    grads.angularUnits = 2;
    grads.angularPrecision = 1;
    FormatAngleText(std::numbers::pi / 2.0, grads, text, 64);
    EXPECT_EQ(std::u16string(text), u"100g");
    EXPECT_NEAR(ParseAngleText(u"100", grads), std::numbers::pi / 2.0, 1e-12);
}

TEST_F(DialogFrameTest, MinimumSizeMovesTheDraggedEdge) {
    struct Case {
        os::WPARAM edge;
        os::Rect expected;
    };
    const os::Rect proposed{100, 100, 150, 130};  // 50 x 30, minimum 80 x 60
    // The dragged edge gives way and the opposite one stays: a left drag moves left to 150 - 80 =
    // 70, a bottom drag moves bottom to 100 + 60 = 160. A side drag leaves the height at 30,
    // although that is under the minimum.
    const Case cases[] = {
        {os::WMSZ_LEFT, {70, 100, 150, 130}},       {os::WMSZ_RIGHT, {100, 100, 180, 130}},
        {os::WMSZ_TOP, {100, 70, 150, 130}},        {os::WMSZ_BOTTOM, {100, 100, 150, 160}},
        {os::WMSZ_TOPLEFT, {70, 70, 150, 130}},     {os::WMSZ_BOTTOMRIGHT, {100, 100, 180, 160}},
        {os::WMSZ_BOTTOMLEFT, {70, 100, 150, 160}}, {os::WMSZ_TOPRIGHT, {100, 70, 180, 130}},
    };
    for (const Case& c : cases) {
        os::Rect r = proposed;
        KeepMinimumSize(c.edge, &r, 80, 60);
        EXPECT_EQ(r, c.expected) << "edge " << c.edge;
    }
    os::Rect large{0, 0, 200, 200};
    KeepMinimumSize(os::WMSZ_LEFT, &large, 80, 60);
    EXPECT_EQ(large, (os::Rect{0, 0, 200, 200}));
}

TEST_F(DialogFrameTest, HelpReachesTheHostWithEventsOffAndPutsTheSwitchBack) {
    ListenForHelp();
    SetEventsEnabled(false);
    int owner = 0;
    // The owner is handed to the listener as a plain pointer, so the address of a local int is
    // enough to recognise it. The listener must see events switched on, and the caller's off state
    // must be back afterwards.
    RaiseDialogHelpEvent(&owner, 2);
    ASSERT_EQ(HelpLog().size(), 1u);
    EXPECT_EQ(HelpLog()[0].window, &owner);
    EXPECT_EQ(HelpLog()[0].topic, 2);
    EXPECT_TRUE(HelpLog()[0].eventsOn);
    EXPECT_FALSE(EventsEnabled());
    EXPECT_TRUE(HasHelpProcedure());
    EXPECT_EQ(DialogHelpTopic(1908), 2);
    EXPECT_EQ(DialogHelpTopic(1952), 40);
    EXPECT_EQ(DialogHelpTopic(1920), 0);
}

TEST_F(DialogFrameTest, EngineIconsAreSetOnTheDialog) {
    WithInputDialog(host, [](os::HWND d) {
        SetDialogIcons(d);
        int w = 0, h = 0;
        auto small = reinterpret_cast<os::HICON>(os::SendMessage(d, os::WM_GETICON, os::ICON_SMALL, 0));
        auto big = reinterpret_cast<os::HICON>(os::SendMessage(d, os::WM_GETICON, os::ICON_BIG, 0));
        // A failing ASSERT returns from this lambda only, not from the test body.
        ASSERT_TRUE(os::GetIconPixels(small, &w, &h, nullptr));
        EXPECT_EQ(w, 16);
        EXPECT_EQ(h, 16);
        ASSERT_TRUE(os::GetIconPixels(big, &w, &h, nullptr));
        EXPECT_EQ(w, 32);
    });
}

TEST_F(DialogFrameTest, ColourCellStripSwatchAndName) {
    os::testing::Canvas canvas(200, 40);
    struct Case {
        int32_t color;
        const int32_t* foreground;
        os::COLORREF fill;
    };
    const int32_t fg = 0x00FF00;
    // By-layer, and the foreground colour without a pointer to its value, both fall back to white.
    const Case cases[] = {
        {0x0000FF, nullptr, 0x0000FF},
        {kColorByLayer, nullptr, 0xFFFFFF},
        {kColorForeground, &fg, 0x00FF00},
        {kColorForeground, nullptr, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        DrawColorCell(canvas.dc, {10, 5, 150, 25}, c.color, c.foreground);
        // The recorder lives for one pass of the loop while the canvas outlives it, so it is
        // detached before rec goes away.
        canvas.dc->SetRecorder(nullptr);
        const auto fills = rec.Of(os::DcOp::FillRect);
        ASSERT_EQ(fills.size(), 1u);
        // The strip is the left 16 pixels of the cell at full height. The swatch is a 10 x 10 box
        // inside it, 5 pixels from top and bottom, and the name starts 2 pixels right of the strip
        // at x = 28.
        EXPECT_EQ(fills[0]->rect, (os::Rect{10, 5, 26, 25}));
        const auto boxes = rec.Of(os::DcOp::Rectangle);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->rect, (os::Rect{12, 10, 22, 20}));
        EXPECT_EQ(boxes[0]->brush.lbColor, c.fill);
        EXPECT_EQ(boxes[0]->pen.lopnColor, 0u);
        const auto texts = rec.Of(os::DcOp::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->points[0], (os::Point{28, 7}));
    }
}
