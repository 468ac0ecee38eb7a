/*
 * Calls the functions that create texts, attribute definitions, block references, hatches,
 * viewports, cameras and civil entities, and checks the new entity, its effect on the block and
 * whether the creation is reported. SetUp hooks OnAdded into event record 132, and the hook
 * appends the event's id to g_added. Nothing clears that list during a test, so its size is the
 * running total of reports since SetUp. TearDown resets the event records so that the hook does
 * not outlive the test.
 */
#include <vector>

#include <gtest/gtest.h>

#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "database/tables/DrTableType.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"

namespace {

std::vector<int32_t> g_added;
// A free function has no access to the fixture, which is why the ids go to a variable at file
// level.
int32_t OnAdded(DrEventRecord* r) {
    g_added.push_back(r->eventId);
    return 0;
}

class RefTextCreateTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawing.Reset();
        // Fetched after Reset, so the pointer belongs to the drawing in its fresh state.
        model = drawing.GetModelSpace();
        g_added.clear();
        // Hooked up last, so nothing that Reset does can reach the list.
        GetEventRecord(132)->proc = OnAdded;
    }
    void TearDown() override { ResetEventRecords(); }
    // Null when there is no current record or it is no text style; the text test asserts this
    // before it compares styles.
    DrDbTextStyle* Style() {
        return dynamic_cast<DrDbTextStyle*>(drawing.GetTable(kTableTextStyle)->GetCurrentRecord());
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
};

TEST_F(RefTextCreateTest, TextsAreSeededSetAndReportedOnce) {
    ASSERT_NE(Style(), nullptr);
    DrDbText* t = AddText2(model, u"Beam 1", {10, 20}, 0, 3.5, 0.8, 0.25, 0.1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTextStyle(), Style());
    EXPECT_DOUBLE_EQ(t->GetPosition().y, 20.0);
    EXPECT_DOUBLE_EQ(t->GetHeight(), 3.5);
    EXPECT_DOUBLE_EQ(t->GetRotation(), 0.25);
    // Comparing the whole vector checks the id and also that there was a single report.
    EXPECT_EQ(g_added, std::vector<int32_t>{132});
    DrDbMText* m = AddMText(model, u"Two\\Plines", {0, 0}, 50.0, 1, 0.0, 2.0, 1.0, 0.0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(g_added.size(), 2u);
    // The bare creator makes the entity without a report, so the count stays at 2.
    DrDbText* bare = NewText(model, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(g_added.size(), 2u);
}

TEST_F(RefTextCreateTest, AttributeDefinitionsMarkTheirBlock) {
    bool existed = false;
    DrDbBlock* def = drawing.GetBlockTable()->AddBlock(u"Col", &existed);
    ASSERT_NE(def, nullptr);
    DrDbAttdef* a = AddAttdef(def, 0, u"a b", u"Mark?", u"C1", {5, 5}, 0, 2.0, 1.0, -0.5, 2.0);
    ASSERT_NE(a, nullptr);
    // The block was made just above, so the flag comes from adding the definition.
    EXPECT_TRUE(def->GetFlags() & kBlockFlagAttributes);
    // The tag is stored in capitals with the space replaced by an underscore.
    EXPECT_EQ(std::u16string(a->GetTag()), u"A_B");
    EXPECT_DOUBLE_EQ(a->GetPosition().x, 5.0);
    EXPECT_GT(a->GetAngle(), 0.0);                 // normalised
    EXPECT_LE(std::fabs(a->GetOblique()), 1.3);   // 2.0 rad refused
    EXPECT_TRUE(g_added.empty());
}

TEST_F(RefTextCreateTest, BlockReferencesLinkTheirBlock) {
    bool existed = false;
    DrDbBlock* def = drawing.GetBlockTable()->AddBlock(u"Plate", &existed);
    AddLine(def, {0, 0}, {10, 0});
    DrDbBlockRef* r = AddBlockRef(model, def, {100, 50}, 2.0, 3.0, 0.5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetRefBlock(), def);
    // The flag goes on the block that holds the reference, not on the block referred to.
    EXPECT_TRUE(model->GetFlags() & kBlockFlag40);
    // The list covers everything since SetUp: filling the definition and placing the reference
    // make one report together.
    EXPECT_EQ(g_added, std::vector<int32_t>{132});
    DrDbBlockRef* u = AddBlockRefUniform(model, def, {0, 0}, 4.0, 0.0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetRefBlock(), def);
}

TEST_F(RefTextCreateTest, HatchesTakeTheSelectedCurvesAsBoundary) {
    DrDbCircle* c = AddCircle(model, {0, 0}, 5.0);
    // The hatch reads the selection set at the time of the call, so the circle must be selected
    // first.
    model->GetSelSet().SetSelected(c, true);
    // The third argument is a pattern definition as text: a header line with the name X, then a
    // line family at 45 degrees through 0,0 with the offset 0,1.
    DrDbHatch* h = AddHatch(model, u"", u"*X\n45, 0,0, 0,1\n", 2.0, -1.0);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->ListsBoundary(c));
    EXPECT_DOUBLE_EQ(h->GetScale(), 2.0);
    EXPECT_GT(h->GetAngle(), 0.0);
    EXPECT_TRUE(g_added.empty());
    // With the selection cleared, the next hatch is still created but has no boundary from the
    // circle.
    model->GetSelSet().Clear();
    DrDbHatch* plain = AddHatch(model, u"", u"", 0.0, 0.0);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->ListsBoundary(c));
}

}  // namespace

#include "entities/create/DrViewCreate.h"
#include "entities/viewport/DrDbCamera.h"
#include "entities/viewport/DrDbViewport.h"

namespace {

// The unnamed namespace is reopened after further includes; within one translation unit it is the
// same namespace, so the fixture and g_added stay visible.
TEST_F(RefTextCreateTest, ViewportsOnlyInPaperLayoutsAndCamerasAnywhere) {
    EXPECT_EQ(NewViewport(model), nullptr);
    EXPECT_EQ(AddViewport(model, CGeRect{0, 0, 100, 50}, {0, 0}, 1.0, 0.0), nullptr);
    DrDbBlock* layout = drawing.GetBlockTable()->AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(NewViewport(layout), nullptr);
    EXPECT_NE(AddViewport(layout, CGeRect{0, 0, 100, 50}, {10, 10}, 2.0, 0.0), nullptr);
    DrDbCamera* cam = AddCamera(model, CGeRect{0, 0, 40, 30});
    ASSERT_NE(cam, nullptr);
    // The two refused viewports, the two in the layout and the camera make one report between
    // them.
    EXPECT_EQ(g_added, std::vector<int32_t>{132});
    EXPECT_NE(NewCamera(model), nullptr);
    EXPECT_EQ(g_added.size(), 1u);
}

}  // namespace

#include "entities/civil/DrDbFace.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/create/DrCivilCreate.h"

namespace {

TEST_F(RefTextCreateTest, CivilBareCreatorsReportNothing) {
    const DrFaceCorner c3[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 2}};
    DrDbFace* f = AddFace3(model, 0, c3);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(NewFace(model), nullptr);
    EXPECT_NE(NewRPlan(model), nullptr);
    EXPECT_NE(NewPtArray(model), nullptr);
    // A points file that cannot be read does not prevent the entity from being created.
    DrDbPtArray* p = AddPtArray(model, u"/nonexistent/points.txt", nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(g_added.empty());
    // Two faces, one NewRPlan entity and two point arrays make 5.
    EXPECT_EQ(model->CountEntities(), 5);
}

}  // namespace
