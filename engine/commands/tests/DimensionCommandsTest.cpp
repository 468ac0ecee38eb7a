// The dimension and leader commands run through ExecuteCommand with the
// event script: the dimensions they leave in the block, the temporary
// dimension while they run, cursor texts and rubber bands.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/annotate/CCmd_DIMANG.h"
#include "commands/annotate/CCmd_DIMLIN.h"
#include "commands/annotate/CCmd_DIMORD.h"
#include "commands/annotate/CCmd_DIMRAD.h"
#include "commands/annotate/CCmd_LEADER.h"
#include "commands/input/DrInputDispatch.h"
#include "commands/tests/CommandTestSupport.h"
#include "database/aids/DrSelSettings.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/dims/DrDbDimAli.h"
#include "entities/dims/DrDbDimAng.h"
#include "entities/dims/DrDbDimDia.h"
#include "entities/dims/DrDbDimLin.h"
#include "entities/dims/DrDbDimOrd.h"
#include "entities/dims/DrDbDimRad.h"
#include "entities/dims/DrDbLeader.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// Queues clicks, moves, typed text and checks, then starts a command, which takes them in order
// while it runs. The checks look at the running command: its step, its temporary dimension, the
// cursor text and what the rubber band draws. After the run the tests read the block for the
// dimensions left there. A command object outlives a run, so remembered orientations and modes
// carry over from one ExecuteCommand to the next, and several tests depend on that order. A script
// has to end its run by a last point, Escape or the exit menu item.
constexpr double kHalfPi = std::numbers::pi / 2;

class DimensionCommandsTest : public CommandTest {
public:
    // Finds the window's own command object by id, the one ExecuteCommand runs, so a test can
    // preset its fields or read them from a check. Null when the object is of another class.
    template <class Command>
    Command* Cmd() {
        return dynamic_cast<Command*>(window->FindCommand(Command::kId));
    }
    std::u16string CursorText() const { return window->Cursor().text; }

    // The host adds a line in its first left-button event of a run.
    static DrDbBlock*& HostBlock() {
        // Static, since AddLineOnce is a plain callback with no fixture to reach. A test arms it
        // by assigning a block.
        static DrDbBlock* block = nullptr;
        return block;
    }
    // Does nothing while HostBlock() is null, and sets it to null after the line is added, so
    // later button events of the same run add no second line.
    static int32_t AddLineOnce(DrEventRecord*) {
        if (HostBlock()) AddLine(HostBlock(), {300, 300}, {310, 310});
        HostBlock() = nullptr;
        return 0;
    }
};

TEST_F(DimensionCommandsTest, LinearDimensionOrientationFollowsTheCursor) {
    auto* cmd = Cmd<CCmd_DIMLIN>();
    // Makes a check for a later moment: expected is copied, as the check runs inside
    // ExecuteCommand, when the argument is long gone.
    const auto angle = [&](double expected) {
        return [&, expected] { EXPECT_DOUBLE_EQ(cmd->angle, expected); };
    };
    // Above the span: horizontal; diagonally outside and inside: the last
    // orientation stays; beside the span: vertical.
    Click(20, 20).Click(120, 70);
    // The span is x 20 to 120, y 20 to 70. (70, 100) is within it in x and outside in y:
    // horizontal. (170, 45) is the reverse: vertical. (170, 100) is outside both and (70, 45)
    // inside both, so neither changes the angle.
    Move(70, 100).Check(angle(0.0)).Move(170, 100).Check(angle(0.0)).Move(170, 45).Check(angle(kHalfPi));
    Move(70, 45).Check(angle(kHalfPi)).Move(170, 100).Check(angle(kHalfPi)).Click(170, 100);
    ASSERT_TRUE(ExecuteCommand(*window, CCmd_DIMLIN::kId, 0));
    auto dims = Visible<DrDbDimLin>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_FALSE(dims[0]->IsHidden());
    EXPECT_DOUBLE_EQ(dims[0]->GetAngle(), kHalfPi);
    EXPECT_EQ(dims[0]->GetDefPoint2().x, 120.0);
    EXPECT_FALSE(model->GetEventsSuppressed());

    // The next run starts vertical. Points level with each other give a
    // horizontal dimension, points above each other a vertical one, wherever
    // the cursor is.
    Check([&] { EXPECT_DOUBLE_EQ(cmd->Temp<DrDbDimLin>()->GetAngle(), kHalfPi); });
    // (100, 20) lies beside the span x 20 to 70, where the cursor alone would ask for vertical;
    // the level points decide instead.
    Click(20, 20).Click(70, 20).Move(100, 20).Check(angle(0.0)).Click(100, 40);
    ExecuteCommand(*window, CCmd_DIMLIN::kId, 0);
    // (20, 100) is above the span, a place that gave a horizontal dimension earlier; the points
    // standing above each other override it.
    Click(20, 20).Click(20, 70).Move(20, 100).Check(angle(kHalfPi)).Click(50, 100);
    ExecuteCommand(*window, CCmd_DIMLIN::kId, 0);
    dims = Visible<DrDbDimLin>();
    ASSERT_EQ(dims.size(), 3u);
    EXPECT_DOUBLE_EQ(dims[1]->GetAngle(), 0.0);
    EXPECT_DOUBLE_EQ(dims[2]->GetAngle(), kHalfPi);
}

TEST_F(DimensionCommandsTest, ClicksWithinTenPixelsOfAStoredPointAreTheSamePoint) {
    auto* cmd = Cmd<CCmd_DIMLIN>();
    // The second point on the first is ignored; third clicks within 10
    // pixels of either definition point do not finish.
    Click(20, 20).Click(28, 14).Check([&] { EXPECT_EQ(cmd->CurrentStep(), 2); });
    Move(60, 50).Check([&] { EXPECT_EQ(CursorText(), u"60.0, 50.0 [ @ 40.0, 30.0 ]"); });
    // The tolerance counts per axis and includes 10: (29, 11) is 9 off (20, 20) in x and in y,
    // though 12.7 away in a straight line, and (70, 60) is exactly 10 off (60, 50) on both axes.
    Click(60, 50).Click(29, 11).Click(70, 60);
    Check([&] {
        EXPECT_EQ(cmd->CurrentStep(), 3);
        // Visible() also returns the hidden temporary dimension, so element 0 exists while the run
        // is unfinished.
        EXPECT_TRUE(Visible<DrDbDimLin>()[0]->IsHidden());
    });
    Click(75, 65);
    ExecuteCommand(*window, CCmd_DIMLIN::kId, 0);
    auto dims = Visible<DrDbDimLin>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_FALSE(dims[0]->IsHidden());
    EXPECT_EQ(dims[0]->GetDefPoint2().x, 60.0);
}

TEST_F(DimensionCommandsTest, AnUnfinishedRunLeavesTheBlockAndTheIdsAsTheyWere) {
    Listen({});
    GetEventRecord(kEventLButtonDown)->SetProc(&AddLineOnce, 0, nullptr);
    struct Case {
        const char* name;
        bool byMenu;
        bool hostAdds;
    };
    for (const Case c : {Case{"escape", false, false}, Case{"exit", true, false}, Case{"host", false, true}}) {
        SCOPED_TRACE(c.name);
        const int before = model->CountEntities();
        const uint64_t nextId = drawing.GetNextId();
        HostBlock() = c.hostAdds ? model : nullptr;
        Click(20, 20).Click(60, 50);
        if (c.byMenu)
            ExitByMenu(60, 60);
        else
            Key(os::VK_ESCAPE);
        ExecuteCommand(*window, CCmd_DIMALI::kId, 0);
        EXPECT_TRUE(Visible<DrDbDimAli>().empty());
        EXPECT_FALSE(model->GetEventsSuppressed());
        if (!c.hostAdds) {
            EXPECT_EQ(model->CountEntities(), before);
            // The id taken by the temporary dimension has to be given back, or a cancelled run
            // would show in the ids of later entities.
            EXPECT_EQ(drawing.GetNextId(), nextId);
        } else {
            // The host's line stays, and keeps its id.
            auto lines = Visible<DrDbLine>();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(model->CountEntities(), before + 1);
            EXPECT_EQ(drawing.GetNextId(), lines[0]->GetId());
        }
    }
}

TEST_F(DimensionCommandsTest, ARunRecordsNothingOfItsTemporaryDimension) {
    // Remembered settings go onto the new dimension at the start.
    Cmd<CCmd_DIMLIN>()->angle = kHalfPi;
    Cmd<CCmd_DIMORD>()->xDatum = 0;
    for (const int32_t id : {CCmd_DIMLIN::kId, CCmd_DIMORD::kId, CCmd_LEADER::kId, CCmd_DIMANG::kId}) {
        Listen({kEventEntPropChanged, kEventEntityAdded});
        Click(20, 20).Move(60, 80).Key(os::VK_ESCAPE);
        ExecuteCommand(*window, id, 0);
        EXPECT_EQ(Count(kEventEntPropChanged), 0) << id;
        EXPECT_EQ(Count(kEventEntityAdded), 0) << id;
        // Undo() returning false means that the cancelled run left no step behind.
        EXPECT_FALSE(drawing.GetUndoList()->Undo(model)) << id;
    }
}

TEST_F(DimensionCommandsTest, AlignedDimensionFromTypedPoints) {
    Type(u"0,0").Move(30, 40).Check([&] { EXPECT_EQ(CursorText(), u"30.0, 40.0 [ L=50.0  A=53.13 ]"); });
    // The lone "5" is not taken as the second point: that point is expected at (30, 40) below.
    // "0,60" is the third point and ends the run.
    Type(u"5").Type(u"30,40").Type(u"0,60");
    ExecuteCommand(*window, CCmd_DIMALI::kId, 0);
    auto dims = Visible<DrDbDimAli>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->GetDefPoint1().x, 0.0);
    EXPECT_EQ(dims[0]->GetDefPoint2().y, 40.0);
    EXPECT_NEAR(dims[0]->GetMeasurement(), 50.0, 1e-9);
}

TEST_F(DimensionCommandsTest, RadialDimensionOnAnArcPickedOutsideItsSweep) {
    AddArc(model, {100, 100}, 50, 0.0, kHalfPi);
    DrWindowTestAccess::PaintOptions(*window).crosshair = true;
    auto* cmd = Cmd<CCmd_DIMRAD>();
    // A click on nothing keeps the pick; the pick box replaces the cross-hair.
    Check([&] { EXPECT_FALSE(window->PaintOptions().crosshair); }).Click(10, 10).Check([&] {
        EXPECT_EQ(cmd->CurrentStep(), 1);
    });
    // (151, 97) is hypot(51, 3) = 51.09 from the centre, about one unit off the circle, and at
    // -3.4 degrees, just below the arc's start at 0. The pick still takes the arc, and the chord
    // point is that direction carried to radius 50.
    Click(151, 97).Check([&] {
        EXPECT_EQ(cmd->CurrentStep(), 2);
        EXPECT_TRUE(window->PaintOptions().crosshair);
        const double a = std::atan2(-3.0, 51.0);
        const CGePoint chord = cmd->Temp<DrDbDimRad>()->GetChordPoint();
        EXPECT_NEAR(chord.x, 100 + 50 * std::cos(a), 1e-9);
        EXPECT_NEAR(chord.y, 100 + 50 * std::sin(a), 1e-9);
    });
    // The text then turns the dimension about the centre.
    Click(155, 100).Click(200, 60);
    ExecuteCommand(*window, CCmd_DIMRAD::kId, 0);
    auto dims = Visible<DrDbDimRad>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->GetCenter().x, 100.0);
    EXPECT_NEAR(PointDistance(dims[0]->GetCenter(), dims[0]->GetChordPoint()), 50.0, 1e-9);
    // The text sits at the second click. The first, (155, 100), is within 10 pixels of the chord
    // point at about (149.9, 97.1) and did not end the run.
    EXPECT_EQ(dims[0]->GetTextPoint().x, 200.0);

    // Escape during the pick gives the cross-hair back.
    AddCircle(model, {300, 100}, 20);
    Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_DIMDIA::kId, 0);
    EXPECT_TRUE(window->PaintOptions().crosshair);
    EXPECT_TRUE(Visible<DrDbDimDia>().empty());
    Click(300, 121).Click(340, 140);
    ExecuteCommand(*window, CCmd_DIMDIA::kId, 0);
    auto diameters = Visible<DrDbDimDia>();
    ASSERT_EQ(diameters.size(), 1u);
    EXPECT_NEAR(PointDistance({300, 100}, diameters[0]->GetChordPoint()), 20.0, 1e-9);
}

TEST_F(DimensionCommandsTest, PickBoxMarkOfTheCirclePick) {
    // The settings are shared beyond this test, so the size is put back at the end.
    const int saved = SelSettings().pickBoxSize;
    for (const int size : {4, 0}) {
        SelSettings().pickBoxSize = size;
        Check([&] {
            const os::DcRecording rec = RubberBand({50, 50});
            // The mark is one drawing call: for size 4 the five points of a box reaching 4 pixels
            // to each side, for size 0 a one-pixel diagonal stroke in place of an empty box.
            ASSERT_EQ(rec.calls.size(), 1u);
            const os::Point p = PixelOf(50, 50);
            const std::vector<os::Point>& pts = rec.calls[0].points;
            if (size == 0) {
                ASSERT_EQ(pts.size(), 2u);
                EXPECT_EQ(pts[0].x, p.x);
                EXPECT_EQ(pts[1].x, p.x + 1);
                EXPECT_EQ(pts[1].y, p.y + 1);
            } else {
                ASSERT_EQ(pts.size(), 5u);
                EXPECT_EQ(pts[0].x, p.x - 4);
                EXPECT_EQ(pts[2].y, p.y + 4);
            }
            EXPECT_EQ(CursorText(), u"DIM_SELARC");
        });
        Key(os::VK_ESCAPE);
        ExecuteCommand(*window, CCmd_DIMRAD::kId, 0);
    }
    SelSettings().pickBoxSize = saved;
}

TEST_F(DimensionCommandsTest, AngularDimensionInBothModes) {
    auto* cmd = Cmd<CCmd_DIMANG>();
    Click(100, 100).Move(200, 100).Check([&] { EXPECT_EQ(CursorText(), u"1: 200.0, 100.0"); });
    // (100, 195) is 5 pixels from the point before it and is ignored, so the second point stays at
    // y 200 and (180, 180) becomes the arc point, hypot(80, 80) from the centre.
    Click(200, 100).Click(100, 200).Click(100, 195).Move(180, 180);
    Check([&] { EXPECT_EQ(CursorText(), u"DIM_ARCPOS"); }).Click(180, 180);
    ExecuteCommand(*window, CCmd_DIMANG::kId, 0);
    auto dims = Visible<DrDbDimAng>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_FALSE(dims[0]->IsTwoLineMode());
    EXPECT_EQ(dims[0]->GetDefPoint2().y, 200.0);
    EXPECT_NEAR(PointDistance({100, 100}, dims[0]->GetArcPoint()), std::hypot(80.0, 80.0), 1e-9);

    // Two lines, chosen before the first point; the second line cannot
    // start on the end of the first; after the first point the mode items
    // do nothing.
    Check([] { os::script::ChooseFromNextMenu(6); }).RightClick(5, 5);
    Check([&] {
        // Two-line mode starts at step 2, so the step at the start of a run tells the mode; the
        // last run below relies on this.
        EXPECT_EQ(cmd->CurrentStep(), 2);
        EXPECT_NE(std::u16string(window->Commands().prompt).find(u"DIMANG_MENU_4PT"), std::u16string::npos);
    });
    static std::vector<std::string> missing;
    Click(20, 20).Check([] {
        // Choosing an absent item counts as a script failure, which is what is wanted here: this
        // handler collects the message instead, and the next check puts a failing handler back.
        os::script::SetFailureHandler([](const std::string& what) { missing.push_back(what); });
        os::script::ChooseFromNextMenu(5);
    });
    RightClick(5, 5).Check([] {
        os::script::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        EXPECT_EQ(missing, std::vector<std::string>{"the popup menu has no item 5"});
    });
    // The press after a dismissed menu only closes it.
    Click(60, 60).Move(120, 20).Check([&] { EXPECT_EQ(CursorText(), u"1 line 2pt: 120.0, 20.0"); });
    // The click at (126, 26) is 6 pixels off the end of the first line on both axes, so it cannot
    // start the second line and the step stays 3.
    Click(120, 20).Click(126, 26).Check([&] { EXPECT_EQ(cmd->CurrentStep(), 3); });
    Click(20, 70).Click(120, 170).Click(170, 70);
    ExecuteCommand(*window, CCmd_DIMANG::kId, 0);
    dims = Visible<DrDbDimAng>();
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_TRUE(dims[1]->IsTwoLineMode());
    EXPECT_EQ(dims[1]->GetDefPoint1().x, 20.0);
    EXPECT_EQ(dims[1]->GetLine1End().x, 120.0);
    EXPECT_EQ(dims[1]->GetDefPoint2().y, 70.0);
    EXPECT_EQ(dims[1]->GetLine2End().y, 170.0);

    // The mode stays for the next run.
    Check([&] { EXPECT_EQ(cmd->CurrentStep(), 2); }).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_DIMANG::kId, 0);
    EXPECT_EQ(Visible<DrDbDimAng>().size(), 2u);
}

TEST_F(DimensionCommandsTest, OrdinateDatumFollowsTheWayTheCursorLeaves) {
    auto* cmd = Cmd<CCmd_DIMORD>();
    const auto datum = [&](bool x) {
        return [&, x] { EXPECT_EQ(cmd->Temp<DrDbDimOrd>()->IsXAxis(), x); };
    };
    // From (100, 100) the move to (200, 103) goes 100 sideways and 3 up: Y datum. (180, 180) is 80
    // both ways and decides nothing, so the last choice stays.
    Click(100, 100).Move(200, 103).Check(datum(false)).Move(180, 180).Check(datum(false));
    // (103, 200) leaves upwards and gives the X datum, which the same diagonal point then keeps
    // through the final click.
    Move(103, 200).Check(datum(true)).Move(180, 180).Check(datum(true)).Click(180, 180);
    ExecuteCommand(*window, CCmd_DIMORD::kId, 0);
    auto dims = Visible<DrDbDimOrd>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_TRUE(dims[0]->IsXAxis());
    EXPECT_EQ(dims[0]->GetDefPoint().x, 100.0);

    // Leaves sideways, then cancels: the Y datum chosen here is remembered although no dimension
    // is added.
    Click(100, 100).Move(200, 100).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_DIMORD::kId, 0);
    // Checked before any click: the temporary dimension exists from the start of the run and
    // already carries the remembered datum.
    Check(datum(false)).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_DIMORD::kId, 0);
    EXPECT_EQ(Visible<DrDbDimOrd>().size(), 1u);
}

TEST_F(DimensionCommandsTest, LeaderOrderArrowPreviewAndKeptText) {
    static std::vector<std::u16string> shown;
    static std::vector<std::u16string> answers;
    shown.clear();
    // One answer per opened dialog, in order. "*" means confirm with the text as it stands in the
    // box.
    answers = {u"", u"Note", u"*"};
    DrDialogEntries entries;
    entries.RunEditStringDialog = [](os::HWND, const char16_t* caption, char16_t* text, size_t capacity,
                                     bool newLine) {
        EXPECT_EQ(std::u16string(caption), u"MTEXT_INPUT");
        EXPECT_TRUE(newLine);
        EXPECT_EQ(capacity, CCmd_LEADER::kTextCapacity);
        shown.push_back(text);
        const std::u16string answer = answers.front();
        answers.erase(answers.begin());
        if (answer == u"*") return true;
        answer.copy(text, capacity - 1);
        // copy() writes no closing zero.
        text[answer.size()] = 0;
        return true;
    };
    CommandsHooks().dialogEntries = entries;
    auto* cmd = Cmd<CCmd_LEADER>();

    // Arrow first: two points closer than one arrow size preview as a
    // plain line; farther apart the line starts at the arrowhead's base.
    Check([&] { cmd->GetTempDim()->GetDimStyle()->SetArrowSize(12); });
    Move(20, 20).Check([&] { EXPECT_EQ(CursorText(), u"A: 20.0, 20.0"); }).Click(20, 20);
    Check([&] {
        // (25, 20) is 5 from the arrow point, less than the size 12: one plain line from (20, 20).
        os::DcRecording rec = RubberBand({25, 20});
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(rec.calls[0].points.size(), 2u);
        EXPECT_EQ(rec.calls[0].points[0].x, PixelOf(20, 20).x);
        rec = RubberBand({120, 20});
        ASSERT_EQ(rec.calls.size(), 2u);
        // At (120, 20) there is room for the arrowhead: the line starts at 20 + 12 = 32 and a
        // second call draws the four-point head.
        EXPECT_EQ(rec.calls[0].points[0].x, PixelOf(32, 20).x);
        EXPECT_EQ(rec.calls[1].points.size(), 4u);
        EXPECT_EQ(CursorText(), u"\u00D2: 120.0, 20.0");
    });
    // An empty text keeps the second point open.
    Click(120, 40).Check([&] { EXPECT_EQ(cmd->CurrentStep(), 2); }).Click(120, 50);
    ExecuteCommand(*window, CCmd_LEADER::kId, 0);
    auto leaders = Visible<DrDbLeader>();
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0]->GetText(), u"Note");
    EXPECT_EQ(leaders[0]->GetOriginPoint().x, 20.0);
    EXPECT_EQ(leaders[0]->GetTextPoint().y, 50.0);
    EXPECT_DOUBLE_EQ(leaders[0]->GetLandingDist(), leaders[0]->GetDimStyle()->GetTextHeight());

    // Text first: the clicks swap meaning; the dialog shows the last text.
    Check([] { os::script::ChooseFromNextMenu(4); }).RightClick(1, 1);
    Move(50, 50).Check([&] {
        EXPECT_EQ(CursorText(), u"\u00D2: 50.0, 50.0");
        EXPECT_NE(std::u16string(window->Commands().prompt).find(u"LDR_MENU_FTEXT"), std::u16string::npos);
    });
    Click(50, 50).Click(10, 10);
    ExecuteCommand(*window, CCmd_LEADER::kId, 0);
    leaders = Visible<DrDbLeader>();
    ASSERT_EQ(leaders.size(), 2u);
    // The dialog was confirmed unchanged ("*"), so "Note" is the text kept from the run before.
    EXPECT_EQ(leaders[1]->GetText(), u"Note");
    EXPECT_EQ(leaders[1]->GetOriginPoint().x, 10.0);
    EXPECT_EQ(leaders[1]->GetTextPoint().x, 50.0);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], u"Note");

    // Exit in the second step adds nothing.
    Click(50, 50);
    ExitByMenu(60, 60);
    ExecuteCommand(*window, CCmd_LEADER::kId, 0);
    EXPECT_EQ(Visible<DrDbLeader>().size(), 2u);
    EXPECT_EQ(model->CountEntities(), 2);
}

}  // namespace
