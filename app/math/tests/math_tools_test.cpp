// The equation, curve-fit, integration and calculator tools: sampling, the
// refused division counts, answer lines from a fake bridge (failures, short
// answers, Windows-1252 text, the release of every answer), and the windows
// driven headless through their buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/headless.h"
#include "core/os.h"
#include "math/CCalculatorWndAF.h"
#include "math/CEqnToolWnd.h"
#include "math/MathToolsCore.h"
#include "math_test_support.h"
#include "ui/controls.h"
#include "ui/msgbox.h"
#include "ui/script.h"

namespace {

// Checks the sampling, answer-reading and calculator functions directly first, then the tool
// windows built on them. FakeBridge stands in for the math library: CallBridge sends it request
// lines, and the fill functions turn the lines that come back into CurveData. The ToolWindows
// fixture owns the host window, the CurveData that the tools write into and the list of callbacks
// they make. A window test gives its tool the storage and, where needed, a bridge, then calls
// Wire, and only then presses buttons or calls Update. An answer to a message box has to be
// scripted before the press that raises it.
constexpr const char* kDefaultPolynomial = "25x^5 - 35x^4 - 15x^3 + 40x^2 - 15x + 1";

// Coefficients run from the highest power down, so each pass multiplies the sum so far by x and
// adds the next one. At x = 0 only the last survives, giving 1, the middle curve's first value.
double Horner(double x) {
    double y = 0;
    for (double a : {25.0, -35.0, -15.0, 40.0, -15.0, 1.0}) y = y * x + a;
    return y;
}
// Same scheme with the coefficients and x made positive, so the terms cannot cancel. The result
// bounds how large the intermediate sums get, which is what rounding error scales with, even where
// the polynomial itself is near zero.
double HornerMagnitude(double x) {
    double y = 0;
    for (double a : {25.0, 35.0, 15.0, 40.0, 15.0, 1.0}) y = y * std::abs(x) + a;
    return y;
}

// One expression yields three curves, offset by -0.2, 0 and +0.2, and N divisions yield N + 1
// points because both ends of the range are sampled.
TEST(SampleExpression, DefaultPolynomialGivesThreeShiftedCurves) {
    CurveData curves;
    curves.curves.resize(5);  // another tool's curves are dropped
    ASSERT_TRUE(SampleExpression(curves, kDefaultPolynomial, 0.0, 5.0, 100));
    EXPECT_EQ(curves.curveCount, 3);
    EXPECT_EQ(curves.pointsPerCurve, (std::vector<int>{101, 101, 101}));
    ASSERT_EQ(curves.curves.size(), 3u);
    const double first[] = {0.8, 1.0, 1.2};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(curves.curves[k].size(), 101u);
        EXPECT_EQ(curves.curves[k][0], (ChartPoint{0.0, first[k], 0.0}));
        for (int l = 0; l <= 100; ++l) {
            const ChartPoint& p = curves.curves[k][l];
            ASSERT_EQ(p.size(), 3u);
            // Exact equality is deliberate: x has to come from the index times the step. A running
            // sum of 0.05 would gather rounding error and fail here.
            EXPECT_EQ(p[0], l * 0.05);
            // The allowed error grows with the size of the terms: at x = 5 the magnitude is
            // 102951, so the tolerance is about 1e-7, while at x = 0 it is 2e-12.
            EXPECT_NEAR(p[1], Horner(p[0]) - 0.2 + 0.2 * k, 1e-12 * (1 + HornerMagnitude(p[0])));
            EXPECT_EQ(p[2], 0.0);
        }
    }
}

TEST(SampleExpression, RangesCountsAndExpressionsThatDoNotCompile) {
    CurveData curves;
    // Two divisions of 0 to 3.14159 make a step of 1.570795, hence three points per curve.
    ASSERT_TRUE(SampleExpression(curves, "sin(x)", 0.0, 3.14159, 2));
    for (const ChartCurve& c : curves.curves) {
        ASSERT_EQ(c.size(), 3u);
        EXPECT_DOUBLE_EQ(c[0][0], 0.0);
        EXPECT_DOUBLE_EQ(c[1][0], 1.570795);
        EXPECT_DOUBLE_EQ(c[2][0], 3.14159);
    }
    ASSERT_TRUE(SampleExpression(curves, "x", 5.0, 0.0, 100));  // a negative step runs down
    ASSERT_TRUE(SampleExpression(curves, "x", 5.0, 0.0, 10));
    EXPECT_EQ(curves.curves[1].size(), 11u);
    EXPECT_DOUBLE_EQ(curves.curves[1][10][0], 0.0);
    // The step is (0 - 5) / 10 = -0.5, so sample 4 lies at 5 - 4 * 0.5 = 3. Curve 1 is the one
    // without an offset, so y equals x there.
    EXPECT_DOUBLE_EQ(curves.curves[1][4][1], 3.0);
    EXPECT_EQ(curves.pointsPerCurve, (std::vector<int>{11, 11, 11}));

    // Text that cannot be evaluated is not a refusal: the call still returns true and lays out the
    // x values, and only the y values become NaN. Callers therefore cannot use the return value to
    // detect a bad expression.
    for (const char* text : {"pi", " ", "", "x +", "a*x"}) {
        ASSERT_TRUE(SampleExpression(curves, text, 0.0, 1.0, 4));
        for (const ChartCurve& c : curves.curves)
            for (const ChartPoint& p : c) EXPECT_TRUE(std::isnan(p[1])) << text;
        EXPECT_DOUBLE_EQ(curves.curves[2][4][0], 1.0);
    }

    // Refused counts keep the curves as they were.
    ASSERT_TRUE(SampleExpression(curves, "x", 0.0, 1.0, 4));
    const CurveData before = curves;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    // At the highest int, computing n + 1 points would overflow, so the bound must be tested
    // before any such sum.
    for (int n : {0, -1, -2147483647 - 1, kMaxDivisions + 1, 2147483647}) {
        EXPECT_FALSE(SampleExpression(curves, "x", 0.0, 1.0, n)) << n;
        EXPECT_EQ(curves.curves, before.curves);
        EXPECT_EQ(curves.pointsPerCurve, before.pointsPerCurve);
    }
    // The limit itself is still accepted; the refusals start one above it.
    EXPECT_TRUE(SampleExpression(curves, "x", 0.0, 1.0, kMaxDivisions));
    EXPECT_EQ(curves.curves[0].size(), static_cast<std::size_t>(kMaxDivisions) + 1);
}

// A gap is a point whose y is not finite. It may be a sample that fell on the pole or an extra
// point put between two samples, and the cases below keep these apart through `added`.
TEST(SampleExpression, APoleBreaksTheCurveAndNothingElseDoes) {
    struct Case {
        const char* expression;
        double xMin, xMax;
        int divisions;
        std::vector<double> poles;  // where the curve has no value
        std::size_t added;          // points put between samples
    };
    // With 100 divisions of -1 to 1, sample 50 lands on 0, so nothing is added. With 99, the pole
    // falls halfway between samples 49 and 50 and one point is added. The last four cases guard
    // against false gaps at spikes, finite jumps and ordinary zero crossings.
    const Case cases[] = {
        {"1/x", -1, 1, 100, {0}, 0},  // a sample on the pole
        {"1/x", -1, 1, 99, {0}, 1},   // the pole between two samples
        {"tan(x)", 0, 6, 100, {1.5707963267948966, 4.71238898038469}, 2},
        {"1/(x-0.3)+2", -1, 1, 64, {0.3}, 1},
        {"1/x^2", -1, 1, 99, {}, 0},   // no change of sign: the spike is drawn
        {"sgn(x)", -1, 1, 99, {}, 0},  // a finite jump is drawn
        {"sin(20x)", 0, 10, 1000, {}, 0},
        {"x^3-x", -2, 2, 99, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " N=" + std::to_string(c.divisions));
        CurveData curves;
        ASSERT_TRUE(SampleExpression(curves, c.expression, c.xMin, c.xMax, c.divisions));
        // Used as the tolerance for a gap's position: a point put between the two samples around a
        // pole is less than one step away from it.
        const double step = (c.xMax - c.xMin) / c.divisions;
        for (const ChartCurve& curve : curves.curves) {
            std::vector<double> gaps;
            for (const ChartPoint& p : curve)
                if (!std::isfinite(p[1])) gaps.push_back(p[0]);
            // Has to be fatal, because the loop below indexes `poles` by the gaps found.
            ASSERT_EQ(gaps.size(), c.poles.size());
            for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], c.poles[i], step);
            // Every sample is kept, in order.
            EXPECT_EQ(curve.size(), static_cast<std::size_t>(c.divisions) + 1 + c.added);
            // Strictly less, so an added point may not share its x with either neighbour.
            for (std::size_t l = 1; l < curve.size(); ++l) EXPECT_LT(curve[l - 1][0], curve[l][0]);
        }
        EXPECT_EQ(curves.pointsPerCurve[0], static_cast<int>(curves.curves[0].size()));
    }
}

// The expressions are evaluated with x fixed at 2.2: abs(2 * 2.2 - 1) is 3.4. In the expected
// texts at most four decimals appear and at least one is kept, so 5 reads 5.0 and 1/3 reads
// 0.3333; very large and very small values take an exponent.
TEST(Calculator, ValuesAtXEquals2Point2AndTheirTexts) {
    const struct {
        const char* expression;
        const char16_t* text;
    } cases[] = {
        {"abs((2 * x)  - 1)", u"3.4"},
        {"x", u"2.2"},
        {"2+3", u"5.0"},
        {"1/3", u"0.3333"},
        {"2.25", u"2.25"},
        {"2^1000", u"1.0715e+301"},
        {"x^-30", u"5.3373e-11"},
        {"-(2^40)", u"-1.0995e+12"},
        {"sqrt(-1)", u"nan"},  // as the converter shows a non-number, not printf's "-nan"
        {"1/0", u"inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalculatorResultText(EvaluateExpression(c.expression)), c.text) << c.expression;
    EXPECT_TRUE(std::isnan(EvaluateExpression("pi")));
    // EvaluateExpression reports both an unknown name and an undefined result as NaN. Calculate
    // tells them apart: its error text is filled only when the expression could not be evaluated.
    for (const char* unknown : {"a", "a = 2; a * x", "2 +"}) EXPECT_FALSE(Calculate(unknown).error.empty()) << unknown;
    EXPECT_TRUE(Calculate("sqrt(-1)").error.empty()) << "a value of NaN is a value";
    EXPECT_TRUE(std::isinf(EvaluateExpression("1/0")));
}

TEST(AnswerLines, NumbersAndCodePage) {
    // The number at the start counts and what follows is ignored, so a unit does no harm. Text
    // that does not start with a number reads as 0, which is why unanswered "Empty" lines become
    // zeros in the curves.
    EXPECT_EQ(ParseAnswerNumber("2.5e2 m"), 250.0);
    EXPECT_EQ(ParseAnswerNumber("abc"), 0.0);
    EXPECT_EQ(ParseAnswerNumber("Empty"), 0.0);
    EXPECT_EQ(ParseAnswerNumber("  -3.5"), -3.5);
    EXPECT_EQ(Cp1252ToUtf8("x = 2\xB0 \x80"), "x = 2\u00B0 \u20AC");
    // The last character has no place in Windows-1252 and becomes a question mark, so this
    // direction can lose text.
    EXPECT_EQ(Utf8ToCp1252("x = 2\u00B0 \u20AC \u4E2D"), "x = 2\xB0 \x80 ?");
}

// Answers from a table of lines, or throws; records what it was sent and
// which answers were released.
class FakeBridge final : public MathBridge {
public:
    // Must be set before Run is called; an empty std::function throws when invoked.
    std::function<std::vector<std::string>(const std::vector<std::string>&)> answer;
    std::vector<MathBridge::Operation> operations;
    std::vector<std::string> lastRequest;
    // Arrays handed out and not yet released. A test that ends with this empty has shown that no
    // answer leaked.
    std::set<const char**> live;
    int released = 0;

    const char** Run(Operation operation, char** data, int n) override {
        operations.push_back(operation);
        // Copies the request before NewAnswer points the same slots at the answer lines;
        // afterwards the sent text can no longer be read from `data`.
        lastRequest.assign(data, data + n);
        // If `answer` throws, this line is left before an array exists, so there is nothing to
        // release and `live` stays unchanged.
        const char** array = mathtest::NewAnswer(answer(lastRequest), data, n);
        live.insert(array);
        return array;
    }
    int LineCount(const char* const* lines) override { return mathtest::AnswerCount(lines); }
    void Release(const char** lines) override {
        if (!lines) return;
        // A failed ASSERT returns from Release at once, so an array that is not in `live` is never
        // deleted a second time.
        ASSERT_EQ(live.erase(lines), 1u) << "released twice or never answered";
        mathtest::DeleteAnswer(lines);
        ++released;
    }
};

std::vector<std::string> FitAnswer(std::size_t count) {
    std::vector<std::string> lines(count);
    lines[0] = "a*x^2";
    lines[1] = "a=1; b=0";
    for (int i = 0; i <= 20; ++i) {
        lines[40 + i] = std::to_string(i);
        lines[70 + i] = std::to_string(i * i);
    }
    for (std::size_t j = 100; j < count && j < 1101; ++j) lines[j] = std::to_string(j - 100);
    for (std::size_t j = 1200; j < count && j < 2201; ++j) lines[j] = "7.5";
    return lines;
}

TEST(CallBridge, CopiesSlotsReleasesAnswersAndCatchesFailures) {
    FakeBridge fake;
    fake.answer = [](const std::vector<std::string>&) { return std::vector<std::string>{"one \xE9", "two"}; };
    BridgeAnswer a = CallBridge(fake, MathBridge::Operation::SolveSystem, {"x", "y", "z"});
    EXPECT_TRUE(a.ok());
    EXPECT_EQ(a.lines, (std::vector<std::string>{"one \u00E9", "two", "z"}));
    // Two lines came back for three slots, so the third keeps its request text "z" and `answered`
    // is what marks it as not being an answer.
    EXPECT_EQ(a.answered, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(fake.released, 1);
    EXPECT_TRUE(fake.live.empty());

    // More answer lines than slots: the bridge's bound keeps them out.
    fake.answer = [](const std::vector<std::string>&) { return std::vector<std::string>(9, "long"); };
    a = CallBridge(fake, MathBridge::Operation::SolveSystem, {"x", "y"});
    EXPECT_EQ(a.lines, (std::vector<std::string>{"long", "long"}));
    EXPECT_EQ(fake.released, 2);

    // Requests go out as Windows-1252, cut to 127 bytes.
    fake.answer = [](const std::vector<std::string>&) { return std::vector<std::string>{}; };
    a = CallBridge(fake, MathBridge::Operation::FormulaToLatex, {"2\u00B0", std::string(300, 'a')});
    EXPECT_EQ(fake.lastRequest, (std::vector<std::string>{"2\xB0", std::string(127, 'a')}));
    EXPECT_EQ(a.lines[0], "2\u00B0");

    fake.answer = [](const std::vector<std::string>&) -> std::vector<std::string> {
        throw std::runtime_error("the managed library is missing");
    };
    // The exception does not leave CallBridge: its message becomes `error`, and the request lines
    // are returned unchanged.
    a = CallBridge(fake, MathBridge::Operation::CurveFit, {"Empty"});
    EXPECT_FALSE(a.ok());
    EXPECT_EQ(a.error, "the managed library is missing");
    EXPECT_EQ(a.lines, (std::vector<std::string>{"Empty"}));
    EXPECT_TRUE(fake.live.empty());
}

TEST(FitCurves, ReadFixedLinesAndZeroWhatIsMissing) {
    CurveData curves;
    FillFitCurves(curves, FitAnswer(2300));
    EXPECT_EQ(curves.curveCount, 2);
    EXPECT_EQ(curves.pointsPerCurve, (std::vector<int>{21, 1001}));
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(curves.curves[0][i], (ChartPoint{1.0 * i, 1.0 * i * i, 0.0}));
    EXPECT_EQ(curves.curves[1][1000], (ChartPoint{1000.0, 7.5, 0.0}));

    std::vector<std::string> short100 = FitAnswer(100);
    // Only the long curve's lines are missing here. Its 1001 points must still exist, all zero,
    // while the 21 fitted points stay intact.
    short100.resize(2300, "Empty");
    FillFitCurves(curves, short100);
    for (const ChartPoint& p : curves.curves[1]) EXPECT_EQ(p, (ChartPoint{0.0, 0.0, 0.0}));
    EXPECT_EQ(curves.curves[0][20], (ChartPoint{20.0, 400.0, 0.0}));

    // Reads just the long curve from the same layout and replaces the two curves left by the fit,
    // so point 3 is (3, 7.5).
    FillIntegrationCurves(curves, FitAnswer(2300));
    EXPECT_EQ(curves.curveCount, 1);
    ASSERT_EQ(curves.curves.size(), 1u);
    EXPECT_EQ(curves.curves[0][3], (ChartPoint{3.0, 7.5, 0.0}));
}

// A tools pane of one tool window, headless.
class ToolWindows : public ::testing::Test {
protected:
    void SetUp() override {
        pane = mathtest::CreateHost(u"MathToolsHost");
        ASSERT_TRUE(pane);
    }
    void TearDown() override { os::DestroyWindow(pane); }
    template <class Tool>
    void Wire(Tool& tool) {
        // The callback captures the fixture, which outlives the tools because they are locals of
        // the test body. It is set before Create so that calls made from then on are recorded.
        tool.Reporter() = [this](int index, int kind) {
            calls.emplace_back(index, kind);
            return 0;
        };
        ASSERT_TRUE(tool.Create(nullptr, pane, 23, kWidth, kHeight));
        tool.SetTitle();
    }
    void Press(os::HWND window, os::HWND button) {
        // SendMessage returns after the window has handled the click, so results can be checked on
        // the next line. The command carries the button's id, which is how two buttons with one id
        // lead to the same action.
        os::SendMessage(window, os::WM_COMMAND, os::MAKEWPARAM(os::GetDlgCtrlID(button), os::BN_CLICKED),
                        reinterpret_cast<os::LPARAM>(button));
    }
    // Answers the next box of this caption and keeps its text.
    void Answer(const char16_t* caption, std::u16string* text) {
        // Only registers the reply; `text` is written later, when the box opens, so the string
        // must still be alive then.
        os::script::on(caption)
            .run([text](os::HWND box) { *text = os::GetWindowTextString(os::GetDlgItem(box, os::kMessageBoxText)); })
            .click(os::IDOK);
    }

    static constexpr int kWidth = 460;
    static constexpr int kHeight = 320;
    os::headless::Session session;
    os::HWND pane = nullptr;
    CurveData curves;
    std::vector<std::pair<int, int>> calls;
};

TEST_F(ToolWindows, GraphToolPlotsItsDefaultsAndCallsBack) {
    CEqnGraphWndAF tool;
    tool.SetCurveStorage(&curves);
    Wire(tool);
    EXPECT_EQ(std::u16string(tool.Frame().title), u"EQUATION GRAPH");
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kEqnExpressionEditId)), u"25x^5 - 35x^4 - 15x^3 + 40x^2 - 15x + 1");
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kEqnConstantsEditId)), u" ");
    EXPECT_EQ(os::SendMessage(tool.Control(122), os::LB_GETCOUNT, 0, 0), 0) << "the Output list stays empty";
    // Plot and Add share 104: both plot and call back with (4, 11).
    Press(tool.Frame().window, tool.ControlAt(18));
    Press(tool.Frame().window, tool.ControlAt(19));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, 11}, {4, 11}}));
    ASSERT_EQ(curves.curves.size(), 3u);
    EXPECT_EQ(curves.curves[2][0], (ChartPoint{0.0, 1.2, 0.0}));
    EXPECT_EQ(curves.curves[0].size(), 101u);

    os::SetWindowText(tool.Control(kEqnDivisionsEditId), u"10");
    // Update reads the edits and plots without any button, and reports the same pair as a press.
    EXPECT_TRUE(tool.Update(4));
    EXPECT_EQ(curves.curves[1].size(), 11u);
    EXPECT_EQ(calls.back(), std::make_pair(4, 11));

    // N 0, N beyond the limit (1e9 is not 1) and a fraction: the box, the
    // curves kept, the callback still made.
    for (const char16_t* n : {u"0", u"-3", u"abc", u"100001", u"1e9", u"2.5"}) {
        os::SetWindowText(tool.Control(kEqnDivisionsEditId), n);
        std::u16string text;
        Answer(u"#Div", &text);
        Press(tool.Frame().window, tool.ControlAt(18));
        EXPECT_NE(text.find(u"from 1 to 100000"), std::u16string::npos);
        // Still 11 points from the earlier N of 10, so none of the refused counts reached the
        // curves.
        EXPECT_EQ(curves.curves[1].size(), 11u);
    }
    // A range edit without a number: its box, the curves kept, the callback made.
    os::SetWindowText(tool.Control(kEqnDivisionsEditId), u"10");
    // The whole edit has to be a number, unlike in ParseAnswerNumber: "2 m" is refused here. 1e999
    // is refused too, being beyond the range of a double.
    for (const auto& [edit, text] : {std::pair{kEqnMinEditId, u"abc"}, std::pair{kEqnMaxEditId, u""},
                                     std::pair{kEqnMinEditId, u"2 m"}, std::pair{kEqnMaxEditId, u"1e999"}}) {
        // Both edits are made valid first, so each pass has exactly one bad value and the box can
        // only be due to that one.
        os::SetWindowText(tool.Control(kEqnMinEditId), u"-1");
        os::SetWindowText(tool.Control(kEqnMaxEditId), u"1");
        os::SetWindowText(tool.Control(edit), text);
        std::u16string box;
        Answer(u"X-Min, X-Max", &box);
        calls.clear();
        Press(tool.Frame().window, tool.ControlAt(18));
        EXPECT_EQ(box, u"X-Min and X-Max must each be a number.");
        EXPECT_EQ(curves.curves[1].size(), 11u);
        // The first x is still 0 from the default range, not -1, which shows that the valid half
        // of the range was not applied on its own.
        EXPECT_DOUBLE_EQ(curves.curves[1][0][0], 0.0);
        EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, 11}}));
    }
    // Spaces around the number and an exponent are accepted in the range edits.
    os::SetWindowText(tool.Control(kEqnMinEditId), u" -1.5 ");
    os::SetWindowText(tool.Control(kEqnMaxEditId), u"1e0");
    Press(tool.Frame().window, tool.ControlAt(18));
    EXPECT_DOUBLE_EQ(curves.curves[1][0][0], -1.5);
    EXPECT_DOUBLE_EQ(curves.curves[1][10][0], 1.0);
    // Nothing scripted may be left over, which proves that every expected box really opened.
    EXPECT_TRUE(os::script::Unused().empty());

    tool.Resize(23, 500, 360);
    os::Rect r{};
    os::GetWindowRect(tool.Control(kEqnDivisionsEditId), &r);
    EXPECT_EQ(r.bottom - r.top, 20);
}

TEST_F(ToolWindows, ContourAndSurfaceToolsCallBackOnlyFromUpdate) {
    CEqnContourWndAF contour;
    CEqnSurfaceWndAF surface;
    contour.SetCurveStorage(&curves);
    surface.SetCurveStorage(&curves);
    Wire(contour);
    Wire(surface);
    Press(contour.Frame().window, contour.ControlAt(18));
    Press(surface.Frame().window, surface.ControlAt(19));
    // The presses did plot, as the 101 points below show, but unlike the graph tool these two
    // report nothing for a press.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(curves.curves[0].size(), 101u);
    EXPECT_TRUE(contour.Update(5));
    EXPECT_TRUE(surface.Update(6));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{5, 31}, {6, 51}}));
    EXPECT_EQ(std::u16string(surface.Frame().title), u"EQUATION SURFACE");
}

TEST_F(ToolWindows, CurveFitAndIntegrationShowTheAnswer) {
    // Declared before the tools so that it is destroyed after them; they are given its address.
    FakeBridge fake;
    fake.answer = [](const std::vector<std::string>& request) {
        EXPECT_EQ(request, std::vector<std::string>(kCurveRequestLines, "Empty"));
        std::vector<std::string> lines = FitAnswer(2201);
        lines[1] = "a=2.5 \xB5m";  // Windows-1252, not UTF-8
        return lines;
    };
    CCurveFitWndAF fit;
    CFuncIntegrateWndAF integration;
    fit.SetCurveStorage(&curves);
    integration.SetCurveStorage(&curves);
    fit.SetBridge(&fake);
    integration.SetBridge(&fake);
    Wire(fit);
    Wire(integration);

    Press(fit.Frame().window, fit.ControlAt(18));
    EXPECT_EQ(calls.back(), std::make_pair(10, 11));
    EXPECT_EQ(fit.LineCount(), 2300);
    ASSERT_EQ(fit.ResponseLines().size(), 2300u);
    // Slot 2299 got no answer line, so it still holds the request text.
    EXPECT_EQ(fit.ResponseLines()[2299], "Empty");
    EXPECT_EQ(curves.curves[0][5], (ChartPoint{5.0, 25.0, 0.0}));
    EXPECT_EQ(os::GetWindowTextString(fit.Control(kEqnExpressionEditId)), u"a*x^2");
    EXPECT_EQ(os::GetWindowTextString(fit.Control(kEqnConstantsEditId)), u"a=2.5 \u00B5m");

    EXPECT_TRUE(integration.Update(11));
    EXPECT_EQ(calls.back(), std::make_pair(11, 11));
    EXPECT_EQ(curves.curveCount, 1);
    EXPECT_EQ(os::GetWindowTextString(integration.Control(kEqnConstantsEditId)), u"a*x^2");
    EXPECT_EQ(fake.released, 2);
    EXPECT_TRUE(fake.live.empty());

    // A throwing bridge: one box, the curves and edits kept.
    fake.answer = [](const std::vector<std::string>&) -> std::vector<std::string> {
        throw std::runtime_error("no math library");
    };
    std::u16string text;
    Answer(u"Math Tools", &text);
    // Update returns true even though the bridge threw; the box is the only sign of the failure.
    EXPECT_TRUE(fit.Update(10));
    EXPECT_NE(text.find(u"no math library"), std::u16string::npos);
    // The count of 1 is from the integration; a fit that had gone through would have made it 2.
    EXPECT_EQ(curves.curveCount, 1);
    EXPECT_EQ(os::GetWindowTextString(fit.Control(kEqnConstantsEditId)), u"a=2.5 \u00B5m");
}

TEST_F(ToolWindows, CalculatorOverwritesTheResultOnEveryPress) {
    CCalculatorWndAF tool;
    Wire(tool);
    EXPECT_EQ(std::u16string(tool.Frame().title), u"CALCULATOR");
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kCalcResultEditId)), u" ");
    const os::HWND calculate = tool.Control(kCalcCalculateButtonId);
    // Text typed into the result edit must not survive or be added to, so it is filled with
    // something else before each press.
    os::SetWindowText(tool.Control(kCalcResultEditId), u"typed");
    Press(tool.Frame().window, calculate);
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kCalcResultEditId)), u"3.4");
    os::SetWindowText(tool.Control(kCalcExpressionEditId), u"1/3");
    os::SetWindowText(tool.Control(kCalcResultEditId), u"more");
    Press(tool.Frame().window, calculate);
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kCalcResultEditId)), u"0.3333");
    // A name the calculator does not know is told, and no number is shown.
    std::u16string told;
    os::script::on(u"Calculator")
        .run([&told](os::HWND box) { told = os::GetWindowTextString(os::GetDlgItem(box, os::kMessageBoxText)); })
        .click(os::IDOK);
    os::SetWindowText(tool.Control(kCalcExpressionEditId), u"a * x");
    Press(tool.Frame().window, calculate);
    EXPECT_NE(told.find(u"cannot be evaluated"), std::u16string::npos);
    EXPECT_NE(told.find(u"a * x"), std::u16string::npos) << std::string(told.begin(), told.end());
    // The old 0.3333 is cleared as well, so it cannot be mistaken for the value of the refused
    // expression.
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kCalcResultEditId)), u"");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
