// The chart viewer headless: drags, clicks, zooms and the wheel, the hold
// timer and the display deferral, mouse-move rate limiting on the test
// clock, the track line's removal, the signed client points and the check
// of the BMP image.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "TestPane.h"
#include "charts/CChartViewer.h"
#include "charts/ViewPortManager.h"
#include "charts/XYChart.h"
#include "core/headless.h"
#include "core/os.h"
#include "gdi/gdi.h"
#include "testing/recorder.h"

namespace {

using charts::ViewPortManager;

// An XY chart that counts its renderings: the viewer reads the metrics once
// for each.
class CountingChart : public charts::XYChart {
public:
    CountingChart() : XYChart(600, 450, 0xFFFFFF) {
        setPlotArea(80, 64, 472, 290, 0xFFFFFF, charts::DefaultColor, charts::DefaultColor, 0xCCCCCC, 0xCCCCCC);
        addLineLayer({0, 1, 4, 9, 16}, 0xFF3333, "VBA Results")->setXData({0, 1, 2, 3, 4});
    }
    int renders = 0;

protected:
    std::string contentMetrics() const override {
        ++const_cast<CountingChart*>(this)->renders;
        return XYChart::contentMetrics();
    }
};

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = MakeTestPane(700, 520);
        viewer_.Create(nullptr, parent_, 0, 0, 600, 450);
        ASSERT_TRUE(viewer_.GetWindow());
        // The notices go to the viewer's own window: a test procedure in
        // front of it records them.
        original_ = reinterpret_cast<os::WNDPROC>(
            os::SetWindowLongPtr(viewer_.GetWindow(), os::GWLP_WNDPROC, reinterpret_cast<os::LONG_PTR>(&Spy)));
        viewer_.SetChart(chart_.get());
        viewer_.SetViewPortChangedHandler([this](int, int) {
            changes_.push_back({viewer_.NeedUpdateChart(), viewer_.NeedUpdateImageMap()});
            return 1;
        });
        os::headless::AdvanceClock(1000);
    }

    static os::LRESULT Spy(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp) {
        if (msg == os::WM_COMMAND) notices_.push_back(int(wp));
        return os::CallWindowProc(original_, hwnd, msg, wp, lp);
    }

    // Input as a user causes it, delivered at once.
    void MoveNow(int x, int y) {
        os::headless::MouseMove(viewer_.GetWindow(), x, y);
        os::headless::PumpMessages();
    }
    // A mouse move that is processed at once (past the 10 ms limit).
    void Move(int x, int y) {
        os::headless::AdvanceClock(20);
        MoveNow(x, y);
    }
    void Down(int x, int y) {
        os::headless::MouseDown(viewer_.GetWindow(), x, y);
        os::headless::PumpMessages();
    }
    void Up(int x, int y) {
        os::headless::MouseUp(viewer_.GetWindow(), x, y);
        os::headless::PumpMessages();
    }
    void Click(int x, int y) { Down(x, y), Up(x, y); }
    void Wheel(int x, int y, int delta) {
        os::headless::Wheel(viewer_.GetWindow(), x, y, delta);
        os::headless::PumpMessages();
    }
    // Lets every due timer fire.
    void Wait(int ms) {
        os::headless::AdvanceClock(std::uint64_t(ms));
        os::headless::PumpMessages();
    }
    ViewPortManager& vp() { return *viewer_.GetViewPortManager(); }
    std::uint32_t BitmapPixel(int x, int y) {
        const auto surface = os::GetBitmapSurface(viewer_.GetChartBitmap());
        return surface ? surface->Get(x, y) & 0xFFFFFF : 0xDEADBEEF;
    }

    os::headless::Session session_;
    os::HWND parent_ = nullptr;
    std::shared_ptr<CountingChart> chart_ = std::make_shared<CountingChart>();
    CChartViewer viewer_;
    struct Change {
        bool chart, imageMap;
    };
    std::vector<Change> changes_;
    static inline os::WNDPROC original_ = nullptr;
    static inline std::vector<int> notices_;
};

// What the defaults do is seen where they act: a zoom-in click halves the
// view and a zoom-out click doubles it (ZoomInClickDragAndLimits), a drag
// starts at five pixels (ScrollDragNeedsFivePixels...), updates are held
// for 20 ms (HoldTimerMergesViewPortUpdates), the default wheel ratio of 1
// zooms nothing (below). Here: the slots keep what is stored in them, and
// the view starts whole with the chart shown.
TEST_F(ViewerTest, DefaultsAndSlotsKeepTheirValues) {
    EXPECT_EQ(viewer_.GetMouseUsage(), 0);
    viewer_.SetSpareIntA(-7);
    viewer_.SetSpareIntB(123456);
    EXPECT_EQ(viewer_.GetSpareIntA(), -7);
    EXPECT_EQ(viewer_.GetSpareIntB(), 123456);
    EXPECT_EQ(vp().getViewPortWidth(), 1.0);
    EXPECT_EQ(vp().getViewPortLeft(), 0.0);
    EXPECT_EQ(viewer_.GetChart(), chart_.get());
    EXPECT_FALSE(viewer_.WheelZoomAround(100, 100, 120));
    // The plot area comes from the metrics of the chart shown; before any
    // mouse move the chart mouse stands at its bottom right.
    EXPECT_EQ(vp().getPlotAreaLeft(), 80);
    EXPECT_EQ(viewer_.GetChartMouseX(), 552);
    EXPECT_EQ(viewer_.GetChartMouseY(), 354);
    EXPECT_EQ(BitmapPixel(300, 200), 0xFFFFFFu);
}

TEST_F(ViewerTest, MoveBeforeCreateAndCreateTwice) {
    CChartViewer fresh;
    fresh.Move(1, 2, 300, 200);
    EXPECT_EQ(fresh.GetWidth(), 0);
    EXPECT_EQ(fresh.GetWindow(), nullptr);
    const os::HWND before = viewer_.GetWindow();
    viewer_.Create(nullptr, parent_, 5, 5, 10, 10);
    EXPECT_EQ(viewer_.GetWindow(), before);
    EXPECT_EQ(viewer_.GetWidth(), 600);
    viewer_.Move(0, 0, 500, 400);
    EXPECT_EQ(viewer_.GetWidth(), 500);
}

TEST_F(ViewerTest, DefaultMouseUsageStartsNoDragButMovesReachTheHandler) {
    int calls = 0;
    viewer_.SetMouseMovePlotAreaHandler([&](int, int) { return ++calls; });
    Down(200, 200);
    EXPECT_FALSE(viewer_.IsMouseDragging());
    Up(200, 200);
    Move(210, 200);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(notices_, std::vector<int>({CChartViewer::kNoticeMouseMove}));
    // The default wheel ratio takes no focus.
    EXPECT_NE(os::GetFocus(), viewer_.GetWindow());
    notices_.clear();
}

TEST_F(ViewerTest, ScrollDragNeedsFivePixelsAndAShortClickSendsNoticeZero) {
    viewer_.SetMouseUsage(1);
    vp().setViewPortWidth(0.5);
    vp().setViewPortLeft(0.25);
    notices_.clear();
    Down(300, 200);
    EXPECT_TRUE(viewer_.IsMouseDragging());
    Move(304, 200);
    EXPECT_EQ(vp().getViewPortLeft(), 0.25);
    EXPECT_NE(os::GetCursor(), ScrollCursor(0));
    Up(304, 200);
    EXPECT_EQ(notices_.back(), CChartViewer::kNoticeClick);
    EXPECT_EQ(vp().getViewPortLeft(), 0.25);

    notices_.clear();
    changes_.clear();
    Down(300, 200);
    Move(295, 200);
    EXPECT_NEAR(vp().getViewPortLeft(), 0.25 + 5.0 / 472 * 0.5, 1e-12);
    EXPECT_EQ(os::GetCursor(), ScrollCursor(0));
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_TRUE(changes_[0].chart);
    Wait(30);
    Up(295, 200);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_FALSE(changes_[1].chart);
    EXPECT_TRUE(changes_[1].imageMap);
    EXPECT_EQ(std::count(notices_.begin(), notices_.end(), CChartViewer::kNoticeClick), 0);
    notices_.clear();
}

TEST_F(ViewerTest, DragPastTheLeftEdgeReadsSignedPoints) {
    viewer_.SetMouseUsage(1);
    vp().setViewPortWidth(0.5);
    vp().setViewPortLeft(0.25);
    Down(100, 200);
    Move(-30, 200);
    EXPECT_NEAR(vp().getViewPortLeft(), 0.25 + 130.0 / 472 * 0.5, 1e-12);
    // A chart mouse left of the window reads as the plot area's right end.
    EXPECT_EQ(viewer_.GetChartMouseX(), 552);
    Up(-30, 200);
    notices_.clear();
}

TEST_F(ViewerTest, ZoomInClickDragAndLimits) {
    viewer_.SetMouseUsage(3);
    Down(316, 209);
    Up(316, 209);
    EXPECT_DOUBLE_EQ(vp().getViewPortWidth(), 0.5);
    EXPECT_EQ(vp().getViewPortHeight(), 1.0);          // zoom direction 0: horizontal
    EXPECT_NEAR(vp().getViewPortLeft(), 0.25, 1e-12);  // the point under the mouse stays
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_TRUE(changes_[0].chart && changes_[0].imageMap);
    Wait(30);

    // A drag of 5 pixels or more zooms to the rectangle.
    Down(80 + 118, 64);
    Move(80 + 236, 64 + 145);
    Up(80 + 236, 64 + 145);
    EXPECT_NEAR(vp().getViewPortWidth(), 0.125, 1e-12);
    EXPECT_NEAR(vp().getViewPortLeft(), 0.25 + 0.125, 1e-12);
    Wait(30);

    // At the zoom-in limit nothing changes and no update is made.
    vp().setZoomInWidthLimit(0.125);
    vp().setZoomInHeightLimit(vp().getViewPortHeight());
    changes_.clear();
    Down(300, 200);
    Up(300, 200);
    EXPECT_NEAR(vp().getViewPortWidth(), 0.125, 1e-12);
    EXPECT_TRUE(changes_.empty());

    // Zoom out by 0.5 about the point; at the full view nothing more.
    viewer_.SetMouseUsage(4);
    Down(300, 200);
    Up(300, 200);
    EXPECT_NEAR(vp().getViewPortWidth(), 0.25, 1e-12);
    Wait(30);
    for (int i = 0; i < 3; ++i) {
        Down(300, 200);
        Up(300, 200);
        Wait(30);
    }
    EXPECT_EQ(vp().getViewPortWidth(), 1.0);
    changes_.clear();
    Down(300, 200);
    Up(300, 200);
    EXPECT_TRUE(changes_.empty());
    notices_.clear();
}

TEST_F(ViewerTest, WheelAtFullViewZoomsOnlyIn) {
    // The wheel goes to the focus window (the chart builder's track line
    // gives the viewer the focus).
    os::SetFocus(viewer_.GetWindow());
    Move(198, 180);
    Wheel(198, 180, -120);
    EXPECT_EQ(vp().getViewPortWidth(), 1.0);
    EXPECT_TRUE(changes_.empty());
    Wheel(198, 180, 120);
    EXPECT_DOUBLE_EQ(vp().getViewPortWidth(), 0.9);
    EXPECT_DOUBLE_EQ(vp().getViewPortHeight(), 0.9);
    EXPECT_NEAR(vp().getViewPortLeft(), (198.0 - 80) * 0.1 / 472, 1e-12);
    EXPECT_NEAR(vp().getViewPortTop(), (180.0 - 64) * 0.1 / 290, 1e-12);
    EXPECT_EQ(changes_.size(), 1u);
    notices_.clear();
}

TEST_F(ViewerTest, HoldTimerMergesViewPortUpdates) {
    viewer_.UpdateViewPort(true, false);
    ASSERT_EQ(changes_.size(), 1u);
    os::headless::AdvanceClock(5);
    viewer_.UpdateViewPort(false, true);
    EXPECT_EQ(changes_.size(), 1u);  // held until timer 1
    int timerCalls = 0;
    viewer_.SetTimerHandler([&](int, int, std::uint64_t id) { return timerCalls += id == 1; });
    Wait(20);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_FALSE(changes_[1].chart);
    EXPECT_TRUE(changes_[1].imageMap);
    EXPECT_EQ(timerCalls, 1);
    // With nothing asked for meanwhile the timer only ends the hold.
    Wait(30);
    EXPECT_EQ(changes_.size(), 2u);
}

TEST_F(ViewerTest, DeferralRendersOnceAndMovesCoalesceIntoTimerTwo) {
    const int before = chart_->renders;
    int calls = 0;
    viewer_.SetMouseMovePlotAreaHandler([&](int, int) {
        ++calls;
        viewer_.UpdateDisplay();
        viewer_.UpdateDisplay();
        viewer_.UpdateDisplay();
        return 1;
    });
    Move(200, 200);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(chart_->renders, before + 1);

    int timer2 = 0;
    viewer_.SetTimerHandler([&](int, int, std::uint64_t id) { return timer2 += id == 2; });
    os::headless::AdvanceClock(3);
    MoveNow(210, 200);
    os::headless::AdvanceClock(3);
    MoveNow(220, 205);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(viewer_.GetChartMouseX(), 200);
    Wait(10);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(timer2, 1);
    EXPECT_EQ(viewer_.GetChartMouseX(), 220);
    EXPECT_EQ(viewer_.GetChartMouseY(), 205);
    EXPECT_EQ(chart_->renders, before + 2);
    notices_.clear();
}

TEST_F(ViewerTest, TrackLineGoesAtLeavingThePlotAreaAndTheWindow) {
    viewer_.SetMouseMovePlotAreaHandler([&](int, int) {
        charts::DrawArea* d = chart_->initDynamicLayer();
        d->vline(64, 354, viewer_.GetPlotAreaMouseX(), 0x000000);
        viewer_.UpdateDisplay();
        viewer_.RemoveDynamicLayer(CChartViewer::kNoticeLeavePlotArea);
        return 1;
    });
    Move(300, 100);
    EXPECT_EQ(BitmapPixel(300, 200), 0x000000u);
    notices_.clear();
    Move(20, 100);
    EXPECT_EQ(notices_, std::vector<int>({CChartViewer::kNoticeMouseMove, CChartViewer::kNoticeLeavePlotArea}));
    EXPECT_FALSE(chart_->hasDynamicLayer());
    EXPECT_EQ(BitmapPixel(300, 200), 0xFFFFFFu);

    Move(300, 100);
    EXPECT_EQ(BitmapPixel(300, 200), 0x000000u);
    notices_.clear();
    os::headless::MouseLeave(viewer_.GetWindow());
    os::headless::PumpMessages();
    EXPECT_EQ(notices_, std::vector<int>({CChartViewer::kNoticeLeavePlotArea, CChartViewer::kNoticeMouseLeave}));
    EXPECT_EQ(BitmapPixel(300, 200), 0xFFFFFFu);
    EXPECT_FALSE(viewer_.IsMouseOnPlotArea());
    notices_.clear();
}

TEST_F(ViewerTest, NoChartShowsNoBitmapAndTheChartOutlivesItsOwnerDuringADeferral) {
    viewer_.SetChart(nullptr);
    EXPECT_EQ(viewer_.GetChartBitmap(), nullptr);
    EXPECT_EQ(vp().getPlotAreaWidth(), 0);
    viewer_.SetChart(chart_.get());
    EXPECT_NE(viewer_.GetChartBitmap(), nullptr);
    // The handler releases the chart after asking for a display: the
    // viewer still renders it at the end of the move.
    viewer_.SetMouseMovePlotAreaHandler([&](int, int) {
        viewer_.UpdateDisplay();
        viewer_.SetChart(nullptr);
        chart_.reset();
        return 1;
    });
    Move(300, 200);
    EXPECT_EQ(viewer_.GetChart(), nullptr);
    notices_.clear();
}

TEST(ChartViewerBmp, ImagesAreCheckedAgainstTheirBlock) {
    charts::XYChart chart(40, 30, 0x123456);
    std::vector<std::uint8_t> good = chart.makeChart(charts::BMP);
    EXPECT_TRUE(CheckBmpImage(good.data(), good.size()));
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    const struct {
        std::size_t at;
        std::uint32_t value;
    } faults[] = {
        {10, 0xFFFFFFF0u},                      // pixels past the end
        {10, std::uint32_t(good.size() - 10)},  // too few pixel bytes
        {10, 20},                               // pixels inside the header
        {14, 0x7FFFFFFF},                       // header past the end
        {14, 12},                               // a core header
        {18, 0},                                // no width
        {18, 0x80000000u},                      // negative width
        {22, 100000},                           // taller than the block
        {22, 0x80000000u},                      // the most negative height
        {28, 8},                                // no colour table
        {30, 1},                                // compressed
    };
    for (const auto& f : faults) {
        std::vector<std::uint8_t> bad = good;
        if (f.at == 28)
            bad[28] = std::uint8_t(f.value), bad[29] = 0;
        else
            put32(bad, f.at, f.value);
        EXPECT_FALSE(CheckBmpImage(bad.data(), bad.size())) << f.at << " " << f.value;
    }
    EXPECT_FALSE(CheckBmpImage(good.data(), 53));
    EXPECT_FALSE(CheckBmpImage(nullptr, 0));
}

TEST(ChartViewerBmp, MutatedImagesMakeABitmapWithinTheirBlockOrNone) {
    os::headless::Session session;
    charts::XYChart chart(37, 23, 0x123456);
    const std::vector<std::uint8_t> good = chart.makeChart(charts::BMP);
    os::HDC dc = os::GetDC(nullptr);
    ASSERT_TRUE(dc);
    const os::HBITMAP plain = BitmapFromBmpImage(dc, good.data(), good.size());
    ASSERT_TRUE(plain);
    EXPECT_EQ(os::GetBitmapSurface(plain)->Get(5, 5), 0x123456u);
    os::DeleteObject(plain);
    std::mt19937 random(1105);
    const std::uint32_t huge[] = {0, 1, 40, 53, 54, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFF, std::uint32_t(good.size())};
    int made = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bad = good;
        const int stores = 1 + int(random() % 3);
        for (int k = 0; k < stores; ++k) {
            const std::size_t at = random() % 54;
            if (random() % 2) {
                bad[at] = std::uint8_t(random());
            } else {
                const std::uint32_t v = huge[random() % (sizeof huge / sizeof huge[0])];
                for (std::size_t b = 0; b < 4 && at + b < bad.size(); ++b) bad[at + b] = std::uint8_t(v >> (8 * b));
            }
        }
        if (random() % 4 == 0) bad.resize(random() % bad.size());
        if (const os::HBITMAP bitmap = BitmapFromBmpImage(dc, bad.data(), bad.size())) {
            ++made;
            os::DeleteObject(bitmap);
        }
    }
    EXPECT_GT(made, 0);  // harmless changes (resolution, image size) still show
    os::ReleaseDC(nullptr, dc);
}

TEST(ChartViewerCursors, ScrollCursorsShowArrowheadsAroundADot) {
    os::headless::Session session;
    os::CursorPicture both, horizontal;
    ASSERT_TRUE(os::GetCursorPicture(ScrollCursor(2), &both));
    ASSERT_TRUE(os::GetCursorPicture(ScrollCursor(0), &horizontal));
    EXPECT_EQ(ScrollCursor(7), ScrollCursor(2));
    EXPECT_EQ(both.width, 32);
    EXPECT_EQ(both.hotX, 15);
    EXPECT_EQ(both.hotY, 15);
    auto kind = [](const os::CursorPicture& p, int x, int y) {
        const int at = y * 4 + x / 8, bit = 7 - (x & 7);
        const bool a = (p.andMask[std::size_t(at)] >> bit) & 1, o = (p.xorMask[std::size_t(at)] >> bit) & 1;
        return a ? 't' : o ? 'w' : 'b';  // transparent, white, black
    };
    EXPECT_EQ(kind(both, 15, 15), 'b');  // the dot
    EXPECT_EQ(kind(both, 3, 15), 'b');   // left tip, 12 from the centre
    EXPECT_EQ(kind(both, 2, 15), 'w');   // its outline
    EXPECT_EQ(kind(both, 15, 27), 'b');  // bottom tip
    EXPECT_EQ(kind(horizontal, 15, 27), 't');
    EXPECT_EQ(kind(both, 0, 0), 't');
}

}  // namespace
