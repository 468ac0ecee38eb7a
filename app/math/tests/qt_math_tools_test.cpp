// The math tool windows under the Qt back-end (QT_QPA_PLATFORM=offscreen),
// each in a host window as the tools pane creates it, run, grabbed and saved
// in the test build folder (math-*.png) for people to look at. Answers come
// from a fake bridge holding what the math library answers.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/os.h"
#include "gdi/gdi.h"
#include "graphics/samples/TextBanner.h"
#include "graphics/window/BitmapUtilities.h"
#include "math/CCalculatorWndAF.h"
#include "math/CDesInfoWndAF.h"
#include "math/CEqnToolWnd.h"
#include "math/CNonLinSolverWndAF.h"
#include "math/MathToolsCore.h"
#include "math/PolynomialSolverCore.h"
#include "math/ToolMessages.h"
#include "math_test_support.h"
#include "testing/qt_test.h"
#include "ui/controls.h"

namespace {

using mathtest::CountColour;

// A window's client rectangle in the host's picture (the picture is the
// host's client area).
QRect PlaceIn(os::HWND host, os::HWND window) {
    os::Rect r;
    os::GetClientRect(window, &r);
    os::Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    os::MapWindowPoints(window, host, corners, 2);
    return QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x - 1, corners[1].y - 1));
}

// The smallest rectangle holding every pixel of `area` that passes `test`;
// empty when none does.
template <class Test>
QRect BoxOf(const QImage& image, QRect area, Test test) {
    QRect box;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}
QRect BoxOf(const QImage& image, QRect area, os::COLORREF colour) {
    return BoxOf(image, area, [colour](const QColor& c) {
        return c.red() == int(os::GetRValue(colour)) && c.green() == int(os::GetGValue(colour)) &&
               c.blue() == int(os::GetBValue(colour));
    });
}
bool Reddish(const QColor& c) { return c.red() > 140 && c.blue() < 90 && c.red() > c.green() + 40; }

// The rows holding pixels of that colour, as runs of rows (first, last).
std::vector<std::pair<int, int>> LineBands(const QImage& image, os::COLORREF colour) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < image.height(); ++y) {
        if (BoxOf(image, QRect(0, y, image.width(), 1), colour).isEmpty()) continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    return bands;
}

// The prompt label stands on its blue background from edge to edge, and no
// other pixel of the picture has that blue.
void ExpectPromptLabel(const QImage& picture, os::HWND host, os::HWND label) {
    const QRect place = PlaceIn(host, label);
    ASSERT_FALSE(place.isEmpty());
    // The edit below covers the label's last two rows.
    const QRect blueBox = BoxOf(picture, picture.rect(), os::RGB(0, 0, 200));
    EXPECT_EQ(blueBox, place.adjusted(0, 0, 0, -2)) << "the prompt label's background";
    const int blue = CountColour(picture, os::RGB(0, 0, 200), place.top(), place.bottom() + 1);
    EXPECT_GT(blue, place.width() * place.height() * 7 / 10) << "the text covers less than a third";
}

// The title stands centred in the tool's caption band (24 rows at the top
// of its client area), in the tools' title blue.
void ExpectCentredTitle(const QImage& picture, const QRect& client) {
    const QRect band(client.left(), client.top(), client.width(), 24);
    const QRect title = BoxOf(picture, band, os::RGB(0, 0, 205));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_NEAR(title.center().x(), band.center().x(), 2);
    EXPECT_NEAR(title.center().y(), band.center().y(), 2);
    EXPECT_GE(title.height(), 9) << "capitals of a 16-pixel font";
    EXPECT_LE(title.height(), 16);
}

class AnswerBridge final : public MathBridge {
public:
    std::vector<std::string> latex{
        "$\\frac{A \\cdot x^{2}}{(m - 1)!} + \\frac{B \\cdot e^{\\sin(y + 1)}}{n!} + C \\cdot \\log_{n + m}(z^{2}) "
        "\\cdot 7$",
        "$\\frac{A \\cdot x^{2}}{(m - 1)!} \\cdot 5$"};
    std::vector<std::string> system{"x = 0.683551",          "y = 0.388320",  "z = 0.618034",
                                    "x^2+y^2+z^2-1 = 1e-16", "x^2+y^2-z = 0", "-x+2*y^2+z^2 = 0"};
    const char** Run(Operation operation, char** data, int n) override {
        return mathtest::NewAnswer(operation == Operation::FormulaToLatex ? latex : system, data, n);
    }
    int LineCount(const char* const* lines) override { return mathtest::AnswerCount(lines); }
    void Release(const char** lines) override { mathtest::DeleteAnswer(lines); }
};

class QtMathTools : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(os::Initialize(os::BackendKind::Qt)); }
    void TearDown() override {
        if (host) os::DestroyWindow(host);
        os::Shutdown();
    }
    QImage Grab(const char16_t* title, const char* file) {
        os::testing::Pump(200);
        const QImage picture = os::testing::GrabTopLevel(QString::fromUtf16(title));
        EXPECT_FALSE(picture.isNull());
        picture.save(QStringLiteral(FERRO_MATH_SCREENSHOT_DIR "/") + QString::fromLatin1(file));
        return picture;
    }
    os::HWND host = nullptr;
};

TEST_F(QtMathTools, EquationGraphWindow) {
    host = os::testing::CreateHostWindow(u"Equation graph", 40, 40, 460, 320);
    ASSERT_TRUE(host);
    CurveData curves;
    CEqnGraphWndAF tool;
    tool.SetCurveStorage(&curves);
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 460, 320));
    tool.SetTitle();
    tool.Update(kEqnGraphToolIndex);
    const QImage picture = Grab(u"Equation graph", "math-equation-graph.png");
    ExpectCentredTitle(picture, PlaceIn(host, tool.Frame().window));
    ExpectPromptLabel(picture, host, tool.Control(kToolPromptLabelId));
    // The start expression 25x^5 - 35x^4 - 15x^3 + 40x^2 - 15x + 1 sampled
    // from 0 to 5 in 100 steps: f(0) = f(1) = 1, f(2) = 800 - 560 - 120 +
    // 160 - 30 + 1 = 251, f(5) = 78125 - 21875 - 1875 + 1000 - 75 + 1 = 55301;
    // three curves, 0.2 below, on and 0.2 above it.
    ASSERT_EQ(curves.curves.size(), 3u);
    const std::pair<int, double> samples[] = {{0, 1}, {20, 1}, {40, 251}, {100, 55301}};
    for (int c = 0; c < 3; ++c) {
        const ChartCurve& curve = curves.curves[c];
        ASSERT_EQ(curve.size(), 101u);
        for (auto [i, y] : samples) {
            EXPECT_NEAR(curve[i][0], i * 0.05, 1e-12) << "sample " << i;
            EXPECT_NEAR(curve[i][1], y + (c - 1) * 0.2, 1e-9) << "curve " << c << ", sample " << i;
        }
    }
}

TEST_F(QtMathTools, CurveFitWindowWithItsSlogan) {
    host = os::testing::CreateHostWindow(u"Curve fitting", 40, 40, 460, 320);
    ASSERT_TRUE(host);
    CurveData curves;
    AnswerBridge bridge;
    CCurveFitWndAF tool;
    tool.SetCurveStorage(&curves);
    tool.SetBridge(&bridge);
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 460, 320));
    tool.SetTitle();
    const QImage picture = Grab(u"Curve fitting", "math-curve-fitting.png");
    // The slogan stands left in the caption band, 4 pixels in, within its
    // 156-pixel room, centred on the band's height; the title keeps the middle.
    const QRect client = PlaceIn(host, tool.Frame().window);
    const QRect slogan = BoxOf(picture, QRect(client.left(), client.top(), client.width(), 24), os::RGB(0, 102, 204));
    ASSERT_FALSE(slogan.isEmpty());
    EXPECT_GE(slogan.left(), client.left() + 4);
    EXPECT_LE(slogan.left(), client.left() + 6);
    EXPECT_LE(slogan.right(), client.left() + 160);
    EXPECT_GT(slogan.width(), 100) << "the whole slogan";
    EXPECT_NEAR(slogan.center().y(), client.top() + 12, 2);
    ExpectCentredTitle(picture, client);
}

TEST_F(QtMathTools, CalculatorWindowAfterAPress) {
    host = os::testing::CreateHostWindow(u"Calculator", 40, 40, 560, 260);
    ASSERT_TRUE(host);
    CCalculatorWndAF tool;
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 560, 260));
    tool.SetTitle();
    tool.OnCalculate();
    const QImage picture = Grab(u"Calculator", "math-calculator.png");
    EXPECT_EQ(os::GetWindowTextString(tool.Control(kCalcResultEditId)), u"3.4");
    ExpectPromptLabel(picture, host, tool.Control(kToolPromptLabelId));
    ExpectCentredTitle(picture, PlaceIn(host, tool.Frame().window));
}

TEST_F(QtMathTools, NonLinearSolverShowsTheTypesetBanner) {
    host = os::testing::CreateHostWindow(u"Non-linear solver", 40, 40, 560, 360);
    ASSERT_TRUE(host);
    AnswerBridge bridge;
    CNonLinSolverWndAF tool;
    tool.SetBridge(&bridge);
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 560, 360));
    tool.SetTitle();
    const QImage before = Grab(u"Non-linear solver", "math-nonlinear-solver-start.png");
    // The list's first row, 44 pixels high; the system's three lines below it.
    const QRect list = PlaceIn(host, tool.Control(kPolyDisplayListId));
    const QRect firstRow(list.left(), list.top(), list.width(), 44);
    const os::COLORREF glass = os::RGB(214, 218, 224), lines = os::RGB(150, 0, 220);
    const QRect bulb = BoxOf(before, before.rect(), glass);
    ASSERT_FALSE(bulb.isEmpty()) << "the switched-off bulb's glass";
    EXPECT_TRUE(firstRow.contains(bulb)) << "at the row's left";
    EXPECT_LT(bulb.left(), firstRow.left() + 20);
    EXPECT_EQ(LineBands(before, lines).size(), 3u) << "the system's variables and equations";
    tool.Update(kNonLinSolverToolIndex);
    const QImage picture = Grab(u"Non-linear solver", "math-nonlinear-solver.png");
    const QRect formula = BoxOf(picture, list, Reddish);
    ASSERT_FALSE(formula.isEmpty());
    EXPECT_TRUE(firstRow.contains(formula)) << "the typeset formula stands in the first row";
    EXPECT_GT(formula.width(), 300) << "the whole sum";
    EXPECT_TRUE(BoxOf(picture, firstRow, glass).isEmpty()) << "in place of the bulb";
    // The answers' three lines: below the formula, inside the list.
    const std::vector<std::pair<int, int>> bands = LineBands(picture, lines);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_GT(bands[0].first, firstRow.bottom());
    EXPECT_LT(bands[2].second, list.bottom());
    EXPECT_EQ(LineBands(before, lines), bands) << "the same rows before and after the answer";
}

TEST_F(QtMathTools, DesignInformationShowsItsFormulasWholeAtTheProgramsSize) {
    // The design input's five formulas as the shell hands them over (the
    // left 400 pixels of the banner, all its height), in the tools pane's
    // window at the program's default size and lower: nothing is cut.
    BannerItemList list;
    list.count = 5;
    list.background = 0xFFF8F0;
    for (const char* formula :
         {"$\\overline{x} = \\frac{1}{n} \\sum_{i=1}^n x_i$", "$\\cos \\phi = \\frac{x}{\\sqrt{x^2 + y^2}}$",
          "$\\lim_{x \\to \\infty} (1 + \\frac{1}{x})^x = e$",
          "$\\int \\frac{dx}{\\sqrt{1+x^2}} = {\\rm arsinh} x + C$",
          "$\\overline{P_1P_2} = \\sqrt{(x_2-x_1)^2 + (y_2-y_1)^2}$"})
        list.items.push_back({formula, 0x649600, 40, 25, 60 + 180.0 * list.items.size()});
    const os::HBITMAP banner = RenderBannerBitmap("Dummy String", &list);
    ASSERT_TRUE(banner);
    const int height = os::GetBitmapSurface(banner)->Height();
    EXPECT_GT(height, 280) << "the page grew below the fifth formula";
    host = os::testing::CreateHostWindow(u"Design information", 40, 40, 600, 320);
    ASSERT_TRUE(host);
    CDesInfoWndAF tool;
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 585, 292));
    tool.SetTitle();
    tool.SetPicture(CopyBitmapRect(os::Rect{0, 0, 400, height}, banner), 400, height);
    os::DeleteObject(banner);
    for (const int toolHeight : {292, 240}) {
        tool.Resize(0, 585, toolHeight);
        for (const std::string& cut : os::testing::CutTexts(tool.Frame().window))
            ADD_FAILURE() << toolHeight << ": " << cut;
    }
}

TEST_F(QtMathTools, DesignInformationShowsItsPicture) {
    host = os::testing::CreateHostWindow(u"Design information", 40, 40, 480, 360);
    ASSERT_TRUE(host);
    CDesInfoWndAF tool;
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 480, 360));
    tool.SetTitle();
    tool.SetPicture(RenderTextBannerBitmap("$\\frac{M}{W} \\le f_{y}$"));
    ASSERT_TRUE(tool.Picture());
    os::InvalidateRect(tool.Frame().window, nullptr, false);
    const QImage picture = Grab(u"Design information", "math-design-information.png");
    // The picture stands unscaled 20 pixels in and 32 down in the client
    // area, pixel for pixel, within its room of 400 x 280.
    const auto banner = os::GetBitmapSurface(tool.Picture());
    ASSERT_TRUE(banner);
    const QRect client = PlaceIn(host, tool.Frame().window);
    const int width = std::min(banner->Width(), 400), height = std::min(banner->Height(), 280);
    ASSERT_GT(width * height, 100 * 30);
    int differ = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differ += (picture.pixel(client.left() + 20 + x, client.top() + 32 + y) & 0xFFFFFF) !=
                      (banner->Get(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
    EXPECT_FALSE(BoxOf(picture, QRect(client.left() + 20, client.top() + 32, width, height), Reddish).isEmpty())
        << "the banner's formula";
    const QRect below(client.left(), client.top() + 32 + 280, client.width(), client.height() - 32 - 280);
    EXPECT_TRUE(BoxOf(picture, below, [](const QColor& c) { return c.rgb() != qRgb(237, 236, 234); }).isEmpty())
        << "only the background below it";
}

}  // namespace
