// Layers: bytes, the by-layer colour rule, default names, renaming, the
// table's indexes, isolation, properties, deletion of used layers and layer
// states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleTablesSupport.h"
#include "database/DrDatabaseHooks.h"
#include "database/props/Color.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbLinetype.h"
#include "database/tables/DrLayStates.h"
#include "database/props/DrPropValue.h"
#include "database/tables/RecordCompare.h"
#include "database/tests/DatabaseTestSupport.h"

namespace {

// The layer events the drawings raised while a test ran.
std::vector<int32_t>& LayerEvents() {
    // The listener captures nothing, so it needs a place it can reach without the fixture. The
    // list lives as long as the process and grows across tests, which is why SetUp empties it.
    static std::vector<int32_t> events;
    return events;
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseHooks().layerListener = [](DrDrawing*, int32_t propId) { LayerEvents().push_back(propId); };
        // The linetypes must exist before the layer, because the standard layer takes Continuous
        // from this table.
        d.GetLinetypeTable()->CreateStandard();
        zero = d.GetLayerTable()->CreateStandardLayer();
        // Creating the layer may already have raised events, and the tests want to see just their
        // own.
        LayerEvents().clear();
    }
    // The drawing is destroyed after this, and later tests run without the listener.
    void TearDown() override { DatabaseHooks().layerListener = nullptr; }
    DrDrawing d;
    DrDbLayer* zero = nullptr;
};

std::vector<uint8_t> LayerBytes(DrDbLayer& layer) {
    return WriteToMemory([&](CWvStream& s) { layer.WriteToStream(s); });
}

TEST_F(LayerTest, StandardLayerIsCurrentOnContinuousAndRefusesRename) {
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(zero->IsStandard());
    EXPECT_TRUE(zero->IsCurrent());
    EXPECT_EQ(zero->GetLinetype(), d.GetLinetypeTable()->FindContinuous());
    EXPECT_EQ(zero->GetColor(), kColorForeground);
    EXPECT_EQ(zero->GetLineWeight(), -3);
    EXPECT_TRUE(zero->IsOn());
    // A second standard layer is not made: the call answers null, not the existing layer, which
    // FindStandard gives.
    EXPECT_EQ(d.GetLayerTable()->CreateStandardLayer(), nullptr);
    EXPECT_FALSE(d.GetLayerTable()->RenameLayer(zero, u"Other"));
    EXPECT_EQ(d.GetLayerTable()->FindStandard(), zero);
}

// Behind the common part a layer writes colour, fill colour, linetype id, line weight and two
// doubles: 4 + 4 + 8 + 2 + 16 = 34 bytes. The fill colour has its top bit set to show that all 32
// bits survive.
TEST_F(LayerTest, RecordBytesByteForByte) {
    DrDbLayer* a = d.GetLayerTable()->AddLayer(u"Walls", MakeRGB(1, 2, 3), nullptr, 35);
    a->SetFillColor(int32_t(0x80000005u));
    a->SetValueA(1.5);
    a->SetValueB(-2.0);
    std::vector<uint8_t> bytes = LayerBytes(*a);

    TestRecord base(&d);
    base.SetId(a->m_id);
    base.SetName(u"Walls");
    // AddLayer may set flags of its own, so they are taken over from the layer; the common parts
    // would otherwise differ.
    base.SetFlags(a->GetFlags());
    Bytes expected;
    expected.v = WriteToMemory([&](CWvStream& s) { base.WriteBase(s); });
    expected.I32(MakeRGB(1, 2, 3)).I32(int32_t(0x80000005u)).U64(a->GetLinetype()->m_id).I16(35).F64(1.5).F64(-2.0);
    EXPECT_EQ(bytes, expected.v);

    CWvStream in;
    OpenForReading(in, bytes, 157);
    DrDbLayer b(&d, 0, nullptr, 0);
    ASSERT_TRUE(b.ReadFromStream(in));
    EXPECT_EQ(std::u16string(b.GetName()), u"Walls");
    EXPECT_EQ(b.GetColor(), MakeRGB(1, 2, 3));
    EXPECT_EQ(b.GetFillColor(), int32_t(0x80000005u));
    // The file holds the linetype's id, and the read turns it back into a pointer by asking the
    // drawing's linetype table, so the linetypes must be there first.
    EXPECT_EQ(b.GetLinetype(), a->GetLinetype());
    EXPECT_EQ(b.GetLineWeight(), 35);
    EXPECT_EQ(b.GetValueA(), 1.5);
    EXPECT_EQ(b.GetValueB(), -2.0);
    EXPECT_EQ(d.GetMaxIdRead(), a->m_id);
}

// Bytes of a layer record with the given colours, linetype id and weight.
std::vector<uint8_t> RawLayer(DrDrawing& d, int32_t color, int32_t fill, uint64_t linetypeId, int16_t weight) {
    TestRecord base(&d);
    base.SetId(77);
    base.SetName(u"L");
    Bytes b;
    b.v = WriteToMemory([&](CWvStream& s) { base.WriteBase(s); });
    b.I32(color).I32(fill).U64(linetypeId).I16(weight).F64(0).F64(0);
    return b.v;
}

// A by-layer or by-block colour makes no sense on a layer and is read as the foreground colour. In
// version 108 the stored fill colour is ignored and the layer's colour used: fill (1, 1, 1) with
// colour (9, 9, 9) gives (9, 9, 9).
TEST_F(LayerTest, ReaderMapsLayerColoursAndOldFillColours) {
    const uint64_t lt = d.GetLinetypeTable()->FindContinuous()->m_id;
    struct Case {
        int32_t color, fill, version, wantColor, wantFill;
    } cases[] = {
        {kColorByLayer, kColorByBlock, 157, kColorForeground, kColorForeground},
        {MakeRGB(9, 9, 9), MakeRGB(1, 1, 1), 157, MakeRGB(9, 9, 9), MakeRGB(1, 1, 1)},
        {MakeRGB(9, 9, 9), MakeRGB(1, 1, 1), 108, MakeRGB(9, 9, 9), MakeRGB(9, 9, 9)},
        {kColorByBlock, MakeRGB(1, 1, 1), 108, kColorForeground, kColorForeground},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = RawLayer(d, c.color, c.fill, lt, -1);
        CWvStream in;
        OpenForReading(in, bytes, c.version);
        DrDbLayer layer(&d, 0, nullptr, 0);
        ASSERT_TRUE(layer.ReadFromStream(in));
        EXPECT_EQ(layer.GetColor(), c.wantColor);
        EXPECT_EQ(layer.GetFillColor(), c.wantFill);
        // The weight lies behind the fill colour and the linetype id, so reading -1 shows that the
        // old version still steps over the four ignored bytes.
        EXPECT_EQ(layer.GetLineWeight(), -1);
    }
}

// Stricter than for entities, where a linetype id of 0 falls back to Continuous. Here both 0 and
// an unknown id end the read and put the stream in error.
TEST_F(LayerTest, UnknownLinetypeIdFailsTheRead) {
    for (uint64_t id : {uint64_t(0), uint64_t(9999)}) {
        std::vector<uint8_t> bytes = RawLayer(d, 0, 0, id, 0);
        CWvStream in;
        OpenForReading(in, bytes, 157);
        DrDbLayer layer(&d, 0, nullptr, 0);
        EXPECT_FALSE(layer.ReadFromStream(in));
        EXPECT_TRUE(in.HasError());
    }
    // A stream cut short fails too.
    std::vector<uint8_t> bytes = RawLayer(d, 0, 0, d.GetLinetypeTable()->FindContinuous()->m_id, 0);
    // Cutting 3 bytes breaks off inside the last double, so all fields before it are still whole
    // and the read must fail at its very end.
    bytes.resize(bytes.size() - 3);
    CWvStream in;
    OpenForReading(in, bytes, 157);
    DrDbLayer layer(&d, 0, nullptr, 0);
    EXPECT_FALSE(layer.ReadFromStream(in));
}

// Colours are cleaned of by-layer and by-block references on each way in tried here: the add, the
// colour number and the fill colour number. The puts still answer true, since the value is
// replaced and not refused.
TEST_F(LayerTest, LayerColoursNeverReferToALayer) {
    DrPropValue pv;
    DrDbLayer* a = d.GetLayerTable()->AddLayer(u"A", kColorByLayer, nullptr, -3);
    EXPECT_EQ(a->GetColor(), kColorForeground);
    pv.intValue = 256;
    EXPECT_TRUE(a->SetPropValue(4102, AsPut(pv, kPropInt)));
    EXPECT_EQ(a->GetColor(), kColorForeground);
    pv.intValue = 0;
    EXPECT_TRUE(a->SetPropValue(4105, AsPut(pv, kPropInt)));
    EXPECT_EQ(a->GetFillColor(), kColorForeground);
    // So a by-layer colour resolved against the current layer ends at once.
    d.GetLayerTable()->SetCurrent(a);
    // A by-layer colour is looked up in the current layer. If that layer could itself be by-layer,
    // the lookup would lead back to itself.
    EXPECT_EQ(ResolveColorRGB(kColorByLayer, &d), ResolveColorRGB(kColorForeground, &d));
}

// Property 4102 speaks in colour numbers and 4103 in RGB, both for the same stored colour. The
// bool returned with a value tells whether the colour was stored as a number, so after putting 5
// it is true for 4102 and false for 4103.
TEST_F(LayerTest, ColourProperties) {
    DrDbLayer* a = d.GetLayerTable()->AddLayer(u"A", MakeRGB(10, 20, 30), nullptr, -3);
    DrPropValue s;
    s.intValue = 259;
    EXPECT_TRUE(a->SetPropValue(4102, AsPut(s, kPropInt)));
    EXPECT_EQ(a->GetColor(), kColorBackground);
    // 300 is not a colour number. The put answers true all the same and leaves the background
    // colour set by 259, so the return value does not prove a change.
    s.intValue = 300;
    EXPECT_TRUE(a->SetPropValue(4102, AsPut(s, kPropInt)));
    EXPECT_EQ(a->GetColor(), kColorBackground);
    s.intValue = 5;
    EXPECT_TRUE(a->SetPropValue(4102, AsPut(s, kPropInt)));
    s.Clear();
    ASSERT_TRUE(a->GetPropValue(4102, s));
    EXPECT_TRUE(s.boolValue);
    EXPECT_EQ(s.intValue, 5);
    ASSERT_TRUE(a->GetPropValue(4103, s));
    EXPECT_FALSE(s.boolValue);
    EXPECT_EQ(s.intValue, GetPaletteEntry(5));
    // The top byte is masked off, so 0x7F123456 is stored as 0x123456 and cannot be mistaken for
    // one of the special colour values.
    s.intValue = 0x7F123456;
    EXPECT_TRUE(a->SetPropValue(4103, AsPut(s, kPropInt)));
    EXPECT_EQ(a->GetColor(), 0x123456);
    s.SetString(u"no colour");
    EXPECT_FALSE(a->SetPropValue(4101, AsPut(s, kPropString)));
    EXPECT_EQ(a->GetColor(), 0x123456);
    a->SetColor(kColorForeground);
    ASSERT_TRUE(a->GetPropValue(4103, s));
    EXPECT_EQ(s.intValue, kDefaultColorRGB);
}

TEST_F(LayerTest, FlagPropertiesAndLinetype) {
    DrDbLayer* a = d.GetLayerTable()->AddLayer(u"A", 0, nullptr, -3);
    DrPropValue s;
    // For the inverse rows the property says the opposite of the flag: putting true to 4115 clears
    // bit 0x8, putting false sets it. The loop tries both directions and then reads the property
    // back.
    struct Case {
        int id;
        uint32_t bit;
        bool inverse;
    } cases[] = {{4113, 0x2, false}, {4114, 0x4, false}, {4115, 0x8, true},  {4117, 0x10, false},
                 {4118, 0x400, true}, {4119, 0x800, true}, {4120, 0x20, false}};
    for (const Case& c : cases) {
        s.boolValue = true;
        ASSERT_TRUE(a->SetPropValue(c.id, AsPut(s, kPropBool))) << c.id;
        EXPECT_EQ((a->GetFlags() & c.bit) != 0, !c.inverse) << c.id;
        s.boolValue = false;
        ASSERT_TRUE(a->SetPropValue(c.id, AsPut(s, kPropBool)));
        EXPECT_EQ((a->GetFlags() & c.bit) != 0, c.inverse) << c.id;
        ASSERT_TRUE(a->GetPropValue(c.id, s));
        EXPECT_FALSE(s.boolValue);
    }
    s.boolValue = true;
    // Within the range of the flag properties 4116 cannot be put, so the ids must not be treated
    // as one unbroken run.
    EXPECT_FALSE(a->SetPropValue(4116, AsPut(s, kPropBool)));
    EXPECT_FALSE(a->SetPropValue(4199, AsPut(s, kPropBool)));

    DrDbLinetype* dash = d.GetLinetypeTable()->AddLinetype(u"Dash", u"A,.5,-.25", nullptr);
    s.SetString(u"dASH");
    EXPECT_TRUE(a->SetPropValue(4111, AsPut(s, kPropString)));
    EXPECT_EQ(a->GetLinetype(), dash);
    // A handle can point to any record, so the layer must make sure it is a linetype before taking
    // it. A refused put leaves the linetype as it was.
    s.handleValue = a;  // a layer, not a linetype
    EXPECT_FALSE(a->SetPropValue(4111, AsPut(s, kPropHandle)));
    s.handleValue = d.GetLinetypeTable()->FindContinuous();
    EXPECT_TRUE(a->SetPropValue(4111, AsPut(s, kPropHandle)));
    EXPECT_EQ(a->GetLinetype(), d.GetLinetypeTable()->FindContinuous());
    s.SetString(u"Missing");
    EXPECT_FALSE(a->SetPropValue(4111, AsPut(s, kPropString)));
}

// A null or empty name takes the lowest free number, ignoring case: with Layer1 and layer3 present
// the next two are Layer2 and Layer4.
TEST_F(LayerTest, DefaultNamesFillGapsAndRunOut) {
    d.GetLayerTable()->AddLayer(u"Layer1", 0, nullptr, -3);
    d.GetLayerTable()->AddLayer(u"layer3", 0, nullptr, -3);
    DrDbLayer* l = d.GetLayerTable()->AddLayer(u"", 0, nullptr, -3);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(NamesEqualNoCase(l->GetName(), u"Layer2"));
    EXPECT_TRUE(NamesEqualNoCase(d.GetLayerTable()->AddLayer(nullptr, 0, nullptr, -3)->GetName(), u"Layer4"));
    EXPECT_EQ(d.GetLayerTable()->AddLayer(u"LAYER1", 0, nullptr, -3), nullptr);
    // Uses up 5 to 299. The numbers end there, so the next unnamed add answers null instead of
    // searching on.
    for (int i = 5; i <= 299; ++i) ASSERT_NE(d.GetLayerTable()->AddLayer(u"", 0, nullptr, -3), nullptr);
    EXPECT_EQ(d.GetLayerTable()->AddLayer(u"", 0, nullptr, -3), nullptr);
}

TEST_F(LayerTest, RenameRulesAndEvents) {
    DrPropValue pv;
    DrDbLayer* a = d.GetLayerTable()->AddLayer(u"Walls", 0, nullptr, -3);
    // The counter holds the last id handed out, which here is the new layer's.
    EXPECT_EQ(a->m_id, d.GetNextId());
    LayerEvents().clear();
    EXPECT_FALSE(d.GetLayerTable()->RenameLayer(a, u"WALLS"));
    EXPECT_FALSE(d.GetLayerTable()->RenameLayer(a, nullptr));
    EXPECT_TRUE(LayerEvents().empty());
    // An empty name counts as done: the name stays, the answer is true and one event with property
    // id 0 is raised. The refused renames above raise none.
    EXPECT_TRUE(d.GetLayerTable()->RenameLayer(a, u""));
    EXPECT_TRUE(NamesEqualNoCase(a->GetName(), u"Walls"));
    EXPECT_EQ(LayerEvents(), std::vector<int32_t>{0});
    // Layer "0" taken: renaming to it fails; another table's layer may.
    EXPECT_FALSE(d.GetLayerTable()->RenameLayer(a, u"0"));
    // Writes flags and name on the record directly, as RenameLayer would refuse the standard
    // layer. This frees the name "0" for the next step.
    zero->SetFlags(0);
    zero->SetName(u"Zero");
    EXPECT_TRUE(d.GetLayerTable()->RenameLayer(a, u"0"));
    // The standard mark follows the name: a layer renamed to "0" becomes the standard one and can
    // no longer be renamed.
    EXPECT_TRUE(a->IsStandard());
    EXPECT_FALSE(d.GetLayerTable()->RenameLayer(a, u"Back"));
    pv.SetString(u"Other");
    EXPECT_FALSE(a->SetPropValue(4002, AsPut(pv, kPropString)));
}

// The first layer from the head whose name equals name ignoring case, as a
// scan of the list finds it.
DrDbTableRecord* ScanByName(const DrDbLayerTable& table, const char16_t* name) {
    for (DrDbTableRecord* r = table.GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        if (NamesEqualNoCase(r->GetName(), name)) return r;
    return nullptr;
}

// Through adds in scrambled order, status changes, renames, erasures, the
// undo of a rename and layers named outside the table's add path, the sorted
// index stays as a rebuild makes it and every lookup answers as a scan.
TEST_F(LayerTest, IndexesAnswerAsARebuildAndAScanWould) {
    DrDbLayerTable& t = *d.GetLayerTable();
    // Compares the table's kept index with an array filled and sorted from scratch, then looks up
    // each layer by its own name and in upper case. Run after every kind of change, with step
    // naming the one that failed.
    const auto check = [&](const char* step) {
        // Brings the index up to date first. Status changes and direct edits of a record may leave
        // it behind until then.
        t.BuildSortedIndex();
        std::vector<DrDbTableRecord*> fresh(size_t(t.GetCount()));
        fresh.resize(t.FillSortedArray(fresh.data(), fresh.size()));
        ASSERT_EQ(t.GetSortedCount(), int64_t(fresh.size())) << step;
        for (size_t i = 0; i < fresh.size(); ++i)
            ASSERT_EQ(CompareRecordsForIndex(t.GetSorted(int64_t(i)), fresh[i]), 0) << step << " " << i;
        for (DrDbTableRecord* r = t.GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
            std::u16string upper(r->GetName());
            // Turns just ASCII letters to upper case, which is enough for the names made below.
            for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
            ASSERT_EQ(t.FindByName(r->GetName()), ScanByName(t, r->GetName())) << step;
            ASSERT_EQ(t.FindByName(upper.c_str()), ScanByName(t, upper.c_str())) << step;
        }
        EXPECT_EQ(t.FindByName(u"no such layer"), nullptr) << step;
    };
    std::vector<DrDbLayer*> layers;
    for (int i = 0; i < 300; ++i) {
        // 7919 % 300 is 119, which shares no factor with 300, so n takes each value from 0 to 299
        // once, in scrambled order: 0, 119, 238, 57. Names stay unique and arrive unsorted; 119
        // gives "Wallp119" and 57 gives "wALLf57".
        const int n = i * 7919 % 300;
        std::u16string name = (n % 3 ? u"Wall" : u"wALL") + std::u16string(1, char16_t(u'a' + n % 26));
        for (char c : std::to_string(n)) name += char16_t(c);
        DrDbLayer* layer = t.AddLayer(name.c_str(), 0, nullptr, -3);
        ASSERT_NE(layer, nullptr);
        // Each add keeps the index whole and in order, without a rebuild.
        ASSERT_EQ(t.GetSortedCount(), int64_t(i) + 2);
        ASSERT_GE(CompareRecordsForIndex(layer, t.GetSorted(0)), 0);
        layers.push_back(layer);
        // The check scans the list for each layer, so its cost grows with the square of the count.
        // Running it at every 60th add keeps the test quick.
        if (i % 60 == 0) check("add");
    }
    check("added");
    // Gives every seventh layer a status from -10 to 30: index 0 gets -10, 7 gets 10, 14 gets 30.
    // This changes their place in the order without telling the table.
    for (size_t i = 0; i < layers.size(); i += 7) layers[i]->SetStatus(int32_t(i % 5) * 10 - 10);
    // An add after a status change that the index has not seen yet.
    layers.push_back(t.AddLayer(u"After", 0, nullptr, -3));
    check("status");
    ASSERT_TRUE(t.RenameLayer(layers[3], u"Renamed"));
    EXPECT_EQ(t.FindByName(u"RENAMED"), layers[3]);
    check("rename");
    // layers keeps the pointers of removed records, so entries 5 and 6 must not be used from here
    // on.
    ASSERT_TRUE(t.DeleteLayer(layers[5]));
    ASSERT_TRUE(t.RemoveCurrentFirst(layers[6]));
    check("erase");
    layers[10]->SaveSnapshot(true);
    // Copied into a string because the rename overwrites the name in the record. The copy is also
    // what can still be asked for after ClearAll.
    const std::u16string before = layers[10]->GetName();
    ASSERT_TRUE(t.RenameLayer(layers[10], u"Undone"));
    // Puts the old name back on the record without going through RenameLayer, so the name lookup
    // has to notice: the new name must stop answering and the old one must answer again.
    layers[10]->RestoreSnapshot();
    EXPECT_EQ(t.FindByName(u"Undone"), nullptr);
    EXPECT_EQ(t.FindByName(before.c_str()), layers[10]);
    check("undo");
    // A blank layer given a name already taken: the first from the head
    // answers, until the list's order changes.
    DrDbLayer* twin = t.AddBlankLayer();
    // SetName on the record does no duplicate check, which is the way to get two layers of one
    // name.
    twin->SetName(layers[20]->GetName());
    EXPECT_EQ(t.FindByName(layers[20]->GetName()), layers[20]);
    check("twin");
    // Changes neither a name nor the count, yet changes which twin comes first, so a lookup that
    // remembers its answer must drop it here.
    t.MoveToHead(twin);
    EXPECT_EQ(t.FindByName(layers[20]->GetName()), twin);
    check("moved");
    t.ClearAll();
    EXPECT_EQ(t.FindByName(before.c_str()), nullptr);
    check("cleared");
}

// Isolating leaves one layer on and remembers the on state of the others. Isolating the same layer
// again brings the remembered states back.
TEST_F(LayerTest, IsolateTwiceRestoresOnStates) {
    DrDbLayer* a = d.GetLayerTable()->AddLayer(u"A", 0, nullptr, -3);
    DrDbLayer* b = d.GetLayerTable()->AddLayer(u"B", 0, nullptr, -3);
    DrDbLayer* c = d.GetLayerTable()->AddLayer(u"C", 0, nullptr, -3);
    b->SetOn(false);
    d.GetLayerTable()->IsolateLayer(a);
    EXPECT_EQ(d.GetLayerTable()->GetIsolated(), a);
    EXPECT_TRUE(a->IsOn());
    EXPECT_FALSE(b->IsOn());
    EXPECT_FALSE(c->IsOn());
    EXPECT_FALSE(zero->IsOn());
    // Another layer: restore, then isolate it (even when it was off).
    d.GetLayerTable()->IsolateLayer(b);
    EXPECT_EQ(d.GetLayerTable()->GetIsolated(), b);
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
    d.GetLayerTable()->IsolateLayer(b);
    EXPECT_EQ(d.GetLayerTable()->GetIsolated(), nullptr);
    EXPECT_TRUE(a->IsOn());
    // B was off before the first call, so it goes off again although it was the isolated layer
    // just now.
    EXPECT_FALSE(b->IsOn());
    EXPECT_TRUE(c->IsOn());
    EXPECT_TRUE(zero->IsOn());
}

// A layer with entities on it can be neither deleted nor purged. Clear removes those entities,
// after which the layer can go.
TEST_F(LayerTest, DeletingUsedLayerRefusedClearDeletesItsEntities) {
    DrDbLayer* a = d.GetLayerTable()->AddLayer(u"A", 0, nullptr, -3);
    DrDbBlock* block = NewBlock(d, kBlockOrdinary);
    TestEntity* e1 = AddSegment(*block, 0, 0, 1, 1);
    TestEntity* e2 = AddSegment(*block, 0, 0, 2, 2);
    e1->SetLayer(a);
    e2->SetLayer(zero);
    d.GetLayerTable()->SetCurrent(a);
    EXPECT_FALSE(d.GetLayerTable()->DeleteLayer(a));
    EXPECT_TRUE(d.GetLayerTable()->Contains(a));
    // The deleted mark alone is not enough: PurgeDeleted also looks for use and keeps the layer.
    a->SetDeleted(true);
    d.GetLayerTable()->PurgeDeleted();
    EXPECT_TRUE(d.GetLayerTable()->Contains(a));

    // A selected entity on the layer leaves the selection with it.
    ASSERT_TRUE(block->GetSelSet().SetSelected(e1, true));
    ASSERT_TRUE(block->GetSelSet().SetSelected(e2, true));
    // Destroys e1, so its selection entry has to go as well or it would point at a freed entity.
    // e1 must not be used after this line; e2 on the other layer stays listed and selected.
    a->Clear(nullptr);
    EXPECT_EQ(block->GetSelSet().GetCount(), 1);
    EXPECT_EQ(block->GetSelSet().GetFirst()->entity, e2);
    EXPECT_EQ(block->GetEntityList().GetCount(), 1);
    EXPECT_EQ(block->GetEntityList().GetHead(), e2);
    EXPECT_FALSE(e2->HasFlag(kEntFlagPicked));
    EXPECT_TRUE(d.GetLayerTable()->DeleteLayer(a));
    // The deleted layer was the current one, so the mark passes to the first layer.
    EXPECT_EQ(d.GetLayerTable()->GetCurrentRecord(), d.GetLayerTable()->GetFirstRecord());

    // Clearing the table leaves no entity on a freed layer.
    d.GetLayerTable()->ClearAll();
    EXPECT_EQ(e2->GetLayer(), nullptr);
    EXPECT_EQ(d.GetLayerTable()->GetCurrentRecord(), nullptr);
}

TEST_F(LayerTest, ImportLayerBringsItsLinetype) {
    DrDrawing other;
    other.GetLinetypeTable()->CreateStandard();
    DrDbLinetype* dash = other.GetLinetypeTable()->AddLinetype(u"Dash", u"A,.5,-.25", nullptr);
    DrDbLayer* src = other.GetLayerTable()->AddLayer(u"Pipes", MakeRGB(5, 6, 7), dash, 50);
    src->SetValueA(3.0);
    src->SetLocked(true);
    // The linetype cannot be shared between drawings. One of the same name is set up in this
    // drawing's table, and the new layer points to that. Colour, weight, value and lock are
    // copied.
    DrDbLayer* got = d.GetLayerTable()->ImportLayer(*src);
    ASSERT_NE(got, nullptr);
    EXPECT_NE(got, src);
    EXPECT_EQ(got->GetColor(), MakeRGB(5, 6, 7));
    EXPECT_EQ(got->GetLineWeight(), 50);
    EXPECT_EQ(got->GetValueA(), 3.0);
    EXPECT_TRUE(got->IsLocked());
    ASSERT_NE(got->GetLinetype(), nullptr);
    EXPECT_TRUE(d.GetLinetypeTable()->Contains(got->GetLinetype()));
    EXPECT_TRUE(NamesEqualNoCase(got->GetLinetype()->GetName(), u"Dash"));
    // A layer of that name exists by now and is returned, so nothing is added a second time.
    EXPECT_EQ(d.GetLayerTable()->ImportLayer(*src), got);
}

// A layer state is a named set of layer snapshots. The test writes three, alters one id in the
// bytes, reads them back and lets ValidateStates remove what no longer makes sense.
TEST_F(LayerTest, LayerStatesBytesAndValidation) {
    DrDbLayer* a = d.GetLayerTable()->AddLayer(u"A", MakeRGB(1, 2, 3), nullptr, 25);
    a->SetOn(false);
    a->SetLocked(true);
    a->SetPrint(false);
    DrLayStates* s1 = d.GetLayerTable()->AddState();
    EXPECT_EQ(s1->m_id, 1u);
    s1->SetName(u"Plan");
    DrLayStates* s2 = d.GetLayerTable()->AddState();
    EXPECT_EQ(s2->m_id, 2u);
    // Made by hand with id 5 and room for two entries, so index 2 is refused below.
    auto* s3 = new DrLayStates(5, 2);
    d.GetLayerTable()->GetStates().Add(s3);
    ASSERT_TRUE(s3->SetEntry(0, *a));
    ASSERT_TRUE(s3->SetEntry(1, *zero));
    EXPECT_FALSE(s3->SetEntry(2, *a));
    s3->GetEntry(1)->SetId(4242);  // a layer that does not exist

    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { d.GetLayerTable()->WriteStates(s); });
    Bytes expected;
    expected.I32(3);
    expected.U64(1).Str(u"Plan").I32(0);
    expected.U64(2).Str(u"").I32(0);
    expected.U64(5).Str(u"").I32(2);
    // An entry holds layer id, on, locked and printed bytes, colour, an 8-byte id and weight, 25
    // bytes. Layer A was switched off, locked and not printed, hence 0, 1, 0.
    expected.U64(a->m_id).U8(0).U8(1).U8(0).I32(MakeRGB(1, 2, 3)).U64(0).I16(25);
    expected.U64(4242).U8(1).U8(0).U8(1).I32(kColorForeground).U64(0).I16(-3);
    EXPECT_EQ(bytes, expected.v);

    // Read back with a repeated id: that state goes, the missing layer too.
    const size_t secondState = 4 + 8 + 2 + 2 * 4 + 4;
    ASSERT_EQ(bytes[secondState], 2);
    bytes[secondState] = 1;  // the second state's id becomes 1
    CWvStream in;
    OpenForReading(in, bytes, 157);
    DrDbLayerTable& table = *d.GetLayerTable();
    ASSERT_TRUE(table.ReadStates(in));
    // Reading replaces the states already in the table, otherwise there would be six. It takes the
    // repeated id as it stands; sorting that out is left to ValidateStates.
    EXPECT_EQ(table.GetStates().GetCount(), 3);
    table.ValidateStates();
    // Of two states with id 1 the earlier one, "Plan", stays. State 5 stays too, but loses the
    // entry for layer 4242, which the table does not have.
    ASSERT_EQ(table.GetStates().GetCount(), 2);
    DrLayStates* first = table.FirstState();
    EXPECT_TRUE(NamesEqualNoCase(first->GetName(), u"Plan"));
    DrLayStates* last = DrDbLayerTable::NextState(first);
    EXPECT_EQ(last->m_id, 5u);
    ASSERT_EQ(last->GetCount(), 1);
    const DrDbLayer* e = last->GetEntry(0);
    EXPECT_EQ(e->m_id, a->m_id);
    EXPECT_FALSE(e->IsOn());
    EXPECT_TRUE(e->IsLocked());
    EXPECT_FALSE(e->IsPrinted());
    EXPECT_EQ(e->GetColor(), MakeRGB(1, 2, 3));
    EXPECT_EQ(e->GetLineWeight(), 25);
}

// The counts come from the file and cannot be believed: a negative one, or one promising over two
// billion entries with no bytes behind it, must fail the read instead of fixing the size of an
// allocation.
TEST_F(LayerTest, DamagedStateCountsFailWithoutHugeAllocations) {
    for (int32_t count : {-1, 0x7FFFFFFF}) {
        Bytes b;
        b.I32(1).U64(1).Str(u"S").I32(count);
        CWvStream in;
        OpenForReading(in, b.v, 157);
        DrDbLayerTable table(&d);
        EXPECT_FALSE(table.ReadStates(in));
    }
    Bytes b;
    // The same for the number of states: the stream ends right after the count, and the table must
    // be left without a half-read state.
    b.I32(0x7FFFFFFF);
    CWvStream in;
    OpenForReading(in, b.v, 157);
    DrDbLayerTable table(&d);
    EXPECT_FALSE(table.ReadStates(in));
    EXPECT_EQ(table.GetStates().GetCount(), 0);
}

}  // namespace
