// Context menus read back from the popup menus they were built into (ids,
// texts, check and gray states), the object-snap popup's choices, the direct
// edit actions of the grip menus and the grip-edit command.
#include "CommandTestSupport.h"

#include "commands/input/DrDirectActions.h"
#include "commands/tools/CCmd_AKAGRIP.h"
#include "commands/tools/DrContextMenus.h"
#include "commands/framework/DrSettingsReach.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbArc.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/shapes/DrDbMline.h"
#include "geometry/GeAngle.h"
#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "ui/menu.h"
#include "database/entity/DrEntityCreate.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// One popup entry copied out of the menu, so a test can still look at it after the menu has been
// destroyed. The text is read through a 64-unit buffer, so a longer one would be cut.
struct MenuItem {
    os::UINT id;  // 0 for a separator
    std::u16string text;
    bool checked;
    bool grayed;
};

// Building a menu also sets what MenuTarget() reports, and OnPopupCommand and the grip-edit
// command then act on that target. A test therefore calls MenuAt at the wanted point first and
// runs the item's id afterwards.
class ContextMenuTest : public CommandTest {
protected:
    DrDbLine* Line(CGePoint a, CGePoint b) {
        DrDbLine* line = AddLine(model, a, b);
        line->Regen();
        model->UpdateExtents(line);
        return line;
    }
    DrDbLine* SelectedLine(CGePoint a, CGePoint b) {
        DrDbLine* line = Line(a, b);
        SelectEntity(*model, line, true);
        return line;
    }
    // Builds the menu for a drawing point without showing it and reads it back entry by entry.
    // Callers also use it just for its side effect on the menu target, ignoring the list. The
    // build check is an EXPECT because a function that returns a value cannot use ASSERT.
    std::vector<MenuItem> MenuAt(const CGePoint& p) {
        os::HMENU menu = os::CreatePopupMenu();
        EXPECT_TRUE(BuildContextMenu(*window, menu, p));
        std::vector<MenuItem> items;
        for (int i = 0; i < os::GetMenuItemCount(menu); ++i) {
            char16_t text[64] = {};
            os::GetMenuString(menu, os::UINT(i), text, 64, os::MF_BYPOSITION);
            const os::UINT state = os::GetMenuState(menu, os::UINT(i), os::MF_BYPOSITION);
            // Separators are given id 0 whatever the menu holds for them, so the expected id lists
            // can spell out where they stand.
            const os::UINT id = (state & os::MF_SEPARATOR) ? 0 : os::GetMenuItemID(menu, i);
            items.push_back({id, text, (state & os::MF_CHECKED) != 0, (state & os::MF_GRAYED) != 0});
        }
        os::DestroyMenu(menu);
        return items;
    }
    static std::vector<os::UINT> Ids(const std::vector<MenuItem>& items) {
        std::vector<os::UINT> ids;
        for (const MenuItem& i : items) ids.push_back(i.id);
        return ids;
    }
    // The result points into items, so it must not outlive that vector; a temporary list is fine
    // only within the same full expression. Null means the menu lacks the id, which several tests
    // check for on purpose.
    static const MenuItem* Find(const std::vector<MenuItem>& items, os::UINT id) {
        for (const MenuItem& i : items)
            if (i.id == id) return &i;
        return nullptr;
    }
};

// The line's grips count 0 at the start, 1 at the middle and 2 at the end. (5, 0) is thus grip 1
// and (10, 0) grip 2, and the end's menu has 32151, 32156 and 32157 on top of the middle's items.
TEST_F(ContextMenuTest, TheLineGripMenusByGrip) {
    SelectedLine({0, 0}, {10, 0});
    const auto middle = MenuAt({5, 0});
    EXPECT_EQ(Ids(middle), (std::vector<os::UINT>{32152, 0, 32153, 32154, 32155}));
    EXPECT_EQ(middle[0].text, u"LMI_ROTATE");
    EXPECT_EQ(MenuTarget().grip, 1);
    EXPECT_EQ(Ids(MenuAt({10, 0})), (std::vector<os::UINT>{32152, 32151, 0, 32153, 32154, 32155, 0, 32156, 32157}));
    EXPECT_EQ(MenuTarget().grip, 2);
    // Away from every grip: the selection menu, with offset for one line.
    const auto selection = MenuAt({50, 50});
    EXPECT_EQ(selection.front().id, 1003u);
    EXPECT_NE(Find(selection, 323), nullptr);
    EXPECT_EQ(selection.back().id, 239u);  // create shape after create block
}

// The arc runs a quarter turn from (10, 0) to (0, 10), so the first menu is asked for at its start
// point and the second at its halfway point, about (7.07, 7.07). The first two items are shared;
// what follows the separator depends on the grip.
TEST_F(ContextMenuTest, AnArcGripMenuAndAPolylineMissGiveTheirItems) {
    auto* arc = static_cast<DrDbArc*>(AddEntityToBlock(model, DrDbArc::Create(model)));
    arc->cx = 0;
    arc->cy = 0;
    arc->radius = 10;
    arc->start = 0;
    arc->included = kGePi / 2;
    arc->Regen();
    SelectEntity(*model, arc, true);
    EXPECT_EQ(Ids(MenuAt({10, 0})), (std::vector<os::UINT>{32160, 32161, 0, 32162, 32163}));
    const CGePoint mid{10 * std::cos(kGePi / 4), 10 * std::sin(kGePi / 4)};
    EXPECT_EQ(Ids(MenuAt(mid)), (std::vector<os::UINT>{32160, 32161, 0, 32164}));
}

// The image stays selected for both menus, so the difference between them comes from the point
// alone: (1, 1) lies in the 10 by 10 frame at the origin, (50, 50) does not.
TEST_F(ContextMenuTest, AnImageFrameAddsItsItemsAheadOfTheSelectionMenu) {
    auto* image = static_cast<DrDbImageRef*>(AddEntityToBlock(model, DrDbImageRef::Create(model)));
    image->SetFrameRaw({0, 0}, 10, 10, true);
    image->Regen();
    SelectEntity(*model, image, true);
    // Inside the frame: size and place, a separator, then the selection menu.
    const auto inside = Ids(MenuAt({1, 1}));
    // Stops the test on a short menu, because begin() + 4 below would run past the end of the
    // vector.
    ASSERT_GE(inside.size(), 4u);
    EXPECT_EQ(std::vector<os::UINT>(inside.begin(), inside.begin() + 4), (std::vector<os::UINT>{331, 332, 0, 1003}));
    const auto outside = MenuAt({50, 50});
    EXPECT_EQ(outside.front().id, 1003u);
    EXPECT_EQ(Find(outside, 331), nullptr);
}

// Nothing is selected here, which is what brings up the general menu instead of the selection
// menu.
TEST_F(ContextMenuTest, TheGeneralMenuGraysZoomPreviousWithoutHistory) {
    window->ClearViewHistory();
    const auto items = MenuAt({50, 50});
    const MenuItem* previous = Find(items, 405);
    ASSERT_NE(previous, nullptr);
    EXPECT_TRUE(previous->grayed);
    EXPECT_EQ(Find(items, 404), nullptr);  // model space has no page
    EXPECT_EQ(items.back().id, 430u);      // edit mode is on
    // One view is recorded before the change and one after it, so there is an earlier view to
    // return to and the item is no longer gray.
    window->PushViewHistory(0);
    window->SetView({0, 0, 100, 100}, true);
    window->PushViewHistory(0);
    EXPECT_FALSE(Find(MenuAt({50, 50}), 405)->grayed);
}

// The magnifier's menu is chosen by the cursor's pixel, set here to (390, 290) near the bottom
// right corner, and not by the drawing point passed in, which is the opposite corner at the bottom
// left.
TEST_F(ContextMenuTest, TheMagnifierMenuChecksTheCurrentZoom) {
    DrWindowTestAccess::Magnifier(*window).shown = true;
    DrWindowTestAccess::Magnifier(*window).mode = 3;
    DrWindowTestAccess::View(*window).cursorPx = kWidth - 10;
    DrWindowTestAccess::View(*window).cursorPy = kHeight - 10;
    const auto items = MenuAt({0, 0});
    EXPECT_EQ(items.front().id, 433u);
    // Ids 434 to 439 match modes 0 to 5, so mode 3 must check 434 + 3 = 437 and leave the other
    // five unchecked.
    for (os::UINT id = 434; id <= 439; ++id) EXPECT_EQ(Find(items, id)->checked, id == 437) << id;
}

TEST_F(ContextMenuTest, TheEvenOddTest) {
    const CGePoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolygon(square, 4, {5, 5}));
    EXPECT_FALSE(PointInPolygon(square, 4, {15, 5}));
    EXPECT_TRUE(PointInPolygon(square, 4, {10, 5}));  // on an edge
    // With a count of 2 just the first edge is looked at, and fewer than three corners enclose
    // nothing.
    EXPECT_FALSE(PointInPolygon(square, 2, {5, 5}));
}

TEST_F(ContextMenuTest, TheSnapPopupSetsTheOverrideOrTheRunningModes) {
    DrOsnap& snap = *window->Change().Osnap();
    snap.SetModes(2);
    snap.SetOn(false);
    // Free mode, object snap off: a mode already set stays set.
    os::script::ChooseFromNextMenu(1102);
    ASSERT_TRUE(TrackOsnapPopup(*window, 10, 10));
    EXPECT_EQ(snap.GetModes(), 2);
    EXPECT_FALSE(snap.IsOn());
    // With object snap on it is cleared.
    snap.SetOn(true);
    os::script::ChooseFromNextMenu(1102);
    TrackOsnapPopup(*window, 10, 10);
    EXPECT_EQ(snap.GetModes(), 0);
    // Id 1 switches the running object snap off; it was still on, since clearing the last mode did
    // not turn it off.
    os::script::ChooseFromNextMenu(1);
    TrackOsnapPopup(*window, 10, 10);
    EXPECT_FALSE(snap.IsOn());

    // While a grip is dragged the choice is the one-shot override.
    DrWindowTestAccess::Cursor(*window).gripDrag = true;
    os::script::ChooseFromNextMenu(1100);
    TrackOsnapPopup(*window, 10, 10);
    EXPECT_EQ(snap.GetOverride(), 1024);
    os::script::ChooseFromNextMenu(1104);
    TrackOsnapPopup(*window, 10, 10);
    EXPECT_EQ(snap.GetOverride(), 8);
    // A result of 0 is a popup closed without a choice, so the override of 8 set by the choice
    // before it must remain.
    os::script::ChooseFromNextMenu(0);
    TrackOsnapPopup(*window, 10, 10);
    EXPECT_EQ(snap.GetOverride(), 8);
}

TEST_F(ContextMenuTest, DirectLineAndArcEditsAreOneUndoStepEach) {
    DrDbLine* line = SelectedLine({0, 0}, {10, 0});
    MenuAt({5, 0});
    EXPECT_FALSE(OnPopupCommand(*window, 32154));
    // A quarter turn counterclockwise about the middle (5, 0): the start lies at (-5, 0) from
    // there, turns to (0, -5) and so lands on (5, -5).
    EXPECT_NEAR(line->x1, 5.0, 1e-9);
    EXPECT_NEAR(line->y1, -5.0, 1e-9);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_NEAR(line->x1, 0.0, 1e-9);
    EXPECT_NEAR(line->y2, 0.0, 1e-9);

    // After the undo the line ends at (10, 0) again, the very point where the arc starts.
    // Unselecting it leaves the arc's grip as the one the next menu can find there.
    UnselectAll(*model);
    auto* arc = static_cast<DrDbArc*>(AddEntityToBlock(model, DrDbArc::Create(model)));
    arc->radius = 10;
    arc->included = kGePi / 2;
    arc->Regen();
    SelectEntity(*model, arc, true);
    MenuAt({10, 0});
    OnPopupCommand(*window, 32160);
    // Reversing keeps the curve and swaps its ends: the start moves to 0 + 90 degrees and the
    // sweep changes sign.
    EXPECT_NEAR(arc->start, kGePi / 2, 1e-12);
    EXPECT_NEAR(arc->included, -kGePi / 2, 1e-12);
    OnPopupCommand(*window, 32161);
    // The second action takes the rest of the circle. It starts where the arc ended, 90 - 90 = 0
    // degrees, and keeps the clockwise direction over the remaining 360 - 90 = 270 degrees.
    EXPECT_NEAR(arc->start, 0.0, 1e-12);
    EXPECT_NEAR(arc->included, -1.5 * kGePi, 1e-12);
    // Two actions were run, so two undo steps are needed to get back to the first arc.
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_NEAR(arc->start, 0.0, 1e-12);
    EXPECT_NEAR(arc->included, kGePi / 2, 1e-12);
    // A cleared target does nothing.
    window->ClearSelection(0);
    OnPopupCommand(*window, 32160);
    EXPECT_NEAR(arc->included, kGePi / 2, 1e-12);
}

TEST_F(ContextMenuTest, PolylineVertexActionsAreUndoable) {
    auto* pline = static_cast<DrDbPolyline*>(AddEntityToBlock(model, DrDbPolyline::Create(model)));
    for (CGePoint p : {CGePoint{0, 0}, {10, 0}, {10, 10}}) pline->AddVertex(p, 0, 0, 0);
    pline->Regen();
    SelectEntity(*model, pline, true);
    const auto items = MenuAt({10, 0});
    EXPECT_NE(Find(items, 32127), nullptr);  // fillet: two neighbours, no bulges
    EXPECT_NE(Find(items, 32126), nullptr);
    EXPECT_EQ(Find(items, 32124), nullptr);  // a middle vertex does not continue
    EXPECT_EQ(MenuAt({5, 5}).front().id, 1003u);
    // The menu at (5, 5) was the selection menu and moved the target off the vertex, so the menu
    // is built at (10, 0) once more before the vertex is deleted.
    MenuAt({10, 0});
    OnPopupCommand(*window, 32126);
    EXPECT_EQ(pline->GetVertexCount(), 2u);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_EQ(pline->GetVertexCount(), 3u);
}

TEST_F(ContextMenuTest, APolylineFromAPointsFileIsOneUndoStepAndEndsEditing) {
    // AnswerMessageBox finds the box by the engine caption, so the caption has to be in place
    // before the message can appear.
    UseEngineCaption();
    os::testing::TempFolder folder;
    folder.Write("one.txt", "1 2\n");
    folder.Write("pts.txt", "0 0\n20 0\n20 20\n0 20\n");
    PointsFolder() = os::testing::EnginePath(folder.path());
    auto* pline = static_cast<DrDbPolyline*>(AddEntityToBlock(model, DrDbPolyline::Create(model)));
    for (CGePoint p : {CGePoint{0, 0}, {10, 0}, {10, 10}}) pline->AddVertex(p, 0, 0, 0);
    pline->Regen();
    SelectEntity(*model, pline, true);
    EXPECT_NE(Find(MenuAt({10, 0}), 32137), nullptr);

    // Too few points: the message, the polyline as it was.
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, u"one.txt").click(os::IDOK);
    // Both answers are queued before the command runs, because the file dialog and the message box
    // are modal and OnPopupCommand does not return until they are closed.
    AnswerMessageBox();
    OnPopupCommand(*window, 32137);
    EXPECT_EQ(lastMessage, u"PLINE_ERRFILE");
    EXPECT_EQ(pline->GetVertexCount(), 3u);
    EXPECT_EQ(model->GetSelSet().GetCount(), 1);

    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, u"pts.txt").click(os::IDOK);
    // No new menu is built: the failed attempt left the polyline selected and the target as it
    // was, so the same item can be run again.
    OnPopupCommand(*window, 32137);
    ASSERT_EQ(pline->GetVertexCount(), 4u);
    EXPECT_EQ(pline->GetVertex(2)->GetPoint().y, 20.0);
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);  // editing ended
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    ASSERT_EQ(pline->GetVertexCount(), 3u);
    EXPECT_EQ(pline->GetVertex(1)->GetPoint().x, 10.0);
    EXPECT_EQ(pline->GetVertex(2)->GetPoint().y, 10.0);
    // The folder setting outlives the test, while the temporary folder does not.
    PointsFolder().clear();
}

// The entity's geometry snapshot, with a polyline's closed flag.
std::vector<uint8_t> StateOf(DrDbEntity& e) {
    // A negative size is raised to 0 first, since converting it to size_t would ask for an
    // enormous buffer.
    std::vector<uint8_t> bytes(size_t(std::max(e.GetGeometrySize(), 0)));
    e.GetGeometry(bytes.data());
    if (auto* pline = dynamic_cast<DrDbPolyline*>(&e)) bytes.push_back(pline->IsClosed() ? 1 : 0);
    return bytes;
}

// A global, because the dialog entry is a plain function pointer and AnswerValue can capture
// nothing.
std::u16string g_value;  // the one-value input's answer

// Stands in for the input dialog and reports it as accepted. The answer is cut to capacity - 1 and
// the end mark is written by hand, as copy() adds none. The capacity must be at least 1, or the
// subtraction would wrap.
bool AnswerValue(os::HWND, os::Point, const char16_t*, const char16_t*, char16_t* buffer, size_t capacity) {
    const size_t n = std::min(g_value.size(), capacity - 1);
    g_value.copy(buffer, n);
    buffer[n] = 0;
    return true;
}

// As the road-plan vertex dialog does: the position set directly, then the
// curve through its setter.
bool EditRoadPlanVertex(os::HWND, DrDbRPlan* plan) {
    DrRPlanRec* v = plan->GetCurrentVertex();
    if (!v) return false;
    // This writes straight into the record, moving the vertex from x = 100 to 110 in the test
    // below. Undo can bring the old position back only if the state was kept before the dialog
    // opened.
    v->point = {v->point.x + 10, v->point.y};
    plan->Regen();
    v->SetCurve(20, 0, 0);
    return true;
}

// One row of the table below: which entity to build, where to open its menu, which item to run and
// what to answer. A null answer marks an action that needs no typed value.
struct DirectEdit {
    const char* name;
    int kind;  // 0 polyline, 1 multiline, 2 road plan, 3 rounded polyline, 4 closed polyline
    CGePoint menuAt;
    int32_t id;
    const char16_t* answer;
};

TEST_F(ContextMenuTest, DirectVertexEditsAreOneUndoStepEach) {
    DrDialogEntries entries;
    entries.RunInputDialog = &AnswerValue;
    entries.RunVertexParamsDialog = &EditRoadPlanVertex;
    CommandsHooks().dialogEntries = entries;
    const DirectEdit edits[] = {
        {"fillet", 0, {100, 0}, 32127, u"5"},
        {"radius of all vertices", 3, {100, 0}, 32134, u"4"},
        {"close", 0, {0, 0}, 32136, nullptr},
        {"open", 4, {100, 0}, 32135, nullptr},
        {"multiline: delete", 1, {100, 0}, 32148, nullptr},
        {"multiline: insert before", 1, {100, 0}, 32149, nullptr},
        {"multiline: insert after", 1, {100, 0}, 32150, nullptr},
        {"road plan: insert", 2, {50, 0}, 32143, nullptr},
        {"road plan: delete", 2, {100, 0}, 32144, nullptr},
        {"road plan: vertex values", 2, {100, 0}, 32146, nullptr},
    };
    // (100, 0) is an inner corner with a neighbour on each side, (0, 0) is the open end where
    // closing is offered, and (50, 0) is the middle of the first segment, where the road plan
    // takes a new vertex.
    const CGePoint corners[] = {{0, 0}, {100, 0}, {100, 100}, {200, 100}};
    for (const DirectEdit& edit : edits) {
        SCOPED_TRACE(edit.name);
        window->ClearSelection(0);
        DrDbEntity* e = nullptr;
        if (edit.kind == 0 || edit.kind >= 3) {
            auto* pline = static_cast<DrDbPolyline*>(AddEntityToBlock(model, DrDbPolyline::Create(model)));
            if (edit.kind == 3) pline->SetFitType(kPlineFitRound);
            double radius = 0.0;
            // The rounded polyline gets the radii 1, 2, 3 and 4, so setting them all to 4 makes a
            // visible change.
            for (const CGePoint& p : corners) pline->AddVertex(p, edit.kind == 3 ? ++radius : 0.0, 0, 0);
            pline->SetClosed(edit.kind == 4);
            e = pline;
        } else if (edit.kind == 1) {
            DrDbMline* mline = NewMline(model);
            for (const CGePoint& p : corners) mline->AddVertex(p, 0);
            e = mline;
        } else {
            auto* plan = static_cast<DrDbRPlan*>(AddEntityToBlock(model, DrDbRPlan::Create(model)));
            for (const CGePoint& p : corners) plan->AddVertex(p);
            e = plan;
        }
        e->Regen();
        SelectEntity(*model, e, true);
        const std::vector<uint8_t> before = StateOf(*e);
        // Besides checking that the item is offered, this sets the target that OnPopupCommand
        // works on below.
        ASSERT_NE(Find(MenuAt(edit.menuAt), os::UINT(edit.id)), nullptr);
        g_value = edit.answer ? edit.answer : u"";
        OnPopupCommand(*window, edit.id);
        const std::vector<uint8_t> after = StateOf(*e);
        // Without a real change, the undo and redo comparisons would prove nothing.
        EXPECT_NE(after, before);
        ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
        e->Regen();
        EXPECT_EQ(StateOf(*e), before);
        ASSERT_TRUE(drawing.GetUndoList()->Redo(model));
        e->Regen();
        EXPECT_EQ(StateOf(*e), after);
        // Each round reuses the same corners, so the finished entity is erased to keep it out of
        // the next one.
        e->SetErased(true);
    }
}

// The grip-edit command takes its line and grip from the menu target, so the menu is built first.
// The input script must also be queued before ExecuteCommand, which returns only after the
// command's loop has ended.
class GripEditCommandTest : public ContextMenuTest {
protected:
    // The line (0, 0)-(10, 0) selected, its grip menu built at a point.
    DrDbLine* LineWithMenuAt(const CGePoint& p) {
        DrDbLine* line = SelectedLine({0, 0}, {10, 0});
        MenuAt(p);
        return line;
    }
};

TEST_F(GripEditCommandTest, RotateAtTheEndFollowsTheCursorAndOneUndoRestores) {
    DrDbLine* line = LineWithMenuAt({10, 0});
    std::u16string shown;
    // The cursor text is copied in the middle of the script, while the command is still running
    // and showing the angle.
    Move(0, 5).Check([&] { shown = window->Cursor().text; }).Click(0, 5);
    EXPECT_TRUE(ExecuteCommand(*window, CCmd_AKAGRIP::kId, CCmd_AKAGRIP::kModeRotate));
    EXPECT_EQ(shown, u"A = 90.000");
    EXPECT_NEAR(line->x2, 0.0, 1e-9);
    EXPECT_NEAR(line->y2, 10.0, 1e-9);
    EXPECT_EQ(line->x1, 0.0);
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_EQ(line->x2, 10.0);
    EXPECT_EQ(line->y2, 0.0);
}

TEST_F(GripEditCommandTest, RotateAboutTheMiddleAndByATypedAngle) {
    DrDbLine* line = LineWithMenuAt({5, 0});
    // Straight above the middle, so the line turns to 90 degrees and each half keeps its length of
    // 5.
    Click(5, 8);
    ExecuteCommand(*window, CCmd_AKAGRIP::kId, CCmd_AKAGRIP::kModeRotate);
    EXPECT_NEAR(line->x1, 5.0, 1e-9);
    EXPECT_NEAR(line->y1, -5.0, 1e-9);
    EXPECT_NEAR(line->y2, 5.0, 1e-9);

    line->x1 = 0, line->y1 = 0, line->x2 = 10, line->y2 = 0;
    line->Regen();
    MenuAt({0, 0});
    Type(u"90");
    ExecuteCommand(*window, CCmd_AKAGRIP::kId, CCmd_AKAGRIP::kModeRotate);
    // At grip 0 the far end (10, 0) is the pivot. The start lies at (-10, 0) from it and turns by
    // 90 degrees to (0, -10), which gives (10, -10).
    EXPECT_NEAR(line->x1, 10.0, 1e-9);
    EXPECT_NEAR(line->y1, -10.0, 1e-9);
    EXPECT_EQ(line->x2, 10.0);
}

TEST_F(GripEditCommandTest, ExtendSlidesTheEndAndWaitsOnADegenerateLine) {
    DrDbLine* line = LineWithMenuAt({10, 0});
    std::u16string shown;
    Move(15, 3).Check([&] { shown = window->Cursor().text; }).Click(15, 3);
    ExecuteCommand(*window, CCmd_AKAGRIP::kId, CCmd_AKAGRIP::kModeExtend);
    EXPECT_EQ(shown, u"L = 15.000");
    // The cursor at (15, 3) is projected onto the line's own direction, so the end slides to (15,
    // 0) and does not leave the axis.
    EXPECT_NEAR(line->x2, 15.0, 1e-9);
    EXPECT_NEAR(line->y2, 0.0, 1e-9);

    line->x2 = 10;
    line->Regen();
    // The end was moved by hand, so the grips are rebuilt from the line as it now is before a menu
    // looks for one.
    model->GetSelSet().BuildGrips(false);
    MenuAt({0, 0});
    ASSERT_EQ(MenuTarget().grip, 0);
    bool waited = false;
    // The click at (10, 4) projects onto the fixed end (10, 0) and would leave a line of no
    // length, so the command refuses it and goes on waiting. The typed length 5 is then measured
    // from that end: x1 = 10 - 5 = 5.
    Click(10, 4).Check([&] { waited = GetRunningCommand(*window) != nullptr; }).Type(u"5");
    ExecuteCommand(*window, CCmd_AKAGRIP::kId, CCmd_AKAGRIP::kModeExtend);
    EXPECT_TRUE(waited);
    EXPECT_NEAR(line->x1, 5.0, 1e-9);
    EXPECT_EQ(line->x2, 10.0);
}

TEST_F(GripEditCommandTest, WithoutALineTargetOrWithAnotherModeItDoesNotStart) {
    SelectedLine({0, 0}, {10, 0});
    MenuAt({10, 0});
    // The target is valid but 7 is not a mode the command accepts. The call still returns true, so
    // the missing current command is what shows that it did not start. No input is queued, so a
    // command that did wait would stall and fail the test.
    EXPECT_TRUE(ExecuteCommand(*window, CCmd_AKAGRIP::kId, 7));
    EXPECT_EQ(window->Commands().current, nullptr);
    // Clearing the selection drops the menu target too, so this time the mode is valid and the
    // line is what is lacking.
    window->ClearSelection(0);
    EXPECT_TRUE(ExecuteCommand(*window, CCmd_AKAGRIP::kId, CCmd_AKAGRIP::kModeRotate));
    EXPECT_EQ(window->Commands().current, nullptr);
}

}  // namespace
