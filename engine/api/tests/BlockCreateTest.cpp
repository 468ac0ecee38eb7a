// The exported block creators: block checks and codes, the plain and
// notified flows, the pending vertex buffer, the shape start mark, fillets,
// ellipse replacement and clones across drawings.
#include <cmath>
#include <memory>
#include <vector>

#include "CreateTestSupport.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbXline.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/shapes/DrDbShape.h"
#include "geometry/GeAngle.h"
#include "entities/text/DrDbText.h"
#include "api/DrApiHandles.h"

namespace {

// Calls the exported block creators on a model space and checks the returned handle, the error
// code, the entity count and the number of host events. The fixture hooks OnAdded to event 132
// before each test and unhooks it afterwards, so the size of g_added tells how many additions were
// reported. Two further states live outside the drawing and carry over from one call to the next:
// the pending vertex buffer and the shape start mark. Many tests therefore depend on call order,
// since one call fills or sets such a state and a later one uses or clears it.
std::vector<int32_t> g_added;
// The list gets a constant rather than the handle, so tests can count events but cannot tell which
// entity raised them.
int32_t OnAdded(DrHandle) {
    g_added.push_back(132);
    return 0;
}

class BlockCreate : public CreateApiTest {
protected:
    void SetUp() override {
        CreateApiTest::SetUp();
        // Cleared after the base setup, so anything reported while the drawing was being prepared
        // does not count towards a test.
        g_added.clear();
        drEventSetProc(132, OnAdded, 0, nullptr);
        drEventsEnable(1);
    }
    void TearDown() override {
        // The handler is removed before the base class tears down, so nothing done there can call
        // back into it.
        drEventSetProc(132, nullptr, 0, nullptr);
        CreateApiTest::TearDown();
    }
    int Count() const { return model->CountEntities(); }
};

TEST_F(BlockCreate, BlockCheckSetsTheCodeAndPlainCreatorsMarkTheDrawingModified) {
    DrDbEntity* line = AddLine(model, {0, 0}, {1, 0});
    // A line is a real entity handle but not a block, so it fails the block check with the same
    // code 1 as a null handle.
    EXPECT_EQ(drBlockAddLine(line, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(drBlockAddLine(nullptr, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);

    // Reset first, so that the flag read below can have been set by the creator alone.
    drawing->SetModified(false);
    auto* made = static_cast<DrDbLine*>(drBlockAddLine(model, 0, 0, 3, 4));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_DOUBLE_EQ(made->x2, 3.0);
    EXPECT_TRUE(drawing->IsModified());
    EXPECT_TRUE(g_added.empty());

    // A refused value: code 0, nothing added.
    const int before = Count();
    EXPECT_EQ(drBlockAddCircle(model, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(Count(), before);
    // The three points (0,0), (1,1) and (2,2) lie on one straight line, so no arc passes through
    // them.
    EXPECT_EQ(drBlockAddArc3P(model, 0, 0, 1, 1, 2, 2), nullptr);
    EXPECT_EQ(Count(), before);
}

TEST_F(BlockCreate, NotifiedCreatorsReportOnceWithTheHostEvent) {
    EXPECT_NE(drBlockAddPoint(model, 1, 1), nullptr);
    EXPECT_EQ(g_added.size(), 1u);

    EXPECT_NE(drBlockAddLine(model, 0, 0, 1, 1), nullptr);  // plain: no event
    EXPECT_EQ(g_added.size(), 1u);
    EXPECT_NE(drBlockAddXline(model, 0, 0, 1, 0), nullptr);
    EXPECT_NE(drBlockAddArc(model, 0, 0, 1, 0, 1), nullptr);
    EXPECT_EQ(g_added.size(), 3u);

    // Inside an open group the entity is recorded once.
    DrUndoList* undo = drawing->GetUndoList();
    undo->BeginGroup();
    DrHandle x = drBlockAddXline(model, 0, 0, 0, 1);
    undo->EndGroup();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(g_added.size(), 4u);
    // One undo step takes back the creation. The entity is erased rather than deleted, which is
    // why its handle can still be read here.
    EXPECT_TRUE(undo->Undo(model));
    EXPECT_TRUE(static_cast<DrDbEntity*>(x)->IsErased());
}

TEST_F(BlockCreate, RectanglesKeepRefusedSizesAtTheDefault) {
    // Each size is judged on its own: the width 0 is refused and stays 1, while the height 5 is
    // taken.
    auto* r = static_cast<DrDbRect*>(drBlockAddRect(model, 0, 0, 0, 5, 0, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->GetWidth(), 1.0);
    EXPECT_DOUBLE_EQ(r->GetHeight(), 5.0);

    // The given point is the middle of the bottom side: the centre keeps x = 2 and gets y = 2 + 4
    // / 2 = 4. A corner at (2,2) with the default width 1 would have put the centre at x = 2.5.
    auto* r2 = static_cast<DrDbRect*>(drBlockAddRect2(model, 2, 2, 0, 4, 0, 1));
    ASSERT_NE(r2, nullptr);
    EXPECT_DOUBLE_EQ(r2->GetCenter().x, 2.0);
    EXPECT_DOUBLE_EQ(r2->GetCenter().y, 4.0);
    EXPECT_TRUE(r2->HasFlag(kEntFlagFilled));
    EXPECT_EQ(g_added.size(), 2u);
}

TEST_F(BlockCreate, RegularPolygons) {
    auto vertices = [](DrHandle h) {
        std::vector<CGePoint> out;
        for (DrVertex* v = static_cast<DrDbPolyline*>(h)->GetFirstVertex(); v; v = v->Next()) out.push_back(v->GetPoint());
        return out;
    };
    // With the seventh argument 1 the vertices lie on the circle of radius 1, starting at angle 0
    // and going counterclockwise in steps of 90 degrees. The tolerance is needed because the
    // cosine of a quarter turn does not come out as exactly 0.
    std::vector<CGePoint> on = vertices(drBlockAddRPolygon(model, 4, 0, 0, 1, 0, 1, 0));
    const CGePoint want[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    ASSERT_EQ(on.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(on[i].x, want[i].x, 1e-12);
        EXPECT_NEAR(on[i].y, want[i].y, 1e-12);
    }
    // With 0 there, the circle touches the sides instead. The first vertex moves half a step to 45
    // degrees and out to 1 / cos(45°), about 1.414.
    std::vector<CGePoint> mid = vertices(drBlockAddRPolygon(model, 4, 0, 0, 1, 0, 0, 0));
    ASSERT_EQ(mid.size(), 4u);
    EXPECT_NEAR(std::atan2(mid[0].y, mid[0].x), kGePi / 4, 1e-12);
    EXPECT_NEAR(std::hypot(mid[0].x, mid[0].y), 1.0 / std::cos(kGePi / 4), 1e-12);

    // Two sides are too few for a polygon, yet the result is not null: it is an empty polyline
    // that stays open until drPlineEnd.
    DrHandle two = drBlockAddRPolygon(model, 2, 0, 0, 1, 0, 1, 0);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(static_cast<DrDbPolyline*>(two)->GetVertexCount(), 0u);
    // Begun polygons report when they are ended.
    EXPECT_TRUE(g_added.empty());
    EXPECT_EQ(drPlineEnd(two), 1);
    EXPECT_EQ(g_added.size(), 1u);
}

TEST_F(BlockCreate, PendingVertexBufferFeedsTheNextPolyline) {
    EXPECT_NE(drPlineAddVer(nullptr, nullptr, 0, 0), nullptr);
    EXPECT_NE(drPlineAddVer(nullptr, nullptr, 4, 0), nullptr);
    EXPECT_NE(drPlineAddVer(nullptr, nullptr, 4, 3), nullptr);
    // Because the buffer holds vertices, the polyline takes all three and is finished at once: it
    // is not left building and it reports without drPlineEnd.
    auto* p = static_cast<DrDbPolyline*>(drBlockAddPolyline(model, 0, 1, 1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetVertexCount(), 3u);
    EXPECT_TRUE(p->IsClosed());
    EXPECT_TRUE(p->HasFlag(kEntFlagFilled));
    EXPECT_FALSE(p->IsBuilding());
    EXPECT_EQ(PendingVertices().GetVertexCount(), 0u);
    EXPECT_EQ(g_added.size(), 1u);

    // A spline of one vertex is refused and empties the buffer.
    drPlineAddVer(nullptr, nullptr, 1, 1);
    EXPECT_EQ(drBlockAddSpline(model, 0, 0), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
    EXPECT_EQ(PendingVertices().GetVertexCount(), 0u);

    // A closed spline repeats its first vertex.
    drPlineAddVer(nullptr, nullptr, 0, 0);
    drPlineAddVer(nullptr, nullptr, 5, 0);
    drPlineAddVer(nullptr, nullptr, 5, 5);
    auto* s = static_cast<DrDbPolyline*>(drBlockAddSpline(model, 1, 0));
    ASSERT_NE(s, nullptr);
    // Three buffered vertices plus the repeated first one make four.
    EXPECT_EQ(s->GetVertexCount(), 4u);
    EXPECT_EQ(s->GetFitKind(), kPlineFitSpline);

    // The isoline command leaves the buffer; a bad block empties it.
    drPlineAddVer(nullptr, nullptr, 1, 1);
    // This call returns before it touches the buffer, so the vertex is still there for the next
    // call, where a drawing handle passed as the block fails the check.
    EXPECT_EQ(drBlockAddPolyline(model, DR_FIT_ISOLINES, 0, 0), nullptr);
    EXPECT_EQ(PendingVertices().GetVertexCount(), 1u);
    EXPECT_EQ(drBlockAddPolyline(drawing.get(), 0, 0, 0), nullptr);
    EXPECT_EQ(drGetErrorCode(), 1);
    EXPECT_EQ(PendingVertices().GetVertexCount(), 0u);

    // (NULL, 1, 0, 0) empties the buffer.
    drPlineAddVer(nullptr, nullptr, 1, 1);
    EXPECT_EQ(drPlineAddVer(nullptr, DR_VERTEX_CLEAR, 0, 0), nullptr);
    EXPECT_EQ(PendingVertices().GetVertexCount(), 0u);
}

TEST_F(BlockCreate, PolylineBeingBuiltTakesNullVerticesUntilEnded) {
    // With an empty buffer the same creator leaves the polyline open, and it becomes the target of
    // vertex calls that pass a null polyline.
    auto* p = static_cast<DrDbPolyline*>(drBlockAddPolyline(model, 0, 0, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsBuilding());
    DrHandle v0 = drPlineAddVer(nullptr, nullptr, 0, 0);
    drPlineAddVer2(nullptr, nullptr, 10, 0, 0.5, 1, 2);
    // The new point is measured from v0 but appended at the end: from (0,0) at 90 degrees over a
    // distance of 2 it lands at (0,2), after the vertex at (10,0).
    EXPECT_NE(drPlineAddVerDir(nullptr, v0, kGePi / 2, 2), nullptr);
    ASSERT_EQ(p->GetVertexCount(), 3u);
    EXPECT_NEAR(p->GetLastVertex()->y, 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(p->GetVertex(1)->arc, 0.5);
    EXPECT_TRUE(g_added.empty());
    EXPECT_EQ(drPlineEnd(p), 1);
    EXPECT_EQ(g_added.size(), 1u);
    EXPECT_FALSE(p->IsBuilding());

    // Once ended, NULL means the buffer again; a deleted polyline is none.
    EXPECT_NE(drPlineAddVer(nullptr, nullptr, 7, 7), nullptr);
    EXPECT_EQ(PendingVertices().GetVertexCount(), 1u);
    // Emptied so that the single vertex counted at the end can come only from the call made after
    // the deletion.
    ClearPendingVertices();
    auto* q = static_cast<DrDbPolyline*>(drBlockAddPolyline(model, 0, 0, 0));
    // Deleting a polyline that is still being built must also drop it as the target, or the next
    // null vertex would be written to a dead object.
    model->GetEntityList().Delete(q);
    EXPECT_NE(drPlineAddVer(nullptr, nullptr, 1, 2), nullptr);
    EXPECT_EQ(PendingVertices().GetVertexCount(), 1u);
}

TEST_F(BlockCreate, ShapesFromTheStartMark) {
    // Nothing is added between the mark and the shape call, so there is nothing to collect and the
    // result is null.
    EXPECT_EQ(drBlockBeginShape(model), 1);
    EXPECT_EQ(drBlockAddShape(model), nullptr);

    EXPECT_EQ(drBlockBeginShape(model), 1);
    DrHandle line = drBlockAddLine(model, 0, 0, 1, 0);
    // Added after the mark like the line, but a text cannot be a member: it stays in the block and
    // the shape is placed behind it.
    DrDbEntity* text = AddText(model, u"t", {5, 5});
    auto* shape = static_cast<DrDbShape*>(drBlockAddShape(model));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetMemberCount(), 1);
    EXPECT_EQ(ApiEntity(line), nullptr);  // deleted, not erased
    EXPECT_EQ(text->GetBlock(), model);
    EXPECT_EQ(model->GetLastEntity(), shape);

    // Without a mark: an empty shape.
    DrHandle empty = drBlockAddShape(model);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(static_cast<DrDbShape*>(empty)->GetMemberCount(), 0);
}

TEST_F(BlockCreate, ShapeMarkOfAnotherBlockOrAGoneEntityIsRefused) {
    DrDrawing second;
    second.Reset();
    DrDbBlock* other = second.GetModelSpace();
    drBlockAddLine(model, 0, 0, 1, 0);
    // There is one mark for all blocks. Set on this model, it does not fit the other block, whose
    // line is left where it was.
    EXPECT_EQ(drBlockBeginShape(model), 1);
    drBlockAddLine(other, 0, 0, 1, 1);
    EXPECT_EQ(drBlockAddShape(other), nullptr);
    EXPECT_EQ(other->CountEntities(), 1);
    // The mark was reset: the next call makes an empty shape.
    EXPECT_NE(drBlockAddShape(other), nullptr);

    DrDbEntity* last = AddLine(model, {0, 0}, {2, 0});
    EXPECT_EQ(drBlockBeginShape(model), 1);
    drBlockAddLine(model, 0, 0, 3, 0);
    // The mark relies on the entity that was last when it was set. Once that one is gone the start
    // cannot be found, so the line added since stays loose.
    model->GetEntityList().Delete(last);
    const int before = Count();
    EXPECT_EQ(drBlockAddShape(model), nullptr);
    EXPECT_EQ(Count(), before);

    // A bad block clears the mark.
    EXPECT_EQ(drBlockBeginShape(model), 1);
    EXPECT_EQ(drBlockBeginShape(nullptr), 0);
    EXPECT_EQ(drGetErrorCode(), 1);
    // A mark still in force with nothing added after it would give null, as in the first shape
    // test, so getting an empty shape proves that the mark was cleared.
    DrHandle fresh = drBlockAddShape(model);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(static_cast<DrDbShape*>(fresh)->GetMemberCount(), 0);
}

TEST_F(BlockCreate, ShapeFromASelectionOfTextsGivesTheIdBack) {
    DrDbEntity* text = AddText(model, u"a", {0, 0});
    model->GetSelSet().SetSelected(text, true);
    const uint64_t next = drawing->GetNextId();
    const int before = Count();
    EXPECT_EQ(drBlockAddShapeSel(model, 1), nullptr);
    // The selection yields no member, so the shape is dropped and the id counter stands where it
    // was before the call.
    EXPECT_EQ(drawing->GetNextId(), next);
    EXPECT_EQ(Count(), before);
    EXPECT_FALSE(text->IsErased());
}

TEST_F(BlockCreate, EllipseReplacementAndConstructionLineAngles) {
    DrDbEllipse* round = AddEllipse(model, {0, 0}, 100, 100.05, 0, 0, 0);
    // Starts at -1 so that both results, 1 for a circle and 0 for no replacement, are visibly
    // written by the call.
    int32_t kind = -1;
    DrHandle circle = drBlockRepEllipse(model, round, &kind);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(static_cast<DrDbEntity*>(circle)->GetType(), kEntCircle);
    EXPECT_TRUE(round->IsErased());

    // Sizes that differ by 0.05 in 100 pass as a circle; a difference of 1 in 100 does not.
    DrDbEllipse* oval = AddEllipse(model, {0, 0}, 100, 101, 0, 0, 0);
    EXPECT_EQ(drBlockRepEllipse(model, oval, &kind), nullptr);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(drBlockRepEllipse(model, circle, &kind), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);

    struct Case {
        double x2, y2, angle;
    };
    // Angles are expected from 0 up to a full turn: for (-1,-1) the arctangent gives -3π/4, and
    // adding 2π makes 5π/4. Two equal points give 0 rather than a failure.
    const Case cases[] = {{-1, -1, 5 * kGePi / 4}, {0, 0, 0}, {0, -2, 3 * kGePi / 2}, {1, -1, 7 * kGePi / 4}, {-1, 1, 3 * kGePi / 4}};
    for (const Case& c : cases) {
        auto* x = static_cast<DrDbXline*>(drBlockAddXline2P(model, 0, 0, c.x2, c.y2, 0));
        ASSERT_NE(x, nullptr);
        EXPECT_NEAR(x->angle, c.angle, 1e-12) << c.x2 << "," << c.y2;
    }
}

TEST_F(BlockCreate, FilletOfTwoLines) {
    DrDbEntity* circle = AddCircle(model, {20, 20}, 1);
    DrDbLine* a = AddLine(model, {0, 0}, {10, 0});
    DrDbLine* b = AddLine(model, {12, 2}, {12, 10});
    const int before = Count();
    // A circle as the second entity, or the same line twice, is refused without changing the first
    // line.
    EXPECT_EQ(drBlockAddFillet(model, a, circle, 1), nullptr);
    EXPECT_EQ(drBlockAddFillet(model, a, a, 1), nullptr);
    EXPECT_EQ(Count(), before);
    EXPECT_DOUBLE_EQ(a->x2, 10.0);

    // Radius 0: the corner, one undo step, the first line as the result.
    EXPECT_EQ(drBlockAddFillet(model, a, b, 0), a);
    EXPECT_DOUBLE_EQ(a->x2, 12.0);
    EXPECT_DOUBLE_EQ(b->y1, 0.0);
    // Besides proving that both changes form one step, this restores the gap between the lines for
    // the fillet with a radius below.
    EXPECT_TRUE(drawing->GetUndoList()->Undo(model));
    EXPECT_DOUBLE_EQ(a->x2, 10.0);
    EXPECT_DOUBLE_EQ(b->y1, 2.0);

    DrHandle arc = drBlockAddFillet(model, a, b, 1);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(static_cast<DrDbEntity*>(arc)->GetType(), kEntArc);
}

TEST_F(BlockCreate, ClonesFromAnotherDrawingTakeThisDrawingsRecords) {
    // This drawing is destroyed when the test body ends, before the fixture's own, so a clone
    // still pointing to its layer or linetype would be left with dangling pointers.
    DrDrawing source;
    source.Reset();
    DrDbBlock* sourceModel = source.GetModelSpace();
    DrDbSymbolTable* srcLayers = source.GetTable(kTableLayer);
    DrDbSymbolTable* layers = drawing->GetTable(kTableLayer);
    ASSERT_NE(srcLayers, nullptr);
    DrDbLine* line = AddLine(sourceModel, {0, 0}, {1, 1});
    // The records are this drawing's own, found by name.
    auto* clone = static_cast<DrDbEntity*>(drBlockAddClone(model, line));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetBlock(), model);
    ASSERT_NE(clone->GetLayer(), nullptr);
    EXPECT_NE(clone->GetLayer(), line->GetLayer());
    EXPECT_EQ(clone->GetLayer(), layers->FindByName(line->GetLayer()->GetName()));
    DrDbSymbolTable* linetypes = drawing->GetTable(kTableLinetype);
    ASSERT_NE(clone->GetLinetype(), nullptr);
    EXPECT_NE(clone->GetLinetype(), line->GetLinetype());
    EXPECT_EQ(clone->GetLinetype(), linetypes->FindByName(clone->GetLinetype()->GetName()));
    EXPECT_EQ(clone->GetFilling(), nullptr);
    EXPECT_TRUE(drawing->IsModified());
    // A block is not an entity that can be cloned. The target block itself is valid, so the code
    // stays 0.
    EXPECT_EQ(drBlockAddClone(model, model), nullptr);
    EXPECT_EQ(drGetErrorCode(), 0);
}

}  // namespace
