// What the application does when a pane reports: a tool chosen or
// recomputed, a calibration, a change of the design inputs or of the
// section browser's page.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "CustomCommands.h"
#include "FerroluxApp.h"
#include "PendingSteps.h"
#include "core/os.h"
#include "gdi/gdi.h"
#include "graphics/samples/EngineSamples.h"
#include "graphics/samples/TextBanner.h"
#include "graphics/window/BitmapUtilities.h"
#include "support/CNumbers.h"

namespace {

constexpr int kCalibrationTextLimit = 127;
constexpr int kInteractionChart = 2;
constexpr int kDesignPictureWidth = 400;
constexpr int kDesignPictureHeight = 280;

// Leaves the program's own 3D rendering of the CAD view.
void LeaveSpecialRendering(FerroluxApp& app) {
    if (app.CadRenderMode() == 0) return;
    app.SetCadRenderMode(0);
    DrWnd_Set_Rendering_Parameters(app.CadWindow(), 0, 0);
    drWndRedraw(app.CadWindow());
}

void ShowHelpCaption(FerroluxApp& app, const char* caption) { app.DisplayPane().Panel().SetInfoLine(caption); }

void ShowChart(FerroluxApp& app, const char* title, int kind) {
    CDispWndAF& display = app.DisplayPane();
    ChartCurveSet set;
    set.curveCount = display.Curves().curveCount;
    set.curves = display.Curves().curves;
    set.xAxisTitle = "X-Axis Title";
    set.yAxisTitle = "Y-Axis Title";
    set.chartTitle = title;
    display.SetCurveData(std::move(set));
    display.SetChartType(kind);
}

// The design information's picture: the banner of the display pane's items,
// its left 400 pixels and at least its top 280, all of its height where its
// page grew to hold every item whole. Until the design-input window has
// filled the list there is nothing to show (an empty banner is a black page).
void ShowDesignBanner(FerroluxApp& app) {
    if (app.DisplayPane().BannerItems().count <= 0) return;
    os::HBITMAP banner = RenderBannerBitmap("Dummy String", &app.DisplayPane().BannerItems());
    if (!banner) return;
    os::BITMAP size{};
    os::GetObject(banner, sizeof size, &size);
    const int height = std::max(kDesignPictureHeight, static_cast<int>(size.bmHeight));
    os::HBITMAP picture = CopyBitmapRect(os::Rect{0, 0, kDesignPictureWidth, height}, banner);
    os::DeleteObject(banner);
    if (!picture) return;
    app.ToolsPane().DesInfo().SetPicture(picture, kDesignPictureWidth, height);
    os::InvalidateRect(app.ToolsPane().DesInfo().Frame().window, nullptr, false);
}

// The number the calibration edit starts with: leading blanks skipped, the
// longest numeric beginning; 0 without one.
double ReadDistance(os::HWND edit) {
    char16_t text[kCalibrationTextLimit + 1] = {};
    if (edit) os::GetWindowText(edit, text, kCalibrationTextLimit + 1);
    std::string narrow;
    for (const char16_t* c = text; *c; ++c) narrow += *c < 0x80 ? static_cast<char>(*c) : '\x7f';
    return CStrToD(narrow.c_str(), nullptr);
}

// The section properties: the CAD view in the program's own rendering, and
// the sample area drawn when the tab is chosen.
void ShowSectionDrawing(FerroluxApp& app, int kind) {
    LeaveSpecialRendering(app);
    if (kind == 0) DrawSamplePolygonArea(app.CadWindow());
}

// The influence areas: the program's caption follows the tool's file commands.
void ShowInflAreaDrawing(FerroluxApp& app, int kind) {
    LeaveSpecialRendering(app);
    if (kind == kInflAreaFileChanged) app.UpdateCaption();
}

// The linear solver: a new system's grid after a choice or an update, the
// system's grid after a paste or a failed solve, the edited cells read back
// before a solve, its solution after one.
void ShowLinearSystem(FerroluxApp& app, int kind) {
    CDispWndAF& display = app.DisplayPane();
    if (kind == 0 || kind == 1)
        display.SetupLinearSystemGrid(false);
    else if (kind == 2)
        display.SetupLinearSystemGrid(true);
    else if (kind == 3)
        display.SetupLinearSolutionGrid();
    else if (kind == 4)
        display.ReadLinearSystemGrid();
}

void ShowDesignInformation(FerroluxApp& app, int) { ShowDesignBanner(app); }

constexpr int kKeepView = -1;

// What the display pane shows for each tool, in ToolIndex order: its view
// (kKeepView: the one shown stays), then the tool's own step, the help
// caption and the chart of that title.
struct ToolDisplay {
    int view;
    void (*step)(FerroluxApp& app, int kind);
    const char* help;
    const char* chart;
};

constexpr ToolDisplay kToolDisplays[kToolCount] = {
    {kViewCad, ShowSectionDrawing, nullptr, nullptr},
    {kKeepView, ShowInflAreaDrawing, nullptr, nullptr},
    {kViewPanel, nullptr, "Unit Conversion: Help", nullptr},
    {kViewPanel, nullptr, "Function Calculator: Help", nullptr},
    {kViewChart, nullptr, nullptr, "Equation Graph Title"},
    {kViewChart, nullptr, nullptr, "Equation Contour Title"},
    {kViewChart, nullptr, nullptr, "Equation Surface Title"},
    {kViewGrid, ShowLinearSystem, "Linear Eqn. System Solver: Help", nullptr},
    {kViewPanel, nullptr, "Polynonial Solver: Help", nullptr},
    {kViewPanel, nullptr, "Non-Linear Solver: Help", nullptr},
    {kViewChart, nullptr, nullptr, "Curve Title"},
    {kViewChart, nullptr, nullptr, "Function Integration Title"},
    {kViewPanel, ShowDesignInformation, "Additional Design Info.: Help", nullptr},
};

}  // namespace

int FerroluxApp::OnToolSelected(int tool, int kind) {
    inputWindow.SetInputPage(tool);
    if (tool < 0 || tool >= kToolCount) return 1;
    const ToolDisplay& shown = kToolDisplays[tool];
    if (shown.view != kKeepView) displayPane.SetDisplayMode(shown.view);
    if (shown.step) shown.step(*this, kind);
    if (shown.help) ShowHelpCaption(*this, shown.help);
    if (shown.chart) ShowChart(*this, shown.chart, kind);
    return 1;
}

int FerroluxApp::ApplyCalibrationScale(int, int) {
    drWndExeCommand(cadWindow, kCmdCalibClass, 0);
    CInflnceAreaWndAF& tool = toolsPane.InflArea();
    const double scale = ReadDistance(tool.CalibrationEdit()) / measuredDistance;
    // Before a completed run the measured distance is 0: no finite factor,
    // and the drawing stays as it is.
    if (!std::isfinite(scale) || scale <= 0) return 1;
    tool.SetCalibrationScale(scale);
    DrHandle block = drPropGetHandle(tool.EngineWindow(), DR_PROP_WND_BLOCK);
    drBlockScale(block, 0, 0, scale, 1);
    drWndExeCommand(tool.EngineWindow(), DR_CMD_ZOOM_EXTENTS, 0);
    return 1;
}

int FerroluxApp::OnInputPageChanged(int, int, int) {
    toolsPane.ShowTool(kToolDesInfo, kViewChart);
    toolsPane.TabStrip().SelectTab(kToolDesInfo);
    displayPane.SetDisplayMode(kViewChart);
    displayPane.SetChartType(kInteractionChart);
    return 1;
}

int FerroluxApp::OnSectionPageChanged(int, int flag, int page) {
    if (flag) return 1;
    if (page == 0) {
        displayPane.SetDisplayMode(kViewGrid);
        displayPane.FillInteractionComparisonGrid();
    } else if (page > 0) {
        displayPane.SetDisplayMode(kViewChart);
        displayPane.SetChartType(page);
    }
    return 1;
}

void FerroluxApp::BindToolCallbacks() {
    for (int tool = 0; tool < kToolCount; ++tool) {
        *toolsPane.Callback(tool) = [this](int t, int kind) { return OnToolSelected(t, kind); };
        if (tool == kToolInflArea)
            toolsPane.InflArea().Calibrate() = [this](int a, int b) { return ApplyCalibrationScale(a, b); };
    }
}
