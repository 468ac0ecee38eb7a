#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "database/drawing/DrDrawingSettings.h"
#include "database/props/UnitText.h"
#include "geometry/GeAngle.h"

namespace {


double Rad(double degrees) { return degrees * kGePi / 180.0; }

std::u16string Angle(const DrDrawingSettings& s, double degrees, int unit, bool normalise = true) {
    char16_t text[kUnitTextCapacity];
    AngleToText(s, Rad(degrees), unit, normalise, text, kUnitTextCapacity);
    return text;
}

DrDrawingSettings WithPrecision(int p) {
    DrDrawingSettings s;
    s.angularPrecision = p;
    return s;
}

TEST(UnitText, AngleInDecimalUnits) {
    DrDrawingSettings s;
    EXPECT_EQ(Angle(s, 45, kAngleDegrees), u"45");
    EXPECT_EQ(Angle(s, 12.3456, kAngleDegrees), u"12.35");
    EXPECT_EQ(Angle(s, 12.3456, kAngleSurveyor), u"12.35");
    EXPECT_EQ(Angle(s, -90, kAngleDegrees), u"270");
    EXPECT_EQ(Angle(s, -90, kAngleDegrees, false), u"-90");
    EXPECT_EQ(Angle(s, 450, kAngleDegrees), u"90");
    EXPECT_EQ(Angle(s, 90, kAngleGrads), u"100g");
    EXPECT_EQ(Angle(s, 90, kAngleRadians), u"1.57r");
    EXPECT_EQ(Angle(s, 90, 7), u"");

    s.angularUnits = kAngleGrads;
    EXPECT_EQ(Angle(s, 45, kAngleDrawingUnit), u"50g");

    // Relative to the base angle, measured clockwise when the drawing says so.
    s.angleBase = Rad(90);
    EXPECT_EQ(Angle(s, 0, kAngleDegrees), u"270");
    s.angleDirection = 1;
    EXPECT_EQ(Angle(s, 0, kAngleDegrees), u"90");
    EXPECT_EQ(Angle(s, 120, kAngleDegrees), u"330");
}

TEST(UnitText, AngleInDegreesMinutesSeconds) {
    struct Case {
        int precision;
        double degrees;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 30.6, u"31d"},
        {1, 30.5, u"30d30'"},
        {2, 30.999, u"31d00'"},     // minutes that round to 60 carry
        {2, 12.0 + 5.0 / 60, u"12d05'"},
        {3, 12.5125, u"12d30'45\""},
        {4, 30.99999, u"31d00'00\""},
        {4, 359.99999, u"0d00'00\""},
        {5, 10 + 20.0 / 60 + 59.96 / 3600, u"10d21'00\""},
        {5, 10 + 20.0 / 60 + 9.94 / 3600, u"10d20'09.9\""},
        {6, 12.5 + 5.25 / 3600, u"12d30'05.25\""},
        {6, 12.5 + 15.25 / 3600, u"12d30'15.25\""},
        {9, 12.5 + 15.12345 / 3600, u"12d30'15.1235\""},  // at most 4 decimals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.precision << " " << c.degrees);
        EXPECT_EQ(Angle(WithPrecision(c.precision), c.degrees, kAngleDegMinSec), c.text);
    }
    EXPECT_EQ(Angle(WithPrecision(2), -30.5, kAngleDegMinSec, false), u"-30d30'");

    DrDrawingSettings symbols = WithPrecision(4);
    symbols.angleSymbols[0] = u'\u00b0';
    symbols.angleSymbols[1] = u'\u2032';
    symbols.angleSymbols[2] = u'\u2033';
    EXPECT_EQ(Angle(symbols, 12.5125, kAngleDegMinSec), u"12\u00b030\u203245\u2033");
}

TEST(UnitText, TextToAngleInEveryUnit) {
    DrDrawingSettings s;
    struct Case {
        const char16_t* text;
        int unit;
        double radians;
    };
    const Case cases[] = {
        {u"45", kAngleDegrees, Rad(45)},
        {u"  12.5abc", kAngleDegrees, Rad(12.5)},
        {u"-30", kAngleSurveyor, Rad(-30)},
        {u"junk", kAngleDegrees, 0},
        {u"12_30", kAngleDegMinSec, Rad(12.5)},
        {u"12d30'15", kAngleDegMinSec, Rad(12.5 + 15.0 / 3600)},
        {u"12d30'15.5\"", kAngleDegMinSec, Rad(12.5 + 15.5 / 3600)},
        {u"12d", kAngleDegMinSec, Rad(12)},
        {u"12", kAngleDegMinSec, Rad(12)},
        {u"12_30_15", kAngleDegMinSec, Rad(12.5)},  // '_' stands for the degree sign only
        {u"-12d30'", kAngleDegMinSec, Rad(-12.5)},
        {u"100", kAngleGrads, kGePi / 2},
        {u"1.5", kAngleRadians, 1.5},
        {u"45", 9, 0},
        {nullptr, kAngleDegrees, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? std::string(c.text, c.text + std::u16string(c.text).size()) : "null");
        EXPECT_NEAR(TextToAngle(s, c.text, c.unit), c.radians, 1e-12);
    }

    // Only the first 62 characters are read.
    const std::u16string padded = std::u16string(61, u' ') + u"12";
    EXPECT_NEAR(TextToAngle(s, padded.c_str(), kAngleDegrees), Rad(1), 1e-12);

    s.angularUnits = kAngleDegMinSec;
    EXPECT_NEAR(TextToAngle(s, u"1d30'", kAngleDrawingUnit), Rad(1.5), 1e-12);

    s.angleBase = Rad(90);
    EXPECT_NEAR(TextToAngle(s, u"30", kAngleDegrees), Rad(120), 1e-12);
    s.angleDirection = 1;
    EXPECT_NEAR(TextToAngle(s, u"30", kAngleDegrees), Rad(60), 1e-12);
}

TEST(UnitText, AnglesRoundTripThroughText) {
    DrDrawingSettings s = WithPrecision(8);
    s.angleBase = Rad(30);
    s.angleDirection = 1;
    for (int unit : {kAngleDegrees, kAngleDegMinSec, kAngleGrads, kAngleRadians, kAngleSurveyor}) {
        for (double degrees : {0.0, 1.25, 89.999, 181.5, 300.75}) {
            SCOPED_TRACE(testing::Message() << unit << " " << degrees);
            char16_t text[kUnitTextCapacity];
            AngleToText(s, Rad(degrees), unit, true, text, kUnitTextCapacity);
            const double back = TextToAngle(s, text, unit);
            const double diff = std::remainder(back - Rad(degrees), 2 * kGePi);
            EXPECT_NEAR(diff, 0.0, 1e-6);
        }
    }
}

TEST(UnitText, DistanceWithLinearPrecision) {
    DrDrawingSettings s;
    char16_t text[kUnitTextCapacity];
    DistanceToText(s, 1.23456, text, kUnitTextCapacity);
    EXPECT_EQ(std::u16string(text), u"1.2346");
    DistanceToText(s, 2.0, text, kUnitTextCapacity);
    EXPECT_EQ(std::u16string(text), u"2");
    s.linearPrecision = 0;
    DistanceToText(s, 2.5, text, kUnitTextCapacity);
    EXPECT_EQ(std::u16string(text), u"3");
    s.linearPrecision = 8;
    DistanceToText(s, -0.125, text, kUnitTextCapacity);
    EXPECT_EQ(std::u16string(text), u"-0.125");
    EXPECT_EQ(DistanceToText(s, 1.0, text, 0), 0);
}

}  // namespace
