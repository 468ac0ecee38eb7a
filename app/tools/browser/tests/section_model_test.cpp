// The section model over the built-in catalogues: the stored property map
// against the one worked out from the column names, the mapped properties
// and the fill-forward slots of telling sections, and loads that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/browser/SectionModel.h"
#include "tools/browser/tests/property_columns.h"

namespace {

SectionModel Loaded(int standard, int family, int section) {
    SectionModel m;
    m.standardCode = standard;
    m.familyIndex = family;
    m.sectionIndex = section;
    m.LoadFamily();
    return m;
}

std::vector<std::string> Names(const SectionModel& m) {
    return {m.propertyNames.begin(), m.propertyNames.begin() + m.propertyCount};
}

TEST(PropertyColumnMap, EqualsTheMapWorkedOutFromTheColumnNames) {
    const struct { int standard, families; } catalogues[] = {{0, 14}, {1, 14}, {33, 21}, {36, 14}, {37, 14}};
    for (const auto& c : catalogues)
        for (int f = 0; f < c.families; ++f) {
            const std::vector<int> derived = property_columns::DerivedPropertyColumns(c.standard, f);
            const uint8_t* stored = PropertyColumnMap(c.standard, f);
            ASSERT_NE(stored, nullptr) << c.standard << "/" << f;
            for (int s = 0; s < kSectionPropertySymbolCount; ++s)
                EXPECT_EQ(stored[s], derived[static_cast<std::size_t>(s)])
                    << "standard " << c.standard << " family " << f << " symbol " << SectionPropertyName(s);
        }
    EXPECT_EQ(PropertyColumnMap(0, 14), nullptr);
    EXPECT_EQ(PropertyColumnMap(33, -1), nullptr);
    EXPECT_EQ(PropertyColumnMap(2, 0), nullptr);
}

TEST(SectionModel, AiscWListsItsPropertiesInSymbolOrderAndFillsTheSlotsForward) {
    const SectionModel m = Loaded(0, 0, 0);
    EXPECT_EQ(m.designations[0], "W44X335");
    EXPECT_EQ(m.familyCount, 14);
    EXPECT_EQ(m.sectionCount, 283);
    EXPECT_EQ(m.numericColumnCount, 38);
    ASSERT_EQ(m.propertyCount, 21);
    const std::vector<std::string> names = {"Mass", "d",   "bft", "bfb", "tft", "tfb", "tw",  "k", "k1", "Area", "Ixx",
                                            "rxx",  "Sxx", "Zxx", "Iyy", "ryy", "Syy", "Zyy", "J", "Cw", "Wno"};
    const std::vector<float> values = {335,  44,   15.9, 15.9, 1.77, 1.77, 1.03, 2.56, 1.75,   98.5, 31100,
                                       17.8, 1410, 1620, 1200, 3.49, 150,  236,  74.7, 535000, 168};
    EXPECT_EQ(Names(m), names);
    for (int i = 0; i < 21; ++i)
        EXPECT_FLOAT_EQ(m.propertyValues[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)])
            << names[static_cast<std::size_t>(i)];
    for (int s = kSymbolT1; s <= kSymbolTangle; ++s)
        EXPECT_FLOAT_EQ(m.symbolValues[s], 1.03f) << SectionPropertyName(s);
    EXPECT_EQ(m.propertyNames[21], "");
    EXPECT_EQ(m.propertyValues[21], 0.0f);
    ASSERT_EQ(m.tableNames.size(), 14u);
    EXPECT_EQ(m.tableNames[0], "W_Imp_0");

    const SectionModel metric = Loaded(36, 0, 0);
    EXPECT_EQ(metric.designations[0], "W1100X499");
    EXPECT_EQ(Names(metric), names);
    EXPECT_FLOAT_EQ(metric.propertyValues[0], 499);
    EXPECT_FLOAT_EQ(metric.propertyValues[1], 1120);
    EXPECT_FLOAT_EQ(metric.propertyValues[2], 404);
}

TEST(SectionModel, FamiliesWithoutAColumnReadTheSlotOfTheNearestSymbolBelow) {
    const SectionModel angles = Loaded(0, 10, 0);
    EXPECT_EQ(angles.designations[0], "2L12X12X1-3/8");
    EXPECT_EQ(angles.propertyCount, 18);
    const std::vector<std::string> names = Names(angles);
    EXPECT_EQ(std::count(names.begin(), names.end(), "bfb"), 0);
    EXPECT_FLOAT_EQ(angles.symbolValues[kSymbolBfb], 12);
    EXPECT_FLOAT_EQ(angles.symbolValues[kSymbolK], 1.38f);

    const SectionModel tubes = Loaded(33, 15, 0);
    EXPECT_EQ(tubes.designations[0], "HS305x305x16");
    ASSERT_EQ(tubes.propertyCount, 19);
    const std::vector<std::string> first = {"Mass", "Ht", "Bt", "OD", "ID"};
    EXPECT_EQ(std::vector<std::string>(tubes.propertyNames.begin(), tubes.propertyNames.begin() + 5), first);
    const float values[] = {139, 304.8f, 304.8f, 31.76f, 15.88f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(tubes.propertyValues[static_cast<std::size_t>(i)], values[i]);
    for (int s = kSymbolD; s <= kSymbolT2; ++s) EXPECT_FLOAT_EQ(tubes.symbolValues[s], 139) << SectionPropertyName(s);
    EXPECT_FLOAT_EQ(tubes.symbolValues[kSymbolH], 304.8f);
}

TEST(SectionModel, OnlyTheOlderEditionsListXpOfChannels) {
    for (int standard : {0, 1, 36, 37})
        for (int family : {4, 5}) {
            const std::vector<std::string> names = Names(Loaded(standard, family, 0));
            const auto ro = std::find(names.begin(), names.end(), "ro");
            ASSERT_NE(ro, names.end());
            const bool older = standard == 1 || standard == 37;
            EXPECT_EQ(ro + 1 != names.end() && ro[1] == "xp", older) << standard << "/" << family;
            EXPECT_EQ(std::count(names.begin(), names.end(), "xp"), older ? 1 : 0);
        }
}

TEST(SectionModel, SelectingTheLoadedSectionGivesWhatTheLoadGave) {
    SectionModel m = Loaded(33, 7, 3);
    const SectionModel load = m;
    m.sectionIndex = 9;
    m.SelectSection();
    EXPECT_NE(m.sectionValues, load.sectionValues);
    m.sectionIndex = 3;
    m.SelectSection();
    EXPECT_EQ(m.sectionValues, load.sectionValues);
    EXPECT_EQ(m.propertyNames, load.propertyNames);
    EXPECT_EQ(m.propertyValues, load.propertyValues);
    EXPECT_TRUE(std::equal(std::begin(m.symbolValues), std::end(m.symbolValues), std::begin(load.symbolValues)));
    EXPECT_EQ(m.expandedX, load.expandedX);
    EXPECT_EQ(m.expandedY, load.expandedY);
}

void ExpectSameLoad(const SectionModel& a, const SectionModel& b) {
    EXPECT_EQ(a.standardCode, b.standardCode);
    EXPECT_EQ(a.familyIndex, b.familyIndex);
    EXPECT_EQ(a.sectionIndex, b.sectionIndex);
    EXPECT_EQ(a.sectionCount, b.sectionCount);
    EXPECT_EQ(a.designations, b.designations);
    EXPECT_EQ(a.sectionValues, b.sectionValues);
    EXPECT_EQ(a.propertyNames, b.propertyNames);
    EXPECT_EQ(a.contourX, b.contourX);
    EXPECT_EQ(a.expandedY, b.expandedY);
}

TEST(SectionModel, IndexesOutsideTheCataloguesLeaveTheModelAsItWas) {
    const SectionModel before = Loaded(0, 6, 2);
    const struct {
        int standard, family, section;
    } refused[] = {{2, 0, 0}, {-1, 0, 0}, {0, 14, 0}, {33, -1, 0}, {33, 21, 0}, {0, 0, 283}, {36, 10, -1}};
    for (const auto& r : refused) {
        SectionModel m = before;
        m.standardCode = r.standard;
        m.familyIndex = r.family;
        m.sectionIndex = r.section;
        m.LoadFamily();
        ExpectSameLoad(m, before);
    }
    for (int section : {-1, 137, 1 << 30}) {
        SectionModel m = before;
        m.sectionIndex = section;
        m.SelectSection();
        ExpectSameLoad(m, before);
    }
    SectionModel fresh;
    fresh.sectionIndex = 0;
    fresh.SelectSection();  // nothing loaded yet
    EXPECT_EQ(fresh.propertyCount, 0);
    EXPECT_EQ(fresh.contourCount, 0);
}

}  // namespace
