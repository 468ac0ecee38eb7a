// The chart viewer under the Qt back-end (QT_QPA_PLATFORM=offscreen): a
// result curve chart shown in a host window, grabbed and saved as
// chart-viewer.png in the test build folder for people to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "charts/CChartViewer.h"
#include "charts/XYChart.h"
#include "core/os.h"
#include "testing/qt_test.h"

namespace {

using os::testing::CountColour;

TEST(QtChartViewer, ShowsItsChartInTheWindow) {
    ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
    const os::HWND host = os::testing::CreateHostWindow(u"Chart viewer", 40, 40, 640, 490);
    ASSERT_TRUE(host);
    {
        CChartViewer viewer;
        viewer.Create(nullptr, host, 10, 10, 600, 450);
        ASSERT_TRUE(viewer.GetWindow());
        auto chart = std::make_shared<charts::XYChart>(600, 450, 0xE0E0FF, 0xCCCCFF, 1);
        chart->addTitle("Curve Title", "timesi.ttf", 14)->setBackground(0x85C1E9, charts::DefaultColor, 0);
        chart->setPlotArea(80, 64, 472, 290, 0xFFFFFF, charts::DefaultColor, charts::DefaultColor, 0xCCCCCC, 0xCCCCCC);
        chart->xAxis()->setTitle("X-Axis Title", "arialbi.ttf", 12);
        chart->yAxis()->setTitle("Y-Axis Title", "arialbi.ttf", 12);
        chart->addLineLayer({0, 1, 4, 9, 16}, 0xFF3333, "VBA Results")->setLineWidth(3);
        viewer.SetChart(chart.get());
        os::InvalidateRect(viewer.GetWindow(), nullptr, false);
        os::testing::Pump(200);

        const QImage picture = os::testing::GrabTopLevel(QStringLiteral("Chart viewer"));
        ASSERT_FALSE(picture.isNull());
        picture.save(QStringLiteral(FERRO_RESULT_CHARTS_PICTURE_DIR "/chart-viewer.png"));
        EXPECT_GT(CountColour(picture, os::RGB(0xFF, 0xFF, 0xFF)), 400 * 250);  // the plot area
        EXPECT_GT(CountColour(picture, os::RGB(0x85, 0xC1, 0xE9)), 500 * 15);   // the title box
        EXPECT_GT(CountColour(picture, os::RGB(0xFF, 0x33, 0x33)), 300);        // the curve
        // A scroll cursor over the captured viewer becomes the widget's own cursor.
        os::SetCapture(viewer.GetWindow());
        os::SetCursor(ScrollCursor(2));
        EXPECT_EQ(os::GetCursor(), ScrollCursor(2));
        os::ReleaseCapture();
        viewer.SetChart(nullptr);
    }
    os::DestroyWindow(host);
    os::Shutdown();
}

}  // namespace
