// The named-colour table and its reader by index.
#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <climits>
#include <cstring>
#include <map>
#include <regex>
#include <string>

#include "tools/NamedColourTable.h"

namespace {

unsigned ValueOf(int i) { return unsigned(std::stoul(NamedColourTable[2 * i + 1] + 1, nullptr, 16)); }

std::string TagOf(const std::string& name) {
    static const std::regex tag(R"( \(([^)]*)\)$)");
    std::smatch m;
    return std::regex_search(name, m, tag) ? m[1].str() : std::string();
}

std::string BaseOf(const std::string& name) {
    const std::string tag = TagOf(name);
    return tag.empty() ? name : name.substr(0, name.size() - tag.size() - 3);
}

bool IsSafe(unsigned v) {
    for (int shift : {0, 8, 16})
        if ((v >> shift & 0xFF) % 0x33 != 0) return false;
    return true;
}

bool IsHex3(unsigned v) {
    for (int shift : {0, 8, 16})
        if ((v >> shift & 0xF) != (v >> (shift + 4) & 0xF)) return false;
    return true;
}

TEST(NamedColours, ReaderGivesNameValueAndComponentsOfTheRemainder) {
    const struct {
        int index;
        int entry;
        const char* name;
        const char* value;
        int red, green, blue;
    } cases[] = {
        {0, 0, "black (Safe 16 SVG Hex3)", "#000000", 0, 0, 0},
        {1108, 1108, "white (Safe 16 SVG Hex3)", "#FFFFFF", 255, 255, 255},
        {67, 67, "indigo dye", "#0D4F8B", 13, 79, 139},
        {81, 81, "masters jacket", "#174038", 23, 64, 56},
        {1109, 0, "black (Safe 16 SVG Hex3)", "#000000", 0, 0, 0},
        {1115, 6, "blue2 (Hex3)", "#0000EE", 0, 0, 238},
        {740, 740, "orange", "#CC3232", 204, 50, 50},
        {1049, 1049, "orange", "#FF8000", 255, 128, 0},
        {-1, 1108, "white (Safe 16 SVG Hex3)", "#FFFFFF", 255, 255, 255},
        {-1109, 0, "black (Safe 16 SVG Hex3)", "#000000", 0, 0, 0},
        {INT_MIN, (INT_MIN % 1109 + 1109) % 1109, nullptr, nullptr, -1, -1, -1},
        {INT_MAX, INT_MAX % 1109, nullptr, nullptr, -1, -1, -1},
    };
    for (const auto& c : cases) {
        const NamedColour colour = NamedColourAt(c.index);
        EXPECT_EQ(colour.name, NamedColourTable[2 * c.entry]) << c.index;
        EXPECT_EQ(colour.value, NamedColourTable[2 * c.entry + 1]) << c.index;
        if (!c.name) continue;
        EXPECT_STREQ(colour.name, c.name) << c.index;
        EXPECT_STREQ(colour.value, c.value) << c.index;
        EXPECT_EQ(colour.red, c.red) << c.index;
        EXPECT_EQ(colour.green, c.green) << c.index;
        EXPECT_EQ(colour.blue, c.blue) << c.index;
    }
}

TEST(NamedColours, ValuesAscendAndOnlyTheTenListedPairsAreEqual) {
    const std::regex form("#[0-9A-F]{6}");
    std::vector<int> equalAt;
    for (int i = 0; i < kNamedColourCount; ++i) {
        ASSERT_TRUE(std::regex_match(NamedColourTable[2 * i + 1], form)) << i;
        if (i == 0) continue;
        ASSERT_GE(ValueOf(i), ValueOf(i - 1)) << i;
        if (ValueOf(i) == ValueOf(i - 1)) equalAt.push_back(i - 1);
    }
    EXPECT_EQ(equalAt, (std::vector<int>{49, 128, 193, 364, 386, 409, 448, 625, 819, 1018}));
    EXPECT_STREQ(NamedColourTable[2 * 49], "aqua (Safe 16 SVG Hex3)");
    EXPECT_STREQ(NamedColourTable[2 * 50], "cyan (Safe 16=aqua SVG Hex3)");
    EXPECT_STREQ(NamedColourTable[2 * 193], "mediterranean");
    EXPECT_STREQ(NamedColourTable[2 * 194 + 1], "#3E766D");
}

TEST(NamedColours, TagsFollowTheirRules) {
    std::map<std::string, int> counts;
    int svg = 0;
    for (int i = 0; i < kNamedColourCount; ++i) {
        const std::string name = NamedColourTable[2 * i];
        const std::string tag = TagOf(name);
        ++counts[tag];
        const unsigned v = ValueOf(i);
        EXPECT_EQ(tag.find("Safe") != std::string::npos, IsSafe(v)) << name;
        EXPECT_EQ(tag.find("Hex3") != std::string::npos, IsHex3(v)) << name;
        if (tag.find("SVG") != std::string::npos) {
            // The keyword's value as Qt knows the SVG colour names.
            std::string keyword = BaseOf(name);
            std::erase(keyword, ' ');
            const QColor expected(QString::fromStdString(keyword));
            ASSERT_TRUE(expected.isValid()) << name;
            EXPECT_EQ(v, unsigned(expected.rgb() & 0xFFFFFF)) << name;
            ++svg;
        }
    }
    const std::map<std::string, int> expected{{"Safe 16 SVG Hex3", 8},
                                              {"Safe 16=aqua SVG Hex3", 1},
                                              {"Safe 16=fuchsia SVG Hex3", 1},
                                              {"16 SVG", 9},
                                              {"SVG Hex3", 2},
                                              {"SVG", 126},
                                              {"Safe Hex3", 38},
                                              {"Hex3", 25},
                                              {"", 899}};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(svg, 147);
}

TEST(NamedColours, GreyRampAndNamesThatOccurTwice) {
    int ramp = 0;
    for (int i = 0; i < kNamedColourCount; ++i) {
        std::smatch m;
        const std::string base = BaseOf(NamedColourTable[2 * i]);
        static const std::regex grey("gray([0-9]+)");
        if (!std::regex_match(base, m, grey)) continue;
        const int n = std::stoi(m[1]);
        unsigned c = unsigned((n * 255 * 2 + 100) / 200);
        if (n == 33) c = 0x55;
        if (n == 50) c = 0x7F;
        if (n == 90) c = 0xE5;
        EXPECT_EQ(ValueOf(i), c << 16 | c << 8 | c) << base;
        ++ramp;
    }
    EXPECT_EQ(ramp, 97);

    std::map<std::string, std::vector<int>> seen;
    for (int i = 0; i < kNamedColourCount; ++i) seen[NamedColourTable[2 * i]].push_back(i);
    std::map<std::string, std::vector<int>> twice;
    for (const auto& [name, at] : seen)
        if (at.size() > 1) twice[name] = at;
    const std::map<std::string, std::vector<int>> expected{
        {"turquoise", {71, 640}},   {"aquamarine", {257, 389}}, {"violet", {259, 542}},    {"burntsienna", {282, 479}},
        {"blue ice", {401, 839}},   {"pea", {414, 415}},        {"cat eye", {422, 701}},   {"brown", {445, 617}},
        {"light blue", {547, 708}}, {"orange", {740, 1049}},    {"violetred", {741, 807}}, {"plum2", {896, 935}},
        {"orangered", {1015, 1023}}};
    EXPECT_EQ(twice, expected);
    EXPECT_STREQ(NamedColourTable[2 * 71 + 1], "#0FDDAF");
    EXPECT_STREQ(NamedColourTable[2 * 1023 + 1], "#FF2400");
}

}  // namespace
