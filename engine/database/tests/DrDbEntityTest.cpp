/*
 * Exercises the common part of a drawing entity: its defaults, the record WriteBase produces and
 * ReadBase takes back, extended data, setters, cloning, references to layers and linetypes, and
 * the property rows shown to a user. Records go through memory: WriteToMemory yields bytes that
 * are checked at fixed offsets or reopened with OpenForReading under a chosen file version, and
 * records of older versions are put together by hand. Entities resolve layer and linetype ids
 * through the drawing of their block, so most tests run on a fixture that sets up both tables
 * first. Later steps within a test often build on the state left by earlier ones, so their order
 * matters.
 */
#include <cstring>

#include "EntityTestSupport.h"
#include "database/props/Color.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"

namespace {

// The block is built on the drawing inherited from DrawingFixture and is not put in a block table.
// SetUp adds the two records that reads fall back to: layer "0" as the first layer, and linetype
// Continuous.
struct EntityFixture : DrawingFixture {
    DrDbBlock block{&drawing, kBlockModel};
    DrDbTableRecord* layer = nullptr;
    DrDbTableRecord* linetype = nullptr;
    void SetUp() override {
        layer = AddRecord(kTableLayer, u"0");
        linetype = AddRecord(kTableLinetype, u"Continuous", 1);
    }
};

// Copies with memcpy because record fields lie at unaligned offsets such as 61 or 69, where a cast
// pointer would be undefined behaviour. Nothing checks the range, so a test must assert the buffer
// size before calling this.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint64_t U64(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

}  // namespace

// Built without a block, so nothing here depends on a drawing. A width of -1 is the by-layer code
// rather than a measure, and the text-kind flag is set by the constructor from the entity type
// alone.
TEST(DrDbEntityDefaults, NewEntityAndTextKind) {
    TestEntity line(nullptr);
    EXPECT_EQ(line.m_tag, kEntityTag);
    EXPECT_EQ(line.GetColor(), kColorByLayer);
    EXPECT_EQ(line.GetWidth(), -1);
    EXPECT_FLOAT_EQ(line.GetLinetypeScale(), 1.0f);
    EXPECT_EQ(line.GetFillColor(), kColorByBlock);
    EXPECT_EQ(line.GetFillAlpha(), 255);
    EXPECT_EQ(line.GetLayer(), nullptr);
    EXPECT_EQ(line.GetFlags(), 0u);
    for (int16_t t : {kEntText, kEntMText, kEntArcText}) EXPECT_TRUE(TestEntity(nullptr, t).HasFlag(kEntFlagTextKind));
}

// Gives each field a distinct value so that a swapped or shifted field shows up. The record is
// packed without padding: 65 bytes up to the key, then two 16-bit tags, a 32-bit length and the
// data, then the end marker.
TEST_F(EntityFixture, CommonRecordBytesAtTheirOffsets) {
    TestEntity* e = AddSegment(block, 0, 0, 1, 1);
    e->SetId(0x1122334455667788ull);
    e->SetLayer(layer);
    e->SetLinetype(linetype);
    e->SetColor(0x00ABCDEF);
    e->SetLinetypeScale(2.5);
    e->SetFlags(kEntFlagSelected | kEntFlagClosed);
    // Raw width is in thousandths, so 350 stands for 0.35, and it goes to the file unchanged as 16
    // bits at offset 36.
    e->SetWidthRaw(350);
    e->SetElevation(-7.5);
    DrDbTableRecord* filling = NewRecord(drawing, kTableFilling, u"Solid");
    e->SetFilling(filling);
    e->SetFillColor(0x123456);
    e->SetFillAlpha(200);
    e->SetKey(-42);
    ASSERT_TRUE(e->AllocXData(7, 9, 3));
    const uint8_t data[3] = {0xA1, 0xB2, 0xC3};
    e->SetXDataBytes(data);

    std::vector<uint8_t> b = WriteToMemory([&](CWvStream& s) { e->WriteBase(s); });
    // 73 bytes precede the data, 3 are the data and 4 the marker, 80 in all. The assertion stops
    // the test here on a mismatch, since the reads below index the buffer without checks.
    ASSERT_EQ(b.size(), 73u + 3 + 4);
    EXPECT_EQ(U64(b, 0), 0x1122334455667788ull);
    EXPECT_EQ(U64(b, 8), layer->m_id);
    EXPECT_EQ(U64(b, 16), linetype->m_id);
    EXPECT_EQ(U32(b, 24), 0x00ABCDEFu);
    // The scale is set as a double but kept and written as a 32-bit float. 2.5 is exact in both,
    // so no rounding enters the comparison.
    float scale;
    std::memcpy(&scale, b.data() + 28, 4);
    EXPECT_FLOAT_EQ(scale, 2.5f);
    EXPECT_EQ(U32(b, 32), kEntFlagClosed | kEntFlagXData);  // selection mark never written
    EXPECT_EQ(b[36] | (b[37] << 8), 350);
    double z;
    std::memcpy(&z, b.data() + 38, 8);
    EXPECT_EQ(z, -7.5);
    // The two bytes between elevation and filling id are a reserved -1. They must stay in place,
    // or the filling id and all that follows would shift.
    EXPECT_EQ(b[46], 0xFF);
    EXPECT_EQ(b[47], 0xFF);
    EXPECT_EQ(U64(b, 48), filling->m_id);
    EXPECT_EQ(U32(b, 56), 0x123456u);
    EXPECT_EQ(b[60], 200);
    EXPECT_EQ(int32_t(U32(b, 61)), -42);
    EXPECT_EQ(b[65] | (b[66] << 8), 7);
    EXPECT_EQ(b[67] | (b[68] << 8), 9);
    EXPECT_EQ(U32(b, 69), 3u);
    EXPECT_EQ(b[73], 0xA1);
    EXPECT_EQ(b[75], 0xC3);
    EXPECT_EQ(U32(b, 76), uint32_t(kEntityEndMarker));

    // Without data and without an owner block: ids 0, marker at 65.
    TestEntity loose(nullptr);
    // The entity has a layer, yet the id at offset 8 is written as 0, because an entity with no
    // block has no drawing in which the id could be looked up again. With no extended data the
    // tags and length are left out too, so 65 + 4 = 69 bytes.
    loose.SetLayer(layer);
    std::vector<uint8_t> c = WriteToMemory([&](CWvStream& s) { loose.WriteBase(s); });
    ASSERT_EQ(c.size(), 69u);
    EXPECT_EQ(U64(c, 8), 0u);
    EXPECT_EQ(U32(c, 65), uint32_t(kEntityEndMarker));
}

// Sets four marks that belong to a session and two that belong to the drawing, then saves and
// reads back. The last two return, joined by the flag that SetXDataText raised.
TEST_F(EntityFixture, TemporaryMarksNeverSurviveASave) {
    TestEntity* e = AddSegment(block, 0, 0, 1, 1);
    e->SetId(500);
    e->SetLayer(layer);
    e->SetFlags(kEntFlagHighlight | kEntFlagSelected | kEntFlagPicked | kEntFlagTransient | kEntFlagClosed |
                kEntFlagFilled);
    // Comes after SetFlags because SetFlags replaces the whole flag word, and the data flag raised
    // here would otherwise be overwritten.
    e->SetXDataText(u"hello");
    std::vector<uint8_t> b = WriteToMemory([&](CWvStream& s) { e->WriteBase(s); });

    TestEntity r(&block);
    CWvStream s;
    OpenForReading(s, b, 157);
    ASSERT_TRUE(r.ReadBase(s));
    EXPECT_EQ(r.GetFlags(), kEntFlagClosed | kEntFlagFilled | kEntFlagXData);
    EXPECT_EQ(r.GetId(), 500u);
    EXPECT_EQ(r.GetLayer(), layer);
    EXPECT_EQ(r.GetLinetype(), linetype);  // id 0 falls back to Continuous
    char16_t text[16];
    ASSERT_TRUE(r.GetXDataText(text, 16));
    EXPECT_EQ(std::u16string(text), u"hello");
    // Reading records the highest id met, which lets the drawing hand out new ids above those in
    // the file.
    EXPECT_EQ(drawing.GetMaxIdRead(), 500u);
}

// Builds a version-gated record by hand.
static Bytes OldRecord(uint64_t layerId, uint32_t flags, int32_t color) {
    Bytes b;
    b.U64(77).U64(layerId).U64(0).I32(color).Le(0x3F800000, 4).I32(int32_t(flags)).I16(-1);
    return b;
}

// Each block reads one hand-made record under an older version number. The bytes must match that
// version's layout exactly, since a field too many or too few would shift everything after it.
TEST_F(EntityFixture, VersionGatedReads) {
    {  // 105: no fill fields; fill colour = colour, alpha 255, fill flag cleared.
        Bytes b = OldRecord(layer->m_id, kEntFlagFilled, 0x0000FF);
        b.F64(3.0).I16(-1).I32(11).I32(999);  // elevation, reserved, key, marker
        TestEntity r(&block);
        CWvStream s;
        OpenForReading(s, b.v, 105);
        ASSERT_TRUE(r.ReadBase(s));
        EXPECT_EQ(r.GetFillColor(), 0x0000FF);
        EXPECT_EQ(r.GetFillAlpha(), 255);
        EXPECT_FALSE(r.HasFlag(kEntFlagFilled));
        EXPECT_EQ(r.GetFilling(), nullptr);
        EXPECT_EQ(r.GetKey(), 11);  // a wrong end marker does not fail
    }
    {  // 130: legacy data of length 6 carries 8 bytes, the first two dropped.
        // The layer id 999999 exists nowhere, which tests the fallback along with the legacy data.
        // Version 130 has the fill fields but not the two data tags, so the length follows the key
        // directly.
        Bytes b = OldRecord(999999, kEntFlagXData, 1);
        b.F64(0).I16(-1).U64(0).I32(5).U8(0).I32(0);
        // The length says 6 while 8 bytes follow. The reader has to skip the two 0xEE bytes, so
        // that bytes[0] is 1 and bytes[5] is 6, and it still ends on the marker.
        b.I32(6).Raw({0xEE, 0xEE, 1, 2, 3, 4, 5, 6}).I32(kEntityEndMarker);
        TestEntity r(&block);
        CWvStream s;
        OpenForReading(s, b.v, 130);
        ASSERT_TRUE(r.ReadBase(s));
        EXPECT_EQ(r.GetLayer(), layer);  // unknown id falls back to the first layer
        ASSERT_EQ(r.GetXDataSize(), 6u);
        EXPECT_EQ(r.GetXDataTag1(), kXDataTagLegacy);
        EXPECT_EQ(r.GetXDataTag2(), 0);
        EXPECT_EQ(r.GetXData()->bytes[0], 1);
        EXPECT_EQ(r.GetXData()->bytes[5], 6);
    }
    {  // 50: flag 0x80000 without data in the file: the flag goes.
        Bytes b;
        b.U64(1).U64(0).U64(0).I32(1).Le(0x3F800000, 4).I32(int32_t(kEntFlagXData)).I16(-1).I32(0).F64(0).F64(0).F64(0);
        TestEntity r(&block);
        CWvStream s;
        OpenForReading(s, b.v, 50);
        ASSERT_TRUE(r.ReadBase(s));
        EXPECT_FALSE(r.HasFlag(kEntFlagXData));
    }
}

// Covers a zero length, a length near the 32-bit limit and one far beyond the 3 bytes present. In
// each case the read returns false, the stream is put in error, and the entity is left without the
// data flag so that nobody goes looking for data that was not loaded.
TEST_F(EntityFixture, DamagedExtendedDataFailsTheRead) {
    struct Case { int32_t version; uint32_t length; };
    for (Case c : {Case{157, 0}, Case{157, 0xFFFFFFF0u}, Case{157, 50000000}, Case{120, 0}}) {
        Bytes b = OldRecord(0, kEntFlagXData, 1);
        b.F64(0).I16(-1).U64(0).I32(5).U8(0).I32(0);
        // The two tags precede the length from version 131 on. Without this condition the version
        // 120 case would fail for a misplaced field instead of its zero length.
        if (c.version >= 131) b.I16(1).I16(2);
        b.I32(int32_t(c.length)).Raw({1, 2, 3});
        TestEntity r(&block);
        CWvStream s;
        OpenForReading(s, b.v, c.version);
        EXPECT_FALSE(r.ReadBase(s)) << c.version << " " << c.length;
        EXPECT_TRUE(s.HasError());
        EXPECT_FALSE(r.HasFlag(kEntFlagXData));
    }
}

// A size of 0 or one above kXDataMaxSize is refused and leaves the flag clear. Flag and data go
// together: setting text raises the flag, and FreeXData drops both.
TEST(DrDbEntityXData, LimitsAndText) {
    TestEntity e(nullptr);
    EXPECT_FALSE(e.AllocXData(1, 2, 0));
    EXPECT_FALSE(e.AllocXData(1, 2, kXDataMaxSize + 1));
    EXPECT_FALSE(e.HasFlag(kEntFlagXData));
    ASSERT_TRUE(e.SetXDataText(u"abc"));
    // Three characters and the terminator at two bytes each make 8.
    EXPECT_EQ(e.GetXDataSize(), 8u);
    EXPECT_TRUE(e.HasXDataText());
    char16_t small[4];
    EXPECT_FALSE(e.GetXDataText(small, 4));  // 8 bytes is not below 2 x 4
    char16_t fits[5];
    // Five characters are 10 bytes and 8 < 10, so the text fits. The test is strict, so a buffer
    // of exactly the stored size is refused and one spare character is needed.
    EXPECT_TRUE(e.GetXDataText(fits, 5));
    e.FreeXData();
    EXPECT_FALSE(e.HasFlag(kEntFlagXData));
    EXPECT_EQ(e.GetXData(), nullptr);
}

// The setters differ in how they treat bad input: the linetype scale is refused outside 0.001 to
// 1000, both ends allowed, whereas alpha is clamped, 300 becoming 255.
TEST_F(EntityFixture, SettersRefuseOutOfRange) {
    TestEntity* e = AddSegment(block, 0, 0, 1, 1);
    EXPECT_FALSE(e->SetLinetypeScale(0.0005));
    EXPECT_FALSE(e->SetLinetypeScale(1001));
    EXPECT_TRUE(e->SetLinetypeScale(0.001));
    EXPECT_TRUE(e->SetLinetypeScale(1000));
    e->SetFillAlpha(300);
    EXPECT_EQ(e->GetFillAlpha(), 255);
    // The block reports alpha fills although the stored alpha is fully opaque, so a true answer
    // does not prove that some fill is translucent.
    EXPECT_TRUE(block.HoldsAlphaFills());
    EXPECT_FALSE(e->SetColor(kColorByLayer));  // unchanged
    e->SetFlag(kEntFlagNotErasable, true);
    EXPECT_FALSE(e->SetErased(true));
    EXPECT_FALSE(e->IsErased());
    // The return value is the fill colour before the call: first the by-block default, then the
    // background colour just set. Switching off does not bring the old colour back but leaves the
    // foreground colour.
    EXPECT_EQ(e->SetBackgroundFill(true), kColorByBlock);
    EXPECT_EQ(e->SetBackgroundFill(false), kColorBackground);
    EXPECT_EQ(e->GetFillColor(), kColorForeground);

    TestEntity hatch(&block, kEntHatch);
    hatch.SetColor(0x10);
    // For a hatch the line colour drives the fill colour as well, unlike the default entity, whose
    // fill stays by-block.
    EXPECT_EQ(hatch.GetFillColor(), 0x10);
}

// A clone keeps layer, closed flag and a separate copy of the data. It loses its key and the
// selected, picked and hatch-boundary flags, which describe the source's own situation, and gains
// the regen flag.
TEST_F(EntityFixture, CloneOfSelectedBoundaryWithData) {
    TestEntity* e = AddSegment(block, 1, 1, 3, 2);
    e->SetKey(9);
    e->SetLayer(layer);
    e->SetFlags(kEntFlagSelected | kEntFlagPicked | kEntFlagHatchBoundary | kEntFlagClosed);
    e->SetXDataText(u"x");
    const DrCloneTransform move{0, 0, 10, 20, 1, 1, 0};
    // With no target block the clone joins the source's block, whose list grows to 2. The
    // transform shifts by (10, 20) at scale 1, so a.x goes from 1 to 11 and b.y from 2 to 22.
    auto* c = static_cast<TestEntity*>(e->CloneTransformed(nullptr, &move));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetBlock(), &block);
    EXPECT_EQ(c->GetKey(), 0);
    EXPECT_EQ(c->GetLayer(), layer);
    EXPECT_EQ(c->GetFlags(), kEntFlagClosed | kEntFlagRegen | kEntFlagXData);
    EXPECT_NE(c->GetXData(), e->GetXData());
    EXPECT_TRUE(c->HasXDataText());
    EXPECT_EQ(c->a.x, 11);
    EXPECT_EQ(c->b.y, 22);
    EXPECT_EQ(block.GetEntityList().GetCount(), 2);
}

TEST_F(EntityFixture, RecordsOutsideThePoolAreHeldAsWellAsPooledOnes) {
    // Records made with new lie in the object pool and are held by reference;
    // one elsewhere (here on the stack) is kept in the record apart.
    ASSERT_NE(DrObjectPool::RefOf(layer), DrObjectPool::kOutsideRef);
    TestRecord outsideLayer(&drawing, kTableLayer);
    TestRecord outsideLinetype(&drawing, kTableLinetype);
    // Ids have to be given by hand, because these records are made directly and not added to a
    // table, and the written bytes are compared with them below.
    outsideLayer.SetId(drawing.NewId());
    outsideLinetype.SetId(drawing.NewId());
    ASSERT_EQ(DrObjectPool::RefOf(&outsideLayer), DrObjectPool::kOutsideRef);

    TestEntity* e = AddSegment(block, 0, 0, 1, 1);
    e->SetLayer(&outsideLayer);
    e->SetLinetype(linetype);
    EXPECT_EQ(e->GetLayer(), &outsideLayer);
    EXPECT_EQ(e->GetLinetype(), linetype);
    // Set between the two outside references so that the check after the second one shows that
    // taking another such record disturbs neither the elevation nor the layer already held.
    e->SetElevation(2.0);
    e->SetLinetype(&outsideLinetype);
    EXPECT_EQ(e->GetLayer(), &outsideLayer);
    EXPECT_EQ(e->GetLinetype(), &outsideLinetype);
    EXPECT_EQ(e->GetElevation(), 2.0);
    std::vector<uint8_t> b = WriteToMemory([&](CWvStream& s) { e->WriteBase(s); });
    EXPECT_EQ(U64(b, 8), outsideLayer.m_id);
    EXPECT_EQ(U64(b, 16), outsideLinetype.m_id);

    // Both ways of duplicating must carry the outside references over, not just the pooled form.
    TestEntity copy(&block);
    copy.CopyBaseFrom(*e, false, false);
    auto* clone = e->CloneTransformed(nullptr, nullptr);
    ASSERT_NE(clone, nullptr);
    for (const DrDbEntity* c : {static_cast<const DrDbEntity*>(&copy), static_cast<const DrDbEntity*>(clone)}) {
        EXPECT_EQ(c->GetLayer(), &outsideLayer);
        EXPECT_EQ(c->GetLinetype(), &outsideLinetype);
    }

    // Back to pooled records, and to none.
    e->SetLayer(layer);
    e->SetLinetype(nullptr);
    EXPECT_EQ(e->GetLayer(), layer);
    EXPECT_EQ(e->GetLinetype(), nullptr);
    // Goes from an outside linetype straight to a pooled one. The outside reference must not win
    // over the new one afterwards.
    e->SetLinetype(&outsideLinetype);
    e->SetLinetype(linetype);
    EXPECT_EQ(e->GetLinetype(), linetype);
    EXPECT_EQ(e->GetElevation(), 2.0);
    // The clone stays in the fixture's block, which outlives the two stack records, so the
    // references are dropped before those records are destroyed.
    copy.SetLayer(nullptr);
    clone->SetLayer(nullptr);
    clone->SetLinetype(nullptr);
    copy.SetLinetype(nullptr);
}

// Widths are put as a double in whole units or as an integer in thousandths. Negative values from
// -3 to -1 are codes, and 32.5 is the upper limit for both kinds.
TEST_F(EntityFixture, WidthRules) {
    DrPropValue pv;
    TestEntity* e = AddSegment(block, 0, 0, 1, 1);
    struct Put { int kind; double d; int i; int result; int16_t stored; };
    // The rows run in order on one entity, so a refused row expects the value stored by the row
    // before it: 32.6 leaves 32500 and -4 leaves -3. The double -1.005 becomes the code -1 and not
    // -1005.
    const Put puts[] = {
        {kPropDouble, 32.5, 0, 1, 32500}, {kPropDouble, 32.6, 0, 0, 32500}, {kPropDouble, -1.005, 0, 1, -1},
        {kPropInt, 0, 32501, 0, -1},      {kPropInt, 0, -3, 1, -3},          {kPropInt, 0, -4, 0, -3},
    };
    for (const Put& p : puts) {
        pv.doubleValue = p.d;
        pv.intValue = p.i;
        EXPECT_EQ(e->SetBaseProp(5023, AsPut(pv, p.kind)), p.result) << p.d << " " << p.i;
        EXPECT_EQ(e->GetWidth(), p.stored);
    }
    EXPECT_TRUE(e->SetWidthFromText(u"bylayer"));
    EXPECT_EQ(e->GetWidth(), -1);
    EXPECT_TRUE(e->SetWidthFromText(u"Def"));
    EXPECT_EQ(e->GetWidth(), -3);
    EXPECT_FALSE(e->SetWidthFromText(u"33"));
    EXPECT_TRUE(e->SetWidthFromText(u"0.25"));
    EXPECT_EQ(e->GetWidth(), 250);
    // The second argument lifts the upper limit to 32.75, so "32.7" passes here although 32.6 was
    // refused above. 32700 still fits in the 16-bit field, whose maximum is 32767.
    EXPECT_TRUE(e->SetWidthFromText(u"32.7", 32.75));
}

// A put answers 1 when it is accepted and 0 for a value out of range, an unknown layer name or an
// unknown property id. A refused scale leaves the old one in place.
TEST_F(EntityFixture, CommonPropertyPutsAndGets) {
    DrPropValue pv;
    TestEntity* e = AddSegment(block, 0, 0, 4, 2);
    pv.doubleValue = 0.0009;
    EXPECT_EQ(e->SetBaseProp(5022, AsPut(pv, kPropDouble)), 0);
    EXPECT_FLOAT_EQ(e->GetLinetypeScale(), 1.0f);
    pv.SetString(u"0");
    EXPECT_EQ(e->SetBaseProp(5020, AsPut(pv, kPropString)), 1);
    EXPECT_EQ(e->GetLayer(), layer);
    pv.SetString(u"nope");
    EXPECT_EQ(e->SetBaseProp(5020, AsPut(pv, kPropString)), 0);
    // The integer form of a colour uses 256 for by-layer.
    pv.intValue = 256;
    EXPECT_EQ(e->SetBaseProp(5004, AsPut(pv, kPropInt)), 1);
    EXPECT_EQ(e->GetColor(), kColorByLayer);
    EXPECT_EQ(e->SetBaseProp(9999, AsPut(pv, kPropInt)), 0);
    ASSERT_TRUE(e->GetBaseProp(5058, pv));
    // The segment runs from x = 0 to x = 4, which gives 4.0.
    EXPECT_EQ(pv.doubleValue, 4.0);
    ASSERT_TRUE(e->GetBaseProp(5030, pv));
    EXPECT_EQ(pv.intValue, kEntLine);
}

// Row indexes are not fixed per property. The line has one common row more than the point, 5051 at
// index 15, so on the point the class's own rows start at that index.
TEST_F(EntityFixture, CommonRows) {
    TestEntity* e = AddSegment(block, 0, 0, 1, 1);
    EXPECT_EQ(e->GetPropCountAll(), 17);
    TestEntity point(&block, kEntPoint);
    EXPECT_EQ(point.GetPropCountAll(), 16);
    DrPropRowDef def;
    ASSERT_TRUE(point.GetPropRowAny(15, def));
    EXPECT_EQ(def.id, 5101);  // the class's first row
    ASSERT_TRUE(e->GetPropRowAny(15, def));
    EXPECT_EQ(def.id, 5051);
    ASSERT_TRUE(e->GetPropRowAny(12, def));
    EXPECT_EQ(def.id, 5008);
    EXPECT_TRUE(def.disabled);  // not closed
}

TEST(DrPropRowDef, LabelDescriptionAndItems) {
    LangTable().Add(u"TEST_ROW", u"A label that is much longer than thirty-one//The description");
    DrPropRowDef def;
    // The value 5 has two bits set, which turn on readOnly and disabled. The text is split at "//"
    // and the label cut to 31 characters, leaving room for a terminator in 32.
    def.Set(5002, 1, u"TEST_ROW", 5);
    EXPECT_EQ(std::u16string(def.label), u"A label that is much longer tha");
    EXPECT_EQ(std::u16string(def.description), u"The description");
    EXPECT_TRUE(def.readOnly);
    EXPECT_TRUE(def.disabled);
    // Adds one item more than fits. The extra one is dropped, the count stays at 2000, and reading
    // past the end answers 0.
    for (int i = 0; i < 2001; ++i) def.AddItem(i);
    EXPECT_EQ(def.itemCount, 2000);
    EXPECT_EQ(def.GetItem(1999), 1999);
    EXPECT_EQ(def.GetItem(2000), 0);
    def.SetHeading(u"General", 600);
    EXPECT_EQ(def.headingIndex, 0);
    // The language table is shared by the whole process, so the text added here must not reach
    // later tests.
    LangTable().Clear();
}

// The list of used colours starts with ten fixed entries, 0 to 9. Asking for the colour row adds
// the entity's own colour as entry 10, followed by the item that opens a selection, so the row has
// 12 items.
TEST_F(EntityFixture, ColourRowsAndTheUsedColourList) {
    TestEntity* e = AddSegment(block, 0, 0, 1, 1);
    e->SetColor(0x123456);
    DrPropRowDef def;
    ASSERT_TRUE(e->GetPropRowAny(3, def));
    ASSERT_EQ(def.itemCount, 12);
    EXPECT_EQ(def.GetItem(10), 10);
    EXPECT_EQ(def.GetItem(11), DrDbEntity::kSelectColorItem);
    EXPECT_EQ(drawing.UsedColors().Get(10), 0x123456);
    char16_t text[16];
    ASSERT_TRUE(e->GetBasePropText(5003, text, 16));
    // The text of this property is the position in the list, not the colour itself, so it depends
    // on what the list holds at the time.
    EXPECT_EQ(std::u16string(text), u"10");
    EXPECT_FALSE(e->GetPropTextAny(5003, nullptr, 16));  // no buffer, or one of no room: nothing written
    EXPECT_FALSE(e->GetPropTextAny(5003, text, 0));
    ASSERT_TRUE(e->SetBasePropText(5003, u"0"));
    EXPECT_EQ(e->GetColor(), kColorByLayer);
    ASSERT_TRUE(e->SetBasePropText(5003, u"99"));  // outside the list: ignored
    EXPECT_EQ(e->GetColor(), kColorByLayer);

    // Putting the colour it already has is handled and changes nothing.
    EXPECT_EQ(e->SetBaseProp(5003, DrPropValue::String(u"ByLayer")), 1);
    EXPECT_EQ(e->GetColor(), kColorByLayer);

    DrDbBlockTable blocks(&drawing);
    DrDbBlock* model = blocks.CreateModelSpace();
    TestEntity* f = AddSegment(*model, 0, 0, 1, 1);
    f->SetColor(kColorForeground);
    f->SetFillColor(0x00FF00);
    // Collecting starts the list afresh from the entities of the given table. 0x123456 disappears,
    // the foreground colour is among the fixed ten, and the fill colour 0x00FF00 becomes entry 10,
    // giving 11.
    drawing.UsedColors().Collect(blocks);
    EXPECT_EQ(drawing.UsedColors().GetCount(), 11);
    int at = -1;
    EXPECT_TRUE(drawing.UsedColors().Find(0x00FF00, at));
    EXPECT_EQ(at, 10);
}
