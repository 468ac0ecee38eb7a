// The two solver windows under the Qt back-end (QT_QPA_PLATFORM=offscreen),
// created in a host window as the tools pane creates them, solved, grabbed
// and saved as math-linear-solver.png and math-polynomial-solver.png in the
// test build folder for people to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "core/os.h"
#include "gdi/gdi.h"
#include "math/CLinSolverWndAF.h"
#include "math/CPolynomSolverWndAF.h"
#include "math/LinearSolverCore.h"
#include "math_test_support.h"
#include "sys/clipboard.h"
#include "testing/qt_test.h"
#include "ui/controls.h"

namespace {

using mathtest::CountColour;

TEST(QtSolvers, LinearSolverShowsItsListsAfterASolve) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    const os::HWND host = os::testing::CreateHostWindow(u"Linear solver", 40, 40, 420, 300);
    ASSERT_TRUE(host);
    LinearSystem system;
    ResizeLinearSystem(system, 3);
    ASSERT_TRUE(ParseLinearSystemText(u"2\t1\t0\t3\n1\t3\t1\t5\n0\t1\t4\t-2\n", system));
    CLinSolverWndAF tool;
    tool.SetSystem(&system);
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 420, 300));
    tool.SetTitle();
    os::SendMessage(tool.Frame().window, os::WM_COMMAND, os::MAKEWPARAM(kLinSolveButtonId, os::BN_CLICKED),
                    reinterpret_cast<os::LPARAM>(tool.SolveButton()));
    os::testing::Pump(200);

    const QImage picture = os::testing::GrabTopLevel(QStringLiteral("Linear solver"));
    ASSERT_FALSE(picture.isNull());
    picture.save(QStringLiteral(FERRO_MATH_SCREENSHOT_DIR "/math-linear-solver.png"));
    EXPECT_GT(CountColour(picture, os::RGB(0, 0, 205), 0, 24), 30) << "the title";
    EXPECT_GT(CountColour(picture, os::RGB(237, 236, 234)), 400 * 20) << "the background";
    EXPECT_GT(CountColour(picture, os::RGB(150, 0, 220)), 3 * 3 * 20) << "the list texts";
    EXPECT_GT(CountColour(picture, os::RGB(0, 0, 200)), 100) << "the count label's background";
    EXPECT_GT(CountColour(picture, os::GetSysColor(os::COLOR_HIGHLIGHT)), 3 * 50 * 10) << "the selected rows";
    os::DestroyWindow(host);
    os::Shutdown();
}

TEST(QtSolvers, LinearSolverListsShowEveryRowWholeInTheToolsPane) {
    // The tools pane's tool at the program's size (as maximised: the pane
    // keeps its size), after a solve of four equations whose residuals are
    // at rounding level and whose solution runs long: each row shows whole,
    // in a shorter form where its own does not fit.
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    const os::HWND host = os::testing::CreateHostWindow(u"Linear solver", 40, 40, 600, 320);
    ASSERT_TRUE(host);
    LinearSystem system;
    ResizeLinearSystem(system, 4);
    CLinSolverWndAF tool;
    tool.SetSystem(&system);
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 585, 292));
    tool.SetTitle();
    system.rhs = {1234567.891, -0.5, 2.0, 3e-12};
    system.solution = {-987654321.98765, 0.1, -2.5e-300, 1.0 / 3.0};
    system.residual = {1.1102230246251565e-16, -1.7763568394002505e-15, 0.0, -4.440892098500626e-16};
    tool.UpdateLhsList();
    tool.UpdateMidList();
    tool.UpdateRhsList();
    for (const int height : {292, 240}) {
        tool.Resize(0, 585, height);
        for (const std::string& cut : os::testing::CutTexts(tool.Frame().window))
            ADD_FAILURE() << height << ": " << cut;
    }
    os::DestroyWindow(host);
    os::Shutdown();
}

TEST(QtSolvers, PolynomialSolverShowsTheBulbAndTheRoots) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    const os::HWND host = os::testing::CreateHostWindow(u"Polynomial solver", 40, 40, 560, 360);
    ASSERT_TRUE(host);
    CPolynomSolverWndAF tool;
    ASSERT_TRUE(tool.Create(nullptr, host, 0, 560, 360));
    tool.SetTitle();
    tool.Update(kPolynomSolverToolIndex);
    os::testing::Pump(200);

    const QImage picture = os::testing::GrabTopLevel(QStringLiteral("Polynomial solver"));
    ASSERT_FALSE(picture.isNull());
    picture.save(QStringLiteral(FERRO_MATH_SCREENSHOT_DIR "/math-polynomial-solver.png"));
    EXPECT_GT(CountColour(picture, os::RGB(150, 0, 220)), 8 * 20) << "the roots";
    EXPECT_GT(CountColour(picture, os::RGB(254, 245, 231)), 400 * 30) << "the selected picture row";
    EXPECT_GT(CountColour(picture, os::RGB(214, 218, 224)), 50) << "the switched-off bulb's glass";
    EXPECT_GT(CountColour(picture, os::RGB(0, 0, 200)), 100) << "the prompt label's background";
    os::DestroyWindow(host);
    os::Shutdown();
}

}  // namespace
