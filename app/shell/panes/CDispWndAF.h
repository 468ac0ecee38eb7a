// The display pane: the chart viewer, the grid table (control 711) and the
// design-information panel, stacked in the rectangle beside the tools that
// the CAD window shares, and the working data the tools and the
// design-input window share. The tools pane shows one of its windows (or
// the CAD view); the application records which in displayMode.
#pragma once

#include <string>

#include "DraftelCore.h"
#include "charts/CChartViewer.h"
#include "charts/CTracklabel.h"
#include "charts/ChartSettings.h"
#include "charts/PierInteractionChart.h"
#include "core/types.h"
#include "graphics/samples/TextBanner.h"
#include "panes/DisplayBlocks.h"
#include "tools/LinearSystem.h"
#include "tools/ToolWndFrame.h"
#include "tools/inflarea/InflAreaInput.h"

inline constexpr int kDisplayGridId = 711;
inline constexpr os::COLORREF kDesignPanelBackground = 0xF8EAD6;
inline constexpr os::COLORREF kDesignPanelTextColour = 0x0054D3;

// The design-information panel: a frame 10 pixels inside its client area,
// its title and one information line (the selected tool's help caption).
class CItemDispWndAF {
public:
    CItemDispWndAF();
    ~CItemDispWndAF();
    CItemDispWndAF(const CItemDispWndAF&) = delete;
    CItemDispWndAF& operator=(const CItemDispWndAF&) = delete;

    // Creates the window (class "ItemDispWndAF") unless it exists; false
    // when there is none.
    bool Create(os::HINSTANCE instance, os::HWND parent, int x, int y, int width, int height);
    // Replaces the information line (UTF-8, shown as plain text) and
    // repaints without erasing.
    void SetInfoLine(std::string text);
    void Paint(os::HDC target);

    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);

    const ToolWndFrame& Frame() const { return frame; }
    const std::string& InfoLine() const { return infoLine; }

private:
    friend class CDispWndAF;  // the pane places its panel and clears it

    ToolWndFrame frame;
    std::string infoLine;
};

class CDispWndAF {
public:
    CDispWndAF() = default;
    CDispWndAF(const CDispWndAF&) = delete;
    CDispWndAF& operator=(const CDispWndAF&) = delete;

    // Creates the viewer, the grid and the panel in (x, y, width, height);
    // always true (a window that cannot be made keeps a null handle).
    bool Create(os::HINSTANCE instance, os::HWND parent, int x, int y, int width, int height);
    // Moves the window of the current display mode; the others keep their
    // size until their mode comes back.
    void Resize(int x, int y, int width, int height);
    // Empties the data blocks and the panel's line at exit; the windows go
    // with their parent.
    void Destroy();

    // The viewer in the pane less its margin, attached to the chart
    // builder with code 0.
    void CreateChartViewer(os::HWND parent);
    // The chart of this code becomes the current one and is drawn at the
    // viewer's size (0 and below: the chart shown stays; 1: the multi chart).
    void SetChartType(int code);
    // The curves and titles the next chart is drawn from (the chart
    // builder's).
    void SetCurveData(ChartCurveSet set);
    // The grid shows the linear system (keeping or resetting its values) or
    // its solution.
    void SetupLinearSystemGrid(bool keepValues);
    void SetupLinearSolutionGrid();
    // The grid's edited coefficients and right-hand sides into the system,
    // while the grid shows it.
    void ReadLinearSystemGrid();
    void FillInteractionComparisonGrid();

    // The main CAD window and its own window, which the CAD view shows; set
    // before Create.
    void SetCadWindows(DrHandle window, os::HWND viewWindow) {
        cadWindow = window;
        cadViewWindow = viewWindow;
    }
    os::HWND ViewerWindow() const { return viewerWindow; }
    os::HWND GridWindow() const { return gridWindow; }
    os::HWND PanelWindow() const { return panelWindow; }
    CItemDispWndAF& Panel() { return panel; }
    CChartViewer& Viewer() { return viewer; }
    CTracklabel& Chart() { return chart; }
    // The window shown (PaneView), applied at the next Resize.
    int DisplayMode() const { return displayMode; }
    void SetDisplayMode(int mode) { displayMode = mode; }
    int ChartCode() const { return chartCode; }
    // The records the pane owns and the tools and the input window work on.
    CurveData& Curves() { return curves; }
    LinearSystem& System() { return linearSystem; }
    DesignHeaderSettings& HeaderSettings() { return headerSettings; }
    ChartStyleSettings& StyleSettings() { return styleSettings; }
    const PierInteractionChart& PierChart() const { return pierChart; }
    BannerItemList& BannerItems() { return bannerItems; }
    SectionOutlineInput& SectionInput() { return sectionInput; }
    InflAreaInput& InflAreaRecord() { return inflAreaInput; }

    static InflAreaInput InitialInflAreaInput();

private:
    os::HINSTANCE instance = nullptr;
    os::HWND parent = nullptr;
    DrHandle cadWindow = nullptr;
    os::HWND cadViewWindow = nullptr;
    os::HWND viewerWindow = nullptr;
    os::HWND gridWindow = nullptr;
    os::HWND panelWindow = nullptr;
    CItemDispWndAF panel;
    CChartViewer viewer;
    CTracklabel chart;    // draws into the viewer with the two settings records below
    int displayMode = 0;  // PaneView
    int margin = 0;
    os::Rect rect{0, 0, 0, 0};
    int chartCode = 0;
    CurveData curves;
    LinearSystem linearSystem;
    bool gridShowsSystem_ = false;  // the grid holds the linear system's table
    DesignHeaderSettings headerSettings;
    ChartStyleSettings styleSettings;
    PierInteractionChart pierChart;  // no viewer and empty records: nothing draws it
    BannerItemList bannerItems;      // the design information's formulas
    SectionOutlineInput sectionInput;
    InflAreaInput inflAreaInput = InitialInflAreaInput();
};
