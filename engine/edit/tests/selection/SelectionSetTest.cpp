// Selection set: selecting and unselecting with event 151, picks, bounds,
// the grip search and grip drags.
#include <gtest/gtest.h>


#include "SelectionTestSupport.h"
#include "database/entity/DrEntityChangeLog.h"
#include "geometry/GeAngle.h"

namespace {


using SelectionSet = SelectionFixture;

// Event 151 carries the direction in ints[1] (1 select, 0 unselect), the number of entities the
// change covers in ints[2] and the set's count afterwards in ints[3]. A call that changes nothing
// returns false and adds no event, so the totals below stay at one and then two.
TEST_F(SelectionSet, SelectingTwiceAnswersFalseAndRaisesNothing) {
    DrDbLine* a = Line(0, 0, 1, 0);
    EXPECT_TRUE(SelectEntity(model, a, true));
    EXPECT_FALSE(SelectEntity(model, a, true));
    EXPECT_EQ(model.GetSelSet().GetCount(), 1);
    // An ASSERT rather than an EXPECT, because the next line indexes the list and must not run
    // when it is empty.
    ASSERT_EQ(Events(151).size(), 1u);
    const SeenEvent e = Events(151)[0];
    EXPECT_EQ(e.entity, a);
    EXPECT_EQ(e.ints[1], 1);
    EXPECT_EQ(e.ints[2], 1);
    EXPECT_EQ(e.ints[3], 1);
    EXPECT_EQ(model.GetSelSet().GetGripCount(), 3);

    EXPECT_TRUE(SelectEntity(model, a, false));
    EXPECT_FALSE(SelectEntity(model, a, false));
    ASSERT_EQ(Events(151).size(), 2u);
    EXPECT_EQ(Events(151)[1].ints[1], 0);
    EXPECT_EQ(Events(151)[1].ints[3], 0);
    EXPECT_FALSE(a->IsSelected());
}

// The helper Select leaves no event 151 in the record, so the two events read at the end come from
// the two UnselectAll calls that had something to clear. With one entity cleared the event names
// it; with two it carries null and ints[2] gives the number.
TEST_F(SelectionSet, UnselectAllNamesTheEntityOnlyWhenOneWasSelected) {
    DrDbLine* a = Line(0, 0, 1, 0);
    DrDbLine* b = Line(0, 1, 1, 1);
    EXPECT_EQ(UnselectAll(model), 0);
    EXPECT_TRUE(SeenEvents().empty());

    Select({a});
    a->SetFlag(kEntFlagHighlight, true);
    UnselectAll(model);
    Select({a, b});
    UnselectAll(model);
    const auto events = Events(151);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].entity, a);
    EXPECT_EQ(events[1].entity, nullptr);
    EXPECT_EQ(events[0].ints[2], 1);
    EXPECT_EQ(events[1].ints[2], 2);
    for (const SeenEvent& e : events) {
        EXPECT_EQ(e.ints[1], 0);
        EXPECT_EQ(e.ints[3], 0);
    }
    EXPECT_FALSE(a->HasFlag(kEntFlagHighlight | kEntFlagSelected));
    EXPECT_EQ(model.GetSelSet().GetCount(), 0);
}

// SelectAll starts over instead of topping up: a is already selected, yet it is first emptied out
// and then counted again, giving 2 with the erased b. The second event names the first entity of
// the block.
TEST_F(SelectionSet, SelectAllTakesErasedEntitiesAndBuildsNoGrips) {
    DrDbLine* a = Line(0, 0, 1, 0);
    DrDbLine* b = Line(0, 1, 1, 1);
    b->SetFlag(kEntFlagErased, true);
    SelectEntity(model, a, true);
    SeenEvents().clear();

    EXPECT_EQ(SelectAll(model), 2);
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(model.GetSelSet().GetGripCount(), 0);
    const auto events = Events(151);
    ASSERT_EQ(events.size(), 2u);  // the emptying, then the selection
    EXPECT_EQ(events[0].ints[1], 0);
    EXPECT_EQ(events[1].entity, a);
    EXPECT_EQ(events[1].ints[1], 1);
    EXPECT_EQ(events[1].ints[2], 2);
    EXPECT_EQ(events[1].ints[3], 2);
}

// Unlike UnselectAll on an empty set, SelectAll on an empty block still raises one event, so a
// handler of event 151 has to cope with a null entity.
TEST_F(SelectionSet, SelectAllOfAnEmptyBlockNamesNoEntity) {
    EXPECT_EQ(SelectAll(model), 0);
    ASSERT_EQ(Events(151).size(), 1u);
    EXPECT_EQ(Events(151)[0].entity, nullptr);
}

// What a selection leaves behind: the items in order, the counts the set
// and the entities keep, and the change log's notes.
struct SelectionTrace {
    std::vector<DrDbEntity*> items;
    std::vector<uint64_t> ids;
    std::vector<uint32_t> flags;
    int64_t count = 0;
    uint64_t setChanges = 0;
    uint64_t entityChanges = 0;
    std::vector<uintptr_t> notes;
    // The defaulted comparison takes in every member, so a field added here joins the test by
    // itself. Vectors compare element by element, which makes the order of items and notes count
    // too.
    bool operator==(const SelectionTrace&) const = default;
};

// Selecting a whole block in one run leaves what selecting each entity does
// (the entity counts too), and so does the run's clear.
TEST_F(SelectionSet, SelectingFromAnEntityInOneRunMatchesSelectingEachAndClearsAlike) {
    DrDbLine* a = Line(0, 0, 1, 0);
    DrDbLine* marked = Line(0, 1, 1, 1);
    DrDbLine* b = Line(0, 2, 1, 2);
    DrDbLine* picked = Line(0, 3, 1, 3);
    Line(0, 4, 1, 4);
    marked->SetFlag(kEntFlagSelected, true);  // a mark without an item stays as it is
    DrEntityChangeLog log;
    log.Watch(&model);
    DrSelSet& set = model.GetSelSet();
    // Each run starts from the same state, a set holding only picked. The log is emptied after
    // that preparation, so the notes come from select() alone.
    auto trace = [&](auto select) {
        set.Clear();
        set.SetSelected(picked, true);
        log.Clear();
        // The entity change count is shared by all entities and keeps running, so the two runs can
        // only be compared by their differences.
        const uint64_t setBefore = set.GetChangeCount(), entitiesBefore = DrDbEntity::GetChangeCount();
        select();
        SelectionTrace t;
        for (DrEntPtr* p = set.GetFirst(); p; p = p->Next()) {
            t.items.push_back(p->entity);
            t.ids.push_back(p->m_id);
        }
        // Flags are gathered from the whole block and not from the items, so an entity wrongly
        // marked without entering the set would show up as well.
        for (DrDbEntity* e : Entities()) t.flags.push_back(e->GetFlags());
        t.count = set.GetCount();
        t.setChanges = set.GetChangeCount() - setBefore;
        t.entityChanges = DrDbEntity::GetChangeCount() - entitiesBefore;
        t.notes = log.Notes();
        return t;
    };
    // The reference run. The loop skips marked, which has the flag, and picked, which is already
    // in the set; that leaves a, b and the fifth line, the 3 that SelectFrom must return below.
    const SelectionTrace each = trace([&] {
        for (DrDbEntity* e = model.GetFirstEntity(); e; e = e->Next())
            if (!e->IsSelected()) set.SetSelected(e, true);
    });
    const SelectionTrace run = trace([&] { EXPECT_EQ(set.SelectFrom(model.GetFirstEntity()), 3); });
    EXPECT_EQ(run, each);
    EXPECT_EQ(run.items.size(), 4u);
    // picked went in during the preparation and holds place 0, so the first newly selected entity
    // is at 1.
    EXPECT_EQ(run.items[1], a);
    EXPECT_EQ(run.ids[1], a->GetId());
    EXPECT_EQ(run.entityChanges, 3u);

    // The clear notes every item's entity once, last item first.
    b->SetFlag(kEntFlagHighlight, true);
    log.Clear();
    // Taken after b is highlighted, so that setting the flag is not counted as part of the clear.
    // The difference of 4 is then one change per item.
    const uint64_t before = DrDbEntity::GetChangeCount();
    std::vector<uintptr_t> expected;
    for (auto it = run.items.rbegin(); it != run.items.rend(); ++it) expected.push_back(uintptr_t(*it));
    set.Clear();
    EXPECT_EQ(DrDbEntity::GetChangeCount() - before, 4u);
    EXPECT_EQ(log.Notes(), expected);
    EXPECT_FALSE(b->HasFlag(kEntFlagHighlight | kEntFlagSelected));
    // The clear works through the items, and marked never had one, so its flag survives.
    EXPECT_TRUE(marked->IsSelected());
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.SelectFrom(nullptr), 0);
}

struct PickCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool addMode;
    bool removeKey;
    std::vector<bool> selectedAfter;  // a (selected before, picked), b (picked), c (selected)
    std::vector<int> eventSelects;    // 12021 of each event 151
};

class ApplyPicksTable : public SelectionFixture, public ::testing::WithParamInterface<PickCase> {};

// Before the picks a and k are selected, while a and b are marked as picked. That gives one entity
// of each kind: selected and picked, only picked, only selected.
TEST_P(ApplyPicksTable, MovesPickedEntitiesAndClearsTheMarks) {
    const PickCase& c = GetParam();
    DrDbLine* a = Line(0, 0, 1, 0);
    DrDbLine* b = Line(0, 1, 1, 1);
    DrDbLine* k = Line(0, 2, 1, 2);
    Select({a, k});
    a->SetFlag(kEntFlagPicked, true);
    b->SetFlag(kEntFlagPicked, true);
    // The remove key comes before the add mode here, the reverse of the field order in PickCase.
    // Both are bool, so the compiler would not notice a swap.
    ApplyPicks(model, c.removeKey, c.addMode);
    EXPECT_EQ(a->IsSelected(), c.selectedAfter[0]);
    EXPECT_EQ(b->IsSelected(), c.selectedAfter[1]);
    EXPECT_EQ(k->IsSelected(), c.selectedAfter[2]);
    EXPECT_FALSE(a->HasFlag(kEntFlagPicked) || b->HasFlag(kEntFlagPicked));
    std::vector<int> selects;
    for (const SeenEvent& e : Events(151)) selects.push_back(e.ints[1]);
    EXPECT_EQ(selects, c.eventSelects);
    EXPECT_FALSE(model.GetSelSet().IsBoxMode());  // the set was not empty
}

// The remove key takes entities out only together with add mode; without add mode it makes the
// picks add instead of replace. In the replace case k leaves first and b enters second, hence 0
// then 1, while a stays selected throughout.
INSTANTIATE_TEST_SUITE_P(Modes, ApplyPicksTable,
                         ::testing::Values(PickCase{"AddModeRemoveKey", true, true, {false, false, true}, {0}},
                                           PickCase{"AddMode", true, false, {true, true, true}, {1}},
                                           PickCase{"RemoveKey", false, true, {true, true, true}, {1}},
                                           PickCase{"Replace", false, false, {true, true, false}, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionSet, PicksIntoAnEmptySetSwitchBoxGripsOn) {
    DrDbLine* a = Line(0, 0, 2, 2);
    a->SetFlag(kEntFlagPicked, true);
    ApplyPicks(model, false, false);
    EXPECT_TRUE(model.GetSelSet().IsBoxMode());
    EXPECT_EQ(model.GetSelSet().GetGripCount(), DrSelSet::kBoxGripCount);
    ASSERT_EQ(Events(151).size(), 1u);
    EXPECT_EQ(Events(151)[0].entity, a);
}

// In add mode without the remove key, picking an entity that is already selected has nothing to
// do, so neither an event nor new grips may result.
TEST_F(SelectionSet, PicksThatChangeNothingOnlyClearTheMarks) {
    DrDbLine* a = Line(0, 0, 1, 0);
    SelectEntity(model, a, true);
    SeenEvents().clear();
    const int64_t grips = model.GetSelSet().GetGripCount();
    a->SetFlag(kEntFlagPicked, true);
    ApplyPicks(model, false, true);
    EXPECT_FALSE(a->HasFlag(kEntFlagPicked));
    EXPECT_TRUE(SeenEvents().empty());
    EXPECT_EQ(model.GetSelSet().GetGripCount(), grips);
}

TEST_F(SelectionSet, BoundsJoinTheSelectedExtents) {
    CGeRect r;
    DrDbLine* dot = Line(0, 0, 0, 0);
    Select({dot});
    EXPECT_FALSE(GetSelBounds(model, r));

    // An all-zero extent is absorbed by the next one.
    Select({Line(1, 2, 3, 4), Line(-1, 3, 0.5, 5)});
    // The extents (1, 2)-(3, 4) and (-1, 3)-(0.5, 5) join to (-1, 2)-(3, 5). Had the origin been
    // counted in, ymin would have dropped to 0.
    ASSERT_TRUE(GetSelBounds(model, r));
    EXPECT_EQ(r.xmin, -1);
    EXPECT_EQ(r.ymin, 2);
    EXPECT_EQ(r.xmax, 3);
    EXPECT_EQ(r.ymax, 5);
}

// The line's grip with index 1 lies at its end (10, 0). The first two rectangles only touch that
// point with an edge, and the third has it inside.
TEST_F(SelectionSet, GripSearchWantsTheMarkerStrictlyInside) {
    SelectEntity(model, Line(0, 0, 10, 0), true);
    CGePoint marker;
    EXPECT_EQ(FindGripAt(model, {10, -1, 11, 1}, 1.0, 5.0, &marker), nullptr);  // on the left edge
    EXPECT_EQ(FindGripAt(model, {9, 0, 11, 1}, 1.0, 5.0, &marker), nullptr);    // on the bottom edge
    DrGrip* g = FindGripAt(model, {9.5, -1, 11, 1}, 1.0, 5.0, &marker);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->index, 1);
    ExpectNear(marker, 10, 0);
}

TEST_F(SelectionSet, GripSearchHitsTheRotateMarkerAwayFromItsGrip) {
    DrDbLine* a = Line(0, 0, 4, 2);
    a->SetFlag(kEntFlagPicked, true);
    ApplyPicks(model, false, false);
    // Centre (2, 1); the rotate marker sits 32 pixels of 0.1 along angle 0.
    CGePoint marker;
    // The rectangle begins at x = 5, beyond the line's extent, which ends at 4. Only the marker at
    // 2 + 32 * 0.1 = 5.2 can be hit, so the search must test the drawn position and apply the
    // pixel size.
    DrGrip* g = FindGripAt(model, {5, 0.5, 5.5, 1.5}, 0.1, 5.0, &marker);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->index, 1);
    ExpectNear(marker, 5.2, 1);
}

struct BoxDrag : public SelectionFixture {
    // Two lines picked into an empty set: box grips around (0, 0)-(4, 2).
    void SetUp() override {
        SelectionFixture::SetUp();
        a = Line(0, 0, 4, 0);
        b = Line(0, 2, 4, 2);
        a->SetFlag(kEntFlagPicked, true);
        b->SetFlag(kEntFlagPicked, true);
        // The set has to be empty at this point; otherwise the picks would not switch box mode on
        // and the indices used by the tests would mean other grips.
        ApplyPicks(model, false, false);
    }
    // Sets the flag by which DragGrip knows the grips to drag. In box mode index 0 moves, 1
    // rotates and 2 is the corner at (0, 0).
    void MakeHot(int index) {
        for (DrGrip* g = model.GetSelSet().GetFirstGrip(); g; g = g->Next())
            if (g->index == index) g->flag = 1;
    }
    DrDbLine* a = nullptr;
    DrDbLine* b = nullptr;
};

TEST_F(BoxDrag, RotateGripTurnsByTheAbsoluteDirection) {
    MakeHot(1);
    // Straight up from the centre (2, 1): a quarter turn, whatever the
    // marker's own direction was.
    DragGrip(model, {2, 7}, false, false, 5.0, false);
    // The start lies at (-2, -1) from the centre; a quarter turn makes that (1, -2), which gives
    // (3, -1). Each of the two lines raises its own event 138 with the angle in radians.
    ExpectNear(a->Start(), 3, -1);
    ExpectNear(a->End(), 3, 3);
    EXPECT_EQ(Events(138).size(), 2u);
    EXPECT_NEAR(Events(138)[0].doubles[3], kGePi / 2, 1e-12);
    // The drag is one undo step.
    ASSERT_TRUE(Undo().Undo(&model));
    ExpectNear(a->Start(), 0, 0);
    ExpectNear(a->End(), 4, 0);
}

TEST_F(BoxDrag, CornerGripAtTwiceItsDistanceScalesByTwoAboutTheCentre) {
    MakeHot(2);  // the corner (0, 0); centre (2, 1)
    // The corner is (-2, -1) from the centre and the target (-4, -2), twice as far, so the factor
    // is 2. The end of a, at (2, -1) from the centre, goes to (4, -2) and thus to (6, -1).
    DragGrip(model, {-2, -1}, false, false, 5.0, false);
    ExpectNear(a->Start(), -2, -1);
    ExpectNear(a->End(), 6, -1);
    ExpectNear(b->End(), 6, 3);
    ASSERT_EQ(Events(137).size(), 2u);
    EXPECT_DOUBLE_EQ(Events(137)[0].doubles[3], 2.0);
    EXPECT_EQ(model.GetSelSet().GetGripCount(), DrSelSet::kBoxGripCount);
}

TEST_F(BoxDrag, MoveGripMovesByTheOffsetFromItsPosition) {
    MakeHot(0);
    // The move grip sits at the centre (2, 1), so the target (5, 4) gives an offset of (3, 3).
    DragGrip(model, {5, 4}, false, false, 5.0, false);
    ExpectNear(a->Start(), 3, 3);
    EXPECT_EQ(Events(136).size(), 2u);
}

TEST_F(SelectionSet, CopyDragOfAnEntityGripMovesTheGripOfAClone) {
    DrDbLine* a = Line(0, 0, 4, 0);
    SelectEntity(model, a, true);
    model.GetSelSet().GetFirstGrip()->flag = 1;  // the start
    SeenEvents().clear();

    // The last argument asks for a copy. Only the clone's start follows the drag, while its end
    // and the whole of the original stay put.
    DragGrip(model, {1, 3}, false, false, 5.0, true);
    ExpectNear(a->Start(), 0, 0);
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    auto* clone = static_cast<DrDbLine*>(all[1]);
    ExpectNear(clone->Start(), 1, 3);
    ExpectNear(clone->End(), 4, 0);
    ASSERT_EQ(Events(132).size(), 1u);
    EXPECT_EQ(Events(132)[0].entity, clone);
    ASSERT_EQ(Events(164).size(), 1u);
    // Events 164 and 163 name the original although the clone is what moves; the clone appears
    // only in event 132. The angle in event 163 runs from the grip's old position to the target.
    EXPECT_EQ(Events(164)[0].entity, a);
    ASSERT_EQ(Events(163).size(), 1u);
    EXPECT_EQ(Events(163)[0].entity, a);
    EXPECT_NEAR(Events(163)[0].doubles[3], GetAngle({0, 0}, {1, 3}), 1e-12);

    ASSERT_TRUE(Undo().Undo(&model));
    // Undo marks the clone as erased and does not free it, so the pointer can still be read here.
    EXPECT_TRUE(clone->IsErased());
    EXPECT_FALSE(a->IsErased());
}

// Goes on recording the event, then refuses through the event answer; the return value stays 0.
int32_t VetoGrips(DrEventRecord* r) {
    RecordEvent(r);
    SetEventAnswer(1);
    return 0;
}

// Event 164 asks before the grip moves and event 163 follows only if it is allowed. With the
// answer 1 the start stays at (0, 0) and no event 163 is raised.
TEST_F(SelectionSet, HostVetoSkipsTheGrip) {
    DrDbLine* a = Line(0, 0, 4, 0);
    SelectEntity(model, a, true);
    model.GetSelSet().GetFirstGrip()->flag = 1;
    GetEventRecord(164)->SetProc(VetoGrips, 0, nullptr);
    DragGrip(model, {1, 3}, false, false, 5.0, false);
    ExpectNear(a->Start(), 0, 0);
    EXPECT_TRUE(Events(163).empty());
}

}  // namespace
