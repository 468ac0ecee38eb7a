// The force and moment multi chart (code 1): four inter-line colouring
// charts of fixed monthly data in a two-by-two grid.
#include "charts/CChartViewer.h"
#include "charts/CTracklabel.h"
#include "charts/XYChart.h"

std::shared_ptr<charts::XYChart> BuildInterLineChart(int width, int height, bool marked) {
    static const std::vector<std::string> kLabels = {"2008-01", "2008-02", "2008-03", "2008-04", "2008-05", "2008-06",
                                                     "2008-07", "2008-08", "2008-09", "2008-10", "2008-11", "2008-12"};
    static const std::vector<double> kData0 = {70, 73, 80, 90, 95, 93, 82, 77, 82, 101, 111, 115};
    static const std::vector<double> kData1 = {90, 96, 89, 77, 82, 96, 109, 109, 99, 108, 96, 91};
    static const std::vector<double> kData2 = {58, 34, 25, 49, 64, 10, 16, 40, 25, 49, 40, 22};

    auto c = std::make_shared<charts::XYChart>(width, height, charts::BackgroundColor, charts::Transparent, 0);
    charts::TextBox* title = c->addTitle("Inter-line Coloring", "ariali.ttf", 15, charts::TextColor,
                                         charts::Transparent, charts::Transparent);
    title->measure(c->colors());
    charts::LegendBox* legend = c->addLegend(c->getWidth() / 2, title->getHeight(), false, "arialbi.ttf", 10);
    legend->setBackground(charts::Transparent, charts::Transparent);
    legend->setAlignment(charts::TopCenter);
    legend->setLineStyleKey(true);
    c->setPlotArea(70, 65, c->getWidth() - 100, c->getHeight() - 110, charts::DefaultColor, charts::DefaultColor,
                   0xC0C0C0, 0xC0C0C0, charts::DefaultColor);
    c->yAxis()->setTitle("Axis Title Placeholder", "arialbi.ttf", 12, charts::TextColor);
    c->xAxis()->setTitle("Axis Title Placeholder", "arialbi.ttf", 12, charts::TextColor);
    c->xAxis()->setWidth(3);
    c->yAxis()->setWidth(3);
    c->xAxis()->setLabels(kLabels);
    c->xAxis()->setLabelStyle("arial.ttf", 8, charts::TextColor, 90);

    charts::SplineLayer* s0 = c->addSplineLayer(kData0, 0xFF0000, "Data Set 0");
    s0->setLineWidth(2);
    charts::LineLayer* l1 = c->addLineLayer(kData1, 0x008800, "Data Set 1");
    l1->setLineWidth(2);
    if (marked) {
        s0->getDataSet(0)->setDataSymbol(1, 10, charts::DefaultColor, charts::DefaultColor, 1);
        s0->setDataLabelFormat("{value|2}");
        l1->setDataLabelFormat("{value|1}%");
    }
    c->addInterLineLayer(s0->getLine(), l1->getLine(), 0x80FF0000, 0x80008800);
    charts::LineLayer* l2 = c->addLineLayer(kData2, 0x0000FF, "Data Set 2");
    l2->setLineWidth(2);
    if (marked) {
        l2->getDataSet(0)->setDataSymbol(2, 8, 0xFFC0CB, 0x0000CD, 1);
        l2->setDataLabelFormat("{value|0}%");
    }
    charts::Mark* mark = c->yAxis()->addMark(40, c->dashLineColor(0x880088, 0x0505), "Threshold", "arial.ttf", 8);
    mark->setLineWidth(2);
    mark->setMarkColor(c->dashLineColor(0x880088, 0x0505), 0xFFFFFF, charts::DefaultColor);
    mark->setAlignment(charts::Left);
    mark->setBackground(0x880088, charts::DefaultColor, 0);
    const charts::LineRef markLine{nullptr, 0, mark};
    if (marked) {
        c->addInterLineLayer(l2->getLine(), markLine, c->patternColor("Image_Resource\\ChartDirector\\VLine_Fill.png"),
                             c->patternColor("Image_Resource\\ChartDirector\\VLine_Fill_Red.png"));
        title->setBackground(c->patternColor({0x004000, 0x008000}, 2), charts::DefaultColor, 0);
    } else {
        c->addInterLineLayer(l2->getLine(), markLine, 0x800000FF, 0x80880088);
    }
    legend = c->layoutLegend();
    c->packPlotArea(10, legend->getTopY() + legend->getHeight(), c->getWidth() - 25, c->getHeight() - 10);
    // Laid out now, the legend and the title move to be centred over the
    // plot area, each keeping its top; nothing later lays the chart out again.
    c->layout();
    const charts::PlotArea* plot = c->getPlotArea();
    legend->setPos(plot->getLeftX() + (plot->getWidth() - legend->getWidth()) / 2, legend->getTopY());
    title->setPos(plot->getLeftX() + (plot->getWidth() - title->getWidth()) / 2, title->getTopY());
    return c;
}

ForceMomentMultiChart DrawForceMomentMultiChart(CChartViewer* viewer, int w, int h) {
    const int cw = int((w - 80) / 2.0), ch = int((h - 80) / 2.0);
    ForceMomentMultiChart m;
    m.parts = {BuildInterLineChart(cw, ch, true), BuildInterLineChart(cw, ch, true), BuildInterLineChart(cw, ch, false),
               BuildInterLineChart(cw, ch, false)};
    m.chart = std::make_shared<charts::MultiChart>(w, h, charts::BackgroundColor, charts::Transparent, 0);
    m.chart->addTitle("Dual XYChart_KW28112020", "arialbi.ttf", 12, charts::TextColor, charts::Transparent,
                      charts::Transparent);
    m.chart->addTitle2(charts::BottomCenter, "Force & Moment Diagrams ", "arialbi.ttf", 10, charts::TextColor,
                       charts::Transparent, charts::Transparent);
    m.chart->addChart(20, 20, m.parts[0].get());
    m.chart->addChart(cw + 60, ch + 60, m.parts[1].get());
    m.chart->addChart(20, ch + 60, m.parts[2].get());
    m.chart->addChart(cw + 60, 20, m.parts[3].get());
    if (viewer) viewer->SetChart(m.chart.get());
    return m;
}

ForceMomentMultiChart ShowForceMomentMultiChart(CChartViewer* viewer, int w, int h) {
    if (viewer) {
        viewer->SetMouseMovePlotAreaHandler([](int, int) { return 1; });
        viewer->SetTimerHandler([](int, int, std::uint64_t) { return 1; });
        viewer->SetViewPortChangedHandler([](int, int) { return 1; });
    }
    return DrawForceMomentMultiChart(viewer, w, h);
}
