// The shown block: events of switching, extents, block and shape editing
// and the linetype view limits.
#include "ViewTestSupport.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/drawing/DrDrawing.h"
#include "entities/EntityClasses.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/ops/BlockShapes.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/shapes/DrDbShape.h"
#include "view/tests/WindowTestAccess.h"

namespace {

// The window starts without a block, so that each test can begin listening or add entities before
// its first SetBlock.
class WindowBlockTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterEntityClasses();
        drawing.Reset();
        model = drawing.GetModelSpace();
        window = DrWindow::Create(host, 0, 0, 0, 500, 500, 0);
    }
    // The window is deleted while the drawing, a member of the fixture, still exists.
    void TearDown() override {
        DrWindow::Delete(window);
        ViewTest::TearDown();
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    DrWindow* window = nullptr;
};

}  // namespace

TEST_F(WindowBlockTest, SwitchingRaisesTheEventsAndReshowingOnlyReloads) {
    Listen({kEventDrawingAttached, kEventWindowExtents, kEventLayer});
    window->SetBlock(model, true);
    // Switching to a block raises the extents event twice; showing the same block again, further
    // down, raises it once and neither of the other two.
    EXPECT_EQ(Count(kEventWindowExtents), 2);
    EXPECT_EQ(Count(kEventDrawingAttached), 1);
    EXPECT_EQ(Count(kEventLayer), 1);
    for (const Raised& r : Log()) {
        if (r.id == kEventDrawingAttached) {
            EXPECT_EQ(r.data.window, window);
            EXPECT_EQ(r.data.block, model);
            EXPECT_EQ(r.data.drawing, &drawing);
        }
        if (r.id == kEventLayer) {
            // The layer event names no window, unlike the attach event, which carries window,
            // block and drawing.
            EXPECT_EQ(r.data.window, nullptr);
        }
    }
    // An empty block shows the default extents.
    EXPECT_DOUBLE_EQ(window->ExtentsRect().xmax, 100.0);
    EXPECT_DOUBLE_EQ(window->VisibleRect().GetCenter().x, 50.0);
    EXPECT_EQ(window->PaintOptions().backgroundColor, os::COLORREF(drawing.GetSettings().modelBackgroundColor));
    // The window points at the drawing's own grid settings and does not copy them. Without a block
    // it falls back to a grid of its own, as the end of the test shows.
    EXPECT_EQ(window->Aids().grid, &drawing.GetGridSnap());

    Log().clear();
    window->SetBlock(model, true);
    EXPECT_EQ(Count(kEventWindowExtents), 1);
    EXPECT_EQ(Count(kEventDrawingAttached), 0);
    EXPECT_EQ(Count(kEventLayer), 0);

    window->SetBlock(nullptr, true);
    EXPECT_EQ(window->Aids().grid, &window->Aids().ownGrid);
}

TEST_F(WindowBlockTest, ExtentsTakeTheTerrainModelWhenItIsShown) {
    struct Tin : DrTinModelLink {
        uint32_t GetTag() const override { return kTag; }
        CGeRect GetExtents() const override { return {-50, -50, 10, 10}; }
    } tin;
    AddLine(model, {0, 0}, {200, 100});
    window->SetBlock(model, true);
    DrWindowTestAccess::Aids(*window).tin = &tin;
    DrWindowTestAccess::Aids(*window).tinShown = true;
    window->SetExtents({0, 0, 200, 100}, false);
    EXPECT_DOUBLE_EQ(window->ExtentsRect().xmin, -50.0);
    EXPECT_DOUBLE_EQ(window->ExtentsRect().xmax, 200.0);
    window->UpdateExtents();  // keeps the previous extents with the model
    EXPECT_DOUBLE_EQ(window->ExtentsRect().ymin, -50.0);
    EXPECT_DOUBLE_EQ(window->ExtentsRect().ymax, 100.0);
}

// The base point moves by 10 in both passes. After Yes the reference keeps its insertion point, so
// its picture shifts; after No the insertion point moves by the same 10, from 5 to 15, and the
// picture stays in place.
TEST_F(WindowBlockTest, AMovedBasePointMovesTheReferencesOnlyWhenAnsweredNo) {
    bool existed = false;
    DrDbBlock* def = drawing.GetBlockTable()->AddBlock(u"Door", &existed);
    ASSERT_NE(def, nullptr);
    AddLine(def, {0, 0}, {1, 1});
    DrDbBlockRef* ref = AddBlockRefUniform(model, def, {5, 5}, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    window->SetBlock(model, true);

    for (int answer : {os::IDYES, os::IDNO}) {
        const double before = ref->GetInsPoint().x;
        ASSERT_TRUE(window->BlockEdit().BeginBlockEdit(def));
        EXPECT_EQ(window->GetBlock(), def);
        EXPECT_TRUE(window->BlockEdit().IsEditingBlock());
        def->SetBasePoint({def->GetBasePoint().x + 10, def->GetBasePoint().y});
        // The click must be scripted before EndBlockEdit, which shows the question and waits for
        // the answer.
        os::script::on(os::kMessageBoxTemplate).click(answer);
        ASSERT_TRUE(window->BlockEdit().EndBlockEdit());
        EXPECT_EQ(window->GetBlock(), model);
        EXPECT_EQ(window->BlockEdit().PreviousBlock(), nullptr);
        EXPECT_DOUBLE_EQ(ref->GetInsPoint().x, before + (answer == os::IDNO ? 10.0 : 0.0));
    }
    // No click is left over, so the question really came up in both passes.
    EXPECT_TRUE(os::script::Unused().empty());
    EXPECT_FALSE(window->BlockEdit().EndBlockEdit());  // model space is not edited
}

TEST_F(WindowBlockTest, EndingAShapeEditKeepsTheCurveKinds) {
    AddLine(model, {0, 0}, {10, 0});
    AddCircle(model, {5, 5}, 2.0);
    // With null as the starting point the shape takes in what the block holds so far, the line and
    // the circle.
    DrDbShape* shape = ShapeFromEntitiesSince(model, nullptr);
    ASSERT_NE(shape, nullptr);
    window->SetBlock(model, true);
    ASSERT_TRUE(window->BlockEdit().BeginShapeEdit(shape));
    DrDbBlock* temp = window->GetBlock();
    // The shape is edited in a temporary block with a fixed name, which leaves room for one shape
    // edit at a time. It is gone once the edit ends.
    ASSERT_EQ(temp, drawing.GetBlockTable()->FindBlock(DrWindowBlockEdit::kShapeBlockName));
    EXPECT_EQ(temp->GetEditedShape(), shape);
    EXPECT_FALSE(window->BlockEdit().BeginShapeEdit(shape));  // one shape edit at a time

    // A text cannot become a shape member, so it is dropped at the end, while the polyline and the
    // arc join the shape.
    AddText(temp, u"label", {1, 1});
    const CGePoint pts[3] = {{0, 0}, {1, 0}, {1, 1}};
    AddPolylineFromPoints(temp, pts, 3, false);
    AddArc(temp, {0, 0}, 3.0, 0.0, 1.0);
    ASSERT_TRUE(window->BlockEdit().EndBlockEdit());
    EXPECT_EQ(window->GetBlock(), model);
    EXPECT_EQ(drawing.GetBlockTable()->FindBlock(DrWindowBlockEdit::kShapeBlockName), nullptr);
    int kinds[4] = {};
    for (CWvObject* o = shape->GetMembers().GetHead(); o; o = o->m_next) {
        const int16_t type = static_cast<DrDbEntity*>(o)->GetType();
        kinds[0] += type == kEntLine;
        kinds[1] += type == kEntCircle;
        kinds[2] += type == kEntPolyline;
        kinds[3] += type == kEntArc;
    }
    // Four members: the line and circle from before plus the polyline and arc. The kinds also add
    // up to 4, so no member was turned into another type.
    EXPECT_EQ(shape->GetMemberCount(), 4);
    EXPECT_EQ(kinds[0] + kinds[1] + kinds[2] + kinds[3], 4);
}

TEST_F(WindowBlockTest, AShapeWithoutItemsIsRefusedWithoutATemporaryBlock) {
    DrDbShape* empty = NewShape(model);
    ASSERT_NE(empty, nullptr);
    window->SetBlock(model, true);
    // The refusal must leave neither the temporary block nor a switched window behind, or the
    // later edit of a real shape would be refused too.
    EXPECT_FALSE(window->BlockEdit().BeginShapeEdit(empty));
    EXPECT_EQ(drawing.GetBlockTable()->FindBlock(DrWindowBlockEdit::kShapeBlockName), nullptr);
    EXPECT_EQ(window->GetBlock(), model);
    // A real shape can still be edited afterwards.
    AddLine(model, {0, 0}, {1, 0});
    // The empty shape marks the starting point, so the new shape is made from the line added after
    // it.
    DrDbShape* shape = ShapeFromEntitiesSince(model, empty);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(window->BlockEdit().BeginShapeEdit(shape));
    EXPECT_TRUE(window->BlockEdit().EndBlockEdit());
}

// The accepted pairs have a minimum of at least 1 and a maximum above twice the minimum: 2 and 10
// pass, 5 and 9 do not. Other characters may stand before and between the numbers, as in "x3;40",
// but a single number is refused.
TEST_F(WindowBlockTest, LinetypeViewLimitsFromText) {
    struct Case {
        const char16_t* text;
        bool taken;
        int32_t min, max;
    };
    const Case cases[] = {
        {u"2 - 10", true, 2, 10},
        {u"5 - 9", false, 10, 3000},
        {u"0 - 10", false, 10, 3000},
        {u"12", false, 10, 3000},
        {u"1234567890123456789012345678901 - 5", false, 10, 3000},
        {u"x3;40", true, 3, 40},
    };
    for (const Case& c : cases) {
        // An accepted text writes to the window and to the engine-wide options, so both are put
        // back before each case; a refused one must leave 10 and 3000.
        DrWindowTestAccess::PaintOptions(*window).ltViewMin = ViewOptions().ltViewMin = 10;
        DrWindowTestAccess::PaintOptions(*window).ltViewMax = ViewOptions().ltViewMax = 3000;
        EXPECT_EQ(window->Change().ParseLtView(c.text), c.taken) << std::string(c.text, c.text + 3);
        EXPECT_EQ(window->PaintOptions().ltViewMin, c.min);
        EXPECT_EQ(window->PaintOptions().ltViewMax, c.max);
        EXPECT_EQ(ViewOptions().ltViewMin, c.min);
    }
    DrWindowTestAccess::PaintOptions(*window).ltViewMin = 10;
    DrWindowTestAccess::PaintOptions(*window).ltViewMax = 3000;
    char16_t text[32];
    window->PaintOptions().FormatLtView(text, 32);
    EXPECT_EQ(std::u16string(text), u"10 - 3000");
    // The limit is strict: against a maximum of 3000, 2 * 1500 = 3000 is refused and 2 * 1499 =
    // 2998 is taken. The next check relies on that 1499, since a maximum of 2998 is then exactly
    // twice the minimum and is refused.
    EXPECT_FALSE(window->Change().SetLtViewMin(1500));
    EXPECT_TRUE(window->Change().SetLtViewMin(1499));
    EXPECT_FALSE(window->Change().SetLtViewMax(2998));
}
