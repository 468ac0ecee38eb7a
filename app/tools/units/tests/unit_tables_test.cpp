// The unit tables, the name registry and the conversion between units.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/CNumbers.h"
#include "tools/units/UnitConversion.h"
#include "tools/units/UnitTables.h"

namespace {

const UnitRecord& Record(int id) {
    int group = kUnitCategoryCount - 1;
    while (id < UnitCategoryStart[group]) --group;
    return UnitRecordTable(group)[static_cast<std::size_t>(id - UnitCategoryStart[group])];
}

TEST(UnitTables, GroupsMeetWithoutGapsAndNameTheirUnits) {
    const int counts[kUnitCategoryCount] = {9, 28, 5, 7, 10, 4, 11, 12, 8, 11, 4, 6, 3, 12, 14, 6};
    int next = 0;
    for (int g = 0; g < kUnitCategoryCount; ++g) {
        EXPECT_EQ(UnitCategoryStart[g], next) << "group " << g;
        EXPECT_EQ(UnitRecordTable(g).size(), static_cast<std::size_t>(counts[g])) << UnitCategoryNames[g];
        next += counts[g];
    }
    EXPECT_EQ(next, kUnitCount);
    EXPECT_TRUE(UnitRecordTable(-1).empty());
    EXPECT_TRUE(UnitRecordTable(16).empty());
    EXPECT_STREQ(UnitCategoryNames[0], "Distance");
    EXPECT_STREQ(UnitCategoryNames[15], "Volume_Dry");
    EXPECT_STREQ(Record(8).pluralName, "Yards");
    EXPECT_STREQ(Record(9).pluralName, "Litres/second");
    EXPECT_STREQ(Record(143).pluralName, "Teaspoons");
    EXPECT_STREQ(Record(144).pluralName, "Litres (Dry)");
    EXPECT_STREQ(Record(84).singularName, "") << "Torrs";
    EXPECT_STREQ(Record(53).pluralName, Record(126).pluralName);
    EXPECT_STRNE(Record(53).identifier, Record(126).identifier);
    EXPECT_STREQ(Record(29).abbreviation, "oz/min (UK)");
    EXPECT_STREQ(Record(30).abbreviation, "oz/sec (UK)");
    EXPECT_STREQ(Record(30).identifier, "unit_oz-hr_uk");
    EXPECT_STREQ(Record(12).abbreviation, "Cu ft/sec");
}

TEST(UnitTables, RegistryHoldsEveryKeyOnceWithItsOwnUnitId) {
    const UnitNameMap& registry = UnitNameRegistry();
    EXPECT_EQ(&registry, &UnitNameRegistry());
    ASSERT_EQ(registry.size(), 150u) << "identifiers are unique";
    for (int id = 0; id < kUnitCount; ++id)
        EXPECT_EQ(registry.at(std::string("Units::") + Record(id).identifier), id) << Record(id).identifier;
    EXPECT_EQ(registry.at("Units::unit_oz_hr_uk"), 28);
    EXPECT_EQ(registry.count("Units::unit_pa"), 0u) << "keys are case-sensitive";

    UnitNameMap copy = registry;
    AddUnitName(copy, 99, "Units::unit_ft");
    AddUnitName(copy, 150, "Units::unit_new");
    EXPECT_EQ(copy.at("Units::unit_ft"), 1) << "a present key keeps its UnitId";
    EXPECT_EQ(copy.at("Units::unit_new"), 150);
}

TEST(UnitTables, FactorTextsAgreeWithTheFactorsToTheirDigits) {
    for (int id = 0; id < kUnitCount; ++id) {
        const std::string text = Record(id).factorText;
        const double factor = UnitFactorTable[id];
        // The place of the text's last digit: its decimals, moved by an exponent.
        const std::size_t e = text.find_first_of("eE");
        const std::string mantissa = text.substr(0, e);
        const std::size_t point = mantissa.find('.');
        int place = point == std::string::npos ? 0 : -static_cast<int>(mantissa.size() - point - 1);
        if (e != std::string::npos) place += std::atoi(text.c_str() + e + 1);
        const double halfUnit = 0.5 * std::pow(10.0, place) * (1 + 1e-6);
        EXPECT_LE(std::fabs(CStrToD(text.c_str(), nullptr) - factor), halfUnit) << id << " " << text;
    }
    for (int g = 0; g < kUnitCategoryCount; ++g) {
        EXPECT_EQ(UnitFactorTable[UnitCategoryStart[g]], 1.0) << "base of group " << g;
        EXPECT_STREQ(Record(UnitCategoryStart[g]).factorText, "1");
    }
}

TEST(UnitTables, MendedFactorsFollowTheUnitsTheyName) {
    const struct {
        int id;
        double factor;
        const char* text;
    } mended[] = {{41, 8.427774678e-07, "0.000000843"},
                  {104, 9.842065276e-07, "0.000000984"},
                  {87, 3.412141633, "3.412141633"},
                  {88, 0.05686902722, "0.05686903"},
                  {89, 0.0009478171203, "0.000947817"},
                  {90, 0.2388458966, "0.238845897"},
                  {111, 0.01, "0.01"}};
    for (const auto& m : mended) {
        EXPECT_EQ(UnitFactorTable[m.id], m.factor) << m.id;
        EXPECT_STREQ(Record(m.id).factorText, m.text) << m.id;
    }
}

TEST(UnitConversion, ConvertsWithinGroupsAndAnswersTheErrorValues) {
    const struct {
        double value;
        int from, to;
        double expected;
    } cases[] = {
        {1, 0, 1, 3.280839895},
        {1, 0, 4, 1.057023411e-16},
        {100, 115, 116, 212},
        {212, 116, 115, 100.00007777777778},
        {32, 116, 117, 273.15007777777777},
        {0, 115, 117, 273.15},
        {273.15, 117, 115, 0},
        {273.15, 117, 116, 32},
        {5, 117, 117, 5},
        {-40, 115, 115, -40},
        {1, 0, 9, -1},
        {1, 144, 130, -1},
        {1, 130, 144, -1},
        {1, -1, 0, -2},
        {1, 0, 150, -2},
        {1, 150, 0, -2},
        {1, 0, -5, -2},
        {-1, 0, 0, -1},
        {1, 37, 41, 8.427774678e-07},
        {1, 94, 104, 9.842065276e-07},
        {1, 86, 87, 3.412141633},
        {1, 86, 90, 0.2388458966},
        {1, 109, 111, 0.01},
        {1, 115, 9, -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ConvertUnitValue(c.value, c.from, c.to), c.expected)
            << c.value << " " << c.from << "->" << c.to;
    EXPECT_EQ(ConvertUnitValue(212, 116, 115), 100.00007777777778) << "17.7777 is subtracted after the division";
    EXPECT_EQ(ConvertUnitValue(32, 116, 117), 273.15007777777777);
    EXPECT_NEAR(ConvertUnitValue(12, 3, 1), 1, 1e-12);
    static_assert(273.15 - 17.7777 == kFahrenheitToKelvinOffset);
}

TEST(UnitConversion, EveryUnitComesBackFromEveryOtherOfItsGroup) {
    for (int g = 0; g < kUnitCategoryCount; ++g) {
        if (UnitCategoryStart[g] == kCelsius) continue;
        const int end = g + 1 < kUnitCategoryCount ? UnitCategoryStart[g + 1] : kUnitCount;
        for (int a = UnitCategoryStart[g]; a < end; ++a)
            for (int b = UnitCategoryStart[g]; b < end; ++b)
                EXPECT_NEAR(ConvertUnitValue(ConvertUnitValue(7.25, a, b), b, a), 7.25, 7.25e-12) << a << "->" << b;
    }
}

TEST(UnitConversion, LooksIdentifiersUpByteForByte) {
    const std::pair<const char*, int> cases[] = {{"unit_ft", 1},        {"unit_C", 115},       {"unit_qt_dry", 149},
                                                 {"unit_oz-hr_uk", 30}, {"unit_oz_hr_uk", 28}, {"", 0},
                                                 {"Units::unit_ft", 0}, {"unit_FT", 0},        {" unit_ft", 0}};
    for (auto [identifier, id] : cases) EXPECT_EQ(LookupUnitId(identifier), id) << '"' << identifier << '"';
    EXPECT_EQ(LookupUnitId(std::string_view("unit_ft\0x", 9)), 0) << "nothing is cut at a NUL";
}

}  // namespace
