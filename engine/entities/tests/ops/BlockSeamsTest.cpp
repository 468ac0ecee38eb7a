// Block operations that need the entity classes: lengths, the finders of the
// last open curve and of references by attribute, the reader's fix-ups and
// clipping rectangles, and the shape editor's copies.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/CWvStream.h"
#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/tests/DatabaseTestSupport.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/CurveSupport.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/ops/BlockFind.h"
#include "entities/ops/BlockReadFixup.h"
#include "entities/ops/BlockShapes.h"
#include "entities/ops/ShapeEdit.h"
#include "entities/raster/DrDbClipRect.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbMline.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/shapes/DrDbShape.h"
#include "entities/shapes/ShapeEntities.h"

namespace {

// Runs on the model space of a full drawing, with the entity classes registered so that written
// blocks can be read back into entities.
class BlockSeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawing.Reset();
        RegisterBasicEntities();
        RegisterCurveEntities();
        RegisterShapeEntities();
        RegisterClipRectClass();
        model = drawing.GetModelSpace();
    }
    // The read fix-up is installed in a shared hook table by one of the tests, and would otherwise
    // change what later tests read.
    void TearDown() override { DatabaseHooks().entityReadFixup = nullptr; }

    DrDbPolyline* Pline(const std::vector<CGePoint>& pts, bool closed = false) {
        return AddPolylineFromPoints(model, pts.data(), pts.size(), closed);
    }
    // The block's bytes read back into back.
    static bool ReadBack(DrDbBlock& from, DrDbBlock& back) {
        // The target block may belong to another drawing than the source. The result is that of
        // the read itself, so a test can also expect a refusal.
        std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { from.WriteToStream(s); });
        CWvStream s;
        OpenForReading(s, bytes, 157);
        return back.ReadFromStream(s);
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
};

}  // namespace

TEST_F(BlockSeamsTest, LengthOfEachMeasuredClassAndOfOthers) {
    DrPropValue pv;
    struct Case {
        DrDbEntity* entity;
        double length;
    };
    // The arc sweeps -π/2 at radius 2 and still measures +π, so the sign of the sweep does not
    // count. The rectangle gives 2 * (4 + 3) = 14. The arrow spans 5 units but gives 0, like the
    // point: neither is a measured class.
    const Case cases[] = {
        {AddLine(model, {0, 0}, {3, 4}), 5.0},
        {Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), 40.0},
        {AddCircle(model, {1, 1}, 2.0), 4.0 * M_PI},
        {AddArc(model, {0, 0}, 2.0, 1.0, -M_PI / 2), M_PI},
        {AddEllipse(model, {0, 0}, 1.0, 1.0, 0.0, 0.0, 0.0), 2.0 * M_PI},
        {AddRect(model, {0, 0}, 4.0, 3.0, 0.0, 0.0, false), 14.0},
        {AddArrow(model, {0, 0}, {3, 4}), 0.0},
        {AddPoint(model, {1, 1}), 0.0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.entity, nullptr);
        c.entity->Regen();
        EXPECT_NEAR(c.entity->GetLength(), c.length, 1e-9) << c.entity->GetType();
        // Reset to -1 for each case, so that the 0 expected for arrows and points must have been
        // written by GetPropValue and is not a leftover.
        pv.doubleValue = -1;
        // Property 5060 answers for the classes without a length too: it succeeds and gives 0, in
        // agreement with GetLength.
        ASSERT_TRUE(c.entity->GetPropValue(5060, pv)) << c.entity->GetType();
        EXPECT_NEAR(pv.doubleValue, c.length, 1e-9) << c.entity->GetType();
    }
}

TEST_F(BlockSeamsTest, FindLastOpenCurvesWithTwoVertices) {
    EXPECT_EQ(FindLastPolyline(model), nullptr);
    DrDbPolyline* open = Pline({{0, 0}, {1, 0}});
    Pline({{0, 0}, {1, 0}, {1, 1}}, true);
    Pline({{5, 5}, {5, 5}})->SetErased(true);
    // The polylines added after open are each passed over for one reason: closed, erased, or
    // having a single vertex. The line at the end of the list is of another class.
    DrDbPolyline* single = NewPolyline(model, 0, false, nullptr);
    ASSERT_NE(single, nullptr);
    single->AddVertex({2, 2}, 0, 0, 0);
    AddLine(model, {0, 0}, {1, 1});
    EXPECT_EQ(FindLastPolyline(model), open);

    DrDbMline* mline = NewMline(model);
    ASSERT_NE(mline, nullptr);
    mline->AddVertex({0, 0}, 0);
    mline->AddVertex({4, 0}, 0);
    DrDbMline* closedMline = NewMline(model);
    closedMline->AddVertex({0, 0}, 0);
    closedMline->AddVertex({4, 0}, 0);
    closedMline->AddVertex({4, 4}, 0);
    closedMline->SetClosed(true);
    // The closed multiline is newer but does not qualify, so the search goes on back to the open
    // one.
    EXPECT_EQ(FindLastMline(model), mline);

    DrDbBezier* bezier = NewBezier(model);
    ASSERT_NE(bezier, nullptr);
    bezier->AddVertex({0, 0}, 1, 0, 1, 0);
    EXPECT_EQ(FindLastBezier(model), nullptr);  // one vertex
    bezier->AddVertex({5, 0}, 1, 0, 1, 0);
    EXPECT_EQ(FindLastBezier(model), bezier);
    // Each finder looks at its own class, so the newer multilines and the curve do not disturb the
    // polyline's answer.
    EXPECT_EQ(FindLastPolyline(model), open);
}

TEST_F(BlockSeamsTest, BlockRefsByAttributeValue) {
    RegisterBlockContentHooks();
    bool existed = false;
    DrDbBlock* tagged = drawing.GetBlockTable()->AddBlock(u"Door", &existed);
    DrDbBlock* plain = drawing.GetBlockTable()->AddBlock(u"Plain", &existed);
    ASSERT_TRUE(tagged && plain);
    // The search relies on this flag of the referenced block: a reference to an unflagged block is
    // skipped even if it carries a matching attribute.
    tagged->SetFlags(tagged->GetFlags() | kBlockFlagAttributes);
    auto ref = [&](DrDbBlock* b, const char16_t* value) {
        auto* r = static_cast<DrDbBlockRef*>(model->AddEntity(DrDbBlockRef::Create(model)));
        r->SetRefBlock(b);
        r->AddAttrib(u"Mark", value);
        return r;
    };
    ref(plain, u"D1");                     // its block carries no definitions
    DrDbBlockRef* first = ref(tagged, u"D1");
    ref(tagged, u"D10");                   // not exactly the value
    ref(tagged, u"d1");                    // values compare exactly
    ref(tagged, u"D1")->SetErased(true);
    DrDbBlockRef* second = ref(tagged, u"D1");

    // With false the search just returns the first match and leaves the selection alone. With true
    // it still returns the first but selects every match.
    EXPECT_EQ(FindBlockRefByAttribute(model, u"MARK", u"D1", false), first);  // tags ignore case
    EXPECT_EQ(model->GetSelSet().GetCount(), 0);
    EXPECT_EQ(FindBlockRefByAttribute(model, u"mark", u"D1", true), first);
    // Of the six references two remain: the others fail by their block, by a different value
    // (twice) or by being erased.
    EXPECT_EQ(model->GetSelSet().GetCount(), 2);
    EXPECT_TRUE(first->IsSelected() && second->IsSelected());
    EXPECT_EQ(FindBlockRefByAttribute(model, u"Other", u"D1", true), nullptr);
    // This fixture's TearDown clears only the read fix-up, so the reference hook has to be cleared
    // here.
    DatabaseHooks().blockRefAccess = {};
}

TEST_F(BlockSeamsTest, ReaderReplacesNearlyCircularEllipses) {
    DrDbEllipse* round = AddEllipse(model, {1, 2}, 10.0, 10.005, 0.0, 0.0, 0.0);
    DrDbEllipse* arcLike = AddEllipse(model, {0, 0}, 4.0, 4.001, 0.0, 0.5, M_PI / 2);
    DrDbEllipse* oval = AddEllipse(model, {0, 0}, 4.0, 5.0, 0.0, 0.0, 0.0);
    ASSERT_TRUE(round && arcLike && oval);
    round->SetKey(41);
    // Noted before reading, to show that a replacement takes over the id of the ellipse it stands
    // for.
    const uint64_t roundId = round->GetId(), arcId = arcLike->GetId(), ovalId = oval->GetId();

    RegisterBlockReadFixups();
    DrDrawing other;
    other.Reset();
    DrDbBlock back(&other, kBlockModel);
    ASSERT_TRUE(ReadBack(*model, back));
    std::vector<DrDbEntity*> read;
    for (DrDbEntity* e = back.GetFirstEntity(); e; e = e->Next()) read.push_back(e);
    // Three entities and not five: the replaced ellipses do not stay behind as erased ones, and
    // each replacement sits at its ellipse's place in the order.
    ASSERT_EQ(read.size(), 3u);
    auto* circle = dynamic_cast<DrDbCircle*>(read[0]);
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->radius, 10.0);
    EXPECT_EQ(circle->GetId(), roundId);
    EXPECT_EQ(circle->GetKey(), 41);
    auto* arc = dynamic_cast<DrDbArc*>(read[1]);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetId(), arcId);
    EXPECT_NEAR(arc->included, M_PI / 2, 1e-12);
    EXPECT_NE(dynamic_cast<DrDbEllipse*>(read[2]), nullptr);
    EXPECT_EQ(read[2]->GetId(), ovalId);

    // Without the fix-up installed the ellipses stay.
    DatabaseHooks().entityReadFixup = nullptr;
    DrDbBlock plain(&other, kBlockModel);
    // The model is written a second time and still yields an ellipse, so the fix-up changed only
    // what was read and not the source block.
    ASSERT_TRUE(ReadBack(*model, plain));
    EXPECT_NE(dynamic_cast<DrDbEllipse*>(plain.GetFirstEntity()), nullptr);
}

TEST_F(BlockSeamsTest, ReadFixupSplitsPolylinesOfSeveralParts) {
    DrDbPolyline* pline = Pline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    DrDbPolyline* whole = Pline({{0, 5}, {1, 5}});
    ASSERT_TRUE(pline && whole);
    // Marks the second of five vertices, which splits the polyline into parts of two and three
    // vertices.
    pline->GetFirstVertex()->Next()->flags = 1;  // a part ends at (1, 0)
    // Null means that the entity needs no replacement and is to be kept as it was read.
    EXPECT_EQ(FixUpReadEntity(*model, *whole), nullptr);
    DrDbEntity* made = FixUpReadEntity(*model, *pline);
    auto* shape = dynamic_cast<DrDbShape*>(made);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetMemberCount(), 2);
    EXPECT_TRUE(pline->IsErased());
    // The shape is appended at the end, and the polyline is marked erased but can still be read.
    EXPECT_EQ(model->GetLastEntity(), made);
}

TEST_F(BlockSeamsTest, ClipRectanglesReadInModelSpaceOnly) {
    auto* clip = static_cast<DrDbClipRect*>(model->AddEntity(DrDbClipRect::Create(model)));
    ASSERT_NE(clip, nullptr);
    clip->SetName(u"Sheet");
    clip->SetColor(0x123456);
    DrDrawing other;
    other.Reset();
    DrDbBlock back(&other, kBlockModel);
    ASSERT_TRUE(ReadBack(*model, back));
    auto* read = dynamic_cast<DrDbClipRect*>(back.GetFirstEntity());
    ASSERT_NE(read, nullptr);
    // The record's own values win over the reader's starting values.
    EXPECT_EQ(std::u16string(read->GetName()), u"Sheet");
    EXPECT_EQ(read->GetColor(), 0x123456);
    EXPECT_FALSE(read->IsHidden());
    // The layer is the first record of the drawing being read into, not one of the drawing the
    // bytes came from.
    EXPECT_EQ(read->GetLayer(), other.GetTable(kTableLayer)->GetFirstRecord());

    DrDbBlock ordinary(&drawing, kBlockOrdinary);
    auto* misplaced = DrDbClipRect::Create(&ordinary);
    // AppendEntity is used directly here, so the id is assigned by hand first.
    misplaced->SetId(drawing.NewId());
    ordinary.AppendEntity(misplaced);
    DrDbBlock refused(&other, kBlockOrdinary);
    // A clipping rectangle in an ordinary block makes the whole read fail; it is not quietly
    // dropped.
    EXPECT_FALSE(ReadBack(ordinary, refused));
}

TEST_F(BlockSeamsTest, AShapeDestroyedDuringItsEditEndsTheEdit) {
    AddLine(model, {0, 0}, {10, 0});
    // A null starting point means from the beginning, so everything in the block goes into the
    // shape.
    DrDbShape* shape = ShapeFromEntitiesSince(model, nullptr);
    ASSERT_NE(shape, nullptr);
    bool existed = false;
    DrDbBlock* editor = drawing.GetBlockTable()->AddBlock(u"*ShapeEdit", &existed);
    ASSERT_TRUE(BeginShapeEdit(editor, shape));
    // Destroys the shape while the editor block still refers to it. The link must be cleared by
    // that, or EndShapeEdit would write the members back into freed memory.
    model->GetEntityList().Delete(shape);
    EXPECT_EQ(editor->GetEditedShape(), nullptr);
    EXPECT_FALSE(EndShapeEdit(editor));
}

TEST_F(BlockSeamsTest, ShapeEditCopiesMembersOutAndBack) {
    AddLine(model, {0, 0}, {10, 0});
    AddCircle(model, {5, 5}, 2.0);
    DrDbShape* shape = ShapeFromEntitiesSince(model, nullptr);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->GetMemberCount(), 2);
    // Kept as a copy, because the shape's members are exchanged below and its base point is
    // expected to stay exactly where it was.
    const CGePoint base = shape->GetBasePoint();

    bool existed = false;
    DrDbBlock* editor = drawing.GetBlockTable()->AddBlock(u"*ShapeEdit", &existed);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(EndShapeEdit(editor));  // nothing is being edited
    ASSERT_TRUE(BeginShapeEdit(editor, shape));
    EXPECT_EQ(editor->GetEditedShape(), shape);
    EXPECT_EQ(editor->GetEntityList().GetCount(), 2);
    EXPECT_FALSE(editor->GetExtents().IsZero());
    auto* line = dynamic_cast<DrDbLine*>(editor->GetFirstEntity());
    ASSERT_NE(line, nullptr);
    // The copies are placed on the layer of the shape they came from.
    EXPECT_EQ(line->GetLayer(), shape->GetLayer());
    EXPECT_TRUE(line->NeedsRegen() || line->GetSize() > 0);

    // Edits in the block: the line is erased, an arc and a point are added;
    // only the non-erased member kinds go back.
    line->SetErased(true);
    AddArc(editor, {0, 0}, 3.0, 0.0, M_PI);
    AddPoint(editor, {1, 1});
    ASSERT_TRUE(EndShapeEdit(editor));
    EXPECT_EQ(editor->GetEditedShape(), nullptr);
    // Of the two original copies the erased line drops out, the arc joins and the point is left
    // behind because it is no member kind: 2 - 1 + 1 = 2. The order of the editor's list is kept,
    // circle before arc.
    ASSERT_EQ(shape->GetMemberCount(), 2);
    auto* first = static_cast<DrDbEntity*>(shape->GetMembers().GetHead());
    EXPECT_EQ(first->GetType(), kEntCircle);
    EXPECT_EQ(static_cast<DrDbEntity*>(first->m_next)->GetType(), kEntArc);
    EXPECT_EQ(shape->GetBasePoint().x, base.x);
    EXPECT_EQ(shape->GetBasePoint().y, base.y);

    DrDbShape* empty = NewShape(model);
    ASSERT_NE(empty, nullptr);
    // An empty shape is refused, and the refusal must not leave the editor marked as editing it.
    EXPECT_FALSE(BeginShapeEdit(editor, empty));
    EXPECT_EQ(editor->GetEditedShape(), nullptr);
}
