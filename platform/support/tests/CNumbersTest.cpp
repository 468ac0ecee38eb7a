// Numbers read and written in the "C" form under locales with a decimal
// comma: the same texts and values as the C library gives in the "C" locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/CNumbers.h"
#include "support/TextForms.h"
#include "support/testing/LocaleScope.h"

namespace {

struct FormatCase {
    const char* format;
    double value;
};
// Conversions, widths, flags and rounding of the printf calls the system makes.
constexpr FormatCase kFormats[] = {
    {"%g", 0.1},         {"%g", 1234567.0},    {"%.12g", 2.0 / 3.0}, {"%.17g", -1e-300}, {"%f", 2.5},
    {"%.6f", 1.0000005}, {"%0.5f", 0.25},      {"%8.2f", -3.14159},  {"%-8.3f|", 7.0},   {"%+.0f", 2.5},
    {"%.0e", 123456.0},  {"%E", 1e10},         {"%a", 1.0},          {"%.3g", 1e-5},     {"%02.2f", 5.125},
    {"%.10g", 1e100},    {"%.14f", 1.0 / 3.0},
};

TEST(CNumbers, FormatsAsTheCLocaleDoesUnderEveryLocale) {
    std::string expected[std::size(kFormats)];
    {
        LocaleScope c("C");
        for (size_t i = 0; i < std::size(kFormats); ++i) {
            char text[128];
            std::snprintf(text, sizeof text, kFormats[i].format, kFormats[i].value);
            expected[i] = text;
        }
    }
    for (const char* name : kCommaLocales) {
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/deps.sh";
        char check[16];
        std::snprintf(check, sizeof check, "%.1f", 0.5);
        ASSERT_STREQ(check, "0,5") << name << " has no decimal comma";
        for (size_t i = 0; i < std::size(kFormats); ++i) {
            char text[128];
            const int n = CFormat(text, sizeof text, kFormats[i].format, kFormats[i].value);
            EXPECT_EQ(text, expected[i]) << name << " " << kFormats[i].format;
            EXPECT_EQ(n, int(expected[i].size()));
            EXPECT_EQ(CFormatString(kFormats[i].format, kFormats[i].value), expected[i]);
        }
        // A long text is formatted whole, a short buffer cut as snprintf cuts it.
        EXPECT_EQ(CFormatString("%300.1f", 0.5).size(), 300u);
        char small[4];
        EXPECT_EQ(CFormat(small, sizeof small, "%.2f", 12.5), 5);
        EXPECT_STREQ(small, "12.");
        char16_t wide[16];
        FormatDouble(1.25, wide, 16, 2, false, false);
        EXPECT_EQ(std::u16string(wide), u"1.25");
        // The process's locale is what it was.
        std::snprintf(check, sizeof check, "%.1f", 0.5);
        EXPECT_STREQ(check, "0,5");
    }
}

TEST(CNumbers, ReadsAsTheCLocaleDoesUnderEveryLocale) {
    struct Case {
        const char* text;
        double value;
        size_t used;
    } cases[] = {
        {"  12.75 mm", 12.75, 7}, {"-1.5e-3", -1.5e-3, 7}, {"+0.0", 0.0, 4}, {"0x1p3", 8.0, 5},
        {"12,75", 12.0, 2},       {"abc", 0.0, 0},         {".5", 0.5, 2},   {"1e400", HUGE_VAL, 5},
    };
    for (const char* name : kCommaLocales) {
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/deps.sh";
        for (const Case& c : cases) {
            char* end = nullptr;
            EXPECT_EQ(CStrToD(c.text, &end), c.value) << name << " " << c.text;
            EXPECT_EQ(size_t(end - c.text), c.used) << name << " " << c.text;
            EXPECT_EQ(CAtoF(c.text), c.value);
            wchar_t wide[32];
            std::mbstowcs(wide, c.text, 32);
            EXPECT_EQ(CWcsToD(wide, nullptr), c.value) << name << " " << c.text;
        }
        EXPECT_EQ(CStrToF("0.25", nullptr), 0.25f);
        double x = 0, y = 0;
        int n = 0;
        EXPECT_EQ(CScan("1.5 -2.25 7", "%lf %lf %d", &x, &y, &n), 3);
        EXPECT_EQ(x, 1.5);
        EXPECT_EQ(y, -2.25);
        EXPECT_EQ(n, 7);
    }
}

}  // namespace
