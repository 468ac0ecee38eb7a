// Trim, extend, break, split, fillet and offset through ExecuteCommand with
// the event script: the resulting geometry, undo steps, the grips setting
// after every way out and the one-value input answered through its entry.
#include <gtest/gtest.h>

#include <cmath>

#include "CommandTestSupport.h"
#include "base/CWvLangTable.h"
#include "commands/framework/DrCommandText.h"
#include "commands/modify/CCmd_BREAK.h"
#include "commands/modify/CCmd_FILLET.h"
#include "commands/modify/CCmd_OFFSET.h"
#include "commands/modify/CCmd_TRIM.h"
#include "database/aids/DrSelSettings.h"
#include "database/undo/DrUndoList.h"
#include "edit/intersect/EntityIntersect.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/text/DrDbText.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/curves/DrDbArc.h"
#include "ui/menu.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// The one-value input answered with the next text of a queue; the text it
// was opened with is kept.
struct ValueAnswers {
    // Function-local static, so the queue outlives a test; Install replaces its contents before
    // each use.
    static std::vector<std::u16string>& queue() {
        static std::vector<std::u16string> q;
        return q;
    }
    static std::vector<std::u16string>& shown() {
        static std::vector<std::u16string> s;
        return s;
    }
    // Stands in for the input dialog. The buffer arrives holding the text the command offers and
    // leaves holding the answer. An empty queue returns false, as a cancelled dialog does, and
    // leaves the buffer as it was.
    static bool Answer(os::HWND, os::Point, const char16_t*, const char16_t*, char16_t* buffer, size_t capacity) {
        // Recorded before the queue is looked at, so a cancelled prompt counts in shown() too.
        shown().push_back(buffer);
        if (queue().empty()) return false;
        const std::u16string text = queue().front();
        queue().erase(queue().begin());
        // One character is kept back for the terminating null; a longer answer is cut to capacity
        // - 1.
        const size_t n = std::min(text.size(), capacity - 1);
        text.copy(buffer, n);
        buffer[n] = 0;
        return true;
    }
    // Sets the answers for the prompts to come and forgets the texts shown so far, so at(0) is the
    // first prompt after this call. The whole set of dialog entries is replaced, which puts every
    // other entry back to its default.
    static void Install(std::vector<std::u16string> answers) {
        queue() = std::move(answers);
        shown().clear();
        DrDialogEntries entries;
        entries.RunInputDialog = &Answer;
        CommandsHooks().dialogEntries = entries;
    }
};

// Gives the one message the fillet tests read in full. Null for any other key leaves the lookup
// without a built-in text.
const char16_t* BuiltIn(const char16_t* key) {
    return std::u16string_view(key) == u"FILLET_ERR" ? u"Can not insert fillet arc with radius %s" : nullptr;
}

// Calls such as Click, Key and Check queue events; ExecuteCommand then plays them while the
// command runs. That is why the script stands before the call in each test, and why the Check
// lambdas can capture locals by reference: they run before the test returns.
class EdgeCommandsTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        RegisterEditIntersector();
        SelSettings().enableGrips = true;
    }
    void TearDown() override {
        // The grips setting and the text hook are global, so what a test changed is put back
        // before the next one starts.
        SelSettings().enableGrips = true;
        CommandsHooks().builtInText = nullptr;
        CommandTest::TearDown();
    }
    // Adds a line as a drawing command would. Regen comes before UpdateExtents so that the block
    // grows by the line's real extents.
    DrDbLine* Line(CGePoint a, CGePoint b, bool select = false) {
        DrDbLine* line = AddLine(model, a, b);
        line->Regen();
        model->UpdateExtents(line);
        if (select) SelectEntity(*model, line, true);
        return line;
    }
    // The entities of one class in block order, without the erased ones. An edit marks what it
    // replaces as erased and leaves it in the block, so that undo can bring it back; an entity's
    // presence in the list therefore proves nothing.
    template <class Entity>
    std::vector<Entity*> Visible() {
        std::vector<Entity*> out;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next())
            if (auto* typed = dynamic_cast<Entity*>(e); typed && !e->IsErased()) out.push_back(typed);
        return out;
    }
    // Takes back one undo step, which is what lets the tests tell one step from several.
    bool Undo() { return drawing.GetUndoList()->Undo(model); }
    int64_t Selected() const { return model->GetSelSet().GetCount(); }
    // Right-clicks and picks the item with this id from the menu that opens. The choice is queued
    // ahead of the click because the menu has to find its answer waiting. It returns the derived
    // type, so a chain can start with Menu.
    EdgeCommandsTest& Menu(uint32_t id, double x = 300, double y = 250) {
        Check([id] { os::script::ChooseFromNextMenu(id); });
        RightClick(x, y);
        return *this;
    }
};

void ExpectPoint(const CGePoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
}

TEST_F(EdgeCommandsTest, TrimRightClickBeforeAnyEdgeEndsWithoutChanges) {
    // Grips start switched off here. Finding them off afterwards shows that the command puts back
    // the earlier value and does not simply switch them on.
    SelSettings().enableGrips = false;
    Line({20, 60}, {80, 60}, true);
    RightClick(200, 200);
    ExecuteCommand(*window, CCmd_TRIM::kId, 0);
    EXPECT_EQ(window->Commands().current, nullptr);
    EXPECT_EQ(Visible<DrDbLine>().size(), 1u);
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(SelSettings().enableGrips);
}

// The edge stands at x = 50. The line at y = 60 runs from 20 to 80 and is picked at 70, so the
// part right of the edge goes and 20 to 50 stays. The line at y = 100 ends at 40 and is picked at
// 38 with Shift, so it grows to 50.
TEST_F(EdgeCommandsTest, TrimExtendsWithShiftAndEachPickIsOneUndoStep) {
    DrDbLine* edge = Line({50, 20}, {50, 140});
    Line({20, 60}, {80, 60});
    DrDbLine* shortLine = Line({20, 100}, {40, 100});
    if (DrDbText* text = AddText(model, u"TTTT", {60, 120})) text->Regen();
    // A text is no edge; the line is.
    Click(62, 121).Click(50, 30).Check([&] {
        EXPECT_EQ(Selected(), 1);
        EXPECT_TRUE(edge->IsSelected());
        EXPECT_FALSE(SelSettings().enableGrips);
    });
    // Ends the choice of edges; the clicks that follow pick what to trim.
    RightClick(300, 250);
    // The edge itself does nothing, with or without Shift.
    Click(50, 80).Hold(os::VK_SHIFT).Click(50, 90).Release(os::VK_SHIFT);
    Click(70, 60);
    // The pick lies near the end at x = 40, the one that faces the edge, so that end is extended.
    Hold(os::VK_SHIFT).Click(38, 100).Release(os::VK_SHIFT);
    RightClick(300, 250);
    ExecuteCommand(*window, CCmd_TRIM::kId, 0);
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(SelSettings().enableGrips);
    ExpectPoint(edge->Start(), 50, 20);
    ExpectPoint(edge->End(), 50, 140);
    // The trimmed line keeps its left piece; the short one reaches the edge.
    bool trimmed = false, extended = false;
    for (DrDbLine* l : Visible<DrDbLine>()) {
        // The larger x is compared because the test does not rely on which end of the resulting
        // line is its start.
        trimmed |= std::fabs(l->Start().y - 60) < 1e-9 && std::fabs(std::max(l->Start().x, l->End().x) - 50) < 1e-6;
        extended |= std::fabs(l->Start().y - 100) < 1e-9 && std::fabs(std::max(l->Start().x, l->End().x) - 50) < 1e-6;
    }
    EXPECT_TRUE(trimmed);
    EXPECT_TRUE(extended);
    // The extended line replaced the short one; undo brings it back.
    EXPECT_TRUE(shortLine->IsErased());
    // A single undo takes back the last pick, the extension. Had both picks shared one step, this
    // could not show where one ends.
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(shortLine->IsErased());
}

// The mirror image of the trim test: a plain pick extends the line at y = 100 from 40 to 50 and a
// pick with Shift trims the one at y = 60 to 50. The command is left by Escape, which keeps the
// edits already made.
TEST_F(EdgeCommandsTest, ExtendTrimsWithShiftAndEscapeRestoresTheGrips) {
    Line({50, 20}, {50, 140});
    DrDbLine* shortLine = Line({20, 100}, {40, 100});
    Line({20, 60}, {80, 60});
    Click(50, 30).RightClick(300, 250).Click(38, 100).Hold(os::VK_SHIFT).Click(70, 60).Release(os::VK_SHIFT);
    // Checked while the command still runs: grips are off until it ends, whichever way it ends.
    Check([&] { EXPECT_FALSE(SelSettings().enableGrips); }).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_EXTEND::kId, 0);
    EXPECT_TRUE(SelSettings().enableGrips);
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(shortLine->IsErased());
    bool trimmed = false, extended = false;
    for (DrDbLine* l : Visible<DrDbLine>()) {
        const double right = std::max(l->Start().x, l->End().x);
        trimmed |= std::fabs(l->Start().y - 60) < 1e-9 && std::fabs(right - 50) < 1e-6;
        extended |= std::fabs(l->Start().y - 100) < 1e-9 && std::fabs(right - 50) < 1e-6;
    }
    EXPECT_TRUE(trimmed);
    EXPECT_TRUE(extended);
}

// Line a is selected beforehand and b is added by the first click. Of the two break points, (100,
// 50) lies on a, while (150, 70) is 20 away from a and 30 from b and cuts neither.
TEST_F(EdgeCommandsTest, BreakPointOnOneOfTwoChosenEntitiesBreaksOnlyThatOne) {
    DrDbLine* a = Line({20, 50}, {200, 50}, true);
    DrDbLine* b = Line({20, 100}, {200, 100});
    // Selected before the command: already chosen.
    Click(100, 100).RightClick(300, 250).Click(100, 50).Click(150, 70).RightClick(300, 250);
    ExecuteCommand(*window, CCmd_BREAK::kId, 0);
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(SelSettings().enableGrips);
    EXPECT_FALSE(b->IsErased());
    ExpectPoint(b->Start(), 20, 100);
    ExpectPoint(b->End(), 200, 100);
    // Counts the pieces at y = 50. One effective point gives two: 20 to 100 and 100 to 200.
    size_t onA = 0;
    for (DrDbLine* l : Visible<DrDbLine>()) onA += l != b && std::fabs(l->Start().y - 50) < 1e-9;
    EXPECT_EQ(onA, 2u);
    EXPECT_TRUE(a->IsErased() || onA == 2u);
}

TEST_F(EdgeCommandsTest, BreakKeepsAtMostAHundredPointsAndNeedsOne) {
    Line({20, 50}, {380, 50}, true);
    auto* cmd = dynamic_cast<CCmd_BREAK*>(window->FindCommand(CCmd_BREAK::kId));
    RightClick(300, 250).Check([&] {
        // The points run from x = 25 to 25 + 3 * 100 = 325, all on the line that ends at 380. So
        // it is the limit, not a bad position, that turns the last one down.
        for (int i = 0; i < 101; ++i) cmd->SimulatePoint({25.0 + 3 * i, 50});
        EXPECT_EQ(cmd->pointCount, CCmd_BREAK::kMaxPoints);
        // Emptied by hand so that the right click after it meets the case of no points at all.
        cmd->pointCount = 0;
    });
    // No point: the right click ends without changes.
    RightClick(300, 250);
    ExecuteCommand(*window, CCmd_BREAK::kId, 0);
    EXPECT_EQ(Visible<DrDbLine>().size(), 1u);
}

// In the table, a count of 1 means that the answer is refused and the line stays whole. The limits
// are tried from both sides: 1 and 2, 1000 and 1001. A text without a number and an empty text are
// refused as well.
TEST_F(EdgeCommandsTest, SplitTakesTwoToAThousandPartsAndKeepsItsNumber) {
    auto* split = dynamic_cast<CCmd_SPLIT*>(window->FindCommand(CCmd_SPLIT::kId));
    const struct {
        const char16_t* text;
        size_t parts;
    } cases[] = {{u"1", 1}, {u"1001", 1}, {u"abc", 1}, {u"", 1}, {u"2", 2}, {u"1000", 1000}};
    for (const auto& c : cases) {
        // The same command object serves all cases while the drawing starts afresh. After Reset
        // the model space has to be fetched again and handed to the window, or both would still
        // refer to the earlier block.
        drawing.Reset();
        model = drawing.GetModelSpace();
        window->SetBlock(model, true);
        Line({0, 10}, {100, 10}, true);
        const int32_t before = split->parts;
        ValueAnswers::Install({c.text});
        ExecuteCommand(*window, CCmd_SPLIT::kId, 0);
        EXPECT_EQ(Visible<DrDbLine>().size(), c.parts) ;
        // A refused answer must not overwrite the number kept from the last accepted one.
        EXPECT_EQ(split->parts, c.parts == 1 ? before : int32_t(c.parts));
        // The prompt offers the number kept so far. The case of 1000 follows the accepted 2, so it
        // shows "2"; the cases before it show the number the command started with.
        EXPECT_EQ(ValueAnswers::shown().at(0), c.parts == 1000 ? u"2" : (before == 3 ? u"3" : u"2"));
        if (c.parts > 1) {
            // All the parts belong to one step: a single undo turns even 1000 pieces back into one
            // line.
            ASSERT_TRUE(Undo());
            EXPECT_EQ(Visible<DrDbLine>().size(), 1u);
        }
    }
}

// The lines cross at (60, 100), so a single click there supplies both of the pair and the radius
// is asked for at once. Escape then ends the command, which would otherwise wait for the next
// pair.
TEST_F(EdgeCommandsTest, FilletFromOneClickWhereTwoLinesCross) {
    Line({20, 100}, {100, 100});
    Line({60, 20}, {60, 140});
    ValueAnswers::Install({u"5"});
    Click(60, 100).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_FILLET::kId, 0);
    ASSERT_EQ(ValueAnswers::shown().size(), 1u);
    EXPECT_EQ(ValueAnswers::shown()[0], u"0.0");
    EXPECT_EQ(Visible<DrDbArc>().size(), 1u);
    EXPECT_EQ(dynamic_cast<CCmd_FILLET*>(window->FindCommand(CCmd_FILLET::kId))->radius, 5.0);
    EXPECT_EQ(Selected(), 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Visible<DrDbArc>().size(), 0u);
}

// Three prompts in turn. The click at 70 completes the pair and gets "-1", the one at 80 gets
// "nan"; both leave step 2 and the first line selected. The click at 90 gets "1.5", which is
// accepted, but a line cannot be filleted with itself, so the message appears and the command
// returns to step 1.
TEST_F(EdgeCommandsTest, FilletRefusesANegativeRadiusAndReportsAFailedPair) {
    CommandsHooks().builtInText = &BuiltIn;
    UseEngineCaption();
    Line({20, 100}, {100, 100});
    auto* fillet = dynamic_cast<CCmd_FILLET*>(window->FindCommand(CCmd_FILLET::kId));
    fillet->radius = 2.5;
    ValueAnswers::Install({u"-1", u"nan", u"1.5"});
    // The same line twice: "-1" and a text reading as no number are refused
    // silently and the pair stays; then the operation refuses the pair.
    Click(40, 100).Click(70, 100).Check([&] {
        EXPECT_EQ(fillet->CurrentStep(), 2);
        EXPECT_EQ(Selected(), 1);
    });
    Click(80, 100).Check([&] { EXPECT_EQ(fillet->CurrentStep(), 2); });
    // The answer is prepared from within the script, just before the click that brings the message
    // up.
    Check([&] { AnswerMessageBox(); }).Click(90, 100).Check([&] {
        EXPECT_EQ(fillet->CurrentStep(), 1);
        EXPECT_EQ(Selected(), 0);
    });
    // The right button does nothing.
    RightClick(300, 250).Check([&] { EXPECT_EQ(GetRunningCommand(*window), fillet); }).Key(os::VK_ESCAPE);
    ExecuteCommand(*window, CCmd_FILLET::kId, 0);
    EXPECT_EQ(lastMessage, u"Can not insert fillet arc with radius 1.5");
    EXPECT_EQ(ValueAnswers::shown().at(0), u"2.5");
    // The radius was accepted before the pair failed, so it stays for the next prompt.
    EXPECT_EQ(fillet->radius, 1.5);
    EXPECT_TRUE(SelSettings().enableGrips);
}

// Three clicks below the line at distance 10 give copies at 90, 80 and 70, and one click above
// gives 110: each side counts its own multiples.
TEST_F(EdgeCommandsTest, OffsetDistanceMultipleGrowsOnEachSide) {
    Line({20, 100}, {300, 100});
    auto* offset = dynamic_cast<CCmd_OFFSET*>(window->FindCommand(CCmd_OFFSET::kId));
    offset->distance = 10;
    Menu(5).Click(100, 100).Click(110, 50).Click(120, 50).Click(130, 50).Click(140, 150);
    Check([&] {
        EXPECT_EQ(offset->CurrentStep(), 2);
        // After three copies on one side and one on the other, the next multiples are 4 and 2,
        // together 6. The sum leaves open which side counts as positive.
        EXPECT_EQ(offset->positiveMultiplier + offset->negativeMultiplier, 6);
    });
    Menu(7);
    ExecuteCommand(*window, CCmd_OFFSET::kId, 2);
    std::vector<double> ys;
    for (DrDbLine* l : Visible<DrDbLine>()) ys.push_back(l->Start().y);
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 5u);
    const double want[] = {70, 80, 90, 100, 110};
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(ys[i], want[i], 1e-9);
    EXPECT_TRUE(SelSettings().enableGrips);
    EXPECT_EQ(Selected(), 0);
    // Each copy is its own undo step, so five lines become four.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Visible<DrDbLine>().size(), 4u);
}

// With one line selected beforehand the command skips the picking and starts at step 2 with that
// line as its object.
TEST_F(EdgeCommandsTest, OffsetPreselectionAndTheDistancePrompt) {
    DrDbLine* line = Line({20, 100}, {300, 100}, true);
    auto* offset = dynamic_cast<CCmd_OFFSET*>(window->FindCommand(CCmd_OFFSET::kId));
    offset->distance = 10;
    offset->multiple = 0;
    // A text reading as infinite keeps the old distance; a negative one
    // swaps the sides.
    ValueAnswers::Install({u"inf", u"-5"});
    Check([&] {
        EXPECT_EQ(offset->CurrentStep(), 2);
        EXPECT_EQ(offset->object, line);
    });
    Menu(4).Check([&] { EXPECT_EQ(offset->distance, 10.0); });
    Menu(4).Check([&] {
        EXPECT_EQ(offset->distance, -5.0);
        EXPECT_EQ(std::u16string(window->Commands().prompt), u" CMD_OFFSET (OFFSET_MODE_DIST <-5.0>) ");
    });
    Click(100, 50);
    Menu(7);
    ExecuteCommand(*window, CCmd_OFFSET::kId, 2);
    const auto lines = Visible<DrDbLine>();
    ASSERT_EQ(lines.size(), 2u);
    // The click lies below the line, where a distance of 5 would give 95. With -5 the copy lands
    // above, at 105.
    EXPECT_NEAR(lines[1]->Start().y, 105, 1e-9);
    // Two selected: the selection is emptied and the object is picked.
    Line({20, 200}, {300, 200}, true);
    SelectEntity(*model, line, true);
    Check([&] {
        EXPECT_EQ(offset->CurrentStep(), 1);
        EXPECT_EQ(Selected(), 0);
    });
    Menu(7);
    ExecuteCommand(*window, CCmd_OFFSET::kId, 0);
}

// The point "@0,30" counts from the last point (100, 100) and gives (100, 130), which is 30 from
// the line. That measured distance becomes the command's distance.
TEST_F(EdgeCommandsTest, OffsetThroughATypedRelativePoint) {
    Line({20, 100}, {300, 100});
    const CGePoint last{100, 100};
    SetLastPoint(*window, &last);
    auto* offset = dynamic_cast<CCmd_OFFSET*>(window->FindCommand(CCmd_OFFSET::kId));
    offset->multiple = 0;
    // The last point is set again after the pick, so the typed point has a known base whatever the
    // pick did to it.
    Click(150, 100).Check([&] { SetLastPoint(*window, &last); }).Type(u"@0,30");
    Menu(7);
    ExecuteCommand(*window, CCmd_OFFSET::kId, 1);
    const auto lines = Visible<DrDbLine>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]->Start().y, 130, 1e-9);
    EXPECT_EQ(offset->distance, 30.0);
}

}  // namespace
