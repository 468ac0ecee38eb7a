#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/props/Color.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/tables/DrTableType.h"
#include "database/tests/StyleTestSupport.h"

namespace {

constexpr int32_t kVersionWritten = 157;

class MlineStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        byBlock = NewRecord(drawing, kTableLinetype, u"ByBlock");
        byBlock->SetFlags(2);
        continuous = NewRecord(drawing, kTableLinetype, u"Continuous");
        continuous->SetFlags(1);
        dashed = NewRecord(drawing, kTableLinetype, u"Dashed");
    }

    DrDrawing drawing;
    DrDbMlineStyleTable& table = *drawing.GetMlineStyleTable();
    DrDbTableRecord* byBlock = nullptr;
    DrDbTableRecord* continuous = nullptr;
    DrDbTableRecord* dashed = nullptr;
};

TEST_F(MlineStyleTest, NewStyleHasTwoSortedLines) {
    DrDbMlineStyle* s = table.CreateStandardStyle();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsStandard());
    EXPECT_EQ(table.FindStandard(), s);
    EXPECT_EQ(table.GetCurrentRecord(), s);
    ASSERT_EQ(s->GetLineCount(), 2);
    EXPECT_DOUBLE_EQ(s->GetLineOffset(0), 1.0);
    EXPECT_DOUBLE_EQ(s->GetLineOffset(1), -1.0);
    EXPECT_DOUBLE_EQ(s->GetLowestOffset(), -1.0);
    EXPECT_DOUBLE_EQ(s->GetHighestOffset(), 1.0);
    EXPECT_EQ(s->GetLineColor(0), kColorByLayer);
    EXPECT_EQ(s->GetLineLinetype(1), continuous);
    EXPECT_FALSE(s->NeedsSorting());
    EXPECT_EQ(table.CreateStandardStyle(), nullptr);

    DrDbMlineStyle* named = table.AddStyle(nullptr);
    EXPECT_EQ(std::u16string(named->GetName()), u"Style1");
    EXPECT_FALSE(named->IsStandard());
}

TEST_F(MlineStyleTest, LinesAddDeleteAndSort) {
    DrPropValue pv;
    DrDbMlineStyle* s = table.AddStyle(u"A");
    EXPECT_FALSE(s->DelLine(0));  // never below two lines
    EXPECT_TRUE(s->AddLine(0.5, int32_t(0x0000FF), dashed));
    EXPECT_TRUE(s->NeedsSorting());
    EXPECT_EQ(s->SortLines(), 3);
    EXPECT_EQ(s->GetLineLinetype(1), dashed);
    EXPECT_TRUE(s->DelLine(1));
    EXPECT_EQ(s->GetLineCount(), 2);
    EXPECT_FALSE(s->DelLine(5));

    // The selected line's offset moves it to the front once sorted.
    pv.intValue = 1;
    ASSERT_TRUE(s->SetPropValue(4288, AsPut(pv, kPropInt)));
    pv.doubleValue = 5.0;
    ASSERT_TRUE(s->SetPropValue(4289, AsPut(pv, kPropDouble)));
    s->SortLines();
    EXPECT_DOUBLE_EQ(s->GetLineOffset(0), 5.0);
    EXPECT_DOUBLE_EQ(s->GetHighestOffset(), 5.0);
    EXPECT_DOUBLE_EQ(s->GetLowestOffset(), 1.0);

    // DelLine from 100 on restores the two default lines.
    for (int i = 0; i < 14; ++i) ASSERT_TRUE(s->AddLineLikeLast());
    EXPECT_FALSE(s->AddLine(2.0));
    EXPECT_FALSE(s->AddLineLikeLast());
    EXPECT_TRUE(s->DelLine(100));
    ASSERT_EQ(s->GetLineCount(), 2);
    EXPECT_DOUBLE_EQ(s->GetLineOffset(0), 1.0);
    EXPECT_DOUBLE_EQ(s->GetLineOffset(1), -1.0);
}

TEST_F(MlineStyleTest, SelectedLineProperties) {
    DrPropValue pv;
    DrDbMlineStyle* s = table.AddStyle(u"A");
    pv.intValue = 1;
    ASSERT_TRUE(s->SetPropValue(4288, AsPut(pv, kPropInt)));
    pv.intValue = 2;  // the line count names no line
    EXPECT_FALSE(s->SetPropValue(4288, AsPut(pv, kPropInt)));
    EXPECT_EQ(s->GetSelectedLine(), 0);

    pv.SetString(u"255, 0, 0");
    ASSERT_TRUE(s->SetPropValue(4291, AsPut(pv, kPropString)));
    EXPECT_EQ(s->GetLineColor(0), 0x0000FF);
    pv.Clear();
    ASSERT_TRUE(s->GetPropValue(4291, pv));
    EXPECT_EQ(std::u16string(pv.stringValue), u"255, 0, 0");

    pv.handleValue = dashed;
    ASSERT_TRUE(s->SetPropValue(4290, AsPut(pv, kPropHandle)));
    EXPECT_EQ(s->GetLineLinetype(0), dashed);
    pv.handleValue = s;  // not a linetype
    EXPECT_FALSE(s->SetPropValue(4290, AsPut(pv, kPropHandle)));

    pv.boolValue = true;
    ASSERT_TRUE(s->SetPropValue(4284, AsPut(pv, kPropBool)));
    EXPECT_EQ(s->GetFlags() & DrDbMlineStyle::kFlagStartArc, DrDbMlineStyle::kFlagStartArc);
    EXPECT_FALSE(s->SetPropValue(4281, AsPut(pv, kPropBool)));
    EXPECT_FALSE(s->SetPropValue(4287, AsPut(pv, kPropInt)));
    ASSERT_TRUE(s->GetPropValue(4287, pv));
    EXPECT_EQ(pv.intValue, 2);

    // Without lines the selected values are empty.
    s->ResetLines();
    EXPECT_DOUBLE_EQ(s->GetLineOffset(100), 0.0);
    EXPECT_EQ(s->GetLineColor(100), kColorByBlock);
    EXPECT_EQ(s->GetLineLinetype(100), nullptr);
    EXPECT_FALSE(s->SetLineOffset(100, 3.0));
}

TEST_F(MlineStyleTest, RecordBytesByteForByteAndBack) {
    DrDbMlineStyle* s = table.AddStyle(u"Wall");
    s->SetStyleColor(0x123456);
    s->SetStyleValue(0, 0.5);
    s->SetStyleValue(1, -2.0);
    s->SetLineLinetype(1, dashed);
    s->SetLineColor(0, 7);

    Bytes expected;
    expected.v = BaseBytes(*s);
    expected.I32(0x123456).F64(0.5).F64(-2.0).U8(2);
    expected.I32(7).U64(continuous->m_id).F64(1.0);
    expected.I32(kColorByLayer).U64(dashed->m_id).F64(-1.0);
    std::vector<uint8_t> bytes = RecordBytes(*s);
    EXPECT_EQ(bytes, expected.v);

    DrDbMlineStyle* back = table.AddBlankStyle();
    CWvStream in;
    OpenForReading(in, bytes, kVersionWritten);
    ASSERT_TRUE(back->ReadFromStream(in));
    EXPECT_EQ(RecordBytes(*back), bytes);
    EXPECT_DOUBLE_EQ(back->GetLowestOffset(), -1.0);
    EXPECT_EQ(drawing.GetMaxIdRead(), s->m_id);
}

// A style's own bytes with the given lines (colour, linetype id, offset).
std::vector<uint8_t> StyleBytes(DrDbMlineStyle& s, int count, uint64_t linetypeId) {
    Bytes b;
    b.v = BaseBytes(s);
    b.I32(0).F64(0).F64(0).U8(uint8_t(count));
    for (int i = 0; i < count; ++i) b.I32(1).U64(linetypeId).F64(double(i));
    return b.v;
}

TEST_F(MlineStyleTest, ReaderSortsAndRefusesDamage) {
    DrDbMlineStyle* s = table.AddStyle(u"Wall");
    struct Case {
        int count;
        uint64_t linetypeId;
        bool ok;
    };
    for (const Case& c : {Case{16, dashed->m_id, true}, Case{17, dashed->m_id, false},
                          Case{255, dashed->m_id, false}, Case{3, 0xBAD, false}, Case{3, 0, true}}) {
        std::vector<uint8_t> bytes = StyleBytes(*s, c.count, c.linetypeId);
        DrDbMlineStyle* back = table.AddBlankStyle();
        back->AddLine(9.0);
        CWvStream in;
        OpenForReading(in, bytes, kVersionWritten);
        EXPECT_EQ(back->ReadFromStream(in), c.ok) << c.count;
        if (c.ok) {
            EXPECT_EQ(back->GetLineCount(), c.count);
            EXPECT_DOUBLE_EQ(back->GetLineOffset(0), double(c.count - 1));  // sorted, highest first
        } else {
            // A refused record keeps what it had.
            EXPECT_EQ(back->GetLineCount(), 1);
            EXPECT_DOUBLE_EQ(back->GetLineOffset(0), 9.0);
        }
    }
    // Truncated lines fail the stream.
    std::vector<uint8_t> bytes = StyleBytes(*s, 4, dashed->m_id);
    bytes.resize(bytes.size() - 3);
    CWvStream in;
    OpenForReading(in, bytes, kVersionWritten);
    EXPECT_FALSE(table.AddBlankStyle()->ReadFromStream(in));
}

TEST_F(MlineStyleTest, BackupsRestoreTheStyle) {
    DrDbMlineStyle* s = table.AddStyle(u"Wall");
    table.SaveAllBackups(true);
    EXPECT_TRUE(s->HasBackup());
    s->AddLine(3.0);
    s->SortLines();
    s->SetName(u"Changed");
    table.RestoreAllBackups();
    EXPECT_FALSE(s->HasBackup());
    EXPECT_EQ(s->GetLineCount(), 2);
    EXPECT_DOUBLE_EQ(s->GetHighestOffset(), 1.0);
    EXPECT_EQ(std::u16string(s->GetName()), u"Wall");

    table.SaveAllBackups(true);
    table.SaveAllBackups(false);
    s->AddLine(3.0);
    table.RestoreAllBackups();
    EXPECT_EQ(s->GetLineCount(), 3);
}

TEST_F(MlineStyleTest, ImportMapsLinetypesToThisDrawing) {
    DrDrawing source;
    DrDbMlineStyleTable& sourceTable = *source.GetMlineStyleTable();
    NewRecord(source, kTableLinetype, u"Continuous")->SetFlags(1);
    DrDbTableRecord* hidden = NewRecord(source, kTableLinetype, u"Hidden");
    DrDbTableRecord* dashedThere = NewRecord(source, kTableLinetype, u"DASHED");
    DrDbMlineStyle* from = sourceTable.AddStyle(u"Road");
    from->AddLine(0.0, {}, hidden);
    from->SetLineLinetype(0, dashedThere);
    from->SortLines();
    from->SetJoints(true);

    DrDbMlineStyle* imported = table.ImportStyle(from);
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->GetLineCount(), 3);
    EXPECT_EQ(imported->GetLineLinetype(0), dashed);
    EXPECT_EQ(imported->GetLineLinetype(1)->GetDrawing(), &drawing);
    EXPECT_EQ(std::u16string(imported->GetLineLinetype(1)->GetName()), u"Hidden");
    EXPECT_EQ(imported->GetLineLinetype(2), continuous);
    EXPECT_EQ(imported->GetFlags() & DrDbMlineStyle::kFlagJoints, DrDbMlineStyle::kFlagJoints);
    EXPECT_EQ(table.ImportStyle(from), imported);

    EXPECT_FALSE(table.RenameStyle(imported, u"road"));
    EXPECT_TRUE(table.RenameStyle(imported, u"Road 2"));
    DrDbMlineStyle* standard = table.CreateStandardStyle();
    EXPECT_FALSE(table.RenameStyle(standard, u"Other"));
}

}  // namespace
