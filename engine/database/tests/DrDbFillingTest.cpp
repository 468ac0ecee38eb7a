// Fillings: record bytes, older files, damaged family counts, names and the
// table.
#include <gtest/gtest.h>

#include "StyleTablesSupport.h"
#include "database/styles/DrDbFilling.h"
#include "database/props/DrPropValue.h"
#include "database/tables/RecordCompare.h"
#include "database/tests/DatabaseTestSupport.h"

namespace {

class FillingTest : public LangTableFixture {
protected:
    DrDrawing d;
};

// Supplies the common front part of a record so that the tests spell out just the bytes of the
// filling itself. Older versions have a shorter front part, which is written by hand; the current
// one comes from a plain TestRecord with the same id and name.
std::vector<uint8_t> BaseBytes(DrDrawing& d, uint64_t id, const char16_t* name, int32_t version = 157) {
    if (version < DrDbTableRecord::kVersionUserValues) {  // id, name, description, flags
        Bytes b;
        b.U64(id).Str(name).Str(u"").I32(0);
        return b.v;
    }
    TestRecord base(&d);
    base.SetId(id);
    base.SetName(name);
    return WriteToMemory([&](CWvStream& s) { base.WriteBase(s); });
}

// One line family is a switch byte and six doubles, 49 bytes, plus two more doubles, 65 bytes,
// when extra is set. Changes b in place and returns it, so calls can be chained.
Bytes& Family(Bytes& b, uint8_t on, double dist, double angle, double gap, double start, double end, bool extra) {
    b.U8(on).F64(dist).F64(angle).F64(gap).F64(0).F64(start).F64(end);
    if (extra) b.F64(0).F64(0);
    return b;
}

// Both families are written even when one is off: family 0 appears with its default distance of
// 0.05, family 1 with the values set here.
TEST_F(FillingTest, BytesByteForByteAndBack) {
    DrDbFilling* f = d.GetFillingTable()->AddFilling(u"Steel", DrDbFilling::kKindApi);
    // SetLine takes no family index and works on the selected one. The selection is static and
    // shared by all fillings, so it is put back to 0 below; otherwise later code would change
    // family 1.
    ASSERT_TRUE(DrDbFilling::SelectLine(1));
    f->SetLine(0.2, 0.5, 0.1, 0.3, 0.4);
    f->SetEnabled(1, true);
    f->SetRelativeAngle(false);
    DrDbFilling::SelectLine(0);
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { f->WriteToStream(s); });
    Bytes want;
    want.v = BaseBytes(d, f->m_id, u"Steel");
    want.I32(101).U8(2);
    Family(want, 0, 0.05, 0, 0, 0, 0, true);
    Family(want, 1, 0.2, 0.5, 0.1, 0.3, 0.4, true);
    // After the families come the relative-angle byte, 0 because it was switched off, and two
    // doubles.
    want.U8(0).F64(0).F64(0);
    EXPECT_EQ(bytes, want.v);

    CWvStream in;
    OpenForReading(in, bytes, 157);
    DrDbFilling back(&d, 0);
    ASSERT_TRUE(back.ReadFromStream(in));
    EXPECT_EQ(back.GetKind(), 101);
    EXPECT_TRUE(back.GetEnabled(1));
    EXPECT_FALSE(back.GetEnabled(0));
    EXPECT_EQ(back.GetDistance(1), 0.2);
    EXPECT_EQ(back.GetAngle(1), 0.5);
    EXPECT_EQ(back.GetBorderGap(1), 0.1);
    EXPECT_EQ(back.GetStartOffset(1), 0.3);
    EXPECT_EQ(back.GetEndOffset(1), 0.4);
    EXPECT_EQ(back.GetRelativeAngle(), 0);
    EXPECT_EQ(d.GetMaxIdRead(), f->m_id);
}

// Each case builds the bytes its version would hold and says whether the read succeeds. Family
// data depends on the kind before version 153, and the extra doubles with the closing fields are
// present from version 27.
TEST_F(FillingTest, OlderFilesAndFamilyCounts) {
    struct Case {
        const char* what;
        int32_t version, kind;
        int count;  // -2: no family data at all
        bool extra;
        bool ok;
        double distance0;
    } cases[] = {
        {"kind 0 before 153 has its kind only", 140, 0, -2, true, true, 0.05},
        {"kind 101 before 153 has lines", 140, 101, 2, true, true, 0.7},
        {"before 27 no extra fields", 20, 101, 2, false, true, 0.7},
        {"one family", 157, 0, 1, true, true, 0.7},
        {"count 3 refused", 157, 0, 3, true, false, 0.05},
        {"count -1 refused", 157, 0, -1, true, false, 0.05},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.v = BaseBytes(d, 9, u"F", c.version);
        b.I32(c.kind);
        if (c.count != -2) {
            // The count is a signed byte, so -1 is stored as 0xFF and must be refused as negative
            // instead of being taken for 255 families.
            b.U8(uint8_t(int8_t(c.count)));
            // With a count of 3 all three families really are present, so the refusal comes from
            // the count and not from missing data. The distance stays at 0.05, which shows that no
            // family was taken over.
            for (int i = 0; i < std::max(c.count, 0); ++i) Family(b, 1, 0.7, 0.1, 0, 0, 0, c.extra);
            if (c.extra) b.U8(0).F64(0).F64(0);
        }
        CWvStream in;
        OpenForReading(in, b.v, c.version);
        DrDbFilling back(&d, 55);
        EXPECT_EQ(back.ReadFromStream(in), c.ok) << c.what;
        EXPECT_EQ(back.GetDistance(0), c.distance0) << c.what;
        if (c.ok) {
            // Equal counts show that the reader used up the whole record. A leftover or an extra
            // byte would put the next record in a file out of step.
            EXPECT_EQ(in.GetByteCount(), b.v.size()) << c.what;
            // The relative angle defaults to 1 and becomes 0 only where the closing fields were in
            // the file.
            EXPECT_EQ(back.GetRelativeAngle(), c.extra && c.count > 0 ? 0 : 1) << c.what;
        }
    }
}

TEST_F(FillingTest, NamesPropertiesAndTable) {
    DrPropValue pv;
    DrDbFilling* first = d.GetFillingTable()->AddDefaultFilling();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::u16string(first->GetName()), u"First");
    EXPECT_EQ(first->GetKind(), 0);
    EXPECT_EQ(d.GetFillingTable()->GetCurrentRecord(), first);

    d.GetFillingTable()->AddFilling(u"HatchStyle1", 101);
    d.GetFillingTable()->AddFilling(u"hatchstyle2", 101);
    // An empty name asks for the next free number. The comparison ignores case, so "hatchstyle2"
    // occupies 2 and the result is HatchStyle3.
    DrDbFilling* third = d.GetFillingTable()->AddFilling(u"", 101);
    EXPECT_TRUE(NamesEqualNoCase(third->GetName(), u"HatchStyle3"));
    EXPECT_EQ(d.GetFillingTable()->AddFilling(u"HATCHSTYLE1", 101), nullptr);

    pv.SetString(u"Renamed");
    // The name can be read as property 4002 but not set through it. Renaming goes through the
    // table, which can check for duplicates.
    EXPECT_FALSE(third->SetPropValue(4002, AsPut(pv, kPropString)));
    EXPECT_TRUE(NamesEqualNoCase(third->GetName(), u"HatchStyle3"));
    EXPECT_FALSE(third->SetPropValue(4100, AsPut(pv, kPropInt)));
    EXPECT_FALSE(third->GetPropValue(4100, pv));
    EXPECT_TRUE(third->GetPropValue(4002, pv));
    // Even the filling's own name in another case counts as taken, while an empty name is
    // accepted.
    EXPECT_FALSE(d.GetFillingTable()->RenameFilling(third, u"hatchstyle3"));
    EXPECT_FALSE(d.GetFillingTable()->RenameFilling(third, nullptr));
    EXPECT_TRUE(d.GetFillingTable()->RenameFilling(third, u""));
    EXPECT_TRUE(d.GetFillingTable()->RenameFilling(third, u"Renamed"));
    EXPECT_EQ(std::u16string(third->GetName()), u"Renamed");

    EXPECT_FALSE(DrDbFilling::SelectLine(2));
    EXPECT_EQ(DrDbFilling::GetSelectedLine(), 0);
    // Family 7 does not exist, so the call falls back to the selected family, 0. SelectLine by
    // contrast refuses a bad index and keeps the selection.
    third->SetEnabled(7, true);  // the selected family
    EXPECT_TRUE(third->GetEnabled(0));
    third->ResetLines();
    EXPECT_FALSE(third->GetEnabled(0));

    // Imports copy the base part and kind, not the families.
    DrDrawing other;
    DrDbFilling* src = other.GetFillingTable()->AddFilling(u"Concrete", 101);
    src->SetEnabled(0, true);
    src->SetDescription(u"grey");
    DrDbFilling* got = d.GetFillingTable()->ImportFilling(*src);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetKind(), 101);
    EXPECT_EQ(std::u16string(got->GetDescription()), u"grey");
    EXPECT_FALSE(got->GetEnabled(0));
    // A name already present is answered with the existing filling, so importing twice makes no
    // duplicate.
    EXPECT_EQ(d.GetFillingTable()->ImportFilling(*src), got);
    EXPECT_TRUE(d.GetFillingTable()->RemoveCurrentFirst(first));
    // Removing the current filling moves the current mark to the first one left, so it does not
    // point at a removed record.
    EXPECT_EQ(d.GetFillingTable()->GetCurrentRecord(), d.GetFillingTable()->GetFirstRecord());
}

TEST_F(FillingTest, DefaultFillingTakesTheUiText) {
    // The text is added before the filling is made, since the name is taken at that moment;
    // without it the name is "First".
    AddText(u"FILL_DEFAULT", u"Erste");
    EXPECT_EQ(std::u16string(d.GetFillingTable()->AddDefaultFilling()->GetName()), u"Erste");
}

}  // namespace
