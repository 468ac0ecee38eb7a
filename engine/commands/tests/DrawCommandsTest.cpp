// The drawing commands run through ExecuteCommand with the event script:
// entities and undo through the database, cursor texts as strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "commands/draw/CCmd_CIRCLE.h"
#include "commands/draw/CCmd_LINE.h"
#include "commands/draw/CCmd_PLINE.h"
#include "commands/draw/CCmd_POINT.h"
#include "commands/draw/CCmd_SKETCH.h"
#include "commands/draw/CCmd_XLINE.h"
#include "commands/input/DrWindowInput.h"
#include "commands/tests/DrawTestSupport.h"
#include "core/backend.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbFace.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbXline.h"
#include "commands/framework/DrSettingsReach.h"
#include "commands/tools/DrPointsFilePolyline.h"
#include "gdi/recorder.h"
#include "support/testing/LocaleScope.h"
#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "ui/menu.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// Each test queues mouse, key and menu input with checks between, then starts a command that works
// through the queue, and last measures the entities in the block. Runs build on each other:
// command objects keep modes such as the ray setting or the corner count of faces, and
// InputOf(*window) carries the end and direction of the last segment to commands that continue
// from it. A script must finish its run, by Escape, the exit item, a right click or a point that
// completes the entity. A running command may hold a hidden temporary entity in the block, so
// CountEntities() afterwards shows whether it was removed.
TEST_F(DrawCommandsTest, LineRubberBandEndsAtTheCursor) {
    Click(10, 10).Check([&] {
        const os::DcRecording rec = RubberBand({40, 50});
        EXPECT_FALSE(rec.calls.empty());
        bool reachesCursor = false;
        // The band may be drawn in several calls, so every recorded point is compared with the
        // cursor's pixel.
        for (const os::DcCall& call : rec.calls)
            for (const os::Point& p : call.points) reachesCursor |= p.x == PixelOf(40, 50).x && p.y == PixelOf(40, 50).y;
        EXPECT_TRUE(reachesCursor);
        EXPECT_EQ(std::u16string(window->Cursor().text), u"40.0, 50.0 [ L=50.0  A=53.13 ]");
    });
    Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_LINE::kId, 0);
    EXPECT_EQ(model->CountEntities(), 0);
}

TEST_F(DrawCommandsTest, PolylineArcSegmentsLeaveTangentially) {
    auto* cmd = dynamic_cast<CCmd_PLINE*>(window->FindCommand(CCmd_PLINE::kId));
    cmd->arcMode = 1;
    // The first arc leaves along +x: from (0, 0) to (10, 10) a quarter turn.
    Click(0, 0).Click(10, 10).Check([&] { EXPECT_NEAR(cmd->direction, std::numbers::pi / 2, 1e-9); });
    // Item 3 ends this polyline but not the command, hence the exit that follows.
    Check([] { os::script::ChooseFromNextMenu(3); }).RightClick(50, 50);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_PLINE::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    // The vertex stores the tangent of a quarter of the included angle: 90 degrees / 4 = 22.5
    // degrees, pi / 8. The chord at 45 degrees to the +x start makes the included angle twice
    // that.
    EXPECT_NEAR(plines[0]->GetFirstVertex()->arc, std::tan(std::numbers::pi / 8), 1e-9);
    // The end direction recorded is the last chord's.
    EXPECT_NEAR(InputOf(*window).segmentAngle, std::numbers::pi / 4, 1e-9);
    EXPECT_EQ(cmd->arcMode, 1);
}

TEST_F(DrawCommandsTest, XlineAngleDialogSetsTheFixedAngle) {
    DrDialogEntries entries;
    // Stands in for the user typing 90; copy() adds no closing zero, so it is set by hand.
    entries.RunInputDialog = [](os::HWND, os::Point, const char16_t*, const char16_t*, char16_t* buffer, size_t) {
        std::u16string(u"90").copy(buffer, 2);
        buffer[2] = 0;
        return true;
    };
    CommandsHooks().dialogEntries = entries;
    Check([] { os::script::ChooseFromNextMenu(6); }).RightClick(1, 1).Click(5, 5);
    ExitByMenu(50, 50);
    ExecuteCommand(*window, CCmd_XLINE::kId, 0);
    auto xlines = Visible<DrDbXline>();
    ASSERT_EQ(xlines.size(), 1u);
    EXPECT_NEAR(xlines[0]->angle, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(xlines[0]->GetBasePoint().x, 5.0);
}

TEST_F(DrawCommandsTest, ArcTypedFormsOfTheCentreSide) {
    struct Case {
        const char16_t* text;
        bool builds;
        double included;
    };
    // "A=90" is the included angle in degrees. "B=-1" gives 4 * atan(-1) = -pi, a clockwise half
    // circle. "h=0" and the unknown letter X build nothing.
    const Case cases[] = {
        {u"A=90", true, std::numbers::pi / 2},
        {u"h=0", false, 0.0},
        {u"B=-1", true, -std::numbers::pi},
        {u"X=1", false, 0.0},
    };
    for (const Case& c : cases) {
        // Arcs of earlier cases stay in the block, so the count is compared with the one before
        // this run.
        const int before = int(Visible<DrDbArc>().size());
        Click(0, 0).Click(6, 0).Type(c.text);
        // The exit is needed in the refused cases too, where the command still waits for the
        // centre side.
        ExitByMenu(100, 100);
        ExecuteCommand(*window, CCmd_ARC::kId, 3);
        auto arcs = Visible<DrDbArc>();
        ASSERT_EQ(int(arcs.size()), before + (c.builds ? 1 : 0));
        if (c.builds) {
            EXPECT_NEAR(arcs.back()->included, c.included, 1e-9);
        }
    }
}

TEST_F(DrawCommandsTest, LineSerialSegmentsAreUndoneOneByOne) {
    Click(0, 0).Click(10, 0).Click(10, 10).Click(0, 10);
    ExitByMenu(50, 50);
    ASSERT_TRUE(ExecuteCommand(*window, CCmd_LINE::kId, 0));
    auto lines = Visible<DrDbLine>();
    // Four clicks make three segments that share their corners; each is an entity of its own with
    // its own undo step.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(model->CountEntities(), 3);
    EXPECT_EQ(lines[1]->x1, 10.0);
    EXPECT_EQ(lines[1]->y1, 0.0);
    EXPECT_EQ(lines[2]->x2, 0.0);
    EXPECT_EQ(lines[2]->y2, 10.0);
    EXPECT_FALSE(model->GetEventsSuppressed());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Visible<DrDbLine>().size(), 2u);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Visible<DrDbLine>().size(), 1u);
}

TEST_F(DrawCommandsTest, LineTypedInTheCommandLineReadsPointsUnderEveryLocale) {
    for (const char* name : kCommaLocales) {
        // These locales write a decimal comma, yet the point must stay the decimal sign and the
        // comma the separator of x and y.
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/deps.sh";
        Check([&] { ProcessTypedInput(*window, u"1.5,-2.25"); });
        // "@" adds to the last point: 0.5e1 = 5 gives x 1.5 + 5 = 6.5, and y is -2.25 + 0.75 =
        // -1.5.
        Check([&] { ProcessTypedInput(*window, u"@0.5e1,0.75"); });
        ExitByMenu(50, 50);
        ASSERT_TRUE(ExecuteCommand(*window, CCmd_LINE::kId, 0));
        auto lines = Visible<DrDbLine>();
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(lines[0]->x1, 1.5);
        EXPECT_EQ(lines[0]->y1, -2.25);
        EXPECT_EQ(lines[0]->x2, 6.5);
        EXPECT_EQ(lines[0]->y2, -1.5);
        // Takes the line away again, so the next locale also starts with an empty block.
        ASSERT_TRUE(Undo());
    }
}

TEST_F(DrawCommandsTest, LineTypedLengthsAndEscape) {
    // A typed number is a length towards the cursor: 10 along +x ends at (10, 0). The negative
    // length is refused and adds no segment.
    Click(0, 0).Move(100, 0).Type(u"10").Type(u"-5");
    Check([&] {
        auto lines = Visible<DrDbLine>();
        // The committed segment and the hidden temporary one.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->x2, 10.0);
        EXPECT_EQ(lines[0]->y2, 0.0);
        EXPECT_TRUE(lines[1]->IsHidden());
    });
    // Measured from the new start (10, 0): hypot(90, 5) = 90.1388 and atan(5 / 90) = 3.18 degrees.
    Move(100, 5).Check([&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"100.0, 5.0 [ L=90.1388  A=3.18 ]"); });
    Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_LINE::kId, 0);
    ASSERT_EQ(model->CountEntities(), 1);
    EXPECT_FALSE(model->GetFirstEntity()->IsHidden());
}

TEST_F(DrawCommandsTest, LineContinueKeepsTheCommittedSegment) {
    Click(0, 0).Click(10, 0);
    ExitByMenu(50, 50);
    ExecuteCommand(*window, CCmd_LINE::kId, 0);
    // Continue mode: one click gives a segment along the last direction.
    Click(20, 5);
    // Mode 3 starts where the last segment ended, at (10, 0), heading +x. The click at (20, 5)
    // supplies the length, hypot(10, 5) = 11.18, so the end is (21.18, 0) and not the clicked
    // point.
    ExecuteCommand(*window, CCmd_LINE::kId, 3);
    auto lines = Visible<DrDbLine>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(model->CountEntities(), 2);
    EXPECT_DOUBLE_EQ(lines[1]->x1, 10.0);
    EXPECT_NEAR(lines[1]->x2, 10.0 + std::hypot(10.0, 5.0), 1e-9);
    EXPECT_NEAR(lines[1]->y2, 0.0, 1e-9);
    auto* line = dynamic_cast<CCmd_LINE*>(window->FindCommand(CCmd_LINE::kId));
    // Continuing is a mode for one run; the command goes back to serial.
    EXPECT_EQ(line->lineMode, CCmd_LINE::kSerial);
}

TEST_F(DrawCommandsTest, SingleEntityRunsLeaveNoTemporaryEntity) {
    // With this switch a run ends after one entity, so the two clicks further down need no exit.
    DrWindowTestAccess::PaintOptions(*window).switch359 = true;
    Click(0, 0).RightClick(5, 5);
    ExecuteCommand(*window, CCmd_LINE::kId, 0);
    EXPECT_EQ(model->CountEntities(), 0);
    ExitByMenu(5, 5);
    ExecuteCommand(*window, CCmd_XLINE::kId, 0);
    EXPECT_EQ(model->CountEntities(), 0);
    Click(0, 0).Click(3, 4);
    ExecuteCommand(*window, CCmd_LINE::kId, 0);
    EXPECT_EQ(Visible<DrDbLine>().size(), 1u);
    EXPECT_EQ(model->CountEntities(), 1);
}

TEST_F(DrawCommandsTest, XlineRaysAndTheFixedAngleParallel) {
    auto* cmd = dynamic_cast<CCmd_XLINE*>(window->FindCommand(CCmd_XLINE::kId));
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->ray, 1);
    // The click places a ray at angle 0 through (0, 0); the typed 5 sets a parallel one at
    // distance 5, on the right of that direction, so at y = -5.
    Click(0, 0).Type(u"5");
    ExitByMenu(50, 50);
    ExecuteCommand(*window, CCmd_XLINE::kId, 2);
    auto xlines = Visible<DrDbXline>();
    ASSERT_EQ(xlines.size(), 2u);
    EXPECT_TRUE(xlines[0]->ray);
    EXPECT_NEAR(xlines[1]->GetBasePoint().x, 0.0, 1e-9);
    EXPECT_NEAR(xlines[1]->GetBasePoint().y, -5.0, 1e-9);
    EXPECT_NEAR(xlines[1]->angle, 0.0, 1e-12);

    // Menu item 8 switches to construction lines for later runs.
    Check([] { os::script::ChooseFromNextMenu(8); }).RightClick(1, 1);
    ExitByMenu(50, 50);
    ExecuteCommand(*window, CCmd_XLINE::kId, 1);
    // The choice was made in a run that drew nothing and still holds for later ones.
    EXPECT_EQ(cmd->ray, 0);
    Click(0, 0).Click(10, 10);
    ExitByMenu(50, 50);
    ExecuteCommand(*window, CCmd_XLINE::kId, 0);
    xlines = Visible<DrDbXline>();
    ASSERT_EQ(xlines.size(), 3u);
    EXPECT_FALSE(xlines[2]->ray);
    EXPECT_NEAR(xlines[2]->angle, std::numbers::pi / 4, 1e-12);
}

TEST_F(DrawCommandsTest, PointsAndFaces) {
    Click(1, 2).Click(3, 4);
    ExitByMenu(50, 50);
    ExecuteCommand(*window, CCmd_POINT::kId, 0);
    EXPECT_EQ(model->CountEntities(), 2);

    Click(0, 0).Click(10, 0).Click(10, 10);
    ExitByMenu(50, 50);
    ExecuteCommand(*window, CCmd_FACE::kId, 1);
    auto faces = Visible<DrDbFace>();
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->GetCornerCount(), 3);
    // A face has four corner slots; with three corners the last repeats the third, here (10, 10).
    EXPECT_EQ(faces[0]->GetCorner(3).x, 10.0);
    EXPECT_EQ(faces[0]->GetCorner(3).y, 10.0);

    // Four corners; the mode stays for the next run.
    Click(0, 0).Click(10, 0).Click(10, 10).Click(0, 10);
    ExitByMenu(50, 50);
    ExecuteCommand(*window, CCmd_FACE::kId, 2);
    Move(1, 1).Check([&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"1: 1.0, 1.0"); });
    ExitByMenu(50, 50);
    ExecuteCommand(*window, CCmd_FACE::kId, 0);
    faces = Visible<DrDbFace>();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[1]->GetCornerCount(), 4);
    EXPECT_EQ(faces[1]->GetCorner(3).x, 0.0);
}

TEST_F(DrawCommandsTest, ViewportFitsTheModelSpace) {
    // layout is a local block, so the window must go back to model before it is destroyed at the
    // end of the test.
    DrDbBlock layout(&drawing, kBlockLayout);
    // Not on a paper layout: refused with a message.
    os::script::on(os::kMessageBoxTemplate).click(os::IDOK);
    // The call still answers true when the command refuses to draw.
    EXPECT_TRUE(ExecuteCommand(*window, CCmd_VPORT::kId, 0));
    window->SetBlock(&layout, true);
    // One unit per pixel, so that scripted coordinates and pixel tolerances agree.
    window->SetView({0.0, 0.0, double(window->PixelWidth()), double(window->PixelHeight())}, true);
    // A corner level with the first is not taken.
    Click(10, 10).Click(60, 10).Click(60, 35).Move(70, 40);
    Check([&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"70.0, 40.0"); });
    RightClick(5, 5);
    ExecuteCommand(*window, CCmd_VPORT::kId, 0);
    EXPECT_EQ(layout.CountEntities(), 1);
    // The empty model space counts as (0, 0)-(100, 100): centre (50, 50);
    // in the 50 x 25 rectangle the height decides, 100 / 25 = 4 with 2 %
    // to spare.
    EXPECT_EQ(InputOf(*window).lastViewportCentre.x, 50.0);
    EXPECT_EQ(InputOf(*window).lastViewportCentre.y, 50.0);
    // The width alone would ask for 100 / 50 = 2; the larger factor is taken so that the whole
    // area fits.
    EXPECT_DOUBLE_EQ(InputOf(*window).lastViewportScale, 4.08);
    window->SetBlock(model, true);
}

TEST_F(DrawCommandsTest, PolylineClosesOnItsFirstVertex) {
    // (3, 2) is close enough to the first vertex to mean that vertex: it closes the polyline and
    // adds no fourth one.
    Click(0, 0).Click(50, 0).Click(50, 50).Click(3, 2);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_PLINE::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_EQ(plines[0]->GetVertexCount(), 3u);
    EXPECT_TRUE(plines[0]->IsClosed());
    EXPECT_EQ(model->CountEntities(), 1);
}

TEST_F(DrawCommandsTest, EscapeOnANewPolylineAsksFromFiveVertices) {
    // Four vertices are discarded without a question; no message box is scripted for this run.
    Click(0, 0).Click(50, 0).Click(50, 50).Click(0, 50).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_PLINE::kId, 0);
    EXPECT_EQ(model->CountEntities(), 0);

    // The box is scripted before the run that opens it. No keeps the five vertices.
    os::script::on(os::kMessageBoxTemplate).click(os::IDNO);
    Click(0, 0).Click(50, 0).Click(50, 50).Click(0, 50).Click(20, 80).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_PLINE::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_EQ(plines[0]->GetVertexCount(), 5u);
    EXPECT_FALSE(plines[0]->IsHidden());
    EXPECT_EQ(model->CountEntities(), 1);
}

TEST_F(DrawCommandsTest, EnterFinishesAPolylineOfTwoVertices) {
    // With one vertex Enter has nothing to finish: the temporary polyline is still there.
    Click(0, 0).Key(os::VK_RETURN).Check([&] { EXPECT_EQ(Visible<DrDbPolyline>().size(), 1u); });
    Click(40, 0).Key(os::VK_RETURN);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_PLINE::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_FALSE(plines[0]->IsHidden());
    EXPECT_EQ(plines[0]->GetVertexCount(), 2u);
    // The keys that finished the polyline left nothing in the command line.
    EXPECT_EQ(window->Commands().input[0], 0);
}

TEST_F(DrawCommandsTest, EnterSubmitsTypedPolylinePointsAndFinishesOnAnEmptyLine) {
    // Keys as the desktop delivers them, each with the character it typed.
    const auto type = [](std::u16string_view text) {
        for (const char16_t c : text) {
            // Key codes name keys, not characters: digits share their code with the character,
            // while the comma has a code of its own and "@" sits on the 2 key.
            const os::UINT vk = c == u'\r' ? os::VK_RETURN : c == u',' ? os::VK_OEM_COMMA : c == u'@' ? '2' : c;
            os::input::Key(vk, true, c);
            os::input::Key(vk, false);
        }
    };
    // The typed keys have to be worked off before the line is read, hence a second check.
    Check([&] { type(u"40,40\r@20,0\r"); }).Check([&] {
        EXPECT_EQ(window->Commands().input[0], 0) << "the typed points stayed in the line";
        type(u"\r");
    });
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_PLINE::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    ASSERT_EQ(plines[0]->GetVertexCount(), 2u);
    EXPECT_EQ(plines[0]->GetVertex(0)->GetPoint().x, 40.0);
    EXPECT_EQ(plines[0]->GetVertex(0)->GetPoint().y, 40.0);
    EXPECT_EQ(plines[0]->GetVertex(1)->GetPoint().x, 60.0);
    EXPECT_EQ(plines[0]->GetVertex(1)->GetPoint().y, 40.0);
}

TEST_F(DrawCommandsTest, AContinuedPolylineIsUndoneByItsNewVertices) {
    // Built directly in the block, outside a command, so the one undo step below belongs to the
    // run alone.
    DrDbPolyline* pline = NewPolyline(model, 0, false, nullptr);
    pline->AddVertex({0, 0}, 0, 0, 0);
    pline->AddVertex({10, 0}, 0, 0, 0);
    pline->SetBuilding(false);
    InputOf(*window).contextPolyline = pline->GetId();
    Click(10, 20).Click(30, 20);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_PLINE::kId, 2);
    EXPECT_EQ(pline->GetVertexCount(), 4u);
    EXPECT_EQ(model->CountEntities(), 1);
    // One step takes back both new vertices, 4 to 2, and leaves the polyline itself.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(pline->GetVertexCount(), 2u);
    EXPECT_FALSE(pline->IsErased());
    ASSERT_TRUE(drawing.GetUndoList()->Redo(model));
    EXPECT_EQ(pline->GetVertexCount(), 4u);

    // Cut short by another command, the vertices added stay.
    Click(60, 20).Check([&] { ExecuteCommand(*window, CCmd_POINT::kId, 0); });
    // Queued after the check, this exit is used up by the inner POINT command, not by PLINE, which
    // ends by being interrupted.
    ExitByMenu(1, 1);
    ExecuteCommand(*window, CCmd_PLINE::kId, 2);
    // Four after the redo and one more from the click at (60, 20).
    EXPECT_EQ(pline->GetVertexCount(), 5u);
}

TEST_F(DrawCommandsTest, CirclesAndArcs) {
    // A radius click on the centre makes nothing; a typed radius does.
    Click(10, 10).Click(10, 10).Type(u"5");
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_CIRCLE::kId, 1);
    auto circles = Visible<DrDbCircle>();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->radius, 5.0);

    // Start, end, centre side: "R=-5" gives the clockwise arc of radius 5.
    Click(0, 0).Click(6, 0).Type(u"r=-5");
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_ARC::kId, 3);
    auto arcs = Visible<DrDbArc>();
    ASSERT_EQ(arcs.size(), 1u);
    // The minus sign goes into the direction: the radius is stored as 5 and the included angle is
    // negative.
    EXPECT_NEAR(arcs[0]->radius, 5.0, 1e-9);
    EXPECT_LT(arcs[0]->included, 0.0);
    EXPECT_NEAR(arcs[0]->GetStartPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(arcs[0]->GetEndPoint().x, 6.0, 1e-9);
    EXPECT_EQ(model->CountEntities(), 2);
}

TEST_F(DrawCommandsTest, ArcContinuesTangentToTheLastSegment) {
    Click(0, 0).Click(10, 0);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_LINE::kId, 0);
    Click(20, 10);
    ExitByMenu(100, 100);
    // Mode 6 takes start and tangent from the line: (10, 0) heading +x. To reach (20, 10) the
    // centre has to be (10, 10), which gives radius 10 and a quarter turn to the left, ending in
    // the direction +y.
    ExecuteCommand(*window, CCmd_ARC::kId, 6);
    auto arcs = Visible<DrDbArc>();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->GetStartPoint().x, 10.0, 1e-9);
    EXPECT_NEAR(arcs[0]->radius, 10.0, 1e-9);
    EXPECT_GT(arcs[0]->included, 0.0);
    // The end tangent is recorded for the next continuation.
    EXPECT_NEAR(InputOf(*window).segmentAngle, std::numbers::pi / 2, 1e-9);
}

TEST_F(DrawCommandsTest, ArrowsAndSketches) {
    Click(0, 0).Click(10, 5).RightClick(1, 1);
    ExecuteCommand(*window, CCmd_ARROW::kId, 0);
    EXPECT_EQ(Visible<DrDbArrow>().size(), 1u);
    EXPECT_EQ(model->CountEntities(), 1);

    auto* sketch = dynamic_cast<CCmd_SKETCH*>(window->FindCommand(CCmd_SKETCH::kId));
    ASSERT_NE(sketch, nullptr);
    // The press and release are sent separately, since the sketch follows the cursor while the
    // button is down.
    Check([&] { os::headless::MouseDown(window->Frame().hwnd, PixelOf(10, 10).x, PixelOf(10, 10).y); });
    // (13, 12) is one pixel from (12, 12) and is dropped like (11, 11), so the vertices are (10,
    // 10), (12, 12) and (20, 12).
    Move(11, 11).Move(12, 12).Move(13, 12).Move(20, 12);
    Check([&] { os::headless::MouseUp(window->Frame().hwnd, PixelOf(20, 12).x, PixelOf(20, 12).y); });
    RightClick(1, 1);
    ExecuteCommand(*window, CCmd_SKETCH::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    // (11, 11) is one pixel away and adds nothing; (12, 12) and (20, 12) do.
    EXPECT_EQ(plines[0]->GetVertexCount(), 3u);
}

TEST_F(DrawCommandsTest, CircleByTwoAndThreePoints) {
    // Two points of a diameter; the mode stays for the next run.
    Click(10, 10).Move(20, 10).Check(
        [&] { EXPECT_EQ(std::u16string(window->Cursor().text), u"P2: 20.0, 10.0 [ R=5.0 ]"); });
    Click(20, 10);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_CIRCLE::kId, 2);
    // Three points: a third on a line with the others makes nothing, one on
    // the second point is ignored.
    Click(0, 50).Click(20, 50).Click(40, 50).Click(20, 50).Click(10, 60);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_CIRCLE::kId, 3);
    auto circles = Visible<DrDbCircle>();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0]->cx, 15.0);
    EXPECT_EQ(circles[0]->radius, 5.0);
    // The points that count are (0, 50), (20, 50) and (10, 60), each 10 from the centre (10, 50).
    EXPECT_NEAR(circles[1]->cx, 10.0, 1e-9);
    EXPECT_NEAR(circles[1]->cy, 50.0, 1e-9);
    EXPECT_NEAR(circles[1]->radius, 10.0, 1e-9);
    EXPECT_EQ(model->CountEntities(), 2);
    auto* cmd = dynamic_cast<CCmd_CIRCLE*>(window->FindCommand(CCmd_CIRCLE::kId));
    EXPECT_EQ(cmd->mode, CCmd_CIRCLE::kThreePoints);
    const auto& prompts = commandLine.prompts;
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), u"CIRCLE_MODE  CIRCLE_MENU_3P"), prompts.end());
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), u"CIRCLE_1P"), prompts.end());
}

TEST_F(DrawCommandsTest, ArcContinueTurnsWithCtrlAndShift) {
    struct Case {
        std::vector<os::UINT> keys;
        double startDirection;  // of the new arc at its start
    };
    const double half = std::numbers::pi / 2;
    // Ctrl turns the start a quarter turn left, Ctrl with Shift a quarter turn right, and Shift
    // alone reverses it.
    const Case cases[] = {
        {{}, 0.0},
        {{os::VK_CONTROL}, half},
        {{os::VK_CONTROL, os::VK_SHIFT}, -half},
        {{os::VK_SHIFT}, std::numbers::pi},
    };
    for (const Case& c : cases) {
        // The last segment ends at (50, 50) heading +x.
        InputOf(*window).segmentEnd = {50, 50};
        // Set anew for each case, as an arc run records its own end direction here.
        InputOf(*window).segmentAngle = 0.0;
        // One click is enough then: the run ends after one arc.
        DrWindowTestAccess::PaintOptions(*window).switch359 = true;
        // The keys have to be down when the click is taken and up again before the next case.
        for (os::UINT k : c.keys) Hold(k);
        Click(60, 80);
        for (os::UINT k : c.keys) Release(k);
        ExecuteCommand(*window, CCmd_ARC::kId, 6);
        auto arcs = Visible<DrDbArc>();
        ASSERT_FALSE(arcs.empty());
        const DrDbArc* arc = arcs.back();
        EXPECT_NEAR(arc->GetStartPoint().x, 50.0, 1e-9);
        EXPECT_NEAR(arc->GetStartPoint().y, 50.0, 1e-9);
        // The tangent at the start is the radius direction turned a quarter
        // turn the way the arc runs.
        const double tangent = arc->start + (arc->included > 0 ? half : -half);
        // Cosine and sine are compared because equal directions may differ by a full turn as
        // angles.
        EXPECT_NEAR(std::cos(tangent), std::cos(c.startDirection), 1e-9) << c.keys.size();
        EXPECT_NEAR(std::sin(tangent), std::sin(c.startDirection), 1e-9) << c.keys.size();
        EXPECT_NEAR(arc->GetEndPoint().x, 60.0, 1e-9);
    }
    EXPECT_EQ(Visible<DrDbArc>().size(), 4u);
}

TEST_F(DrawCommandsTest, PolylineShiftKeepsTheRay) {
    // The first segment's ray is +x; later ones go on straight.
    Click(10, 10).Hold(os::VK_SHIFT).Click(13, 14).Release(os::VK_SHIFT);
    Click(15, 30).Hold(os::VK_SHIFT).Click(15, 25).Release(os::VK_SHIFT);
    Check([] { os::script::ChooseFromNextMenu(3); }).RightClick(100, 100);
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_PLINE::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    ASSERT_EQ(plines[0]->GetVertexCount(), 4u);
    const DrVertex* v = plines[0]->GetVertex(1);
    // With Shift the click gives the length alone: (13, 14) is hypot(3, 4) = 5 from (10, 10), and
    // 5 along the ray +x ends at (15, 10).
    EXPECT_NEAR(v->x, 15.0, 1e-9);
    EXPECT_NEAR(v->y, 10.0, 1e-9);
    // From (15, 10) up to (15, 30), then 5 further up, not back down.
    v = plines[0]->GetVertex(3);
    EXPECT_NEAR(v->x, 15.0, 1e-9);
    EXPECT_NEAR(v->y, 35.0, 1e-9);
}

TEST_F(DrawCommandsTest, PolylineFromAPointsFile) {
    os::testing::TempFolder folder;
    // One point a line; space, comma and semicolon each separate x and y.
    folder.Write("pts.txt", "100 200\n300,400\n500;100\n");
    folder.Write("one.txt", "1 2\n");
    // The file dialog opens here, so the scripted names need no path.
    PointsFolder() = folder.path().u16string();
    UseEngineCaption();
    // A file of one point: the message, and the run goes on.
    Check([&] {
        os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, u"one.txt").click(os::IDOK);
        AnswerMessageBox();
        os::script::ChooseFromNextMenu(9);
    });
    RightClick(50, 50).Check([&] { EXPECT_EQ(lastMessage, u"PLINE_ERRFILE"); });
    // The points file: the polyline is finished and the run ends.
    Check([&] {
        os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, u"pts.txt").click(os::IDOK);
        os::script::ChooseFromNextMenu(9);
    });
    RightClick(50, 50);
    // No exit is queued: the run has to end by itself once the file is read.
    ExecuteCommand(*window, CCmd_PLINE::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_EQ(model->CountEntities(), 1);
    EXPECT_EQ(plines[0]->GetVertexCount(), 3u);
    EXPECT_FALSE(plines[0]->IsHidden());
    EXPECT_EQ(plines[0]->GetVertex(1)->x, 300.0);
    EXPECT_EQ(PointsFolder(), folder.path().u16string());
    // The view shows the points.
    EXPECT_LE(window->VisibleRect().xmin, 100.0);
    EXPECT_GE(window->VisibleRect().xmax, 500.0);
    EXPECT_LE(window->VisibleRect().ymin, 100.0);
    EXPECT_GE(window->VisibleRect().ymax, 400.0);
    // The three vertices came in as one step, so a single undo removes the polyline.
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Visible<DrDbPolyline>().empty());
}

}  // namespace
