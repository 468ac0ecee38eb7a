// The ellipse, rectangle and regular polygon commands through ExecuteCommand
// with the event script; the polygon dialog answered through its entry.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/draw/CCmd_ELLIPSE.h"
#include "commands/draw/CCmd_RECT.h"
#include "commands/tests/DrawTestSupport.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/shapes/DrDbRect.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

using DrawShapesTest = DrawCommandsTest;

TEST_F(DrawShapesTest, EllipseAxisEndTakesTheCentreDistanceOfTheThirdPoint) {
    // The third point lies 4 off the axis but 5 from the centre.
    Click(0, 0).Click(20, 0).Click(13, 4);
    Check([&] {
        CGePoint last;
        ASSERT_TRUE(GetLastPoint(*window, last));
        EXPECT_EQ(last.x, 10.0);
        EXPECT_EQ(last.y, 0.0);
    });
    // A third point on the axis still gives an ellipse.
    Click(0, 30).Click(0, 50).Click(0, 43);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_ELLIPSE::kId, 1);
    auto ellipses = Visible<DrDbEllipse>();
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_DOUBLE_EQ(ellipses[0]->a, 10.0);
    EXPECT_DOUBLE_EQ(ellipses[0]->b, 5.0);
    EXPECT_TRUE(ellipses[0]->IsFull());
    EXPECT_NEAR(ellipses[1]->rotation, std::numbers::pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(ellipses[1]->b, 3.0);
    EXPECT_EQ(model->CountEntities(), 2);
    EXPECT_FALSE(model->GetEventsSuppressed());
}

TEST_F(DrawShapesTest, EllipseCentreModeAndTypedRadii) {
    // Radii along +x and +y; only the rotation step turns it.
    Click(50, 50).Type(u"8").Click(50, 53).Check(
        [&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"L2=3.0  Ra=0.375"); });
    Type(u"45");
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_ELLIPSE::kId, 2);
    auto ellipses = Visible<DrDbEllipse>();
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_DOUBLE_EQ(ellipses[0]->a, 8.0);
    EXPECT_DOUBLE_EQ(ellipses[0]->b, 3.0);
    EXPECT_NEAR(ellipses[0]->rotation, std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(ellipses[0]->cx, 50.0);
}

TEST_F(DrawShapesTest, EllipseByRectangleWaitsForACornerWithArea) {
    Click(10, 10).Click(10, 30).Check([&] { EXPECT_TRUE(Visible<DrDbEllipse>()[0]->IsHidden()); });
    Click(30, 20);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_ELLIPSE::kId, 3);
    auto ellipses = Visible<DrDbEllipse>();
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0]->cx, 20.0);
    EXPECT_EQ(ellipses[0]->cy, 15.0);
    EXPECT_EQ(ellipses[0]->a, 10.0);
    EXPECT_EQ(ellipses[0]->b, 5.0);
}

TEST_F(DrawShapesTest, EllipseRestartRefusedByTheActiveLayerEndsTheRun) {
    DrDbLayer* layer = drawing.GetLayerTable()->GetCurrentLayer();
    ASSERT_NE(layer, nullptr);
    // The layer goes off during the run; the restart after the ellipse asks.
    Click(0, 0).Check([&] {
        layer->SetOn(false);
        os::script::on(os::kMessageBoxTemplate).click(os::IDNO);
    });
    Click(10, 10);
    ExecuteCommand(*window, CCmd_ELLIPSE::kId, 3);
    EXPECT_EQ(Visible<DrDbEllipse>().size(), 1u);
    EXPECT_EQ(model->CountEntities(), 1);
    EXPECT_EQ(window->Commands().current, nullptr);
    layer->SetOn(true);
}

TEST_F(DrawShapesTest, RectangleByBaseAndTypedHeight) {
    struct Case {
        const char16_t* height;
        double centreY;
    };
    // Positive: right of the base direction (+x), so below it.
    for (const Case c : {Case{u"5", -2.5}, Case{u"-5", 2.5}}) {
        model->DeleteEntities();
        // A third point on the base line makes nothing; the run waits.
        Click(0, 0).Click(10, 0).Click(20, 0).Type(c.height);
        ExitByMenu(100, 100);
        ExecuteCommand(*window, CCmd_RECT::kId, 2);
        auto rects = Visible<DrDbRect>();
        ASSERT_EQ(rects.size(), 1u) << "height " << std::string(c.height, c.height + 2);
        EXPECT_NEAR(rects[0]->GetCenter().x, 5.0, 1e-9);
        EXPECT_NEAR(rects[0]->GetCenter().y, c.centreY, 1e-9);
        EXPECT_NEAR(rects[0]->GetWidth(), 10.0, 1e-9);
        EXPECT_NEAR(rects[0]->GetHeight(), 5.0, 1e-9);
        EXPECT_EQ(model->CountEntities(), 1);
    }
}

TEST_F(DrawShapesTest, RectangleTwoCornersAndCentreSizeAngle) {
    Click(10, 10).Move(40, 30).Check([&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"@ 30.0, 20.0"); });
    Click(40, 30);
    // The popup's fillet item does nothing and keeps the run.
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_RECT::kId, 1);
    // Centre, size (twice the offsets), then a typed angle.
    Click(50, 50).Click(53, 52).Type(u"90");
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_RECT::kId, 3);
    auto rects = Visible<DrDbRect>();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->GetCenter().x, 25.0);
    EXPECT_EQ(rects[0]->GetWidth(), 30.0);
    EXPECT_EQ(rects[0]->GetHeight(), 20.0);
    EXPECT_EQ(rects[1]->GetCenter().x, 50.0);
    EXPECT_EQ(rects[1]->GetWidth(), 6.0);
    EXPECT_EQ(rects[1]->GetHeight(), 4.0);
    EXPECT_NEAR(rects[1]->GetAngle(), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(rects[1]->GetCornerRadius(), 0.0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Visible<DrDbRect>().size(), 1u);
}

// The polygon dialog's answers: each call takes the next one; past the
// last the dialog is cancelled.
struct PolygonAnswers {
    static inline std::vector<DrPolygonParams> answers;
    static inline size_t calls = 0;
    static bool Run(DrWindow*, DrPolygonParams* params) {
        if (calls >= answers.size()) return false;
        *params = answers[calls++];
        return true;
    }
    static void Use(std::vector<DrPolygonParams> list) {
        answers = std::move(list);
        calls = 0;
        DrDialogEntries entries;
        entries.RunPolygonDialog = &Run;
        CommandsHooks().dialogEntries = entries;
    }
};

TEST_F(DrawShapesTest, APolygonDialogWhoseHostDestroysTheWindowEndsTheRun) {
    // The command goes with its window: nothing of it is read after the dialog.
    static DrWindow* dying = nullptr;
    dying = window;
    DrDialogEntries entries;
    entries.RunPolygonDialog = [](DrWindow*, DrPolygonParams*) { return DrWindow::Delete(dying); };
    CommandsHooks().dialogEntries = entries;
    EXPECT_FALSE(ExecuteCommand(*window, CCmd_RPOLYGON::kId, 0));
    EXPECT_FALSE(DrWindow::IsValid(window));
}

TEST_F(DrawShapesTest, PolygonsFromTheDialogWithoutPicking) {
    DrPolygonParams hexagon;
    hexagon.vertices = 6;
    hexagon.radius = 1.0;
    hexagon.inscribed = false;
    hexagon.centre = {10, 10};
    hexagon.centreOnScreen = hexagon.radiusOnScreen = hexagon.angleOnScreen = false;
    DrPolygonParams square = hexagon;
    square.vertices = 4;
    square.inscribed = true;
    // Confirmed without on-screen boxes, each polygon is made at once and
    // the dialog asked again; its cancel ends the run.
    PolygonAnswers::Use({hexagon, square});
    ExecuteCommand(*window, CCmd_RPOLYGON::kId, 0);
    EXPECT_EQ(PolygonAnswers::calls, 2u);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 2u);
    EXPECT_EQ(model->CountEntities(), 2);
    EXPECT_EQ(plines[0]->GetVertexCount(), 6u);
    EXPECT_TRUE(plines[0]->IsClosed());
    const double corner = 1.0 / std::cos(std::numbers::pi / 6);
    for (DrVertex* v = plines[0]->GetFirstVertex(); v; v = v->Next())
        EXPECT_NEAR(std::hypot(v->x - 10.0, v->y - 10.0), corner, 1e-12);
    // The side that closes the polygon touches the circle in the rotation's
    // direction (+x).
    const DrVertex* v0 = plines[0]->GetFirstVertex();
    const DrVertex* last = plines[0]->GetLastVertex();
    EXPECT_NEAR((v0->x + last->x) / 2.0, 11.0, 1e-12);
    EXPECT_NEAR((v0->y + last->y) / 2.0, 10.0, 1e-12);
    EXPECT_NEAR(std::hypot(plines[1]->GetFirstVertex()->x - 10.0, plines[1]->GetFirstVertex()->y - 10.0), 1.0, 1e-12);

    // Cancelled at once: nothing is left behind.
    PolygonAnswers::Use({});
    ExecuteCommand(*window, CCmd_RPOLYGON::kId, 0);
    EXPECT_EQ(model->CountEntities(), 2);
}

TEST_F(DrawShapesTest, PolygonPickedOnScreenTakesTheLastMove) {
    DrPolygonParams all;
    all.vertices = 4;
    PolygonAnswers::Use({all});
    // The first click fixes the centre; the second commits the radius and
    // rotation of the last mouse move, not the click's own position.
    Click(20, 20).Move(23, 24).Check([&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"R=5.0  A=0.9273"); });
    Check([&] {
        const os::Point p = PixelOf(60, 20);
        os::headless::Click(window->Frame().hwnd, p.x, p.y);
    });
    ExecuteCommand(*window, CCmd_RPOLYGON::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_EQ(model->CountEntities(), 1);
    const DrVertex* first = plines[0]->GetFirstVertex();
    EXPECT_NEAR(first->x, 23.0, 1e-9);
    EXPECT_NEAR(first->y, 24.0, 1e-9);
    auto* cmd = dynamic_cast<CCmd_RPOLYGON*>(window->FindCommand(CCmd_RPOLYGON::kId));
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->params.centre.x, 20.0);
    EXPECT_DOUBLE_EQ(cmd->params.radius, 5.0);
}

}  // namespace
