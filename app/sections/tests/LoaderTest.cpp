// LoadSectionCatalogue and its workers: what one load delivers, unknown
// standards and families, and reloading into a used record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sections/loader/SectionCatalogue.h"

namespace {

// Checks with EXPECT rather than ASSERT, so one differing field does not hide the others. The
// float rows compare exactly, without a tolerance. A field added to the record goes unchecked
// until it gets a line here.
void ExpectSameRecord(const SectionCatalogue& a, const SectionCatalogue& b) {
    EXPECT_EQ(a.familyCount, b.familyCount);
    EXPECT_EQ(a.shapeCount, b.shapeCount);
    EXPECT_EQ(a.columnCount, b.columnCount);
    EXPECT_EQ(a.textColumnCount, b.textColumnCount);
    EXPECT_EQ(a.tableName, b.tableName);
    EXPECT_EQ(a.columnName, b.columnName);
    EXPECT_EQ(a.textRows, b.textRows);
    EXPECT_EQ(a.valueRows, b.valueRows);
}

// Starts from a default-built record, so the result holds only what this one load wrote. The tests
// below use it as the reference for records that are reused.
SectionCatalogue Load(int standard, int family) {
    SectionCatalogue catalogue;
    LoadSectionCatalogue(standard, family, catalogue);
    return catalogue;
}

// A record filled with values no load produces.
SectionCatalogue UsedRecord() {
    SectionCatalogue catalogue;
    catalogue.familyCount = 99;
    catalogue.shapeCount = {1, 2, 3};
    catalogue.columnCount = {4};
    catalogue.textColumnCount = {5, 5};
    catalogue.tableName = {"old"};
    catalogue.columnName = std::vector<std::string>(40, "stale");
    // With 700 shapes a row, and 700 value rows of 45 numbers below, this exceeds the 639 shapes
    // and 41 columns expected further down. A loader that overwrote in place without shrinking
    // would leave a stale tail.
    catalogue.textRows = std::vector<std::vector<std::string>>(3, std::vector<std::string>(700, "stale"));
    catalogue.valueRows = std::vector<std::vector<float>>(700, std::vector<float>(45, 7.0f));
    return catalogue;
}

// The loops over all standards run through this list. A standard added here also needs its count
// in FamilyCountOf, which answers 14 for everything but the Canadian one.
const int kCodes[] = {kSectionStandardAisc15Us, kSectionStandardAisc141Us, kSectionStandardCisc,
                      kSectionStandardAisc15Metric, kSectionStandardAisc141Metric};

// Written out by hand, so the expected count does not come from the record being tested.
int FamilyCountOf(int standard) { return standard == kSectionStandardCisc ? 21 : 14; }

TEST(LoadSectionCatalogue, UnknownStandardLeavesTheRecordAsPassed) {
    for (int standard : {2, -1, 32, 34, 38, 1000}) {
        SCOPED_TRACE(standard);
        ExpectSameRecord(Load(standard, 0), SectionCatalogue{});
        // The empty record above shows that nothing is written for an unknown standard. This
        // filled one shows that nothing is cleared either, which an empty record could not reveal.
        SectionCatalogue used = UsedRecord();
        LoadSectionCatalogue(standard, 0, used);
        ExpectSameRecord(used, UsedRecord());
    }
}

TEST(LoadSectionCatalogue, AiscUsFamilyZero) {
    const SectionCatalogue catalogue = Load(kSectionStandardAisc15Us, 0);
    EXPECT_EQ(catalogue.familyCount, 14);
    ASSERT_EQ(catalogue.shapeCount.size(), 14u);
    // The counts and table names cover the whole standard and are indexed by family. Column names,
    // texts and values belong to the requested family alone.
    EXPECT_EQ(catalogue.shapeCount[0], 283);
    EXPECT_EQ(catalogue.columnCount[0], 41);
    EXPECT_EQ(catalogue.textColumnCount[0], 3);
    EXPECT_EQ(catalogue.tableName.front(), "W_Imp_0");
    EXPECT_EQ(catalogue.tableName.back(), "PIPE_Imp_13");

    // Fatal, because the next check reads the first four names through iterators.
    ASSERT_EQ(catalogue.columnName.size(), 41u);
    // The 3 text columns come first among the names, while the value rows begin with the first
    // number. Value j therefore belongs to name j + 3: row[0] is "W", and row[37] is the last
    // name, at index 40.
    EXPECT_EQ(std::vector<std::string>(catalogue.columnName.begin(), catalogue.columnName.begin() + 4),
              (std::vector<std::string>{"Std_IDImp", "AISC_IDImp", "T_F", "W"}));
    ASSERT_EQ(catalogue.textRows.size(), 3u);
    EXPECT_EQ(catalogue.textRows[0][0], "W44X335");
    // Texts are indexed by text column and then by shape, so this is the third text of the first
    // shape. The value rows go the other way, shape first.
    EXPECT_EQ(catalogue.textRows[2][0], "F");

    ASSERT_EQ(catalogue.valueRows.size(), 283u);
    const std::vector<float>& row = catalogue.valueRows[0];
    ASSERT_EQ(row.size(), 41u);
    EXPECT_EQ(row[0], 335.0f);
    EXPECT_NE(row[37], 0.0f);  // "WGi", the last value column
    // A row is as long as the full column count, although text columns carry no number: 41 - 3 =
    // 38 values fill 0 to 37, and 38 to 40 stay zero.
    EXPECT_EQ(row[38], 0.0f);
    EXPECT_EQ(row[39], 0.0f);
    EXPECT_EQ(row[40], 0.0f);
}

TEST(LoadSectionCatalogue, AiscFamiliesOfOtherEditionsAndUnits) {
    struct Case {
        int standard;
        int family;
        const char* table;
        size_t shapes;
        size_t columns;
    };
    // Column counts depend on edition and unit as well as family: HSS in 14.1 has 128 shapes in
    // both units, but 21 columns in US units and 19 in metric.
    const Case cases[] = {
        {kSectionStandardAisc15Metric, 10, "DblL_Mt_10", 639, 21},
        {kSectionStandardAisc141Us, 0, "W_Imp_0", 273, 37},
        {kSectionStandardAisc141Us, 12, "HSS_Imp_12", 128, 21},
        {kSectionStandardAisc141Metric, 12, "HSS_Mt_12", 128, 19},
        {kSectionStandardAisc141Metric, 13, "PIPE_Mt_13", 37, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.standard << " / " << c.family);
        const SectionCatalogue catalogue = Load(c.standard, c.family);
        EXPECT_EQ(catalogue.familyCount, 14);
        // Uses at() so that a table list that is too short throws instead of being read past its
        // end.
        EXPECT_EQ(catalogue.tableName.at(c.family), c.table);
        EXPECT_EQ(catalogue.columnName.size(), c.columns);
        ASSERT_EQ(catalogue.textRows.size(), 3u);
        EXPECT_EQ(catalogue.textRows[0].size(), c.shapes);
        ASSERT_EQ(catalogue.valueRows.size(), c.shapes);
        EXPECT_EQ(catalogue.valueRows[0].size(), c.columns);
    }
    const SectionCatalogue metric = Load(kSectionStandardAisc15Metric, 0);
    EXPECT_EQ(metric.columnName[0], "Std_IDMt");
    EXPECT_EQ(metric.columnName[1], "AISC_IDMt");
}

TEST(LoadSectionCatalogue, CanadianFamilyZero) {
    const SectionCatalogue catalogue = Load(kSectionStandardCisc, 0);
    EXPECT_EQ(catalogue.familyCount, 21);
    // The order matters as much as the names, since a family is requested by its position: 20 is
    // "HSS_A500_RND".
    const std::vector<std::string> tables = {"W",
                                             "S",
                                             "M",
                                             "HP",
                                             "WWF",
                                             "C",
                                             "MC",
                                             "L",
                                             "WT",
                                             "WWT",
                                             "DblL_SLBB",
                                             "DblL_LLBB",
                                             "DblL_ELBB",
                                             "WRF",
                                             "SLB",
                                             "HSS_G40_SQR",
                                             "HSS_G40_RECT",
                                             "HSS_G40_RND",
                                             "HSS_A500_SQR",
                                             "HSS_A500_RECT",
                                             "HSS_A500_RND"};
    EXPECT_EQ(catalogue.tableName, tables);
    EXPECT_EQ(catalogue.shapeCount, (std::vector<int32_t>{281, 28, 12, 11, 107, 32, 34, 139, 188, 41, 73,
                                                          73,  66, 15, 8,  62,  62, 67, 62,  62,  67}));
    EXPECT_EQ(catalogue.textColumnCount, std::vector<int32_t>(21, 2));

    ASSERT_EQ(catalogue.columnName.size(), 30u);
    EXPECT_EQ(catalogue.columnName.front(), "Dsg");
    EXPECT_EQ(catalogue.columnName.back(), "Wt_i");
    ASSERT_EQ(catalogue.textRows.size(), 2u);
    EXPECT_EQ(catalogue.textRows[0][0], "W1100x499");
    EXPECT_EQ(catalogue.textRows[1][0], "W44x335");

    ASSERT_EQ(catalogue.valueRows.size(), 281u);
    const std::vector<float>& row = catalogue.valueRows[0];
    ASSERT_EQ(row.size(), 30u);
    EXPECT_EQ(row[0], 1118.0f);
    EXPECT_EQ(row[1], 405.0f);
    EXPECT_EQ(row[2], 45.0f);
    // The f suffix is needed: 25.9 as a double differs from the nearest float, and the exact
    // comparison would fail.
    EXPECT_EQ(row[3], 25.9f);
    EXPECT_EQ(row[9], 499.0f);
    EXPECT_EQ(row[26], 44.0f);
    EXPECT_EQ(row[27], 335.0f);
    // Two text columns here, so 30 - 2 = 28 values fill 0 to 27 and the last two places are zero.
    EXPECT_EQ(row[28], 0.0f);
    EXPECT_EQ(row[29], 0.0f);
}

TEST(LoadSectionCatalogue, CanadianRoundA500Family) {
    const SectionCatalogue catalogue = Load(kSectionStandardCisc, 20);
    EXPECT_EQ(catalogue.shapeCount[20], 67);
    EXPECT_EQ(catalogue.columnCount[20], 27);
    EXPECT_EQ(catalogue.columnCount[20] - catalogue.textColumnCount[20], 25);
    ASSERT_EQ(catalogue.valueRows.size(), 67u);
    for (const std::vector<float>& row : catalogue.valueRows) {
        ASSERT_EQ(row.size(), 27u);
        EXPECT_EQ(row[25], 0.0f);
        EXPECT_EQ(row[26], 0.0f);
    }
    EXPECT_EQ(catalogue.textRows[0].back(), "HA48x3.2");
}

// Unlike an unknown standard, an unknown family still fills the counts and table names; only the
// family's own parts stay empty.
TEST(LoadSectionCatalogue, FamilyOutsideTheCatalogueGivesOnlyStandardWideParts) {
    // Family 14 of standard 36 is the first index past the AISC families.
    for (int standard : kCodes) {
        const int families = FamilyCountOf(standard);
        // Tries both sides of the valid range and far beyond it. The upper edge moves with the
        // standard: 14 and 15 for the AISC ones, 21 and 22 for the Canadian.
        for (int family : {-1, families, families + 1, -1000, 1 << 30}) {
            SCOPED_TRACE(testing::Message() << standard << " / " << family);
            const SectionCatalogue catalogue = Load(standard, family);
            const SectionCatalogue reference = Load(standard, 0);
            EXPECT_EQ(catalogue.familyCount, families);
            EXPECT_EQ(catalogue.shapeCount, reference.shapeCount);
            EXPECT_EQ(catalogue.columnCount, reference.columnCount);
            EXPECT_EQ(catalogue.textColumnCount, reference.textColumnCount);
            EXPECT_EQ(catalogue.tableName, reference.tableName);
            EXPECT_TRUE(catalogue.columnName.empty());
            EXPECT_TRUE(catalogue.textRows.empty());
            EXPECT_TRUE(catalogue.valueRows.empty());
        }
    }
}

TEST(LoadSectionCatalogue, EveryFamilyHasTheSizesOfItsCounts) {
    for (int standard : kCodes) {
        const SectionCatalogue reference = Load(standard, 0);
        // Fatal, because this count bounds the loop below; one that is too small would silently
        // skip families.
        ASSERT_EQ(reference.familyCount, FamilyCountOf(standard));
        for (int family = 0; family < reference.familyCount; ++family) {
            SCOPED_TRACE(testing::Message() << standard << " / " << family);
            const SectionCatalogue catalogue = Load(standard, family);
            EXPECT_EQ(catalogue.shapeCount, reference.shapeCount);
            EXPECT_EQ(catalogue.columnCount, reference.columnCount);
            EXPECT_EQ(catalogue.textColumnCount, reference.textColumnCount);
            EXPECT_EQ(catalogue.tableName, reference.tableName);
            // A negative count would turn into a huge size_t here and fail the size checks below.
            const size_t n = catalogue.shapeCount[family];
            const size_t c = catalogue.columnCount[family];
            const size_t t = catalogue.textColumnCount[family];
            EXPECT_EQ(catalogue.columnName.size(), c);
            ASSERT_EQ(catalogue.textRows.size(), t);
            for (const auto& texts : catalogue.textRows) {
                ASSERT_EQ(texts.size(), n);
                for (const std::string& text : texts) EXPECT_FALSE(text.empty());
            }
            ASSERT_EQ(catalogue.valueRows.size(), n);
            for (const auto& row : catalogue.valueRows) {
                ASSERT_EQ(row.size(), c);
                // With 41 columns, 3 of them text, this visits 38, 39 and 40.
                for (size_t j = c - t; j < c; ++j) EXPECT_EQ(row[j], 0.0f);
            }
            // Loading the same family again must give an equal record, so a result may not depend
            // on earlier loads.
            ExpectSameRecord(catalogue, Load(standard, family));
        }
    }
}

TEST(LoadSectionCatalogue, ReloadIntoAUsedRecordKeepsNothingOfTheEarlierLoad) {
    for (int standard : kCodes) {
        SCOPED_TRACE(standard);
        const int families = FamilyCountOf(standard);
        // Declared outside the family loop on purpose: each load has to replace what the previous
        // one left.
        SectionCatalogue reused = UsedRecord();
        // Each family follows one of another size, the first a record larger
        // than any family; last comes an index outside the catalogue.
        for (int family = 0; family < families; ++family) {
            LoadSectionCatalogue(standard, family, reused);
            ExpectSameRecord(reused, Load(standard, family));
        }
        // Fills the record with a valid family first, so that the load after it has names, texts
        // and values to empty.
        LoadSectionCatalogue(standard, 0, reused);
        LoadSectionCatalogue(standard, families, reused);
        ExpectSameRecord(reused, Load(standard, families));
    }
}

}  // namespace
