// The block's extents after each edit command: what a fresh walk over the
// entities it holds finds, at once, whether the edit shrank the drawing or
// grew it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CommandTestSupport.h"
#include "commands/modify/CCmd_BREAK.h"
#include "commands/modify/CCmd_ERASE.h"
#include "commands/modify/CCmd_EXPLODE.h"
#include "commands/modify/CCmd_FILLET.h"
#include "commands/modify/CCmd_MOVE.h"
#include "commands/modify/CCmd_OFFSET.h"
#include "commands/modify/CCmd_TRIM.h"
#include "database/aids/DrSelSettings.h"
#include "edit/intersect/EntityIntersect.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbArc.h"
#include "geometry/GeAngle.h"
#include "ui/menu.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

// The answer AnswerValue gives to each prompt. It stays in force until it is changed, so a case
// that prompts sets it before running its command.
std::u16string g_value;

// Accepts every prompt and ignores the text offered. An answer longer than the buffer is cut to
// leave room for the terminating null.
bool AnswerValue(os::HWND, os::Point, const char16_t*, const char16_t*, char16_t* buffer, size_t capacity) {
    const size_t n = std::min(g_value.size(), capacity - 1);
    g_value.copy(buffer, n);
    buffer[n] = 0;
    return true;
}

// Each case draws its entities, queues its events and runs one edit on an empty drawing. The test
// then compares the extents the block holds with those found by Walk, which trusts nothing
// remembered from before the edit.
class EditExtentsTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        RegisterEditIntersector();
        // The selection settings are global; every field is reset before and after, so no case
        // depends on what another test left.
        SelSettings() = DrSelSettings{};
        DrDialogEntries entries;
        entries.RunInputDialog = &AnswerValue;
        CommandsHooks().dialogEntries = entries;
    }
    void TearDown() override {
        SelSettings() = DrSelSettings{};
        CommandTest::TearDown();
    }
    // Drawn as the drawing commands add: regenerated, the block grown by it.
    DrDbEntity* Added(DrDbEntity* e) {
        // Regenerated first, because the block grows by the extents the entity has at that moment.
        e->Regen();
        model->UpdateExtents(e);
        return e;
    }
    DrDbLine* Line(CGePoint a, CGePoint b) { return static_cast<DrDbLine*>(Added(AddLine(model, a, b))); }
    void Select(DrDbEntity* e) { SelectEntity(*model, e, true); }
    // A left press while no command runs, as on a grip.
    void Press(double x, double y) {
        const os::Point p = PixelOf(x, y);
        // Goes straight to the window and not into the script, since the script is played by a
        // running command and here there is none. The pointer is moved first so that the press
        // finds it over the grip.
        os::headless::MouseMove(window->Frame().hwnd, p.x, p.y);
        os::headless::Click(window->Frame().hwnd, p.x, p.y);
        // Lets the window handle what is still queued before the next press or check.
        os::headless::PumpMessages();
    }
    void Popup(uint32_t item) {
        // Queued before the right click, so the menu finds its choice waiting.
        Check([item] { os::script::ChooseFromNextMenu(item); });
        RightClick(300, 250);
    }
    // The extents a walk over the standing entities finds, each regenerated.
    CGeRect Walk() {
        CGeRect r;
        bool any = false;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) {
            // An erased entity is still in the list but no longer counts towards the extents.
            if (e->IsErased()) continue;
            e->Regen();
            const CGeRect& x = e->GetExtents();
            // The first entity replaces the default rectangle, whose own corners would otherwise
            // be taken into the result. A block with nothing standing gives that default back.
            if (!any) r = x;
            r.Include(x);
            any = true;
        }
        return r;
    }
};

// The name goes into the trace of a failing check, which tells the cases of the loop apart.
struct EditCase {
    const char* name;
    std::function<void(EditExtentsTest&)> run;
};

TEST_F(EditExtentsTest, EveryEditLeavesTheExtentsOfWhatTheBlockHolds) {
    const EditCase cases[] = {
        {"trim away the part below the edge",
         [](EditExtentsTest& t) {
             // The pick at y = 98.5 removes the part of the upright line below the edge at y =
             // 100. The line then runs from 100 to 112, and the block's ymin has to rise from 97
             // to 100.
             t.Line({45, 100}, {85, 100});
             t.Line({65, 97}, {65, 112});
             t.Click(50, 100).RightClick(300, 250).Click(65, 98.5).RightClick(300, 250);
             ExecuteCommand(*t.window, CCmd_TRIM::kId, 0);
         }},
        {"extend an arc over its top to a short edge",
         [](EditExtentsTest& t) {
             // The arc ends at 80 degrees, about (105.2, 129.5). Its circle meets x = 80 at y =
             // 100 + sqrt(900 - 400), about 122.4, which lies on the short edge. The extension
             // passes 90 degrees, so ymax grows to 130, a height that neither end point shows.
             t.Added(AddArcTo(t.model, {100, 100}, 30, 0.0, 80 * kGeDegToRad));
             t.Line({80, 115}, {80, 125});
             t.Click(80, 120).RightClick(300, 250).Click(105.2, 129.5).RightClick(300, 250);
             ExecuteCommand(*t.window, CCmd_EXTEND::kId, 0);
         }},
        {"break a line twice",
         [](EditExtentsTest& t) {
             // Selected before the command, so the first right click goes straight on to the break
             // points. The pieces cover the same length and the extents must stay.
             t.Select(t.Line({20, 50}, {200, 50}));
             t.RightClick(300, 250).Click(100, 50).Click(150, 50).RightClick(300, 250);
             ExecuteCommand(*t.window, CCmd_BREAK::kId, 0);
         }},
        {"fillet two crossing lines",
         [](EditExtentsTest& t) {
             t.Line({20, 100}, {100, 100});
             t.Line({60, 20}, {60, 140});
             g_value = u"5";
             t.Click(60, 100).Key(os::VK_ESCAPE);
             ExecuteCommand(*t.window, CCmd_FILLET::kId, 0);
         }},
        {"fillet two lines apart with radius 0",
         [](EditExtentsTest& t) {
             // The lines would meet at (80, 100), a corner that already lies on the border of the
             // extents, 20 to 80 by 20 to 100.
             t.Line({20, 100}, {50, 100});
             t.Line({80, 20}, {80, 80});
             g_value = u"0";
             t.Click(40, 100).Click(80, 60).Key(os::VK_ESCAPE);
             ExecuteCommand(*t.window, CCmd_FILLET::kId, 0);
         }},
        {"offset a line through a typed point",
         [](EditExtentsTest& t) {
             t.Line({20, 100}, {300, 100});
             const CGePoint last{100, 100};
             auto* offset = dynamic_cast<CCmd_OFFSET*>(t.window->FindCommand(CCmd_OFFSET::kId));
             offset->multiple = 0;
             // The last point is captured by value, and the command gets the address of that copy.
             // "@0,30" leads to y = 130, so ymax grows from 100 to 130.
             t.Click(150, 100).Check([&t, last] { SetLastPoint(*t.window, &last); }).Type(u"@0,30");
             t.Popup(7);
             ExecuteCommand(*t.window, CCmd_OFFSET::kId, 1);
         }},
        {"join two lines",
         [](EditExtentsTest& t) {
             t.Select(t.Line({0, 0}, {10, 0}));
             t.Select(t.Line({10, 0}, {10, 10}));
             ExecuteCommand(*t.window, CCmd_JOIN::kId, 0);
         }},
        {"explode a polyline with a bulge",
         [](EditExtentsTest& t) {
             auto* pl = static_cast<DrDbPolyline*>(t.model->AddEntity(new DrDbPolyline(t.model, 0)));
             // A bulge of 1 is a half circle. Over the chord of 40 its radius is 20, so the arc
             // reaches 20 beyond the chord, and the exploded arc must be measured by its curve and
             // not by its ends.
             pl->AddVertex({100, 100}, 1.0, 0, 0);
             pl->AddVertex({140, 100}, 0, 0, 0);
             pl->AddVertex({140, 60}, 0, 0, 0);
             t.Select(t.Added(pl));
             ExecuteCommand(*t.window, CCmd_EXPLODE::kId, 0);
         }},
        {"erase the outermost line",
         [](EditExtentsTest& t) {
             t.Line({10, 10}, {50, 10});
             // This line alone reaches (350, 280). Once it is erased the extents shrink to the
             // short line, 10 to 50 at y = 10.
             t.Select(t.Line({10, 10}, {350, 280}));
             ExecuteCommand(*t.window, CCmd_ERASE::kId, 0);
         }},
        {"move a line inwards",
         [](EditExtentsTest& t) {
             t.Line({10, 10}, {50, 10});
             t.Select(t.Line({300, 200}, {350, 280}));
             // Base point and target give a shift of (-200, -150). The line ends up from (100, 50)
             // to (150, 130), so xmax falls from 350 to 150 and ymax from 280 to 130.
             t.Click(300, 200).Click(100, 50);
             ExecuteCommand(*t.window, CCmd_MOVE::kId, 0);
         }},
        {"drag a line's end grip inwards",
         [](EditExtentsTest& t) {
             t.Line({10, 10}, {50, 10});
             t.Select(t.Line({10, 50}, {350, 50}));
             // The first press takes hold of the grip at the line's end, the second puts it down
             // at x = 100; xmax falls from 350 to 100.
             t.Press(350, 50);
             t.Press(100, 50);
         }},
        {"drag a polyline's vertex grip outwards and back in",
         [](EditExtentsTest& t) {
             auto* pl = static_cast<DrDbPolyline*>(t.model->AddEntity(new DrDbPolyline(t.model, 0)));
             pl->AddVertex({20, 20}, 0, 0, 0);
             pl->AddVertex({200, 250}, 0, 0, 0);
             pl->AddVertex({300, 20}, 0, 0, 0);
             t.Select(t.Added(pl));
             // The top vertex goes from y = 250 to y = 120, and ymax has to follow it down.
             t.Press(200, 250);
             t.Press(200, 120);
         }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.Reset();
        model = drawing.GetModelSpace();
        window->SetBlock(model, true);
        // Read after the drawing is reset, so that the difference below counts the walks of this
        // case alone.
        const uint64_t walks = model->GetExtentsWalks();
        c.run(*this);
        // Events left over would mean that the command ended early, and they would be played into
        // the next case.
        ASSERT_TRUE(script.empty());
        // However many entities an edit touches, the block is walked at most
        // twice: by the edit itself or at its undo group's end, and by the
        // window's refresh of erase, explode and join.
        EXPECT_LE(model->GetExtentsWalks() - walks, 2u);
        // Copied before Walk runs, since Walk regenerates every standing entity and the comparison
        // needs the state the edit itself left.
        const CGeRect held = model->GetExtents();
        const CGeRect walked = Walk();
        EXPECT_NEAR(held.xmin, walked.xmin, 1e-9);
        EXPECT_NEAR(held.ymin, walked.ymin, 1e-9);
        EXPECT_NEAR(held.xmax, walked.xmax, 1e-9);
        EXPECT_NEAR(held.ymax, walked.ymax, 1e-9);
        UnselectAll(*model);
    }
}

}  // namespace
