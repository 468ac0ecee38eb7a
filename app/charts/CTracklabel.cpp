// The chart builder: curve data, the chart switch, the track line, the
// dimension arrow and the result curve chart (code 11).
#include "charts/CTracklabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/CChartViewer.h"
#include "charts/Chart.h"
#include "charts/SurfaceChart.h"
#include "charts/XYChart.h"
#include "core/os.h"

namespace {

constexpr const char* kLogoText =
    "<*block,valign=absmiddle*><*img=Image_Resource\\Quorvant\\Logo_Name_QV_V0TS_120x50.png*> "
    "<*block*><*font=timesbi.ttf,size=10,color=804040*>\n<*/*>";

}  // namespace

void AddLogoText(charts::XYChart* chart) {
    chart->addText(chart->getWidth() - 12, chart->getHeight() - 12, kLogoText, "arial.ttf", 8, charts::TextColor,
                   charts::BottomRight);
}

CTracklabel::CTracklabel() = default;

CTracklabel::~CTracklabel() {
    // The viewer may still point at one of ours; it only refers to it.
    xyChart.reset();
    surfaceChart.reset();
}

void CTracklabel::SetCurveData(int count, std::vector<ChartCurve> curves, std::string xTitle, std::string yTitle,
                               std::string title) {
    // A count above the curves handed over takes only those there are.
    curveCount = std::clamp(count, 0, int(curves.size()));
    pointsPerCurve.assign(curveCount, 0);
    xValues.assign(curveCount, {});
    yValues.assign(curveCount, {});
    zValues.assign(curveCount, {});
    for (int i = 0; i < curveCount; ++i) {
        const ChartCurve& c = curves[i];
        pointsPerCurve[i] = int(c.size());
        xValues[i].resize(c.size());
        yValues[i].resize(c.size());
        zValues[i].resize(c.size());
        for (std::size_t j = 0; j < c.size(); ++j) {
            const ChartPoint& p = c[j];
            xValues[i][j] = p.size() > 0 ? p[0] : 0.0;
            yValues[i][j] = p.size() > 1 ? p[1] : 0.0;
            zValues[i][j] = p.size() > 2 ? p[2] : 0.0;
        }
    }
    xAxisTitle = std::move(xTitle);
    yAxisTitle = std::move(yTitle);
    chartTitle = std::move(title);
}

void CTracklabel::SetCurveData(ChartCurveSet set) {
    SetCurveData(set.curveCount, std::move(set.curves), std::move(set.xAxisTitle), std::move(set.yAxisTitle),
                 std::move(set.chartTitle));
}

void CTracklabel::AttachViewer(CChartViewer* v, int code) {
    viewer = v;
    chartCode = code;
    if (!viewer) return;
    viewer->SetMouseMovePlotAreaHandler([this](int a, int b) { return OnMouseMovePlotArea(a, b); });
    viewer->SetViewPortChangedHandler([this](int a, int b) { return OnViewPortChanged(a, b); });
    viewer->SetTimerHandler([this](int a, int b, std::uint64_t t) { return OnTimer(a, b, t); });
}

int CTracklabel::DrawChart(int insetX, int insetY, int w, int h) {
    plotInsetX = insetX;
    plotInsetY = insetY;
    chartWidth = w;
    chartHeight = h;
    switch (chartCode) {
    case ChartCode::RevenueDemo: DrawRevenueDemoChart(viewer); break;
    case ChartCode::ShearWallInteraction: DrawShearWallInteractionChart(viewer); break;
    case ChartCode::InteractionDiagram: DrawInteractionDiagram(viewer); break;
    case ChartCode::CurveChart: DrawCurveChart(); break;
    case ChartCode::TitledContour: DrawTitledContourChart(); break;
    case ChartCode::Contour: DrawContourChart(w, h, insetX, insetY); break;
    case ChartCode::ContourScattered: DrawContourChartVariant(w, h, insetX, insetY); break;
    case 43:
    case 44:
    case 45: DrawRandomContourChart(chartCode - 42, w, h, insetX, insetY); break;
    case ChartCode::Surface: DrawSurfaceChart(w, h); break;
    case ChartCode::SurfaceEnergy: DrawSurfaceEnergyChart(w, h); break;
    case ChartCode::SurfaceScattered: DrawSurfaceChartVariant(w, h); break;
    case ChartCode::SurfaceAxisTypes: DrawSurfaceAxisTypesChart(w, h); break;
    default:
        if (chartCode >= 64 && chartCode <= 69) DrawSplineSurfaceChart(chartCode - 64, w, h);
        break;
    }
    return 1;
}

void CTracklabel::Show(charts::BaseChart* chart) {
    if (viewer) viewer->SetChart(chart);
    // The multi chart stays only while the viewer shows it.
    multiChart = {};
}

int CTracklabel::OnMouseMovePlotArea(int, int) {
    if (chartCode > ChartCode::LastTrackLineCode || !viewer) return 1;
    // The viewer may still show a chart of another kind (a surface or the
    // multi chart): the track line belongs on XY charts only.
    auto* chart = dynamic_cast<charts::XYChart*>(viewer->GetChart());
    if (!chart) return 1;
    if (os::HWND w = viewer->GetWindow()) {
        os::SetFocus(w);
        viewer->Repaint();
    }
    DrawTrackLine(chart, viewer->GetPlotAreaMouseX());
    viewer->UpdateDisplay();
    viewer->RemoveDynamicLayer(CChartViewer::kNoticeLeavePlotArea);
    return 1;
}

void SelectChart(CTracklabel& builder, CChartViewer& viewer, int code) {
    const int w = viewer.GetWidth(), h = viewer.GetHeight();
    if (code == ChartCode::ForceMomentMulti) {
        builder.multiChart = ShowForceMomentMultiChart(&viewer, w, h);
    } else if (code >= 2) {
        builder.AttachViewer(&viewer, code);
        if (code == 2)
            builder.DrawChart(288, 150, w, h);
        else if (code == 3)
            builder.DrawChart(280, 200, w, h);
        else if (code <= 30)
            builder.DrawChart(200, 200, w, h);
        else
            builder.DrawChart(50, 50, w, h);
    }
    viewer.Repaint();
    if (os::HWND wnd = viewer.GetWindow()) os::UpdateWindow(wnd);
}

int TrackLabelLeft(int xCoor, int textWidth, int chartWidth) {
    int x = xCoor - textWidth / 2;
    if (x >= chartWidth - textWidth) x = chartWidth - textWidth;
    if (x < 0) x = 0;
    return x;
}

std::vector<int> SpreadTrackLabels(const std::vector<int>& centres, int height) {
    std::vector<std::size_t> order(centres.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return centres[a] < centres[b]; });
    std::vector<int> placed(centres);
    for (std::size_t k = 1; k < order.size(); ++k)
        placed[order[k]] = std::max(placed[order[k]], placed[order[k - 1]] + height);
    return placed;
}

namespace {

void DrawTrackLineWith(charts::XYChart* chart, int mouseX, const std::string& xLabel, std::uint32_t labelColour) {
    if (!chart) return;
    charts::DrawArea* d = chart->initDynamicLayer();
    charts::PlotArea* pa = chart->getPlotArea();
    const double xValue = chart->getNearestXValue(mouseX);
    const int xCoor = chart->getXCoor(xValue);
    d->vline(pa->getTopY(), pa->getBottomY(), xCoor, d->dashLineColor(0x000000, 0x0101));

    {
        auto t = d->text3(xLabel, "arialbd.ttf", 8);
        const int x = TrackLabelLeft(xCoor, t->getWidth(), chart->getWidth());
        t->draw(x, pa->getBottomY() + 6, labelColour, charts::TopLeft);
    }

    struct ValueLabel {
        std::string text;
        int y;
    };
    std::vector<ValueLabel> labels;
    for (int i = 0; i < chart->getLayerCount(); ++i) {
        charts::Layer* layer = chart->getLayerByZ(i);
        const int xIndex = layer->getXIndexOf(xValue, 0);
        for (int j = 0; j < layer->getDataSetCount(); ++j) {
            charts::DataSet* ds = layer->getDataSetByZ(j);
            const std::string name = ds->getDataName();
            const charts::Color colour = ds->getDataColor();
            const double position = ds->getPosition(xIndex);
            if (xIndex < 0 || position == charts::NoValue || !std::isfinite(position)) continue;
            const int yCoor = chart->getYCoor(position, ds->getUseYAxis());
            if (yCoor < pa->getTopY() || yCoor > pa->getBottomY() || colour == charts::Transparent || name.empty())
                continue;
            d->circle(xCoor, yCoor, 4, 4, colour, colour);
            char hex[16];
            std::snprintf(hex, sizeof hex, "%x", unsigned(colour));
            labels.push_back({std::string("<*font,bgColor=") + hex + "*> " +
                                  chart->formatValue(ds->getValue(xIndex), "{value|P4}") + " <*font*>",
                              yCoor});
        }
    }
    std::vector<int> centres;
    int height = 0;
    for (const ValueLabel& label : labels) {
        centres.push_back(label.y);
        height = std::max(height, d->text3(label.text, "arialbd.ttf", 8)->getHeight() + 1);
    }
    const std::vector<int> at = SpreadTrackLabels(centres, height);
    for (std::size_t k = 0; k < labels.size(); ++k) {
        auto t = d->text3(labels[k].text, "arialbd.ttf", 8);
        if (xCoor > (pa->getLeftX() + pa->getRightX()) / 2)
            t->draw(xCoor - 5, at[k], 0xFFFFFF, charts::Right);
        else
            t->draw(xCoor + 5, at[k], 0xFFFFFF, charts::Left);
    }
}

}  // namespace

void DrawTrackLine(charts::XYChart* chart, int mouseX) {
    if (!chart) return;
    DrawTrackLineWith(
        chart, mouseX,
        "<*font,bgColor=2980B9*> " + chart->formatValue(chart->getXValue(mouseX), "{value|P4}") + " <*/font*>",
        0xFFFFFF);
}

void DrawPierTrackLine(charts::XYChart* chart, int mouseX, std::uint32_t textColour) {
    if (!chart) return;
    DrawTrackLineWith(chart, mouseX,
                      "<*block,bgColor=0x1E90FF,margin=3,edgeColor=0xFF1493*>" +
                          chart->formatValue(chart->getXValue(mouseX), "{value|P4}") + "<*/*>",
                      textColour);
}

void ArrowSolid::draw(charts::DrawArea* d, double fromX, double fromY, double toX, double toY) {
    const double a = std::atan2(toY - fromY, toX - fromX) + M_PI;
    d->polygon({{toX, toY},
                {toX + length * std::cos(a - halfAngle), toY + length * std::sin(a - halfAngle)},
                {toX + length * std::cos(a + halfAngle), toY + length * std::sin(a + halfAngle)}},
               charts::Color(edgeColour), charts::Color(fillColour));
}

void DrawDimensionArrow(charts::DrawArea* d, double x1, double y1, double x2, double y2, int sideX, int sideY,
                        const std::string& label) {
    constexpr double kOffset = 14, kTick = 8;
    constexpr charts::Color kLine = 0x1E90FF;
    const bool vertical = sideX != 0 && sideY == 0;
    // Perpendicular of the segment toward smaller y (horizontal) or smaller x
    // (vertical).
    double px = -(y2 - y1), py = x2 - x1;
    const double len = std::hypot(px, py);
    if (len > 0) px /= len, py /= len;
    if ((!vertical && py > 0) || (vertical && px > 0)) px = -px, py = -py;
    if (len == 0) px = vertical ? -1 : 0, py = vertical ? 0 : -1;
    const double sx = x1 + kOffset * px, sy = y1 + kOffset * py;
    const double ex = x2 + kOffset * px, ey = y2 + kOffset * py;
    d->line(sx, sy, ex, ey, kLine, 1);
    ArrowSolid arrow;
    arrow.draw(d, sx, sy, ex, ey);
    arrow.draw(d, ex, ey, sx, sy);
    for (auto [cx, cy] : {std::pair{ex, ey}, std::pair{sx, sy}})
        d->line(cx - kTick * px, cy - kTick * py, cx + kTick * px, cy + kTick * py, kLine, 1);
    if (vertical)
        d->text2(label, "ariali.ttf", 0, 8, 8, 90, false, int((sx + ex) / 2 - 8), int((sy + ey) / 2), 0xC71585,
                 charts::Center);
    else
        d->text2(label, "ariali.ttf", 0, 8, 8, 0, false, int((sx + ex) / 2 - 8), int(sy - 8), 0xC71585, charts::Center);
}

void CTracklabel::DrawCurveChart() {
    auto chart = std::make_shared<charts::XYChart>(chartWidth, chartHeight, 0xE0E0FF, 0xCCCCFF, 1);
    chart->setBackground(chart->linearGradientColor(0, 0, 0, chartHeight / 2, 0xE8F0F8, 0xAACCFF, false), 0x88AAEE, 0);
    chart->addTitle(chartTitle, "timesi.ttf", 14)->setBackground(0x85C1E9, charts::DefaultColor, 0);
    charts::PlotArea* pa = chart->setPlotArea(80, 64, chartWidth - 128, chartHeight - 160, 0xFFFFFF,
                                              charts::DefaultColor, charts::DefaultColor, 0xCCCCCC, 0xCCCCCC);
    charts::LegendBox* legend = chart->addLegend(pa->getWidth() / 2 + 80, chartHeight - 16, false, "arialbd.ttf", 8);
    legend->setAlignment(charts::BottomCenter);
    legend->setBackground(0xE8F0F8, 0x445566, 0);
    legend->setRoundedCorners(5);
    chart->yAxis()->setTitle(yAxisTitle, "arialbi.ttf", 12, charts::TextColor);
    chart->xAxis()->setTitle(xAxisTitle, "arialbi.ttf", 12, charts::TextColor);
    AddResultCurveLayers(chart.get());
    AddLogoText(chart.get());
    Show(chart.get());
    surfaceChart.reset();
    xyChart = std::move(chart);
}

void CTracklabel::AddResultCurveLayers(charts::XYChart* chart) {
    const int n = std::min({curveCount, int(xValues.size()), int(yValues.size())});
    struct Style {
        charts::Color fill, edge;
    };
    static constexpr Style kLines[2] = {{0xFFFACD, 0x00CED1}, {0xFFC0CB, 0x4682B4}};
    for (int i = 0; i < std::min(n, 2); ++i) {
        charts::LineLayer* layer = chart->addLineLayer();
        charts::DataSet* ds = layer->addDataSet(yValues[i], 0xFF3333, "VBA Results");
        layer->setXData(xValues[i]);
        layer->setLineWidth(1);
        ds->setDataSymbol(7, 8, kLines[i].fill, kLines[i].edge, 1);
    }
    if (n >= 3) chart->addScatterLayer(xValues[2], yValues[2], "Combo AF & BM", 3, 8, 0xFF9933, charts::DefaultColor);
}
