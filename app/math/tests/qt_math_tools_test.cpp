// The math tool windows under the Qt back-end (QT_QPA_PLATFORM=offscreen),
// each in a host window as the tools pane creates it, run, grabbed and saved
// in the test build folder (math-*.png) for people to look at. Answers come
// from a fake bridge holding what the math library answers.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstring>
#include <string>
#include <vector>

#include "core/os.h"
#include "gdi/gdi.h"
#include "graphics/samples/TextBanner.h"
#include "math/CCalculatorWndAF.h"
#include "math/CDesInfoWndAF.h"
#include "math/CEqnToolWnd.h"
#include "math/CNonLinSolverWndAF.h"
#include "math/MathToolsCore.h"
#include "math_test_support.h"
#include "testing/qt_test.h"
#include "ui/controls.h"

namespace {

using mathtest::CountColour;

// Pixels of the banners' warm text colour (neither their pale page nor the rows' colours).
int CountReddish(const QImage& image, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 140 && c.blue() < 90 && c.red() > c.green() + 40;
        }
    return count;
}

class AnswerBridge final : public MathBridge {
public:
    std::vector<std::string> latex{
        "$\\frac{A \\cdot x^{2}}{(m - 1)!} + \\frac{B \\cdot e^{\\sin(y + 1)}}{n!} + C \\cdot \\log_{n + m}(z^{2}) "
        "\\cdot 7$",
        "$\\frac{A \\cdot x^{2}}{(m - 1)!} \\cdot 5$"};
    std::vector<std::string> system{"x = 0.683551", "y = 0.388320", "z = 0.618034",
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
    tool.curveStorage = &curves;
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 460, 320));
    tool.SetTitle();
    tool.Update(kEqnGraphToolIndex);
    const QImage picture = Grab(u"Equation graph", "math-equation-graph.png");
    EXPECT_GT(CountColour(picture, os::RGB(0, 0, 205), 0, 24), 30) << "the title";
    EXPECT_GT(CountColour(picture, os::RGB(0, 0, 200)), 100) << "the prompt label's background";
    EXPECT_EQ(curves.curves[0].size(), 101u);
}

TEST_F(QtMathTools, CurveFitWindowWithItsSlogan) {
    host = os::testing::CreateHostWindow(u"Curve fitting", 40, 40, 460, 320);
    ASSERT_TRUE(host);
    CurveData curves;
    AnswerBridge bridge;
    CCurveFitWndAF tool;
    tool.curveStorage = &curves;
    tool.bridge = &bridge;
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 460, 320));
    tool.SetTitle();
    const QImage picture = Grab(u"Curve fitting", "math-curve-fitting.png");
    EXPECT_GT(CountColour(picture, os::RGB(0, 102, 204), 0, 24), 30) << "the slogan";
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
    EXPECT_GT(CountColour(picture, os::RGB(0, 0, 200)), 100) << "the prompt label's background";
}

TEST_F(QtMathTools, NonLinearSolverShowsTheTypesetBanner) {
    host = os::testing::CreateHostWindow(u"Non-linear solver", 40, 40, 560, 360);
    ASSERT_TRUE(host);
    AnswerBridge bridge;
    CNonLinSolverWndAF tool;
    tool.bridge = &bridge;
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 560, 360));
    tool.SetTitle();
    const QImage before = Grab(u"Non-linear solver", "math-nonlinear-solver-start.png");
    EXPECT_GT(CountColour(before, os::RGB(214, 218, 224)), 50) << "the switched-off bulb's glass";
    tool.Update(kNonLinSolverToolIndex);
    const QImage picture = Grab(u"Non-linear solver", "math-nonlinear-solver.png");
    // The list's first row: 56 + 2 from the window's top, 18 + 2 from its left.
    EXPECT_GT(CountReddish(picture, QRect(20, 58, 400, 44)), 300) << "the typeset formula";
    EXPECT_GT(CountColour(picture, os::RGB(150, 0, 220)), 6 * 20) << "the system's lines";
}

TEST_F(QtMathTools, DesignInformationShowsItsPicture) {
    host = os::testing::CreateHostWindow(u"Design information", 40, 40, 480, 360);
    ASSERT_TRUE(host);
    CDesInfoWndAF tool;
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 480, 360));
    tool.SetTitle();
    tool.SetPicture(RenderTextBannerBitmap("$\\frac{M}{W} \\le f_{y}$"));
    ASSERT_TRUE(tool.picture);
    os::InvalidateRect(tool.frame.window, nullptr, false);
    const QImage picture = Grab(u"Design information", "math-design-information.png");
    EXPECT_GT(CountReddish(picture, QRect(20, 32, 400, 280)), 60) << "the banner's formula";
    EXPECT_EQ(CountReddish(picture, QRect(0, 0, 480, 32)), 0);
    EXPECT_GT(CountColour(picture, os::RGB(237, 236, 234), 312, 360), 400) << "the background below it";
}

}  // namespace
