#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/RecordCompare.h"
#include "database/tests/DatabaseTestSupport.h"

namespace {

class DrDbSymbolTableTest : public ::testing::Test {
protected:
    TestRecord* Add(const char16_t* name, int32_t status = 0) {
        auto* r = new TestRecord(&drawing);
        r->SetName(name);
        r->SetStatus(status);
        r->SetId(drawing.NewId());
        table.Add(r);
        return r;
    }

    std::vector<std::u16string> SortedNames() const {
        std::vector<std::u16string> names;
        for (int64_t i = 0; i < table.GetSortedCount(); ++i) names.emplace_back(table.GetSorted(i)->GetName());
        return names;
    }

    std::vector<std::u16string> ListNames() const {
        std::vector<std::u16string> names;
        for (DrDbTableRecord* r = table.GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            names.emplace_back(r->GetName());
        return names;
    }

    DrDrawing drawing;
    DrDbSymbolTable table{&drawing, 1};
};

using Names = std::vector<std::u16string>;

TEST_F(DrDbSymbolTableTest, SortedIndexByStatusThenName) {
    Add(u"b", 10);
    Add(u"A", 20);
    Add(u"c", 20);
    table.BuildSortedIndex();
    EXPECT_EQ(SortedNames(), (Names{u"A", u"c", u"b"}));
    EXPECT_EQ(ListNames(), (Names{u"b", u"A", u"c"}));  // the list itself keeps its order
    EXPECT_EQ(table.GetSorted(3), nullptr);
    EXPECT_EQ(table.GetSorted(-1), nullptr);

    // Status compares unsigned: a negative status counts as the largest.
    Add(u"neg", -1);
    Add(u"a2", 20);
    table.BuildSortedIndex();
    EXPECT_EQ(SortedNames(), (Names{u"neg", u"A", u"a2", u"c", u"b"}));

    DrDbTableRecord* array[3];
    ASSERT_EQ(table.FillSortedArray(array, 3), 3u);  // the first three records, sorted
    EXPECT_EQ(std::u16string(array[0]->GetName()), u"A");
    EXPECT_EQ(std::u16string(array[2]->GetName()), u"b");
}

TEST_F(DrDbSymbolTableTest, EmptyTableHasNoIndex) {
    Add(u"x");
    table.BuildSortedIndex();
    EXPECT_EQ(table.GetSortedCount(), 1);
    table.RemoveAll();
    table.BuildSortedIndex();
    EXPECT_EQ(table.GetSortedCount(), 0);
    EXPECT_EQ(table.GetSorted(0), nullptr);
}

TEST_F(DrDbSymbolTableTest, SortByStatusIsSignedAndStable) {
    Add(u"p", 20);
    Add(u"q", -5);
    Add(u"r", 20);
    Add(u"s", 0);
    table.SortByStatus();
    EXPECT_EQ(ListNames(), (Names{u"q", u"s", u"p", u"r"}));
}

TEST_F(DrDbSymbolTableTest, FindsByNameIgnoringCaseAndBySerial) {
    TestRecord* first = Add(u"Walls");
    Add(u"WALLS");
    TestRecord* umlaut = Add(u"\u00c4u\u00dfen");
    EXPECT_EQ(table.FindByName(u"wAlLs"), first);
    EXPECT_EQ(table.FindByName(u"\u00e4U\u00dfEN"), umlaut);
    EXPECT_EQ(table.FindByName(u"Wall"), nullptr);
    EXPECT_EQ(table.FindBySerial(umlaut->GetSerial()), umlaut);
    EXPECT_EQ(table.FindBySerial(-1), nullptr);
    EXPECT_EQ(table.FindById(first->m_id), first);
}

TEST_F(DrDbSymbolTableTest, RemoveCurrentFirst) {
    TestRecord* a = Add(u"a");
    TestRecord* b = Add(u"b");
    table.SetCurrentRecord(b);
    table.BuildSortedIndex();
    EXPECT_TRUE(table.RemoveCurrentFirst(b));
    EXPECT_EQ(table.GetCurrentRecord(), a);
    EXPECT_EQ(SortedNames(), (Names{u"a"}));  // the index never keeps a freed record

    TestRecord* c = Add(u"c");
    EXPECT_TRUE(table.RemoveCurrentFirst(c));  // not current: the current record stays
    EXPECT_EQ(table.GetCurrentRecord(), a);

    TestRecord outsider(&drawing);
    EXPECT_FALSE(table.RemoveCurrentFirst(&outsider));
    EXPECT_FALSE(table.RemoveCurrentFirst(nullptr));

    EXPECT_TRUE(table.RemoveCurrentFirst(a));
    EXPECT_EQ(table.GetCurrentRecord(), nullptr);
    EXPECT_TRUE(table.IsEmpty());
}

TEST_F(DrDbSymbolTableTest, RenumberUnmarked) {
    TestRecord* a = Add(u"a");
    TestRecord* b = Add(u"b");
    TestRecord* c = Add(u"c");
    table.RenumberUnmarked();  // no marker: nothing changes
    EXPECT_EQ(a->m_id, 1u);
    EXPECT_EQ(c->m_id, 3u);

    b->SetUserInt(4, DrDbTableRecord::kKeepIdMarker);
    table.RenumberUnmarked();
    EXPECT_EQ(a->m_id, 4u);
    EXPECT_EQ(b->m_id, 2u);
    EXPECT_EQ(b->GetUserInt(4), 0);
    EXPECT_EQ(c->m_id, 5u);
}

TEST_F(DrDbSymbolTableTest, ClearUserValuesOfEveryRecord) {
    TestRecord* a = Add(u"a");
    TestRecord* b = Add(u"b");
    a->SetUserInt(0, 5);
    a->SetBlobText(u"x");
    b->SetUserDouble(3, 1.5);
    table.ClearUserValues();
    EXPECT_EQ(a->GetUserInt(0), 0);
    EXPECT_EQ(a->GetBlobSize(), 0);
    EXPECT_EQ(a->GetFlags(), 0u);
    EXPECT_EQ(b->GetUserDouble(3), 0.0);
}

TEST(RecordCompare, NamesIgnoreCaseAcrossScripts) {
    EXPECT_EQ(CompareNamesNoCase(u"abc", u"ABC"), 0);
    EXPECT_LT(CompareNamesNoCase(u"abc", u"abd"), 0);
    EXPECT_GT(CompareNamesNoCase(u"abc", u"ab"), 0);
    EXPECT_EQ(CompareNamesNoCase(u"\u0141\u00f3d\u017a", u"\u0142\u00d3D\u0179"), 0);
    EXPECT_EQ(CompareNamesNoCase(u"\u0394\u0416", u"\u03b4\u0436"), 0);
    EXPECT_EQ(CompareNamesNoCase(nullptr, u""), 0);
}

}  // namespace
