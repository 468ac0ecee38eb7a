// Measurement texts of dimensions: number formats, rounding, templates and
// overrides.
#include <string>

#include <gtest/gtest.h>

#include "entities/dims/DrDimText.h"
#include "geometry/GeAngle.h"

namespace {


// Pins the exact text that the formatting functions give for lengths, angles, templates, overrides
// and rounding steps. Lengths and angles run from tables in which each row holds the input and the
// expected string, and one loop per table feeds the rows to the formatter. The template test calls
// the functions directly, first splitting a template into prefix and suffix, then composing the
// shown text from the parts. No drawing is needed, since the functions work on plain values and
// strings.
struct LengthCase {
    double value;
    int32_t format;
    int32_t precision;
    bool trim;
    char16_t separator;
    const char16_t* text;
};

// Has no separator field because the loop passes a point for every row.
struct AngleCase {
    double radians;
    int32_t format;
    int32_t precision;
    bool trim;
    const char16_t* text;
};

}  // namespace

TEST(DimText, LengthFormats) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Scientific texts keep their
    // zeros even with trim set, write a negative exponent with three digits, and lose the exponent
    // at precision 0, so 1234.5 becomes 1235. Engineering splits into feet and inches, 40 = 3 * 12
    // + 4, and leaves out the feet below 12. At precision 0 it cuts the inches, so 35.9 gives
    // 2'-11", while a higher precision rounds them.
    const LengthCase cases[] = {
        {12.346, kDimUnitDecimal, 2, false, u',', u"12,35"},
        {12.5, kDimUnitDecimal, 2, true, u',', u"12,5"},
        {12.0, kDimUnitDecimal, 2, true, u',', u"12"},
        {2.5, kDimUnitDecimal, 0, false, u',', u"3"},
        {-2.5, kDimUnitFractional, 0, true, u',', u"-3"},
        {2.5, kDimUnitArchitectural, 3, false, u' ', u"2 500"},
        {12345, kDimUnitScientific, 2, false, u'.', u"1.23E+04"},
        {1, kDimUnitScientific, 2, true, u'.', u"1.00E+00"},
        {1500, kDimUnitScientific, 2, false, u'.', u"1.50E+03"},
        {1.5e10, kDimUnitScientific, 2, true, u'.', u"1.50E+10"},
        {0.00012, kDimUnitScientific, 2, true, u'.', u"1.20E-004"},
        {1.5e100, kDimUnitScientific, 1, false, u'.', u"1.5E+100"},
        {1234.5, kDimUnitScientific, 0, false, u'.', u"1235"},
        {40, kDimUnitEngineering, 0, false, u'.', u"3'-4\""},
        {6, kDimUnitEngineering, 0, false, u'.', u"6\""},
        {-40, kDimUnitEngineering, 0, false, u'.', u"-3'-4\""},
        {35.9, kDimUnitEngineering, 0, false, u'.', u"2'-11\""},
        {30.7, kDimUnitEngineering, 0, false, u'.', u"2'-6\""},
        {-5, kDimUnitEngineering, 0, false, u'.', u"-5\""},
        {40.5, kDimUnitEngineering, 2, false, u'.', u"3'-4.50\""},
        {40.5, kDimUnitEngineering, 2, true, u'.', u"3'-4.5\""},
        {30.6, kDimUnitEngineering, 1, false, u'.', u"2'-6.6\""},
        // Whole inches stay whole, and inches that round to 12 carry.
        {13, kDimUnitEngineering, 0, false, u'.', u"1'-1\""},
        {35.999, kDimUnitEngineering, 2, false, u'.', u"3'-0.00\""},
        {11.9999, kDimUnitEngineering, 1, false, u',', u"1'-0,0\""},
    };
    for (const LengthCase& c : cases)
        EXPECT_EQ(FormatDimLength(c.value, c.format, c.precision, c.trim, c.separator), std::u16string(c.text))
            << c.value << " format " << c.format;
}

TEST(DimText, AngleFormats) {
    // 0.5 radians is about 28.648 degrees, or 28 degrees 38 minutes 52.4 seconds. Smaller units
    // are cut, not rounded up, so precision 0 gives 28 and precision 1 gives 38 minutes. Seconds
    // do round, and 59.6 carries through the minutes to 11 degrees. The unknown format 9 falls
    // back to the plain radian value without a unit sign.
    const AngleCase cases[] = {
        {0.5, kDimAngleDms, 0, true, u"28\u00B0"},
        {0.5, kDimAngleDms, 1, true, u"28\u00B038'"},
        {0.5, kDimAngleDms, 2, true, u"28\u00B038'52\""},
        {0.5, kDimAngleDms, 3, true, u"28\u00B038'52.4\""},
        // 30 degrees is not 29 degrees 59'60".
        {kGePi / 6, kDimAngleDms, 0, true, u"30\u00B0"},
        {kGePi / 6, kDimAngleDms, 1, true, u"30\u00B000'"},
        {kGePi / 6, kDimAngleDms, 2, true, u"30\u00B000'00\""},
        {(10 + 59.0 / 60 + 59.6 / 3600) * kGePi / 180, kDimAngleDms, 2, true, u"11\u00B000'00\""},
        {kGePi / 2, kDimAngleGrads, 1, false, u"100.0g"},
        {kGePi / 2, kDimAngleGrads, 1, true, u"100g"},
        {kGePi, kDimAngleRadians, 3, false, u"3.142r"},
        {kGePi / 4, kDimAngleDegrees, 2, false, u"45.00\u00B0"},
        {kGePi, 9, 2, false, u"3.14"},
    };
    for (const AngleCase& c : cases)
        EXPECT_EQ(FormatDimAngle(c.radians, c.format, c.precision, c.trim, u'.'), std::u16string(c.text))
            << c.radians << " format " << c.format << " precision " << c.precision;
}

TEST(DimText, TemplatesAndOverrides) {
    // Both strings are used again for each call, so the split has to overwrite the values left
    // from the call before.
    std::u16string prefix, suffix;
    SplitDimTemplate(u"L=<>mm", prefix, suffix);
    EXPECT_EQ(prefix, u"L=");
    EXPECT_EQ(suffix, u"mm");
    SplitDimTemplate(u"<>", prefix, suffix);
    EXPECT_TRUE(prefix.empty() && suffix.empty());
    // Without a marker the whole template is the prefix.
    SplitDimTemplate(u"abc", prefix, suffix);
    EXPECT_EQ(prefix, u"abc");
    EXPECT_TRUE(suffix.empty());

    EXPECT_EQ(ComposeDimText(u"L=", u"3", u" m", u"", nullptr), u"L=3 m");
    // An override that is not empty replaces the template's prefix and suffix as well; only its
    // marker brings the number back.
    EXPECT_EQ(ComposeDimText(u"L=", u"12,50", u" m", u"R<> mm", nullptr), u"R12,50 mm");
    // Only the first marker is replaced; a second one stays as text.
    EXPECT_EQ(ComposeDimText(u"", u"5", u"", u"<><>", nullptr), u"5<>");
    EXPECT_EQ(ComposeDimText(u"", u"5", u"", u"A<B", nullptr), u"A<B");
    // The class's default prefix stands in only for an empty template prefix.
    EXPECT_EQ(ComposeDimText(u"", u"5", u"", u"", u"\u2205"), u"\u22055");
    EXPECT_EQ(ComposeDimText(u"D", u"5", u"", u"", u"\u2205"), u"D5");
    EXPECT_EQ(ComposeDimText(u"", u"5", u"", u"<> typ.", u"\u2205"), u"5 typ.");
    EXPECT_EQ(ComposeDimText(u"", u"5", u"", std::u16string(300, u'x'), nullptr).size(), kDimDisplayMax);

    // The value goes to the nearest multiple of the step: 12.26 / 0.5 = 24.52, rounded to 25,
    // gives 12.5. A step of 0 leaves the value alone.
    EXPECT_DOUBLE_EQ(RoundDimValue(12.26, 0.5), 12.5);
    EXPECT_DOUBLE_EQ(RoundDimValue(12.24, 0.5), 12.0);
    EXPECT_DOUBLE_EQ(RoundDimValue(3.13, 0.25), 3.25);
    EXPECT_DOUBLE_EQ(RoundDimValue(3.13, 0.0), 3.13);
}
