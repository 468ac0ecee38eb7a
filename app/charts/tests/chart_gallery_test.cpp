// Every chart code at the viewer's default size, saved as PNG files in the
// test build folder (chart-code-N.png) for people to look at, with a check
// that each picture holds more than its background.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <set>

#include "charts/CChartViewer.h"
#include "charts/CTracklabel.h"
#include "charts/ChartSettings.h"
#include "charts/XYChart.h"
#include "core/headless.h"
#include "core/os.h"
#include "testing/recorder.h"
#include "TestPane.h"

namespace {

QImage ImageOf(charts::BaseChart* chart) {
    const std::vector<std::uint32_t> px = chart->makePixels();
    QImage img(chart->getWidth(), chart->getHeight(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, 0xFF000000u | px[std::size_t(y) * img.width() + x]);
    return img;
}

void Save(charts::BaseChart* chart, const QString& name) {
    ImageOf(chart).save(QStringLiteral(FERRO_RESULT_CHARTS_PICTURE_DIR "/") + name);
}

TEST(ChartGallery, EveryCodeDrawsAPicture) {
    const os::HWND parent = MakeTestPane(1000, 900);
    DesignHeaderSettings header;
    ChartStyleSettings style;
    SetDesignHeaderDefaults(header);
    SetChartStyleDefaults(style);
    header.showSet1 = header.showComboPoints = true;
    {
        CChartViewer viewer;
        viewer.Create(nullptr, parent, 0, 0, 600, 450);
        CTracklabel builder;
        builder.designHeader = &header;
        builder.chartStyle = &style;
        builder.AttachViewer(&viewer, 0);
        ChartCurveSet set;
        set.curveCount = 3;
        for (int c = 0; c < 3; ++c) {
            ChartCurve curve;
            for (int i = 0; i <= 20; ++i) curve.push_back({i * 0.5, std::sin(i * 0.3 + c) * (c + 1), 0});
            set.curves.push_back(curve);
        }
        set.xAxisTitle = "X-Axis Title";
        set.yAxisTitle = "Y-Axis Title";
        set.chartTitle = "Curve Title";
        builder.SetCurveData(set);
        for (int code : {1, 2, 3, 11, 31, 41, 42, 43, 44, 45, 51, 61, 62, 63, 64, 65, 66, 67, 68, 69, 0}) {
            viewer.Move(0, 0, code == 2 || code == 3 || code == 1 ? 900 : 600, code == 2 || code == 3 || code == 1 ? 800 : 450);
            if (code == 0) {
                builder.AttachViewer(&viewer, 0);
                builder.DrawChart(50, 50, 600, 450);
            } else {
                SelectChart(builder, viewer, code);
            }
            charts::BaseChart* chart = viewer.GetChart();
            ASSERT_TRUE(chart) << code;
            const QImage img = ImageOf(chart);
            std::set<QRgb> colours;
            for (int y = 0; y < img.height(); y += 3)
                for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
            EXPECT_GT(colours.size(), 20u) << code;
            img.save(QStringLiteral(FERRO_RESULT_CHARTS_PICTURE_DIR "/chart-code-%1.png").arg(code));
        }
        // The track line over the curve chart.
        viewer.Move(0, 0, 600, 450);
        SelectChart(builder, viewer, 11);
        DrawTrackLine(dynamic_cast<charts::XYChart*>(viewer.GetChart()), 300);
        Save(viewer.GetChart(), QStringLiteral("chart-track-line.png"));
        viewer.SetChart(nullptr);
    }
    charts::XYChart arrows(300, 300, 0xFFFFFF, charts::Transparent, 0);
    DrawDimensionArrow(arrows.getDrawArea(), 50, 100, 250, 100, 0, 1, "3304");
    DrawDimensionArrow(arrows.getDrawArea(), 100, 150, 100, 280, -1, 0, "350");
    Save(&arrows, QStringLiteral("chart-dimension-arrows.png"));
    os::DestroyWindow(parent);
}

}  // namespace
