// Values as other programs write them: numbers read with a point under
// locales with a decimal comma, and the percent codes of texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DxfReader.h"
#include "support/CNumbers.h"
#include "support/testing/LocaleScope.h"

namespace {

// A line with fractional and exponent coordinates, as other programs write it.
constexpr char kFractional[] =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n12.75\n 30\n0.0\n 11\n-3.125\n 21\n1.5E-3\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

TEST(DxfReaderValues, FractionalCoordinatesReadTheSameUnderEveryLocale) {
    for (const char* name : kCommaLocales) {
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/deps.sh";
        dxf::Document doc;
        std::string error;
        ASSERT_TRUE(dxf::ReadDxf(kFractional, sizeof kFractional - 1, doc, error)) << name << ": " << error;
        ASSERT_EQ(doc.entities.size(), 1u);
        const auto& v = doc.entities[0].vertices;
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0].x, 0.0);
        EXPECT_EQ(v[0].y, 12.75);
        EXPECT_EQ(v[1].x, -3.125);
        EXPECT_EQ(v[1].y, 1.5e-3);
        // A comma is no decimal point in a DXF file, in any locale.
        std::string comma = kFractional;
        comma.replace(comma.find("12.75"), 5, "12,75");
        EXPECT_FALSE(dxf::ReadDxf(comma.data(), comma.size(), doc, error)) << name;
    }
}

// Every number reads as the C library reads it, to the last bit, whatever
// form another program gives it; what is no finite number is damage.
TEST(DxfReaderValues, NumbersInEveryFormReadAsTheCLibraryReadsThem) {
    const char* const read[] = {"12.75", "-3.125", "+2.5", ".5", "5.", "-0.0", "1.5E-3", "1e-400", "4.9e-324",
                                "2.2250738585072011e-308", "1.7976931348623157e308",
                                "0.1000000000000000055511151231257827", "0x1p4", "  7.25  ",
                                "123456789012345678901234567890",
                                // Decimals of up to 15 digits and past them.
                                "0.1", "-0.3", "-.5", "999999999999999", "0.000000000000001", "-12345.6789012345",
                                "1234567890123456", "0.1234567890123456", "9007199254740993", "0000000000000000001.5"};
    const char* const damaged[] = {"1e400", "inf", "nan", "-infinity", "1.5x", "1e", "--1", "0x"};
    for (const char* name : kCommaLocales) {
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/deps.sh";
        for (const char* value : read) {
            const std::string file = std::string("  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n") + value +
                                     "\n 20\n0\n  0\nENDSEC\n  0\nEOF\n";
            dxf::Document doc;
            std::string error;
            ASSERT_TRUE(dxf::ReadDxf(file.data(), file.size(), doc, error)) << name << " " << value << ": " << error;
            ASSERT_EQ(doc.entities.size(), 1u);
            std::string trimmed = value;
            trimmed.erase(0, trimmed.find_first_not_of(' '));
            trimmed.erase(trimmed.find_last_not_of(' ') + 1);
            const double want = CStrToD(trimmed.c_str());
            const double got = doc.entities[0].vertices.at(0).x;
            EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << name << " " << value << ": " << got;
        }
        for (const char* value : damaged) {
            const std::string file = std::string("  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n") + value +
                                     "\n 20\n0\n  0\nENDSEC\n  0\nEOF\n";
            dxf::Document doc;
            std::string error;
            EXPECT_FALSE(dxf::ReadDxf(file.data(), file.size(), doc, error)) << name << " " << value;
            EXPECT_EQ(error, "The DXF file is damaged (line 8).") << name << " " << value;
        }
    }
}

// Names compare without case in every locale: in a Turkish one the byte
// 'i' has no upper case.
TEST(DxfReaderValues, NamesCompareWithoutCaseUnderEveryLocale) {
    const std::string file =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLTYPE\n  0\nLTYPE\n  2\nHidden\n 70\n0\n  3\n\n"
        " 72\n65\n 73\n2\n 40\n0.375\n 49\n0.25\n 74\n0\n 49\n-0.125\n 74\n0\n  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  8\n0\n  6\nHIDDEN\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
        "  0\nLINE\n  8\n0\n  6\nhidden\n 10\n0\n 20\n1\n 11\n1\n 21\n1\n"
        "  0\nLINE\n  8\n0\n  6\nBYLAYER\n 10\n0\n 20\n2\n 11\n1\n 21\n2\n"
        "  0\nENDSEC\n  0\nEOF\n";
    for (const char* name : {"C", "tr_TR.UTF-8"}) {
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/deps.sh";
        dxf::Document doc;
        std::string error;
        ASSERT_TRUE(dxf::ReadDxf(file.data(), file.size(), doc, error)) << name << ": " << error;
        ASSERT_EQ(doc.linetypes.size(), 1u) << name;
        EXPECT_TRUE(doc.linetypes[0].defined) << name;
        ASSERT_EQ(doc.entities.size(), 3u);
        EXPECT_EQ(doc.entities[0].linetype, 0) << name;
        EXPECT_EQ(doc.entities[1].linetype, 0) << name;
        EXPECT_EQ(doc.entities[2].linetype, dxf::kLinetypeByLayer) << name;
    }
}

TEST(DxfReaderValues, PercentCodesOfTextsBecomeTheirSigns) {
    const std::string file =
        "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 10\n0.5\n 20\n0.5\n 40\n2.5\n"
        "  1\n%%c20 %%C5 90%%d %%p0.1 100%%%\n  0\nENDSEC\n  0\nEOF\n";
    dxf::Document doc;
    std::string error;
    ASSERT_TRUE(dxf::ReadDxf(file.data(), file.size(), doc, error)) << error;
    ASSERT_EQ(doc.entities.size(), 1u);
    // The diameter sign is U+2205, the one the engine's fonts draw.
    EXPECT_EQ(doc.entities[0].text,
              "\u2205"
              "20 \u2205"
              "5 90\u00B0 \u00B1"
              "0.1 100%");
}

}  // namespace
