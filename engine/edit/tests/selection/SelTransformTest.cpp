// Selection transforms: one undo record for the whole selection, events per
// entity, copies, erase, explode, split, align and make block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SelectionTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "database/entity/DrEntityChangeLog.h"
#include "database/tests/EntityTestSupport.h"
#include "edit/selection/DrSelTransform.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/refs/DrDbBlockRef.h"
#include "geometry/GeAngle.h"

namespace {

// Runs the tasks on the calling thread, last first, counting them.
size_t g_tasks = 0;
void RunReversed(size_t count, const std::function<void(size_t)>& task) {
    for (size_t k = count; k-- > 0;) {
        ++g_tasks;
        task(k);
    }
}

struct SelTransform : public SelectionFixture {
    // Three lines, the middle one on a locked layer, all selected.
    void ThreeWithOneLocked() {
        a = Line(0, 0, 1, 0);
        b = Line(0, 1, 1, 1);
        c = Line(0, 2, 1, 2);
        b->SetLayer(locked);
        Select({a, b, c});
    }
    DrDbLine* a = nullptr;
    DrDbLine* b = nullptr;
    DrDbLine* c = nullptr;
};

TEST_F(SelTransform, MoveSkipsLockedEntitiesAndWritesOneRecord) {
    ThreeWithOneLocked();
    Undo().BeginGroup();
    EXPECT_EQ(SelMove(model, 2, 3, false, false), 2);
    Undo().EndGroup();

    ExpectNear(a->Start(), 2, 3);
    ExpectNear(b->Start(), 0, 1);
    const auto group = LastGroup();
    ASSERT_EQ(group.size(), 1u);  // the lines' own reports recorded nothing
    ASSERT_EQ(group[0]->Kind(), kUndoSelEdit);
    auto* r = static_cast<CUndoSelEdit*>(group[0]);
    EXPECT_EQ(r->subKind, kSelEditMove);
    EXPECT_EQ(r->ids, (std::vector<uint64_t>{a->GetId(), c->GetId()}));
    ExpectNear(r->pointA, 2, 3);
    const auto moved = Events(136);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[1].entity, c);
    EXPECT_EQ(moved[1].doubles[1], 2);
    EXPECT_EQ(moved[1].doubles[2], 3);
    EXPECT_EQ(Selected().size(), 3u);
    EXPECT_TRUE(Undo().IsRecording());

    ASSERT_TRUE(Undo().Undo(&model));
    ExpectNear(a->Start(), 0, 0);
    ExpectNear(c->End(), 1, 2);
}

TEST_F(SelTransform, WithoutAGroupNothingIsRecorded) {
    ThreeWithOneLocked();
    EXPECT_EQ(SelMove(model, 1, 0, false, false), 2);
    ExpectNear(a->Start(), 1, 0);
    EXPECT_TRUE(Undo().GetRecords().IsEmpty());
}

TEST_F(SelTransform, UndoOfALargeSelectionFindsEveryEntity) {
    std::vector<DrDbLine*> lines;
    for (int i = 0; i < 200; ++i) lines.push_back(Line(i, 0, i, 1));
    for (DrDbLine* l : lines) Select({l});
    Undo().BeginGroup();
    EXPECT_EQ(SelMove(model, 0, 5, false, false), 200);
    Undo().EndGroup();
    ASSERT_TRUE(Undo().Undo(&model));
    for (int i = 0; i < 200; ++i) ExpectNear(lines[size_t(i)]->Start(), i, 0);
}

struct TransformCase {
    const char* name;
    int (*apply)(DrDbBlock&);
    CGePoint start, end;  // of the line (1, 0)-(3, 0) afterwards
    int event;
};

class TransformTable : public SelectionFixture, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(TransformTable, TransformsAndUndoesAsOneStep) {
    const TransformCase& t = GetParam();
    DrDbLine* l = Line(1, 0, 3, 0);
    Select({l});
    Undo().BeginGroup();
    EXPECT_EQ(t.apply(model), 1);
    Undo().EndGroup();
    ExpectNear(l->Start(), t.start.x, t.start.y);
    ExpectNear(l->End(), t.end.x, t.end.y);
    EXPECT_EQ(Events(t.event).size(), 1u);
    EXPECT_EQ(LastGroup().size(), 1u);

    ASSERT_TRUE(Undo().Undo(&model));
    ExpectNear(l->Start(), 1, 0);
    ExpectNear(l->End(), 3, 0);
    ASSERT_TRUE(Undo().Redo(&model));
    ExpectNear(l->Start(), t.start.x, t.start.y);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, TransformTable,
    ::testing::Values(
        TransformCase{"Move", [](DrDbBlock& b) { return SelMove(b, 1, 1, false, false); }, {2, 1}, {4, 1}, 136},
        TransformCase{"Rotate", [](DrDbBlock& b) { return SelRotate(b, {1, 0}, kGePi / 2, false, false); },
                      {1, 0}, {1, 2}, 138},
        TransformCase{"Scale", [](DrDbBlock& b) { return SelScale(b, {1, 0}, 3, false, false); }, {1, 0}, {7, 0},
                      137},
        TransformCase{"Mirror", [](DrDbBlock& b) { return SelMirror(b, {0, 0, 0, 1}, false, false); }, {-1, 0},
                      {-3, 0}, 139}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelTransform, RotatedCopiesAreRecordedOnceAndBecomeTheSelection) {
    ThreeWithOneLocked();
    Undo().BeginGroup();
    EXPECT_EQ(SelRotate(model, {0, 0}, kGePi / 2, true, true), 2);
    Undo().EndGroup();

    ExpectNear(a->End(), 1, 0);
    const auto all = Entities();
    ASSERT_EQ(all.size(), 5u);
    auto* copyA = static_cast<DrDbLine*>(all[3]);
    auto* copyC = static_cast<DrDbLine*>(all[4]);
    ExpectNear(copyA->End(), 0, 1);
    ExpectNear(copyC->Start(), -2, 0);
    const auto group = LastGroup();
    ASSERT_EQ(group.size(), 1u);
    ASSERT_EQ(group[0]->Kind(), kUndoSelCopy);
    EXPECT_EQ(static_cast<CUndoSelCopy*>(group[0])->ids, (std::vector<uint64_t>{copyA->GetId(), copyC->GetId()}));
    const auto added = Events(132);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].entity, copyA);
    EXPECT_TRUE(Events(138).empty());
    EXPECT_EQ(Selected(), (std::vector<DrDbEntity*>{copyA, copyC}));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(model.GetSelSet().GetGripCount(), 0);

    ASSERT_TRUE(Undo().Undo(&model));
    EXPECT_TRUE(copyA->IsErased() && copyC->IsErased());
}

TEST_F(SelTransform, EraseRecordsWhatItErasedAndEmptiesTheSelection) {
    ThreeWithOneLocked();
    c->SetFlag(kEntFlagErased, true);  // erased before: undo must leave it so
    Undo().BeginGroup();
    SelErase(model);
    Undo().EndGroup();

    EXPECT_TRUE(a->IsErased());
    EXPECT_FALSE(b->IsErased());
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Events(140).size(), 1u);
    const auto group = LastGroup();
    ASSERT_FALSE(group.empty());
    auto* r = static_cast<CUndoSelEdit*>(group.back());
    ASSERT_EQ(r->Kind(), kUndoSelEdit);
    EXPECT_EQ(r->subKind, kSelEditErase);
    EXPECT_EQ(r->ids, std::vector<uint64_t>{a->GetId()});

    ASSERT_TRUE(Undo().Undo(&model));
    EXPECT_FALSE(a->IsErased());
    EXPECT_TRUE(c->IsErased());
}

// The erase empties the set item by item when no host hears its events and
// keeps the whole set until the end when one does: both leave the same
// records, marks and selection event, and a host hearing the erase reads the
// selection as it was.
TEST_F(SelTransform, EraseGivesTheSameResultWhetherOrNotAHostHearsIt) {
    static int64_t s_countSeen = -1;
    struct Case {
        const char* name;
        int32_t heard;  // the event with a host procedure besides 151, or 0
    };
    for (const Case& k : {Case{"none", 0}, Case{"erased", kEventErased}, Case{"property", kEventEntPropChanged},
                          Case{"extents", kEventBlockExtents}}) {
        SCOPED_TRACE(k.name);
        ResetEventRecords();
        SeenEvents().clear();
        GetEventRecord(kEventSelectionChanged)->SetProc(RecordEvent, 0, nullptr);
        s_countSeen = -1;
        if (k.heard)
            GetEventRecord(k.heard)->SetProc(
                [](DrEventRecord* r) {
                    if (s_countSeen < 0) s_countSeen = static_cast<DrDbBlock*>(r->userPointer)->GetSelSet().GetCount();
                    return 0;
                },
                0, &model);
        Undo().Clear();
        ThreeWithOneLocked();
        c->SetFlag(kEntFlagHighlight, true);
        Undo().BeginGroup();
        SelErase(model);
        Undo().EndGroup();

        EXPECT_TRUE(a->IsErased() && c->IsErased());
        EXPECT_FALSE(b->IsErased());
        for (DrDbEntity* e : {static_cast<DrDbEntity*>(a), static_cast<DrDbEntity*>(b), static_cast<DrDbEntity*>(c)})
            EXPECT_FALSE(e->IsSelected() || e->HasFlag(kEntFlagHighlight));
        EXPECT_TRUE(Selected().empty());
        EXPECT_EQ(model.GetSelSet().GetCount(), 0);
        const auto changed = Events(kEventSelectionChanged);
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0].entity, nullptr);
        EXPECT_EQ(changed[0].ints[1], 0);
        EXPECT_EQ(changed[0].ints[2], 3);
        EXPECT_EQ(changed[0].ints[3], 0);
        if (k.heard == kEventErased || k.heard == kEventEntPropChanged) {
            EXPECT_EQ(s_countSeen, 3);
        }
        const auto group = LastGroup();
        ASSERT_FALSE(group.empty());
        auto* r = static_cast<CUndoSelEdit*>(group.back());
        ASSERT_EQ(r->Kind(), kUndoSelEdit);
        EXPECT_EQ(r->ids, (std::vector<uint64_t>{a->GetId(), c->GetId()}));
        ASSERT_TRUE(Undo().Undo(&model));
        EXPECT_FALSE(a->IsErased() || c->IsErased());
    }
}

// Unheard, an erase whose ids each find their entity again is its one undo
// record; heard, or with the block's ids out of their list's order, each
// erased flag is recorded beside it (from the start, or from where the ids
// first fall). All give the same flags, extents and modified state after
// the erase, its undo and its redo, undone in the block erased in or in
// another one.
TEST_F(SelTransform, EraseAsOneRecordUndoesAsTheRecordsPerEntityDid) {
    DrDbBlock* other = drawing.GetBlockTable()->AddBlock(u"Other", nullptr);
    ASSERT_NE(other, nullptr);
    enum Moved { kNone, kLastToHead, kLastAfterFourth };
    struct Case {
        const char* name;
        bool heard;
        Moved moved;
        std::vector<int> selected;  // in the order of selection
        size_t records;             // in the erase's group
    };
    const std::vector<int> all = {0, 1, 2, 3, 5, 6};
    const Case cases[] = {
        {"heard", true, kNone, all, 4},
        {"unheard", false, kNone, all, 1},
        {"selected in reverse", false, kNone, {6, 5, 3, 2, 1, 0}, 1},
        {"ids falling at the head", false, kLastToHead, all, 4},
        {"ids falling after the first erased", false, kLastAfterFourth, all, 4},
    };
    for (const bool inOther : {false, true}) {
        std::vector<double> seen[3];
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (inOther ? ", undone in another block" : ""));
            ResetEventRecords();
            if (k.heard) GetEventRecord(kEventErased)->SetProc(RecordEvent, 0, nullptr);
            Undo().Clear();
            model.DeleteEntities();
            // Erased by the call: the first and the last two; the second is on
            // a locked layer, the third erased before, the fourth refuses, the
            // fifth is not selected.
            std::vector<DrDbEntity*> lines;
            for (int i = 0; i < 7; ++i) lines.push_back(Line(i, -i, i + 1, 2 * i));
            lines[1]->SetLayer(locked);
            lines[2]->SetFlag(kEntFlagErased, true);
            lines[3]->SetFlag(kEntFlagNotErasable, true);
            if (k.moved == kLastToHead) model.GetEntityList().MoveToHead(lines[6]);
            if (k.moved == kLastAfterFourth) model.GetEntityList().MoveAfter(lines[6], lines[3]);
            model.UpdateExtents(nullptr);
            for (int i : k.selected) model.GetSelSet().SetSelected(lines[size_t(i)], true);

            std::vector<double> now[3];
            auto note = [&](std::vector<double>& out) {
                for (DrDbEntity* e : lines) out.push_back(e->IsErased() ? 1 : 0);
                const CGeRect& r = model.GetExtents();
                out.insert(out.end(), {r.xmin, r.ymin, r.xmax, r.ymax, drawing.IsModified() ? 1.0 : 0.0});
                drawing.SetModified(false);
            };
            drawing.SetModified(false);
            Undo().BeginGroup();
            SelErase(model);
            Undo().EndGroup();
            EXPECT_EQ(LastGroup().size(), k.records);
            note(now[0]);
            ASSERT_TRUE(Undo().Undo(inOther ? other : &model));
            note(now[1]);
            ASSERT_TRUE(Undo().Redo(inOther ? other : &model));
            note(now[2]);
            EXPECT_EQ(now[0][0] + now[1][0] + now[2][0], 2.0);  // erased, back, erased again
            for (int step = 0; step < 3; ++step) {
                if (seen[step].empty()) seen[step] = now[step];
                EXPECT_EQ(now[step], seen[step]) << step;
            }
        }
    }
}

// An unheard erase reports a line that bounds an associative hatch on its
// own, in its place among the others' shared report, and its hatch follows:
// the same flags, association, extents and modified state after the erase
// and its undo as the heard erase, which reports every line on its own.
TEST_F(SelTransform, EraseOfAHatchBoundaryAmongLinesMatchesTheHeardErase) {
    std::vector<double> seen;
    for (const bool heard : {true, false}) {
        SCOPED_TRACE(heard ? "heard" : "unheard");
        ResetEventRecords();
        if (heard) GetEventRecord(kEventErased)->SetProc(RecordEvent, 0, nullptr);
        Undo().Clear();
        model.DeleteEntities();
        DrDbLine* a = Line(-3, 0, -2, 1);
        auto* square = static_cast<DrDbPolyline*>(model.AddEntity(DrDbPolyline::Create(&model)));
        square->SetClosed(true);
        square->SetBuilding(true);
        for (CGePoint q : {CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{4, 4}, CGePoint{0, 4}})
            square->AddVertex(q, 0, 0, 0);
        square->SetBuilding(false);
        square->Regen();
        DrDbLine* c = Line(6, 6, 7, 8);
        auto* hatch = static_cast<DrDbHatch*>(model.AddEntity(DrDbHatch::Create(&model)));
        ASSERT_TRUE(hatch->AddBoundaryEntity(square));
        hatch->Regen();
        ASSERT_TRUE(square->HasFlag(kEntFlagHatchBoundary));
        model.UpdateExtents(nullptr);
        Select({a, square, c});
        std::vector<double> now;
        auto note = [&] {
            for (DrDbEntity* e : {static_cast<DrDbEntity*>(a), static_cast<DrDbEntity*>(square),
                                  static_cast<DrDbEntity*>(c), static_cast<DrDbEntity*>(hatch)})
                now.push_back(e->IsErased() ? 1 : 0);
            now.push_back(hatch->IsAssociative() ? 1 : 0);
            const CGeRect& r = model.GetExtents();
            now.insert(now.end(), {r.xmin, r.ymin, r.xmax, r.ymax, drawing.IsModified() ? 1.0 : 0.0});
            drawing.SetModified(false);
        };
        drawing.SetModified(false);
        Undo().BeginGroup();
        SelErase(model);
        Undo().EndGroup();
        note();
        ASSERT_TRUE(Undo().Undo(&model));
        note();
        EXPECT_EQ(now[0] + now[1] + now[2], 3.0);
        if (seen.empty()) seen = now;
        EXPECT_EQ(now, seen);
    }
}

// The undo and redo of a large erase alone in its group gather the block's
// extents beside the lookups of the erased lines; with a host hearing the
// flags change they walk the block afterwards. Both make the same extents
// (bit for bit, -0 against 0 too), walk marks and extents events, whatever
// stands beside the erased lines: lines not selected, hidden, on a layer
// that is off, marked for regeneration.
TEST_F(SelTransform, UndoOfALargeEraseMakesTheExtentsAWalkMakes) {
    DrDbTableRecord* off = AddRecord(kTableLayer, u"Off", 0x8);
    struct Case {
        const char* name;
        bool standing;  // some lines stand beside the erased ones
        bool marked;    // a standing line is marked for regeneration
    };
    const Case cases[] = {{"all erased", false, false}, {"some standing", true, false}, {"one marked", true, true}};
    constexpr int kLines = 100;  // above the undo finder's threshold
    for (const Case& k : cases) {
        std::vector<double> seen;
        for (const bool heard : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (heard ? ", heard" : ""));
            ResetEventRecords();
            SeenEvents().clear();
            Undo().Clear();
            model.DeleteEntities();
            std::vector<DrDbLine*> lines;
            for (int i = 0; i < kLines; ++i) {
                const double x = (i % 7) * (i % 2 ? -1.0 : 1.0), y = i % 5 == 0 ? -0.0 : 0.0;
                lines.push_back(Line(x, y, x + (i % 3), y + (i % 4)));
            }
            if (k.standing) {
                lines[kLines / 2]->SetHidden(true);
                lines[kLines / 3]->SetLayer(off);
            }
            model.UpdateExtents(nullptr);
            for (int i = 0; i < kLines; ++i)
                if (!k.standing || (i != 0 && i != kLines / 4 && i != kLines - 1))
                    model.GetSelSet().SetSelected(lines[size_t(i)], true);
            Undo().BeginGroup();
            SelErase(model);
            Undo().EndGroup();
            ASSERT_EQ(LastGroup().size(), 1u);
            if (k.marked) lines[kLines / 4]->MarkRegen();
            GetEventRecord(kEventBlockExtents)->SetProc(RecordEvent, 0, nullptr);
            if (heard) GetEventRecord(kEventErased)->SetProc(RecordEvent, 0, nullptr);
            std::vector<double> now;
            auto note = [&] {
                const CGeRect& r = model.GetExtents();
                for (double v : {r.xmin, r.ymin, r.xmax, r.ymax})
                    now.insert(now.end(), {v, std::signbit(v) ? 1.0 : 0.0});
                now.push_back(model.ExtentsWalked() ? 1 : 0);
                now.push_back(double(Events(kEventBlockExtents).size()));
            };
            const uint64_t walks = model.GetExtentsWalks();
            ASSERT_TRUE(Undo().Undo(&model));
            note();
            ASSERT_TRUE(Undo().Redo(&model));
            note();
            ASSERT_TRUE(Undo().Undo(&model));
            note();
            EXPECT_EQ(model.GetExtentsWalks() - walks, 3u);
            if (seen.empty()) seen = now;
            EXPECT_EQ(now, seen);
        }
    }
}

// The undo and redo of an unheard erase of many lines, split over the
// workers (the ids checked, applied and the extents gathered, a task a run of
// the block's lines each), leave what the undo along the list leaves: the
// erased flags, one refused by a line made not erasable, the extents to the
// bit, the walks, the modified mark, the change count and a change log
// overflowed. A log with room for the notes keeps the flags' changes on this
// thread (the ids checked on the workers first, and the standing runs'
// extents gathered there as the walk along the list goes).
TEST_F(SelTransform, AnEraseOfManyLinesUndoneOnTheWorkersMatchesTheUndoAlongTheList) {
    constexpr size_t kRun = DrDbBlock::kEntityRun;
    constexpr size_t kRuns = DrDbBlock::kFewestSplitRuns;
    constexpr size_t kLines = (kRuns - 1) * kRun + 5;
    struct Case {
        const char* name;
        size_t logLimit;
        bool someStanding;
        bool refusedOnRedo;
        size_t tasks;  // of the undo, the redo and the undo again
    };
    const Case cases[] = {
        {"every line", 100, false, false, 3 * 3 * kRuns},
        {"some standing", 100, true, false, 3 * 3 * kRuns},
        {"one made not erasable before the redo", 100, false, true, 3 * 3 * kRuns},
        {"a change log with room", 10 * kLines, false, false, (2 * kRuns - 1) + kRuns + (2 * kRuns - 1)},
    };
    for (const Case& k : cases) {
        std::vector<uint64_t> seen[2];
        for (const bool split : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (split ? ", split" : ""));
            ResetEventRecords();
            Undo().Clear();
            model.DeleteEntities();
            std::vector<DrDbLine*> lines;
            for (size_t i = 0; i < kLines; ++i) {
                const double x = double((i * 7) % 1000) * (i % 2 ? -1.0 : 1.0), y = double((i * 13) % 1000);
                lines.push_back(Line(x, y, x + 1, i % 5 == 0 ? -0.0 : y + 2));
            }
            model.UpdateExtents(nullptr);
            for (size_t i = 0; i < kLines; ++i)
                if (!k.someStanding || i % 997 != 3) model.GetSelSet().SetSelected(lines[i], true);
            if (k.someStanding) lines[kRun + 9]->SetHidden(true);
            Undo().BeginGroup();
            SelErase(model);
            Undo().EndGroup();
            ASSERT_EQ(LastGroup().size(), 1u);
            DrEntityChangeLog log;
            log.Watch(&model);
            log.SetLimit(k.logLimit);
            drawing.SetModified(false);

            std::vector<uint64_t>& now = seen[split];
            const auto note = [&] {
                for (DrDbLine* l : lines) now.push_back(l->IsErased() ? 1 : 0);
                const CGeRect& r = model.GetExtents();
                for (double v : {r.xmin, r.ymin, r.xmax, r.ymax}) {
                    uint64_t bits;
                    std::memcpy(&bits, &v, sizeof bits);
                    now.push_back(bits);
                }
                now.insert(now.end(), {model.ExtentsWalked() ? 1u : 0u, drawing.IsModified() ? 1u : 0u,
                                       log.Overflowed() ? 1u : 0u, log.Notes().size()});
            };
            const uint64_t walks = model.GetExtentsWalks(), changes = DrDbEntity::GetChangeCount();
            DatabaseHooks().parallelFor = split ? &RunReversed : nullptr;
            g_tasks = 0;
            ASSERT_TRUE(Undo().Undo(&model));
            note();
            if (k.refusedOnRedo) lines[2 * kRun + 1]->SetNotErasable(true);
            ASSERT_TRUE(Undo().Redo(&model));
            note();
            ASSERT_TRUE(Undo().Undo(&model));
            note();
            DatabaseHooks().parallelFor = nullptr;
            EXPECT_EQ(g_tasks, split ? k.tasks : 0u);
            now.insert(now.end(), {model.GetExtentsWalks() - walks, DrDbEntity::GetChangeCount() - changes});
        }
        EXPECT_EQ(seen[1], seen[0]) << k.name;
    }
}

// The block's extents after an erase are those of what stands, whether the
// erase left nothing (found without a walk over the erased lines) or some
// entity stands: one refused, one not selected, the selection out of the
// list's order, a drawing that is read-only; with and without a host.
TEST_F(SelTransform, EraseLeavesTheExtentsOfWhatStands) {
    struct Case {
        const char* name;
        std::vector<int> selected;  // indexes of the lines, in the order of selection
        int lockedLine = -1;
        int erasedBefore = -1;
        bool readOnly = false;
        std::vector<int> standing;
    };
    const Case cases[] = {
        {"all in the list's order", {0, 1, 2, 3}, -1, -1, false, {}},
        {"all in reverse order", {3, 2, 1, 0}, -1, -1, false, {}},
        {"all but the last", {0, 1, 2}, -1, -1, false, {3}},
        {"all but the first", {1, 2, 3}, -1, -1, false, {0}},
        {"all but one erased before", {0, 2, 3}, -1, 1, false, {}},
        {"one on a locked layer", {0, 1, 2, 3}, 2, -1, false, {2}},
        {"a read-only drawing", {0, 1, 2, 3}, -1, -1, true, {0, 1, 2, 3}},
    };
    for (const int32_t heard : {0, int32_t(kEventBlockExtents)}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (heard ? ", heard" : ""));
            ResetEventRecords();
            if (heard) GetEventRecord(heard)->SetProc(RecordEvent, 0, nullptr);
            DrDbLine* lines[] = {Line(0, 0, 1, 0), Line(5, 5, 6, 6), Line(-3, 2, -2, 4), Line(2, -7, 3, -6)};
            if (k.lockedLine >= 0) lines[k.lockedLine]->SetLayer(locked);
            if (k.erasedBefore >= 0) lines[k.erasedBefore]->SetFlag(kEntFlagErased, true);
            model.UpdateExtents(nullptr);
            for (int i : k.selected) model.GetSelSet().SetSelected(lines[i], true);
            drawing.SetReadOnly(k.readOnly);
            SelErase(model);
            drawing.SetReadOnly(false);

            CGeRect want;
            for (size_t n = 0; n < k.standing.size(); ++n) {
                const CGeRect& x = lines[k.standing[n]]->GetExtents();
                if (n == 0)
                    want = x;
                else
                    want.Include(x);
            }
            const CGeRect got = model.GetExtents();
            EXPECT_EQ(got.xmin, want.xmin);
            EXPECT_EQ(got.ymin, want.ymin);
            EXPECT_EQ(got.xmax, want.xmax);
            EXPECT_EQ(got.ymax, want.ymax);
            for (int i = 0; i < 4; ++i) {
                const bool stands = std::find(k.standing.begin(), k.standing.end(), i) != k.standing.end();
                EXPECT_EQ(lines[i]->IsErased(), !stands) << i;
                lines[i]->SetFlag(kEntFlagErased, true);
            }
        }
    }
}

TEST_F(SelTransform, ExplodeReplacesThePolylineAndKeepsTheLine) {
    drawing.Settings().explodeSimplePolylines = 1;
    DrDbLine* l = Line(0, 0, 1, 0);
    DrDbPolyline* p = Pline({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Select({l, p});
    Undo().BeginGroup();
    SelExplode(model);
    Undo().EndGroup();

    EXPECT_FALSE(l->IsErased());
    EXPECT_TRUE(p->IsErased());
    const auto all = Entities();
    ASSERT_EQ(all.size(), 5u);
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(all[i]->GetType(), kEntLine);
    const auto group = LastGroup();
    ASSERT_EQ(group.size(), 1u);
    ASSERT_EQ(group[0]->Kind(), kUndoExplode);
    EXPECT_EQ(static_cast<CUndoExplode*>(group[0])->values,
              (std::vector<uint64_t>{p->GetId(), 3, all[2]->GetId(), all[3]->GetId(), all[4]->GetId()}));
    EXPECT_TRUE(Selected().empty());

    ASSERT_TRUE(Undo().Undo(&model));
    EXPECT_FALSE(p->IsErased());
    for (size_t i = 2; i < 5; ++i) EXPECT_TRUE(all[i]->IsErased());
}

// An entity whose explode succeeds without making anything.
class EmptyExplode : public TestEntity {
public:
    using TestEntity::TestEntity;
    bool Explode() override { return true; }
};

TEST_F(SelTransform, ExplodeThatMakesNothingIsStillUndone) {
    auto* e = static_cast<EmptyExplode*>(model.AddEntity(new EmptyExplode(&model, kEntBlockRef)));
    e->b = {1, 1};
    e->Regen();
    Select({e});
    Undo().BeginGroup();
    SelExplode(model);
    Undo().EndGroup();
    EXPECT_TRUE(e->IsErased());
    const auto group = LastGroup();
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(static_cast<CUndoExplode*>(group[0])->values, (std::vector<uint64_t>{e->GetId(), 0}));

    ASSERT_TRUE(Undo().Undo(&model));
    EXPECT_FALSE(e->IsErased());
    ASSERT_TRUE(Undo().Redo(&model));
    EXPECT_TRUE(e->IsErased());
}

TEST_F(SelTransform, SplitOutsideTheRangeChangesNothing) {
    DrDbLine* l = Line(0, 0, 4, 0);
    Select({l});
    for (int parts : {1, 1001}) {
        SelSplit(model, parts);
        EXPECT_EQ(Entities().size(), 1u);
        EXPECT_EQ(Selected().size(), 1u);
    }
}

TEST_F(SelTransform, SplitPiecesFollowTheSplitEntity) {
    DrDbLine* l = Line(0, 0, 4, 0);
    DrDbLine* after = Line(0, 5, 1, 5);
    DrDbLine* lockedLine = Line(0, 9, 1, 9);
    lockedLine->SetLayer(locked);
    Select({l, lockedLine});
    Undo().BeginGroup();
    SelSplit(model, 2);
    Undo().EndGroup();

    const auto all = Entities();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], l);
    EXPECT_EQ(all[3], after);
    auto* first = static_cast<DrDbLine*>(all[1]);
    auto* second = static_cast<DrDbLine*>(all[2]);
    ExpectNear(first->End(), 2, 0);
    ExpectNear(second->End(), 4, 0);
    EXPECT_TRUE(l->IsErased());
    EXPECT_FALSE(lockedLine->IsErased());
    EXPECT_TRUE(Selected().empty());
    const auto group = LastGroup();
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(static_cast<CUndoExplode*>(group[0])->values,
              (std::vector<uint64_t>{l->GetId(), 2, first->GetId(), second->GetId()}));
}

TEST_F(SelTransform, AlignMovesEveryEntityLockedOnesToo) {
    ThreeWithOneLocked();
    Undo().BeginGroup();
    EXPECT_EQ(SelAlign(model, kAlignTop, {0, 10}), 3);
    EXPECT_EQ(SelAlign(model, 8, {0, 10}), 3);
    Undo().EndGroup();
    for (DrDbLine* l : {a, b, c}) EXPECT_DOUBLE_EQ(l->GetExtents().ymax, 10);
    EXPECT_TRUE(Events(136).empty());
    EXPECT_EQ(Selected().size(), 3u);
    const auto group = LastGroup();
    ASSERT_EQ(group.size(), 2u);
    auto* top = static_cast<CUndoSelAlign*>(group[0]);
    auto* none = static_cast<CUndoSelAlign*>(group[1]);
    ASSERT_EQ(top->offsets.size(), 3u);
    ExpectNear(top->offsets[1], 0, 9);
    for (const CGePoint& d : none->offsets) ExpectNear(d, 0, 0);

    ASSERT_TRUE(Undo().Undo(&model));
    ExpectNear(c->Start(), 0, 2);
}

struct MakeBlock : public SelTransform {
    DrMakeBlockParams Params(const char16_t* name, int32_t mode) {
        DrMakeBlockParams p;
        std::u16string(name).copy(p.name, DrMakeBlockParams::kNameCapacity - 1);
        p.basePoint = {5, 6};
        p.mode = mode;
        std::u16string(u"Door").copy(p.description, DrMakeBlockParams::kDescriptionCapacity - 1);
        return p;
    }
};

TEST_F(MakeBlock, InsertModeLeavesAReferenceAndErasesTheUnlockedEntities) {
    ThreeWithOneLocked();
    DrDbEntity* ref = nullptr;
    Undo().BeginGroup();
    DrDbBlock* made = SelMakeBlock(model, Params(u"Frame", kMakeBlockInsert), &ref, true);
    Undo().EndGroup();

    ASSERT_NE(made, nullptr);
    EXPECT_EQ(drawing.GetBlockTable()->FindBlock(u"Frame"), made);
    EXPECT_EQ(made->CountEntities(), 3);
    EXPECT_EQ(made->GetBasePoint().x, 5);
    EXPECT_EQ(std::u16string(made->GetDescription()), u"Door");
    auto* blockRef = dynamic_cast<DrDbBlockRef*>(ref);
    ASSERT_NE(blockRef, nullptr);
    EXPECT_EQ(Entities().back(), ref);
    EXPECT_EQ(blockRef->GetRefBlock(), made);
    ExpectNear(blockRef->GetInsPoint(), 5, 6);
    EXPECT_EQ(blockRef->GetScaleX(), 1);
    ASSERT_EQ(Events(132).size(), 1u);
    EXPECT_EQ(Events(132)[0].entity, ref);
    EXPECT_TRUE(a->IsErased() && c->IsErased());
    EXPECT_FALSE(b->IsErased());
    EXPECT_TRUE(Selected().empty());
    for (DrDbEntity* e = made->GetFirstEntity(); e; e = e->Next()) EXPECT_FALSE(e->IsSelected());

    ASSERT_TRUE(Undo().Undo(&model));
    EXPECT_TRUE(ref->IsErased());
    EXPECT_FALSE(a->IsErased());
}

TEST_F(MakeBlock, ATakenNameOrThisBlockAsTargetMakesNothing) {
    ThreeWithOneLocked();
    ASSERT_NE(SelMakeBlock(model, Params(u"Frame", kMakeBlockOnly), nullptr, false), nullptr);
    DrDbEntity* ref = a;
    EXPECT_EQ(SelMakeBlock(model, Params(u"FRAME", kMakeBlockInsert), &ref, true), nullptr);
    EXPECT_EQ(ref, nullptr);
    DrMakeBlockParams self = Params(u"Frame", kMakeBlockOnly);
    self.existing = &model;
    EXPECT_EQ(SelMakeBlock(model, self, nullptr, true), nullptr);
    EXPECT_EQ(Entities().size(), 3u);
    EXPECT_EQ(Selected().size(), 3u);
}

TEST_F(MakeBlock, RefillingABlockLeavesUndoNothingFreedToReach) {
    DrDbBlock* target = drawing.GetBlockTable()->AddBlock(u"Frame", nullptr);
    auto* old = static_cast<DrDbLine*>(target->AddEntity(new DrDbLine(target, 0)));
    // A recorded change of an entity that the refill frees.
    Undo().BeginGroup();
    drawing.EntityAdded(old, false);
    old->SetColor(3);
    Undo().EndGroup();

    DrDbLine* l = Line(0, 0, 2, 0);
    Select({l});
    DrMakeBlockParams p = Params(u"Frame", kMakeBlockOnly);
    p.existing = target;
    Undo().BeginGroup();
    EXPECT_EQ(SelMakeBlock(model, p, nullptr, true), target);
    Undo().EndGroup();
    ASSERT_EQ(target->CountEntities(), 1);
    EXPECT_EQ(static_cast<DrDbLine*>(target->GetFirstEntity())->End().x, 2);
    EXPECT_TRUE(Selected().empty());

    // Both groups undo and redo without touching the freed line.
    EXPECT_TRUE(Undo().Undo(target));
    EXPECT_TRUE(Undo().Undo(target));
    EXPECT_TRUE(Undo().Redo(target));
    EXPECT_EQ(target->CountEntities(), 1);
}

}  // namespace
