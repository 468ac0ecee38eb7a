/*
 * Drives a single block through selection, grips, streaming, picking, extents, the line index,
 * overlap removal, hatch links and copying to another drawing. TestEntity plays the line, and the
 * fixture registers a maker for it so that stored lines can be read back. Work on large blocks is
 * done both in one walk and split over the parallelFor hook, where RunReversed runs the tasks last
 * first, so a result that hangs on task order would show. The hook, the class registration and the
 * selection settings are shared by all tests, so the fixture or the test that changes them puts
 * them back.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "base/DrLiveHandles.h"
#include "base/DrObjectPool.h"
#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbCustom.h"
#include "database/entity/DrEntityChangeLog.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/aids/DrSelSettings.h"

namespace {

// Registered under the line type, so that ReadFromStream gets a TestEntity for each stored line
// and the tests can cast to it and look at its end points.
DrDbEntity* CreateTestEntity(DrDbBlock* block) { return new TestEntity(block); }

struct BlockFixture : DrawingFixture {
    DrDbTableRecord* layer = nullptr;
    void SetUp() override {
        layer = AddRecord(kTableLayer, u"0");
        AddRecord(kTableLinetype, u"Continuous", 1);
        RegisterEntityClass(kEntLine, &CreateTestEntity);
        // Tests change the grip limit and switch grips off, and these settings outlive a test, so
        // each one starts from the defaults.
        SelSettings() = DrSelSettings();
    }
    // The registration is global and would otherwise go on pointing at this file's maker after the
    // fixture is gone.
    void TearDown() override { RegisterEntityClass(kEntLine, nullptr); }
};

// Runs the tasks on the calling thread, last first, counting them.
size_t g_runTasks = 0;
void RunReversed(size_t count, const std::function<void(size_t)>& task) {
    // The test looks at k before lowering it, so a count of 3 runs tasks 2, 1, 0 and a count of 0
    // runs none, although k is unsigned.
    for (size_t k = count; k-- > 0;) {
        ++g_runTasks;
        task(k);
    }
}

}  // namespace

TEST_F(BlockFixture, SelectAndUnselect) {
    DrDbBlock block(&drawing, kBlockModel);
    TestEntity* a = AddSegment(block, 0, 0, 1, 1);
    TestEntity* b = AddSegment(block, 0, 0, 2, 2);
    DrSelSet& set = block.GetSelSet();
    // SetSelected answers whether it changed anything: a second selection of the same entity, or
    // unselecting one that was not selected, gives false and leaves the count alone.
    EXPECT_TRUE(set.SetSelected(a, true));
    EXPECT_FALSE(set.SetSelected(a, true));
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_FALSE(set.SetSelected(b, false));
    EXPECT_TRUE(set.SetSelected(b, true));
    EXPECT_TRUE(set.SetSelected(a, false));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetFirst()->entity, b);
    // The flag on the entity and the item in the set are separate. Unselecting must take off a
    // flag that has no item behind it, report a change, and leave b's item and the count of 1 as
    // they are.
    a->SetFlag(kEntFlagSelected, true);  // a mark without an item
    EXPECT_TRUE(set.SetSelected(a, false));
    EXPECT_EQ(set.GetCount(), 1);
    b->SetFlag(kEntFlagHighlight, true);
    set.Clear();
    EXPECT_EQ(b->GetFlags() & (kEntFlagHighlight | kEntFlagSelected), 0u);
    EXPECT_EQ(set.GetCount(), 0);
    // An empty selection does not count as one of curves only.
    EXPECT_FALSE(block.SelectionIsCurvesOnly());
}

// SelectFrom's items (made in runs of pool slots) against items of one
// SetSelected each, in a block of some slabs' worth and in one of several
// runs of entities split over workers (here last first), the runs those a
// walk of the extents kept: the same order, ids and
// counts, every item a live handle; single items unselected out of a run;
// Drain visits in the order of selection and frees as it goes, Clear frees
// all: nothing of either stays live, no slot taken for a run stays taken.
TEST_F(BlockFixture, SelectFromMakesTheItemsSetSelectedMakes) {
    constexpr size_t kRun = DrDbBlock::kEntityRun;
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "one walk");
        // The split case fills all runs but the last and puts 5 entities in that one, which makes
        // exactly kFewestSplitRuns runs, the number of tasks expected further down.
        const int kEntities = split ? int((DrDbBlock::kFewestSplitRuns - 1) * kRun + 5) : 5000;
        DrDbBlock bulk(&drawing, kBlockModel), single(&drawing, kBlockModel);
        std::vector<DrDbEntity*> bulkEntities, singleEntities;
        DrObjectPool& pool = DrObjectPool::Objects();
        DatabaseHooks().parallelFor = split ? &RunReversed : nullptr;
        g_runTasks = 0;
        for (int i = 0; i < kEntities; ++i) {
            bulkEntities.push_back(AddSegment(bulk, i, 0, i + 1, 1));
            singleEntities.push_back(AddSegment(single, i, 0, i + 1, 1));
        }
        bulk.UpdateExtents(nullptr);
        // Taken after the entities are made, so that later differences in both counts come from
        // selection items alone.
        const size_t poolLive = pool.LiveCount();
        const size_t handles = DrLiveHandles::Count();
        DrSelSet& a = bulk.GetSelSet();
        DrSelSet& b = single.GetSelSet();
        // Some picked by hand first (the first entity of a run among them),
        // then the rest from the first entity on.
        std::vector<int> order;
        // For 5000 entities this picks 100, 1097, 2094, 3091 and 4088, so SelectFrom must then
        // report 4995 newly selected ones.
        for (int i = 100; i < kEntities; i += 997) order.push_back(i);
        if (split) order.push_back(int(2 * kRun));
        for (int i : order) a.SetSelected(bulkEntities[size_t(i)], true);
        const size_t picked = order.size();
        // Only the hand-picked front part is searched, as the rest is appended in rising order and
        // cannot repeat. The iterators are taken anew each time because push_back may move the
        // vector's storage.
        for (int i = 0; i < kEntities; ++i)
            if (std::find(order.begin(), order.begin() + long(picked), i) == order.begin() + long(picked))
                order.push_back(i);
        // The extents walk above may have gone through the same hook and counted its own tasks, so
        // only the difference belongs to SelectFrom.
        const size_t tasksBefore = g_runTasks;
        EXPECT_EQ(a.SelectFrom(bulk.GetFirstEntity()), int64_t(kEntities - int(picked)));
        EXPECT_EQ(g_runTasks - tasksBefore, split ? DrDbBlock::kFewestSplitRuns : 0u);
        DatabaseHooks().parallelFor = nullptr;
        for (int i : order) b.SetSelected(singleEntities[size_t(i)], true);
        EXPECT_EQ(a.GetCount(), b.GetCount());
        // Two sets hold kEntities items each, and each item must be one live handle and one pool
        // slot, whether it was made in a run or singly.
        EXPECT_EQ(DrLiveHandles::Count(), handles + 2 * size_t(kEntities));
        EXPECT_EQ(pool.LiveCount(), poolLive + 2 * size_t(kEntities));
        const DrEntPtr* q = b.GetFirst();
        size_t at = 0;
        for (const DrEntPtr* p = a.GetFirst(); p; p = p->Next(), q = q->Next(), ++at) {
            ASSERT_NE(q, nullptr);
            ASSERT_EQ(p->entity, bulkEntities[size_t(order[at])]);
            ASSERT_EQ(q->entity, singleEntities[size_t(order[at])]);
            // Checks the backward links: each item's successor points back to it, and at the last
            // item the check turns to the first one, whose m_prev must be null.
            ASSERT_EQ(p->Next() ? p->Next()->m_prev : a.GetFirst()->m_prev, p->Next() ? p : nullptr);
            ASSERT_TRUE(p->SameId(p->entity->GetId()));
            ASSERT_TRUE(pool.IsLive(p));
            ASSERT_TRUE(DrLiveHandles::Contains(p, DrLiveKind::ClassObject));
            ASSERT_TRUE(p->entity->IsSelected());
        }
        EXPECT_EQ(at, size_t(kEntities));
        // Unselected one by one out of the middle of a run.
        for (int i : {2000, 2001, 3500}) {
            EXPECT_TRUE(a.SetSelected(bulkEntities[size_t(i)], false));
            EXPECT_TRUE(b.SetSelected(singleEntities[size_t(i)], false));
            // Keeps the expected order in step with the set, as the drain below is compared with
            // it.
            order.erase(std::find(order.begin(), order.end(), i));
        }
        EXPECT_EQ(DrLiveHandles::Count(), handles + 2 * size_t(kEntities - 3));

        // The drain's visits see the entities in order while the items visited
        // before go: a slab's worth of them waits at most.
        const size_t live = pool.LiveCount();
        const size_t slabItems = DrObjectPool::kSlabBytes / sizeof(DrEntPtr);
        std::vector<DrDbEntity*> visited;
        bool freedAsItGoes = true;
        a.Drain([&](DrDbEntity* e) {
            visited.push_back(e);
            // After n visits at least n - slabItems items must be gone from the pool. It is
            // written as a sum because the unsigned difference would wrap while n is still small.
            freedAsItGoes = freedAsItGoes && live - pool.LiveCount() + slabItems >= visited.size();
        });
        EXPECT_TRUE(freedAsItGoes);
        ASSERT_EQ(visited.size(), order.size());
        for (size_t i = 0; i < order.size(); ++i) ASSERT_EQ(visited[i], bulkEntities[size_t(order[i])]) << i;
        b.Clear();
        EXPECT_EQ(a.GetCount(), 0);
        EXPECT_EQ(a.GetFirst(), nullptr);
        EXPECT_EQ(b.GetFirst(), nullptr);
        // The drained set and the cleared one must both come back to the counts taken before the
        // first selection.
        EXPECT_EQ(DrLiveHandles::Count(), handles);
        EXPECT_EQ(pool.LiveCount(), poolLive);
        for (int i = 0; i < kEntities; ++i) {
            ASSERT_FALSE(bulkEntities[size_t(i)]->IsSelected());
            ASSERT_FALSE(singleEntities[size_t(i)]->IsSelected());
        }
        // Selected again, the items are made in the slots given back.
        DatabaseHooks().parallelFor = split ? &RunReversed : nullptr;
        // Nothing is selected any more, so this time every entity counts as new and the
        // hand-picked ones are included.
        EXPECT_EQ(a.SelectFrom(bulk.GetFirstEntity()), int64_t(kEntities));
        DatabaseHooks().parallelFor = nullptr;
        EXPECT_EQ(DrLiveHandles::Count(), handles + size_t(kEntities));
        a.Clear();
        EXPECT_EQ(DrLiveHandles::Count(), handles);
        EXPECT_EQ(pool.LiveCount(), poolLive);
    }
}

// A selection split over workers tells the block's change logs nothing of
// each entity: only where every log that takes notes would overflow with
// them, which they do at once; a log with room for them all hears each one
// in order on the calling thread.
TEST_F(BlockFixture, ASelectionSplitInRunsOverflowsTheChangeLogs) {
    constexpr size_t kRun = DrDbBlock::kEntityRun;
    DrDbBlock block(&drawing, kBlockModel);
    std::vector<DrDbEntity*> entities;
    // The last run holds 3 entities, which again gives exactly kFewestSplitRuns runs.
    const size_t n = (DrDbBlock::kFewestSplitRuns - 1) * kRun + 3;
    for (size_t i = 0; i < n; ++i) entities.push_back(AddSegment(block, double(i), 0, double(i) + 1, 1));
    // Declared after the block they watch, so they are destroyed while it still stands.
    DrEntityChangeLog full, roomy;
    full.Watch(&block);
    full.SetLimit(100);
    roomy.Watch(&block);
    // With room for 10 * n notes, roomy must hear each entity, so the selection cannot be split
    // and runs no tasks. With a limit of 100 both logs overflow, and the split goes ahead.
    for (const size_t roomyLimit : {10 * n, size_t(100)}) {
        SCOPED_TRACE(roomyLimit);
        full.Clear();
        roomy.Clear();
        roomy.SetLimit(roomyLimit);
        DatabaseHooks().parallelFor = &RunReversed;
        g_runTasks = 0;
        EXPECT_EQ(block.GetSelSet().SelectFrom(block.GetFirstEntity()), int64_t(entities.size()));
        DatabaseHooks().parallelFor = nullptr;
        const bool split = roomyLimit == 100;
        EXPECT_EQ(g_runTasks, split ? DrDbBlock::kFewestSplitRuns : 0u);
        EXPECT_TRUE(full.Overflowed());
        EXPECT_EQ(roomy.Overflowed(), split);
        if (!split) {
            ASSERT_EQ(roomy.Notes().size(), entities.size());
            // A note is the entity's address as an integer; comparing it at each index proves the
            // order of selection as well as the set.
            for (size_t i = 0; i < entities.size(); ++i)
                ASSERT_EQ(roomy.Notes()[i], reinterpret_cast<uintptr_t>(entities[i]));
        }
        // The next pass needs every entity unselected again. The logs are emptied after this, at
        // the top of the loop, so nothing noted while unselecting carries over.
        block.GetSelSet().Clear();
    }
}

TEST_F(BlockFixture, GripsAndTheirLimits) {
    DrDbBlock block(&drawing, kBlockModel);
    DrSelSet& set = block.GetSelSet();
    TestEntity* line = AddSegment(block, 0, 0, 10, 4);
    set.SetSelected(line, true);
    set.BuildGrips(false);
    // A line has three grips in this order: start at x = 0, end at 10 and middle at 5, with the
    // index following that order.
    ASSERT_EQ(set.GetGripCount(), 3);
    const DrGrip* g = set.GetFirstGrip();
    EXPECT_EQ(g->index, 0);
    EXPECT_EQ(g->point.x, 0);
    EXPECT_EQ(g->Next()->point.x, 10);
    EXPECT_EQ(g->Next()->Next()->point.x, 5);
    EXPECT_EQ(g->Next()->Next()->index, 2);

    SelSettings().gripEntityLimit = 5;
    for (int i = 0; i < 5; ++i) set.SetSelected(AddSegment(block, i, 0, i + 1, 1), true);
    set.BuildGrips(false);
    EXPECT_EQ(set.GetGripCount(), 0);  // 6 selected, limit 5
    // Passing true asks for grips in spite of the limit, and the set answers with ten grips around
    // the box of the whole selection in place of three for each entity.
    set.BuildGrips(true);
    ASSERT_EQ(set.GetGripCount(), 10);
    EXPECT_TRUE(set.HasBoxGrips());
    const DrGrip* box = set.GetFirstGrip();
    // Box grips belong to the selection as a whole, so code that follows a grip to its entity must
    // expect null here.
    EXPECT_EQ(box->entity, nullptr);
    EXPECT_EQ(box->Next()->kind, kGripRotation);
    const CGePoint m = box->Next()->GetMarkerPos(0.5, 4);
    // The selection's box runs from (0, 0) to (10, 4), so 5 is its middle in x and the marker
    // stands 16 to the right of it.
    EXPECT_DOUBLE_EQ(m.x, 5 + 16);
    EXPECT_EQ(box->Next()->Next()->point.x, 0);  // (xmin, ymin)
    EXPECT_EQ(box->Next()->Next()->point.y, 0);

    set.Clear();
    // Clearing must also leave box mode; otherwise the single line selected next would not get its
    // own three grips back.
    EXPECT_FALSE(set.IsBoxMode());
    set.SetSelected(line, true);
    set.BuildGrips(false);
    EXPECT_EQ(set.GetGripCount(), 3);

    SelSettings().enableGrips = false;
    // Switched-off grips win over the argument that gets past the limit.
    set.BuildGrips(true);
    EXPECT_EQ(set.GetGripCount(), 0);
}

TEST_F(BlockFixture, LongStraightPolylineGripsAddressTheirVertices) {
    DrDbBlock block(&drawing, kBlockModel);
    auto* pl = new TestEntity(&block, kEntPolyline);
    block.AppendEntity(pl);
    // Each vertex has its own number as x and a bulge of 0.0. With 3001 grips for 3001 vertices
    // none stands between two vertices, and a grip's index must equal both its vertex number and
    // its x.
    for (int i = 0; i < 3001; ++i) pl->vertices.AddPoint(i, 0, 0.0);
    block.GetSelSet().SetSelected(pl, true);
    block.GetSelSet().BuildGrips(false);
    ASSERT_EQ(block.GetSelSet().GetGripCount(), 3001);
    int i = 0;
    for (const DrGrip* g = block.GetSelSet().GetFirstGrip(); g; g = g->Next(), ++i) {
        ASSERT_EQ(g->index, i);
        ASSERT_EQ(g->point.x, i);
    }
}

TEST_F(BlockFixture, BlockWrittenAndReadWithoutErasedEntities) {
    DrDbBlock block(&drawing, kBlockOrdinary);
    block.SetName(u"Door");
    block.SetBasePoint({3, 4});
    block.SetInsUnits(6);
    for (int i = 0; i < 5; ++i) {
        TestEntity* e = AddSegment(block, i, i, i + 1, i + 2);
        e->SetLayer(layer);
        // Entities 0, 2 and 4 stay, so the block read back holds three and its last one starts at
        // x = 4.
        if (i == 1 || i == 3) e->SetErased(true);
    }
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { block.WriteToStream(s); });

    DrDbBlock back(&drawing, kBlockOrdinary);
    CWvStream s;
    OpenForReading(s, bytes, 157);
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(std::u16string(back.GetName()), u"Door");
    EXPECT_EQ(back.GetBasePoint().y, 4);
    EXPECT_EQ(back.GetInsUnits(), 6);
    EXPECT_EQ(back.GetEntityList().GetCount(), 3);
    auto* third = static_cast<TestEntity*>(back.GetLastEntity());
    EXPECT_EQ(third->a.x, 4);
    // The same layer object is found again, since both blocks belong to the one drawing.
    EXPECT_EQ(third->GetLayer(), layer);
    EXPECT_EQ(back.GetLayoutInfo(), nullptr);
}

TEST_F(BlockFixture, TruncatedOrAbsurdEntityCountsFail) {
    DrDbBlock block(&drawing, kBlockOrdinary);
    AddSegment(block, 0, 0, 1, 1);
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { block.WriteToStream(s); });
    // Takes away the 4 closing bytes and 16 of the entity's last 32, so the stream ends in the
    // middle of the entity.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 20);
    DrDbBlock back(&drawing, kBlockOrdinary);
    CWvStream s;
    OpenForReading(s, cut, 157);
    EXPECT_FALSE(back.ReadFromStream(s));

    // The entity count sits after base part, kind, 3 doubles, units, view rect, saved flag.
    std::vector<uint8_t> bad = bytes;
    // Counted back from the end: 4 closing bytes, the entity of 2 bytes type code, 69 base and 32
    // of its own, then the 4 bytes of the count itself. A change to the entity's stored form
    // shifts this offset.
    const size_t countAt = bad.size() - 4 - (2 + 69 + 32) - 4;
    // The highest byte of a little-endian count of 1, which turns it into 0x7F000001, or
    // 2130706433 entities.
    bad[countAt + 3] = 0x7F;
    DrDbBlock back2(&drawing, kBlockOrdinary);
    CWvStream s2;
    OpenForReading(s2, bad, 157);
    EXPECT_FALSE(back2.ReadFromStream(s2));
}

TEST_F(BlockFixture, PaperLayoutKeepsItsSettings) {
    DrDbBlock layout(&drawing, kBlockLayout);
    EXPECT_EQ(layout.GetExtents().xmax, 210);  // A4 portrait
    layout.GetLayoutInfo()->SetName(u"Sheet");
    layout.SetPaper(kPaperA4, true, 0, 0);
    layout.GetLayoutInfo()->originX = 5;
    layout.GetLayoutInfo()->printScale = 2;
    layout.GetLayoutInfo()->printFlags[3] = 1;
    layout.GetLayoutInfo()->layoutNumber = 3;
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { layout.WriteToStream(s); });
    DrDbBlock back(&drawing, kBlockLayout);
    CWvStream s;
    OpenForReading(s, bytes, 157);
    ASSERT_TRUE(back.ReadFromStream(s));
    const DrLayoutInfo* info = back.GetLayoutInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::u16string(info->name), u"Sheet");
    EXPECT_EQ(info->paper.orientation, 1);
    EXPECT_EQ(info->originX, 5);
    EXPECT_EQ(info->printScale, 2);
    EXPECT_EQ(info->printFlags[3], 1);
    // Not set above, so this flag is on by default and must survive the trip beside the one that
    // was set.
    EXPECT_EQ(info->printFlags[1], 1);
    EXPECT_EQ(info->layoutNumber, 3);

    // Version 99 carries no layout record: the defaults.
    DrDbBlock old(&drawing, kBlockLayout);
    Bytes b;
    std::vector<uint8_t> base = WriteToMemory([&](CWvStream& st) { old.WriteBase(st); });
    b.v = base;
    b.v.erase(b.v.begin() + 16, b.v.begin() + 20);  // no status before version 106
    // The older form goes from the units straight to an entity count of 0; the view rect and saved
    // flag that version 157 puts between them are left out.
    b.U8(kBlockLayout).F64(0).F64(0).F64(0).U8(0).I32(0);
    CWvStream s99;
    OpenForReading(s99, b.v, 99);
    ASSERT_TRUE(old.ReadFromStream(s99));
    EXPECT_EQ(old.GetLayoutInfo()->paper.id, kPaperA4);
    EXPECT_EQ(old.GetLayoutInfo()->unit, 4);
    EXPECT_EQ(old.GetLayoutInfo()->layoutNumber, 1);
    // With no view rect in the stream, the view falls back to the paper's width of 210.
    EXPECT_EQ(old.GetViewRect().xmax, 210);
}

TEST_F(BlockFixture, UnknownTypeCodeRoundTripsAsCustom) {
    DrDbBlock block(&drawing, kBlockOrdinary);
    TestEntity base(&block);
    base.SetId(41);
    Bytes b;
    b.v = WriteToMemory([&](CWvStream& s) { block.WriteBase(s); });
    // The block's header field by field: kind, three doubles, units, the view rect's four doubles,
    // the saved flag and an entity count of 1.
    b.U8(kBlockOrdinary).F64(0).F64(0).F64(0).U8(0).F64(0).F64(0).F64(0).F64(0).U8(0).I32(1);
    // No class is registered under this type code, so the reader has to keep the record as raw
    // data.
    b.I16(777);
    std::vector<uint8_t> rec = WriteToMemory([&](CWvStream& s) { base.WriteBase(s); });
    b.v.insert(b.v.end(), rec.begin(), rec.end());
    // The size comes first and the payload after it; this size is what lets the reader take in a
    // record whose content it does not know.
    b.I32(5).Raw({9, 8, 7, 6, 5});
    b.I32(0);

    DrDbBlock back(&drawing, kBlockOrdinary);
    CWvStream s;
    OpenForReading(s, b.v, 157);
    ASSERT_TRUE(back.ReadFromStream(s));
    auto* custom = dynamic_cast<DrDbCustom*>(back.GetFirstEntity());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetType(), kEntCustom);
    EXPECT_EQ(custom->GetId(), 41u);
    EXPECT_EQ(custom->GetData(), (std::vector<uint8_t>{9, 8, 7, 6, 5}));
    EXPECT_EQ(std::u16string(custom->GetTypeName()), u"Custom");
    custom->Move(5, 5);
    // A custom entity cannot be cloned, so callers must be ready for null.
    EXPECT_EQ(custom->CloneInto(&back), nullptr);

    // The second trip shows that a block holding a custom entity can be written again and that the
    // payload comes back byte for byte.
    std::vector<uint8_t> again = WriteToMemory([&](CWvStream& st) { back.WriteToStream(st); });
    DrDbBlock third(&drawing, kBlockOrdinary);
    CWvStream s2;
    OpenForReading(s2, again, 157);
    ASSERT_TRUE(third.ReadFromStream(s2));
    auto* c2 = dynamic_cast<DrDbCustom*>(third.GetFirstEntity());
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->GetData(), custom->GetData());

    // A damaged data size fails without a huge allocation.
    std::vector<uint8_t> bad = b.v;
    // Behind the size lie the 5 payload bytes and the 4 closing ones. Setting its highest byte
    // turns 5 into 0x7F000005, or 2130706437 bytes.
    const size_t sizeAt = bad.size() - 4 - 5 - 4;
    bad[sizeAt + 3] = 0x7F;
    DrDbBlock fourth(&drawing, kBlockOrdinary);
    CWvStream s3;
    OpenForReading(s3, bad, 157);
    EXPECT_FALSE(fourth.ReadFromStream(s3));
}

TEST_F(BlockFixture, ViewportOutsidePaperLayoutFails) {
    DrDbBlock block(&drawing, kBlockModel);
    Bytes b;
    b.v = WriteToMemory([&](CWvStream& s) { block.WriteBase(s); });
    b.U8(kBlockModel).F64(0).F64(0).F64(0).U8(0).F64(0).F64(0).F64(0).F64(0).U8(0).I32(1).I16(kEntViewport);
    DrDbBlock back(&drawing, kBlockModel);
    CWvStream s;
    OpenForReading(s, b.v, 157);
    EXPECT_FALSE(back.ReadFromStream(s));
    // The refusal is left on the stream too, so code that looks only at the stream's state learns
    // of it.
    EXPECT_TRUE(s.HasError());
}

TEST_F(BlockFixture, TopmostPickAndHiddenPassedOver) {
    DrDbBlock block(&drawing, kBlockModel);
    TestEntity* below = AddSegment(block, 0, 0, 10, 10);
    TestEntity* top = AddSegment(block, 0, 10, 10, 0);
    const CGeRect r{4.9, 4.9, 5.1, 5.1};
    // The two diagonals cross at (5, 5), inside the pick rectangle, so both are hit and the one
    // appended later wins.
    EXPECT_EQ(block.PickEntity(r, 0.1), top);
    top->SetFlag(kEntFlagHidden, true);
    EXPECT_EQ(block.PickEntity(r, 0.1), below);
    layer->SetFlags(0x2);  // locked
    below->SetLayer(layer);
    EXPECT_EQ(block.PickEntity(r, 0.1), nullptr);
    layer->SetFlags(0);
    // The layer is unlocked again, but the other line is still hidden, which leaves one entity to
    // pick. The pick is marked by a flag on the entity.
    EXPECT_EQ(block.PickByRect({-1, -1, 11, 11}, false, false), 1);
    EXPECT_TRUE(below->HasFlag(kEntFlagPicked));
}

TEST_F(BlockFixture, ExtentsUnitsAndOrder) {
    DrDbBlock empty(&drawing, kBlockOrdinary);
    empty.Regen();
    EXPECT_TRUE(empty.GetExtents().IsZero());
    // The extents of an empty block stay zero; only this call puts a default area in their place,
    // for callers that need something to show.
    EXPECT_EQ(empty.GetExtentsOrDefault().xmax, 100);
    DrDbBlock layout(&drawing, kBlockLayout);
    layout.Regen();
    EXPECT_EQ(layout.GetExtents().ymax, 297);

    empty.SetInsUnits(1);
    drawing.Settings().insertionUnits = 4;
    // Unit codes 1 and 4 give 25.4, the factor from inches to millimetres.
    EXPECT_DOUBLE_EQ(empty.GetUnitScale(), 25.4);
    // A unit code out of range is refused.
    EXPECT_FALSE(empty.SetInsUnits(21));

    DrDbBlock block(&drawing, kBlockModel);
    TestEntity* a = AddSegment(block, 0, 0, 1, 1);
    TestEntity* b = AddSegment(block, 5, -2, 6, 1);
    b->SetErased(true);
    a->MarkRegen();
    block.Regen();
    // The erased segment reaches to x = 6, so a maximum of 1 proves that it was passed over.
    EXPECT_EQ(block.GetExtents().xmax, 1);
    EXPECT_FALSE(a->NeedsRegen());
    EXPECT_EQ(block.CountEntities(), 1);
    a->SetOrderKey(9);
    b->SetOrderKey(3);
    block.OrderEntities(false);
    // Sorted by rising key, 3 before 9; an erased entity keeps its place in the list and is
    // ordered like the others.
    EXPECT_EQ(block.GetFirstEntity(), b);
}

TEST_F(BlockFixture, LineIndexCellLayouts) {
    struct Case { double w, h, size; uint64_t cols, rows; };
    // Both cell sizes are the mean of width and height divided by 11. For 200 by 100 that is 150 /
    // 11 = 13.64, and 200 / 13.64 = 14.67 and 100 / 13.64 = 7.33 round up to 15 columns and 8
    // rows.
    for (Case c : {Case{100, 100, 100.0 / 11, 11, 11}, Case{200, 100, 13.636363636363637, 15, 8}}) {
        DrDbBlock block(&drawing, kBlockModel);
        AddSegment(block, 0, 0, c.w, c.h);  // spans every cell
        AddSegment(block, 1, 1, 2, 2);      // in cell (0, 0)
        block.UpdateExtents(nullptr);
        ASSERT_TRUE(block.BuildLineIndex());
        EXPECT_DOUBLE_EQ(block.GetLineCellSize(), c.size);
        EXPECT_EQ(block.GetLineColumns(), c.cols);
        EXPECT_EQ(block.GetLineRows(), c.rows);
        ASSERT_EQ(block.GetLineCells().size(), c.cols * c.rows);
        EXPECT_EQ(block.GetLineCells()[0].entities.size(), 1u);
        // The diagonal fits in no single cell, so it is kept once in a list of its own and not
        // repeated in the cells.
        EXPECT_EQ(block.GetSpanningLines().size(), 1u);
        block.ClearLineIndex();
        EXPECT_TRUE(block.GetLineCells().empty());
    }
    // A line on a cell border goes to the first cell that holds it whole.
    DrDbBlock block(&drawing, kBlockModel);
    block.SetViewRect({});
    AddSegment(block, 0, 0, 100, 100);
    // The border between columns 0 and 1, at about 9.09. The upright line placed there touches
    // both columns and must be entered in the first alone.
    const double m = 100.0 / 11;
    TestEntity* border = AddSegment(block, m, 0.5, m, 1.0);
    block.UpdateExtents(nullptr);
    ASSERT_TRUE(block.BuildLineIndex());
    ASSERT_EQ(block.GetLineCells()[0].entities.size(), 1u);
    EXPECT_EQ(block.GetLineCells()[0].entities[0], border);
}

TEST_F(BlockFixture, OverlappingLines) {
    // The field after holds where q ends up. Only its x values are compared, since every line here
    // is horizontal.
    struct Case { CGeLine p, q; int deleted, clipped; CGeLine after; bool qErased, pErased; };
    const Case cases[] = {
        {{0, 0, 10, 0}, {2, 0, 5, 0}, 1, 0, {2, 0, 5, 0}, true, false},      // q within p
        {{2, 0, 5, 0}, {0, 0, 10, 0}, 1, 0, {0, 0, 10, 0}, false, true},     // p within q
        {{0, 0, 10, 0}, {8, 0, 15, 0}, 0, 1, {10, 0, 15, 0}, false, false},  // over p's end
        {{0, 0, 10, 0}, {-5, 0, 3, 0}, 0, 1, {-5, 0, 0, 0}, false, false},   // over p's start
        {{0, 0, 10, 0}, {2, 1, 5, 1}, 0, 0, {2, 1, 5, 1}, false, false},     // parallel, apart
    };
    for (const Case& c : cases) {
        // The order of appending matters where ends overlap: the later line gives way. With p from
        // 0 to 10, a q from 8 to 15 is cut to 10 to 15, and p keeps its length.
        DrDbBlock block(&drawing, kBlockModel);
        TestEntity* p = AddSegment(block, c.p.x1, c.p.y1, c.p.x2, c.p.y2);
        TestEntity* q = AddSegment(block, c.q.x1, c.q.y1, c.q.x2, c.q.y2);
        // Starting at -1 shows that the call sets both counts even when it finds nothing.
        int deleted = -1, clipped = -1;
        EXPECT_EQ(block.DeleteOverlappingLines(1e-6, deleted, clipped), c.deleted + c.clipped > 0);
        EXPECT_EQ(deleted, c.deleted);
        EXPECT_EQ(clipped, c.clipped);
        EXPECT_EQ(q->IsErased(), c.qErased);
        EXPECT_EQ(p->IsErased(), c.pErased);
        EXPECT_DOUBLE_EQ(q->a.x, c.after.x1);
        EXPECT_DOUBLE_EQ(q->b.x, c.after.x2);
    }
}

TEST_F(BlockFixture, OverlappingLinesThroughTheIndex) {
    DrDbBlock block(&drawing, kBlockModel);
    // Each line covers half a unit and the next begins after a gap, so none of these 3001 overlaps
    // another. Only the three lines added below give the search something to find.
    for (int i = 0; i < 3001; ++i) AddSegment(block, i, 50, i + 0.5, 50.5);
    TestEntity* dup = AddSegment(block, 10, 50, 10.5, 50.5);
    TestEntity* longLine = AddSegment(block, 0, 0, 3000, 0);
    TestEntity* onLong = AddSegment(block, 100, 0, 101, 0);
    block.UpdateExtents(nullptr);
    int deleted = 0, clipped = 0;
    EXPECT_TRUE(block.DeleteOverlappingLines(1e-6, deleted, clipped));
    // The two are dup, equal to the line at 10, and onLong, which lies within the long line from 0
    // to 3000.
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(dup->IsErased());
    EXPECT_TRUE(onLong->IsErased());
    EXPECT_FALSE(longLine->IsErased());
    EXPECT_TRUE(block.GetLineCells().empty());  // index freed afterwards
}

TEST_F(BlockFixture, WholeBlockOperations) {
    DrDbBlock block(&drawing, kBlockModel);
    TestEntity* a = AddSegment(block, 0, 0, 1, 0);
    TestEntity* b = AddSegment(block, 0, 3, 1, 3);
    b->SetErased(true);
    block.MoveAll(2, 0);
    EXPECT_EQ(a->a.x, 2);
    // Erased entities are left out of a move of the whole block.
    EXPECT_EQ(b->a.x, 0);
    // A factor of 0 in one direction would flatten the entities, so nothing is changed and the end
    // stays at x = 3.
    block.ScaleEntities({0, 0}, 0, 2);  // refused
    EXPECT_EQ(a->b.x, 3);
    a->SetFlag(kEntFlagHidden, true);
    EXPECT_EQ(block.UnhideAll(), 1);
    EXPECT_FALSE(a->IsHidden());
    b->SetErased(false);
    a->Regen();
    b->Regen();
    // Line a runs from (2, 0) to (3, 0) and b from (0, 3) to (1, 3). The result is the distance
    // between like ends, 2 across and 3 up or about 3.61, and not the sum of the two lengths,
    // which is 2.
    EXPECT_DOUBLE_EQ(block.LayerPathLength(nullptr), std::hypot(2.0, 3.0));
    block.GetSelSet().SetSelected(b, true);
    // Both lines are 1 long and so below 1.5, but true limits the call to the selection, and only
    // b is selected.
    EXPECT_EQ(block.EraseTinyCurves(1.5, true), 1);
    EXPECT_TRUE(b->IsErased());
    EXPECT_EQ(block.EraseTinyCurves(0.5, false), 0);
}

namespace {

// A hatch whose boundary links are plain pointers set by the test and not owned. Counting the
// calls of Regen tells an update that regenerated the hatch from one that merely returned true.
class TestHatch : public TestEntity {
public:
    explicit TestHatch(DrDbBlock* block) : TestEntity(block, kEntHatch) {}
    bool ListsBoundary(const DrDbEntity* e) const override {
        return std::find(boundaries.begin(), boundaries.end(), e) != boundaries.end();
    }
    bool IsAssociative() const override { return associative; }
    // Emptying the list as well makes ListsBoundary answer false from then on, so a later update
    // for the same edge finds no hatch.
    void DropAssociation() override {
        associative = false;
        boundaries.clear();
    }
    double Regen() override {
        ++regens;
        return TestEntity::Regen();
    }
    std::vector<const DrDbEntity*> boundaries;
    bool associative = true;
    int regens = 0;
};

}  // namespace

TEST_F(BlockFixture, HatchLinks) {
    DrDbBlock block(&drawing, kBlockModel);
    TestEntity* edge = AddSegment(block, 0, 0, 1, 0);
    TestEntity* other = AddSegment(block, 0, 0, 1, 0);
    auto* hatch = new TestHatch(&block);
    block.AppendEntity(hatch);
    hatch->boundaries = {edge};
    EXPECT_TRUE(block.IsHatchBoundary(edge));
    EXPECT_FALSE(block.IsHatchBoundary(other));
    EXPECT_TRUE(block.UpdateAssocHatches(edge));
    EXPECT_TRUE(hatch->associative);
    EXPECT_EQ(hatch->regens, 1);
    edge->SetErased(true);
    // With the edge erased, the update still reports a hatch concerned, but this time by cutting
    // the link. The same call after it finds nothing to do and returns false.
    EXPECT_TRUE(block.UpdateAssocHatches(edge));
    EXPECT_FALSE(hatch->associative);
    EXPECT_FALSE(block.UpdateAssocHatches(edge));
    EXPECT_FALSE(block.UpdateAssocHatches(other));

    block.GetSelSet().SetSelected(edge, true);
    EXPECT_TRUE(block.SelectionIsCurvesOnly());
    block.GetSelSet().SetSelected(hatch, true);
    EXPECT_FALSE(block.SelectionIsCurvesOnly());
}

TEST_F(BlockFixture, CopyIntoAnotherDrawing) {
    DrDbBlock block(&drawing, kBlockModel);
    DrDbTableRecord* walls = NewRecord(drawing, kTableLayer, u"Walls");
    DrDbTableRecord* solid = NewRecord(drawing, kTableFilling, u"Solid");
    TestEntity* e = AddSegment(block, 0, 0, 1, 0);
    e->SetLayer(walls);
    e->SetFilling(solid);
    e->SetKey(12);
    e->SetOrderKey(34);
    e->SetXDataText(u"t");

    DrDrawing other;
    // Gives the target a filling of its own first, so a copy that took the record by position and
    // not by name would end up with this one.
    DrDbTableRecord* firstFilling = NewRecord(other, kTableFilling, u"Hatch");
    DrDbBlock target(&other, kBlockModel);
    DrDbEntity* copy = e->CopyToDrawing(&target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBlock(), &target);
    EXPECT_EQ(copy->GetKey(), 12);
    EXPECT_EQ(copy->GetOrderKey(), 34);
    ASSERT_NE(copy->GetLayer(), nullptr);
    // The copy must point at a layer of the target drawing, never at the source's record, which
    // goes away with its own drawing.
    EXPECT_EQ(copy->GetLayer()->GetDrawing(), &other);
    EXPECT_EQ(std::u16string(copy->GetLayer()->GetName()), u"Walls");
    // The filling comes across by name beside the target's own.
    ASSERT_NE(copy->GetFilling(), nullptr);
    EXPECT_NE(copy->GetFilling(), firstFilling);
    EXPECT_EQ(copy->GetFilling(), other.GetFillingTable()->FindByName(u"Solid"));
    EXPECT_TRUE(copy->HasXDataText());
}

TEST_F(BlockFixture, RegenMarkedWalksOnlyWhereSomethingChangedSinceAWalk) {
    DrDbBlock block(&drawing, kBlockModel);
    DrDbTableRecord* side = AddRecord(kTableLayer, u"side");
    AddSegment(block, 0, 0, 1, 1);
    TestEntity* b = AddSegment(block, 5, -2, 6, 1);
    b->SetLayer(side);
    block.UpdateExtents(nullptr);
    // Makes the change, then counts how many walks RegenMarked itself adds. Walks caused by the
    // change are not counted, as the number is read only after it.
    auto walksOf = [&](auto&& change) {
        change();
        const uint64_t walks = block.GetExtentsWalks();
        EXPECT_TRUE(block.RegenMarked());
        return block.GetExtentsWalks() - walks;
    };
    // Nothing changed since the walk: none again, the same extents.
    EXPECT_TRUE(block.ExtentsWalked());
    EXPECT_EQ(walksOf([] {}), 0u);
    EXPECT_EQ(block.GetExtents().xmax, 6);
    // A layer turned off, an entity whose Regen moved its extents, one
    // marked for regeneration, one left out of the list: walked again.
    EXPECT_EQ(walksOf([&] { side->SetFlags(side->GetFlags() | 0x8); }), 1u);
    EXPECT_EQ(block.GetExtents().xmax, 1);
    EXPECT_EQ(walksOf([] {}), 0u);
    // Not followed by a check of its own, so the single walk counted next answers for both the
    // layer turned on again and the moved entity.
    side->SetFlags(side->GetFlags() & ~0x8u);
    EXPECT_EQ(walksOf([&] {
                  b->Move(2, 0);
                  b->Regen();
              }),
              1u);
    // The end at 6 has moved by 2, and it counts again because its layer is back on.
    EXPECT_EQ(block.GetExtents().xmax, 8);
    b->MarkRegen();
    block.UpdateExtents(nullptr);  // leaves the mark: RegenMarked regenerates
    EXPECT_FALSE(block.ExtentsWalked());
    walksOf([] {});
    EXPECT_FALSE(b->NeedsRegen());
    EXPECT_TRUE(block.ExtentsWalked());
    block.SetExtentsStale(true);
    EXPECT_FALSE(block.ExtentsWalked());
    EXPECT_EQ(walksOf([] {}), 1u);
    // Every entity erased: none standing, nothing to walk.
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next()) e->SetErased(true);
    // Takes the place of a walk when nothing stands, so RegenMarked has nothing left to do
    // afterwards.
    block.UpdateExtentsNoneStanding();
    EXPECT_EQ(walksOf([] {}), 0u);
    EXPECT_TRUE(block.GetExtents().IsZero());
    // A layout's extents follow its paper: always walked.
    DrDbBlock layout(&drawing, kBlockLayout);
    layout.UpdateExtents(nullptr);
    EXPECT_FALSE(layout.ExtentsWalked());
}

// A walk of a large block's extents split into runs gathered apart (here
// last first) makes what one walk through the list makes, to the bit: a
// NaN or -0 at the first entity, at a run's first or inside a run, runs of
// erased entities alone (passed over), a standing entity marked for
// regeneration in a later run.
TEST_F(BlockFixture, ExtentsWalkInRunsMakesWhatOneWalkMakes) {
    constexpr uint64_t kRun = DrDbBlock::ExtentsWalk::kRun;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Entities = std::vector<TestEntity*>;
    struct Case {
        const char* name;
        std::function<void(Entities&)> change;
        // The block has 3 * kRun + 5 entities, that is four runs. The first is walked on the
        // calling thread and leaves up to three, less those that hold erased entities only.
        size_t tasks;  // the runs gathered apart
    };
    const Case cases[] = {
        {"plain", [](Entities&) {}, 3},
        {"NaN at the first entity",
         [&](Entities& e) {
             // Every comparison with NaN is false, so whether it stays or is replaced depends on
             // which value came first. Joining the runs must therefore keep the order of the list.
             e[0]->SetExtents({nan, 0, 1, nan});
         },
         3},
        {"NaN first in a run, smaller after it",
         [&](Entities& e) {
             e[2 * kRun]->SetExtents({nan, nan, nan, nan});
             e[2 * kRun + 1]->SetExtents({-5, -5, 2000, 2000});
         },
         3},
        {"-0 first, 0 in later runs",
         [](Entities& e) {
             // The two zeros compare equal but differ in their sign bit, so the first one met is
             // kept, and a join in the wrong order would show in the bits.
             e[0]->SetExtents({-0.0, -0.0, 1, 1});
             e[kRun + 1]->SetExtents({0.0, 0.0, 1, 1});
             e[2 * kRun]->SetExtents({0.0, 0.0, 1, 1});
         },
         3},
        {"0 first, -0 in later runs",
         [](Entities& e) {
             e[kRun]->SetExtents({-0.0, -0.0, 1, 1});
             e[2 * kRun + 7]->SetExtents({-0.0, -0.0, 1, 1});
         },
         3},
        {"middle runs erased",
         [](Entities& e) {
             for (uint64_t i = kRun; i < 3 * kRun; ++i) e[i]->SetFlag(kEntFlagErased, true);
         },
         1},
        {"all erased after the first run",
         [](Entities& e) {
             for (uint64_t i = kRun; i < e.size(); ++i) e[i]->SetFlag(kEntFlagErased, true);
         },
         0},
        {"one marked in a later run", [](Entities& e) { e[2 * kRun + 5]->MarkRegen(); }, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DrDbBlock block(&drawing, kBlockModel);
        Entities all;
        for (uint64_t i = 0; i < 3 * kRun + 5; ++i) {
            // Scatters the segments so that the extremes are not simply at the ends of the list:
            // entity 200 lies at x = 1400 % 1000 = 400 and y = 2600 % 1000 = 600.
            const double x = double((i * 7) % 1000), y = double((i * 13) % 1000);
            all.push_back(AddSegment(block, x, y, x + 1, y + 2));
        }
        k.change(all);
        // Walked through the list on this thread, then split, then once
        // more from the runs that split walk kept: every run (four) on the
        // workers, none walked first.
        const size_t tasks[] = {0, k.tasks, 4};
        std::vector<uint64_t> seen[3];
        for (int way = 0; way < 3; ++way) {
            DatabaseHooks().parallelFor = way > 0 ? &RunReversed : nullptr;
            g_runTasks = 0;
            block.UpdateExtents(nullptr);
            DatabaseHooks().parallelFor = nullptr;
            EXPECT_EQ(g_runTasks, tasks[way]) << way;
            const CGeRect& r = block.GetExtents();
            for (double v : {r.xmin, r.ymin, r.xmax, r.ymax}) {
                uint64_t bits;
                // The bits are compared and not the doubles, since a NaN does not equal itself
                // while -0 equals 0.
                std::memcpy(&bits, &v, sizeof bits);
                seen[way].push_back(bits);
            }
            // A mark for regeneration found in any run has to keep the extents from counting as
            // walked, so this answer must agree between the three ways too.
            seen[way].push_back(block.ExtentsWalked() ? 1 : 0);
        }
        EXPECT_EQ(seen[1], seen[0]);
        EXPECT_EQ(seen[2], seen[0]);
    }
}
