// The interaction diagrams of a shear-wall pier (codes 2 and 3): the two
// implementations' curves, the load combinations, the comparison table and,
// for code 3, the design header drawn from the settings records.
#include <cmath>
#include <cstdio>

#include "charts/CChartViewer.h"
#include "charts/CTracklabel.h"
#include "charts/ChartSettings.h"
#include "charts/InteractionCharts.h"
#include "charts/ViewPortManager.h"
#include "charts/XYChart.h"
#include "support/CNumbers.h"
#include "tools/InteractionComparisonValues.h"

void AddLogoText(charts::XYChart* chart);

namespace {

std::string Format(const char* format, double v) {
    char buf[64];
    CFormat(buf, sizeof buf, format, v);
    return buf;
}

double Table(int row, int col) { return InteractionComparisonTable[row * kInteractionComparisonColumns + col]; }

}  // namespace

std::vector<double> InteractionColumn(int col) {
    std::vector<double> v(kInteractionComparisonRows);
    for (int r = 0; r < kInteractionComparisonRows; ++r) v[r] = Table(r, col);
    return v;
}

void AddComparisonDataTable(charts::XYChart* chart, int code) {
    struct Variant {
        int x, y, rows;
        charts::Color headBg, headEdge, headFont, rowBg, rowEdge;
    };
    const Variant v = code == 2 ? Variant{20, 60, 100, 0xFFC0CB, 0x8B008B, 0x008000, 0xFAEBD7, 0xFF1493}
                                : Variant{18, 18, 40, 0xFFC0CB, 0x008000, 0x800000, 0xEEE8AA, 0x008000};
    charts::CDMLTable* t = chart->addTable(v.x, v.y, charts::TopLeft, 4, v.rows);
    t->getRowStyle(0)->setFontStyle("arialbd.ttf");
    t->getStyle()->setMargin2(5, 5, 4, 3);
    t->getStyle()->setFontSize(8);
    charts::TextBox* head = t->getRowStyle(0);
    head->setBackground(v.headBg, v.headEdge);
    head->setFontColor(v.headFont);
    const char* headers[4] = {"Af:VBA", "Mf:VBA", "Af:Cpp", "Mf:Cpp"};
    for (int c = 0; c < 4; ++c) t->setText(c, 0, headers[c]);
    static constexpr int kColumns[4] = {0, 1, 4, 5};
    for (int e = 1; e < v.rows; ++e) {
        charts::TextBox* row = t->getRowStyle(e);
        row->setBackground(v.rowBg, v.rowEdge, 0);
        row->setFontColor(0x4682B4);
        for (int c = 0; c < 4; ++c) t->setText(c, e, Format("%.0f", Table(e, kColumns[c])));
    }
}

void CTracklabel::DrawShearWallInteractionChart(CChartViewer*) {
    const int w = chartWidth, h = chartHeight, x0 = plotInsetX, y0 = plotInsetY;
    auto chart = std::make_shared<charts::XYChart>(w, h, 0xEEEEFF, 0x000000, 5);
    chart->setWallpaper("Image_Resource\\ChartDirector\\tile.png");
    charts::TextBox* title = chart->addTitle("Interaction Diagram For Shear Wall", "ariali.ttf", 15, charts::TextColor,
                                             charts::Transparent, charts::Transparent);
    title->setMargin2(200, 200, 12, 12);
    title->setBackground(chart->patternColor({0x004000, 0x008000}, 2), charts::DefaultColor, 0);
    charts::PlotArea* pa =
        chart->setPlotArea(x0, y0, w - x0 - 40, h - y0 - 96, charts::DefaultColor, charts::DefaultColor, 0x000000,
                           chart->dashLineColor(0x888888, 0x0202), chart->dashLineColor(0x888888, 0x0A050505));
    pa->setBackground(0xFFFFFF, 0xE0E0E0, charts::DefaultColor);
    charts::LegendBox* legend = chart->addLegend(x0 + pa->getWidth() / 2, h - 16, false, "arialbd.ttf", 8);
    legend->setAlignment(charts::BottomCenter);
    legend->setBackground(0xE8F0F8, 0x445566);
    legend->setRoundedCorners(5);
    chart->yAxis()->setTitle("Axial Forces (kN)", "arialbi.ttf", 12, charts::TextColor);
    chart->xAxis()->setTitle("Bending Moment (kN-m)", "arialbi.ttf", 12, charts::TextColor);

    charts::LineLayer* l1 = chart->addLineLayer();
    l1->addDataSet(InteractionColumn(0), 0xFF3333, "VBA Results")->setDataSymbol(7, 8, 0xFFFACD, 0x00CED1, 1);
    l1->setXData(InteractionColumn(1));
    l1->setLineWidth(1);
    charts::LineLayer* l2 = chart->addLineLayer();
    l2->addDataSet(InteractionColumn(4), 0x33FF33, "Cpp Results")->setDataSymbol(2, 8, 0xFFC0CB, 0x4682B4, 1);
    l2->setXData(InteractionColumn(5));
    l2->setLineWidth(1);
    chart->addScatterLayer(InteractionColumn(9), InteractionColumn(8), "Combo AF & BM", 3, 8, 0xFF9933,
                           charts::DefaultColor);

    AddComparisonDataTable(chart.get(), 2);
    charts::DrawArea* d = chart->getDrawArea();
    d->circle(400, 100, 30, 30, 0x800080, 0xF0FFFF);
    d->line(400, 80, 500, 300, 0x0000CD, 2);
    AddLogoText(chart.get());
    Show(chart.get());
    xyChart = std::move(chart);
}

std::shared_ptr<charts::XYChart> BuildInteractionDiagram(const DesignHeaderSettings& D, const ChartStyleSettings& S,
                                                         int w, int h, int x0, int y0, CChartViewer* viewer,
                                                         const InteractionHeaderText& header) {
    auto chart = std::make_shared<charts::XYChart>(w, h, ChartColourOf(S.chartBackground), 0x000000, 5);
    chart->setPlotArea(x0, y0, w - S.rightMargin - x0, h - y0 - 96, ChartColourOf(S.plotBackground),
                       charts::DefaultColor, 0x000000, chart->dashLineColor(0x888888, 0x0202),
                       chart->dashLineColor(0x888888, 0x0A050505));
    if (header.clip) chart->setClipping(0);
    charts::LegendBox* legend = chart->addLegend(x0, h - 16, false, "arialbd.ttf", 8);
    legend->setAlignment(charts::BottomLeft);
    legend->setLineStyleKey(true);
    legend->setBackground(ChartColourOf(S.legendBackground), 0x445566, 1);
    chart->xAxis()->setLabelStyle(FontFileOf(S.fonts[3].name), 8);
    chart->yAxis()->setLabelStyle(FontFileOf(S.fonts[5].name), 8);
    for (charts::Axis* a : {chart->xAxis(), chart->yAxis()})
        a->setColors(charts::Transparent, charts::TextColor, charts::DefaultColor, charts::DefaultColor);
    chart->xAxis()->setTitle("Bending Moment (kN-m)", FontFileOf(S.fonts[1].name), 10, charts::TextColor);
    chart->yAxis()->setTitle("Axial Force (kN)", FontFileOf(S.fonts[4].name), 10, charts::TextColor);

    AddInteractionLayers(chart.get(), D, S);
    if (header.syncAxis && viewer) viewer->GetViewPortManager()->syncLinearAxisWithViewPort("x", chart->xAxis());

    AddComparisonDataTable(chart.get(), 3);
    DrawDesignHeader(chart.get(), D, w, x0, S.rightMargin, y0, header.pierId, header.floorLevel);
    chart->addText(w - 12, h - 12,
                   "<*block,valign=absmiddle*><*img=" + D.imagePaths[2] +
                       "*> <*block*> <*font=timesbi.ttf,size=10,color=804040*>\n<*/*>",
                   "arial.ttf", 8, charts::TextColor, charts::BottomRight);
    return chart;
}

void CTracklabel::DrawInteractionDiagram(CChartViewer* v) {
    static const DesignHeaderSettings kNoHeader;
    static const ChartStyleSettings kNoStyle;
    const DesignHeaderSettings& D = designHeader ? *designHeader : kNoHeader;
    const ChartStyleSettings& S = chartStyle ? *chartStyle : kNoStyle;
    auto chart = BuildInteractionDiagram(D, S, chartWidth, chartHeight, plotInsetX, plotInsetY, v,
                                         {D.pierId, D.floorLevel, true, true});
    Show(chart.get());
    xyChart = std::move(chart);
}

void CTracklabel::AddInteractionLayers(charts::XYChart* chart) {
    static const DesignHeaderSettings kNoHeader;
    static const ChartStyleSettings kNoStyle;
    ::AddInteractionLayers(chart, designHeader ? *designHeader : kNoHeader, chartStyle ? *chartStyle : kNoStyle);
}

void AddInteractionLayers(charts::XYChart* chart, const DesignHeaderSettings& D, const ChartStyleSettings& S) {
    auto addSet = [&](int yCol, int xCol, charts::Color colour, const char* name, const std::string& style,
                      bool symbols, const std::string& symbol, charts::Color fill, charts::Color edge) {
        const std::uint32_t pattern = DashPatternOf(style);
        charts::LineLayer* layer = chart->addLineLayer();
        charts::DataSet* ds =
            layer->addDataSet(InteractionColumn(yCol), pattern ? chart->dashLineColor(colour, pattern) : colour, name);
        layer->setXData(InteractionColumn(xCol));
        layer->setLineWidth(1);
        if (symbols) ds->setDataSymbol(SymbolCodeOf(symbol), 8, fill, edge, 1);
    };
    if (D.showSet1)
        addSet(0, 1, 0xFF3333, "VBA Results", S.set1LineStyle, D.showSymbols1, S.set1Symbol, 0xFFFACD, 0x00CED1);
    if (D.showSet2)
        addSet(4, 5, 0x006400, "Cpp Results", S.set2LineStyle, D.showSymbols2, S.set2Symbol, 0xFFC0CB, 0x0000CD);
    if (D.showComboPoints)
        chart->addScatterLayer(InteractionColumn(9), InteractionColumn(8), "Combo AF & BM", SymbolCodeOf(S.comboSymbol),
                               8, 0xFF9933, charts::DefaultColor);
}

DesignHeaderLayout DesignHeaderLayoutOf(double W, int A, int X0, int M, int Y) {
    DesignHeaderLayout l;
    if (!(W > 0) || !std::isfinite(W)) return l;
    l.scale = std::min((Y - 136) / 350.0, (A - X0 - M) / W);
    if (!(l.scale > 0)) l.scale = 0;
    l.length = int(l.scale * W);
    l.thickness = int(l.scale * 350);
    // A pier of 1500 mm or less has no middle zone.
    if (W > 1500) {
        l.middleCount = int(std::ceil((W - 1500) / 200));
        l.middleSpacing = (W - 1500) / l.middleCount;
    }
    return l;
}

std::string DesignHeaderLegend(double J) {
    return "<*block*>LZnW\nRZnW\nhRnfBrS\nvRnfBrS<*/*>   <*block*>" + Format("%.1f", 600) + " mm\n" +
           Format("%.1f", 900) + " mm\n " + Format("%.1f", 300) + " mm\n" + Format("%.1f", std::isfinite(J) ? J : 0.0) +
           " mm<*/*>";
}

void CTracklabel::DrawDesignHeader(charts::XYChart* chart, int A, int X0, int M, int Y) {
    static const DesignHeaderSettings kNoHeader;
    const DesignHeaderSettings& D = designHeader ? *designHeader : kNoHeader;
    ::DrawDesignHeader(chart, D, A, X0, M, Y, D.pierId, D.floorLevel);
}

void DrawDesignHeader(charts::XYChart* chart, const DesignHeaderSettings& D, int A, int X0, int M, int Y,
                      const std::string& pierId, const std::string& floorLevel) {
    charts::DrawArea* d = chart->getDrawArea();
    const double W = D.pierWidth;
    const DesignHeaderLayout l = DesignHeaderLayoutOf(W, A, X0, M, Y);
    const double s = l.scale;
    const int L = l.length, T = l.thickness;

    d->text("<*block,valign=absmiddle*><*img=Image_Resource\\ChartDirector\\doc.png*> Design:- PierID: " + pierId +
                "<*font=timesi.ttf,color=000000*>  @ Floor Level: " + floorLevel +
                " <*font,color=dd0000*>(Quorvant<*super*>TM<*/super*><*/font*>)",
            "ariali.ttf", 12, X0, 18, 0x4682B4, charts::TopLeft);
    d->text(
        "<*block,valign=absmiddle*><*img=Image_Resource\\ChartDirector\\molecule.png*> <*block*><*color=FF*>"
        "<*font=timesbi.ttf,size=12*>Vedivudar Erurevovedo\n<*font=arial.ttf,size=10*>Creating better molecules",
        "ariali.ttf", 8, X0 + 275, T + 94, 0x4682B4, charts::TopLeft);
    d->rect(X0, 72, X0 + L, 72 + T, 0x4682B4, ChartColourOf(D.colours[0]), 0);
    DrawDimensionArrow(d, X0, 72, X0 + L, 72, 0, 1, Format("%.0f", W));
    DrawDimensionArrow(d, X0, 72, X0, 72 + T, -1, 0, "350");

    auto bar = [&](double x, double y, double r, charts::Color edge, charts::Color fill) {
        d->circle(int(x), int(y), int(r), int(r), edge, fill);
    };
    if (s > 0) {
        // Left zone, 600 mm.
        const double G = 75 * s, H = 350 * s - 2 * G;
        for (double y : {72 + G, 72 + G + H / 2, 72 + G + H}) bar(X0 + G, y, 15 * s, 0xB22222, 0xFF6347);
        for (int i = 1; i <= 4; ++i)
            for (double y : {72 + G, 72 + G + H}) bar(X0 + G + i * (600 * s - G) / 4, y, 15 * s, 0xB22222, 0xFF6347);
        // Middle zone.
        const double N = 62.5 * s;
        for (int i = 0; i <= l.middleCount - 2; ++i)
            for (double y : {72 + N, 72 + 350 * s - N})
                bar(X0 + 600 * s + (i + 1) * l.middleSpacing * s, y, 7.5 * s, 0xFF6347, 0xFFA500);
        // Right zone, 900 mm.
        const double R = 72.5 * s, x0r = X0 + W * s - 900 * s;
        for (int j = 0; j <= 5; ++j)
            for (double y : {72 + R, 72 + 350 * s - R})
                bar(x0r + j * (900 * s - R) / 6, y, 12.5 * s, 0xB22222, 0xFF6347);
        for (double y : {72 + R, 72 + 175 * s, 72 + 350 * s - R})
            bar(x0r + 900 * s - R, y, 12.5 * s, 0xB22222, 0xFF6347);
    }
    const std::string legend = DesignHeaderLegend(l.middleSpacing);
    d->text(legend, "ariali.ttf", 8, X0, T + 80, 0x4682B4, charts::TopLeft);
    d->text(legend, "ariali.ttf", 8, X0 + 150, T + 80, 0x4682B4, charts::TopLeft);
}
