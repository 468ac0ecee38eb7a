// The spline, Bezier, spiral, multiline, road plan and hatch commands
// through ExecuteCommand with the event script; their dialogs answered
// through the entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "commands/draw/CCmd_HATCH.h"
#include "commands/draw/CCmd_MLINE.h"
#include "commands/draw/CCmd_SPLINE.h"
#include "commands/input/DrWindowInput.h"
#include "commands/tests/DrawTestSupport.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbMline.h"
#include "sys/tests/temp_folder.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

using DrawCurvesTest = DrawCommandsTest;

// Clicks along a zigzag: (0, 0), (20, 10), (40, 0), ...
CommandTest& Zigzag(CommandTest& t, int points) {
    // The calls queue input and return the fixture, so a caller can chain further clicks, typed
    // text or menu choices after the zigzag. The queued events are played when ExecuteCommand runs
    // the command.
    for (int i = 0; i < points; ++i) t.Click(20.0 * i, (i % 2) * 10.0);
    return t;
}

TEST_F(DrawCurvesTest, SplineTangentsAndTheEnterOfTwoVertices) {
    // "Enter" with two vertices ends the run and discards the curve.
    Click(0, 0).Click(20, 0).Check([] { os::script::ChooseFromNextMenu(3); }).RightClick(50, 50);
    // The script has to be queued before this call, because the command takes its whole input from
    // it while it runs.
    ExecuteCommand(*window, CCmd_SPLINE::kId, 0);
    EXPECT_EQ(model->CountEntities(), 0);

    // Three points, "Enter", a start and an end direction.
    Zigzag(*this, 3).Check([] { os::script::ChooseFromNextMenu(3); }).RightClick(50, 50);
    // After "Enter" the last point has moved from the third vertex (40, 0) back to the first, so
    // the start direction is picked relative to (0, 0).
    Check([&] {
        CGePoint last;
        ASSERT_TRUE(GetLastPoint(*window, last));
        EXPECT_EQ(last.x, 0.0);
    });
    // The start direction runs from the click to the vertex: from (-10, 0) to (0, 0) is angle 0,
    // where the opposite sense would give pi. The typed 90 is the end direction in degrees, stored
    // as pi / 2.
    Click(-10, 0).Type(u"90");
    // A finished curve does not end the command, which goes on to the next one. The exit stops it,
    // and the entity count of 1 below shows that the run it breaks off leaves nothing behind.
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_SPLINE::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_EQ(plines[0]->GetFitKind(), kPlineFitSpline);
    EXPECT_EQ(plines[0]->GetVertexCount(), 3u);
    EXPECT_TRUE(plines[0]->GetPlineFlags() & kPlineStartVector);
    EXPECT_TRUE(plines[0]->GetPlineFlags() & kPlineEndVector);
    EXPECT_NEAR(plines[0]->GetStartVectorAngle(), 0.0, 1e-12);
    EXPECT_NEAR(plines[0]->GetEndVectorAngle(), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(model->CountEntities(), 1);
}

TEST_F(DrawCurvesTest, SplineClosedBySnapTakesOneTypedTangent) {
    // The click at (2, 1) is about 2.2 from the first vertex, near enough to close the curve
    // instead of adding a vertex there. A closed spline has one tangent where its ends meet, so a
    // single typed 180 answers for both.
    Zigzag(*this, 3).Click(2, 1).Type(u"180");
    ExitByMenu(100, 100);
    ExecuteCommand(*window, CCmd_SPLINE::kId, 0);
    auto plines = Visible<DrDbPolyline>();
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_TRUE(plines[0]->IsClosed());
    // Closing repeats the first vertex.
    EXPECT_EQ(plines[0]->GetVertexCount(), 4u);
    // Both end angles carry the one typed value, 180 degrees or pi.
    EXPECT_NEAR(plines[0]->GetStartVectorAngle(), std::numbers::pi, 1e-12);
    EXPECT_NEAR(plines[0]->GetEndVectorAngle(), std::numbers::pi, 1e-12);
}

TEST_F(DrawCurvesTest, ExitAsksToKeepFromFiveVertices) {
    for (int32_t id : {CCmd_SPLINE::kId, CCmd_BEZIER::kId}) {
        // The counts below are absolute, so the curve kept by the spline pass has to go before the
        // Bezier pass starts.
        model->DeleteEntities();
        // Four vertices go without a question.
        Zigzag(*this, 4);
        ExitByMenu(200, 200);
        ExecuteCommand(*window, id, 0);
        EXPECT_EQ(model->CountEntities(), 0) << id;
        // With five the question decides: No keeps the curve.
        os::script::on(os::kMessageBoxTemplate).click(os::IDNO);
        Zigzag(*this, 5);
        ExitByMenu(200, 200);
        ExecuteCommand(*window, id, 0);
        ASSERT_EQ(model->CountEntities(), 1) << id;
        // A kept curve has to end up visible and the model has to send events again; a curve left
        // hidden would still pass the count above.
        EXPECT_FALSE(model->GetFirstEntity()->IsHidden());
        EXPECT_FALSE(model->GetEventsSuppressed());
    }
}

TEST_F(DrawCurvesTest, BezierTypedNearTheFirstPointEndsOpenAClickCloses) {
    // The typed (1, 1) ends the curve without becoming a vertex: three zigzag points give a count
    // of 3, and the curve stays open. The next zigzag then starts a second curve in the same run.
    Zigzag(*this, 3).Type(u"1,1");
    Zigzag(*this, 3).Click(3, 3);
    ExitByMenu(200, 200);
    ExecuteCommand(*window, CCmd_BEZIER::kId, 0);
    auto curves = Visible<DrDbBezier>();
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_FALSE(curves[0]->IsClosed());
    EXPECT_EQ(curves[0]->GetVertexCount(), 3u);
    EXPECT_TRUE(curves[1]->IsClosed());
    EXPECT_TRUE(curves[1]->GetFlags() & kEntFlagClosed);
    // Unlike the closed spline, a closed Bezier does not repeat its first vertex: three points
    // stay three, and the closing is held by the flag.
    EXPECT_EQ(curves[1]->GetVertexCount(), 3u);
    EXPECT_EQ(model->CountEntities(), 2);
}

TEST_F(DrawCurvesTest, ContinuedCurvesAreUndoneByTheirNewVertices) {
    DrDbPolyline* pline = NewPolyline(model, kPlineFitSpline, false, nullptr);
    pline->AddVertex({0, 0}, 0, 0, 0);
    pline->AddVertex({10, 0}, 0, 0, 0);
    pline->SetBuilding(false);
    DrDbBezier* bezier = NewBezier(model);
    bezier->AddVertex({0, 50}, 0, 0, 0, 0);
    bezier->AddVertex({10, 50}, 0, 0, 0, 0);
    DrDbMline* mline = NewMline(model);
    mline->AddVertex({0, 100}, 0);
    mline->AddVertex({10, 100}, 0);
    // Counted with all three curves in place, so a run that started a new entity instead of
    // extending its curve would raise it.
    const int before = model->CountEntities();
    struct Run {
        int32_t id;
        uint32_t mode;
        DrDbEntity* curve;
        CGePoint next;
    };
    // The spline and Bezier runs find the curve to continue by its id in the window's input state.
    // The multiline has no such id set here and is continued through its own mode, 1.
    InputOf(*window).contextPolyline = pline->GetId();
    InputOf(*window).contextBezier = bezier->GetId();
    for (const Run& r : {Run{CCmd_SPLINE::kId, 2, pline, {30, 10}}, Run{CCmd_BEZIER::kId, 2, bezier, {30, 60}},
                         Run{CCmd_MLINE::kId, 1, mline, {30, 110}}}) {
        // Each run adds two vertices to the two already there. For the spline they are (30, 10)
        // and (50, 10), giving four vertices with the last at x = 50.
        Click(r.next.x, r.next.y).Click(r.next.x + 20, r.next.y);
        // The popup's item number depends on the command: 21 for the multiline, 1 for the other
        // two.
        const uint32_t exitItem = r.id == CCmd_MLINE::kId ? 21 : 1;
        Check([exitItem] { os::script::ChooseFromNextMenu(exitItem); }).RightClick(300, 250);
        ExecuteCommand(*window, r.id, r.mode);
        EXPECT_EQ(model->CountEntities(), before) << r.id;
    }
    EXPECT_EQ(pline->GetVertexCount(), 4u);
    EXPECT_EQ(bezier->GetVertexCount(), 4u);
    EXPECT_EQ(mline->GetVertexCount(), 4u);
    // One undo per run, the last first; each curve stays with its own
    // vertices.
    ASSERT_TRUE(Undo());
    // One step takes back both vertices of the run, from 4 to 2, and leaves the curves of the
    // earlier runs alone.
    EXPECT_EQ(mline->GetVertexCount(), 2u);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(bezier->GetVertexCount(), 2u);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(pline->GetVertexCount(), 2u);
    // The curves existed before the runs, so undoing a run may shorten them but must not erase
    // them.
    for (DrDbEntity* e : {static_cast<DrDbEntity*>(pline), static_cast<DrDbEntity*>(bezier),
                          static_cast<DrDbEntity*>(mline)})
        EXPECT_FALSE(e->IsErased());
    // Redo brings back the step undone last, which is the spline's: again 4 vertices, ending at x
    // = 30 + 20 = 50.
    ASSERT_TRUE(drawing.GetUndoList()->Redo(model));
    EXPECT_EQ(pline->GetVertexCount(), 4u);
    EXPECT_EQ(pline->GetLastVertex()->x, 50.0);
}

TEST_F(DrawCurvesTest, MultilineShiftRunsStraightOn) {
    // Shift on the second point: along +x at the picked distance.
    Click(10, 10).Hold(os::VK_SHIFT).Click(40, 50).Release(os::VK_SHIFT);
    // The third vertex is (60, 100), so the cursor at (60, 20) is 80 away, straight down at 270
    // degrees, although the vertex it leads to lies above.
    Click(60, 100).Hold(os::VK_SHIFT).Move(60, 20).Check([&] {
        // The cursor text measures to the cursor, not to the adjusted vertex.
        EXPECT_EQ(std::u16string(window->Cursor().text), u"4: 60.0, 20.0 [ L=80.0  A=270.0 ]");
    });
    // Straight on from (60, 10) through (60, 100): up, at the distance 80.
    Click(60, 20).Release(os::VK_SHIFT);
    // Enter (1), then Exit (21).
    Check([] { os::script::ChooseFromNextMenu(1); }).RightClick(200, 200);
    Check([] { os::script::ChooseFromNextMenu(21); }).RightClick(200, 200);
    ExecuteCommand(*window, CCmd_MLINE::kId, 0);
    auto mlines = Visible<DrDbMline>();
    ASSERT_EQ(mlines.size(), 1u);
    ASSERT_EQ(mlines[0]->GetVertexCount(), 4u);
    // The second vertex: the pick (40, 50) is offset by (30, 40) from (10, 10), a distance of 50,
    // which laid along +x gives (60, 10).
    const DrVertex* v = mlines[0]->GetFirstVertex()->Next();
    EXPECT_NEAR(v->x, 60.0, 1e-9);
    EXPECT_NEAR(v->y, 10.0, 1e-9);
    // The fourth vertex: the distance of 80 carried on upwards from y = 100 gives y = 180, not the
    // picked 20.
    v = v->Next()->Next();
    EXPECT_NEAR(v->x, 60.0, 1e-9);
    EXPECT_NEAR(v->y, 180.0, 1e-9);
    EXPECT_FALSE(mlines[0]->IsClosed());
    EXPECT_EQ(model->CountEntities(), 1);
}

TEST_F(DrawCurvesTest, RoadPlanOnePerRunCommittedByTheRightButton) {
    // The right button before a second vertex drops the plan and ends.
    Click(0, 0).RightClick(50, 50);
    ExecuteCommand(*window, CCmd_RPLAN::kId, 0);
    EXPECT_EQ(model->CountEntities(), 0);
    // The command has ended by itself, without an exit from a menu in the script.
    EXPECT_EQ(window->Commands().current, nullptr);
    // One plan per run, the single-entity property clear.
    DrWindowTestAccess::PaintOptions(*window).switch359 = false;
    // The last right click both commits the plan and ends the run, so no exit follows it as it
    // does for the spline.
    Click(0, 0).Click(100, 0).Click(100, 100).RightClick(50, 50);
    ExecuteCommand(*window, CCmd_RPLAN::kId, 0);
    auto plans = Visible<DrDbRPlan>();
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0]->GetVertexCount(), 3);
    EXPECT_FALSE(plans[0]->IsHidden());
    EXPECT_EQ(model->CountEntities(), 1);
    // The angle of the last segment, from (100, 0) up to (100, 100), stays in the window's input
    // state after the run.
    EXPECT_NEAR(InputOf(*window).segmentAngle, std::numbers::pi / 2, 1e-12);
    // Escape drops an unfinished one without a question.
    Click(0, 0).Click(10, 0).Click(10, 10).Key(os::VK_ESCAPE);
    // The count is still 1 from the plan before, so the three vertices clicked here left no
    // entity.
    ExecuteCommand(*window, CCmd_RPLAN::kId, 0);
    EXPECT_EQ(model->CountEntities(), 1);
}

TEST_F(DrawCurvesTest, SpiralOfTheDefaultRadiusOrPickedAndItsParameters) {
    DrDrawingSettings& settings = drawing.Settings();
    // With the radius not taken on screen, one click for the centre completes a spiral of the
    // stored radius, 4.
    settings.spiralRadiusOnScreen = 0;
    settings.spiralRadius = 4.0;
    Click(10, 10);
    ExitByMenu(200, 200);
    ExecuteCommand(*window, CCmd_SPIRAL::kId, 0);
    auto spirals = Visible<DrDbSpiral>();
    ASSERT_EQ(spirals.size(), 1u);
    EXPECT_EQ(spirals[0]->GetRadius(), 4.0);
    EXPECT_EQ(spirals[0]->GetCenter().x, 10.0);

    // Parameters: the dialog turns the radius on screen and sets 5 turns.
    DrDialogEntries entries;
    entries.RunSpiralDialog = [](os::HWND, os::Point, DrDrawing* d) {
        d->Settings().spiralRadiusOnScreen = 1;
        d->Settings().spiralTurns = 5.0;
        return true;
    };
    CommandsHooks().dialogEntries = entries;
    Check([] { os::script::ChooseFromNextMenu(4); }).RightClick(200, 200);
    // Centre, then the radius with Shift: two half axes.
    Click(50, 50).Hold(os::VK_SHIFT).Click(56, 53).Release(os::VK_SHIFT);
    ExitByMenu(200, 200);
    ExecuteCommand(*window, CCmd_SPIRAL::kId, 0);
    spirals = Visible<DrDbSpiral>();
    ASSERT_EQ(spirals.size(), 2u);
    EXPECT_EQ(spirals[1]->GetTurns(), 5.0);
    // The pick (56, 53) is offset by 6 and 3 from the centre (50, 50): the x offset becomes the
    // radius 6, and the ratio is 3 / 6 = 0.5.
    EXPECT_EQ(spirals[1]->GetRadius(), 6.0);
    EXPECT_EQ(spirals[1]->GetRatio(), 0.5);
    EXPECT_EQ(model->CountEntities(), 2);
}

// The hatch dialog's answer: confirmed with the scale, pattern file and
// pattern set here.
struct HatchAnswer {
    // Run is installed as a plain function and cannot capture anything, so its answers are static.
    // They outlive a test, and each test must set the values it depends on before running the
    // command.
    static inline double scale = 1.0;
    static inline std::u16string file;
    static inline std::u16string pattern;
    static inline int calls = 0;
    static bool Run(DrWindow*, DrHatchParams* params) {
        ++calls;
        params->scale = scale;
        params->patternFile = file;
        // copy writes no terminator, so the next line adds it, at index 5 for "STEEL". Both limits
        // stop at the capacity less one, so a longer name is cut and still ends inside the array.
        pattern.copy(params->pattern, DrHatchParams::kPatternCapacity - 1);
        params->pattern[std::min(pattern.size(), DrHatchParams::kPatternCapacity - 1)] = 0;
        return true;
    }
};

TEST_F(DrawCurvesTest, HatchOfTheSelectionIsOneUndoableAddition) {
    DrDialogEntries entries;
    entries.RunHatchDialog = &HatchAnswer::Run;
    CommandsHooks().dialogEntries = entries;
    HatchAnswer::calls = 0;
    HatchAnswer::file.clear();
    HatchAnswer::pattern.clear();
    std::u16string message;
    // Queues the answer to one message box and stores its text in message. It has to be called
    // before each run that is expected to refuse.
    const auto answer = [&] {
        os::script::on(os::kMessageBoxTemplate)
            .run([&](os::HWND box) { message = os::GetDlgItemTextString(box, os::kMessageBoxText); })
            .click(os::IDOK);
    };
    // Nothing selected; lines only.
    answer();
    ExecuteCommand(*window, CCmd_HATCH::kId, 0);
    EXPECT_EQ(message, u"NOSELENTS");
    DrDbLine* line = AddLine(model, {0, 0}, {10, 0});
    model->GetSelSet().SetSelected(line, true);
    answer();
    ExecuteCommand(*window, CCmd_HATCH::kId, 0);
    EXPECT_EQ(message, u"HATCH_NOENTS");
    // Both refusals came before the dialog was opened.
    EXPECT_EQ(HatchAnswer::calls, 0);

    // A circle and a line: both offered as boundaries; a scale of 0 keeps 1.
    DrDbCircle* circle = AddCircle(model, {50, 50}, 10);
    circle->Regen();
    // The line stays selected, so this run gets a mixed selection.
    model->GetSelSet().SetSelected(circle, true);
    HatchAnswer::scale = 0.0;
    // Listening starts after the line and the circle are added, so the count below covers the
    // hatch alone.
    Listen({kEventEntityAdded});
    const int before = model->CountEntities();
    ExecuteCommand(*window, CCmd_HATCH::kId, 0);
    EXPECT_EQ(HatchAnswer::calls, 1);
    auto hatches = Visible<DrDbHatch>();
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_TRUE(hatches[0]->IsSolid());
    EXPECT_EQ(hatches[0]->GetScale(), 1.0);
    EXPECT_TRUE(hatches[0]->IsLinkedTo(circle));
    EXPECT_EQ(Count(kEventEntityAdded), 1);
    auto* cmd = dynamic_cast<CCmd_HATCH*>(window->FindCommand(CCmd_HATCH::kId));
    ASSERT_NE(cmd, nullptr);
    // The box is that of the circle alone: 50 - 10 = 40 and 50 + 10 = 60. Had the selected line
    // from (0, 0) counted, the smallest x would be 0.
    EXPECT_EQ(cmd->params.minCorner.x, 40.0);
    EXPECT_EQ(cmd->params.maxCorner.y, 60.0);
    EXPECT_EQ(model->CountEntities(), before + 1);
    EXPECT_FALSE(model->GetEventsSuppressed());
    // One undo takes the hatch back.
    ASSERT_TRUE(Undo());
    // The undo step holds the hatch and nothing else; the circle it was made from stays.
    EXPECT_TRUE(Visible<DrDbHatch>().empty());
    EXPECT_EQ(Visible<DrDbCircle>().size(), 1u);
}

TEST_F(DrawCurvesTest, HatchPatternFromTheFileOrSolid) {
    // The folder has to outlive both runs, since the command reads the pattern file while it runs.
    os::testing::TempFolder folder;
    // The header names the pattern and each row below it is one family of parallel lines, here at
    // 45 and 135 degrees, hence the pattern line count of 2.
    const std::u16string file = folder.Write("lines.pat", "*STEEL,Steel\n45, 0,0, 0,3\n135, 0,0, 0,3\n").u16string();
    DrDialogEntries entries;
    entries.RunHatchDialog = &HatchAnswer::Run;
    CommandsHooks().dialogEntries = entries;
    DrDbCircle* circle = AddCircle(model, {50, 50}, 10);
    circle->Regen();
    model->GetSelSet().SetSelected(circle, true);
    HatchAnswer::file = file;
    HatchAnswer::scale = 2.0;
    // A pattern the file holds, then one it does not: that one is solid.
    for (const char16_t* name : {u"STEEL", u"BRASS"}) {
        HatchAnswer::pattern = name;
        // The circle is selected once for both passes, so the first run must leave the selection
        // in place for the second to have a boundary.
        ExecuteCommand(*window, CCmd_HATCH::kId, 0);
    }
    auto hatches = Visible<DrDbHatch>();
    ASSERT_EQ(hatches.size(), 2u);
    EXPECT_FALSE(hatches[0]->IsSolid());
    EXPECT_EQ(std::u16string(hatches[0]->GetPatternName()), u"STEEL");
    EXPECT_EQ(hatches[0]->GetPatternLineCount(), 2);
    EXPECT_EQ(hatches[0]->GetScale(), 2.0);
    EXPECT_TRUE(hatches[1]->IsSolid());
    // The record keeps the choices for the next run.
    auto* cmd = dynamic_cast<CCmd_HATCH*>(window->FindCommand(CCmd_HATCH::kId));
    // The command object is still found in the window after its run, and its params hold what the
    // dialog last returned.
    EXPECT_EQ(cmd->params.patternFile, file);
    EXPECT_EQ(cmd->params.scale, 2.0);
}

}  // namespace
