#include "charts/PierInteractionChart.h"

#include <algorithm>

#include "charts/CChartViewer.h"
#include "charts/CTracklabel.h"
#include "charts/InteractionCharts.h"
#include "charts/ViewPortManager.h"
#include "charts/XYChart.h"
#include "core/os.h"

namespace {

constexpr int kPierChartWidth = 800, kPierChartHeight = 840, kPierInsetX = 280, kPierInsetY = 200;

void TrackOnViewer(CChartViewer* v, std::uint32_t colour) {
    if (os::HWND w = v->GetWindow()) {
        os::SetFocus(w);
        v->Repaint();
    }
    DrawPierTrackLine(dynamic_cast<charts::XYChart*>(v->GetChart()), v->GetPlotAreaMouseX(), colour);
    v->UpdateDisplay();
}

struct StandaloneState {
    CChartViewer* viewer = nullptr;
    CChartViewer* second = nullptr;
    bool initialised = false;
    std::shared_ptr<charts::XYChart> chart;
};
StandaloneState& Standalone() {
    static StandaloneState s;
    return s;
}

}  // namespace

PierInteractionChart::PierInteractionChart() = default;
PierInteractionChart::~PierInteractionChart() = default;

void PierInteractionChart::Draw() {
    if (!viewer) return;
    chart.reset();
    auto c = BuildInteractionDiagram(designHeader, chartStyle, kPierChartWidth, kPierChartHeight, kPierInsetX,
                                     kPierInsetY, viewer, {designHeader.pierId, designHeader.floorLevel, true, true});
    if (!viewer->IsInMouseMoveEvent() && viewer->IsMouseOnPlotArea())
        DrawPierTrackLine(c.get(), viewer->GetPlotAreaMouseX());
    chart = std::move(c);
    viewer->SetChart(chart.get());
}

int PierInteractionChart::OnViewPortChanged(int, int) {
    if (viewer && viewer->NeedUpdateChart()) Draw();
    return 1;
}

int PierInteractionChart::OnMouseMovePlotArea(int, int) {
    if (viewer) TrackOnViewer(viewer, 0xFFFFFF);
    return 1;
}

void SetStandalonePierViewer(CChartViewer* viewer) { Standalone().viewer = viewer; }
void SetStandalonePierSecondViewer(CChartViewer* viewer) { Standalone().second = viewer; }
bool StandalonePierInitialised() { return Standalone().initialised; }
charts::XYChart* StandalonePierChart() { return Standalone().chart.get(); }

void DrawStandalonePierChart() {
    StandaloneState& s = Standalone();
    if (!s.viewer) return;
    DesignHeaderSettings& D = AppDesignHeaderSettings();
    ChartStyleSettings& S = AppChartStyleSettings();
    if (!s.initialised) {
        SetDesignHeaderDefaults(D);
        SetChartStyleDefaults(S);
        // The full range spans data set 1's x values: the moments of the
        // first implementation.
        const std::vector<double> x = InteractionColumn(1);
        const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
        charts::ViewPortManager* m = s.viewer->GetViewPortManager();
        m->setFullRange("x", *lo, *hi);
        m->setViewPortWidth(1);
        m->setViewPortLeft(1 - m->getViewPortWidth());
        m->setZoomInWidthLimit(10.0 / 110);
        s.viewer->SetMouseUsage(1);
    }
    auto c = BuildInteractionDiagram(D, S, kPierChartWidth, kPierChartHeight, kPierInsetX, kPierInsetY, s.viewer,
                                     {"PierXXX", "LvlXXX", s.initialised, s.initialised});
    if (!s.viewer->IsInMouseMoveEvent() && s.viewer->IsMouseOnPlotArea())
        DrawPierTrackLine(c.get(), s.viewer->GetPlotAreaMouseX());
    s.viewer->SetChart(c.get());
    s.chart = std::move(c);  // the previous chart goes once the new one is shown
    s.initialised = true;
}

int StandalonePierViewPortChanged(int, int) {
    CChartViewer* v = Standalone().viewer;
    if (v && v->NeedUpdateChart()) DrawStandalonePierChart();
    return 1;
}

int StandalonePierMouseMove(int, int) {
    if (CChartViewer* v = Standalone().viewer) TrackOnViewer(v, 0xFFFFFF);
    return 1;
}

int StandalonePierMouseMoveGold(int, int) {
    if (CChartViewer* v = Standalone().second) {
        TrackOnViewer(v, 0xFFD700);
        v->RemoveDynamicLayer(CChartViewer::kNoticeLeavePlotArea);
    }
    return 1;
}

int StandalonePierTimer(int, int, std::uint64_t) { return 1; }
