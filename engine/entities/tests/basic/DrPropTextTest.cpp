// Property value texts: numbers, lengths, angles in every unit and the parses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "database/drawing/DrDrawingSettings.h"
#include "entities/basic/DrPropText.h"
#include "geometry/GeAngle.h"

namespace {

double Rad(double deg) { return deg * kGePi / 180.0; }

std::u16string Number(double v, int decimals) {
    char16_t buf[64];
    PropNumberText(v, decimals, buf, 64);
    return buf;
}

std::u16string Angle(const DrDrawingSettings& s, double theta) {
    char16_t buf[64];
    PropAngleText(s, theta, buf, 64);
    return buf;
}

DrDrawingSettings Dms(int precision) {
    DrDrawingSettings s;
    s.angularUnits = 1;
    s.angularPrecision = precision;
    s.angleSymbols[0] = u'D';
    s.angleSymbols[1] = u'M';
    s.angleSymbols[2] = u'S';
    return s;
}

TEST(PropText, NumberAndLengthTexts) {
    EXPECT_EQ(Number(12, 4), u"12.0");
    EXPECT_EQ(Number(12.5, 4), u"12.5");
    EXPECT_EQ(Number(0.123456, 4), u"0.1235");
    EXPECT_EQ(Number(12.5, 0), u"13");
    EXPECT_EQ(Number(-12.5, 0), u"-13");
    EXPECT_EQ(Number(1.0 / 3.0, 11), u"0.33333333");
    DrDrawingSettings s;
    s.linearPrecision = 2;
    char16_t buf[64];
    PropLengthText(s, 3.14159, buf, 64);
    EXPECT_EQ(std::u16string(buf), u"3.14");
    PropIntText(-42, buf, 64);
    EXPECT_EQ(std::u16string(buf), u"-42");
}

TEST(PropText, AngleTextsWithBaseAndDirection) {
    DrDrawingSettings s;
    s.angularPrecision = 2;
    EXPECT_EQ(Angle(s, kGePi / 2), u"90.0");
    s.angleBase = kGePi / 2;
    EXPECT_EQ(Angle(s, kGePi / 2), u"0.0");
    s.angleBase = 0;
    s.angleDirection = 1;
    EXPECT_EQ(Angle(s, kGePi / 2), u"270.0");
    char16_t buf[64];
    PropAngleTextRaw(s, kGePi / 2, buf, 64);
    EXPECT_EQ(std::u16string(buf), u"-90.0");
    PropDegreesText(kGePi / 4, 3, buf, 64);
    EXPECT_EQ(std::u16string(buf), u"45.0");
}

TEST(PropText, GradsRadiansAndUnknownUnits) {
    DrDrawingSettings s;
    s.angularUnits = 2;
    s.angularPrecision = 1;
    EXPECT_EQ(Angle(s, kGePi), u"200.0g");
    s.angularUnits = 3;
    s.angularPrecision = 3;
    EXPECT_EQ(Angle(s, 1.0), u"1.0r");
    s.angularUnits = 7;
    EXPECT_EQ(Angle(s, 1.0), u"");
    s.angleBase = 0.7;
    EXPECT_DOUBLE_EQ(PropParseDirection(s, u"45"), 0.7);
}

TEST(PropText, DegreesMinutesSecondsForms) {
    struct Case { int precision; double degrees; const char16_t* text; };
    const Case cases[] = {
        {0, 29.6, u"30D"},
        {2, 29.999, u"30D00M"},
        {4, 45.5, u"45D30M00S"},
        {4, 359.9999, u"0D00M00S"},
        {6, 10.0 + 5.5 / 3600.0, u"10D00M05.5S"},
        {8, 1.0 + 2.0 / 60.0 + 3.25 / 3600.0, u"1D02M03.25S"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Angle(Dms(c.precision), Rad(c.degrees)), c.text) << c.precision << " " << c.degrees;
    }
}

TEST(PropText, DegreesMinutesSecondsParse) {
    const DrDrawingSettings s = Dms(4);
    struct Case { const char16_t* text; double degrees; };
    const Case cases[] = {
        {u"12D30M15", 12.5041667}, {u"12_30_15", 12.5041667}, {u"12D30M15S", 12.5041667},
        {u"12", 12.0},             {u"12.9", 12.0},           {u"12.5D", 12.0},
        {u"-10D30M", -9.5},        {u"D30", 0.5},             {u"", 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PropParseAngle(s, c.text), Rad(c.degrees), 1e-8) << c.degrees;
    }
}

TEST(PropText, NumberAngleAndIntegerParse) {
    DrDrawingSettings s;
    EXPECT_NEAR(PropParseAngle(s, u"  90abc"), kGePi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(PropParseAngle(s, u""), 0.0);
    // Only the first 62 characters count: 61 zeros then "12" read as 1 degree.
    std::u16string longText = u"1" + std::u16string(61, u'0') + u"12";
    EXPECT_NEAR(PropParseAngle(s, longText.c_str()), Rad(1e61), 1e50);
    s.angularUnits = 2;
    EXPECT_NEAR(PropParseAngle(s, u"100"), kGePi / 2, 1e-12);
    s.angularUnits = 3;
    EXPECT_NEAR(PropParseAngle(s, u"1.5r"), 1.5, 1e-12);
    s.angularUnits = 0;
    s.angleBase = kGePi / 2;
    s.angleDirection = 1;
    EXPECT_NEAR(PropParseDirection(s, u"90"), 0.0, 1e-12);
    EXPECT_NEAR(PropParseDirectionNormalized(s, u"180"), 3 * kGePi / 2, 1e-12);

    EXPECT_DOUBLE_EQ(PropParseNumber(u" -1.5e2x"), -150.0);
    EXPECT_DOUBLE_EQ(PropParseNumber(u"2e"), 2.0);
    EXPECT_DOUBLE_EQ(PropParseNumber(u".5"), 0.5);
    EXPECT_DOUBLE_EQ(PropParseNumber(u"abc"), 0.0);
    EXPECT_DOUBLE_EQ(PropParseNumber(u"inf"), 0.0);
    EXPECT_EQ(PropParseInt(u" 42.9"), 42);
    EXPECT_EQ(PropParseInt(u"-x"), 0);
    EXPECT_EQ(PropParseInt(u"99999999999"), 2147483647);
    EXPECT_EQ(PropParseInt64(u"123456789012345"), 123456789012345);
    EXPECT_EQ(PropParseInt64(u"99999999999999999999999"), INT64_MAX);
}

}  // namespace
