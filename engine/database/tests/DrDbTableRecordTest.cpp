#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "database/tables/DrDbTableRecord.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/tests/DatabaseTestSupport.h"
#include "database/tests/DrawingFixture.h"

namespace {

constexpr int32_t kVersionWritten = 157;

// A record with every base field set, the blob included.
void FillRecord(TestRecord& r) {
    r.SetId(0x0102030405060708ull);
    r.SetName(u"Ab");
    r.SetDescription(u"d");
    r.SetFlags(0x11);
    r.SetStatus(7);
    for (int i = 0; i < 5; ++i) {
        r.SetUserInt(i, i + 1);
        r.SetUserDouble(i, 0.5 * (i + 1));
    }
    ASSERT_TRUE(r.SetBlobSize(3));
    const uint8_t blob[3] = {9, 8, 7};
    ASSERT_TRUE(r.SetBlobData(blob));
}

TEST(DrDbTableRecord, BaseBytesByteForByte) {
    DrDrawing drawing;
    TestRecord r(&drawing);
    FillRecord(r);
    const std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { r.WriteBase(s); });

    Bytes expected;
    expected.Raw({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01})  // id
        .Raw({0x02, 0x00, 'A', 0x00, 'b', 0x00})                    // name
        .Raw({0x01, 0x00, 'd', 0x00})                               // description
        .Raw({0x11, 0x00, 0x00, 0x40})                              // flags with the blob bit
        .Raw({0x07, 0x00, 0x00, 0x00});                             // status
    for (int i = 0; i < 5; ++i) expected.I32(i + 1);
    for (int i = 0; i < 5; ++i) expected.F64(0.5 * (i + 1));
    expected.Raw({0x03, 0x00, 0x00, 0x00, 9, 8, 7});
    EXPECT_EQ(bytes, expected.v);

    // Without a blob the record ends after the user doubles.
    r.SetBlobSize(0);
    const std::vector<uint8_t> noBlob = WriteToMemory([&](CWvStream& s) { r.WriteBase(s); });
    EXPECT_EQ(noBlob.size(), expected.v.size() - 7);
    EXPECT_EQ(noBlob[21], 0x00);  // flags high byte: blob bit cleared
}

TEST(DrDbTableRecord, RoundTripKeepsEveryField) {
    DrDrawing drawing;
    TestRecord a(&drawing);
    FillRecord(a);
    a.SetName(std::u16string(255, u'n').c_str());
    a.SetDescription(std::u16string(1023, u'x').c_str());
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { a.WriteToStream(s); });

    TestRecord b(&drawing);
    CWvStream in;
    OpenForReading(in, bytes, kVersionWritten);
    ASSERT_TRUE(b.ReadFromStream(in));
    EXPECT_EQ(b.m_id, a.m_id);
    EXPECT_EQ(std::u16string(b.GetName()), std::u16string(255, u'n'));
    EXPECT_EQ(b.renamedTo, std::u16string(255, u'n'));
    EXPECT_EQ(std::u16string(b.GetDescription()), std::u16string(1023, u'x'));
    EXPECT_EQ(b.GetFlags(), a.GetFlags());
    EXPECT_EQ(b.GetStatus(), 7);
    EXPECT_EQ(b.GetUserInt(4), 5);
    EXPECT_EQ(b.GetUserDouble(4), 2.5);
    ASSERT_EQ(b.GetBlobSize(), 3);
    EXPECT_EQ(b.GetBlobData()[2], 7);
    EXPECT_EQ(in.GetByteCount(), bytes.size());
}

// The base bytes of older files, followed by a sentinel that tells whether
// the reader took exactly the fields of that version.
std::vector<uint8_t> OldRecordBytes(int32_t version, uint32_t flags) {
    Bytes b;
    b.U64(26).Str(u"Old").Str(u"").I32(int32_t(flags));
    if (version >= 106) b.I32(40);
    if (version >= 45) {
        for (int i = 0; i < 5; ++i) b.I32(100 + i);
        for (int i = 0; i < 5; ++i) b.F64(1.0 + i);
        if (flags & DrDbTableRecord::kFlagHasBlob) b.I32(2).Raw({0xAA, 0xBB});
    }
    b.I32(0x5E471E1);
    return b.v;
}

TEST(DrDbTableRecord, ReadBaseVersionGates) {
    struct Case {
        int32_t version;
        bool hasUserValues;
        int32_t status;
    };
    const Case cases[] = {{44, false, 0}, {45, true, 0}, {105, true, 0}, {106, true, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<uint8_t> bytes = OldRecordBytes(c.version, 0x40000001u);
        DrDrawing drawing;
        TestRecord r(&drawing);
        r.SetUserInt(0, 77);  // reading clears earlier values
        CWvStream in;
        OpenForReading(in, bytes, c.version);
        ASSERT_TRUE(r.ReadBase(in));
        EXPECT_EQ(in.ReadInt32(), 0x5E471E1);
        EXPECT_EQ(r.m_id, 26u);
        EXPECT_EQ(r.GetStatus(), c.status);
        EXPECT_EQ(r.GetUserInt(0), c.hasUserValues ? 100 : 0);
        EXPECT_EQ(r.GetUserDouble(4), c.hasUserValues ? 5.0 : 0.0);
        EXPECT_EQ(r.GetBlobSize(), c.hasUserValues ? 2 : 0);
        // The blob bit tells whether the record holds a blob.
        EXPECT_EQ((r.GetFlags() & DrDbTableRecord::kFlagHasBlob) != 0, c.hasUserValues);
        EXPECT_EQ(r.GetFlags() & 0xFF, 1u);
    }
}

TEST(DrDbTableRecord, ReadBaseRefusesDamagedInput) {
    DrDrawing drawing;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    Bytes longName;
    longName.U64(1).Str(std::u16string(256, u'a')).Str(u"").I32(0);
    Bytes longDescription;
    longDescription.U64(1).Str(u"n").Str(std::u16string(1024, u'a')).I32(0);
    Bytes hugeBlob;
    hugeBlob.U64(1).Str(u"n").Str(u"").I32(0x40000000).I32(0);
    for (int i = 0; i < 5; ++i) hugeBlob.I32(0).F64(0);
    hugeBlob.I32(256000000).Raw({1, 2, 3});
    Bytes shortBlob;
    shortBlob.U64(1).Str(u"n").Str(u"").I32(0x40000000).I32(0);
    for (int i = 0; i < 5; ++i) shortBlob.I32(0).F64(0);
    shortBlob.I32(200000).Raw({1, 2, 3});
    std::vector<uint8_t> truncated = OldRecordBytes(157, 0);
    truncated.resize(truncated.size() - 10);
    const Case cases[] = {{"name of 256 units", longName.v},
                          {"description of 1024 units", longDescription.v},
                          {"blob size over the limit", hugeBlob.v},
                          {"blob shorter than its size", shortBlob.v},
                          {"truncated user values", truncated}};
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        TestRecord r(&drawing);
        CWvStream in;
        OpenForReading(in, c.bytes, kVersionWritten);
        EXPECT_FALSE(r.ReadBase(in));
        EXPECT_TRUE(in.HasError());
        EXPECT_EQ(r.GetBlobSize(), 0);
        EXPECT_EQ(r.GetFlags() & DrDbTableRecord::kFlagHasBlob, 0u);
    }
}

// Damaged copies of a valid record: every read ends, within the buffer,
// with a consistent record or a failed stream.
TEST(DrDbTableRecord, ReadBaseSurvivesMutatedBytes) {
    DrDrawing drawing;
    TestRecord source(&drawing);
    FillRecord(source);
    const std::vector<uint8_t> valid = WriteToMemory([&](CWvStream& s) { source.WriteBase(s); });
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = valid;
        const int flips = 1 + int(random() % 4);
        for (int k = 0; k < flips; ++k) bytes[random() % bytes.size()] = uint8_t(random());
        bytes.resize(random() % (bytes.size() + 1));
        TestRecord r(&drawing);
        CWvStream in;
        OpenForReading(in, bytes, int32_t(30 + random() % 130));
        const bool ok = r.ReadBase(in);
        EXPECT_LE(in.GetByteCount(), bytes.size());
        EXPECT_LE(std::u16string(r.GetName()).size(), 255u);
        if (ok) {
            EXPECT_EQ(r.GetBlobSize() > 0, (r.GetFlags() & DrDbTableRecord::kFlagHasBlob) != 0);
        }
    }
}

TEST(DrDbTableRecord, NameAndDescriptionAreCut) {
    DrDrawing drawing;
    TestRecord r(&drawing);
    r.SetName(std::u16string(300, u'q').c_str());
    EXPECT_EQ(std::u16string(r.GetName()), std::u16string(255, u'q'));
    EXPECT_EQ(r.renamedTo, std::u16string(255, u'q'));
    r.SetDescription(std::u16string(2000, u'z').c_str());
    EXPECT_EQ(std::u16string(r.GetDescription()).size(), 1023u);
    r.SetDescription(nullptr);
    EXPECT_EQ(r.GetDescription()[0], 0);
}

TEST(DrDbTableRecord, IdentityTagAndSerials) {
    DrDrawing drawing;
    TestRecord a(&drawing, kTableLinetype);
    TestRecord b(&drawing, kTableLinetype);
    EXPECT_EQ(a.m_tag, kTableRecordTag);
    EXPECT_EQ(a.GetTableType(), kTableLinetype);
    EXPECT_EQ(a.m_id, 0u);
    EXPECT_EQ(b.GetSerial(), a.GetSerial() + 1);
    EXPECT_TRUE(DrDbTableRecord::IsTableRecord(&a));
    CWvObject plain(1, 0, 0);
    EXPECT_FALSE(DrDbTableRecord::IsTableRecord(&plain));
    EXPECT_FALSE(DrDbTableRecord::IsTableRecord(nullptr));
    char16_t text[24];
    a.GetSerialText(text, 24);
    const std::string serial = std::to_string(a.GetSerial());
    EXPECT_EQ(std::u16string(text), std::u16string(serial.begin(), serial.end()));
}

TEST(DrDbTableRecord, BlobSizesAndText) {
    DrDrawing drawing;
    TestRecord r(&drawing);
    EXPECT_FALSE(r.SetBlobSize(0));
    EXPECT_FALSE(r.SetBlobSize(-1));
    EXPECT_FALSE(r.SetBlobSize(DrDbTableRecord::kMaxBlobSize + 1));
    EXPECT_FALSE(r.SetBlobData("x"));
    EXPECT_TRUE(r.SetBlobSize(4));
    EXPECT_EQ(r.GetFlags(), DrDbTableRecord::kFlagHasBlob);

    r.SetBlobText(u"hello");
    EXPECT_EQ(r.GetBlobSize(), 12);
    EXPECT_EQ(r.GetFlags(), DrDbTableRecord::kFlagHasBlob | DrDbTableRecord::kFlagBlobIsText);
    char16_t text[8];
    r.GetBlobText(text, 8);
    EXPECT_EQ(std::u16string(text), u"hello");
    r.GetBlobText(text, 4);  // cut to the caller's buffer
    EXPECT_EQ(std::u16string(text), u"hel");

    // A text blob without a terminator (as a file may hold) stops at its end.
    const uint8_t odd[3] = {'a', 0, 'b'};
    r.SetBlobSize(3);
    r.SetBlobData(odd);
    r.SetFlags(r.GetFlags() | DrDbTableRecord::kFlagBlobIsText);
    r.GetBlobText(text, 8);
    EXPECT_EQ(std::u16string(text), u"a");

    r.SetBlobSize(0);
    EXPECT_EQ(r.GetFlags(), 0u);
    r.GetBlobText(text, 8);
    EXPECT_EQ(text[0], 0);
}

TEST(DrDbTableRecord, CopiesSnapshotsAndMarks) {
    DrDrawing drawing;
    TestRecord a(&drawing);
    FillRecord(a);
    TestRecord b(&drawing);
    b.SetName(u"keep");
    b.SetId(99);
    b.CopyBase(a);
    EXPECT_EQ(std::u16string(b.GetName()), u"keep");
    EXPECT_EQ(b.m_id, 99u);
    EXPECT_EQ(b.GetFlags(), a.GetFlags());
    EXPECT_EQ(std::u16string(b.GetDescription()), u"d");
    EXPECT_EQ(b.GetStatus(), 7);
    EXPECT_EQ(b.GetUserDouble(1), 1.0);
    ASSERT_EQ(b.GetBlobSize(), 3);
    EXPECT_NE(b.GetBlobData(), a.GetBlobData());

    TestRecord c(&drawing);
    c.SetFlags(0x80);
    c.CopyUserValues(a);
    EXPECT_EQ(c.GetFlags(), 0x80u | DrDbTableRecord::kFlagHasBlob);
    EXPECT_EQ(c.GetStatus(), 0);
    EXPECT_EQ(c.GetUserInt(2), 3);
    c.ClearUserValues();
    EXPECT_EQ(c.GetUserInt(2), 0);
    EXPECT_EQ(c.GetBlobSize(), 0);
    EXPECT_EQ(c.GetFlags(), 0x80u);

    a.SaveSnapshot(true);
    a.SetName(u"changed");
    a.SetDescription(u"other");
    a.SetFlags(0);
    a.SetStatus(1);
    a.RestoreSnapshot();
    EXPECT_EQ(std::u16string(a.GetName()), u"Ab");
    EXPECT_EQ(std::u16string(a.GetDescription()), u"d");
    EXPECT_EQ(a.GetStatus(), 7);
    a.SaveSnapshot(false);
    a.SetName(u"changed");
    a.RestoreSnapshot();
    EXPECT_EQ(std::u16string(a.GetName()), u"changed");

    EXPECT_EQ(a.SetDeleted(true), 0x40000011u);
    EXPECT_TRUE(a.IsDeleted());
    EXPECT_EQ(a.GetStatus(), 0);
    EXPECT_EQ(a.SetDeleted(false), 0x40000011u);
    EXPECT_FALSE(a.IsDeleted());

    EXPECT_TRUE(a.NameStartsWith(u"chx"));
    EXPECT_FALSE(a.NameStartsWith(u"Ch"));
    b.SetName(u"k");
    EXPECT_TRUE(b.NameStartsWith(u"k"));
    EXPECT_FALSE(b.NameStartsWith(u"ka"));
}

TEST(DrDbTableRecord, LayoutsKeepStatusZero) {
    DrDrawing drawing;
    TestLayoutRecord layout(&drawing);
    layout.SetStatus(30);
    EXPECT_EQ(layout.GetStatus(), 0);
    EXPECT_TRUE(layout.SetPropValue(4012, DrPropValue::Int(30)));
    EXPECT_EQ(layout.GetStatus(), 0);
    EXPECT_EQ(std::u16string(layout.GetDisplayName()), u"Layout 1");
}

class DrDbTableRecordProps : public ::testing::Test {
protected:
    bool PutInt(int id, int32_t v) {
        pv.intValue = v;
        return record.SetPropValue(id, AsPut(pv, kPropInt));
    }
    bool PutString(int id, const char16_t* text) {
        pv.SetString(text);
        return record.SetPropValue(id, AsPut(pv, kPropString));
    }
    bool Get(int id) {
        pv.Clear();
        return record.GetPropValue(id, pv);
    }
    std::u16string Text() const { return pv.stringValue; }

    DrPropValue pv;
    DrDrawing drawing;
    TestRecord record{&drawing, kTableTextStyle};
};

TEST_F(DrDbTableRecordProps, IdAndLinkedIdAsHexText) {
    EXPECT_TRUE(PutString(4001, u"1A"));
    EXPECT_EQ(record.m_id, 26u);
    ASSERT_TRUE(Get(4001));
    EXPECT_EQ(Text(), u"1a");
    EXPECT_EQ(pv.intValue, 26);
    EXPECT_TRUE(PutInt(4001, 300));
    EXPECT_EQ(record.m_id, 300u);
    pv.doubleValue = 5.0;
    EXPECT_FALSE(record.SetPropValue(4001, AsPut(pv, kPropDouble)));
    EXPECT_EQ(record.m_id, 300u);

    EXPECT_TRUE(PutString(4010, u"ABCDEF0123"));
    EXPECT_EQ(record.GetLinkedId(), 0xABCDEF0123ull);
    ASSERT_TRUE(Get(4010));
    EXPECT_EQ(Text(), u"abcdef0123");
}

TEST_F(DrDbTableRecordProps, ReadOnlyAndValueIds) {
    record.SetName(u"Style");
    EXPECT_FALSE(PutString(4002, u"Other"));
    EXPECT_EQ(std::u16string(record.GetName()), u"Style");
    ASSERT_TRUE(Get(4002));
    EXPECT_EQ(Text(), u"Style");

    EXPECT_TRUE(PutString(4003, u"about"));
    ASSERT_TRUE(Get(4003));
    EXPECT_EQ(Text(), u"about");

    ASSERT_TRUE(Get(4004));
    EXPECT_EQ(pv.handleValue, &drawing);
    EXPECT_FALSE(record.SetPropValue(4004, AsPut(pv, kPropHandle)));
    record.SetDeleted(true);
    ASSERT_TRUE(Get(4005));
    EXPECT_TRUE(pv.boolValue);
    ASSERT_TRUE(Get(4011));
    EXPECT_EQ(pv.intValue, kTableTextStyle);

    EXPECT_TRUE(PutInt(4012, -5));
    ASSERT_TRUE(Get(4012));
    EXPECT_EQ(pv.intValue, -5);

    // The count is read after the drawing recounts its tables: a style of the
    // drawing that nothing uses goes back to 0.
    DrDbTableRecord* counted = NewRecord(drawing, kTableTextStyle, u"Counted");
    counted->SetUsageCount(2);
    record.SetUsageCount(3);
    ASSERT_TRUE(Get(4013));
    EXPECT_EQ(pv.intValue, 3);
    EXPECT_EQ(counted->GetUsageCount(), 0);
    EXPECT_FALSE(PutInt(4013, 1));

    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(PutInt(4060 + i, 10 * i));
        pv.doubleValue = 0.25 * i;
        EXPECT_TRUE(record.SetPropValue(4070 + i, AsPut(pv, kPropDouble)));
    }
    ASSERT_TRUE(Get(4063));
    EXPECT_EQ(pv.intValue, 30);
    ASSERT_TRUE(Get(4074));
    EXPECT_EQ(pv.doubleValue, 1.0);

    EXPECT_FALSE(Get(4000));
    EXPECT_FALSE(Get(4065));
    EXPECT_FALSE(Get(4075));
    EXPECT_FALSE(PutInt(4099, 1));
}

TEST_F(DrDbTableRecordProps, BlobThroughProperties) {
    EXPECT_FALSE(PutInt(4051, 0));
    pv.handleValue = const_cast<char*>("abc");
    EXPECT_FALSE(record.SetPropValue(4052, AsPut(pv, kPropHandle)));  // no blob yet

    EXPECT_TRUE(PutInt(4051, 3));
    pv.handleValue = const_cast<char*>("abc");
    EXPECT_TRUE(record.SetPropValue(4052, AsPut(pv, kPropHandle)));
    pv.handleValue = nullptr;
    EXPECT_FALSE(record.SetPropValue(4052, AsPut(pv, kPropHandle)));
    ASSERT_TRUE(Get(4051));
    EXPECT_EQ(pv.intValue, 3);
    ASSERT_TRUE(Get(4052));
    EXPECT_EQ(std::string(static_cast<const char*>(pv.handleValue), 3), "abc");
    ASSERT_TRUE(Get(4053));
    EXPECT_EQ(Text(), u"");  // bytes, not a text

    EXPECT_TRUE(PutString(4053, u"note"));
    ASSERT_TRUE(Get(4053));
    EXPECT_EQ(Text(), u"note");
    ASSERT_TRUE(Get(4051));
    EXPECT_EQ(pv.intValue, 10);
}

class DrDbTableRecordDisplayName : public LangTableFixture {};

TEST_F(DrDbTableRecordDisplayName, StandardRecordsShowUiTexts) {
    AddText(u"PROP_CONTINUOUS", u"Continuous");
    AddText(u"PROP_BYLAYER", u"ByLayer");
    AddText(u"PROP_BYBLOCK", u"ByBlock");
    AddText(u"PROP_STANDARD", u"Standard");
    DrDrawing drawing;
    struct Case {
        int32_t type;
        uint32_t flags;
        const char16_t* shown;
    };
    const Case cases[] = {
        {kTableLinetype, 1, u"Continuous"}, {kTableLinetype, 3, u"ByLayer"},
        {kTableLinetype, 2, u"ByBlock"},    {kTableLinetype, 0x80, u"Dashed"},
        {kTableTextStyle, 0x80, u"Standard"}, {kTableTextStyle, 0, u"Dashed"},
        {kTableLayer, 0x81, u"Dashed"},
    };
    for (const Case& c : cases) {
        TestRecord r(&drawing, c.type);
        r.SetName(u"Dashed");
        r.SetFlags(c.flags);
        EXPECT_EQ(std::u16string(r.GetDisplayName()), c.shown) << c.type << " " << c.flags;
    }
}

}  // namespace
