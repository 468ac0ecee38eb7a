// The window under the Qt back-end: its drawing area is a widget of the
// host's window, and what the paint cycle draws is what the widget shows.
#include <gtest/gtest.h>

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
#include "testing/qt_test.h"
#include "view/DrWindow.h"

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
            CPaintPen* pen = w->CreatePaintPen(1, os::RGB(255, 0, 0), -3, 0);
            w->SelectPaintPen(pen);
            w->DrawSegment(static_cast<os::HDC>(r->data.object2), 10, 50, 90, 50);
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
        w->m_bShowBasePoint = false;
        w->m_clrBackground = os::RGB(0, 0, 0);
        w->SetView({0, 0, 200, 100}, true);
        w->Invalidate();
        Pump(300);
        const QImage image = Grab();
        ASSERT_FALSE(image.isNull());
        // Along the line the picture is red; in the anti-aliased mode the
        // pixels beside it are blends of red and the background.
        int red = 0, blended = 0;
        for (int y = 30; y < 60; ++y) {
            const QColor c(image.pixel(100, y));
            if (c == QColor(255, 0, 0)) ++red;
            else if (c.red() > 0 && c.red() < 255 && c.green() == 0) ++blended;
        }
        EXPECT_GE(red + blended, 1) << "mode " << mode;
        if (mode == 0) {
            EXPECT_EQ(blended, 0);
        } else {
            EXPECT_GE(blended, 1);
        }
        w->SetBlock(nullptr, false);
        EXPECT_TRUE(DrWindow::Delete(w));
    }
}
