// The Canadian catalogue as the loader hands it out: counts, column lists,
// designations, telling rows and the structural rules of its families.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sections/cisc/CiscCatalogue.h"
#include "sections/loader/SectionCatalogue.h"
#include "support/CNumbers.h"

namespace {

SectionCatalogue LoadCisc(int family) {
    SectionCatalogue catalogue;
    CopySectionTablesCisc(family, catalogue);
    return catalogue;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Value column index of `column` (the columns without "Dsg" and "Ds_i").
int ValueColumn(const SectionCatalogue& catalogue, const std::string& column) {
    int index = 0;
    for (const std::string& name : catalogue.columnName) {
        if (name == column) return index;
        if (name != "Dsg" && name != "Ds_i") ++index;
    }
    ADD_FAILURE() << "no column " << column;
    return 0;
}

float Value(const SectionCatalogue& catalogue, int row, const std::string& column) {
    return catalogue.valueRows.at(row).at(ValueColumn(catalogue, column));
}

struct FamilyFacts {
    CiscShapeFamily family;
    const char* table;
    int shapes;
    const char* columns;
    const char* first[2];
    const char* last[2];
};

const char kIShape[] = "Dsg D B T W BT HW K K1 Dnom Mass A Ix Sx Rx Zx Iy Sy Ry Zy J Cw ";
const char kDblAngle[] =
    "Dsg D B T Ryp BT DT K TanA Mass A Ix Sx Rx Y Ry0 Ry8 Ry10 Ry12 Ry16 Ry20 Yo J Cw SA Ds_i Wt_i";
const char kHss[] = "Dsg D B T Tdes RI RO BT DT Dnom Mass A Ix Sx Rx Zx Iy Sy Ry Zy J Crt C SA Ds_i Dn_i Wt_i";

const std::vector<FamilyFacts>& Families() {
    static const std::vector<FamilyFacts> facts = {
        {kCiscW, "W", 281, "Wn Sw Qf Qw SA Ds_i Dn_i Wt_i", {"W1100x499", "W44x335"}, {"W100x19", "W4x13"}},
        {kCiscS, "S", 28, "T1 T2 Slp SA Ds_i Dn_i Wt_i", {"S610x180", "S24x121"}, {"S75x8", "S3x5.7"}},
        {kCiscM, "M", 12, "SA Ds_i Dn_i Wt_i", {"M310x17.6", "M12x11.8"}, {"M100x8.9", "M4x6"}},
        {kCiscHP, "HP", 11, "Wn Sw Qf Qw SA Ds_i Dn_i Wt_i", {"HP360x174", "HP14x117"}, {"HP200x54", "HP8x36"}},
        {kCiscWWF,
         "WWF",
         107,
         "Dsg D B T W Rmin Rmax BT HW K K1 Dnom Mass A Ix Sx Rx Zx Iy Sy Ry Zy J Cw Wn Sw Qf Qw SA Ds_i Dn_i Wt_i",
         {"WWF2000x732", "WWF79x490"},
         {"WWF350x137", "WWF14x92"}},
        {kCiscC,
         "C",
         32,
         "Dsg D B T W BT HW K Dnom Mass A Ix Sx Rx Iy Sy Ry X J Cw Xo T1 T2 Slp SA Ds_i Dn_i Wt_i",
         {"C380x74", "C15x50"},
         {"C75x5", "C3x3.5"}},
        {kCiscMC,
         "MC",
         34,
         "Dsg D B T W BT HW K Dnom Mass A Ix Sx Rx Iy Sy Ry X J Cw Xo SA Ds_i Dn_i Wt_i",
         {"MC460x86", "MC18x58"},
         {"MC150x17.9", "MC6x12"}},
        {kCiscL,
         "L",
         139,
         "Dsg D B T Rxp Ryp BT DT K TanA Rop Mass A Ix Sx Rx Y Iy Sy Ry X J Cw Xop Yop Ixy Omeg SA Ds_i Wt_i",
         {"L203x203x29", "L8x8x1.125"},
         {"L19x19x3.2", "L0.75x0.75x0.125"}},
        {kCiscWT,
         "WT",
         188,
         "Dsg D B T W BT HW K K1 Dnom Mass A Ix Sx Rx Y Iy Sy Ry J Cw Yo Rop BetX Omeg SA Ds_i Dn_i Wt_i",
         {"WT460x223", "WT18x150"},
         {"WT50x9.5", "WT2x6.5"}},
        {kCiscWWT,
         "WWT",
         41,
         "Dsg D B T W Rmin Rmax BT HW K K1 Dnom Mass A Ix Sx Rx Y Iy Sy Ry J Cw Yo Rop BetX Omeg SA Ds_i Dn_i "
         "Wt_i",
         {"WWT275x360.5", "WWT11x242"},
         {"WWT175x68.5", "WWT7x46"}},
        {kCiscDblLSLBB, "DblL_SLBB", 73, kDblAngle, {"2L203x152x25", "2L8x6x1.000"}, {"2L51x38x3.2", "2L2x1.5x0.125"}},
        {kCiscDblLLLBB, "DblL_LLBB", 73, kDblAngle, {"2L203x152x25", "2L8x6x1.000"}, {"2L51x38x3.2", "2L2x1.5x0.125"}},
        {kCiscDblLELBB,
         "DblL_ELBB",
         66,
         kDblAngle,
         {"2L203x203x29", "2L8x8x1.125"},
         {"2L19x19x3.2", "2L0.75x0.75x0.125"}},
        {kCiscWRF,
         "WRF",
         15,
         "Dsg D B1 B2 T W Rmin Rmax HW K K1 Dnom Mass A Ix Sx1 Sx2 Rx Yt Iy Sy Ry J Cw Yo BT1 BT2 BetX SA Ds_i "
         "Dn_i Wt_i",
         {"WRF1800x543", "WRF71x365"},
         {"WRF1000x210", "WRF39x141"}},
        {kCiscSLB,
         "SLB",
         8,
         "Dsg D B T W Rmin Rmax BT HW K K1 Dnom Mass A Ix Sx Rx Zx Iy Sy Ry Zy J Cw T1 T2 Slp SA Ds_i Dn_i Wt_i",
         {"SLB100x5.4", "SLB4x3.64"},
         {"SLB55x6.4", "SLB2.25x4.30"}},
        {kCiscHssG40Sqr,
         "HSS_G40_SQR",
         62,
         kHss,
         {"HS305x305x16", "HS12x12x0.625"},
         {"HS38x38x3.2", "HS1.5x1.5x0.125"}},
        {kCiscHssG40Rect, "HSS_G40_RECT", 62, kHss, {"HS356x254x16", "HS14x10x0.625"}, {"HS51x25x3.2", "HS2x1x0.125"}},
        {kCiscHssG40Rnd, "HSS_G40_RND", 67, kHss, {"HS406x13", "HS16x0.500"}, {"HS48x3.2", "HS1.9x0.125"}},
        {kCiscHssA500Sqr,
         "HSS_A500_SQR",
         62,
         kHss,
         {"HA305x305x16", "HA12x12x0.625"},
         {"HA38x38x3.2", "HA1.5x1.5x0.125"}},
        {kCiscHssA500Rect,
         "HSS_A500_RECT",
         62,
         kHss,
         {"HA356x254x16", "HA14x10x0.625"},
         {"HA51x25x3.2", "HA2x1x0.125"}},
        {kCiscHssA500Rnd, "HSS_A500_RND", 67, kHss, {"HA406x13", "HA16x0.500"}, {"HA48x3.2", "HA1.9x0.125"}},
    };
    return facts;
}

std::vector<std::string> ColumnList(const FamilyFacts& facts) {
    // The I-shape families share their opening columns; the others are given whole.
    const std::string columns = facts.columns;
    const bool sharesOpening =
        facts.family == kCiscW || facts.family == kCiscS || facts.family == kCiscM || facts.family == kCiscHP;
    return Words(sharesOpening ? kIShape + columns : columns);
}

TEST(CiscTables, EveryFamilyHasItsCountsColumnsAndDesignations) {
    int totalShapes = 0;
    for (const FamilyFacts& facts : Families()) {
        SCOPED_TRACE(facts.table);
        const SectionCatalogue catalogue = LoadCisc(facts.family);
        const std::vector<std::string> columns = ColumnList(facts);
        const int n = facts.shapes;
        const int c = static_cast<int>(columns.size());
        totalShapes += n;

        ASSERT_EQ(catalogue.familyCount, kCiscFamilyCount);
        EXPECT_EQ(catalogue.tableName.at(facts.family), facts.table);
        EXPECT_EQ(catalogue.shapeCount.at(facts.family), n);
        EXPECT_EQ(catalogue.columnCount.at(facts.family), c);
        EXPECT_EQ(catalogue.textColumnCount.at(facts.family), 2);
        EXPECT_EQ(catalogue.columnName, columns);

        ASSERT_EQ(catalogue.textRows.size(), 2u);
        for (const auto& row : catalogue.textRows) ASSERT_EQ(static_cast<int>(row.size()), n);
        EXPECT_EQ(catalogue.textRows[0].front(), facts.first[0]);
        EXPECT_EQ(catalogue.textRows[1].front(), facts.first[1]);
        EXPECT_EQ(catalogue.textRows[0].back(), facts.last[0]);
        EXPECT_EQ(catalogue.textRows[1].back(), facts.last[1]);
        EXPECT_EQ(std::set<std::string>(catalogue.textRows[0].begin(), catalogue.textRows[0].end()).size(),
                  static_cast<size_t>(n));

        ASSERT_EQ(static_cast<int>(catalogue.valueRows.size()), n);
        for (const auto& row : catalogue.valueRows) {
            ASSERT_EQ(static_cast<int>(row.size()), c);
            EXPECT_EQ(row[c - 2], 0.0f);
            EXPECT_EQ(row[c - 1], 0.0f);
            for (int j = 0; j < c - 2; ++j) EXPECT_TRUE(std::isfinite(row[j]) && row[j] >= 0.0f);
        }
    }
    EXPECT_EQ(totalShapes, 1490);
    EXPECT_EQ(static_cast<int>(Families().size()), kCiscFamilyCount);
}

struct TellingRow {
    CiscShapeFamily family;
    int row;
    const char* metric;
    const char* imperial;  // nullptr: not checked
    const char* values;    // "column value column value ..."
};

TEST(CiscTables, TellingRowsHoldTheirPublishedValues) {
    const TellingRow rows[] = {
        {kCiscW, 0, "W1100x499", "W44x335",
         "D 1118 B 405 T 45 W 25.9 BT 4.5 HW 39.7 K 67 K1 33 Dnom 1100 Mass 499 A 63400 Ix 12900 Sx 23100 "
         "Rx 452 Zx 26600 Iy 500 Sy 2470 Ry 88.8 Zy 3870 J 31000 Cw 144000 Wn 109000 Sw 495 Qf 4580 "
         "Qw 13200 SA 3.8 Dn_i 44 Wt_i 335"},
        {kCiscW, 280, "W100x19", "W4x13",
         "D 106 B 103 T 8.8 W 7.1 BT 5.85 HW 12.5 K 18 K1 12 Dnom 100 Mass 19 A 2480 Ix 4.77 Sx 89.9 "
         "Rx 43.9 Zx 103 Iy 1.61 Sy 31.2 Ry 25.5 Zy 48 J 63.6 Cw 3.79 Wn 2500 Sw 0.567 Qf 20.5 Qw 51 "
         "SA 0.61 Dn_i 4 Wt_i 13"},
        {kCiscL, 0, "L203x203x29", "L8x8x1.125",
         "D 203 B 203 T 28.6 Rxp 77.3 Ryp 39.6 BT 7.1 DT 7.1 K 45 TanA 1 Rop 109 Mass 84.7 A 10800 "
         "Ix 40.7 Sx 287 Rx 61.4 Y 61.2 Iy 40.7 Sy 287 Ry 61.4 X 61.2 J 2940 Cw 8.73 Xop 66.3 Yop 0 "
         "Ixy 23.7 Omeg 0.631 SA 0.812 Wt_i 56.9"},
        {kCiscDblLSLBB, 0, "2L203x152x25", nullptr,
         "D 152 B 203 T 25.4 Ryp 32.4 BT 7.99 DT 5.98 K 40 TanA 0.541 Mass 131 A 16700 Ix 32 Sx 291 "
         "Rx 43.7 Y 41.9 Ry0 92.4 Ry8 95.4 Ry10 96.1 Ry12 96.9 Ry16 98.4 Ry20 100 Yo 29.2 J 3600 "
         "Cw 8.73 SA 1.42 Wt_i 88.3"},
        {kCiscDblLLLBB, 0, "2L203x152x25", nullptr,
         "D 203 B 152 T 25.4 Ryp 32.4 BT 5.98 DT 7.99 K 40 TanA 0.541 Mass 131 A 16700 Ix 67 Sx 494 "
         "Rx 63.3 Y 67.4 Ry0 60.6 Ry20 67.9 Yo 54.7 J 3600 Cw 8.73 SA 1.42 Wt_i 88.3"},
        {kCiscHssG40Sqr, 0, "HS305x305x16", nullptr,
         "D 304.8 B 304.8 T 15.88 Tdes 15.88 RI 15.88 RO 31.76 BT 15.2 DT 15.2 Dnom 305 Mass 139 "
         "A 17700 Ix 242 Sx 1590 Rx 117 Zx 1890 Iy 242 Sy 1590 Ry 117 Zy 1890 J 392000 Crt 7660 "
         "C 2380 SA 1.16 Dn_i 12 Wt_i 93.4"},
        {kCiscHssA500Sqr, 0, "HA305x305x16", nullptr,
         "D 304.8 B 304.8 T 15.88 Tdes 14.29 RI 14.29 RO 28.58 BT 17.3 DT 17.3 Dnom 305 Mass 139 "
         "A 16100 Ix 222 Sx 1460 Rx 118 Zx 1730 Iy 222 Sy 1460 Ry 118 Zy 1730 J 358000 Crt 7080 "
         "C 2190 SA 1.17 Dn_i 12 Wt_i 93.4"},
        {kCiscHssG40Rnd, 0, "HS406x13", nullptr,
         "D 406.4 B 0 T 12.7 Tdes 12.7 RI 0 RO 0 BT 0 DT 32 Dnom 406 Mass 123 A 15700 Ix 305 "
         "J 609000 Crt 7860 C 3000 SA 1.28 Dn_i 16 Wt_i 82.9"},
        {kCiscWRF, 0, "WRF1800x543", nullptr,
         "D 1800 B1 300 B2 550 T 45 W 18 Rmin 9.5 Rmax 10 HW 95 K 56 K1 19 Ix 35700 Sx1 34200 "
         "Sx2 47100 Yt 1040 Yo 490 BT1 3.33 BT2 6.11 BetX 1200"},
    };
    for (const TellingRow& telling : rows) {
        SCOPED_TRACE(telling.metric);
        const SectionCatalogue catalogue = LoadCisc(telling.family);
        EXPECT_EQ(catalogue.textRows.at(0).at(telling.row), telling.metric);
        if (telling.imperial) {
            EXPECT_EQ(catalogue.textRows.at(1).at(telling.row), telling.imperial);
        }
        const std::vector<std::string> words = Words(telling.values);
        ASSERT_EQ(words.size() % 2, 0u);
        for (size_t k = 0; k < words.size(); k += 2)
            EXPECT_EQ(Value(catalogue, telling.row, words[k]), CStrToF(words[k + 1].c_str(), nullptr)) << words[k];
    }
}

TEST(CiscTables, DoubleAngleFamiliesSwapTheLegsOfOnePairList) {
    const SectionCatalogue slbb = LoadCisc(kCiscDblLSLBB);
    const SectionCatalogue llbb = LoadCisc(kCiscDblLLLBB);
    EXPECT_EQ(slbb.textRows, llbb.textRows);
    for (size_t i = 0; i < slbb.valueRows.size(); ++i) {
        SCOPED_TRACE(slbb.textRows[0][i]);
        EXPECT_EQ(Value(slbb, i, "D"), Value(llbb, i, "B"));
        EXPECT_EQ(Value(slbb, i, "B"), Value(llbb, i, "D"));
        EXPECT_LE(Value(slbb, i, "D"), Value(slbb, i, "B"));
        for (const char* same : {"T", "Ryp", "K", "TanA", "Mass", "A", "J", "Cw", "SA", "Wt_i"})
            EXPECT_EQ(Value(slbb, i, same), Value(llbb, i, same)) << same;
    }
    // The first pair's remaining LLBB values, beside the telling row.
    EXPECT_LT(Value(llbb, 0, "Ry0"), Value(llbb, 0, "Ry8"));
    EXPECT_LT(Value(llbb, 0, "Ry16"), Value(llbb, 0, "Ry20"));
}

TEST(CiscTables, AnglesHaveTheLongerLegFirst) {
    for (CiscShapeFamily family : {kCiscL, kCiscDblLELBB}) {
        const SectionCatalogue catalogue = LoadCisc(family);
        for (size_t i = 0; i < catalogue.valueRows.size(); ++i)
            EXPECT_GE(Value(catalogue, i, "D"), Value(catalogue, i, "B")) << catalogue.textRows[0][i];
    }
}

TEST(CiscTables, HollowSectionsFollowTheirWallRules) {
    // Published to two decimals, so RO = 2 Tdes and Tdes = 0.9 T hold to 0.01 mm.
    const float tolerance = 0.0101f;
    struct Series {
        CiscShapeFamily family;
        bool a500;
        bool round;
    };
    for (const Series series : {Series{kCiscHssG40Sqr, false, false}, Series{kCiscHssG40Rect, false, false},
                                Series{kCiscHssG40Rnd, false, true}, Series{kCiscHssA500Sqr, true, false},
                                Series{kCiscHssA500Rect, true, false}, Series{kCiscHssA500Rnd, true, true}}) {
        const SectionCatalogue catalogue = LoadCisc(series.family);
        for (size_t i = 0; i < catalogue.valueRows.size(); ++i) {
            SCOPED_TRACE(catalogue.textRows[0][i]);
            const float t = Value(catalogue, i, "T");
            const float tdes = Value(catalogue, i, "Tdes");
            if (series.a500) {
                EXPECT_NEAR(tdes, 0.9f * t, tolerance);
            } else {
                EXPECT_EQ(tdes, t);
            }
            if (series.round) {
                for (const char* zero : {"B", "RI", "RO", "BT"}) EXPECT_EQ(Value(catalogue, i, zero), 0.0f) << zero;
            } else {
                EXPECT_EQ(Value(catalogue, i, "RI"), tdes);
                EXPECT_NEAR(Value(catalogue, i, "RO"), 2.0f * tdes, tolerance);
                EXPECT_GT(Value(catalogue, i, "B"), 0.0f);
            }
        }
    }
}

TEST(CiscTables, A500SeriesListsTheG40SizesUnderItsOwnPrefix) {
    const std::pair<CiscShapeFamily, CiscShapeFamily> pairs[] = {
        {kCiscHssG40Sqr, kCiscHssA500Sqr}, {kCiscHssG40Rect, kCiscHssA500Rect}, {kCiscHssG40Rnd, kCiscHssA500Rnd}};
    for (const auto& [g40Family, a500Family] : pairs) {
        const SectionCatalogue g40 = LoadCisc(g40Family);
        const SectionCatalogue a500 = LoadCisc(a500Family);
        ASSERT_EQ(g40.textRows.size(), a500.textRows.size());
        for (size_t t = 0; t < g40.textRows.size(); ++t) {
            ASSERT_EQ(g40.textRows[t].size(), a500.textRows[t].size());
            for (size_t i = 0; i < g40.textRows[t].size(); ++i) {
                ASSERT_EQ(g40.textRows[t][i].rfind("HS", 0), 0u);
                EXPECT_EQ("HA" + g40.textRows[t][i].substr(2), a500.textRows[t][i]);
            }
        }
    }
}

TEST(CiscTables, NominalColumnsRepeatTheDesignationNumbers) {
    // "W1100x499" / "W44x335": Dnom 1100, Mass 499, Dn_i 44, Wt_i 335.
    const CiscShapeFamily named[] = {kCiscW,  kCiscS,  kCiscM,   kCiscHP,  kCiscWWF, kCiscC,
                                     kCiscMC, kCiscWT, kCiscWWT, kCiscWRF, kCiscSLB};
    for (CiscShapeFamily family : named) {
        const SectionCatalogue catalogue = LoadCisc(family);
        const std::string prefix = catalogue.tableName[family];
        for (size_t i = 0; i < catalogue.valueRows.size(); ++i) {
            const std::string metric = catalogue.textRows[0][i];
            const std::string imperial = catalogue.textRows[1][i];
            SCOPED_TRACE(metric);
            ASSERT_EQ(metric.rfind(prefix, 0), 0u);
            ASSERT_EQ(imperial.rfind(prefix, 0), 0u);
            const size_t mx = metric.find('x', prefix.size());
            const size_t ix = imperial.find('x', prefix.size());
            ASSERT_NE(mx, std::string::npos);
            ASSERT_NE(ix, std::string::npos);
            EXPECT_EQ(Value(catalogue, i, "Dnom"), CStrToF(metric.substr(prefix.size(), mx).c_str(), nullptr));
            EXPECT_EQ(Value(catalogue, i, "Mass"), CStrToF(metric.substr(mx + 1).c_str(), nullptr));
            EXPECT_EQ(Value(catalogue, i, "Dn_i"), CStrToF(imperial.substr(prefix.size(), ix).c_str(), nullptr));
            EXPECT_EQ(Value(catalogue, i, "Wt_i"), CStrToF(imperial.substr(ix + 1).c_str(), nullptr));
        }
    }
}

TEST(CiscTables, RowsRunFromLargestToSmallestInFlangeGroups) {
    const SectionCatalogue w = LoadCisc(kCiscW);
    const auto& names = w.textRows[0];
    const auto at = std::find(names.begin(), names.end(), "W1000x296");
    ASSERT_NE(at, names.end());
    ASSERT_NE(at + 1, names.end());
    EXPECT_EQ(*(at + 1), "W1000x584");
    for (size_t i = 1; i < w.valueRows.size(); ++i) EXPECT_LE(Value(w, i, "Dnom"), Value(w, i - 1, "Dnom")) << names[i];
}

TEST(CiscTables, FlangeSlopesAndRadiiHaveTheirFamilyValues) {
    for (const auto& [family, slope] :
         {std::pair{kCiscS, 0.167f}, std::pair{kCiscC, 0.167f}, std::pair{kCiscSLB, 0.018f}}) {
        const SectionCatalogue catalogue = LoadCisc(family);
        for (size_t i = 0; i < catalogue.valueRows.size(); ++i)
            EXPECT_EQ(Value(catalogue, i, "Slp"), slope) << catalogue.textRows[0][i];
    }
    for (CiscShapeFamily family : {kCiscWWF, kCiscWWT, kCiscWRF}) {
        const SectionCatalogue catalogue = LoadCisc(family);
        for (size_t i = 0; i < catalogue.valueRows.size(); ++i) {
            const float rmin = Value(catalogue, i, "Rmin");
            const float rmax = Value(catalogue, i, "Rmax");
            const bool small = rmin == 7.9f && rmax == 8.0f;
            const bool large = rmin == 9.5f && rmax == 10.0f;
            EXPECT_TRUE(small || large) << catalogue.textRows[0][i] << ": " << rmin << ", " << rmax;
        }
    }
    const SectionCatalogue slb = LoadCisc(kCiscSLB);
    for (size_t i = 0; i < slb.valueRows.size(); ++i)
        EXPECT_EQ(Value(slb, i, "Rmin"), Value(slb, i, "Rmax")) << slb.textRows[0][i];
}

}  // namespace
