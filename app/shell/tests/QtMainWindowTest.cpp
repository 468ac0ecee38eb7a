// The main window under the Qt back-end (offscreen), in process: caption,
// layout of a 1600 x 880 client area, its picture (ferrolux-main.png in the
// test build folder), and closing; and the ferrolux program itself, ended by
// SIGTERM.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "ShellFixture.h"
#include "charts/CChartViewer.h"
#include "charts/Chart.h"
#include "graphics/samples/SampleFolders.h"
#include "splash/StartupSplash.h"
#include "testing/qt_test.h"

namespace shelltest {
namespace {

// The splash shows but does not pause: the tests run the program for real time.
class QtMainWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        theApp.SetSplashPauses(false);
    }
    void TearDown() override {
        theApp.SetSplashPauses(true);
        ShellTest::TearDown();
    }
};

constexpr char kCaption[] = "Ferrolux (x64) - [UnTitled]";

// The check, run from a timer once the loop runs, then the close box.
std::function<void(os::HWND)>* g_check = nullptr;
void CheckThenClose(os::HWND, os::UINT, os::UINT_PTR id, os::DWORD) {
    os::KillTimer(nullptr, id);
    if (g_check && theApp.MainWindow()) (*g_check)(theApp.MainWindow());
    os::PostMessage(theApp.MainWindow(), os::WM_CLOSE, 0, 0);
}

// Runs the program with the check on its first timer tick; its exit code.
int RunCheckingOnce(const std::u16string& folder, std::function<void(os::HWND)>& check) {
    g_check = &check;
    os::SetTimer(nullptr, 0, 50, &CheckThenClose);
    const int code = RunFerrolux(os::GetModuleHandle(nullptr), folder, os::SW_SHOWNORMAL);
    g_check = nullptr;
    return code;
}

// How many of a chart's pixels (0x00RRGGBB rows, `width` wide) the window's
// picture shows: where three 48 x 48 patches of the chart (its top left and
// bottom right corners and its middle) stand whole in the picture, the share
// of the chart's pixels equal there (0 when they stand nowhere).
double ShownShare(const QImage& picture, const std::vector<std::uint32_t>& chart, int width) {
    const int height = width > 0 ? int(chart.size()) / width : 0;
    if (height < 48 || width < 48) return 0;
    const auto at = [&](int x, int y) { return chart[std::size_t(y) * std::size_t(width) + std::size_t(x)]; };
    const QPoint patches[] = {{0, 0}, {width / 2 - 24, height / 2 - 24}, {width - 48, height - 48}};
    for (int oy = 0; oy + height <= picture.height(); ++oy)
        for (int ox = 0; ox + width <= picture.width(); ++ox) {
            bool whole = true;
            for (const QPoint& p : patches)
                for (int y = p.y(); y < p.y() + 48 && whole; ++y)
                    for (int x = p.x(); x < p.x() + 48 && whole; ++x)
                        whole = (picture.pixel(ox + x, oy + y) & 0xFFFFFF) == at(x, y);
            if (!whole) continue;
            std::size_t same = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) same += (picture.pixel(ox + x, oy + y) & 0xFFFFFF) == at(x, y);
            return double(same) / double(chart.size());
        }
    return 0;
}

bool Near(QRgb pixel, os::COLORREF colour) {
    const QColor c(pixel);
    return std::abs(c.red() - int(os::GetRValue(colour))) < 4 && std::abs(c.green() - int(os::GetGValue(colour))) < 4 &&
           std::abs(c.blue() - int(os::GetBValue(colour))) < 4;
}

TEST_F(QtMainWindowTest, TheMainWindowShowsItsPanesAndClosesWritingTheSettings) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    WritePathSettings();
    // A 1600 x 880 client area below the 20 pixels of the menu bar.
    WriteText(SettingsFile(), "APPRECTLEF=20\nAPPRECTTOP=20\nAPPRECTRIG=1619\nAPPRECTBOT=919\n");
    QImage picture;
    QImage toolPicture;
    QImage inputPicture;
    std::vector<QImage> mathPictures;
    std::vector<QImage> otherToolPictures;
    QImage designPicture;
    std::function<void(os::HWND)> check = [&](os::HWND main) {
        os::testing::Pump(300);
        os::Rect client;
        os::GetClientRect(main, &client);
        EXPECT_EQ(client.Width(), 1600);
        EXPECT_EQ(client.Height(), 880);
        EXPECT_EQ(os::GetWindowTextString(main), u"Ferrolux (x64) - [UnTitled]");
        ExpectLayoutOf1600x880(main);
        picture = os::testing::GrabTopLevel(QString::fromLatin1(kCaption));
        // The calculator's tab: its frame and the design-information panel
        // with the calculator's help line in place of the CAD view.
        theApp.ToolsPane().OnTabChanged(kToolCalculator, CTabCtrl2D_QV::kControlId);
        theApp.ToolsPane().TabStrip().SelectTab(kToolCalculator);
        os::testing::Pump(300);
        toolPicture = os::testing::GrabTopLevel(QString::fromLatin1(kCaption));
        // The next layout shows the calculator's page of the design-input
        // window: the design rows.
        os::SendMessage(main, os::WM_SIZE, 0, os::MAKELPARAM(1600, 880));
        os::testing::Pump(300);
        EXPECT_TRUE(os::IsWindowVisible(theApp.InputWindow().PropGridWindow()));
        EXPECT_FALSE(os::IsWindowVisible(theApp.InputWindow().CoordGridWindow()));
        inputPicture = os::testing::GrabTopLevel(QString::fromLatin1(kCaption));
        // The equation graph's tab: its window and the chart of its samples;
        // the non-linear solver's: its answer from the math bridge.
        for (int tool : {kToolEqnGraph, kToolNonLinSolver}) {
            theApp.ToolsPane().OnTabChanged(tool, CTabCtrl2D_QV::kControlId);
            theApp.ToolsPane().TabStrip().SelectTab(tool);
            os::testing::Pump(300);
            mathPictures.push_back(os::testing::GrabTopLevel(QString::fromLatin1(kCaption)));
        }
        // The unit converter's and both solvers' tabs.
        for (int tool : {kToolUnitConvert, kToolLinSolver, kToolPolySolver}) {
            theApp.ToolsPane().OnTabChanged(tool, CTabCtrl2D_QV::kControlId);
            theApp.ToolsPane().TabStrip().SelectTab(tool);
            os::testing::Pump(300);
            otherToolPictures.push_back(os::testing::GrabTopLevel(QString::fromLatin1(kCaption)));
        }
        // A design input changed: the design information with the
        // interaction chart.
        theApp.OnInputPageChanged(0, 0, 0);
        theApp.OnToolSelected(kToolDesInfo, 0);
        os::testing::Pump(300);
        designPicture = os::testing::GrabTopLevel(QString::fromLatin1(kCaption));
    };
    EXPECT_EQ(RunCheckingOnce(programFolder.u16string(), check), 0);

    ASSERT_FALSE(picture.isNull());
    picture.save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-main.png"));
    ASSERT_GE(picture.width(), 1600);
    ASSERT_GE(picture.height(), 880);
    // The panes in their background, the CAD window's drawing area and the
    // status bar's row below it.
    EXPECT_TRUE(Near(picture.pixel(180, 300), 0xEAECED));  // section browser, between its group boxes
    EXPECT_GT(os::testing::CountColour(picture.copy(0, 26, 306, 508), os::RGB(240, 255, 255)), 3 * 3000)
        << "the section browser's family icons";
    EXPECT_TRUE(Near(picture.pixel(311, 300), 0xEAECED));   // design-input window, left of its group box
    EXPECT_FALSE(Near(picture.pixel(450, 300), 0xEAECED));  // its coordinate table
    // Client rows lie below the menu bar.
    const int menu = picture.height() - 880;
    EXPECT_TRUE(Near(picture.pixel(100, 830 + menu), 0xEAECED));  // the tools pane's first tool
    EXPECT_TRUE(Near(picture.pixel(2, 540 + menu), 0xE7F5FE));    // its tab strip's background
    EXPECT_TRUE(Near(picture.pixel(1100, 400), 0xF8EAD6));        // the drawing's background
    ASSERT_FALSE(toolPicture.isNull());
    toolPicture.save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-calculator.png"));
    EXPECT_GT(os::testing::CountColour(toolPicture, 0x0054D3, 26, 200), 100) << "the panel's two lines";
    EXPECT_GT(os::testing::CountColour(toolPicture, 0x8515C7), 1000) << "the panel's frame";
    EXPECT_GT(os::testing::CountColour(toolPicture, 0xCD0000, 534 + menu, 600 + menu), 50)
        << "the calculator's caption";
    ASSERT_FALSE(inputPicture.isNull());
    inputPicture.save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-design-inputs.png"));
    EXPECT_GT(os::testing::CountColour(inputPicture.copy(306, 26 + menu, 280, 508), os::RGB(0, 0, 0)), 200)
        << "the design rows' texts";
    ASSERT_EQ(mathPictures.size(), 2u);
    mathPictures[0].save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-equation-graph.png"));
    mathPictures[1].save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-nonlinear-solver.png"));
    EXPECT_GT(os::testing::CountColour(mathPictures[0], 0xC80000, 534 + menu, 880 + menu), 100)
        << "the graph's prompt label";
    EXPECT_GT(os::testing::CountColour(mathPictures[1], 0xDC0096, 534 + menu, 880 + menu), 6 * 20)
        << "the system's answer lines";
    ASSERT_EQ(otherToolPictures.size(), 3u);
    otherToolPictures[0].save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-convert.png"));
    otherToolPictures[1].save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-linear-solver.png"));
    otherToolPictures[2].save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-polynomial-solver.png"));
    EXPECT_GT(os::testing::CountColour(otherToolPictures[0], os::RGB(150, 0, 220), 534 + menu, 880 + menu), 3 * 60)
        << "the converter's unit names";
    for (const QImage& tool : otherToolPictures)
        EXPECT_GT(os::testing::CountColour(tool, 0xCD0000, 534 + menu, 600 + menu), 50) << "the tool's caption";
    ASSERT_FALSE(designPicture.isNull());
    designPicture.save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-design-info.png"));
    EXPECT_TRUE(fs::exists(SettingsFile()));
    EXPECT_NE(ReadText(SettingsFile()).find("APPRECTRIG=1619\nAPPRECTBOT=919\n"), std::string::npos);
    os::Shutdown();
}

// The display pane's charts in the running program: the equation graph's
// curve chart and the input window's interaction diagram, grabbed as
// ferrolux-curve-chart.png and ferrolux-interaction-chart.png.
TEST_F(QtMainWindowTest, TheDisplayPaneShowsTheResultCharts) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    WritePathSettings();
    WriteText(SettingsFile(), "APPRECTLEF=20\nAPPRECTTOP=20\nAPPRECTRIG=1619\nAPPRECTBOT=919\n");
    QImage curvePicture, interactionPicture;
    std::vector<std::uint32_t> curveChart, interactionChart;
    int curveWidth = 0, interactionWidth = 0;
    std::function<void(os::HWND)> check = [&](os::HWND) {
        os::testing::Pump(300);
        CDispWndAF& display = theApp.DisplayPane();
        theApp.ToolsPane().OnTabChanged(kToolEqnGraph, CTabCtrl2D_QV::kControlId);
        display.Curves().curves[0].clear();
        for (int i = 0; i <= 40; ++i) display.Curves().curves[0].push_back({i * 0.25, std::sin(i * 0.25), 0});
        theApp.OnToolSelected(kToolEqnGraph, 11);
        os::testing::Pump(300);
        curvePicture = os::testing::GrabTopLevel(QString::fromLatin1(kCaption));
        if (charts::BaseChart* chart = display.Viewer().GetChart()) {
            curveChart = chart->makePixels();
            curveWidth = chart->getWidth();
        }
        theApp.OnInputPageChanged(0, 0, 0);
        os::testing::Pump(300);
        interactionPicture = os::testing::GrabTopLevel(QString::fromLatin1(kCaption));
        if (charts::BaseChart* chart = display.Viewer().GetChart()) {
            interactionChart = chart->makePixels();
            interactionWidth = chart->getWidth();
        }
    };
    EXPECT_EQ(RunCheckingOnce(programFolder.u16string(), check), 0);

    ASSERT_FALSE(curvePicture.isNull());
    curvePicture.save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-curve-chart.png"));
    // The window shows each chart pixel for pixel (the track line and
    // cursor aside): the curve chart of 1014 pixels, then the diagram.
    EXPECT_EQ(curveWidth, 1014);
    EXPECT_GT(ShownShare(curvePicture, curveChart, curveWidth), 0.99);
    ASSERT_FALSE(interactionPicture.isNull());
    interactionPicture.save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-interaction-chart.png"));
    EXPECT_GT(ShownShare(interactionPicture, interactionChart, interactionWidth), 0.99);
    EXPECT_NE(interactionChart, curveChart);
    os::Shutdown();
}

// Chooses an entry of the section browser's database list, as the user's
// pick in the combo does.
void ChooseBrowserDatabase(int choice) {
    CSteelSecWnd& browser = theApp.SectionBrowser();
    os::SendMessage(browser.DatabaseCombo(), os::CB_SETCURSEL, static_cast<os::WPARAM>(choice), 0);
    os::SendMessage(browser.Window(), os::WM_COMMAND, os::MAKEWPARAM(kDatabaseComboId, 1),
                    reinterpret_cast<os::LPARAM>(browser.DatabaseCombo()));
    os::testing::Pump(300);
}

// The section browser's render entries in the running program: "sgCore"
// shows the 3D view's frame, cleared to (240, 255, 255) under the red overlay
// text, with the scene's spheres and plate (ferrolux-3d.png in the test build
// folder); "DrSample" and "Agg2D" then draw the engine sample in the two
// engine modes (ferrolux-sample.png) and "SVG_Ren" writes its export.
TEST_F(QtMainWindowTest, TheBrowsersRenderEntriesSwitchTheCadView) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    WritePathSettings();
    WriteText(SettingsFile(), "APPRECTLEF=20\nAPPRECTTOP=20\nAPPRECTRIG=1619\nAPPRECTBOT=919\n");
    QImage picture, samplePicture;
    int modes[4] = {};
    // A modified drawing is asked about before the sample replaces it, and
    // before the program closes.
    const auto answerNoToSaving = [] {
        if (drPropGetBool(theApp.Drawing(), DR_PROP_DRW_MODIFIED)) os::script::on(u"Ferrolux").click(os::IDNO);
    };
    std::function<void(os::HWND)> check = [&](os::HWND) {
        os::testing::Pump(300);
        ChooseBrowserDatabase(10);  // "sgCore"
        modes[0] = theApp.CadRenderMode();
        picture = os::testing::GrabTopLevel(QString::fromLatin1(kCaption));
        ChooseBrowserDatabase(9);  // "Agg2D"
        modes[1] = theApp.CadRenderMode();
        answerNoToSaving();
        ChooseBrowserDatabase(8);  // "DrSample"
        modes[2] = theApp.CadRenderMode();
        // The sample is a new drawing with the modified mark in the caption.
        samplePicture = os::testing::GrabTopLevel(QString::fromLatin1(kCaption) + QLatin1Char('*'));
        answerNoToSaving();
        ChooseBrowserDatabase(11);  // "SVG_Ren"
        modes[3] = theApp.CadRenderMode();
        answerNoToSaving();
    };
    EXPECT_EQ(RunCheckingOnce(programFolder.u16string(), check), 0);

    ASSERT_FALSE(picture.isNull());
    picture.save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-3d.png"));
    EXPECT_EQ(modes[0], 100);
    const int menu = picture.height() - 880;
    // The CAD view at (586, 26) of the client, 1014 x 828 with its scroll bars.
    const QImage view = picture.copy(586, 26 + menu, 1014, 828);
    EXPECT_TRUE(Near(view.pixel(900, 700), os::RGB(240, 255, 255)));
    EXPECT_GT(os::testing::CountColour(view.copy(0, 0, 400, 200), os::RGB(255, 0, 0)), 200) << "the overlay text";
    EXPECT_GT(view.width() * view.height() - os::testing::CountColour(view, os::RGB(240, 255, 255)), 20000)
        << "the scene";

    EXPECT_EQ(modes[1], 10);
    EXPECT_EQ(modes[2], 0);
    EXPECT_EQ(modes[3], 0) << "the export keeps the render mode";
    ASSERT_FALSE(samplePicture.isNull());
    samplePicture.save(QStringLiteral(FERRO_SHELL_SCREENSHOT_DIR "/ferrolux-sample.png"));
    const QImage sampleView = samplePicture.copy(586, 26 + menu, 1014, 828);
    EXPECT_LT(os::testing::CountColour(sampleView, os::RGB(240, 255, 255)), 1000) << "no 3D frame left";
    EXPECT_GT(os::testing::CountColour(sampleView, os::RGB(255, 0, 0)), 2000) << "the sample's red shapes";
    EXPECT_TRUE(fs::exists(DataFile("SVG_Saved\\Do3161_Sample_RZT19012021_SVG_V0.svg")));
    os::Shutdown();
}

// The program started offscreen with user folders of its own ends at
// SIGTERM as at the close box, with exit code 0 and no sanitizer report.
TEST_F(QtMainWindowTest, TheProgramEndsAtSigtermWithExitCodeZero) {
    const fs::path log = root / "ferrolux.log";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("DRAFTEL_UI");
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execl(FERROLUX_PROGRAM, FERROLUX_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    // Start-up has made the per-user data folder before the engine starts.
    for (int i = 0; i < 600 && !fs::exists(DataFolder()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(DataFolder()));
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << ReadText(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadText(log);
    const std::string output = ReadText(log);
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(SettingsFile()));
}

// Where no display can be reached the program says that it needs one,
// naming the one it tried, and ends with a non-zero code.
TEST_F(QtMainWindowTest, WithoutADisplayTheProgramSaysSoAndFails) {
    struct Case {
        const char* display;
        const char* said;
    };
    const Case cases[] = {{nullptr, "no display is set"}, {":4711", "\":4711\" cannot be opened"}};
    for (const Case& c : cases) {
        const fs::path log = root / "ferrolux.log";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            unsetenv("QT_QPA_PLATFORM");
            unsetenv("WAYLAND_DISPLAY");
            if (c.display)
                setenv("DISPLAY", c.display, 1);
            else
                unsetenv("DISPLAY");
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::execl(FERROLUX_PROGRAM, FERROLUX_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string output = ReadText(log);
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), 1) << output;
        EXPECT_NE(output.find("ferrolux needs a display"), std::string::npos) << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(SettingsFile())) << "nothing was started";
    }
}

}  // namespace
}  // namespace shelltest
