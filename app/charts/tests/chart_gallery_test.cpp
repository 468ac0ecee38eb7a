// Every chart code at the viewer's default size, saved as PNG files in the
// test build folder (chart-code-N.png) for people to look at; the charts'
// pictures (wallpaper, logo, icons, band patterns) found pixel for pixel where
// their charts place them.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <map>
#include <memory>

#include "TestPane.h"
#include "charts/CChartViewer.h"
#include "charts/CTracklabel.h"
#include "charts/ChartSettings.h"
#include "charts/XYChart.h"
#include "core/headless.h"
#include "core/os.h"
#include "testing/recorder.h"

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

// One of the pictures the build draws for the charts, read from its file.
QImage ChartPicture(const char* name) {
    return QImage(QStringLiteral(FERRO_CHART_PICTURES "/") + QString::fromLatin1(name))
        .convertToFormat(QImage::Format_ARGB32);
}

// Whether the picture stands whole in the chart at (x, y): every opaque pixel
// of it equal (its half-transparent edges are blended and not compared).
bool StandsAt(const QImage& chart, const QImage& picture, int x, int y) {
    if (x < 0 || y < 0 || x + picture.width() > chart.width() || y + picture.height() > chart.height()) return false;
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb p = picture.pixel(px, py);
            if (qAlpha(p) == 255 && (chart.pixel(x + px, y + py) & 0xFFFFFF) != (p & 0xFFFFFF)) return false;
        }
    return true;
}

// The places inside the region where the picture stands whole.
std::vector<QPoint> Find(const QImage& chart, const QImage& picture, const QRect& region) {
    std::vector<QPoint> found;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (StandsAt(chart, picture, x, y)) found.push_back({x, y});
    return found;
}

class ChartGallery : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = MakeTestPane(1000, 900);
        SetDesignHeaderDefaults(header_);
        SetChartStyleDefaults(style_);
        header_.showSet1 = header_.showComboPoints = true;
        viewer_->Create(nullptr, parent_, 0, 0, 600, 450);
        builder_.designHeader = &header_;
        builder_.chartStyle = &style_;
        builder_.AttachViewer(viewer_.get(), 0);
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
        builder_.SetCurveData(set);
    }
    void TearDown() override {
        viewer_->SetChart(nullptr);
        builder_.AttachViewer(nullptr, 0);
        viewer_.reset();
        os::DestroyWindow(parent_);
    }

    // The chart of a code at the gallery's size for it (the interaction
    // diagrams and the multi chart larger), saved for people to look at.
    QImage Draw(int code) {
        const bool large = code == 1 || code == 2 || code == 3;
        viewer_->Move(0, 0, large ? 900 : 600, large ? 800 : 450);
        if (code == 0) {
            builder_.AttachViewer(viewer_.get(), 0);
            builder_.DrawChart(50, 50, 600, 450);
        } else {
            SelectChart(builder_, *viewer_, code);
        }
        charts::BaseChart* chart = viewer_->GetChart();
        if (!chart) return {};
        const QImage img = ImageOf(chart);
        img.save(QStringLiteral(FERRO_RESULT_CHARTS_PICTURE_DIR "/chart-code-%1.png").arg(code));
        return img;
    }

    os::HWND parent_ = nullptr;
    DesignHeaderSettings header_;
    ChartStyleSettings style_;
    std::unique_ptr<CChartViewer> viewer_ = std::make_unique<CChartViewer>();
    CTracklabel builder_;
};

// Each code draws a chart of the viewer's size, and no two codes the same
// picture.
TEST_F(ChartGallery, EveryCodeDrawsItsOwnPicture) {
    std::map<QByteArray, int> seen;
    for (int code : {1, 2, 3, 11, 31, 41, 42, 43, 44, 45, 51, 61, 62, 63, 64, 65, 66, 67, 68, 69, 0}) {
        const QImage img = Draw(code);
        ASSERT_FALSE(img.isNull()) << code;
        const bool large = code == 1 || code == 2 || code == 3;
        EXPECT_EQ(img.width(), large ? 900 : 600) << code;
        EXPECT_EQ(img.height(), large ? 800 : 450) << code;
        const QByteArray bytes(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
        const auto [at, added] = seen.emplace(bytes, code);
        EXPECT_TRUE(added) << code << " draws the picture of " << at->second;
    }
    // The track line over the curve chart.
    viewer_->Move(0, 0, 600, 450);
    SelectChart(builder_, *viewer_, 11);
    DrawTrackLine(dynamic_cast<charts::XYChart*>(viewer_->GetChart()), 300);
    Save(viewer_->GetChart(), QStringLiteral("chart-track-line.png"));
    charts::XYChart arrows(300, 300, 0xFFFFFF, charts::Transparent, 0);
    DrawDimensionArrow(arrows.getDrawArea(), 50, 100, 250, 100, 0, 1, "3304");
    DrawDimensionArrow(arrows.getDrawArea(), 100, 150, 100, 280, -1, 0, "350");
    Save(&arrows, QStringLiteral("chart-dimension-arrows.png"));
}

// The shear wall diagram (code 2) lies on its wallpaper and carries the logo
// in its bottom right corner; so does the curve chart (code 11).
TEST_F(ChartGallery, WallpaperAndLogoStandInTheirCharts) {
    const QImage tile = ChartPicture("ChartDirector/tile.png");
    const QImage logo = ChartPicture("Quorvant/Logo_Name_QV_V0TS_120x50.png");
    ASSERT_EQ(tile.size(), QSize(48, 48));
    ASSERT_EQ(logo.size(), QSize(120, 50));
    const QImage wall = Draw(2);
    // Between the title and the plot area, right of the marker circle, the
    // chart shows the tile repeated from its top left corner.
    int differing = 0;
    for (int y = 50; y < 140; ++y)
        for (int x = 600; x < 890; ++x)
            differing += (wall.pixel(x, y) & 0xFFFFFF) != (tile.pixel(x % 48, y % 48) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    for (int code : {2, 11}) {
        const QImage chart = code == 2 ? wall : Draw(code);
        const std::vector<QPoint> at =
            Find(chart, logo, QRect(chart.width() / 2, chart.height() / 2, chart.width() / 2, chart.height() / 2));
        ASSERT_EQ(at.size(), 1u) << code;
        // Right of the middle, its bottom within the last 80 rows.
        EXPECT_GT(at[0].x(), chart.width() - 200) << code;
        EXPECT_GT(at[0].y() + 50, chart.height() - 80) << code;
    }
}

// The design header of code 3 shows the document icon before its title and
// the molecule icon before its two-line text, below the pier.
TEST_F(ChartGallery, IconsStandBeforeTheDesignHeadersTexts) {
    const QImage doc = ChartPicture("ChartDirector/doc.png");
    const QImage molecule = ChartPicture("ChartDirector/molecule.png");
    ASSERT_EQ(doc.size(), QSize(16, 16));
    ASSERT_EQ(molecule.size(), QSize(32, 32));
    const QImage chart = Draw(3);
    const std::vector<QPoint> docAt = Find(chart, doc, QRect(0, 0, 900, 120));
    ASSERT_EQ(docAt.size(), 1u);
    const std::vector<QPoint> moleculeAt = Find(chart, molecule, QRect(0, 0, 900, 400));
    ASSERT_EQ(moleculeAt.size(), 1u);
    // The title starts at the inset (its text drawn from y 18); the
    // molecule's text 275 pixels right of it, below the pier.
    EXPECT_NEAR(moleculeAt[0].x() - docAt[0].x(), 275, 3);
    EXPECT_GT(moleculeAt[0].y(), docAt[0].y() + 72);
}

// The multi chart's marked sub-charts (top left and bottom right) fill the
// band between data 2 and the threshold with the two line patterns; the
// plain ones carry neither.
TEST_F(ChartGallery, BandPatternsFillTheMarkedSubCharts) {
    const QImage blue = ChartPicture("ChartDirector/VLine_Fill.png");
    const QImage red = ChartPicture("ChartDirector/VLine_Fill_Red.png");
    ASSERT_EQ(blue.size(), QSize(6, 6));
    ASSERT_EQ(red.size(), QSize(6, 6));
    const QRgb blueLine = blue.pixel(0, 0) & 0xFFFFFF, redLine = red.pixel(0, 0) & 0xFFFFFF;
    ASSERT_EQ(qAlpha(blue.pixel(0, 0)), 255);
    ASSERT_EQ(qAlpha(blue.pixel(3, 0)), 48);
    const QImage chart = Draw(1);
    // Sub-charts of 410 x 360: A (20, 20) and B (470, 420) marked, C (20, 420)
    // and D (470, 20) plain.
    struct Part {
        int x, y;
        bool marked;
    };
    for (const Part& part : {Part{20, 20, true}, Part{470, 420, true}, Part{20, 420, false}, Part{470, 20, false}}) {
        SCOPED_TRACE(part.x * 1000 + part.y);
        int blueCount = 0, redCount = 0, offPeriod = 0;
        for (int y = part.y; y < part.y + 360; ++y) {
            int lastBlue = -1;
            for (int x = part.x; x < part.x + 410; ++x) {
                const QRgb p = chart.pixel(x, y) & 0xFFFFFF;
                redCount += p == redLine;
                if (p != blueLine) continue;
                ++blueCount;
                // Lines of one row stand a whole number of pattern widths apart.
                if (lastBlue >= 0 && (x - lastBlue) % 6 != 0) ++offPeriod;
                lastBlue = x;
            }
        }
        if (part.marked) {
            EXPECT_GT(blueCount, 150);
            EXPECT_GT(redCount, 150);
            EXPECT_EQ(offPeriod, 0);
        } else {
            EXPECT_EQ(blueCount, 0);
            EXPECT_EQ(redCount, 0);
        }
    }
}

}  // namespace
