// The coordinate input, road-plan vertex and hatch-line dialogs: the modes
// re-expressing one point, the degree-minute-second reading, the cut of long
// coordinates, the vertex's curve reached only when it changed, and the
// hatch distance kept when not above 0.
#include <cmath>
#include <memory>
#include <numbers>

#include "tests/DialogTestSupport.h"
#include "commands/framework/DrHatchLineSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "dialogs/params/DrCoordinateDialogs.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/civil/DrDbRPlan.h"
#include "geometry/CGePoint.h"
#include "view/DrWindow.h"

namespace {

// Checks dialogs that write to three different places: a point passed by the caller, the current
// vertex of a road plan, and the global hatch line settings. Scripts are queued before the call
// that opens the dialog and run inside it. How a typed angle is read depends on the drawing's
// angular units, so tests that need another unit set it before opening. The coordinate dialog also
// remembers its mode between runs, so the order of runs within a test matters.
constexpr double kDeg = std::numbers::pi / 180.0;
enum { kMode = 102, kX = 104, kY = 105, kAngle = 109, kDist = 111, kBaseText = 112 };

class CoordinateDialogsTest : public DrawingDialogTest {
protected:
    // The remembered mode would otherwise carry over, and a test that expects absolute coordinates
    // could open in a polar mode.
    void SetUp() override {
        DrawingDialogTest::SetUp();
        dlg::ResetCoordinateDialogsState();
        OpenWindow();
    }
    void TearDown() override {
        CloseWindow();
        dlg::ResetCoordinateDialogsState();
        DrawingDialogTest::TearDown();
    }
    static bool Enabled(os::HWND d, int id) { return os::IsWindowEnabled(os::GetDlgItem(d, id)) != 0; }
};

}  // namespace

TEST_F(CoordinateDialogsTest, SwitchingModesKeepsThePoint) {
    // The point lies (3, 4) from the base, so the relative polar mode must show a distance of 5.
    const CGePoint base{1, 1};
    CGePoint point{4, 5};
    os::script::on(kInputCoordsTemplate)
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kX), u"4");
            EXPECT_EQ(ItemText(d, kY), u"5");
            EXPECT_FALSE(Enabled(d, kAngle) || Enabled(d, kBaseText));
            EXPECT_EQ(ItemText(d, kBaseText), u"Base point : 1, 1");
        })
        .select(kMode, 3)  // Polar, relative
        .run([](os::HWND d) {
            EXPECT_EQ(ItemText(d, kDist), u"5");
            EXPECT_TRUE(Enabled(d, kAngle) && Enabled(d, kBaseText));
            EXPECT_FALSE(Enabled(d, kX));
        })
        .click(kDlgOk);
    EXPECT_TRUE(RunInputCoordsDialog(window, &drawing, &base, &point));
    // OK reads the point back from the shown angle, 2 decimals of a degree.
    EXPECT_NEAR(point.x, 4, 1e-4);
    // The exact angle is about 53.1301 degrees and the field holds 53.13. At distance 5 that moves
    // the point by about 9e-6, well within 1e-4 but too much for the 1e-9 used further down.
    EXPECT_NEAR(point.y, 5, 1e-4);

    // The mode is kept; typing the distance moves the point along the angle.
    os::script::on(kInputCoordsTemplate)
        .run([](os::HWND d) { EXPECT_EQ(os::SendDlgItemMessage(d, kMode, os::CB_GETCURSEL, 0, 0), 3); })
        .type(kAngle, u"90")
        .type(kDist, u"2")
        .run([](os::HWND d) {
            // In the relative mode the x and y fields show the offset from the base, here 2 along
            // 90 degrees. The stored point adds the base (1, 1) and becomes (1, 3).
            EXPECT_EQ(ItemText(d, kX), u"0");
            EXPECT_EQ(ItemText(d, kY), u"2");
        })
        .click(kDlgOk);
    EXPECT_TRUE(RunInputCoordsDialog(window, &drawing, &base, &point));
    EXPECT_NEAR(point.x, 1, 1e-9);
    EXPECT_NEAR(point.y, 3, 1e-9);
    // The edited distance changes the shown values only; the caller's point is written on OK.
    os::script::on(kInputCoordsTemplate).type(kDist, u"9").click(kDlgCancel);
    EXPECT_FALSE(RunInputCoordsDialog(window, &drawing, &base, &point));
    EXPECT_NEAR(point.y, 3, 1e-9);
}

TEST_F(CoordinateDialogsTest, DegreesMinutesSecondsAndLongCoordinates) {
    // With this setting an angle is read as degrees, minutes and seconds, so "12.5" below gives 12
    // whole degrees and not twelve and a half.
    drawing.Settings().angularUnits = 1;
    CGePoint point;
    os::script::on(kInputCoordsTemplate)
        .type(kX, u"1234567890123")  // 13 characters: the last is lost
        .click(kDlgOk);
    // The base may be null, in which case the coordinates count from the origin.
    EXPECT_TRUE(RunInputCoordsDialog(window, &drawing, nullptr, &point));
    EXPECT_EQ(point.x, 123456789012.0);

    os::script::on(kInputCoordsTemplate).select(kMode, 2).type(kAngle, u"12.5").type(kDist, u"1").click(kDlgOk);
    EXPECT_TRUE(RunInputCoordsDialog(window, &drawing, nullptr, &point));
    // Without a base the polar point is taken about the origin, so atan2 of the point itself gives
    // back the angle.
    EXPECT_NEAR(std::atan2(point.y, point.x), 12 * kDeg, 1e-12);
}

TEST_F(CoordinateDialogsTest, VertexCurveOnlyWhenChanged) {
    // The three vertices form a right-angled corner at (100, 0), and index 1 selects that corner,
    // where a curve makes sense.
    std::unique_ptr<DrDbRPlan> plan(DrDbRPlan::Create(drawing.GetModelSpace()));
    plan->AddVertex({0, 0});
    plan->AddVertex({100, 0});
    plan->AddVertex({100, 100});
    plan->Regen();
    ASSERT_TRUE(plan->SetCurrentVertex(1));
    // Points at the plan's own record, so the checks after each run see what the dialog wrote
    // without fetching the vertex again.
    DrRPlanRec* v = plan->GetCurrentVertex();
    // An OK without edits must leave the corner sharp, with radius 0.
    os::script::on(kVertexParamsTemplate).click(kDlgOk);
    EXPECT_TRUE(RunVertexParamsDialog(host, plan.get()));
    EXPECT_EQ(v->radius, 0.0);

    os::script::on(kVertexParamsTemplate).type(108, u"20").type(112, u"5").click(kDlgOk);
    EXPECT_TRUE(RunVertexParamsDialog(host, plan.get()));
    EXPECT_EQ(v->radius, 20.0);
    EXPECT_EQ(v->exitLength, 5.0);
    // The 100 in field 103 is the x of the vertex; the typed 90 is dropped by Cancel.
    os::script::on(kVertexParamsTemplate)
        .run([](os::HWND d) { EXPECT_EQ(ItemText(d, 103), u"100"); })
        .type(103, u"90")
        .click(kDlgCancel);
    EXPECT_FALSE(RunVertexParamsDialog(host, plan.get()));
    EXPECT_EQ(v->point.x, 100.0);
}

TEST_F(CoordinateDialogsTest, HatchDistanceKeptWhenNotAboveZero) {
    drawing.Settings().angularUnits = 1;
    drawing.Settings().angularPrecision = 2;
    // The underscore separates degrees from minutes: 30 degrees 15 minutes is 30.25 degrees.
    os::script::on(kHatchLineTemplate).type(102, u"2.5").type(104, u"30_15").click(kDlgOk);
    EXPECT_TRUE(RunHatchLineDialog(host, &drawing));
    EXPECT_EQ(HatchLineSettings().distance, 2.5);
    EXPECT_NEAR(HatchLineSettings().angle, 30.25 * kDeg, 1e-12);
    // A zero, negative or unreadable distance does not refuse the OK. The distance stays 2.5 from
    // the first run while the angle of 45 is still taken, so the fields are judged separately.
    for (const char16_t* typed : {u"0", u"-3", u"abc"}) {
        os::script::on(kHatchLineTemplate).type(102, typed).type(104, u"45").click(kDlgOk);
        EXPECT_TRUE(RunHatchLineDialog(host, &drawing));
        EXPECT_EQ(HatchLineSettings().distance, 2.5);
        EXPECT_NEAR(HatchLineSettings().angle, 45 * kDeg, 1e-12);
    }
    os::script::on(kHatchLineTemplate).type(102, u"7").click(kDlgCancel);
    EXPECT_FALSE(RunHatchLineDialog(host, &drawing));
    EXPECT_EQ(HatchLineSettings().distance, 2.5);
}
