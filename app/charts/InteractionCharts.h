// The interaction diagram with its design header, shared by the chart
// builder (code 3) and the pier interaction chart classes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace charts {
class XYChart;
}
class CChartViewer;
struct ChartStyleSettings;
struct DesignHeaderSettings;

// What differs between the builders: the ids in the header title, clipping
// and the x axis' view-port synchronisation.
struct InteractionHeaderText {
    std::string pierId;
    std::string floorLevel;
    bool clip = true;
    bool syncAxis = true;
};

// A column of the built-in comparison table, all 110 rows.
std::vector<double> InteractionColumn(int col);
// The comparison table of code 2 or code 3.
void AddComparisonDataTable(charts::XYChart* chart, int code);
void AddInteractionLayers(charts::XYChart* chart, const DesignHeaderSettings& D, const ChartStyleSettings& S);
void DrawDesignHeader(charts::XYChart* chart, const DesignHeaderSettings& D, int chartWidth, int insetX,
                      int rightMargin, int insetY, const std::string& pierId, const std::string& floorLevel);
std::shared_ptr<charts::XYChart> BuildInteractionDiagram(const DesignHeaderSettings& D, const ChartStyleSettings& S,
                                                         int w, int h, int insetX, int insetY, CChartViewer* viewer,
                                                         const InteractionHeaderText& header);
