// Grip drags of the CAD window: the press that makes grips hot, the live
// preview with its read-out, the drag applied by a click or a typed value
// (one undo step), copies with C held, and the host's grips.
#include "CommandTestSupport.h"

#include "commands/input/DrGrips.h"
#include "commands/input/DrWindowInput.h"
#include "database/aids/DrSelSettings.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/refs/DrDbBlockRef.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "geometry/CGePointSet.h"
#include "database/entity/DrEntityCreate.h"
#include "view/tests/WindowTestAccess.h"
#include "commands/framework/DrCommandsHooks.h"

namespace {

std::u16string g_caption;
std::u16string g_prefill;
std::u16string g_answer;

bool AnswerBox(os::HWND, os::Point, const char16_t* caption, char16_t* buffer, size_t capacity) {
    g_caption = caption;
    g_prefill = buffer;
    if (g_answer.empty()) return false;
    g_answer.copy(buffer, capacity - 1);
    buffer[std::min(g_answer.size(), capacity - 1)] = 0;
    return true;
}

class GripEditTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        SelSettings() = DrSelSettings{};
        DrDialogEntries entries;
        entries.RunValueDialog = &AnswerBox;
        CommandsHooks().dialogEntries = entries;
        g_caption.clear();
        g_prefill.clear();
        g_answer.clear();
    }
    DrDbLine* Line(CGePoint a, CGePoint b) {
        DrDbLine* line = AddLine(model, a, b);
        line->Regen();
        model->UpdateExtents(line);
        return line;
    }
    // A left press at a drawing point while no command runs.
    void Press(double x, double y) {
        const os::Point p = PixelOf(x, y);
        os::headless::MouseMove(window->Frame().hwnd, p.x, p.y);
        os::headless::Click(window->Frame().hwnd, p.x, p.y);
        os::headless::PumpMessages();
    }
    void Tab() {
        os::headless::KeyPress(os::VK_TAB);
        os::headless::PumpMessages();
    }
    // The drag overlay at a point, drawn on a canvas of its own; the calls
    // made with a dotted pen.
    std::vector<os::DcCall> Preview(double x, double y) {
        os::testing::Canvas canvas(kWidth, kHeight);
        os::DcRecording rec;
        canvas.dc->SetRecorder(&rec);
        DrawGripDrag(*window, canvas.dc, 0xFFFFFF, {x, y}, false, false);
        canvas.dc->SetRecorder(nullptr);
        std::vector<os::DcCall> dotted;
        for (const os::DcCall& c : rec.calls)
            if (c.pen.lopnStyle == os::PS_DOT) dotted.push_back(c);
        return dotted;
    }
    // Whether a dotted call runs down the whole window at pixel column x.
    static bool RunsDownTheWindowAt(const std::vector<os::DcCall>& calls, int x) {
        for (const os::DcCall& c : calls) {
            if (c.points.size() != 2 || c.points[0].x != x || c.points[1].x != x) continue;
            if (std::min(c.points[0].y, c.points[1].y) <= 0 && std::max(c.points[0].y, c.points[1].y) >= kHeight - 1)
                return true;
        }
        return false;
    }
    static CGeRect BoxAt(const CGePoint& p) { return {p.x - 4, p.y - 4, p.x + 4, p.y + 4}; }
    DrDbPolyline* BezierCurve(std::initializer_list<CGePoint> points) {
        auto* pline = static_cast<DrDbPolyline*>(AddEntityToBlock(model, DrDbPolyline::Create(model)));
        pline->SetFitType(kPlineFitBezier);
        for (const CGePoint& p : points) pline->AddVertex(p, 0, 0, 0);
        pline->Regen();
        return pline;
    }
};

TEST_F(GripEditTest, OnePressMakesTheSharedEndHotOnBothLinesAndOneDragMovesBoth) {
    DrDbLine* a = Line({10, 10}, {50, 10});
    DrDbLine* b = Line({50, 10}, {50, 60});
    SelectEntity(*model, a, true);
    SelectEntity(*model, b, true);
    Press(50, 10);
    ASSERT_TRUE(window->Cursor().gripDrag);
    ASSERT_NE(GetHotGrip(*window), nullptr);
    EXPECT_EQ(GetHotGrip(*window)->entity, a);
    // The grip's base is the last point of typed input.
    CGePoint base;
    ASSERT_TRUE(GetLastPoint(*window, base));
    EXPECT_EQ(base.x, 50.0);

    // The preview changes nothing and reads the length and angle out.
    Preview(50, 30);
    EXPECT_EQ(a->x2, 50.0);
    EXPECT_EQ(a->y2, 10.0);
    EXPECT_EQ(std::u16string(window->Cursor().text).substr(0, 2), u"L=");

    Press(70, 20);
    EXPECT_FALSE(window->Cursor().gripDrag);
    EXPECT_EQ(InputOf(*window).hotGrip, nullptr);
    EXPECT_EQ(a->x2, 70.0);
    EXPECT_EQ(a->y2, 20.0);
    EXPECT_EQ(b->x1, 70.0);
    EXPECT_EQ(b->y1, 20.0);
    EXPECT_FALSE(HasLastPoint(*window));
    ASSERT_TRUE(drawing.GetUndoList()->Undo(model));
    EXPECT_EQ(a->x2, 50.0);
    EXPECT_EQ(b->y1, 10.0);
}

TEST_F(GripEditTest, HoldingCWhileApplyingCopiesTheEntity) {
    DrDbLine* a = Line({10, 10}, {50, 10});
    SelectEntity(*model, a, true);
    Press(50, 10);
    ASSERT_TRUE(window->Cursor().gripDrag);
    os::headless::KeyDown('C');
    Press(80, 40);
    os::headless::KeyUp('C');
    EXPECT_EQ(a->x2, 50.0);
    auto* copy = dynamic_cast<DrDbLine*>(a->Next());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->x2, 80.0);
    EXPECT_EQ(copy->y2, 40.0);
}

TEST_F(GripEditTest, TabDuringADragTypesTheGripPosition) {
    DrDbLine* a = Line({10, 10}, {50, 10});
    SelectEntity(*model, a, true);
    Press(10, 10);
    ASSERT_TRUE(window->Cursor().gripDrag);
    g_answer = u"@5,5";
    Tab();
    EXPECT_EQ(g_caption, u"GRIP_POS");
    EXPECT_TRUE(g_prefill.empty());
    EXPECT_FALSE(window->Cursor().gripDrag);
    EXPECT_EQ(a->x1, 15.0);
    EXPECT_EQ(a->y1, 15.0);
}

TEST_F(GripEditTest, TabOnTheRotationGripAsksForTheAngle) {
    DrDbLine* a = Line({10, 10}, {50, 10});
    DrDbLine* b = Line({10, 30}, {50, 30});
    SelectEntity(*model, a, true);
    SelectEntity(*model, b, true);
    model->GetSelSet().BuildGrips(true);
    // Box grip 1 turns the selection about the centre; its marker lies 32
    // pixels along its angle.
    const DrGrip* rotate = model->GetSelSet().GetFirstGrip()->Next();
    ASSERT_EQ(rotate->kind, 1);
    const CGePoint marker = rotate->GetMarkerPos(window->ScaleX(), SelSettings().gripSize);
    Press(marker.x, marker.y);
    ASSERT_TRUE(window->Cursor().gripDrag);
    ASSERT_EQ(GetHotGrip(*window), rotate);
    g_answer = u"90";
    Tab();
    EXPECT_EQ(g_caption, u"GRIP_ANG");
    EXPECT_FALSE(g_prefill.empty());
    // A quarter turn about (30, 20).
    EXPECT_NEAR(a->x1, 40.0, 1e-9);
    EXPECT_NEAR(a->y1, 0.0, 1e-9);
}

TEST_F(GripEditTest, AReferenceOfASingleGripBlockTakesOnlyItsInsertionGrip) {
    bool existed = false;
    DrDbBlock* door = drawing.GetBlockTable()->AddBlock(u"Door", &existed);
    AddLine(door, {0, 0}, {10, 0});
    AddAttdef(door, 0, u"NO", u"", u"1", {30, 30}, 0, 2.5, 1.0, 0.0, 0.0);
    DrDbBlockRef* ref = AddBlockRefUniform(model, door, {100, 100}, 1.0, 0.0);
    ref->Regen();
    SelectEntity(*model, ref, true);
    // The attribute's grip comes after the reference's own ones.
    const DrGrip* value = nullptr;
    for (const DrGrip* g = model->GetSelSet().GetFirstGrip(); g; g = g->Next())
        if (g->entity == ref && g->index > 1) value = g;
    ASSERT_NE(value, nullptr);
    const CGePoint at = value->point;
    ASSERT_GT(at.x, 120.0);
    ASSERT_TRUE(HitSelectionGrips(*window, BoxAt(at)));
    EXPECT_EQ(GetHotGrip(*window)->index, value->index);

    door->SetSavedFlag(true);
    model->GetSelSet().BuildGrips(false);
    EXPECT_FALSE(HitSelectionGrips(*window, BoxAt(at)));
    // Taking the insertion grip empties the drawing's extra snap points.
    drawing.GetPointSet().AddPoint({300, 200});
    ASSERT_TRUE(HitSelectionGrips(*window, BoxAt({100, 100})));
    EXPECT_EQ(GetHotGrip(*window)->index, 0);
    EXPECT_EQ(drawing.GetPointSet().GetHead(), nullptr);
}

TEST_F(GripEditTest, ApplyingADragEmptiesTheExtraSnapPoints) {
    DrDbLine* a = Line({10, 10}, {50, 10});
    SelectEntity(*model, a, true);
    Press(50, 10);
    ASSERT_TRUE(window->Cursor().gripDrag);
    drawing.GetPointSet().AddPoint({300, 200});
    Press(60, 20);
    EXPECT_EQ(a->x2, 60.0);
    EXPECT_EQ(drawing.GetPointSet().GetHead(), nullptr);
}

TEST_F(GripEditTest, ADraggedControlPointShowsItsHandleAsAConstructionLine) {
    DrDbPolyline* curve = BezierCurve({{100, 100}, {100, 150}, {150, 150}, {200, 100}});
    SelectEntity(*model, curve, true);
    ASSERT_TRUE(HitSelectionGrips(*window, BoxAt({100, 150})));
    ASSERT_EQ(GetHotGrip(*window)->index, 1);
    DrWindowTestAccess::Cursor(*window).gripDrag = true;
    // The handle runs from the first vertex up through the dragged point.
    const int column = PixelOf(100, 0).x;
    EXPECT_TRUE(RunsDownTheWindowAt(Preview(100, 200), column));
    EXPECT_FALSE(model->GetRubberBand().shown);
    EXPECT_EQ(curve->GetVertex(1)->GetPoint().y, 150.0);

    // With a second hot grip no handle is shown.
    DrDbPolyline* other = BezierCurve({{300, 100}, {100, 150}, {150, 250}, {200, 250}});
    SelectEntity(*model, other, true);
    ASSERT_TRUE(HitSelectionGrips(*window, BoxAt({100, 150})));
    EXPECT_FALSE(RunsDownTheWindowAt(Preview(100, 200), column));
    EXPECT_FALSE(model->GetRubberBand().shown);
}

TEST_F(GripEditTest, HostGripsUnderTheBoxWithCtrlMakeOnlyTheFirstHot) {
    window->SetBlock(nullptr, false);
    for (int key : {1, 2}) {
        DrHostGrip g;
        g.key = key;
        g.point = g.base = {100, 100};
        AddHostGrip(*window, g);
    }
    const CGeRect box{95, 95, 105, 105};
    ASSERT_TRUE(HitGrips(*window, box, true));
    EXPECT_TRUE(window->HostOptions().hostGrips[0].hot);
    EXPECT_FALSE(window->HostOptions().hostGrips[1].hot);
    ASSERT_TRUE(HitGrips(*window, box, false));
    EXPECT_TRUE(window->HostOptions().hostGrips[1].hot);

    // Applying tells the host of the first hot one and moves it.
    Listen({163});
    ApplyGripDrag(*window, {120, 130}, false, false);
    ASSERT_EQ(Count(163), 1);
    EXPECT_EQ(Log()[0].data.ints[1], 1);
    EXPECT_EQ(Log()[0].data.doubles[1], 120.0);
    EXPECT_EQ(window->HostOptions().hostGrips[0].point.x, 120.0);
    EXPECT_FALSE(window->HostOptions().hostGrips[0].hot);
    EXPECT_EQ(FindHostGrip(*window, 0, 2), &window->HostOptions().hostGrips[1]);
    ClearHostGrips(*window);
    EXPECT_TRUE(window->HostOptions().hostGrips.empty());
}

// A host that hears a grip moving or moved may take its grips away or add
// others: the drag neither reads nor writes the grips it had before, and
// tells of no grip the host took away.
TEST_F(GripEditTest, AHostThatChangesItsGripsWhileHearingTheDragLeavesTheDragSound) {
    static DrWindow* target = nullptr;
    static int heard = 0;
    target = window;
    const auto clear = [](DrEventRecord*) {
        ++heard;
        ClearHostGrips(*target);
        return int32_t(0);
    };
    const auto grow = [](DrEventRecord*) {
        ++heard;
        for (int k = 0; k < 64; ++k) {
            DrHostGrip g;
            g.key = 100 + k;
            AddHostGrip(*target, g);
        }
        return int32_t(0);
    };
    struct Case {
        int32_t event;
        DrEventRecordProc proc;
        int heard;     // the events the host heard
        size_t grips;  // the host's grips after the drag
    };
    // The growing host comes first, while the grips have no room to spare.
    for (const Case& c : {Case{kEventGripMoving, +grow, 2, 2 + 64 + 64}, Case{kEventGripMoving, +clear, 1, 0},
                          Case{kEventGripMoved, +clear, 1, 0}, Case{kEventGripMoved, +grow, 1, 2 + 64}}) {
        SCOPED_TRACE(c.event);
        window->SetBlock(nullptr, false);
        ClearHostGrips(*window);
        for (int key : {1, 2}) {
            DrHostGrip g;
            g.key = key;
            g.point = g.base = {100, 100};
            AddHostGrip(*window, g);
        }
        ASSERT_TRUE(HitGrips(*window, {95, 95, 105, 105}, false));
        heard = 0;
        GetEventRecord(c.event)->SetProc(c.proc, 0, nullptr);
        if (c.event == kEventGripMoved) {
            ApplyGripDrag(*window, {120, 130}, false, false);
        } else {
            os::HDC dc = os::GetDC(window->Frame().hwnd);
            DrawGripDrag(*window, dc, 0, {120, 130}, false, false);
            os::ReleaseDC(window->Frame().hwnd, dc);
        }
        GetEventRecord(c.event)->SetProc(nullptr, 0, nullptr);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(window->HostOptions().hostGrips.size(), c.grips);
        for (const DrHostGrip& g : window->HostOptions().hostGrips) {
            if (g.key >= 100) {
                EXPECT_EQ(g.point.x, 0.0);
            }
        }
        if (c.event == kEventGripMoved && c.grips) {
            EXPECT_EQ(window->HostOptions().hostGrips[0].point.x, 120.0);
        }
    }
    ClearHostGrips(*window);
}

}  // namespace
