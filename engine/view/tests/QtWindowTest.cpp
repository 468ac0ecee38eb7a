// The window under the Qt back-end: its drawing area is a widget of the
// host's window, and what the paint cycle draws is what the widget shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QImage>

#include "core/os.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/basic/DrDbLine.h"
#include "view/CPaintObjects.h"
#include "view/DrPaintContext.h"
#include "testing/qt_test.h"
#include "view/DrWindowParts.h"
#include "view/tests/WindowTestAccess.h"

namespace {

class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(os::Initialize(os::BackendKind::Qt));
        ResetEventRecords();
        SetEventsEnabled(true);
        host = os::testing::CreateHostWindow(u"CAD host", 50, 50, 320, 240);
        ASSERT_TRUE(host);
    }
    void TearDown() override {
        ResetEventRecords();
        os::Shutdown();
    }

    static void Pump(int ms) { os::testing::Pump(ms); }
    static QImage Grab() { return os::testing::GrabTopLevel(QStringLiteral("CAD host")); }

    os::HWND host = nullptr;
};

}  // namespace

TEST_F(QtWindowTest, TheGrabbedPictureShowsTheBackgroundAndTheHostsLine) {
    GetEventRecord(kEventPaint)->SetProc(
        [](DrEventRecord* r) {
            if (r->data.ints[1] != 0) return 0;
            auto* w = static_cast<DrWindow*>(r->data.window);
            CPaintPen* pen = w->Pens().CreatePaintPen(w->MakePaintContext(), 1, os::RGB(255, 0, 0), -3, 0);
            w->Pens().SelectPaintPen(pen);
            w->DrawSegment(static_cast<os::HDC>(r->data.dc), 10, 50, 90, 50);
            return 0;
        },
        0, nullptr);
    DrWindow* w = DrWindow::Create(host, 0, 0, 0, 200, 100, 0);
    w->SetView({0, 0, 200, 100}, true);
    w->Invalidate();
    Pump(300);
    const QImage image = Grab();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(150, 20)), QColor(100, 100, 100));
    EXPECT_EQ(QColor(image.pixel(50, 50)), QColor(255, 0, 0));
    EXPECT_TRUE(DrWindow::Delete(w));
}

TEST_F(QtWindowTest, ABlockWithARedLinePaintsInBothRenderModes) {
    RegisterEntityClasses();
    DrDrawing drawing;
    drawing.Reset();
    DrDbLine* line = AddLine(drawing.GetModelSpace(), {10, 50.3}, {190, 60.3});
    line->SetColor(os::RGB(255, 0, 0));
    for (int32_t mode : {0, 10}) {
        DrWindow* w = DrWindow::Create(host, 0, 0, 0, 200, 100, mode);
        w->SetBlock(drawing.GetModelSpace(), false);
        DrWindowTestAccess::PaintOptions(*w).showBasePoint = false;
        DrWindowTestAccess::PaintOptions(*w).backgroundColor = os::RGB(0, 0, 0);
        w->SetView({0, 0, 200, 100}, true);
        w->Invalidate();
        Pump(300);
        const QImage image = Grab();
        ASSERT_FALSE(image.isNull());
        // The line crosses column x at drawing y = 50.3 + 10 (x - 10) / 180,
        // pixel row 100 - y. GDI draws one red pixel there; the anti-aliased
        // mode blends red into the black background on the rows beside it.
        // Everywhere else the column is background.
        for (int x : {20, 100, 180}) {
            const double row = 100 - (50.3 + 10.0 * (x - 10) / 180);
            int red = 0, blended = 0, coverage = 0;
            for (int y = 20; y < 80; ++y) {
                const QColor c(image.pixel(x, y));
                if (c == QColor(0, 0, 0)) continue;
                // GDI rounds the ends to whole pixels first.
                EXPECT_LT(mode == 0 ? std::abs(y - row) : std::abs(y + 0.5 - row), mode == 0 ? 1.0 : 2.0)
                    << "mode " << mode << " at " << x << ", " << y;
                EXPECT_EQ(c.green(), 0);
                EXPECT_EQ(c.blue(), 0);
                coverage += c.red();
                if (c == QColor(255, 0, 0)) ++red;
                else ++blended;
            }
            if (mode == 0) {
                EXPECT_EQ(red, 1) << x;
                EXPECT_EQ(blended, 0) << x;
            } else {
                EXPECT_GE(blended, 1) << x;
                // A line one pixel wide covers about one pixel of the column.
                EXPECT_GE(coverage, 150) << x;
                EXPECT_LE(coverage, 320) << x;
            }
        }
        w->SetBlock(nullptr, false);
        EXPECT_TRUE(DrWindow::Delete(w));
    }
}
