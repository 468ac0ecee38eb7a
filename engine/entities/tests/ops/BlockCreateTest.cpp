/*
 * Checks the functions that create entities in a block: which input they refuse, which drawing
 * settings they start from, and when they report an addition. SetUp routes event 132 to a recorder
 * that appends to a list, so the tests can tell quiet creators from reporting ones by that list
 * alone. Creators named New or Add for plain lines and circles stay quiet, while those that make
 * arcs, ellipses or finished polylines report once.
 */
#include <cmath>
#include <vector>

#include "OpsTestSupport.h"
#include "entities/create/DrBlockCreate.h"
#include "database/entity/DrDbCustom.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/undo/DrEvents.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/curves/DrDbXline.h"
#include "entities/shapes/DrDbMline.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/shapes/DrDbRect.h"

namespace {

// Kept outside the fixture because the event procedure receives nothing but the event record and
// could not find a test object.
std::vector<int32_t> g_events;
int32_t RecordEvent(DrEventRecord* record) {
    g_events.push_back(record->eventId);
    return 0;
}

class BlockCreateTest : public OpsFixture {
protected:
    void SetUp() override {
        OpsFixture::SetUp();
        g_events.clear();
        // Only event 132 is hooked, so an empty list means that no addition was reported, not that
        // no event of another kind occurred.
        GetEventRecord(132)->proc = RecordEvent;
    }
    void TearDown() override {
        // The event records are shared between tests; without the reset the recorder would stay
        // installed after this fixture is gone.
        ResetEventRecords();
        OpsFixture::TearDown();
    }
    size_t UndoRecords() { return size_t(Undo().GetRecords().GetCount()); }
};

TEST_F(BlockCreateTest, BareCreatorsAddQuietlyWithConsecutiveIds) {
    DrDbLine* a = NewLine(block.get());
    DrDbLine* b = AddLine(block.get(), {1, 2}, {3, 4});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->GetId(), a->GetId() + 1);
    EXPECT_DOUBLE_EQ(b->x2, 3.0);
    // A circle without a radius is refused with null and nothing is added, as the count of four at
    // the end confirms.
    EXPECT_EQ(AddCircle(block.get(), {0, 0}, 0.0), nullptr);
    DrDbCircle* c = AddCircle(block.get(), {5, 6}, 2.5);
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->radius, 2.5);
    EXPECT_DOUBLE_EQ(c->cy, 6.0);
    DrDbCustom* custom = NewCustom(block.get(), 77);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetHostValue(), 77);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(block->CountEntities(), 4);
}

TEST_F(BlockCreateTest, AddArcReducesTurnsAndRefusesTinySweeps) {
    // Whole turns are dropped and the sign is kept: 7π less three turns of 2π is π, and -7π
    // becomes -π.
    DrDbArc* a = AddArc(block.get(), {0, 0}, 1.0, 0.0, 7 * M_PI);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->included, M_PI, 1e-12);
    DrDbArc* b = AddArc(block.get(), {0, 0}, 1.0, 0.0, -7 * M_PI);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->included, -M_PI, 1e-12);
    // Refused input yields null: a sweep too small to draw, a radius of zero, and three points on
    // one line, through which no circle passes.
    EXPECT_EQ(AddArc(block.get(), {0, 0}, 1.0, 0.0, 1e-5), nullptr);
    EXPECT_EQ(AddArc(block.get(), {0, 0}, 0.0, 0.0, 1.0), nullptr);
    EXPECT_EQ(AddArc3P(block.get(), {0, 0}, {1, 1}, {2, 2}), nullptr);
    DrDbArc* c = AddArc3P(block.get(), {1, 0}, {0, 1}, {-1, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->radius, 1.0, 1e-12);
    EXPECT_EQ(block->CountEntities(), 3);
    // One report for each arc that was made; the three refused calls left neither an entity nor a
    // report.
    EXPECT_EQ(g_events, (std::vector<int32_t>{132, 132, 132}));
}

TEST_F(BlockCreateTest, CompleteCreatorsReportOnceInsideAGroup) {
    Undo().BeginGroup();
    DrDbEllipse* e = AddEllipse(block.get(), {0, 0}, 3.0, 2.0, 0.5, 0.0, 0.0);
    Undo().EndGroup();
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->a, 3.0);
    EXPECT_DOUBLE_EQ(e->rotation, 0.5);
    EXPECT_EQ(g_events, std::vector<int32_t>{132});
    // Begin, the addition, end.
    EXPECT_EQ(UndoRecords(), 3u);
    // Undoing the group marks the ellipse erased and does not destroy it, so e can still be read
    // on the next line.
    ASSERT_TRUE(Undo().Undo(block.get()));
    EXPECT_TRUE(e->IsErased());

    // An unreported context suppresses the report.
    DrDbXline* x = AddXline(Unreported(block.get()), {1, 1}, -M_PI / 2, true);
    ASSERT_NE(x, nullptr);
    // Still the single report of the ellipse: wrapping the block in Unreported keeps the creator
    // from adding a second.
    EXPECT_EQ(g_events.size(), 1u);
    // The angle is brought into the range from 0 to a full turn: -π/2 + 2π = 1.5π.
    EXPECT_NEAR(x->angle, 1.5 * M_PI, 1e-12);
    EXPECT_TRUE(x->ray);
}

TEST_F(BlockCreateTest, SeededCreatorsTakeTheDrawingsSettings) {
    auto* style = pointStyles.AddSimple(u"Wells", 32, -0.5);
    ASSERT_NE(style, nullptr);
    pointStyles.SetCurrent(style);
    // The flag decides whether the point starts with the drawing's current style. AddPoint has no
    // such flag and behaves as if it were set, as the placed point shows.
    DrDbPoint* seeded = NewPoint(block.get(), true);
    DrDbPoint* bare = NewPoint(block.get(), false);
    ASSERT_TRUE(seeded && bare);
    EXPECT_EQ(seeded->GetStyle(), style);
    EXPECT_NE(bare->GetStyle(), style);
    DrDbPoint* placed = AddPoint(block.get(), {4, 5});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetStyle(), style);
    EXPECT_DOUBLE_EQ(placed->GetPosition().y, 5.0);

    drawing.Settings().mlineScale = 2.5;
    drawing.Settings().mlineJustification = 2;
    // Scale and justification come from the settings changed just above, while the fit type 5 and
    // the closed state come from the arguments.
    DrDbMline* ml = NewMlineTyped(block.get(), 5, true);
    ASSERT_NE(ml, nullptr);
    EXPECT_DOUBLE_EQ(ml->GetScale(), 2.5);
    EXPECT_EQ(ml->GetJustification(), 2);
    EXPECT_EQ(ml->GetFitType(), 5);
    EXPECT_TRUE(ml->IsClosed());

    drawing.Settings().spiralTurns = 5.0;
    drawing.Settings().spiralClockwise = 1;
    DrDbSpiral* s = NewSpiral(block.get());
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->GetTurns(), 5.0);
    EXPECT_TRUE(s->IsClockwise());
}

TEST_F(BlockCreateTest, PolylinesUnreportedWhileBuiltOrCopiedFromASource) {
    // Without a source the polyline is left in the building state for its vertices to be added,
    // and nothing is reported yet.
    DrDbPolyline* open = NewPolyline(block.get(), 0, false, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->IsBuilding());
    EXPECT_TRUE(g_events.empty());
    open->AddVertex({0, 0}, 0.5, 0, 0);
    open->AddVertex({10, 0}, 0.0, 1, 2);
    open->SetBuilding(false);
    // Asks for a closed polyline but passes an open source. Vertices with their arc values and the
    // closed state all come from the source.
    DrDbPolyline* copy = NewPolyline(block.get(), 0, true, open);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetVertexCount(), 2u);
    EXPECT_DOUBLE_EQ(copy->GetFirstVertex()->arc, 0.5);
    EXPECT_FALSE(copy->IsClosed());  // the source's flag wins
    // Just the copy is reported; ending the building state of the first polyline by SetBuilding
    // sent nothing.
    EXPECT_EQ(g_events, std::vector<int32_t>{132});

    const CGePoint pts[] = {{0, 0}, {1, 0}, {1, 1}};
    DrDbPolyline* p = AddPolylineFromPoints(block.get(), pts, 3, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetVertexCount(), 3u);
    EXPECT_TRUE(p->IsClosed());
    EXPECT_FALSE(p->IsBuilding());

    DrDbRect* r = AddRect(block.get(), {0, 0}, 4.0, 2.0, 0.0, 0.5, true);
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->GetCornerRadius(), 0.5);
    EXPECT_TRUE(r->GetChamfer());
    // The copy, the polyline from points and the rectangle, one report each.
    EXPECT_EQ(g_events.size(), 3u);
}

}  // namespace
