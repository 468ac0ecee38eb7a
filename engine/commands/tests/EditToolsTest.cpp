// The one-call edit tools: what each changes, its message, and that one
// undo takes the whole change back.
#include "CommandTestSupport.h"

#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrHatchLineSettings.h"
#include "commands/framework/DrPointArrayFile.h"
#include "commands/framework/DrSettingsReach.h"
#include "commands/tools/DrEcwPlacement.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrProgress.h"
#include "entities/civil/DrDbPtArray.h"
#include "commands/tools/DrEditTools.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "database/tables/DrDbBlockTable.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/ops/BlockShapes.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/RasterCreate.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/shapes/DrDbShape.h"
#include "entities/text/DrDbText.h"
#include "sys/tests/temp_folder.h"
#include "ui/commdlg.h"
#include "ui/dialog.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// Most tests here draw a few entities, select some, call one tool and read the last message and
// the entities left, then undo once and expect the earlier state. AnswerMessageBox is called ahead
// of each tool that reports, because the message appears inside the call.
class EditToolsTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        UseEngineCaption();
        // Gives the three messages that carry numbers a readable form. For other keys it returns
        // null, and the message then shows the key itself, which is why tests compare with texts
        // such as DELOVER_NOTFOUND.
        CommandsHooks().builtInText = [](const char16_t* key) -> const char16_t* {
            const std::u16string k = key;
            if (k == u"DELOVER_FOUND") return u"%d deleted, %d clipped";
            if (k == u"JOINALL_RESULT") return u"%d polylines from %d entities";
            if (k == u"DELVERS_MSG") return u"%d vertices out of %d polylines";
            return nullptr;
        };
    }
    void TearDown() override {
        // The hook is global and must not reach tests of other fixtures.
        CommandsHooks().builtInText = nullptr;
        CommandTest::TearDown();
    }
    // Regenerated before the block is grown by it, so that the extents match its end points.
    DrDbLine* Line(CGePoint a, CGePoint b) {
        DrDbLine* line = AddLine(model, a, b);
        line->Regen();
        model->UpdateExtents(line);
        return line;
    }
    // An open polyline of the points, every vertex with the bulge.
    DrDbPolyline* Pline(std::initializer_list<CGePoint> points, double bulge = 0.0) {
        DrDbPolyline* p = NewPolyline(model, 0, false, nullptr);
        for (const CGePoint& pt : points) p->AddVertex(pt, bulge, 0.0, 0.0);
        // The vertices are added while the polyline counts as being built. That state ends before
        // Regen, so the polyline is worked out once, from all its points.
        p->SetBuilding(false);
        p->Regen();
        return p;
    }
    // Counts the standing entities; type 0 counts every type. Erased ones stay in the list for
    // undo and are skipped.
    int Live(int16_t type = 0) const {
        int n = 0;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next())
            n += !e->IsErased() && (type == 0 || e->GetType() == type);
        return n;
    }
    bool Undo() { return drawing.GetUndoList()->Undo(model); }
};

}  // namespace

// The second line is deleted and the third loses 50 to 100, which the first covers. The tiny one
// goes too, but the message does not count it: four lines become two while it says 1 deleted.
TEST_F(EditToolsTest, OverlapsAreDeletedAndClippedInOneUndoStep) {
    Line({0, 0}, {100, 0});
    Line({0, 0}, {100, 0});          // lies on the first
    DrDbLine* part = Line({50, 0}, {150, 0});  // overlaps it by half
    Line({0, 50}, {0.00001, 50});    // a tiny curve
    AnswerMessageBox();
    DeleteOverlaps(*window);
    EXPECT_EQ(lastMessage, u"1 deleted, 1 clipped");
    EXPECT_EQ(Live(), 2);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Live(), 4);
    // The line was clipped, not just replaced in the count, so its start has to be back at 50 as
    // well.
    EXPECT_EQ(part->x1, 50.0);

    // Nothing to do: the other message.
    AnswerMessageBox();
    // The undo brought the overlaps back, so this call removes them again and the next one is the
    // call that finds nothing.
    DeleteOverlaps(*window);
    AnswerMessageBox();
    DeleteOverlaps(*window);
    EXPECT_EQ(lastMessage, u"DELOVER_NOTFOUND");
}

// On an empty drawing there is nothing to join. The two lines then share the point (10, 0) and
// become one polyline; the undo must both remove it and bring the lines back.
TEST_F(EditToolsTest, JoinAllMakesPolylinesThatOneUndoTakesAway) {
    AnswerMessageBox();
    JoinAll(*window);
    EXPECT_EQ(lastMessage, u"JOINALL_NONE");

    Line({0, 0}, {10, 0});
    Line({10, 0}, {10, 10});
    AnswerMessageBox();
    JoinAll(*window);
    EXPECT_EQ(lastMessage, u"1 polylines from 2 entities");
    EXPECT_EQ(Live(kEntPolyline), 1);
    EXPECT_EQ(Live(kEntLine), 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Live(kEntPolyline), 0);
    EXPECT_EQ(Live(kEntLine), 2);
}

TEST_F(EditToolsTest, AShapeComesOnlyFromCurvesAndUndoBringsThemBack) {
    DrDbLine* a = Line({0, 0}, {10, 0});
    DrDbLine* b = Line({10, 0}, {10, 10});
    DrDbEntity* text = AddText(model, u"x", {5, 5});
    ASSERT_NE(text, nullptr);
    SelectEntity(*model, a, true);
    // One text among the selected entities is enough to refuse the whole selection: no shape is
    // made, not even from the line.
    SelectEntity(*model, text, true);
    EXPECT_FALSE(MakeShape(*window));
    EXPECT_EQ(Live(kEntShape), 0);

    UnselectAll(*model);
    SelectEntity(*model, a, true);
    SelectEntity(*model, b, true);
    EXPECT_TRUE(MakeShape(*window));
    EXPECT_EQ(Live(kEntShape), 1);
    // The curves are marked as erased and stay in the block, so these pointers still serve after
    // the call and undo can bring the same objects back.
    EXPECT_TRUE(a->IsErased() && b->IsErased());
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Live(kEntShape), 0);
    EXPECT_FALSE(a->IsErased() || b->IsErased());
}

namespace {

// What the one-value input was shown, and what it answers.
struct InputAnswer {
    std::u16string caption, prompt, shown;
    size_t capacity = 0;
    const char16_t* typed = nullptr;  // null: cancelled
};
// Static, so that the dialog entry, a lambda without captures, can reach it. It keeps its values
// between prompts until a test clears it.
InputAnswer& Input() {
    static InputAnswer answer;
    return answer;
}

// Installs an input dialog that notes what it was shown and then gives the typed answer. The whole
// set of entries is replaced, so the others return to their defaults.
void AnswerInputs() {
    DrDialogEntries entries;
    entries.RunInputDialog = [](os::HWND, os::Point, const char16_t* caption, const char16_t* prompt, char16_t* text,
                                size_t capacity) {
        InputAnswer& a = Input();
        a.caption = caption;
        a.prompt = prompt;
        a.shown = text;
        a.capacity = capacity;
        // What was shown is noted before this point, so a cancelled prompt can be inspected too.
        if (!a.typed) return false;
        std::u16string(a.typed).copy(text, capacity - 1);
        // copy writes no terminating null; it goes after the last character copied, at most at
        // capacity - 1.
        text[std::min(std::u16string(a.typed).size(), capacity - 1)] = 0;
        return true;
    };
    CommandsHooks().dialogEntries = entries;
}

}  // namespace

TEST_F(EditToolsTest, ValuePromptsShowTheValueAndTakeOnlyAcceptedAnswers) {
    AnswerInputs();
    // Replaces the texts of the fixture for this test, to see the maximum put into the prompt.
    CommandsHooks().builtInText = [](const char16_t* key) -> const char16_t* {
        return std::u16string(key) == u"FILLET_RADIUS" ? u"Input Radius (Max=%s)" : nullptr;
    };
    double r = 2.5;
    Input() = {};
    Input().typed = u" 1.25";
    // The value 2.5 exceeds the maximum 2, so "2" is offered. The answer is read despite its
    // leading space.
    EXPECT_TRUE(PromptRadius(*window, r, true, 2.0));
    EXPECT_EQ(r, 1.25);
    EXPECT_EQ(Input().caption, u"FILLET_VAL_TITLE");
    EXPECT_EQ(Input().prompt, u"Input Radius (Max=2)");
    EXPECT_EQ(Input().shown, u"2");  // the smaller of value and maximum
    EXPECT_EQ(Input().capacity, 31u);

    Input().typed = u"-1";
    // A negative radius is refused and the value stays 1.25. Without a maximum the prompt uses a
    // different text.
    EXPECT_FALSE(PromptRadius(*window, r, false, 0.0));
    EXPECT_EQ(r, 1.25);
    EXPECT_EQ(Input().prompt, u"RADIUS_VAL");
    Input().typed = u"0";
    // Zero is a valid radius, unlike for the coarsening value below.
    EXPECT_TRUE(PromptRadius(*window, r, false, 0.0));
    EXPECT_EQ(r, 0.0);

    double bulge = 0.123456789;
    Input().typed = u"-0.5";
    EXPECT_TRUE(PromptBulge(*window, bulge));
    // The offered value is rounded to seven decimals: 0.123456789 becomes 0.1234568. A bulge may
    // be negative, so -0.5 is accepted.
    EXPECT_EQ(Input().shown, u"0.1234568");
    EXPECT_EQ(bulge, -0.5);
    Input().typed = nullptr;
    EXPECT_FALSE(PromptBulge(*window, bulge));
    EXPECT_EQ(bulge, -0.5);

    CoarseDeviation() = 0.01;
    Input().typed = u"0";
    // A deviation of zero is refused and the old value is kept.
    EXPECT_FALSE(PromptCoarseValue(*window));
    EXPECT_EQ(Input().shown, u"0.01");
    Input().typed = u"0.2";
    EXPECT_TRUE(PromptCoarseValue(*window));
    EXPECT_EQ(CoarseDeviation(), 0.2);
    // The deviation is global, so the value set at the start is put back.
    CoarseDeviation() = 0.01;
}

// The second line lies in a block the window does not show. Both must appear, and a single undo on
// the model space has to hide both again, across the blocks.
TEST_F(EditToolsTest, HiddenEntitiesOfEveryBlockShowAgainAndOneUndoHidesThem) {
    DrDbLine* here = Line({0, 0}, {10, 0});
    DrDbBlock* other = drawing.GetBlockTable()->AddBlock(u"OTHER", nullptr);
    ASSERT_NE(other, nullptr);
    DrDbLine* there = AddLine(other, {0, 0}, {5, 5});
    here->SetHidden(true);
    there->SetHidden(true);
    ShowHiddenEntities(*window);
    EXPECT_FALSE(here->IsHidden() || there->IsHidden());
    // The other block's extents have to take in the line that is visible again.
    EXPECT_EQ(other->GetExtents().xmax, 5.0);
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(here->IsHidden() && there->IsHidden());
}

TEST_F(EditToolsTest, TheUnscaledFlagOfSelectedImagesTurnsOverUndoably) {
    DrDbImageRef* image = NewImageRef(model);
    ASSERT_NE(image, nullptr);
    // Read from the image and not assumed, since the test is about the flag turning over, whatever
    // its first value.
    const bool before = image->IsPlaced();
    SelectEntity(*model, image, true);
    ToggleUnscaledImages(*window);
    EXPECT_EQ(image->IsPlaced(), !before);
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(image->IsPlaced(), before);
}

TEST_F(EditToolsTest, TheResolutionDialogOpensForOneSelectedImageOnly) {
    // Static because the dialog entry captures nothing; it is cleared before the first call so
    // that a leftover cannot pass for an answer.
    static DrDbImageRef* asked = nullptr;
    DrDialogEntries entries;
    entries.RunImageResolutionDialog = [](os::HWND, DrDbImageRef* image) {
        asked = image;
        return true;
    };
    CommandsHooks().dialogEntries = entries;
    DrDbImageRef* image = NewImageRef(model);
    DrDbLine* line = Line({0, 0}, {10, 0});
    SelectEntity(*model, image, true);
    // An image together with a line is refused before the dialog opens, so asked stays null.
    SelectEntity(*model, line, true);
    asked = nullptr;
    EXPECT_FALSE(ChangeImageResolution(*window));
    EXPECT_EQ(asked, nullptr);

    SelectEntity(*model, line, false);
    EXPECT_TRUE(ChangeImageResolution(*window));
    EXPECT_EQ(asked, image);
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);  // reset as by the cancel command
}

// The point (10, 0) occurs twice in a row, so one of four vertices goes. The selected line is
// passed over and does not count among the polylines.
TEST_F(EditToolsTest, DuplicateVerticesGoAndOneUndoBringsThemBack) {
    AnswerMessageBox();
    DeleteDuplicateVertices(*window);
    EXPECT_EQ(lastMessage, u"PROP_NOSEL");

    DrDbPolyline* pline = Pline({{0, 0}, {10, 0}, {10, 0}, {10, 10}});
    DrDbLine* line = Line({0, 0}, {5, 5});
    SelectEntity(*model, pline, true);
    SelectEntity(*model, line, true);
    AnswerMessageBox();
    DeleteDuplicateVertices(*window);
    EXPECT_EQ(lastMessage, u"1 vertices out of 1 polylines");
    EXPECT_EQ(pline->GetVertexCount(), 3u);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(pline->GetVertexCount(), 4u);

    // Lines alone: nothing removed, no polyline visited.
    SelectEntity(*model, pline, false);
    AnswerMessageBox();
    DeleteDuplicateVertices(*window);
    EXPECT_EQ(lastMessage, u"0 vertices out of 0 polylines");
}

TEST_F(EditToolsTest, HatchCommandsFillOnlyTheSelectedShapesInOneUndoStep) {
    // Static so that the dialog entry can read it; the test switches it between cancelling and
    // confirming.
    static bool confirm = false;
    DrDialogEntries entries;
    entries.RunHatchLineDialog = [](os::HWND, DrDrawing*) {
        // Rows 2 apart at angle 0, filled in as the user would before confirming.
        if (confirm) HatchLineSettings() = {2.0, 0.0};
        return confirm;
    };
    CommandsHooks().dialogEntries = entries;
    // Draws a 10 by 10 rectangle about the centre and turns it into a shape through the selection.
    auto shapeOf = [&](const CGePoint& centre) {
        DrDbEntity* rect = AddRect(model, centre, 10, 10, 0, 0, false);
        SelectEntity(*model, rect, true);
        DrDbShape* shape = ShapeFromSelection(model, true);
        shape->Regen();
        return shape;
    };
    DrDbShape* square = shapeOf({5, 5});
    shapeOf({50, 5});  // not selected: not hatched
    SelectEntity(*model, square, true);

    // With the dialog cancelled the command still reports true, so the count of shapes is what
    // shows that nothing was drawn.
    confirm = false;
    EXPECT_TRUE(ExecuteCommand(*window, 341, 0));
    EXPECT_EQ(Live(kEntShape), 2);

    struct Case {
        int32_t id;
        int16_t memberType;
    };
    for (const Case c : {Case{341, kEntLine}, Case{342, kEntPolyline}}) {
        confirm = true;
        Listen({kEventEntityAdded});
        // Cleared for each case, so the count holds this command's events and none from before.
        Log().clear();
        EXPECT_TRUE(ExecuteCommand(*window, c.id, 0));
        ASSERT_EQ(Live(kEntShape), 3) << c.id;
        EXPECT_EQ(Count(kEventEntityAdded), 1) << c.id;  // the shape, not its members
        auto* hatch = static_cast<DrDbShape*>(model->GetLastEntity());
        ASSERT_EQ(hatch->GetType(), kEntShape);
        ASSERT_GE(hatch->GetMemberCount(), 1);
        for (CWvObject* o = hatch->GetMembers().GetHead(); o; o = o->m_next)
            EXPECT_EQ(static_cast<DrDbEntity*>(o)->GetType(), c.memberType);
        if (c.id == 341) {
            // The square reaches from y = 0 to 10, which leaves room for rows at 1, 3, 5, 7 and 9.
            EXPECT_EQ(hatch->GetMemberCount(), 5);  // rows at 1, 3, ... 9
        }
        // Brings the count back to two shapes, which is also what the next case starts from.
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Live(kEntShape), 2) << c.id;
    }
    // The settings are global; the defaults return for the tests that follow.
    HatchLineSettings() = DrHatchLineSettings{};
}

TEST_F(EditToolsTest, CoarseningTakesTheFirstSimplePolylineAndOneUndoBringsItsVerticesBack) {
    AnswerInputs();
    AnswerMessageBox();
    CoarsePolyline(*window);
    EXPECT_EQ(lastMessage, u"PROP_NOSEL");

    // Polylines with bulges are not coarsened. With a line and this one selected there is no
    // candidate, and the message asks for a simple one.
    DrDbPolyline* bulged = Pline({{0, 0}, {10, 0}, {10, 10}}, 0.5);
    DrDbLine* line = Line({0, 0}, {5, 5});
    SelectEntity(*model, line, true);
    SelectEntity(*model, bulged, true);
    AnswerMessageBox();
    CoarsePolyline(*window);
    EXPECT_EQ(lastMessage, u"DELVERS_SIMPLE");
    EXPECT_EQ(bulged->GetVertexCount(), 3u);

    // The second vertex lies 0.005 off the straight line from (0, 0) to (10, 0), less than the
    // deviation of 0.01, so it can go. The corner at (10, 0) is far off any shortcut and stays.
    DrDbPolyline* simple = Pline({{0, 0}, {5, 0.005}, {10, 0}, {10, 10}});
    SelectEntity(*model, simple, true);
    Input() = {};  // the prompt cancelled: nothing changes
    CoarsePolyline(*window);
    EXPECT_EQ(simple->GetVertexCount(), 4u);

    CoarseDeviation() = 0.01;
    Input().typed = u"0.01";
    AnswerMessageBox();
    CoarsePolyline(*window);
    EXPECT_EQ(Input().caption, u"COARSE_VAL_TITLE");
    EXPECT_EQ(lastMessage, u"1 vertices out of 1 polylines");
    ASSERT_EQ(simple->GetVertexCount(), 3u);
    // The corner has moved up to index 1, which shows that the right vertex was removed.
    EXPECT_EQ(simple->GetVertex(1)->GetPoint().x, 10.0);
    ASSERT_TRUE(Undo());
    ASSERT_EQ(simple->GetVertexCount(), 4u);
    EXPECT_EQ(simple->GetVertex(1)->GetPoint().y, 0.005);
}

TEST_F(EditToolsTest, CentreCursorPutsThePointerInTheMiddleOfTheWindow) {
    os::Rect client;
    os::GetClientRect(window->Frame().hwnd, &client);
    os::Point centre{client.right / 2, client.bottom / 2};
    // The cursor position is read in screen coordinates, so the middle of the client area is
    // converted before it is compared.
    os::ClientToScreen(window->Frame().hwnd, &centre);
    EXPECT_TRUE(ExecuteCommand(*window, 142, 0));
    os::Point at;
    ASSERT_TRUE(os::GetCursorPos(&at));
    EXPECT_EQ(at.x, centre.x);
    EXPECT_EQ(at.y, centre.y);
    // The view learns of the new position from the mouse message, which has to be delivered first.
    // Its own coordinates are those of the client area, hence the comparison without conversion.
    os::headless::PumpMessages();
    EXPECT_EQ(window->View().cursorPx, client.right / 2);  // the window heard of the move
    EXPECT_EQ(window->View().cursorPy, client.bottom / 2);
}

namespace {

// The progress boxes opened, by size.
std::vector<std::pair<int32_t, int32_t>>& OpenedBoxes() {
    static std::vector<std::pair<int32_t, int32_t>> boxes;
    return boxes;
}

}  // namespace

TEST_F(EditToolsTest, APointsArrayFromAFileIsShownUnderAProgressBoxAndOneUndoTakesItAway) {
    os::testing::TempFolder folder;
    folder.Write("pts.txt", "0 0 1\n100 0 2\n100 50 3\n0 50 4\n");
    OpenedBoxes().clear();
    // Notes the size of each progress box and returns one that shows nothing, so the test can tell
    // whether a box was opened at all.
    DatabaseHooks().progressBoxes = [](void*, int32_t w, int32_t h, const char16_t*) -> std::unique_ptr<DrProgressBox> {
        OpenedBoxes().emplace_back(w, h);
        return std::make_unique<SilentProgressBox>();
    };
    // With no import folder set, the dialog starts in the last folder, where the test file lies.
    ImportFolder()[0] = 0;
    LastFolder() = os::testing::EnginePath(folder.path());

    os::script::on(os::kOpenFileTemplate).click(os::IDCANCEL);
    EXPECT_FALSE(ImportPointsArray(*window, nullptr));
    // A cancelled file dialog ends the import before any progress box opens.
    EXPECT_TRUE(OpenedBoxes().empty());

    // Prepared before the command, because the dialog opens and closes inside the call.
    os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, u"pts.txt").click(os::IDOK);
    EXPECT_TRUE(ExecuteCommand(*window, 236, 0));
    // Hook and folder are reset ahead of the first ASSERT, which would leave the test on failure
    // and skip a later reset.
    DatabaseHooks().progressBoxes = nullptr;
    LastFolder().clear();
    ASSERT_EQ(Live(kEntPointsArray), 1);
    auto* array = static_cast<DrDbPtArray*>(model->GetLastEntity());
    EXPECT_EQ(array->GetPointCount(), 4u);
    EXPECT_EQ(OpenedBoxes(), (std::vector<std::pair<int32_t, int32_t>>{{300, 100}}));
    // The folder of the chosen file is remembered as the import folder.
    EXPECT_EQ(std::u16string(ImportFolder()), os::testing::EnginePath(folder.path()));
    EXPECT_LE(window->VisibleRect().xmin, 0.0);  // the view shows the array
    EXPECT_GE(window->VisibleRect().xmax, 100.0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Live(kEntPointsArray), 0);
    // This folder setting is global and would otherwise still name the temporary folder in later
    // tests.
    ImportFolder()[0] = 0;
}
