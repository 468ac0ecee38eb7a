#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/tables/DrTableType.h"
#include "database/tests/StyleTestSupport.h"

namespace {

constexpr int32_t kVersionWritten = 157;

class PntStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawing.Settings().pointDisplayMode = 34;
        drawing.Settings().pointSize = 2.0;
        NewRecord(drawing, kTableTextStyle, u"Plain");
        standardText = new DrDbTextStyle(&drawing);
        standardText->SetHeight(3.5);
        standardText->SetWidthFactor(0.8);
        JoinTable(drawing, kTableTextStyle, standardText, u"Standard", 0x80);
        block = NewRecord(drawing, kTableBlock, u"Marker");
    }

    DrDrawing drawing;
    DrDbPntStyleTable& table = *drawing.GetPntStyleTable();
    DrDbTextStyle* standardText = nullptr;
    DrDbTableRecord* block = nullptr;
};

TEST_F(PntStyleTest, StandardComesFirstAndTakesTheStandardTextStyle) {
    EXPECT_EQ(table.AddSimple(u"A", 1, 1.0), nullptr);  // the standard record must exist
    DrDbPntStyle* standard = table.CreateStandard();
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->IsStandard());
    EXPECT_TRUE(standard->IsCurrent());
    EXPECT_EQ(standard->GetTextStyle(), standardText);
    EXPECT_DOUBLE_EQ(standard->GetTextHeight(), 3.5);
    EXPECT_DOUBLE_EQ(standard->GetWidthFactor(), 0.8);
    EXPECT_EQ(standard->GetKind(), 34);
    EXPECT_DOUBLE_EQ(standard->GetSize(), 2.0);
    EXPECT_EQ(standard->GetBlock(), nullptr);
    EXPECT_EQ(standard->GetFlags() & DrDbPntStyle::kFlagHasTextStyle, DrDbPntStyle::kFlagHasTextStyle);
    EXPECT_EQ(table.CreateStandard(), nullptr);
}

TEST_F(PntStyleTest, DefaultNamesSizesAndRanges) {
    DrPropValue pv;
    table.CreateStandard();
    table.AddSimple(u"Style1", 2, 1.0);
    table.AddSimple(u"Style3", 2, 1.0);
    DrDbPntStyle* s = table.AddSimple(nullptr, 5, 0.0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::u16string(s->GetName()), u"Style2");
    EXPECT_DOUBLE_EQ(s->GetSize(), -1.0);
    EXPECT_EQ(s->GetKind(), 5);
    EXPECT_EQ(table.AddSimple(u"style1", 2, 1.0), nullptr);
    s->SetSize(0.0);
    EXPECT_DOUBLE_EQ(s->GetSize(), -1.0);

    struct Case {
        int id;
        double value;
        double stored;
    };
    for (const Case& c : {Case{4270, 0.05, 1.0}, Case{4270, 10.0, 10.0}, Case{4270, 10.5, 10.0},
                          Case{4269, -1.0, 2.5}, Case{4267, -0.1, 1.0}, Case{4267, 0.0, 0.0},
                          Case{4272, 0.0, -1.0}}) {
        pv.doubleValue = c.value;
        EXPECT_TRUE(s->SetPropValue(c.id, AsPut(pv, kPropDouble))) << c.id;
        pv.Clear();
        ASSERT_TRUE(s->GetPropValue(c.id, pv));
        EXPECT_DOUBLE_EQ(pv.doubleValue, c.stored) << c.id << " " << c.value;
    }
    EXPECT_FALSE(s->SetPropValue(4275, AsPut(pv, kPropInt)));
    EXPECT_FALSE(s->SetPropValue(4265, AsPut(pv, kPropBool)));
}

TEST_F(PntStyleTest, BlockAndTextStyleProperties) {
    DrPropValue pv;
    table.CreateStandard();
    DrDbPntStyle* s = table.AddSimple(u"A", 1, 1.0);
    ASSERT_TRUE(s->GetPropValue(4266, pv));
    EXPECT_EQ(pv.stringValue[0], 0);
    EXPECT_EQ(pv.handleValue, nullptr);

    pv.SetString(u"marker");
    ASSERT_TRUE(s->SetPropValue(4266, AsPut(pv, kPropString)));
    EXPECT_EQ(s->GetBlock(), block);
    EXPECT_EQ(s->GetBlockId(), block->m_id);
    EXPECT_TRUE(s->GetFlags() & DrDbPntStyle::kFlagHasBlock);
    pv.SetString(u"Nothing");
    EXPECT_FALSE(s->SetPropValue(4266, AsPut(pv, kPropString)));
    EXPECT_EQ(s->GetBlock(), block);
    pv.handleValue = standardText;  // a text style is no block
    EXPECT_FALSE(s->SetPropValue(4266, AsPut(pv, kPropHandle)));
    pv.handleValue = nullptr;
    ASSERT_TRUE(s->SetPropValue(4266, AsPut(pv, kPropHandle)));
    EXPECT_EQ(s->GetBlock(), nullptr);
    EXPECT_FALSE(s->GetFlags() & DrDbPntStyle::kFlagHasBlock);

    pv.SetString(u"");
    ASSERT_TRUE(s->SetPropValue(4268, AsPut(pv, kPropString)));
    EXPECT_EQ(s->GetTextStyle(), nullptr);
    EXPECT_EQ(s->GetTextStyleId(), 0u);
    pv.handleValue = standardText;
    ASSERT_TRUE(s->SetPropValue(4268, AsPut(pv, kPropHandle)));
    ASSERT_TRUE(s->GetPropValue(4268, pv));
    EXPECT_EQ(std::u16string(pv.stringValue), u"Standard");

    pv.boolValue = true;
    ASSERT_TRUE(s->SetPropValue(4274, AsPut(pv, kPropBool)));
    EXPECT_TRUE(s->IsFixed());
    EXPECT_FALSE(s->IsSnap());
}

TEST_F(PntStyleTest, RecordBytesWithAndWithoutReferences) {
    table.CreateStandard();
    DrDbPntStyle* plain = table.AddStyle(u"Plain", nullptr, 1.0, nullptr, 2.5, 1.0);
    plain->SetKind(-3);
    plain->SetSize(0.75);
    std::vector<uint8_t> bytes = RecordBytes(*plain);
    Bytes expected;
    expected.v = BaseBytes(*plain);
    ASSERT_EQ(bytes.size(), expected.v.size() + 10);  // int16 + double
    expected.I16(-3).F64(0.75);
    EXPECT_EQ(bytes, expected.v);

    DrDbPntStyle* full = table.AddStyle(u"Full", block, 2.0, standardText, 1.5, 0.5);
    full->SetKind(7);
    full->SetSize(-0.5);
    bytes = RecordBytes(*full);
    expected.v = BaseBytes(*full);
    expected.U64(block->m_id).F64(2.0).U64(standardText->m_id).F64(1.5).F64(0.5).I16(7).F64(-0.5);
    EXPECT_EQ(bytes, expected.v);

    // Read back: ids first, references after ResolveRefs.
    DrDbPntStyle* back = table.AddEmpty();
    CWvStream in;
    OpenForReading(in, bytes, kVersionWritten);
    ASSERT_TRUE(back->ReadFromStream(in));
    EXPECT_EQ(back->GetBlock(), nullptr);
    EXPECT_EQ(back->GetBlockId(), block->m_id);
    back->ResolveRefs();
    EXPECT_EQ(back->GetBlock(), block);
    EXPECT_EQ(back->GetTextStyle(), standardText);
    EXPECT_EQ(RecordBytes(*back), bytes);
    EXPECT_EQ(drawing.GetMaxIdRead(), full->m_id);

    // An id that no record has clears the reference and its bit.
    bytes[BaseBytes(*full).size()] ^= 0x40;
    CWvStream again;
    OpenForReading(again, bytes, kVersionWritten);
    ASSERT_TRUE(back->ReadFromStream(again));
    back->ResolveRefs();
    EXPECT_EQ(back->GetBlock(), nullptr);
    EXPECT_EQ(back->GetBlockId(), 0u);
    EXPECT_FALSE(back->GetFlags() & DrDbPntStyle::kFlagHasBlock);
    EXPECT_EQ(back->GetTextStyle(), standardText);

    bytes.resize(bytes.size() - 1);
    CWvStream shortStream;
    OpenForReading(shortStream, bytes, kVersionWritten);
    EXPECT_FALSE(table.AddEmpty()->ReadFromStream(shortStream));
}

TEST_F(PntStyleTest, RenameDeleteAndPurge) {
    DrPropValue pv;
    DrDbPntStyle* standard = table.CreateStandard();
    DrDbPntStyle* a = table.AddSimple(u"A", 1, 1.0);
    DrDbPntStyle* b = table.AddSimple(u"B", 1, 1.0);
    EXPECT_FALSE(table.Rename(standard, u"Main"));
    EXPECT_FALSE(table.Rename(a, u"STANDARD"));
    EXPECT_FALSE(table.Rename(a, nullptr));
    EXPECT_TRUE(table.Rename(a, u""));
    EXPECT_TRUE(table.Rename(a, u"Survey"));
    pv.SetString(u"b");
    EXPECT_FALSE(a->SetPropValue(4002, AsPut(pv, kPropString)));

    ASSERT_TRUE(b->MakeCurrent());
    a->SetDeleted(true);
    b->SetDeleted(true);
    table.PurgeDeleted();
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetCurrentRecord(), standard);
    EXPECT_TRUE(table.Delete(standard));
    EXPECT_EQ(table.GetCurrentRecord(), nullptr);
}

TEST_F(PntStyleTest, ImportBringsBlockAndTextStyle) {
    DrDrawing source;
    DrDbPntStyleTable& sourceTable = *source.GetPntStyleTable();
    sourceTable.CreateStandard();
    DrDbTableRecord* tree = NewRecord(source, kTableBlock, u"Tree");
    DrDbTableRecord* label = NewRecord(source, kTableTextStyle, u"Label");
    DrDbPntStyle* from = sourceTable.AddStyle(u"Trees", tree, 3.0, label, 1.25, 0.7);
    from->SetKind(9);
    from->SetSnap(true);

    table.CreateStandard();
    // A drawing takes a block it already has by name (blocks are copied as a
    // whole, not by the styles that show them).
    DrDbTableRecord* treeHere = NewRecord(drawing, kTableBlock, u"Tree");
    DrDbPntStyle* imported = table.ImportStyle(from);
    ASSERT_NE(imported, nullptr);
    ASSERT_NE(imported->GetBlock(), nullptr);
    EXPECT_EQ(imported->GetBlock(), treeHere);
    EXPECT_EQ(imported->GetBlock()->GetDrawing(), &drawing);
    EXPECT_EQ(std::u16string(imported->GetBlock()->GetName()), u"Tree");
    EXPECT_EQ(std::u16string(imported->GetTextStyle()->GetName()), u"Label");
    EXPECT_DOUBLE_EQ(imported->GetBlockScale(), 3.0);
    EXPECT_DOUBLE_EQ(imported->GetWidthFactor(), 0.7);
    EXPECT_EQ(imported->GetKind(), 9);
    EXPECT_TRUE(imported->IsSnap());
    EXPECT_EQ(table.ImportStyle(from), imported);
}

}  // namespace
