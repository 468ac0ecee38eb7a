/*
 * Checks what a change to an entity or block sets off: a host procedure call, an undo record and
 * the drawing's modified mark. A test installs Record on an event record, makes a change, then
 * compares what Record copied into g_seen with the undo list and the modified state. g_seen and
 * g_drawing are globals because a host procedure is a plain function that receives just the event
 * record, so the ChangeRecording fixture resets them around each test. The same events are checked
 * for erase runs, nested raises, extents and picking, and DrRecordedChange for comparing fields
 * over a scope. One test without the fixture covers loading, saving and setting the selection
 * settings.
 */
#include <string>

#include "ReportRecorder.h"
#include "UndoTestSupport.h"
#include "database/entity/DrEntityChangeLog.h"
#include "database/undo/DrRecordedChange.h"
#include "support/CWvCfgFile.h"
#include "database/props/DrPropValue.h"
#include "database/aids/DrSelSettings.h"

namespace {

// What a host procedure saw, written by the procedures below.
struct Seen {
    int calls = 0;
    int32_t eventId = 0;
    // Seven slots each, matching the loop in Record that copies the event's int and double data.
    int32_t ints[7] = {};
    double doubles[7] = {};
    DrDbEntity* entity = nullptr;
    DrDbBlock* block = nullptr;
    void* window = nullptr;
    // Full 64-bit values; for a reference property the int slots hold just the low 32 bits.
    uint64_t oldValue = 0, newValue = 0;
    std::u16string text1, text2;
    // Sampled inside the call, so a test can tell whether the event came before the record and the
    // modified mark.
    size_t recordsAtCall = 0;
    int modifiedAtCall = 0;
    // An input, unlike the other fields: a test sets it before the raise and Record passes it to
    // SetEventAnswer.
    int32_t answer = 0;
};
Seen g_seen;
// Null outside a fixture test, in which case Record skips sampling the undo list.
DrDrawing* g_drawing = nullptr;

// Copies values and texts out of the event record rather than keeping the pointer, because a later
// raise writes into the same record.
int32_t Record(DrEventRecord* r) {
    ++g_seen.calls;
    g_seen.eventId = r->eventId;
    for (int i = 0; i < 7; ++i) {
        g_seen.ints[i] = r->data.ints[i];
        g_seen.doubles[i] = r->data.doubles[i];
    }
    g_seen.entity = r->data.entity;
    g_seen.block = r->data.block;
    g_seen.window = r->data.window;
    g_seen.oldValue = r->data.oldValue;
    g_seen.newValue = r->data.newValue;
    // A missing text is stored as a marker so that it differs from an empty one.
    g_seen.text1 = r->text1 ? *r->text1 : u"<none>";
    g_seen.text2 = r->text2 ? *r->text2 : u"<none>";
    if (g_drawing) {
        g_seen.recordsAtCall = size_t(g_drawing->GetUndoList()->GetRecords().GetCount());
        g_seen.modifiedAtCall = g_drawing->IsModified() ? 1 : 0;
    }
    // Set on each call, so an answer of 0 also replaces whatever an earlier event left behind.
    SetEventAnswer(g_seen.answer);
    // Not the answer: with g_seen.answer at 0 an erase is still recorded although this returns 7.
    return 7;
}

class ChangeRecording : public EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        // The base fixture is set up first; counters and the answer from an earlier test must not
        // leak into this one.
        g_seen = Seen{};
        g_drawing = &drawing;
        e = AddSegment(block, 0, 0, 1, 1);
    }
    void TearDown() override {
        // Cleared while the drawing still exists. The drawing is a member and is destroyed after
        // TearDown, and Record must not query it from then on.
        g_drawing = nullptr;
        EventsFixture::TearDown();
    }
    // Whether the drawing was marked modified since the last call.
    bool TakeModified() {
        // Reading also clears the mark, so consecutive checks in one test each cover their own
        // change.
        const bool was = drawing.IsModified();
        drawing.SetModified(false);
        return was;
    }
    DrDrawing drawing;
    // Must stay below drawing, whose address it takes; members are destroyed in reverse order, so
    // the block goes first.
    DrDbBlock block{&drawing, kBlockModel};
    TestEntity* e = nullptr;
};

}  // namespace

TEST_F(ChangeRecording, EventRecordTableAndHandles) {
    for (int32_t id : {101, 103, 105, 122, 129, 141, 151, 159, 161, 167, 170, 171, 212, 303})
        ASSERT_NE(GetEventRecord(id), nullptr) << id;
    // The ids lie beside valid ones: 104 sits between 103 and 105, 123 and 128 between 122 and
    // 129, and 302 just below 303. Gaps must give null, not a neighbouring record.
    for (int32_t id : {0, 104, 123, 128, 142, 150, 160, 168, 172, 211, 302})
        EXPECT_EQ(GetEventRecord(id), nullptr) << id;
    // The spare record carries id 0, which GetEventRecord refuses, so a lookup by id cannot reach
    // it.
    EXPECT_EQ(GetSpareEventRecord()->eventId, 0);
    EXPECT_EQ(DrEventRecord::FromHandle(GetEventRecord(135)), GetEventRecord(135));
    // FromHandle has to tell an event record from other memory instead of merely casting the
    // pointer.
    uint32_t notARecord[4] = {1, 2, 3, 4};
    EXPECT_EQ(DrEventRecord::FromHandle(notARecord), nullptr);
}

TEST_F(ChangeRecording, PropertyChangeRaisesThenRecordsThenMarksModified) {
    GetEventRecord(kEventEntPropChanged)->SetProc(Record, 0, nullptr);
    // Any recognisable pointer will do as the window; it has to come back in the event's window
    // field.
    SetEventFocusWindow(&drawing);
    drawing.GetUndoList()->BeginGroup();
    // Counted after BeginGroup, which itself adds a begin record, so the property change accounts
    // for exactly one more.
    const size_t before = size_t(drawing.GetUndoList()->GetRecords().GetCount());
    ASSERT_TRUE(e->SetColor(5));
    EXPECT_EQ(g_seen.calls, 1);
    // At the call: no record yet, not yet modified.
    EXPECT_EQ(g_seen.recordsAtCall, before);
    EXPECT_EQ(g_seen.modifiedAtCall, 0);
    EXPECT_EQ(drawing.GetUndoList()->GetRecords().GetCount(), int(before) + 1);
    EXPECT_TRUE(TakeModified());
    EXPECT_EQ(g_seen.ints[1], 5003);
    // Slot 3 holds the old value and slot 4 the new one. The top bit is set here, so the literal
    // needs the cast to compare as int32_t.
    EXPECT_EQ(g_seen.ints[3], int32_t(0x80000100u));
    EXPECT_EQ(g_seen.ints[4], 5);
    // Integer changes are mirrored in the doubles, with the new value in slot 2.
    EXPECT_EQ(g_seen.doubles[2], 5.0);
    EXPECT_EQ(g_seen.entity, e);
    EXPECT_EQ(g_seen.block, &block);
    EXPECT_EQ(g_seen.window, &drawing);
    // The newest record is at the tail. The cast has no runtime check, so the kind is compared
    // before the property fields.
    auto* r = static_cast<CUndoEntPropVar*>(drawing.GetUndoList()->GetRecords().GetTail());
    EXPECT_EQ(r->Kind(), kUndoEntProp);
    EXPECT_EQ(r->propId, 5003);
    EXPECT_EQ(r->entity, e);
    EXPECT_EQ(r->newValue.i, 5);
    // A record joins the list at once but counts as committed when its group ends; the same
    // pointer is checked on both sides of EndGroup.
    EXPECT_FALSE(drawing.GetUndoList()->IsCommitted(r));
    drawing.GetUndoList()->EndGroup();
    EXPECT_TRUE(drawing.GetUndoList()->IsCommitted(r));
    // The focus window is set through a free function and would otherwise keep pointing at this
    // test's drawing.
    SetEventFocusWindow(nullptr);
}

// Calls the drawing's report methods directly, one per value kind, to pin down which slots each
// fills. No undo group is open, so the modified mark is set while the undo list stays empty.
TEST_F(ChangeRecording, ReportFieldsByValueKind) {
    GetEventRecord(kEventEntPropChanged)->SetProc(Record, 0, nullptr);
    drawing.EntPropChangedDouble(e, 5022, 2.75, -3.5, 4);
    EXPECT_TRUE(TakeModified());
    // The last argument, 4, lands in slot 2; the later integer report, which passes none, must
    // reset it to 0.
    EXPECT_EQ(g_seen.ints[2], 4);
    // Doubles are cut toward zero for the int slots: 2.75 gives 2 and -3.5 gives -3, where
    // rounding down would give -4.
    EXPECT_EQ(g_seen.ints[3], 2);
    EXPECT_EQ(g_seen.ints[4], -3);
    EXPECT_EQ(g_seen.doubles[1], 2.75);
    drawing.EntPropChangedRef(e, 5020, 0x100000007ull, 9);
    EXPECT_TRUE(TakeModified());
    // 0x100000007 does not fit in 32 bits, so the int slot keeps the low half, 7, and oldValue
    // carries the whole number.
    EXPECT_EQ(g_seen.ints[3], 7);
    EXPECT_EQ(g_seen.oldValue, 0x100000007ull);
    EXPECT_EQ(g_seen.newValue, 9u);
    drawing.EntPropChangedText(e, 5402, u"old", u"new");
    EXPECT_TRUE(TakeModified());
    EXPECT_EQ(g_seen.text1, u"old");
    EXPECT_EQ(g_seen.text2, u"new");
    // A later event without texts leaves the last ones (texts are not event data).
    drawing.EntPropChangedInt(e, 5003, 1, 2);
    EXPECT_EQ(g_seen.doubles[2], 2.0);
    EXPECT_EQ(g_seen.ints[2], 0);  // cleared from the double report
    EXPECT_EQ(drawing.GetUndoList()->GetRecords().GetCount(), 0);  // no group open
    EXPECT_TRUE(TakeModified());
}

TEST_F(ChangeRecording, EventsDisabledStillRecordAndMark) {
    GetEventRecord(kEventEntPropChanged)->SetProc(Record, 0, nullptr);
    // SetEventsEnabled returns the previous state, which must be true at the start of a test.
    const bool was = SetEventsEnabled(false);
    EXPECT_TRUE(was);
    drawing.GetUndoList()->BeginGroup();
    e->SetColor(9);
    EXPECT_EQ(g_seen.calls, 0);
    // Switching events off silences the host procedure alone; the undo record and the modified
    // mark are still made.
    EXPECT_EQ(Kinds(*drawing.GetUndoList()), (std::vector<int>{kUndoBegin, kUndoEntProp}));
    EXPECT_TRUE(TakeModified());
    // The switch is global, so it is turned on again for the tests that follow.
    SetEventsEnabled(true);
}

// Contrasts two switches. A suppressed block drops both the record and the modified mark, while an
// undo list with recording off drops just the record.
TEST_F(ChangeRecording, SuppressedBlockAndRecordingOffSkip) {
    drawing.GetUndoList()->BeginGroup();
    block.SetEventsSuppressed(true);
    e->SetColor(9);
    block.SetEventsSuppressed(false);
    EXPECT_FALSE(drawing.IsModified());
    drawing.GetUndoList()->SetRecordingRaw(false);
    e->SetColor(10);
    drawing.GetUndoList()->SetRecordingRaw(true);
    // Neither colour change left a record: the first fell to the block's suppression, the second
    // to the recording switch.
    EXPECT_EQ(Kinds(*drawing.GetUndoList()), (std::vector<int>{kUndoBegin}));
    EXPECT_TRUE(TakeModified());
    e->SetColor(10);  // unchanged: no report
    EXPECT_FALSE(drawing.IsModified());
}

TEST_F(ChangeRecording, EraseAnswerSuppressesTheRecord) {
    GetEventRecord(kEventErased)->SetProc(Record, 0, nullptr);
    // A non-zero answer means the host takes over: the flag still changes, but no undo record is
    // made and the drawing is not marked.
    g_seen.answer = 1;
    drawing.GetUndoList()->BeginGroup();
    ASSERT_TRUE(e->SetErased(true));
    EXPECT_TRUE(e->IsErased());
    EXPECT_EQ(g_seen.eventId, kEventErased);
    // Slot 1 carries the new state, 1 for erase and 0 for unerase.
    EXPECT_EQ(g_seen.ints[1], 1);
    EXPECT_EQ(Kinds(*drawing.GetUndoList()), (std::vector<int>{kUndoBegin}));
    EXPECT_FALSE(drawing.IsModified());
    // Answer 0: recorded as property 5031.
    g_seen.answer = 0;
    ASSERT_TRUE(e->SetErased(false));
    EXPECT_EQ(g_seen.ints[1], 0);
    EXPECT_EQ(Kinds(*drawing.GetUndoList()), (std::vector<int>{kUndoBegin, kUndoEntProp}));
    EXPECT_EQ(static_cast<CUndoEntPropVar*>(drawing.GetUndoList()->GetRecords().GetTail())->propId, 5031);
}

// An unheard run of erases whose flags no undo record takes changes each
// flag alone and makes the report they share once: flags, change count,
// change log, modified state, stale extents and event answer are what each
// entity's own report leaves, with entities that refuse or do not change
// beside them, outside a group, and in a block that records nothing.
TEST_F(ChangeRecording, ErasedRunReportsOnceWhatEachEntityReports) {
    struct Case {
        const char* name;
        bool erase;
        bool group;
        bool suppressed;
    };
    // Everything the two ways of erasing must agree on. The defaulted comparison covers each
    // member, so a field added here is compared without further code.
    struct Trace {
        std::vector<uint32_t> flags;
        uint64_t changes = 0;
        std::vector<uintptr_t> notes;
        bool modified = false;
        bool stale = false;
        int32_t answer = 0;
        bool operator==(const Trace&) const = default;
    };
    DrUndoList& undo = *drawing.GetUndoList();
    // Builds the same starting state for each call, then erases or unerases either with
    // SetErasedUnreported and one shared report, or with SetErasedInRun, where each entity reports
    // for itself.
    auto trace = [&](const Case& k, bool run) {
        block.DeleteEntities();
        std::vector<DrDbEntity*> all;
        for (int i = 0; i < 4; ++i) all.push_back(AddSegment(block, i, 0, i + 1, 1));
        // This entity refuses to be erased but can be unerased, which is why the two directions
        // give different change counts.
        all[1]->SetFlag(kEntFlagNotErasable, true);
        // Each flag starts opposite to the target, so the run has something to change.
        for (DrDbEntity* x : all) x->SetFlag(kEntFlagErased, !k.erase);
        all[2]->SetFlag(kEntFlagErased, k.erase);  // already as the run leaves it
        // Brings the extents up to date so that a stale flag found later comes from the run
        // itself.
        block.UpdateExtents(nullptr);
        block.SetEventsSuppressed(k.suppressed);
        DrEntityChangeLog log;
        log.Watch(&block);
        drawing.SetModified(false);
        // A marker value: a report that reaches the event code replaces it with 0, so a 5 left at
        // the end means no event was raised.
        SetEventAnswer(5);
        if (k.group) {
            undo.BeginGroup();
            // The group is open but recording is off, so no undo record takes the flags. It is
            // switched back on before EndGroup.
            undo.SetRecordingRaw(false);
        }
        // The change count is shared by all entities and keeps its value between cases, so the
        // trace stores the difference.
        const uint64_t before = DrDbEntity::GetChangeCount();
        uint64_t changes = 0;
        bool changed = false;
        for (DrDbEntity* x : all) {
            // The call stands left of the ||, so it runs for each entity; the other way round,
            // short-circuiting would skip those after the first change.
            if (run)
                changed = x->SetErasedUnreported(k.erase, changes) || changed;
            else
                x->SetErasedInRun(k.erase, changes);
        }
        // The loop gathers the changes in a local counter, and they are added to the shared count
        // once, before the report.
        DrDbEntity::NoteChanges(changes);
        // A run that changed nothing must make no report.
        if (changed) ReportErasedRun(block);
        Trace t;
        for (DrDbEntity* x : all) t.flags.push_back(x->GetFlags());
        t.changes = DrDbEntity::GetChangeCount() - before;
        t.notes = log.Notes();
        t.modified = drawing.IsModified();
        t.stale = block.IsExtentsStale();
        t.answer = GetEventAnswer();
        if (k.group) {
            undo.SetRecordingRaw(true);
            undo.EndGroup();
        }
        block.SetEventsSuppressed(false);
        return t;
    };
    // Covers both directions and the three settings: in a group with recording off, outside a
    // group, and in a suppressed block.
    const Case cases[] = {{"erase in a group", true, true, false},
                          {"unerase in a group", false, true, false},
                          {"erase outside a group", true, false, false},
                          {"erase in a block recording nothing", true, true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Trace each = trace(k, false);
        const Trace run = trace(k, true);
        EXPECT_EQ(run, each);
        // Of four entities, one already has the target state. Erasing also skips the one that
        // refuses, leaving 2; unerasing changes the other 3.
        EXPECT_EQ(run.changes, k.erase ? 2u : 3u);
        EXPECT_EQ(run.modified, !k.suppressed);
        EXPECT_EQ(run.stale, k.group && !k.suppressed);
        EXPECT_EQ(run.answer, k.suppressed ? 5 : 0);
    }
}

TEST_F(ChangeRecording, BaseSettersReportTheirIds) {
    auto* layer = NewRecord(drawing, kTableLayer, u"A");
    NewRecord(drawing, kTableLinetype, u"Dash");
    drawing.GetUndoList()->BeginGroup();
    // Names are matched without regard to case: "a" finds layer A and "DASH" finds Dash.
    EXPECT_TRUE(e->SetLayerByName(u"a"));
    EXPECT_TRUE(e->SetLinetypeByName(u"DASH"));
    EXPECT_TRUE(e->SetLinetypeScale(2.0));
    EXPECT_TRUE(e->SetWidth(35));
    EXPECT_TRUE(e->SetWidthFromText(u"0.5"));
    e->SetHidden(true);
    e->SetFillAlpha(9);
    EXPECT_TRUE(e->SetFillColor(3));
    std::vector<int> ids;
    // Starts after the head, which is the begin record. The group is still open, so what follows
    // are property records and the cast holds.
    for (CWvObject* o = drawing.GetUndoList()->GetRecords().GetHead()->m_next; o; o = o->m_next)
        ids.push_back(static_cast<CUndoEntPropVar*>(o)->propId);
    // 5023 appears twice because the numeric and the text setter for width change the same
    // property.
    EXPECT_EQ(ids, (std::vector<int>{5020, 5021, 5022, 5023, 5023, 5028, 5017, 5012}));
    auto* first = static_cast<CUndoEntPropVar*>(drawing.GetUndoList()->GetRecords().GetHead()->m_next);
    // The layer is recorded by its id, not its name; the old value is 0 for an entity that was
    // given no layer here.
    EXPECT_EQ(uint64_t(first->newValue.i), layer->m_id);
    EXPECT_EQ(first->oldValue.i, 0);
}

TEST_F(ChangeRecording, EntityAddedOwnGroupAndRecordingOff) {
    GetEventRecord(kEventEntityAdded)->SetProc(Record, 0, nullptr);
    // The event must be raised despite this, so EntityAdded has to lift the suppression for the
    // call and put it back.
    block.SetEventsSuppressed(true);
    drawing.EntityAdded(e, true);
    EXPECT_EQ(g_seen.block, &block);
    EXPECT_EQ(g_seen.entity, e);
    EXPECT_TRUE(block.GetEventsSuppressed());  // restored after the call
    // With no group open, EntityAdded wraps its record in a group of its own, giving three records
    // and no open group.
    EXPECT_EQ(Kinds(*drawing.GetUndoList()), (std::vector<int>{kUndoBegin, kUndoAddEntity, kUndoEnd}));
    EXPECT_FALSE(drawing.GetUndoList()->IsGroupOpen());
    EXPECT_TRUE(TakeModified());
    ASSERT_TRUE(drawing.GetUndoList()->SetRecording(false));
    drawing.EntityAdded(e, true);
    // With recording off the count stays at the earlier three, yet the drawing is still marked
    // modified.
    EXPECT_EQ(drawing.GetUndoList()->GetRecords().GetCount(), 3);
    EXPECT_TRUE(TakeModified());
}

namespace {

// The inner raise happens while the outer procedure runs.
DrDbEntity* g_inner = nullptr;
// Zero marks the outermost call, the one that raises a second event; the inner call just returns.
int g_depth = 0;
int32_t g_outerPropAfter = 0;
DrDbEntity* g_outerEntityAfter = nullptr;

// Raises the same event from inside its own procedure, then reads the outer record again. Were the
// inner data left in place, it would show property 5003 and the other entity.
int32_t Nested(DrEventRecord* r) {
    if (g_depth++ == 0) {
        g_inner->SetColor(77);  // raises 135 again
        g_outerPropAfter = r->data.ints[1];
        g_outerEntityAfter = r->data.entity;
    }
    --g_depth;
    return 0;
}

}  // namespace

TEST_F(ChangeRecording, NestedRaiseKeepsTheOuterEvent) {
    TestEntity* other = AddSegment(block, 5, 5, 6, 6);
    g_inner = other;
    GetEventRecord(kEventEntPropChanged)->SetProc(Nested, 0, nullptr);
    e->SetFillColor(4);
    EXPECT_EQ(g_outerPropAfter, 5012);
    EXPECT_EQ(g_outerEntityAfter, e);
    EXPECT_EQ(other->GetColor(), 77);
}

// Reads and writes an event record through numbered properties. Slot properties count from a base:
// 12023 reads ints[3], 12036 reads doubles[6] and 12031 writes doubles[1].
TEST_F(ChangeRecording, EventRecordProperties) {
    DrEventRecord* r = GetEventRecord(kEventGripMoving);
    int user = 0;
    r->SetProc(Record, 42, &user);
    r->data.ints[3] = -8;
    r->data.doubles[6] = 2.5;
    r->data.dc = &user;
    DrPropValue v;
    ASSERT_TRUE(r->GetPropValue(12001, v));
    EXPECT_EQ(v.intValue, kEventGripMoving);
    ASSERT_TRUE(r->GetPropValue(12002, v));
    EXPECT_EQ(v.intValue, 42);
    ASSERT_TRUE(r->GetPropValue(12003, v));
    EXPECT_EQ(v.handleValue, &user);
    ASSERT_TRUE(r->GetPropValue(12009, v));
    EXPECT_EQ(v.handleValue, &user);
    ASSERT_TRUE(r->GetPropValue(12023, v));
    EXPECT_EQ(v.intValue, -8);
    ASSERT_TRUE(r->GetPropValue(12036, v));
    EXPECT_EQ(v.doubleValue, 2.5);
    // No text: succeeds and leaves the slot as it was.
    v.SetString(u"keep");
    ASSERT_TRUE(r->GetPropValue(12041, v));
    EXPECT_EQ(std::u16string(v.stringValue), u"keep");
    v.doubleValue = 9.0;
    EXPECT_TRUE(r->SetPropValue(12031, AsPut(v, kPropDouble)));
    EXPECT_EQ(r->data.doubles[1], 9.0);
    // Refused properties answer false, for a write as well as for a read.
    EXPECT_FALSE(r->SetPropValue(12010, AsPut(v, kPropInt)));
    EXPECT_FALSE(r->GetPropValue(12011, v));
}

TEST(SelSettings, LoadSaveAndProperties) {
    const std::string path = ::testing::TempDir() + "db8_sel.cfg";
    // Binary mode keeps the bytes as written on each platform: the first line ends in CR LF and
    // the rest in LF, and the loader must take both.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("SEL_PICKBOXSIZE=40\r\nSEL_PICKADD=3\nSEL_GRIPNUM=0\nSEL_COLORF=255\n", f);
    std::fclose(f);
    CWvCfgFile cfg;
    std::u16string wpath(path.begin(), path.end());
    ASSERT_TRUE(cfg.Load(wpath.c_str()));
    DrSelSettings s;
    ASSERT_TRUE(s.Load(cfg));
    EXPECT_EQ(s.pickBoxSize, 40);  // no range check when loading
    // Any non-zero number such as the 3 in the file loads as true, and is written back as 1 below.
    EXPECT_TRUE(s.pickAdd);
    EXPECT_FALSE(s.gripNumbers);
    EXPECT_EQ(s.fillColor, 255);
    EXPECT_EQ(s.gripSize, 4);  // missing key keeps the value
    std::string out;
    ASSERT_TRUE(s.Save(out));
    // The first 56 characters cover three whole lines (19, 17 and 15 characters) and the start of
    // the fourth, which fixes the order of the keys.
    EXPECT_EQ(out.substr(0, 56), "SEL_PICKBOXSIZE=40\nSEL_PICKBYRECT=1\nSEL_PICKDRAG=1\nSEL_P");
    EXPECT_NE(out.find("SEL_PICKADD=1\n"), std::string::npos);
    EXPECT_NE(out.find("SEL_COLORL1=16711935\n"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 14), "SEL_GRIPNUM=0\n");

    DrPropValue v;
    struct Case { int id; int32_t value; bool ok; };
    // The setter checks ranges that Load does not: 51 refuses 40 and 1 but takes 15, and 67 takes
    // 50 but not 51. The order matters, since the refused 1 comes after 15 and must leave it in
    // place.
    for (const Case& c : {Case{51, 40, false}, Case{51, 15, true}, Case{51, 1, false}, Case{64, 2, true},
                          Case{67, 51, false}, Case{67, 50, true}, Case{59, -7, true}, Case{69, 1, false}}) {
        v.intValue = c.value;
        EXPECT_EQ(s.SetPropValue(c.id, AsPut(v, kPropInt)), c.ok) << c.id << " " << c.value;
    }
    EXPECT_EQ(s.pickBoxSize, 15);
    EXPECT_EQ(s.gripEntityLimit, 50);
    ASSERT_TRUE(s.GetPropValue(59, v));
    EXPECT_EQ(v.intValue, -7);
    v.boolValue = true;
    ASSERT_TRUE(s.SetPropValue(68, AsPut(v, kPropBool)));
    EXPECT_TRUE(s.gripNumbers);
    std::remove(path.c_str());
}

namespace {

// Record runs first because it sets the answer itself, from g_seen.answer; the 1 has to come
// afterwards to stand.
int32_t RejectAll(DrEventRecord* r) {
    Record(r);
    SetEventAnswer(1);
    return 0;
}

}  // namespace

TEST_F(ChangeRecording, BlockExtentsAndPickFilterEvents) {
    GetEventRecord(kEventBlockExtents)->SetProc(Record, 0, nullptr);
    DrDbBlock empty(&drawing, kBlockOrdinary);
    auto* only = AddSegment(empty, 2, 3, 4, 5);
    empty.UpdateExtents(nullptr);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.block, &empty);
    // The segment runs from 2,3 to 4,5, so slot 3 is the right edge of the extents.
    EXPECT_EQ(g_seen.doubles[3], 4.0);
    empty.UpdateExtents(nullptr);  // unchanged: no event
    EXPECT_EQ(g_seen.calls, 1);
    only->SetFlag(kEntFlagErased, true);
    empty.UpdateExtents(nullptr);
    EXPECT_EQ(g_seen.calls, 2);
    // With its single entity erased the block has nothing to measure and falls back to default
    // extents that start at x 0 and end at 100,100.
    EXPECT_EQ(g_seen.doubles[1], 0.0);
    EXPECT_EQ(g_seen.doubles[3], 100.0);
    EXPECT_EQ(g_seen.doubles[4], 100.0);

    GetEventRecord(kEventPickFilter)->SetProc(RejectAll, 0, nullptr);
    const CGeRect r{-1, -1, 2, 2};
    EXPECT_EQ(block.PickByRect(r, false, false), 1);  // no tolerance: no event
    // RejectAll is installed but was not called, so the last event seen is still the one from the
    // extents.
    EXPECT_EQ(g_seen.eventId, kEventBlockExtents);
    int window = 0;
    block.SetPickingWindow(&window);
    SetPickTolerance(0.5);
    // The same rectangle found one entity before; now the tolerance lets the filter event through
    // and its answer of 1 drops the hit.
    EXPECT_EQ(block.PickByRect(r, true, false), 0);
    EXPECT_EQ(g_seen.eventId, kEventPickFilter);
    EXPECT_EQ(g_seen.window, &window);
    EXPECT_EQ(g_seen.ints[1], 1);
    EXPECT_EQ(g_seen.ints[2], 0);
    EXPECT_EQ(g_seen.doubles[3], 2.0);
    EXPECT_EQ(block.PickEntity(r, 0.0), nullptr);
    // Slot 2 is 1 for PickEntity, where the rectangle pick above gave 0.
    EXPECT_EQ(g_seen.ints[2], 1);
    // The tolerance is global. At zero the filter is no longer asked, so e is found although
    // RejectAll is still installed.
    SetPickTolerance(0.0);
    EXPECT_EQ(block.PickEntity(r, 0.0), e);
}

namespace {

int g_afterRuns = 0;
// Stands in for the after-effects of a change and just counts how often they run.
void CountAfter(TestEntity&) { ++g_afterRuns; }
// The start point as two doubles and whether the end's x is set as a flag.
constexpr DrRecordedFields<TestEntity> kSegmentRecorded{
    {{5131, [](const TestEntity& t) { return t.a.x; }},
     {5132, [](const TestEntity& t) { return t.a.y; }},
     {5133, [](const TestEntity& t) { return t.b.x != 0.0 ? 1.0 : 0.0; }, true}},
    CountAfter};
// The final true asks for the after-effects even in a block that records nothing.
constexpr DrRecordedFields<TestEntity> kAlwaysAfter{
    {{5131, [](const TestEntity& t) { return t.a.x; }}}, CountAfter, true};

}  // namespace

TEST_F(ChangeRecording, RecordedChangeReportsTheChangedFieldsInOrder) {
    ReportRecorder recorder;
    g_afterRuns = 0;
    {
        // The constructor takes the old field values and the destructor compares and reports, so
        // the braces decide when the reports are made.
        DrRecordedChange change(*e, kSegmentRecorded);
        e->b.x = 0.0;
        e->a.y = 4.0;
        EXPECT_TRUE(recorder.heard.empty());
    }
    // Reports follow the field table, not the order of assignment: b.x was changed first but comes
    // last. 5131 is absent because a.x stayed the same.
    ASSERT_EQ(recorder.HeardIds(), (std::vector<int32_t>{5132, 5133}));
    EXPECT_EQ(recorder.heard[0].kind, 'd');
    EXPECT_EQ(recorder.heard[0].oldValue, 0.0);
    EXPECT_EQ(recorder.heard[0].newValue, 4.0);
    // The field marked true in the table is reported as a flag: b.x going from 1 to 0 turns it
    // from 1.0 to 0.0.
    EXPECT_EQ(recorder.heard[1].kind, 'b');
    EXPECT_EQ(recorder.heard[1].oldValue, 1.0);
    EXPECT_EQ(recorder.heard[1].newValue, 0.0);
    EXPECT_EQ(g_afterRuns, 1);

    // Nothing changed: no report, the after-effects still run; recording
    // early records once.
    recorder.heard.clear();
    {
        DrRecordedChange change(*e, kSegmentRecorded);
        // Compares at this point, before a.x changes. The destructor must not compare again, so
        // the 7.0 goes unreported and the after-effects run once.
        change.Record();
        e->a.x = 7.0;
    }
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(g_afterRuns, 2);

    // A cancelled operation records nothing.
    {
        DrRecordedChange change(*e, kSegmentRecorded);
        e->a.x = 8.0;
        // Drops the after-effects along with the reports, so the counter stays at 2.
        change.Cancel();
    }
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(g_afterRuns, 2);
}

TEST_F(ChangeRecording, RecordedChangeInABlockThatRecordsNothing) {
    ReportRecorder recorder;
    g_afterRuns = 0;
    block.SetEventsSuppressed(true);
    {
        DrRecordedChange change(*e, kSegmentRecorded);
        e->a.x = 5.0;
    }
    // In a suppressed block the plain table gets neither reports nor after-effects; the next scope
    // shows the table that asks for them regardless.
    EXPECT_EQ(g_afterRuns, 0);
    {
        DrRecordedChange change(*e, kAlwaysAfter);
        e->a.x = 6.0;
    }
    EXPECT_EQ(g_afterRuns, 1);
    block.SetEventsSuppressed(false);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_FALSE(drawing.IsModified());
}
