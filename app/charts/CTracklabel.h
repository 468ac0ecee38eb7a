// The chart builder of the display pane: it keeps the current curve set, the
// chart code, the plot inset and chart size, and the charts it built last;
// each chart code has one builder operation that makes a chart of our chart
// library and hands it to the viewer. Over the plot area of an XY chart a
// track line with value labels follows the mouse on the chart's dynamic
// layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/ChartCurveSet.h"

namespace charts {
class BaseChart;
class DrawArea;
class MultiChart;
class SurfaceChart;
class XYChart;
}  // namespace charts

class CChartViewer;
struct ChartStyleSettings;
struct DesignHeaderSettings;

// Chart codes with a builder (the others draw nothing new).
namespace ChartCode {
inline constexpr int RevenueDemo = 0;
inline constexpr int ForceMomentMulti = 1;
inline constexpr int ShearWallInteraction = 2;
inline constexpr int InteractionDiagram = 3;
inline constexpr int CurveChart = 11;
inline constexpr int TitledContour = 31;
inline constexpr int Contour = 41;
inline constexpr int ContourScattered = 42;
inline constexpr int RandomContourFirst = 43;  // to 45: colour schemes 1 to 3
inline constexpr int Surface = 51;
inline constexpr int SurfaceEnergy = 61;
inline constexpr int SurfaceScattered = 62;
inline constexpr int SurfaceAxisTypes = 63;
inline constexpr int SplineSurfaceFirst = 64;  // to 69: variants 0 to 5
inline constexpr int LastTrackLineCode = 30;
}  // namespace ChartCode

// The multi chart of code 1 and its four sub-charts, kept while shown.
struct ForceMomentMultiChart {
    std::shared_ptr<charts::MultiChart> chart;
    std::vector<std::shared_ptr<charts::XYChart>> parts;
};

class CTracklabel {
public:
    CTracklabel();
    ~CTracklabel();
    CTracklabel(const CTracklabel&) = delete;
    CTracklabel& operator=(const CTracklabel&) = delete;

    void SetCurveData(int curveCount, std::vector<ChartCurve> curves, std::string xAxisTitle, std::string yAxisTitle,
                      std::string chartTitle);
    void SetCurveData(ChartCurveSet set);
    // Stores the viewer and code and binds the viewer's mouse-move, view-port
    // and timer handlers to this builder.
    void AttachViewer(CChartViewer* viewer, int chartCode);
    // Stores inset and size and builds the chart of chartCode; always 1.
    int DrawChart(int plotInsetX, int plotInsetY, int chartWidth, int chartHeight);
    int OnMouseMovePlotArea(int, int);
    int OnViewPortChanged(int, int) { return 1; }
    int OnTimer(int, int, std::uint64_t) { return 1; }

    // The builders, by code.
    void DrawRevenueDemoChart(CChartViewer* viewer);                                // 0
    void DrawShearWallInteractionChart(CChartViewer* viewer);                       // 2
    void DrawInteractionDiagram(CChartViewer* viewer);                              // 3
    void DrawCurveChart();                                                          // 11
    void DrawTitledContourChart();                                                  // 31
    void DrawContourChart(int w, int h, int insetX, int insetY);                    // 41
    void DrawContourChartVariant(int w, int h, int insetX, int insetY);             // 42
    void DrawRandomContourChart(int scheme, int w, int h, int insetX, int insetY);  // 43-45
    void DrawSurfaceChart(int w, int h);                                            // 51
    void DrawSurfaceEnergyChart(int w, int h);                                      // 61
    void DrawSurfaceChartVariant(int w, int h);                                     // 62
    void DrawSurfaceAxisTypesChart(int w, int h);                                   // 63
    void DrawSplineSurfaceChart(int variant, int w, int h);                         // 64-69

    void AddResultCurveLayers(charts::XYChart* chart);
    void AddInteractionLayers(charts::XYChart* chart);
    void DrawDesignHeader(charts::XYChart* chart, int chartWidth, int insetX, int rightMargin, int insetY);

    DesignHeaderSettings* designHeader = nullptr;
    ChartStyleSettings* chartStyle = nullptr;
    int curveCount = 1;
    std::vector<int> pointsPerCurve{100};
    std::vector<std::vector<double>> xValues{std::vector<double>(100)};
    std::vector<std::vector<double>> yValues{std::vector<double>(100)};
    std::vector<std::vector<double>> zValues{std::vector<double>(100)};
    int plotInsetX = 32, plotInsetY = 32;
    int chartWidth = 600, chartHeight = 450;
    std::string chartTitle, xAxisTitle, yAxisTitle;
    int chartCode = 0;
    std::shared_ptr<charts::XYChart> xyChart;
    std::shared_ptr<charts::SurfaceChart> surfaceChart;
    ForceMomentMultiChart multiChart;  // code 1, shown by the viewer while it lasts
    CChartViewer* viewer = nullptr;

private:
    void Show(charts::BaseChart* chart);
};

// The display pane's chart switch after it has moved the viewer: builds the
// chart of `code` at the viewer's size with the code's plot inset (code 1:
// the multi chart with do-nothing handlers; 0 and below: nothing), then
// repaints the viewer.
void SelectChart(CTracklabel& builder, CChartViewer& viewer, int code);

// Draws the track line and its labels at the plot-area mouse x on the chart's
// dynamic layer.
void DrawTrackLine(charts::XYChart* chart, int mouseX);
// The track line with the x label drawn as a block in textColour.
void DrawPierTrackLine(charts::XYChart* chart, int mouseX, std::uint32_t textColour = 0xFFFFFF);
// The left edge of the x label: centred on the line, kept inside the chart.
int TrackLabelLeft(int xCoor, int textWidth, int chartWidth);
// Where the curves' value labels stand, one per wanted centre y: each moved
// down as little as keeps it `height` below the one above it (curves that
// meet in a pixel row keep their labels apart), in the order given.
std::vector<int> SpreadTrackLabels(const std::vector<int>& centres, int height);

// A dimension arrow 14 pixels off the segment (x1, y1)-(x2, y2): horizontal
// mode (sideX 0, sideY 1) above it, vertical mode (sideX -1, sideY 0) left of
// it, with arrowheads, end ticks and the label.
void DrawDimensionArrow(charts::DrawArea* d, double x1, double y1, double x2, double y2, int sideX, int sideY,
                        const std::string& label);

// An arrowhead at the "to" point.
class ArrowHead {
public:
    virtual ~ArrowHead() = default;
    virtual void draw(charts::DrawArea* d, double fromX, double fromY, double toX, double toY) = 0;
};
class ArrowSolid : public ArrowHead {
public:
    void draw(charts::DrawArea* d, double fromX, double fromY, double toX, double toY) override;
    double length = 15.0;
    double halfAngle = 0.3;
    int edgeColour = 0x008000;
    int fillColour = 0xFFE4C4;
};

// Code 1: the multi chart of four inter-line sub-charts, handed to the viewer.
ForceMomentMultiChart DrawForceMomentMultiChart(CChartViewer* viewer, int width, int height);
std::shared_ptr<charts::XYChart> BuildInterLineChart(int width, int height, bool marked);
// Binds do-nothing handlers, then draws the multi chart.
ForceMomentMultiChart ShowForceMomentMultiChart(CChartViewer* viewer, int width, int height);

// What the design header draws for a pier width: scale, pier size in pixels,
// the middle zone's column count and spacing (0 columns and spacing 0 for a
// pier of 1500 mm or less).
struct DesignHeaderLayout {
    double scale = 0;
    int length = 0, thickness = 0;
    int middleCount = 0;
    double middleSpacing = 0;
};
DesignHeaderLayout DesignHeaderLayoutOf(double pierWidth, int chartWidth, int insetX, int rightMargin, int insetY);
// The legend text of the header for a bar spacing.
std::string DesignHeaderLegend(double spacing);
