// The unit converter window headless: its state after creation, conversions
// driven as a user drives them, reading the input, the layout after a resize,
// its owner-drawn rows and the colours of the input unit label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/recorder.h"
#include "tools/TestDialog.h"
#include "tools/units/CUnitConvertWndAF.h"
#include "tools/units/UnitConversion.h"
#include "ui/controls.h"
#include "ui/script.h"

namespace {

using os::GetWindowTextString;

// Members are destroyed in reverse order, so the converter goes before the session it runs in;
// keep the session declared first.
class Converter : public ::testing::Test {
protected:
    // The pane stands in for the converter's parent and needs no behaviour beyond the default
    // window procedure. A failed assertion here ends the test before its body runs.
    void SetUp() override {
        os::WNDCLASS host;
        host.lpfnWndProc = &os::DefWindowProc;
        host.lpszClassName = u"ConverterHost";
        os::RegisterClass(&host);
        pane = os::CreateWindowEx(0, u"ConverterHost", u"", os::WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_TRUE(pane);
        ASSERT_TRUE(converter.Create(nullptr, pane, 23, kWidth, kHeight));
    }
    // Runs before the members are destroyed, so the pane goes while the session still exists.
    void TearDown() override { os::DestroyWindow(pane); }

    void ChooseGroup(int group) {
        // Setting the selection by message sends no notification to the parent, so the second
        // message delivers the one a user's choice would cause. Without it the combo would change
        // while the unit lists stayed on the old group.
        os::SendMessage(converter.Control(kGroupComboId), os::CB_SETCURSEL, static_cast<os::WPARAM>(group), 0);
        os::SendMessage(converter.Frame().window, os::WM_COMMAND, os::MAKEWPARAM(kGroupComboId, os::CBN_SELCHANGE),
                        reinterpret_cast<os::LPARAM>(converter.Control(kGroupComboId)));
    }
    // A click on a row, as a user picks a unit.
    void PickRow(os::HWND list, int row) {
        // Aims at the middle of the row, counted from the top of the list's visible part: row 3 is
        // hit at three and a half row heights. This finds the wanted row as long as the list is
        // not scrolled and the row is in view.
        os::headless::Click(list, 10, row * kUnitRowHeight + kUnitRowHeight / 2);
        // Whatever the click left in the queue is handled here, before the test reads a result.
        os::headless::PumpMessages();
    }
    void Update() {
        os::headless::Click(converter.Control(kUpdateButtonId), 5, 5);
        os::headless::PumpMessages();
    }
    std::u16string Output() const { return GetWindowTextString(converter.Control(kOutputEditId)); }
    // A control's rectangle in the converter's client area.
    os::Rect Placed(os::HWND control) const {
        os::Rect r;
        os::GetWindowRect(control, &r);
        // GetWindowRect answers in screen coordinates; mapping both corners from the null window
        // brings them into the converter's client area, so the expected numbers do not depend on
        // where the pane lies.
        os::Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        os::MapWindowPoints(nullptr, converter.Window(), corners, 2);
        return os::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    static constexpr int kWidth = 300;
    static constexpr int kHeight = 400;
    os::headless::Session session;
    os::HWND pane = nullptr;
    CUnitConvertWndAF converter;
};

// The texts tell whether a conversion has run: the start text is "1.00" with two decimals, while a
// converted 1 is written "1.0". The test reads the first before Update and the second after it.
TEST_F(Converter, StartsWithDistanceMetresOnBothSidesAndNoConversion) {
    EXPECT_EQ(std::u16string(converter.Frame().title), u"CONVERT UNIT");
    EXPECT_EQ(converter.Frame().width, kWidth);
    EXPECT_EQ(os::SendMessage(converter.Control(kGroupComboId), os::CB_GETCOUNT, 0, 0), 16);
    EXPECT_EQ(os::SendMessage(converter.Control(kGroupComboId), os::CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(GetWindowTextString(converter.Control(kGroupComboId)), u"Distance");
    for (os::HWND list : {converter.Control(kInputListId), converter.Control(kOutputListId)}) {
        // Nine is the number of rows in the distance table, the group selected at the start.
        EXPECT_EQ(os::SendMessage(list, os::LB_GETCOUNT, 0, 0), 9);
        EXPECT_EQ(os::SendMessage(list, os::LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(os::SendMessage(list, os::LB_GETITEMHEIGHT, 0, 0), kUnitRowHeight);
    }
    EXPECT_EQ(converter.Model().unitNames.front(), "Meter");
    EXPECT_EQ(converter.Model().unitNames.back(), "Yards");
    EXPECT_EQ(GetWindowTextString(converter.Control(kInputEditId)), u"1.00");
    EXPECT_EQ(Output(), u"1.00");
    EXPECT_EQ(GetWindowTextString(converter.Control(kInputUnitLabelId)), u"m");
    EXPECT_EQ(GetWindowTextString(converter.Control(kOutputUnitLabelId)), u"m");
    // The output shows results only, yet they can be selected and copied.
    EXPECT_TRUE(os::IsWindowEnabled(converter.Control(kOutputEditId)));
    EXPECT_NE(os::GetWindowLongPtr(converter.Control(kOutputEditId), os::GWL_STYLE) & os::ES_READONLY, 0);
    EXPECT_TRUE(os::IsWindowVisible(converter.Frame().window));
    Update();
    EXPECT_EQ(Output(), u"1.0");

    const os::HWND window = converter.Frame().window;
    // The second call asks for 50 by 50, so an unchanged width shows that the new size was ignored
    // along with the rest.
    EXPECT_TRUE(converter.Create(nullptr, pane, 23, 50, 50)) << "an existing window is kept";
    EXPECT_EQ(converter.Frame().window, window);
    EXPECT_EQ(converter.Frame().width, kWidth);
}

// The steps build on each other: the number typed stays in the input across unit picks, and a
// group choice puts it back to 1.00 with both lists on row 0.
TEST_F(Converter, ConvertsOnListPicksUpdateAndGroupChoicesButNotOnTyping) {
    ChooseGroup(1);
    EXPECT_EQ(os::SendMessage(converter.Control(kInputListId), os::LB_GETCOUNT, 0, 0), 28);
    EXPECT_EQ(Output(), u"1.0") << "a group choice converts";
    PickRow(converter.Control(kOutputListId), 1);
    EXPECT_EQ(Output(), u"127.1328002") << "litres per second to cubic feet per hour";
    EXPECT_EQ(GetWindowTextString(converter.Control(kOutputUnitLabelId)), u"cu ft/hr");

    // Group 12 has the rows Celsius, Fahrenheit and Kelvin. Picking Fahrenheit converts the reset
    // input at once, 1 * 1.8 + 32 = 33.8, which is the text still shown after 100 is typed.
    ChooseGroup(12);
    PickRow(converter.Control(kOutputListId), 1);
    os::SetWindowText(converter.Control(kInputEditId), u"100");
    EXPECT_EQ(Output(), u"33.8") << "typing alone does not convert";
    Update();
    EXPECT_EQ(Output(), u"212.0");
    PickRow(converter.Control(kInputListId), 1);
    PickRow(converter.Control(kOutputListId), 0);
    os::SetWindowText(converter.Control(kInputEditId), u"212");
    Update();
    // The expected text is 0.0000778 above 100, the same excess the next test has for -459.67
    // Fahrenheit in kelvins. A change to the constants behind the conversion would show in both
    // places.
    EXPECT_EQ(Output(), u"100.0000778");
    EXPECT_EQ(GetWindowTextString(converter.Control(kInputUnitLabelId)), u"F");
    EXPECT_EQ(GetWindowTextString(converter.Control(kOutputUnitLabelId)), u"C");

    ChooseGroup(0);
    EXPECT_EQ(GetWindowTextString(converter.Control(kInputEditId)), u"1.00") << "a group choice resets the input";
    EXPECT_EQ(converter.Model().inputUnitIndex, 0);
    EXPECT_EQ(os::SendMessage(converter.Control(kOutputListId), os::LB_GETCURSEL, 0, 0), 0);
    // Row 3 is inches and row 1 feet: 12 / 39.37007874 * 3.280839895 = 1.
    PickRow(converter.Control(kInputListId), 3);
    PickRow(converter.Control(kOutputListId), 1);
    os::SetWindowText(converter.Control(kInputEditId), u"12");
    Update();
    EXPECT_EQ(Output(), u"1.0") << "inches to feet";
    // The input still holds 12, now read as metres. The result is far too small for a fixed number
    // of decimals, so the text must switch to an exponent.
    PickRow(converter.Control(kInputListId), 0);
    PickRow(converter.Control(kOutputListId), 4);
    EXPECT_EQ(Output(), u"1.268428093e-15") << "twelve metres in light years: the digits, not 0.0";
}

TEST_F(Converter, SaysWhenATemperatureIsBelowAbsoluteZero) {
    ChooseGroup(12);  // rows C, F, K
    struct Case {
        int from, to;
        const char16_t* input;
        const char16_t* output;
    };
    // The limits are -273.15 Celsius, -459.67 Fahrenheit and 0 kelvin. The first four inputs lie
    // below them, and the second shows that the check applies even when both units are the same.
    // An input exactly on the limit still gives a number. The last is the point where the scales
    // meet: -40 * 1.8 + 32 = -40.
    const Case cases[] = {
        {0, 2, u"-300", kBelowAbsoluteZero},
        {0, 0, u"-300", kBelowAbsoluteZero},
        {1, 0, u"-460", kBelowAbsoluteZero},
        {2, 1, u"-0.01", kBelowAbsoluteZero},
        {0, 2, u"-273.15", u"0.0"},
        {1, 2, u"-459.67", u"7.777777773e-05"},
        {2, 0, u"0", u"-273.15"},
        {0, 1, u"-40", u"-40.0"},
    };
    for (const Case& c : cases) {
        // Each pick converts the previous case's input, so the output is read only after the new
        // text is set and Update clicked.
        PickRow(converter.Control(kInputListId), c.from);
        PickRow(converter.Control(kOutputListId), c.to);
        os::SetWindowText(converter.Control(kInputEditId), c.input);
        Update();
        EXPECT_EQ(Output(), c.output) << c.from << " " << c.to << " " << std::string(c.input, c.input + 6);
    }
    EXPECT_FALSE(BelowAbsoluteZero(-1e9, 1)) << "only temperatures";
}

// Both units are metres at the start, so the output repeats the number as it was read.
TEST_F(Converter, ReadsTheNumberTheInputStartsWith) {
    // Reading skips leading blanks, accepts a sign, a bare decimal point and an exponent, and
    // stops at the first character that does not fit: "2,5" gives 2 and "-3.5x" gives -3.5. Text
    // that does not begin with a number counts as 0, even if a digit follows later.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"1e3", u"1000.0"},   {u"2,5", u"2.0"},   {u"abc", u"0.0"},    {u"", u"0.0"},
        {u"  -3.5x", u"-3.5"}, {u"+.25", u"0.25"}, {u"1e300", nullptr}, {u"\u00b52", u"0.0"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        os::SetWindowText(converter.Control(kInputEditId), cases[i].first);
        Update();
        // A null expectation runs the input through the window without comparing; the text for
        // 1e300 is checked after the loop.
        if (cases[i].second) {
            EXPECT_EQ(Output(), cases[i].second) << "case " << i;
        }
    }
    os::SetWindowText(converter.Control(kInputEditId), u"1e300");
    Update();
    EXPECT_EQ(Output(), u"1e+300") << "the start of the number, with its exponent";
    os::SetWindowText(converter.Control(kInputEditId), u"123456789");
    // The pick converts by itself, so no Update is needed: 123456789 * 3.280839895, shown with ten
    // significant digits.
    PickRow(converter.Control(kOutputListId), 1);
    EXPECT_EQ(Output(), u"405041958.7") << "metres in feet: the start of the value";
    // Taken whole, 200 ones would be about 1.1e199 and 126 ones about 1.1e125, so the two are
    // equal only if the rest is cut off.
    EXPECT_EQ(ReadInputNumber(std::u16string(200, u'1')), ReadInputNumber(std::u16string(126, u'1')))
        << "only the first 126 characters count";
}

// The model is used on its own, without the window, to reach states the lists do not offer.
TEST_F(Converter, ModelShowsTheErrorResultsAsNumbers) {
    UnitConverterModel model;
    model.unitIdentifiers = {"unit_m", "unit_l_s"};
    model.outputUnitIndex = 1;
    // A metre and a litre per second have no common base. The result is -1 as an ordinary number,
    // so the text looks the same as a genuine -1.
    EXPECT_EQ(model.ConvertText(u"1"), u"-1.0") << "units of two groups";
    // Only two identifiers are set, so index 5 is past the end; read as metres, it makes the
    // conversion metres to metres and returns the input.
    model.outputUnitIndex = 5;
    EXPECT_EQ(model.ConvertText(u"-2"), u"-2.0") << "an index past the texts reads as metres";
    // Groups run from 0 to 15. Filling for group 20 still sets the group count but leaves the two
    // identifiers from above in place.
    model.currentGroup = 20;
    model.FillUnitTables();
    EXPECT_EQ(model.groupCount, 16);
    EXPECT_EQ(model.unitIdentifiers.size(), 2u) << "an unknown group keeps the unit texts";
}

TEST_F(Converter, ResizeMovesAllButTheGroupLabelAndCombo) {
    // Both rectangles are taken before the resize, to be compared with the positions after it.
    const os::Rect label = Placed(converter.Control(kGroupLabelId));
    const os::Rect combo = Placed(converter.Control(kGroupComboId));
    converter.Resize(23, 500, 300);
    EXPECT_EQ(converter.Frame().width, 500);
    // Two boxes side by side, 10 pixels from the left, 12 apart and 22 from
    // the right of the 500-pixel frame: 234 pixels each.
    const int c = 234;
    // With c = 234 the left box spans 10 to 244 and the right one 256 to 490, level with the right
    // edge of the conversion box. Each list is inset by 8 pixels on both sides of its box, hence
    // the width c - 16 = 218.
    const struct {
        os::HWND control;
        os::Rect expected;
    } placed[] = {
        {converter.Control(kInputBoxId), {10, 64, 10 + c, 64 + 140}},
        {converter.Control(kInputListId), {18, 88, 18 + c - 16, 88 + 108}},
        {converter.Control(kOutputBoxId), {c + 22, 64, c + 22 + c, 64 + 140}},
        {converter.Control(kOutputListId), {c + 30, 88, c + 30 + c - 16, 88 + 108}},
        {converter.Control(kConversionBoxId), {10, 216, 490, 292}},
        {converter.Control(kInputEditId), {66, 240, 216, 260}},
        {converter.Control(kInputUnitLabelId), {220, 240, 482, 260}},  // room for "T (imperial)"
        {converter.Control(kOutputLabelId), {18, 264, 66, 284}},
        {converter.Control(kOutputEditId), {66, 264, 216, 284}},
        {converter.Control(kInfoButtonId), {448, 3, 484, 21}},
        {converter.Control(kUpdateButtonId), {392, 3, 448, 21}},
    };
    for (const auto& p : placed) EXPECT_EQ(Placed(p.control), p.expected) << os::GetDlgCtrlID(p.control);
    EXPECT_EQ(Placed(converter.Control(kGroupLabelId)), label);
    EXPECT_EQ(Placed(converter.Control(kGroupComboId)), combo);
    // Doubling 1 << 30 would already exceed a 32-bit int, so the layout must limit sizes before it
    // calculates with them. No expectation follows; the call just has to return.
    converter.Resize(23, -5, 1 << 30);  // absurd sizes do not overflow
}

TEST_F(Converter, RowsAreDrawnInPurpleWhetherSelectedOrNot) {
    os::DcRecording rec;
    // The recorder attaches to device contexts created from now on, so it must be set before the
    // repaint and removed right after, or later drawing would be recorded too.
    os::SetRecorderForNewDcs(&rec);
    os::InvalidateRect(converter.Control(kInputListId), nullptr, true);
    os::UpdateWindow(converter.Control(kInputListId));
    os::SetRecorderForNewDcs(nullptr);
    std::vector<std::u16string> texts;
    std::vector<os::COLORREF> fills;
    for (const os::DcCall& c : rec.calls) {
        if (c.op == os::DcOp::TextOut) {
            texts.push_back(c.text);
            EXPECT_EQ(c.textColor, os::RGB(150, 0, 220));
            EXPECT_EQ(c.bkMode, os::TRANSPARENT);
            EXPECT_EQ(std::u16string(c.font.lfFaceName), u"MS Sans Serif");
            EXPECT_EQ(c.font.lfWeight, 500);
            // A negative height asks for the character height rather than that of the whole cell.
            EXPECT_LT(c.font.lfHeight, 0);
            EXPECT_EQ(c.points.front().x, 2);
            // The text has just been appended, so size() - 1 is its row: the third text must start
            // at 2 + 2 * kUnitRowHeight. This also requires the rows to be drawn from top to
            // bottom.
            EXPECT_EQ(c.points.front().y, 2 + kUnitRowHeight * static_cast<int>(texts.size() - 1));
        }
        // The height picks out the row fills and leaves out fills of other sizes, such as a whole
        // background.
        if (c.op == os::DcOp::FillRect && c.rect.Height() == kUnitRowHeight) fills.push_back(c.brush.lbColor);
    }
    ASSERT_GE(texts.size(), 9u);
    EXPECT_EQ(texts[0], u"Meter");
    EXPECT_EQ(texts[8], u"Yards");
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0], os::GetSysColor(os::COLOR_HIGHLIGHT)) << "row 0 is selected";
    EXPECT_EQ(fills[1], os::GetSysColor(os::COLOR_WINDOW));

    os::DRAWITEMSTRUCT focusOnly;
    focusOnly.CtlID = kInputListId;
    focusOnly.itemAction = os::ODA_FOCUS;
    focusOnly.hDC = os::CreateCompatibleDC(nullptr);
    rec.Clear();
    focusOnly.hDC->SetRecorder(&rec);
    converter.DrawInputUnitRow(focusOnly);
    focusOnly.itemAction = os::ODA_DRAWENTIRE;
    focusOnly.itemID = 77;  // past the rows: the fill alone
    converter.DrawOutputUnitRow(focusOnly);
    // Both calls draw into the same recording, so a single call in total proves two things: the
    // focus change added nothing, and the row past the end added its fill but no text.
    ASSERT_EQ(rec.calls.size(), 1u) << "a focus change alone draws nothing";
    EXPECT_EQ(rec.calls[0].op, os::DcOp::FillRect);
    os::DeleteDC(focusOnly.hDC);
}

TEST_F(Converter, InputUnitLabelIsWhiteOnOneBlueBrush) {
    os::HDC dc = os::CreateCompatibleDC(nullptr);
    // Sends the message a static control's parent gets before painting: the answer is the
    // background brush, and the text colours are set on the device context as a side effect.
    auto colour = [&](os::HWND control) {
        return os::SendMessage(converter.Frame().window, os::WM_CTLCOLORSTATIC, reinterpret_cast<os::WPARAM>(dc),
                               reinterpret_cast<os::LPARAM>(control));
    };
    const os::LRESULT brush = colour(converter.Control(kInputUnitLabelId));
    ASSERT_NE(brush, 0);
    EXPECT_EQ(colour(converter.Control(kInputUnitLabelId)), brush) << "one brush for the window's life";
    os::LOGBRUSH lb;
    os::GetObject(reinterpret_cast<os::HBRUSH>(brush), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, os::RGB(0, 0, 200));
    EXPECT_EQ(dc->GetTextColor(), os::RGB(255, 255, 255));
    EXPECT_EQ(dc->GetBkColor(), os::RGB(0, 0, 200));
    // Clears the white left by the first label; otherwise the check below could not tell whether
    // the second label set a colour.
    dc->SetTextColor(0);
    EXPECT_NE(colour(converter.Control(kOutputUnitLabelId)), brush);
    EXPECT_EQ(dc->GetTextColor(), os::COLORREF{0}) << "other labels keep the default colours";
    os::DeleteDC(dc);
}

TEST_F(Converter, InfoOpensTheSampleDialog) {
    // The dialog's OK button is its last item.
    int shown = 0;
    // The script must be in place before the click, since it is what answers the dialog once it
    // opens. The counter shows that the dialog really appeared.
    os::script::on(u"Test Dialog").run([&](os::HWND) { ++shown; }).click(os::quick::kFirstItemId + 20);
    os::headless::Click(converter.Control(kInfoButtonId), 5, 5);
    os::headless::PumpMessages();
    EXPECT_EQ(shown, 1);
    // The start text "1.00" is still there; any conversion would have rewritten it as "1.0".
    EXPECT_EQ(Output(), u"1.00") << "Info converts nothing";
}

}  // namespace
