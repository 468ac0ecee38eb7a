// The grip markers shared by the selection's and the host's grips, and the
// cross mark of a selected outline that shrank to one pixel, per output.
#include "ViewTestSupport.h"
#include "database/aids/DrSelSettings.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "view/DrGripPainter.h"
#include "view/DrSvgOutput.h"
#include "view/SimpleSvg.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// The view spans 200 by 100 units on a window of 200 by 100 pixels, so one unit is one pixel and
// only y is flipped: world (20, 20) lands on pixel (20, 80). The expected coordinates below rest
// on this.
class GripPainterTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // These settings are shared by the whole process. Starting from the defaults keeps the
        // grip colours and sizes from depending on an earlier test.
        SelSettings() = DrSelSettings{};
        window = DrWindow::Create(host, 0, 0, 0, 200, 100, 0);
        window->SetView({0, 0, 200, 100}, true);
        // Earlier tests may leave the engine's SVG document with their layout.
        SvgState() = DrSvgState{};
        simple_svg::EngineDocument().Reset("", simple_svg::SvgLayout{});
    }
    void TearDown() override {
        DrWindow::Delete(window);
        SvgState() = DrSvgState{};
        simple_svg::EngineDocument().Reset("", simple_svg::SvgLayout{});
        ViewTest::TearDown();
    }
    DrWindow* window = nullptr;
};

}  // namespace

TEST_F(GripPainterTest, KindsDrawTheirShapesInTheGripColours) {
    os::testing::Canvas canvas(200, 100);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    {
        // The scope destroys the painter while the canvas and the recorder it draws through are
        // still in place.
        DrGripPainter painter(canvas.dc, *window);
        painter.Draw(0, {50, 50}, {}, 0.0);
        painter.Draw(4, {100, 50}, {}, 0.0);
        painter.Draw(1, {150, 50}, {120, 50}, 0.0);
        painter.DrawHidden({20, 20});
    }
    canvas.dc->SetRecorder(nullptr);
    const auto polygons = rec.Of(os::DcOp::Polygon);
    // One polygon per marker, in call order. The line from the base of the third grip is not among
    // them.
    ASSERT_EQ(polygons.size(), 4u);
    // World (50, 50) stays at pixel (50, 50), since 100 - 50 = 50; 4 pixels to each side give 46
    // to 54.
    EXPECT_EQ(polygons[0]->points, (std::vector<os::Point>{{46, 46}, {54, 46}, {54, 54}, {46, 54}}));
    EXPECT_EQ(polygons[1]->points.size(), 8u);
    // The hidden grip is centred on pixel (20, 80) and reaches only 2 pixels to each side.
    EXPECT_EQ(polygons[3]->points, (std::vector<os::Point>{{18, 78}, {22, 78}, {22, 82}, {18, 82}}));
    const os::COLORREF fill = os::COLORREF(SelSettings().gripColorF);
    EXPECT_EQ(canvas.Raw(50, 50), canvas.Bgrx(fill));
    EXPECT_EQ(canvas.Raw(46, 50), canvas.Bgrx(os::COLORREF(SelSettings().gripColorB)));
    // x = 130 lies between the base at 120 and the grip at 150, well clear of both.
    EXPECT_EQ(canvas.Raw(130, 50), canvas.Bgrx(fill));  // the 2-pixel line from the base
}

TEST_F(GripPainterTest, TheOnePixelCrossMarkByOutput) {
    os::testing::Canvas canvas(200, 100);
    os::DcRecording rec;
    canvas.dc->SetRecorder(&rec);
    window->EntityPainter().DrawOutlineCrossMark(canvas.dc, {40, 30});
    canvas.dc->SetRecorder(nullptr);
    const auto lines = rec.Of(os::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    // The point is taken as pixels, so y stays 30. GDI leaves out the end point of a line: 38 to
    // 43 colours 38 to 42, which is five pixels centred on 40.
    EXPECT_EQ(lines[0]->points, (std::vector<os::Point>{{38, 30}, {43, 30}}));
    EXPECT_EQ(lines[1]->points, (std::vector<os::Point>{{40, 28}, {40, 33}}));

    // Host pictures get none.
    DrWindowTestAccess::PaintOptions(*window).renderMode = 100;
    // A fresh recorder, because the first one still holds the two lines from above.
    os::DcRecording none;
    canvas.dc->SetRecorder(&none);
    window->EntityPainter().DrawOutlineCrossMark(canvas.dc, {40, 30});
    canvas.dc->SetRecorder(nullptr);
    EXPECT_TRUE(none.Of(os::DcOp::Polyline).empty());

    // SVG: two pure blue polylines.
    DrWindowTestAccess::PaintOptions(*window).renderMode = 10;
    SvgState().on = true;
    // In the SVG output y becomes 100 - y, so 30 turns into 70, and the upright stroke from 28 to
    // 33 runs from 72 to 67.
    SvgState().yReference = 100;
    window->EntityPainter().DrawOutlineCrossMark(canvas.dc, {40, 30});
    const std::string& body = simple_svg::EngineDocument().body;
    EXPECT_NE(body.find("points=\"38,70 43,70 \" fill=\"none\" stroke-width=\"0.5\" stroke=\"rgb(0,0,255)\""),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("points=\"40,72 40,67 \""), std::string::npos);
}
