// Builders of the pier interaction diagram that keep their own chart and
// serve a viewer's handlers directly: PierInteractionChart with its own
// settings records, and the stand-alone pier chart over the application-wide
// records, its viewer set up to scroll along x.
#pragma once

#include <cstdint>
#include <memory>

#include "charts/ChartSettings.h"

namespace charts {
class XYChart;
}
class CChartViewer;

class PierInteractionChart {
public:
    PierInteractionChart();
    ~PierInteractionChart();
    PierInteractionChart(const PierInteractionChart&) = delete;
    PierInteractionChart& operator=(const PierInteractionChart&) = delete;

    // Builds the diagram at 800 x 840 (inset 280 x 200) from the object's
    // records and hands it to the viewer; without a viewer nothing is drawn.
    void Draw();
    int OnViewPortChanged(int, int);
    int OnMouseMovePlotArea(int, int);
    int OnTimer(int, int, std::uint64_t) { return 1; }

    std::shared_ptr<charts::XYChart> chart;
    CChartViewer* viewer = nullptr;
    DesignHeaderSettings designHeader;
    ChartStyleSettings chartStyle;
};

// The stand-alone pier chart's viewers (the second one serves the gold
// track line handler); none at the start.
void SetStandalonePierViewer(CChartViewer* viewer);
void SetStandalonePierSecondViewer(CChartViewer* viewer);
// Builds and shows the chart; the first draw applies the records' defaults
// and sets the view port up, and later draws clip the layers, and follow the
// view port along x. Without a viewer nothing is drawn.
void DrawStandalonePierChart();
bool StandalonePierInitialised();
// The chart shown last (kept until the next draw has handed its own).
charts::XYChart* StandalonePierChart();
int StandalonePierViewPortChanged(int, int);
int StandalonePierMouseMove(int, int);
int StandalonePierMouseMoveGold(int, int);
int StandalonePierTimer(int, int, std::uint64_t);
