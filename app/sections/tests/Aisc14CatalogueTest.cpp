// Checks of the built-in AISC v14.1 catalogues: counts, column lists and
// designations of every family in both unit systems, flags, zero cells, the
// published rows held exactly as 32-bit floats, and the cells that keep the
// published figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sections/aisc14/Aisc141Catalogue.h"
#include "sections/aisc15/Aisc15Catalogue.h"
#include "sections/tests/AiscTableChecks.h"

namespace {

using aisc_checks::Cell;
using aisc_checks::ExpectCells;
using aisc_checks::ExpectSameNames;
using aisc_checks::Family;
using aisc_checks::Split;

// Compares the compiled-in US and metric tables with expectations written out here as text and
// numbers. Pairs, Angles, DoubleAngles and RectangularHss expand compact size strings into
// parallel name lists, which AllNames gathers in family order; ColumnList builds the expected
// headings. The parameterized tests run once per unit system and check counts, names, flags and
// zero cells through the Family view, while the plain tests look up chosen rows or compare systems
// and editions. The checks lean on index order: entry f of a list is family f, and entry i is row
// i of its table.
const std::vector<int32_t> kShapes = {273, 18, 28, 21, 32, 40, 127, 273, 14, 28, 609, 367, 128, 37};
// These counts include the three text columns, so the 37 for W stands for the 34 names that
// UsNumericColumns lists plus designation, label and flag. A heading added there needs the count
// here raised as well, because CountsNamesAndColumnLists checks the two separately.
const std::vector<int32_t> kUsColumns = {37, 35, 34, 35, 41, 41, 44, 33, 33, 33, 22, 23, 21, 21};
// Differs from the US counts in the last two entries alone: round HSS and pipe have 19 columns
// instead of 21, since the metric tables carry no h and no B column there. ColumnList drops the
// same two names.
const std::vector<int32_t> kMetricColumns = {37, 35, 34, 35, 41, 41, 44, 33, 33, 33, 22, 23, 19, 19};

// Neighbouring string literals are joined without a separator, so a list that runs over several
// source lines needs a blank at the end of each line but the last. Without it "rx " and "Iy" would
// merge into the single word rxIy and the list would be one heading short.
std::vector<std::string> Words(const std::string& text) { return Split(text, ' '); }

// Returns a reference to the chosen set, so a test can ask for either system, or for the opposite
// one with !metric, without copying the set.
const SectionTableSet& Tables(bool metric) { return metric ? Aisc141MetricCatalogue() : Aisc141UsCatalogue(); }

// Numeric headings of the 14 families in US form; the outer index is the AiscShapeFamily value.
// Lists that several families share are built once and repeated in the result. The order of the
// words is the order of the table columns, because the finished heading row is compared as a whole
// vector.
std::vector<std::vector<std::string>> UsNumericColumns() {
    // The wide-flange list of 34 names, from which the M, S and HP lists are derived. twdet*0.5 is
    // a heading like the others, and its cells are stored figures, not half of twdet: ST12X60.5
    // has twdet 0.813 and twdet*0.5 0.438, where halving would give 0.4065.
    const auto w = Words(
        "W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet k1 bf_by_2tf h_by_tw Ix Zx Sx rx "
        "Iy Zy Sy ry J Cw Wno Sw1 Qf Qw rts ho PA PB");
    // Cuts PA and PB off the end, which leaves 32 names. The cut goes by position, so a heading
    // appended after those two in the W list would be removed in their place.
    const std::vector<std::string> m(w.begin(), w.end() - 2);
    // The S list is the M list without k1: 32 - 1 = 31 names, which with the text columns makes
    // the 34 of kUsColumns[2].
    std::vector<std::string> s;
    for (const auto& name : m)
        if (name != "k1") s.push_back(name);
    // Channels have 38 names, shared by C and MC. They carry x, eo and xp where the W list has k1,
    // and Sw2 and Sw3 after Sw1, so this list is written in full instead of being cut out of the W
    // list.
    const auto c = Words(
        "W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet x eo xp b_by_t h_by_tw Ix Zx Sx "
        "rx Iy Zy Sy ry J Cw Wno Sw1 Sw2 Sw3 Qf Qw ro H rts ho");
    // Shared by WT, MT and ST: 30 names, or 33 columns with the texts. Tees have D_by_t where the
    // W list has h_by_tw, and they end in ro, H and Qs.
    const auto tee = Words(
        "W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet y yp bf_by_2tf D_by_t Ix Zx Sx "
        "rx Iy Zy Sy ry J Cw ro H Qs");
    // The positions are W, M, S, HP, C, MC, L, WT, MT, ST, double angles, rectangular HSS, round
    // HSS and pipe. HP at index 3 takes the M list with its k1, not the S list that stands before
    // it.
    return {w,
            m,
            s,
            m,
            c,
            c,
            Words("W A d b_small t kdes kdet x y xp yp b_by_t Ix Zx Sx rx Iy Zy Sy ry Iz rz Sz J Cw "
                  "ro H tan(a) Qs Iw zA zB zC wA wB wC SwA SwC SzA SzB SzC"),
            tee,
            tee,
            tee,
            Words("W A d b_small t y yp b_by_t Ix Zx Sx rx Iy Zy Sy ry ro H Qs"),
            Words("W A Ht h B b_small tnom tdes b_by_tdes h_by_tdes Ix Zx Sx rx Iy Zy Sy ry J C"),
            Words("W A h OD B tnom tdes D_by_t Ix Zx Sx rx Iy Zy Sy ry J C"),
            Words("W A h OD B ID tnom tdes D_by_t Ix Zx Sx rx Iy Zy Sy ry J")};
}

// Builds the complete heading row of one family: three text headings, then the numeric ones. The
// metric row starts from the US names and is changed in two ways, by leaving out h and B for round
// HSS and pipe and by adding a power-of-ten suffix to scaled columns. A heading is therefore
// edited once, in UsNumericColumns, for both systems.
std::vector<std::string> ColumnList(bool metric, int family) {
    // Columns the metric tables hold in millions. W44X335 has Ix 31100 in^4; times 25.4^4 that is
    // about 12945 million mm^4, and its metric twin W1100X499 gives 12900 under Ix_in_106.
    const std::set<std::string> scaled6 = {"Ix", "Iy", "Iz", "Iw", "Sw1", "Sw2", "Sw3"};
    // Columns the metric tables hold in thousands. W44X335 has Sx 1410 in^3; times 25.4^3 that is
    // about 23.1 million mm^3, stored as 23100 under Sx_in_103. J belongs here although Ix, also a
    // fourth power of length, is in the set above.
    const std::set<std::string> scaled3 = {"Zx", "Sx",  "Zy",  "Sy",  "Sz",  "J",   "Qf",
                                           "Qw", "SwA", "SwC", "SzA", "SzB", "SzC", "C"};
    std::vector<std::string> names = metric ? Words("Std_IDMt AISC_IDMt T_F") : Words("Std_IDImp AISC_IDImp T_F");
    // Copies the one list that is needed out of a temporary holding the lists of the 14 families.
    // A reference into that temporary would dangle as soon as the statement ends.
    const std::vector<std::string> numeric = UsNumericColumns()[family];
    for (const std::string& name : numeric) {
        // US headings go in as listed, including h and B of round HSS and pipe. Those two columns
        // exist there with zero in each cell, which ZerosOnlyWhereListed expects.
        if (!metric) {
            names.push_back(name);
        } else if (family >= kAiscHssRound && (name == "h" || name == "B")) {
            // Takes effect for families 12 and 13. Rectangular HSS, family 11, keeps both names in
            // metric, where HSS508X304.8X15.9 has h 465 and B 305. Two names fewer turn the 21
            // columns of the US row into 19.
            continue;
        } else {
            // Cw is the one name scaled by 10^9 and is tested after the two sets. A name that
            // matches nothing gets the empty suffix and stays as in the US row, as d, H and tan(a)
            // do. Ratios and plain lengths thus have the same heading in both systems, which lets
            // UnitSystemsShareTheRatios look them up by a single name.
            names.push_back(name + (scaled6.count(name)   ? "_in_106"
                                    : scaled3.count(name) ? "_in_103"
                                    : name == "Cw"        ? "_in_109"
                                                          : ""));
        }
    }
    return names;
}

// ------------------------------------------------------------ designations

const char kW[] =
    "W44 / W1100: X335 / X499, X290 / X433, X262 / X390, X230 / X343;"
    "W40 / W1000: X593 / X883, X503 / X748, X431 / X642, X397 / X591, X372 / X554, X362 / X539, "
    "X324 / X483, X297 / X443, X277 / X412, X249 / X371, X215 / X321, X199 / X296, X392 / X584, "
    "X331 / X494, X327 / X486, X294 / X438, X278 / X415, X264 / X393, X235 / X350, X211 / X314, "
    "X183 / X272, X167 / X249, X149 / X222;"
    "W36 / W920: X652 / X970, X529 / X787, X487 / X725, X441 / X656, X395 / X588, X361 / X537, "
    "X330 / X491, X302 / X449, X282 / X420, X262 / X390, X247 / X368, X231 / X344, X256 / X381, "
    "X232 / X345, X210 / X313, X194 / X289, X182 / X271, X170 / X253, X160 / X238, X150 / X223, "
    "X135 / X201;"
    "W33 / W840: X387 / X576, X354 / X527, X318 / X473, X291 / X433, X263 / X392, X241 / X359, "
    "X221 / X329, X201 / X299, X169 / X251, X152 / X226, X141 / X210, X130 / X193, X118 / X176;"
    "W30 / W760: X391 / X582, X357 / X531, X326 / X484, X292 / X434, X261 / X389, X235 / X350, "
    "X211 / X314, X191 / X284, X173 / X257, X148 / X220, X132 / X196, X124 / X185, X116 / X173, "
    "X108 / X161, X99 / X147, X90 / X134;"
    "W27 / W690: X539 / X802, X368 / X548, X336 / X500, X307 / X457, X281 / X419, X258 / X384, "
    "X235 / X350, X217 / X323, X194 / X289, X178 / X265, X161 / X240, X146 / X217, X129 / X192, "
    "X114 / X170, X102 / X152, X94 / X140, X84 / X125;"
    "W24 / W610: X370 / X551, X335 / X498, X306 / X455, X279 / X415, X250 / X372, X229 / X341, "
    "X207 / X307, X192 / X285, X176 / X262, X162 / X241, X146 / X217, X131 / X195, X117 / X174, "
    "X104 / X155, X103 / X153, X94 / X140, X84 / X125, X76 / X113, X68 / X101, X62 / X92, X55 / "
    "X82;"
    "W21 / W530: X201 / X300, X182 / X272, X166 / X248, X147 / X219, X132 / X196, X122 / X182, "
    "X111 / X165, X101 / X150, X93 / X138, X83 / X123, X73 / X109, X68 / X101, X62 / X92, X55 / "
    "X82, X48 / X72, X57 / X85, X50 / X74, X44 / X66;"
    "W18 / W460: X311 / X464, X283 / X421, X258 / X384, X234 / X349, X211 / X315, X192 / X286, "
    "X175 / X260, X158 / X235, X143 / X213, X130 / X193, X119 / X177, X106 / X158, X97 / X144, X86 "
    "/ X128, X76 / X113, X71 / X106, X65 / X97, X60 / X89, X55 / X82, X50 / X74, X46 / X68, X40 / "
    "X60, X35 / X52;"
    "W16 / W410: X100 / X149, X89 / X132, X77 / X114, X67 / X100, X57 / X85, X50 / X75, X45 / X67, "
    "X40 / X60, X36 / X53, X31 / X46.1, X26 / X38.8;"
    "W14 / W360: X730 / X1086, X665 / X990, X605 / X900, X550 / X818, X500 / X744, X455 / X677, "
    "X426 / X634, X398 / X592, X370 / X551, X342 / X509, X311 / X463, X283 / X421, X257 / X382, "
    "X233 / X347, X211 / X314, X193 / X287, X176 / X262, X159 / X237, X145 / X216, X132 / X196, "
    "X120 / X179, X109 / X162, X99 / X147, X90 / X134, X82 / X122, X74 / X110, X68 / X101, X61 / "
    "X91, X53 / X79, X48 / X72, X43 / X64, X38 / X57.8, X34 / X51, X30 / X44, X26 / X39, X22 / "
    "X32.9;"
    "W12 / W310: X336 / X500, X305 / X454, X279 / X415, X252 / X375, X230 / X342, X210 / X313, "
    "X190 / X283, X170 / X253, X152 / X226, X136 / X202, X120 / X179, X106 / X158, X96 / X143, X87 "
    "/ X129, X79 / X117, X72 / X107, X65 / X97, X58 / X86, X53 / X79, X50 / X74, X45 / X67, X40 / "
    "X60, X35 / X52, X30 / X44.5, X26 / X38.7, X22 / X32.7, X19 / X28.3, X16 / X23.8, X14 / X21;"
    "W10 / W250: X112 / X167, X100 / X149, X88 / X131, X77 / X115, X68 / X101, X60 / X89, X54 / "
    "X80, X49 / X73, X45 / X67, X39 / X58, X33 / X49.1, X30 / X44.8, X26 / X38.5, X22 / X32.7, X19 "
    "/ X28.4, X17 / X25.3, X15 / X22.3, X12 / X17.9;"
    "W8 / W200: X67 / X100, X58 / X86, X48 / X71, X40 / X59, X35 / X52, X31 / X46.1, X28 / X41.7, "
    "X24 / X35.9, X21 / X31.3, X18 / X26.6, X15 / X22.5, X13 / X19.3, X10 / X15;"
    "W6 / W150: X25 / X37.1, X20 / X29.8, X15 / X22.5, X16 / X24, X12 / X18, X9 / X13.5, X8.5 / "
    "X13;"
    "W5 / W130: X19 / X28.1, X16 / X23.8;"
    "W4 / W100: X13 / X19.3;";

// Two groups share the metric head M100, the M4 and the M3 sizes, so a metric head does not
// identify a group. The weight behind it keeps the full names apart, as M100X4.8 and M100X4.3.
// M5X18.9, the thirteenth size, is row 12, the row the Flags test picks out.
const char kM[] =
    "M12.5 / M318: X12.4 / X18.5, X11.6 / X17.3;"
    "M12 / M310: X11.8 / X17.6, X10.8 / X16.1, X10 / X14.9;"
    "M10 / M250: X9 / X13.4, X8 / X11.9, X7.5 / X11.2;"
    "M8 / M200: X6.5 / X9.7, X6.2 / X9.2;"
    "M6 / M150: X4.4 / X6.6, X3.7 / X5.5;"
    "M5 / M130: X18.9 / X28.1;"
    "M4 / M100: X6 / X8.9, X4.08 / X6.1, X3.45 / X5.1, X3.2 / X4.8;"
    "M3 / M100: X2.9 / X4.3;";

// The same 28 sizes come back halved, in the same order, in kST: S24X121 matches ST12X60.5 and
// S3X5.7 matches ST1.5X2.85. That makes the two lists easy to check against each other when one is
// edited.
const char kS[] =
    "S24 / S610: X121 / X180, X106 / X158, X100 / X149, X90 / X134, X80 / X119;"
    "S20 / S510: X96 / X143, X86 / X128, X75 / X112, X66 / X98.2;"
    "S18 / S460: X70 / X104, X54.7 / X81.4;"
    "S15 / S380: X50 / X74, X42.9 / X64;"
    "S12 / S310: X50 / X74, X40.8 / X60.7, X35 / X52, X31.8 / X47.3;"
    "S10 / S250: X35 / X52, X25.4 / X37.8;"
    "S8 / S200: X23 / X34, X18.4 / X27.4;"
    "S6 / S150: X17.25 / X25.7, X12.5 / X18.6;"
    "S5 / S130: X10 / X15;"
    "S4 / S100: X9.5 / X14.1, X7.7 / X11.5;"
    "S3 / S75: X7.5 / X11.2, X5.7 / X8.5;";

// No size here carries a T mark. Pairs would record one, but the Flags test compares marks row by
// row for the WT, MT and ST lists alone; for HP the expected flags rest on the zero in t_counts.
const char kHP[] =
    "HP18 / HP460: X204 / X304, X181 / X269, X157 / X234, X135 / X202;"
    "HP16 / HP410: X183 / X272, X162 / X242, X141 / X211, X121 / X181, X101 / X151, X88 / X131;"
    "HP14 / HP360: X117 / X174, X102 / X152, X89 / X132, X73 / X108;"
    "HP12 / HP310: X84 / X125, X74 / X110, X63 / X93, X53 / X79;"
    "HP10 / HP250: X57 / X85, X42 / X62;"
    "HP8 / HP200: X36 / X53;";

const char kC[] =
    "C15 / C380: X50 / X74, X40 / X60, X33.9 / X50.4;"
    "C12 / C310: X30 / X45, X25 / X37, X20.7 / X30.8;"
    "C10 / C250: X30 / X45, X25 / X37, X20 / X30, X15.3 / X22.8;"
    "C9 / C230: X20 / X30, X15 / X22, X13.4 / X19.9;"
    "C8 / C200: X18.75 / X27.9, X13.75 / X20.5, X11.5 / X17.1;"
    "C7 / C180: X14.75 / X22, X12.25 / X18.2, X9.8 / X14.6;"
    "C6 / C150: X13 / X19.3, X10.5 / X15.6, X8.2 / X12.2;"
    "C5 / C130: X9 / X13, X6.7 / X10.4;"
    "C4 / C100: X7.25 / X10.8, X6.25 / X9.3, X5.4 / X8, X4.5 / X6.7;"
    "C3 / C75: X6 / X8.9, X5 / X7.4, X4.1 / X6.1, X3.5 / X5.2;";

// Sizes stand in the row order of the table, which is not sorted by weight: among the MC6 sizes
// X15.3 comes before X16.3. Sorting a line would make entry i stand for another row.
const char kMC[] =
    "MC18 / MC460: X58 / X86, X51.9 / X77.2, X45.8 / X68.2, X42.7 / X63.5;"
    "MC13 / MC330: X50 / X74, X40 / X60, X35 / X52, X31.8 / X47.3;"
    "MC12 / MC310: X50 / X74, X45 / X67, X40 / X60, X35 / X52, X31 / X46, X14.3 / X21.3, X10.6 / "
    "X15.8;"
    "MC10 / MC250: X41.1 / X61.2, X33.6 / X50, X28.5 / X42.4, X25 / X37, X22 / X33, X8.4 / X12.5, "
    "X6.5 / X9.7;"
    "MC9 / MC230: X25.4 / X37.8, X23.9 / X35.6;"
    "MC8 / MC200: X22.8 / X33.9, X21.4 / X31.8, X20 / X29.8, X18.7 / X27.8, X8.5 / X12.6;"
    "MC7 / MC180: X22.7 / X33.8, X19.1 / X28.4;"
    "MC6 / MC150: X18 / X26.8, X15.3 / X22.8, X16.3 / X24.3, X15.1 / X22.5, X12 / X17.9, X7 / "
    "X10.4, X6.5 / X9.7;"
    "MC4 / MC100: X13.8 / X20.5;"
    "MC3 / MC75: X7.1 / X10.6;";

// Each entry is the US leg thickness alone, and Angles finds the metric one in kThickness. The
// list has 127 sizes, 51 of them with equal legs; ZerosOnlyWhereListed counts those 51 again from
// the leg values of the table.
const char kL[] =
    "L8X8 / L203X203: X1-1/8, X1, X7/8, X3/4, X5/8, X9/16, X1/2;"
    "L8X6 / L203X152: X1, X7/8, X3/4, X5/8, X9/16, X1/2, X7/16;"
    "L8X4 / L203X102: X1, X7/8, X3/4, X5/8, X9/16, X1/2, X7/16;"
    "L7X4 / L178X102: X3/4, X5/8, X1/2, X7/16, X3/8;"
    "L6X6 / L152X152: X1, X7/8, X3/4, X5/8, X9/16, X1/2, X7/16, X3/8, X5/16;"
    "L6X4 / L152X102: X7/8, X3/4, X5/8, X9/16, X1/2, X7/16, X3/8, X5/16;"
    "L6X3-1/2 / L152X89: X1/2, X3/8, X5/16;"
    "L5X5 / L127X127: X7/8, X3/4, X5/8, X1/2, X7/16, X3/8, X5/16;"
    "L5X3-1/2 / L127X89: X3/4, X5/8, X1/2, X3/8, X5/16, X1/4;"
    "L5X3 / L127X76: X1/2, X7/16, X3/8, X5/16, X1/4;"
    "L4X4 / L102X102: X3/4, X5/8, X1/2, X7/16, X3/8, X5/16, X1/4;"
    "L4X3-1/2 / L102X89: X1/2, X3/8, X5/16, X1/4;"
    "L4X3 / L102X76: X5/8, X1/2, X3/8, X5/16, X1/4;"
    "L3-1/2X3-1/2 / L89X89: X1/2, X7/16, X3/8, X5/16, X1/4;"
    "L3-1/2X3 / L89X76: X1/2, X7/16, X3/8, X5/16, X1/4;"
    "L3-1/2X2-1/2 / L89X64: X1/2, X3/8, X5/16, X1/4;"
    "L3X3 / L76X76: X1/2, X7/16, X3/8, X5/16, X1/4, X3/16;"
    "L3X2-1/2 / L76X64: X1/2, X7/16, X3/8, X5/16, X1/4, X3/16;"
    "L3X2 / L76X51: X1/2, X3/8, X5/16, X1/4, X3/16;"
    "L2-1/2X2-1/2 / L64X64: X1/2, X3/8, X5/16, X1/4, X3/16;"
    "L2-1/2X2 / L64X51: X3/8, X5/16, X1/4, X3/16;"
    "L2-1/2X1-1/2 / L64X38: X1/4, X3/16;"
    "L2X2 / L51X51: X3/8, X5/16, X1/4, X3/16, X1/8;";

// The mark (T) after a pair means that the flag of this size is expected to be T; Pairs takes it
// off before it splits the names. There are 45 marks, the number t_counts gives for this family. A
// mark has to follow the metric half after one blank, or it would stay part of the name.
const char kWT[] =
    "WT22 / WT550: X167.5 / X249.5, X145 / X216.5, X131 / X195, X115 / X171.5;"
    "WT20 / WT500: X296.5 / X441.5 (T), X251.5 / X374 (T), X215.5 / X321 (T), X198.5 / X295.5 (T), "
    "X186 / X277 (T), X181 / X269.5 (T), X162 / X241.5, X148.5 / X221.5, X138.5 / X206, X124.5 / "
    "X185.5, X107.5 / X160.5, X99.5 / X148, X196 / X292 (T), X165.5 / X247 (T), X163.5 / X243 (T), "
    "X147 / X219, X139 / X207.5, X132 / X196.5, X117.5 / X175, X105.5 / X157, X91.5 / X136, X83.5 "
    "/ X124.5, X74.5 / X111;"
    "WT18 / WT460: X326 / X485 (T), X264.5 / X393.5 (T), X243.5 / X362.5 (T), X220.5 / X328 (T), "
    "X197.5 / X294 (T), X180.5 / X268.5 (T), X165 / X245.5, X151 / X224.5, X141 / X210, X131 / "
    "X195, X123.5 / X184, X115.5 / X171.9, X128 / X190.5, X116 / X172.5, X105 / X156.5, X97 / "
    "X144.5, X91 / X135.5, X85 / X126.5, X80 / X119, X75 / X111.5, X67.5 / X100.5;"
    "WT16.5 / WT420: X193.5 / X288 (T), X177 / X263.5 (T), X159 / X236.5, X145.5 / X216.5, X131.5 "
    "/ X196, X120.5 / X179.5, X110.5 / X164.5, X100.5 / X149.5, X84.5 / X125.5, X76 / X113, X70.5 "
    "/ X105, X65 / X96.5, X59 / X88;"
    "WT15 / WT380: X195.5 / X291 (T), X178.5 / X265.5 (T), X163 / X242 (T), X146 / X217, X130.5 / "
    "X194.5, X117.5 / X175, X105.5 / X157, X95.5 / X142, X86.5 / X128.5, X74 / X110, X66 / X98, "
    "X62 / X92.5, X58 / X86.5, X54 / X80.5, X49.5 / X73.5, X45 / X67;"
    "WT13.5 / WT345: X269.5 / X401 (T), X184 / X274 (T), X168 / X250 (T), X153.5 / X228.5 (T), "
    "X140.5 / X209.5, X129 / X192, X117.5 / X175, X108.5 / X161.5, X97 / X144.5, X89 / X132.5, "
    "X80.5 / X120, X73 / X108.5, X64.5 / X96, X57 / X85, X51 / X76, X47 / X70, X42 / X62.5;"
    "WT12 / WT305: X185 / X275.5 (T), X167.5 / X249 (T), X153 / X227.5 (T), X139.5 / X207.5 (T), "
    "X125 / X186, X114.5 / X170.5, X103.5 / X153.5, X96 / X142.5, X88 / X131, X81 / X120.5, X73 / "
    "X108.5, X65.5 / X97.5, X58.5 / X87, X52 / X77.5, X51.5 / X76.5, X47 / X70, X42 / X62.5, X38 / "
    "X56.5, X34 / X50.5, X31 / X46, X27.5 / X41;"
    "WT10.5 / WT265: X100.5 / X150, X91 / X136, X83 / X124, X73.5 / X109.5, X66 / X98, X61 / X91, "
    "X55.5 / X82.5, X50.5 / X75, X46.5 / X69, X41.5 / X61.5, X36.5 / X54.5, X34 / X50.5, X31 / "
    "X46, X27.5 / X41, X24 / X36, X28.5 / X42.5, X25 / X37, X22 / X33;"
    "WT9 / WT230: X155.5 / X232, X141.5 / X210.5, X129 / X192, X117 / X174.5, X105.5 / X157.5, X96 "
    "/ X143, X87.5 / X130, X79 / X117.5, X71.5 / X106.5, X65 / X96.5, X59.5 / X88.5, X53 / X79, "
    "X48.5 / X72, X43 / X64, X38 / X56.5, X35.5 / X53, X32.5 / X48.5, X30 / X44.5, X27.5 / X41, "
    "X25 / X37, X23 / X34, X20 / X30, X17.5 / X26;"
    "WT8 / WT205: X50 / X74.5, X44.5 / X66, X38.5 / X57, X33.5 / X50, X28.5 / X42.5, X25 / X37.5, "
    "X22.5 / X33.5, X20 / X30, X18 / X26.5, X15.5 / X23.05, X13 / X19.4;"
    "WT7 / WT180: X365 / X543 (T), X332.5 / X495 (T), X302.5 / X450 (T), X275 / X409 (T), X250 / "
    "X372 (T), X227.5 / X338.5 (T), X213 / X317 (T), X199 / X296 (T), X185 / X275.5 (T), X171 / "
    "X254.5 (T), X155.5 / X231.5 (T), X141.5 / X210.5 (T), X128.5 / X191, X116.5 / X173.5, X105.5 "
    "/ X157, X96.5 / X143.5, X88 / X131, X79.5 / X118.5, X72.5 / X108, X66 / X98, X60 / X89.5, "
    "X54.5 / X81, X49.5 / X73.5, X45 / X67, X41 / X61, X37 / X55, X34 / X50.5, X30.5 / X45.5, "
    "X26.5 / X39.5, X24 / X36, X21.5 / X32, X19 / X28.9, X17 / X25.5, X15 / X22, X13 / X19.5, X11 "
    "/ X16.45;"
    "WT6 / WT155: X168 / X250 (T), X152.5 / X227 (T), X139.5 / X207.5 (T), X126 / X187.5 (T), X115 "
    "/ X171 (T), X105 / X156.5, X95 / X141.5, X85 / X126.5, X76 / X113, X68 / X101, X60 / X89.5, "
    "X53 / X79, X48 / X71.5, X43.5 / X64.5, X39.5 / X58.5, X36 / X53.5, X32.5 / X48.5, X29 / X43, "
    "X26.5 / X39.5, X25 / X37, X22.5 / X33.5, X20 / X30, X17.5 / X26, X15 / X22.25, X13 / X19.35, "
    "X11 / X16.35, X9.5 / X14.15, X8 / X11.9, X7 / X10.5;"
    "WT5 / WT125: X56 / X83.5, X50 / X74.5, X44 / X65.5, X38.5 / X57.5, X34 / X50.5, X30 / X44.5, "
    "X27 / X40, X24.5 / X36.5, X22.5 / X33.5, X19.5 / X29, X16.5 / X24.55, X15 / X22.4, X13 / "
    "X19.25, X11 / X16.35, X9.5 / X14.2, X8.5 / X12.65, X7.5 / X11.15, X6 / X8.95;"
    "WT4 / WT100: X33.5 / X50, X29 / X43, X24 / X35.5, X20 / X29.5, X17.5 / X26, X15.5 / X23.05, "
    "X14 / X20.85, X12 / X17.95, X10.5 / X15.65, X9 / X13.3, X7.5 / X11.25, X6.5 / X9.65, X5 / "
    "X7.5;"
    "WT3 / WT75: X12.5 / X18.55, X10 / X14.9, X7.5 / X11.25, X8 / X12, X6 / X9, X4.5 / X6.75, "
    "X4.25 / X6.5;"
    "WT2.5 / WT65: X9.5 / X14.05, X8 / X11.9;"
    "WT2 / WT50: X6.5 / X9.65;";

// The metric text is taken literally, so MT159X9.70 keeps its last zero although its weight cell
// is the number 9.7. The one mark is on MT2.5X9.45, which is half of M5X18.9, the flagged row of
// the M family.
const char kMT[] =
    "MT6.25 / MT159: X6.2 / X9.70, X5.8 / X8.65;"
    "MT6 / MT155: X5.9 / X8.8, X5.4 / X8.05, X5 / X7.45;"
    "MT5 / MT125: X4.5 / X6.7, X4 / X5.95, X3.75 / X5.6;"
    "MT4 / MT100: X3.25 / X4.85, X3.1 / X4.6;"
    "MT3 / MT75: X2.2 / X3.3, X1.85 / X2.75;"
    "MT2.5 / MT65: X9.45 / X14.05 (T);"
    "MT2 / MT50: X3 / X4.45;";

// A half weight need not have the digits that halving would give: S6X17.25 halves to 8.625, but
// the tee is ST3X8.6, and its weight cell, checked in SingleCells, is 8.6 too.
const char kST[] =
    "ST12 / ST305: X60.5 / X90, X53 / X79, X50 / X74.5, X45 / X67, X40 / X59.5;"
    "ST10 / ST255: X48 / X71.5, X43 / X64, X37.5 / X56, X33 / X49.1;"
    "ST9 / ST230: X35 / X52, X27.35 / X40.7;"
    "ST7.5 / ST190: X25 / X37, X21.45 / X32;"
    "ST6 / ST155: X25 / X37, X20.4 / X30.35, X17.5 / X26, X15.9 / X23.65;"
    "ST5 / ST125: X17.5 / X26, X12.7 / X18.9;"
    "ST4 / ST100: X11.5 / X17, X9.2 / X13.7;"
    "ST3 / ST75: X8.6 / X12.85, X6.25 / X9.3;"
    "ST2.5 / ST65: X5 / X7.5;"
    "ST2 / ST50: X4.75 / X7.05, X3.85 / X5.75;"
    "ST1.5 / ST37.5: X3.75 / X5.6, X2.85 / X4.25;";

// Gives the 51 base sizes with equal legs. DoubleAngles writes each one three times, once without
// a spacing and twice with one, which makes the first 153 rows of the family.
const char kDblLEqual[] =
    "2L8X8 / 2L203X203: X1-1/8, X1, X7/8, X3/4, X5/8, X9/16, X1/2;"
    "2L6X6 / 2L152X152: X1, X7/8, X3/4, X5/8, X9/16, X1/2, X7/16, X3/8, X5/16;"
    "2L5X5 / 2L127X127: X7/8, X3/4, X5/8, X1/2, X7/16, X3/8, X5/16;"
    "2L4X4 / 2L102X102: X3/4, X5/8, X1/2, X7/16, X3/8, X5/16, X1/4;"
    "2L3-1/2X3-1/2 / 2L89X89: X1/2, X7/16, X3/8, X5/16, X1/4;"
    "2L3X3 / 2L76X76: X1/2, X7/16, X3/8, X5/16, X1/4, X3/16;"
    "2L2-1/2X2-1/2 / 2L64X64: X1/2, X3/8, X5/16, X1/4, X3/16;"
    "2L2X2 / 2L51X51: X3/8, X5/16, X1/4, X3/16, X1/8;";

// Gives the 76 base sizes with unequal legs. Each is used with three spacings and with both
// endings, LLBB and SLBB, so it stands for 6 rows: 76 x 6 = 456, and with the 153 equal-leg rows
// the family has 609.
const char kDblLUnequal[] =
    "2L8X6 / 2L203X152: X1, X7/8, X3/4, X5/8, X9/16, X1/2, X7/16;"
    "2L8X4 / 2L203X102: X1, X7/8, X3/4, X5/8, X9/16, X1/2, X7/16;"
    "2L7X4 / 2L178X102: X3/4, X5/8, X1/2, X7/16, X3/8;"
    "2L6X4 / 2L152X102: X7/8, X3/4, X5/8, X9/16, X1/2, X7/16, X3/8, X5/16;"
    "2L6X3-1/2 / 2L152X89: X1/2, X3/8, X5/16;"
    "2L5X3-1/2 / 2L127X89: X3/4, X5/8, X1/2, X3/8, X5/16, X1/4;"
    "2L5X3 / 2L127X76: X1/2, X7/16, X3/8, X5/16, X1/4;"
    "2L4X3-1/2 / 2L102X89: X1/2, X3/8, X5/16, X1/4;"
    "2L4X3 / 2L102X76: X5/8, X1/2, X3/8, X5/16, X1/4;"
    "2L3-1/2X3 / 2L89X76: X1/2, X7/16, X3/8, X5/16, X1/4;"
    "2L3-1/2X2-1/2 / 2L89X64: X1/2, X3/8, X5/16, X1/4;"
    "2L3X2-1/2 / 2L76X64: X1/2, X7/16, X3/8, X5/16, X1/4, X3/16;"
    "2L3X2 / 2L76X51: X1/2, X3/8, X5/16, X1/4, X3/16;"
    "2L2-1/2X2 / 2L64X51: X3/8, X5/16, X1/4, X3/16;"
    "2L2-1/2X1-1/2 / 2L64X38: X1/4, X3/16;";

// The same nominal wall is not written alike throughout: from HSS16 down to HSS5 it is .312 with
// metric 7.9, for HSS4 and HSS3.5 it is .313 with metric 8. One shared wall table, as
// RectangularHss uses, would not fit here. X.120 / X3.0 keeps its zero, so the metric name is
// HSS48.3X3.0.
const char kHssRound[] =
    "HSS20 / HSS508: X.500 / X12.7, X.375 / X9.5;"
    "HSS18 / HSS457.2: X.500 / X12.7, X.375 / X9.5;"
    "HSS16 / HSS406.4: X.625 / X15.9, X.500 / X12.7, X.438 / X11.1, X.375 / X9.5, X.312 / X7.9, "
    "X.250 / X6.4;"
    "HSS14 / HSS355.6: X.625 / X15.9, X.500 / X12.7, X.375 / X9.5, X.312 / X7.9, X.250 / X6.4;"
    "HSS12.75 / HSS323.9: X.500 / X12.7, X.375 / X9.5, X.250 / X6.4;"
    "HSS10.75 / HSS273.1: X.500 / X12.7, X.375 / X9.5, X.250 / X6.4;"
    "HSS10 / HSS254: X.625 / X15.9, X.500 / X12.7, X.375 / X9.5, X.312 / X7.9, X.250 / X6.4, X.188 "
    "/ X4.8;"
    "HSS9.625 / HSS244.5: X.500 / X12.7, X.375 / X9.5, X.312 / X7.9, X.250 / X6.4, X.188 / X4.8;"
    "HSS8.625 / HSS219.1: X.625 / X15.9, X.500 / X12.7, X.375 / X9.5, X.322 / X8.2, X.250 / X6.4, "
    "X.188 / X4.8;"
    "HSS7.625 / HSS193.7: X.375 / X9.5, X.328 / X8.3;"
    "HSS7.5 / HSS190.5: X.500 / X12.7, X.375 / X9.5, X.312 / X7.9, X.250 / X6.4, X.188 / X4.8;"
    "HSS7 / HSS177.8: X.500 / X12.7, X.375 / X9.5, X.312 / X7.9, X.250 / X6.4, X.188 / X4.8, X.125 "
    "/ X3.2;"
    "HSS6.875 / HSS174.6: X.500 / X12.7, X.375 / X9.5, X.312 / X7.9, X.250 / X6.4, X.188 / X4.8;"
    "HSS6.625 / HSS168.3: X.500 / X12.7, X.432 / X11, X.375 / X9.5, X.312 / X7.9, X.280 / X7.1, "
    "X.250 / X6.4, X.188 / X4.8, X.125 / X3.2;"
    "HSS6 / HSS152.4: X.500 / X12.7, X.375 / X9.5, X.312 / X7.9, X.280 / X7.1, X.250 / X6.4, X.188 "
    "/ X4.8, X.125 / X3.2;"
    "HSS5.563 / HSS141.3: X.500 / X12.7, X.375 / X9.5, X.258 / X6.6, X.188 / X4.8, X.134 / X3.4;"
    "HSS5.5 / HSS139.7: X.500 / X12.7, X.375 / X9.5, X.258 / X6.6;"
    "HSS5 / HSS127: X.500 / X12.7, X.375 / X9.5, X.312 / X7.9, X.258 / X6.6, X.250 / X6.4, X.188 / "
    "X4.8, X.125 / X3.2;"
    "HSS4.5 / HSS114.3: X.375 / X9.5, X.337 / X8.6, X.237 / X6, X.188 / X4.8, X.125 / X3.2;"
    "HSS4 / HSS101.6: X.313 / X8, X.250 / X6.4, X.237 / X6, X.226 / X5.7, X.220 / X5.6, X.188 / "
    "X4.8, X.125 / X3.2;"
    "HSS3.5 / HSS88.9: X.313 / X8, X.300 / X7.6, X.250 / X6.4, X.216 / X5.5, X.203 / X5.2, X.188 / "
    "X4.8, X.125 / X3.2;"
    "HSS3 / HSS76.2: X.250 / X6.4, X.216 / X5.5, X.203 / X5.2, X.188 / X4.8, X.152 / X3.9, X.134 / "
    "X3.4, X.125 / X3.2;"
    "HSS2.875 / HSS73: X.250 / X6.4, X.203 / X5.2, X.188 / X4.8, X.125 / X3.2;"
    "HSS2.5 / HSS63.5: X.250 / X6.4, X.188 / X4.8, X.125 / X3.2;"
    "HSS2.375 / HSS60.3: X.250 / X6.4, X.218 / X5.5, X.188 / X4.8, X.154 / X3.9, X.125 / X3.2;"
    "HSS1.9 / HSS48.3: X.188 / X4.8, X.145 / X3.7, X.120 / X3.0;"
    "HSS1.66 / HSS42.2: X.140 / X3.6;";

// One line per height: "H = B: first to last wall; ...", lines ended by "|".
const char kHssRect[] =
    "20 = 12: 5/8 to 5/16; 8: 5/8 to 5/16; 4: 1/2 to 1/4|"
    "18 = 6: 5/8 to 1/4|"
    "16 = 16: 5/8 to 5/16; 12: 5/8 to 5/16; 8: 5/8 to 1/4; 4: 5/8 to 3/16|"
    "14 = 14: 5/8 to 5/16; 10: 5/8 to 1/4; 6: 5/8 to 3/16; 4: 5/8 to 3/16|"
    "12 = 12: 5/8 to 3/16; 10: 1/2 to 1/4; 8: 5/8 to 3/16; 6: 5/8 to 3/16; 4: 5/8 to 3/16; 3-1/2: "
    "3/8 to 5/16; 3: 5/16 to 3/16; 2: 5/16 to 3/16|"
    "10 = 10: 5/8 to 3/16; 8: 5/8 to 3/16; 6: 5/8 to 3/16; 5: 3/8 to 3/16; 4: 5/8 to 1/8; 3-1/2: "
    "1/2 to 1/8; 3: 3/8 to 1/8; 2: 3/8 to 1/8|"
    "9 = 9: 5/8 to 1/8; 7: 5/8 to 3/16; 5: 5/8 to 3/16; 3: 1/2 to 3/16|"
    "8 = 8: 5/8 to 1/8; 6: 5/8 to 3/16; 4: 5/8 to 1/8; 3: 1/2 to 1/8; 2: 3/8 to 1/8|"
    "7 = 7: 5/8 to 1/8; 5: 1/2 to 1/8; 4: 1/2 to 1/8; 3: 1/2 to 1/8; 2: 1/4 to 1/8|"
    "6 = 6: 5/8 to 1/8; 5: 1/2 to 1/8; 4: 1/2 to 1/8; 3: 1/2 to 1/8; 2: 3/8 to 1/8|"
    "5-1/2 = 5-1/2: 3/8 to 1/8|"
    "5 = 5: 1/2 to 1/8; 4: 1/2 to 1/8; 3: 1/2 to 1/8; 2-1/2: 1/4 to 1/8; 2: 3/8 to 1/8|"
    "4-1/2 = 4-1/2: 1/2 to 1/8|"
    "4 = 4: 1/2 to 1/8; 3: 3/8 to 1/8; 2-1/2: 3/8 to 1/8; 2: 3/8 to 1/8|"
    "3-1/2 = 3-1/2: 3/8 to 1/8; 2-1/2: 3/8 to 1/8; 2: 1/4 to 1/8; 1-1/2: 1/4 to 1/8|"
    "3 = 3: 3/8 to 1/8; 2-1/2: 5/16 to 1/8; 2: 5/16 to 1/8; 1-1/2: 1/4 to 1/8; 1: 3/16 to 1/8|"
    "2-1/2 = 2-1/2: 5/16 to 1/8; 2: 1/4 to 1/8; 1-1/2: 1/4 to 1/8; 1: 3/16 to 1/8|"
    "2-1/4 = 2-1/4: 1/4 to 1/8; 2: 3/16 to 1/8|"
    "2 = 2: 1/4 to 1/8; 1-1/2: 3/16 to 1/8; 1: 3/16 to 1/8|";

// Each row has three finished names parted by blanks: US designation, US label and metric
// designation. The first two can differ, as in Pipe10SCH40 with label Pipe10STD, or agree, as in
// Pipe12STD. The 15 STD rows come first, then 15 XS rows and 7 XXS rows, 37 in all.
const char kPipe[] =
    "Pipe12STD Pipe12STD Pipe305STD;"
    "Pipe10SCH40 Pipe10STD Pipe254STD;"
    "Pipe8SCH40 Pipe8STD Pipe203STD;"
    "Pipe6SCH40 Pipe6STD Pipe152STD;"
    "Pipe5SCH40 Pipe5STD Pipe127STD;"
    "Pipe4SCH40 Pipe4STD Pipe102STD;"
    "Pipe3-1/2SCH40 Pipe3-1/2STD Pipe89STD;"
    "Pipe3SCH40 Pipe3STD Pipe76STD;"
    "Pipe2-1/2SCH40 Pipe2-1/2STD Pipe64STD;"
    "Pipe2SCH40 Pipe2STD Pipe51STD;"
    "Pipe1-1/2SCH40 Pipe1-1/2STD Pipe38STD;"
    "Pipe1-1/4SCH40 Pipe1-1/4STD Pipe32STD;"
    "Pipe1SCH40 Pipe1STD Pipe25STD;"
    "Pipe3/4SCH40 Pipe3/4STD Pipe19STD;"
    "Pipe1/2SCH40 Pipe1/2STD Pipe13STD;"
    "Pipe12XS Pipe12XS Pipe305XS;"
    "Pipe10SCH80 Pipe10XS Pipe254XS;"
    "Pipe8SCH80 Pipe8XS Pipe203XS;"
    "Pipe6SCH80 Pipe6XS Pipe152XS;"
    "Pipe5SCH80 Pipe5XS Pipe127XS;"
    "Pipe4SCH80 Pipe4XS Pipe102XS;"
    "Pipe3-1/2SCH80 Pipe3-1/2XS Pipe89XS;"
    "Pipe3SCH80 Pipe3XS Pipe76XS;"
    "Pipe2-1/2SCH80 Pipe2-1/2XS Pipe64XS;"
    "Pipe2SCH80 Pipe2XS Pipe51XS;"
    "Pipe1-1/2SCH80 Pipe1-1/2XS Pipe38XS;"
    "Pipe1-1/4SCH80 Pipe1-1/4XS Pipe32XS;"
    "Pipe1SCH80 Pipe1XS Pipe25XS;"
    "Pipe3/4SCH80 Pipe3/4XS Pipe19XS;"
    "Pipe1/2SCH80 Pipe1/2XS Pipe13XS;"
    "Pipe8XXS Pipe8XXS Pipe203XXS;"
    "Pipe6XXS Pipe6XXS Pipe152XXS;"
    "Pipe5XXS Pipe5XXS Pipe127XXS;"
    "Pipe4XXS Pipe4XXS Pipe102XXS;"
    "Pipe3XXS Pipe3XXS Pipe76XXS;"
    "Pipe2-1/2XXS Pipe2-1/2XXS Pipe64XXS;"
    "Pipe2XXS Pipe2XXS Pipe51XXS;";

// Designations of one family: US designations, US labels, metric designations.
struct Names {
    // The three lists are filled in step: index i is the same shape in us, label and metric, and
    // also its row in the table. A parser that skipped one push would shift the rest of that list.
    std::vector<std::string> us;
    // Differs from us for HSS and for part of the pipes: HSS20X12X.625 is labelled HSS20X12X5/8,
    // and HSS1.66X.140 is labelled HSS1.660X0.140. For the other families it is a copy of us.
    std::vector<std::string> label;
    // Compared with both the designation and the label column of the metric tables, which are
    // expected to hold the same text, so there is no separate list of metric labels.
    std::vector<std::string> metric;
    // Keyed by US name even when the metric tables are checked; the Flags test gets from a metric
    // row to its US name through the shared index. It stays empty for a list without marks and for
    // the lists that Pairs does not build.
    std::set<std::string> flagged;  // US designations marked "T"
};

// "US / Metric" into its two halves (a half may hold a fraction's slash).
std::vector<std::string> Halves(const std::string& text) {
    // Looks for a slash with a blank on both sides. "L6X3-1/2 / L152X89" thus gives L6X3-1/2 and
    // L152X89, where a search for the bare slash would cut after L6X3-1.
    const size_t slash = text.find(" / ");
    // The 3 is the length of the separator with its two blanks. The text has to contain one, since
    // both halves are cut relative to its position.
    return {text.substr(0, slash), text.substr(slash + 3)};
}

// "US / Metric: Xa / Xb (T), Xc / Xd; ..." lines.
Names Pairs(const char* groups) {
    // Walks the groups and, inside each, the sizes, and joins head and size separately for each
    // system: the heads W44 / W1100 with X335 / X499 give W44X335 and W1100X499.
    Names names;
    for (const std::string& group : Split(groups, ';')) {
        // The colon ends the heads, and the sizes contain none. The part before it has the same
        // "US / Metric" form as an entry, so Halves serves for both.
        const size_t colon = group.find(':');
        const std::vector<std::string> heads = Halves(group.substr(0, colon));
        // Takes each entry by value, because a mark is cut off the string in place. Head and size
        // are joined with nothing between them, so an entry has to arrive without the blank that
        // follows each comma in the lists.
        for (std::string entry : Split(group.substr(colon + 1), ',')) {
            // The length test comes first and keeps size() - 4 from wrapping around for a very
            // short entry. The mark and the blank before it are four characters, so the same 4
            // serves to find it and to cut it.
            const bool flagged = entry.size() > 4 && entry.compare(entry.size() - 4, 4, " (T)") == 0;
            // Has to happen before Halves, or the metric name would end in the mark: WT500X441.5
            // (T) instead of WT500X441.5.
            if (flagged) entry.resize(entry.size() - 4);
            const std::vector<std::string> parts = Halves(entry);
            names.us.push_back(heads[0] + parts[0]);
            // The label starts as the US designation. For round HSS, AllNames rewrites it
            // afterwards; for the other families read by this function the two are expected to be
            // equal.
            names.label.push_back(heads[0] + parts[0]);
            names.metric.push_back(heads[1] + parts[1]);
            // Takes the name pushed last into us, so it has to stay behind that push. Before it,
            // back() would mark the previous size.
            if (flagged) names.flagged.insert(names.us.back());
        }
    }
    return names;
}

// Metric thickness as angle names write it, not a conversion for values: 3/4 in is 19.05 mm, the
// name says 19, and the t cell of L203X203X19 holds 19.1. Keeping text on both sides means that no
// number formatting can change a digit. Single and double angles both use it through Angles.
const std::map<std::string, std::string> kThickness = {
    {"1-1/8", "28.6"}, {"1", "25.4"},   {"7/8", "22.2"},  {"3/4", "19"},  {"5/8", "15.9"},
    {"9/16", "14.3"},  {"1/2", "12.7"}, {"7/16", "11.1"}, {"3/8", "9.5"}, {"5/16", "7.9"},
    {"1/4", "6.4"},    {"3/16", "4.8"}, {"1/8", "3.2"}};

// "US / Metric: X<thickness>, ..." angle lines; the metric thickness from the table.
Names Angles(const char* groups) {
    // Walks the groups as Pairs does, but an entry has one part only, as the metric thickness is
    // looked up and not read. The double-angle strings go through here too, with heads that begin
    // with 2L, before DoubleAngles adds spacings and endings.
    Names names;
    for (const std::string& group : Split(groups, ';')) {
        const size_t colon = group.find(':');
        const std::vector<std::string> heads = Halves(group.substr(0, colon));
        for (const std::string& entry : Split(group.substr(colon + 1), ',')) {
            names.us.push_back(heads[0] + entry);
            names.label.push_back(heads[0] + entry);
            // substr(1) drops the X for the lookup, and the X is put back by hand: X1-1/8 under
            // the head L203X203 becomes L203X203X28.6. at() throws for a fraction that is not in
            // the map, so a mistyped size ends the test instead of giving a wrong name.
            names.metric.push_back(heads[1] + "X" + kThickness.at(entry.substr(1)));
        }
    }
    return names;
}

// Multiplies the base sizes by spacing and leg arrangement. The arrangement varies slowest, then
// the size, then the spacing, which gives rows 0 to 152 for equal legs, 153 to 380 for LLBB and
// 381 to 608 for SLBB.
Names DoubleAngles() {
    Names names;
    const Names equal = Angles(kDblLEqual);
    const Names unequal = Angles(kDblLUnequal);
    // Captures names by reference and appends to it, so the order of the three calls below is the
    // order of the rows. The suffix comes after the spacing, as in 2L8X6X1X3/8LLBB.
    auto add = [&](const Names& sizes, const std::string& suffix) {
        for (size_t i = 0; i < sizes.us.size(); ++i) {
            // Each pair is the spacing in US and metric spelling; the first is empty, for the row
            // without one. std::pair deduces const char* from the literals, so the three entries
            // have one type and can stand in a braced list. SingleCells relies on the three rows
            // being neighbours when it reads plain + 1 and plain + 2.
            for (const auto& [us, metric] : {std::pair{"", ""}, std::pair{"X3/8", "X9"}, std::pair{"X3/4", "X19"}}) {
                // The last row of the family shows the joining: 2L2-1/2X1-1/2X3/16 with X3/4 and
                // SLBB gives 2L2-1/2X1-1/2X3/16X3/4SLBB, and in metric 2L64X38X4.8X19SLBB.
                names.us.push_back(sizes.us[i] + us + suffix);
                names.metric.push_back(sizes.metric[i] + metric + suffix);
            }
        }
    };
    // With equal legs there is no long or short side to put back to back, so these sizes come once
    // and without an ending.
    add(equal, "");
    add(unequal, "LLBB");
    add(unequal, "SLBB");
    // The US labels of this family equal the designations, so the finished list is copied in one
    // go. Copied before the calls above, it would be empty.
    names.label = names.us;
    return names;
}

// Expands heights, widths and wall ranges into single sizes. Rows follow kHssRect, with the walls
// from thick to thin inside each width. The range 5/8 to 5/16 stands for four sizes, and the first
// line, height 20 with widths 12, 8 and 4, for twelve.
Names RectangularHss() {
    // Outside dimensions as metric names spell them, 304.8 for 12 in. They serve for names alone:
    // the B cell of HSS508X304.8X15.9 is 305.
    const std::map<std::string, std::string> mm = {
        {"20", "508"},      {"18", "457.2"},   {"16", "406.4"},    {"14", "355.6"}, {"12", "304.8"},
        {"10", "254"},      {"9", "228.6"},    {"8", "203.2"},     {"7", "177.8"},  {"6", "152.4"},
        {"5-1/2", "139.7"}, {"5", "127"},      {"4-1/2", "114.3"}, {"4", "101.6"},  {"3-1/2", "88.9"},
        {"3", "76.2"},      {"2-1/2", "63.5"}, {"2-1/4", "57.2"},  {"2", "50.8"},   {"1-1/2", "38.1"},
        {"1", "25.4"}};
    // Each row has one wall in three spellings: as in the US label, as in the US designation and
    // as in the metric name. The rows run from thickest to thinnest, and a range is read as a run
    // of neighbouring rows, so a wall inserted in the middle would enter each range that spans it.
    const std::vector<std::vector<std::string>> walls = {
        {"5/8", ".625", "15.9"}, {"1/2", ".500", "12.7"}, {"3/8", ".375", "9.5"}, {"5/16", ".313", "7.9"},
        {"1/4", ".250", "6.4"},  {"3/16", ".188", "4.8"}, {"1/8", ".125", "3.2"}};
    // Finds a wall by its fraction, so 5/8 gives 0, 5/16 gives 3 and 1/8 gives 6. The loop below
    // needs the index and not the row itself, because it steps from one end of a range to the
    // other.
    auto wall_index = [&](const std::string& fraction) {
        for (size_t i = 0; i < walls.size(); ++i)
            if (walls[i][0] == fraction) return i;
        ADD_FAILURE() << fraction;
        return walls.size();
    };
    Names names;
    for (const std::string& line : Split(kHssRect, '|')) {
        // Finds the equals sign together with its blanks, so the height before it has none and the
        // + 3 below lands on the first width. In "5-1/2 = 5-1/2: 3/8 to 1/8" the height is 5-1/2.
        const size_t equals = line.find(" = ");
        const std::string height = line.substr(0, equals);
        for (const std::string& run : Split(line.substr(equals + 3), ';')) {
            const size_t colon = run.find(':');
            const std::string width = run.substr(0, colon);
            // Skips the colon and the blank after it. The range has to begin right at the
            // fraction, since wall_index compares whole strings and a leading blank would keep it
            // from matching.
            const std::string range = run.substr(colon + 2);
            const size_t to = range.find(" to ");
            // Both ends belong to the range: 1/2 to 1/4 runs from index 1 to 4 and gives .500,
            // .375, .313 and .250. A range has to be written from thick to thin; the other way
            // round the loop would not run at all and the sizes would be missing. The + 4 skips
            // the word "to" with its two blanks.
            for (size_t i = wall_index(range.substr(0, to)); i <= wall_index(range.substr(to + 4)); ++i) {
                // The part that designation and label have in common. They differ in the wall
                // alone, HSS20X12X.625 against HSS20X12X5/8.
                const std::string size = "HSS" + height + "X" + width + "X";
                names.us.push_back(size + walls[i][1]);
                names.label.push_back(size + walls[i][0]);
                // at() throws for a dimension that mm lacks, so a new height or width in kHssRect
                // needs an entry there first. Height 20, width 12 and the first wall give
                // HSS508X304.8X15.9.
                names.metric.push_back("HSS" + mm.at(height) + "X" + mm.at(width) + "X" + walls[i][2]);
            }
        }
    }
    return names;
}

// Rewrites a round HSS designation in the form of the US label column. A diameter with a decimal
// point is brought to three decimals, a whole one is left alone, and the wall gets a leading zero:
// HSS1.66X.140 becomes HSS1.660X0.140 and HSS20X.500 becomes HSS20X0.500.
std::string RoundLabel(const std::string& standard) {
    // The prefix HSS contains no X, so the first X is the one before the wall. The diameter starts
    // at position 3 and is x - 3 characters long: in HSS1.66X.140 x is 7 and the length is 4.
    const size_t x = standard.find('X');
    std::string diameter = standard.substr(3, x - 3);
    // The + 4 counts the point and three digits. In 1.66 the point is at position 1, so the text
    // grows to 5 characters, 1.660. 5.563 has that length already and does not change. A whole
    // diameter such as 20 has no point and skips this step.
    if (diameter.find('.') != std::string::npos) diameter.resize(diameter.find('.') + 4, '0');
    // The wall begins with its decimal point, so putting X0 before .140 makes X0.140.
    return "HSS" + diameter + "X0" + standard.substr(x + 1);
}

// Collects the expected names of the 14 families so that all[f] belongs to family f. The strings
// are parsed anew on each call, so a test calls this once and keeps the result.
std::vector<Names> AllNames() {
    // Holds 13 lists, W to round HSS, in the order of AiscShapeFamily; the pipe list follows at
    // the end. Two lists swapped here would compare one family with the names of another.
    std::vector<Names> all = {Pairs(kW),      Pairs(kM),        Pairs(kS),       Pairs(kHP), Pairs(kC),
                              Pairs(kMC),     Angles(kL),       Pairs(kWT),      Pairs(kMT), Pairs(kST),
                              DoubleAngles(), RectangularHss(), Pairs(kHssRound)};
    // The labels are still copies of the US designations from Pairs, which is the form RoundLabel
    // reads. The loop goes by reference and changes them in place, and it must run once: a second
    // pass would turn X0.500 into X00.500.
    for (std::string& label : all[kAiscHssRound].label) label = RoundLabel(label);
    Names pipes;
    for (const std::string& row : Split(kPipe, ';')) {
        // Pipe rows need no heads, no lookup and no joining, since each cell is a finished name.
        // Names without blanks are what allows the split at blanks.
        const std::vector<std::string> cells = Words(row);
        pipes.us.push_back(cells[0]);
        pipes.label.push_back(cells[1]);
        pipes.metric.push_back(cells[2]);
    }
    // Lands at index 13, the value of kAiscPipe, because 13 lists are in the vector already.
    all.push_back(pipes);
    return all;
}

// ------------------------------------------------------------ tests

class Aisc141Catalogue : public ::testing::TestWithParam<bool> {
protected:
    // True in the metric run of a test, false in the US run.
    bool metric() const { return GetParam(); }
    const SectionTableSet& tables() const { return Tables(metric()); }
};

// Runs each TEST_P of the fixture once with false and once with true. The lambda names the runs Us
// and Metric, so a failure says which table set it belongs to.
INSTANTIATE_TEST_SUITE_P(UnitSystems, Aisc141Catalogue, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Metric" : "Us"; });

// Checks the outline of a set before its contents: the number of families, then for each family
// the counts, the table name and the full heading row.
TEST_P(Aisc141Catalogue, CountsNamesAndColumnLists) {
    const SectionTableSet& t = tables();
    // An ASSERT, because the loop below reads the count tables up to index 13; a set with fewer
    // families would be read past its end.
    ASSERT_EQ(t.familyCount, kAiscFamilyCount);
    // HSS occurs twice, for rectangular and for round shapes. The family index at the end keeps
    // the table names apart: HSS_Imp_11 and HSS_Imp_12, in metric HSS_Mt_11 and HSS_Mt_12.
    const std::vector<std::string> stems = Words("W M S HP C MC L WT MT ST DblL HSS HSS PIPE");
    int32_t shapes = 0;
    for (int f = 0; f < kAiscFamilyCount; ++f) {
        // Adds the family index to each failure message of this pass, since the checks below do
        // not print it themselves.
        SCOPED_TRACE(f);
        EXPECT_EQ(t.shapeCount[f], kShapes[f]);
        EXPECT_EQ(t.columnCount[f], metric() ? kMetricColumns[f] : kUsColumns[f]);
        EXPECT_EQ(t.textColumnCount[f], kAiscTextColumnCount);
        EXPECT_EQ(std::string(t.tableName[f]), stems[f] + (metric() ? "_Mt_" : "_Imp_") + std::to_string(f));
        // Compares the spelling, the order and the number of headings in one step. In the metric
        // run this also covers the scale suffixes and the missing h and B.
        EXPECT_EQ(Family(t, f).column_names(), ColumnList(metric(), f));
        shapes += t.shapeCount[f];
    }
    // Summed from the tables, not from kShapes, and the same in both systems, since each shape is
    // in both. It also guards kShapes: a count changed there to fit a changed table would still be
    // caught here.
    EXPECT_EQ(shapes, 1995);
}

// Holds the first two text columns against the expanded lists, row by row, and then checks some
// properties of the names themselves. The third text column has its own test, Flags.
TEST_P(Aisc141Catalogue, EveryDesignationAndLabelInOrder) {
    const std::vector<Names> all = AllNames();
    for (int f = 0; f < kAiscFamilyCount; ++f) {
        SCOPED_TRACE(f);
        const Family family(tables(), f);
        const std::vector<std::string> names = family.text_row(0);
        ExpectSameNames(names, metric() ? all[f].metric : all[f].us);
        // In metric the label column repeats the designation, so the same list is expected twice.
        // In US the two can differ: the first rectangular HSS row is HSS20X12X.625 with the label
        // HSS20X12X5/8.
        ExpectSameNames(family.text_row(1), metric() ? all[f].metric : all[f].label);
        // A set drops repeats, so equal sizes mean that no designation occurs twice in the family.
        // The lookups by designation in the tests below depend on that, since two rows with one
        // name could not be told apart.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        for (const std::string& name : names) {
            EXPECT_FALSE(name.empty());
            // Allows printable ASCII without the blank, 0x21 to 0x7E. A byte of a UTF-8 sequence
            // fails whether char is signed or not: as a negative number it lies below the blank,
            // as a positive one above the tilde.
            for (char ch : name) EXPECT_TRUE(ch > ' ' && ch <= '~') << name;
        }
    }
    // From here on the metric tables are read in both runs, whatever the parameter. The first name
    // picked ends in a zero, which would be lost if the designation were built from the number
    // 9.7.
    const Family mt(Aisc141MetricCatalogue(), kAiscMT);
    EXPECT_EQ(mt.text(0, 0), "MT159X9.70");
    // A name that is found gives a row number, so the result must not be negative. The weight cell
    // of this row is 172, which shows that the 171.9 in the name is text of its own.
    EXPECT_GE(Family(Aisc141MetricCatalogue(), kAiscWT).find("WT460X171.9"), 0);
    EXPECT_GE(Family(Aisc141MetricCatalogue(), kAiscHssRound).find("HSS48.3X3.0"), 0);
    // Row 14 is the last of the 15 STD rows in kPipe, where the US name is Pipe1/2SCH40.
    EXPECT_EQ(Family(Aisc141MetricCatalogue(), kAiscPipe).text(0, 14), "Pipe13STD");
}

// Checks the third text column in three ways: for W by a limit on the flange thickness, for the
// tees by the marks in their lists, and for each family by a count. The count also covers families
// that have neither limit nor marks to compare with, such as M, where one T is expected.
TEST_P(Aisc141Catalogue, Flags) {
    const Family w(tables(), kAiscW);
    // tf is a plain length, so its heading has no suffix in metric and one lookup serves both
    // runs.
    const int32_t tf = w.value_column("tf");
    // In the check below, the comparison binds tighter than the conditional operator, so a value
    // above the limit gives T and any other gives F. The limit itself is not included: a flange of
    // exactly 2 in, or 50.8 mm, is F. W44X335 with tf 1.77 and W1100X499 with tf 45 are both F.
    for (int32_t i = 0; i < w.shapes(); ++i)
        EXPECT_EQ(w.text(2, i), w.value(i, tf) > (metric() ? 50.8f : 2.0f) ? "T" : "F") << w.text(0, i);
    const std::vector<Names> all = AllNames();
    // No limit is applied to the tees; their expected flags are the marks in kWT, kMT and kST. kST
    // has no marks, so each ST row has to be F.
    for (int f : {kAiscWT, kAiscMT, kAiscST}) {
        const Family tees(tables(), f);
        const Names& names = all[f];
        // Row i is the same shape in both systems, so names.us[i] finds the right mark in the
        // metric run too, although the set of marks holds US names.
        for (int32_t i = 0; i < tees.shapes(); ++i)
            EXPECT_EQ(tees.text(2, i), names.flagged.count(names.us[i]) ? "T" : "F") << names.us[i];
    }
    // Expected number of T flags by family index: 49 for W, 45 for WT, one each for M and MT and
    // none elsewhere. A size that gains or loses its flag needs its count changed here.
    const std::vector<int> t_counts = {49, 1, 0, 0, 0, 0, 0, 45, 1, 0, 0, 0, 0, 0};
    for (int f = 0; f < kAiscFamilyCount; ++f) {
        const Family family(tables(), f);
        EXPECT_EQ(family.count_flag("T"), t_counts[f]) << f;
        // T and F together have to account for each row, so an empty cell or any other text shows
        // up as a row missing from the sum.
        EXPECT_EQ(family.count_flag("T") + family.count_flag("F"), family.shapes()) << f;
        // !metric() picks the opposite system, so the two runs compare the same pair of columns
        // from either side. For W the flags can agree row by row because the two limits, 2 in and
        // 50.8 mm, are the same thickness.
        EXPECT_EQ(family.text_row(2), Family(Tables(!metric()), f).text_row(2)) << f;
    }
    const Family m(tables(), kAiscM);
    // Row 12 is M5X18.9, after the 2 + 3 + 3 + 2 + 2 sizes of the groups before it. The count
    // above allows one T in this family, and this line fixes where it is.
    EXPECT_EQ(m.text(2, 12), "T");
    // Row 4 is W40X593, the first size after the four of the W44 group.
    EXPECT_EQ(w.text(2, 4), "T");
}

// Collects the zero cells as pairs of designation and column and compares the whole set with the
// expected one. The comparison works both ways: a zero that is not expected fails, and so does an
// expected zero whose cell has a value.
TEST_P(Aisc141Catalogue, ZerosOnlyWhereListed) {
    // The pairs use the headings of the system under test. H and zB are spelled alike in both,
    // while Cw needs its suffix in metric.
    std::set<std::pair<std::string, std::string>> expected;
    const Family l(tables(), kAiscL);
    int equal_legs = 0;
    for (int32_t i = 0; i < l.shapes(); ++i) {
        // An exact comparison will do, since both legs come from the same row in the same unit,
        // and legs of one size are stored as the same float, 50.8 and 50.8 in L51X51X3.2.
        const bool equal = l.value(i, l.value_column("d")) == l.value(i, l.value_column("b_small"));
        equal_legs += equal;
        // Each single angle has one expected zero. With equal legs it is zB, as in L8X8X1-1/8;
        // with unequal legs it is H, as in L8X6X1.
        expected.emplace(l.text(0, i), equal ? "zB" : "H");
    }
    // The equal-leg groups of kL have 7 + 9 + 7 + 7 + 5 + 6 + 5 + 5 = 51 sizes. Here the count
    // comes from the leg values, so it ties the numbers in the table to the sizes in the names.
    EXPECT_EQ(equal_legs, 51);
    if (metric()) {
        // Three cells whose values are too small for the digits of the metric table. L2X2X1/8, the
        // twin of L51X51X3.2, has Cw 0.001 in^6; that is about 0.0003 in units of 10^9 mm^6 and
        // rounds to 0 at three decimals.
        for (const char* name : {"L51X51X3.2", "MT75X3.3", "MT75X2.75"}) expected.emplace(name, "Cw_in_109");
    } else {
        // The US tables keep h and B for round HSS and pipe and hold 0 in them: 128 + 37 shapes
        // with two cells each give 330 pairs. The metric tables lack both columns, so these pairs
        // are expected in the US run alone.
        for (int f : {kAiscHssRound, kAiscPipe})
            for (const std::string& name : Family(tables(), f).text_row(0)) {
                expected.emplace(name, "h");
                expected.emplace(name, "B");
            }
    }
    std::set<std::pair<std::string, std::string>> zeros;
    // The zeros of the 14 families go into one set before anything is compared, so a zero in a
    // family with no expected one, W or HP for example, fails as well.
    for (int f = 0; f < kAiscFamilyCount; ++f) {
        const Family family(tables(), f);
        const auto cells = family.zero_cells();
        zeros.insert(cells.begin(), cells.end());
        // Looks for negative numbers in each row. A zero passes here, because the set decides
        // whether it is allowed; a NaN would fail, since it compares false with any number.
        for (int32_t i = 0; i < family.shapes(); ++i)
            for (float value : family.row_values(i)) EXPECT_GE(value, 0.0f) << family.text(0, i);
    }
    // The US set has 127 + 330 = 457 pairs and the metric set 127 + 3 = 130.
    EXPECT_EQ(zeros, expected);
}

// A published row: every numeric column by name.
struct NamedRow {
    // Selects the table set and with it the headings that cells has to use: Ix in a US row,
    // Ix_in_106 in a metric one.
    bool metric;
    // An AiscShapeFamily value. The rows below give it as a plain number, so 7 is WT and 12 is
    // round HSS.
    int family;
    // The key of the lookup. No row number is stored, so the entries can stand in any order.
    const char* designation;
    // The same as the designation except in the US rows of the two HSS families, such as
    // HSS20X.500 with the label HSS20X0.500.
    const char* label;
    const char* flag;
    // The order of the pairs does not matter, as each value is found by its heading, but their
    // number has to equal the values per row of the family.
    std::vector<std::pair<const char*, float>> cells;
};

// Compares complete rows with typed figures. Each family has its first and its last shape listed
// in both systems, W44X335 and W4X13 for example, so a value block that is shifted by a cell or a
// row shows at one of its ends.
TEST(Aisc141Catalogues, PublishedRows) {
    // Whole numbers such as 335 become float when the pair is built, the others carry the f
    // suffix. Besides the ends of the families, the list has a square HSS, an unequal angle and
    // one double angle in both leg arrangements, whose rows differ in y, Ix and Iy among others.
    const std::vector<NamedRow> rows = {
        {false,
         0,
         "W44X335",
         "W44X335",
         "F",
         {{"W", 335},       {"A", 98.5f},   {"d", 44},           {"ddet", 44},    {"bf", 15.9f},    {"bfdet", 16},
          {"tw", 1.03f},    {"twdet", 1},   {"twdet*0.5", 0.5f}, {"tf", 1.77f},   {"tfdet", 1.75f}, {"kdes", 2.56f},
          {"kdet", 2.625f}, {"k1", 1.313f}, {"bf_by_2tf", 4.5f}, {"h_by_tw", 38}, {"Ix", 31100},    {"Zx", 1620},
          {"Sx", 1410},     {"rx", 17.8f},  {"Iy", 1200},        {"Zy", 236},     {"Sy", 150},      {"ry", 3.49f},
          {"J", 74.7f},     {"Cw", 535000}, {"Wno", 168},        {"Sw1", 1180},   {"Qf", 278},      {"Qw", 805},
          {"rts", 4.24f},   {"ho", 42.2f},  {"PA", 132},         {"PB", 148}}},
        {false, 0, "W4X13", "W4X13", "F", {{"W", 13},          {"A", 3.83f},      {"d", 4.16f},
                                           {"ddet", 4.125f},   {"bf", 4.06f},     {"bfdet", 4},
                                           {"tw", 0.28f},      {"twdet", 0.25f},  {"twdet*0.5", 0.125f},
                                           {"tf", 0.345f},     {"tfdet", 0.375f}, {"kdes", 0.595f},
                                           {"kdet", 0.75f},    {"k1", 0.5f},      {"bf_by_2tf", 5.88f},
                                           {"h_by_tw", 10.6f}, {"Ix", 11.3f},     {"Zx", 6.28f},
                                           {"Sx", 5.46f},      {"rx", 1.72f},     {"Iy", 3.86f},
                                           {"Zy", 2.92f},      {"Sy", 1.9f},      {"ry", 1},
                                           {"J", 0.151f},      {"Cw", 14},        {"Wno", 3.87f},
                                           {"Sw1", 1.36f},     {"Qf", 1.24f},     {"Qw", 3.09f},
                                           {"rts", 1.16f},     {"ho", 3.82f},     {"PA", 19.5f},
                                           {"PB", 23.6f}}},
        {true, 0, "W1100X499", "W1100X499", "F", {{"W", 499},           {"A", 63500},          {"d", 1120},
                                                  {"ddet", 1120},       {"bf", 404},           {"bfdet", 406},
                                                  {"tw", 26.2f},        {"twdet", 25.4f},      {"twdet*0.5", 12.7f},
                                                  {"tf", 45},           {"tfdet", 44.4f},      {"kdes", 65},
                                                  {"kdet", 66.7f},      {"k1", 33.3f},         {"bf_by_2tf", 4.5f},
                                                  {"h_by_tw", 38},      {"Ix_in_106", 12900},  {"Zx_in_103", 26500},
                                                  {"Sx_in_103", 23100}, {"rx", 452},           {"Iy_in_106", 499},
                                                  {"Zy_in_103", 3870},  {"Sy_in_103", 2460},   {"ry", 88.6f},
                                                  {"J_in_103", 31100},  {"Cw_in_109", 144000}, {"Wno", 108000},
                                                  {"Sw1_in_106", 491},  {"Qf_in_103", 4560},   {"Qw_in_103", 13200},
                                                  {"rts", 108},         {"ho", 1070},          {"PA", 3350},
                                                  {"PB", 3760}}},
        {true,
         0,
         "W100X19.3",
         "W100X19.3",
         "F",
         {{"W", 19.3f},         {"A", 2470},          {"d", 106},           {"ddet", 105},
          {"bf", 103},          {"bfdet", 102},       {"tw", 7.11f},        {"twdet", 6.35f},
          {"twdet*0.5", 3.18f}, {"tf", 8.76f},        {"tfdet", 9.52f},     {"kdes", 15.1f},
          {"kdet", 19.1f},      {"k1", 12.7f},        {"bf_by_2tf", 5.88f}, {"h_by_tw", 10.6f},
          {"Ix_in_106", 4.7f},  {"Zx_in_103", 103},   {"Sx_in_103", 89.5f}, {"rx", 43.7f},
          {"Iy_in_106", 1.61f}, {"Zy_in_103", 47.9f}, {"Sy_in_103", 31.1f}, {"ry", 25.4f},
          {"J_in_103", 62.9f},  {"Cw_in_109", 3.76f}, {"Wno", 2500},        {"Sw1_in_106", 0.566f},
          {"Qf_in_103", 20.3f}, {"Qw_in_103", 50.6f}, {"rts", 29.5f},       {"ho", 97},
          {"PA", 495},          {"PB", 599}}},
        {false,
         7,
         "WT22X167.5",
         "WT22X167.5",
         "F",
         {{"W", 167.5f},    {"A", 49.2f}, {"d", 22},           {"ddet", 22},        {"bf", 15.9f},     {"bfdet", 16},
          {"tw", 1.03f},    {"twdet", 1}, {"twdet*0.5", 0.5f}, {"tf", 1.77f},       {"tfdet", 1.75f},  {"kdes", 2.56f},
          {"kdet", 2.625f}, {"y", 5.53f}, {"yp", 1.54f},       {"bf_by_2tf", 4.5f}, {"D_by_t", 21.4f}, {"Ix", 2170},
          {"Zx", 234},      {"Sx", 131},  {"rx", 6.63f},       {"Iy", 600},         {"Zy", 118},       {"Sy", 75.2f},
          {"ry", 3.49f},    {"J", 37.2f}, {"Cw", 438},         {"ro", 8.82f},       {"H", 0.723f},     {"Qs", 0.824f}}},
        {false,
         7,
         "WT2X6.5",
         "WT2X6.5",
         "F",
         {{"W", 6.5f},          {"A", 1.91f},      {"d", 2.08f},     {"ddet", 2.125f},      {"bf", 4.06f},
          {"bfdet", 4},         {"tw", 0.28f},     {"twdet", 0.25f}, {"twdet*0.5", 0.125f}, {"tf", 0.345f},
          {"tfdet", 0.375f},    {"kdes", 0.595f},  {"kdet", 0.75f},  {"y", 0.44f},          {"yp", 0.236f},
          {"bf_by_2tf", 5.88f}, {"D_by_t", 7.43f}, {"Ix", 0.526f},   {"Zx", 0.616f},        {"Sx", 0.321f},
          {"rx", 0.524f},       {"Iy", 1.93f},     {"Zy", 1.46f},    {"Sy", 0.95f},         {"ry", 1},
          {"J", 0.075f},        {"Cw", 0.023f},    {"ro", 1.16f},    {"H", 0.947f},         {"Qs", 1}}},
        {true,
         7,
         "WT550X249.5",
         "WT550X249.5",
         "F",
         {{"W", 250},          {"A", 31700},       {"d", 559},          {"ddet", 559},        {"bf", 404},
          {"bfdet", 406},      {"tw", 26.2f},      {"twdet", 25.4f},    {"twdet*0.5", 12.7f}, {"tf", 45},
          {"tfdet", 44.4f},    {"kdes", 65},       {"kdet", 66.7f},     {"y", 140},           {"yp", 39.1f},
          {"bf_by_2tf", 4.5f}, {"D_by_t", 21.4f},  {"Ix_in_106", 903},  {"Zx_in_103", 3830},  {"Sx_in_103", 2150},
          {"rx", 168},         {"Iy_in_106", 250}, {"Zy_in_103", 1930}, {"Sy_in_103", 1230},  {"ry", 88.6f},
          {"J_in_103", 15500}, {"Cw_in_109", 118}, {"ro", 224},         {"H", 0.723f},        {"Qs", 0.817f}}},
        {true, 7, "WT50X9.65", "WT50X9.65", "F", {{"W", 9.65f},          {"A", 1230},          {"d", 52.8f},
                                                  {"ddet", 54},          {"bf", 103},          {"bfdet", 102},
                                                  {"tw", 7.11f},         {"twdet", 6.35f},     {"twdet*0.5", 3.18f},
                                                  {"tf", 8.76f},         {"tfdet", 9.52f},     {"kdes", 15.1f},
                                                  {"kdet", 19.1f},       {"y", 11.2f},         {"yp", 5.99f},
                                                  {"bf_by_2tf", 5.88f},  {"D_by_t", 7.43f},    {"Ix_in_106", 0.219f},
                                                  {"Zx_in_103", 10.1f},  {"Sx_in_103", 5.26f}, {"rx", 13.3f},
                                                  {"Iy_in_106", 0.803f}, {"Zy_in_103", 23.9f}, {"Sy_in_103", 15.6f},
                                                  {"ry", 25.4f},         {"J_in_103", 31.2f},  {"Cw_in_109", 0.006f},
                                                  {"ro", 29.5f},         {"H", 0.947f},        {"Qs", 1}}},
        {false,
         8,
         "MT6.25X6.2",
         "MT6.25X6.2",
         "F",
         {{"W", 6.2f},          {"A", 1.82f},      {"d", 6.27f},      {"ddet", 6.25f},       {"bf", 3.75f},
          {"bfdet", 3.75f},     {"tw", 0.155f},    {"twdet", 0.125f}, {"twdet*0.5", 0.063f}, {"tf", 0.228f},
          {"tfdet", 0.25f},     {"kdes", 0.563f},  {"kdet", 0.563f},  {"y", 1.74f},          {"yp", 0.372f},
          {"bf_by_2tf", 8.22f}, {"D_by_t", 40.4f}, {"Ix", 7.29f},     {"Zx", 2.92f},         {"Sx", 1.61f},
          {"rx", 2.01f},        {"Iy", 1},         {"Zy", 0.839f},    {"Sy", 0.536f},        {"ry", 0.746f},
          {"J", 0.025f},        {"Cw", 0.028f},    {"ro", 2.69f},     {"H", 0.634f},         {"Qs", 0.341f}}},
        {false, 8, "MT2X3", "MT2X3", "F", {{"W", 3},
                                           {"A", 0.875f},
                                           {"d", 1.9f},
                                           {"ddet", 1.875f},
                                           {"bf", 3.8f},
                                           {"bfdet", 3.75f},
                                           {"tw", 0.13f},
                                           {"twdet", 0.125f},
                                           {"twdet*0.5", 0.063f},
                                           {"tf", 0.16f},
                                           {"tfdet", 0.188f},
                                           {"kdes", 0.5f},
                                           {"kdet", 0.5f},
                                           {"y", 0.341f},
                                           {"yp", 0.112f},
                                           {"bf_by_2tf", 11.9f},
                                           {"D_by_t", 14.6f},
                                           {"Ix", 0.208f},
                                           {"Zx", 0.241f},
                                           {"Sx", 0.133f},
                                           {"rx", 0.493f},
                                           {"Iy", 0.732f},
                                           {"Zy", 0.588f},
                                           {"Sy", 0.385f},
                                           {"ry", 0.926f},
                                           {"J", 0.009f},
                                           {"Cw", 0.002f},
                                           {"ro", 1.08f},
                                           {"H", 0.942f},
                                           {"Qs", 1}}},
        {true,
         8,
         "MT159X9.70",
         "MT159X9.70",
         "F",
         {{"W", 9.7f},          {"A", 1170},           {"d", 159},           {"ddet", 159},        {"bf", 95.3f},
          {"bfdet", 95.2f},     {"tw", 3.94f},         {"twdet", 3.18f},     {"twdet*0.5", 1.59f}, {"tf", 5.79f},
          {"tfdet", 6.35f},     {"kdes", 14.3f},       {"kdet", 14.3f},      {"y", 44.2f},         {"yp", 9.45f},
          {"bf_by_2tf", 8.22f}, {"D_by_t", 40.4f},     {"Ix_in_106", 3.03f}, {"Zx_in_103", 47.9f}, {"Sx_in_103", 26.4f},
          {"rx", 51.1f},        {"Iy_in_106", 0.416f}, {"Zy_in_103", 13.7f}, {"Sy_in_103", 8.78f}, {"ry", 18.9f},
          {"J_in_103", 10.2f},  {"Cw_in_109", 0.008f}, {"ro", 68.3f},        {"H", 0.634f},        {"Qs", 0.34f}}},
        {true, 8, "MT50X4.45", "MT50X4.45", "F", {{"W", 4.45f},          {"A", 565},           {"d", 48.3f},
                                                  {"ddet", 47.6f},       {"bf", 96.5f},        {"bfdet", 95.2f},
                                                  {"tw", 3.3f},          {"twdet", 3.18f},     {"twdet*0.5", 1.59f},
                                                  {"tf", 4.06f},         {"tfdet", 4.76f},     {"kdes", 12.7f},
                                                  {"kdet", 12.7f},       {"y", 8.66f},         {"yp", 2.84f},
                                                  {"bf_by_2tf", 11.9f},  {"D_by_t", 14.6f},    {"Ix_in_106", 0.087f},
                                                  {"Zx_in_103", 3.95f},  {"Sx_in_103", 2.18f}, {"rx", 12.5f},
                                                  {"Iy_in_106", 0.305f}, {"Zy_in_103", 9.64f}, {"Sy_in_103", 6.31f},
                                                  {"ry", 23.5f},         {"J_in_103", 3.83f},  {"Cw_in_109", 0.001f},
                                                  {"ro", 27.4f},         {"H", 0.942f},        {"Qs", 1}}},
        {false,
         9,
         "ST12X60.5",
         "ST12X60.5",
         "F",
         {{"W", 60.5f},         {"A", 17.8f},      {"d", 12.3f},      {"ddet", 12.25f},      {"bf", 8.05f},
          {"bfdet", 8},         {"tw", 0.8f},      {"twdet", 0.813f}, {"twdet*0.5", 0.438f}, {"tf", 1.09f},
          {"tfdet", 1.063f},    {"kdes", 2},       {"kdet", 2},       {"y", 3.63f},          {"yp", 1.26f},
          {"bf_by_2tf", 3.69f}, {"D_by_t", 15.4f}, {"Ix", 259},       {"Zx", 54.5f},         {"Sx", 30.1f},
          {"rx", 3.82f},        {"Iy", 41.5f},     {"Zy", 18.1f},     {"Sy", 10.3f},         {"ry", 1.53f},
          {"J", 6.38f},         {"Cw", 27.5f},     {"ro", 5.14f},     {"H", 0.64f},          {"Qs", 1}}},
        {false,
         9,
         "ST1.5X2.85",
         "ST1.5X2.85",
         "F",
         {{"W", 2.85f},         {"A", 0.83f},      {"d", 1.5f},       {"ddet", 1.5f},        {"bf", 2.33f},
          {"bfdet", 2.375f},    {"tw", 0.17f},     {"twdet", 0.188f}, {"twdet*0.5", 0.125f}, {"tf", 0.26f},
          {"tfdet", 0.25f},     {"kdes", 0.625f},  {"kdet", 0.625f},  {"y", 0.329f},         {"yp", 0.171f},
          {"bf_by_2tf", 4.48f}, {"D_by_t", 8.82f}, {"Ix", 0.114f},    {"Zx", 0.196f},        {"Sx", 0.097f},
          {"rx", 0.37f},        {"Iy", 0.223f},    {"Zy", 0.328f},    {"Sy", 0.192f},        {"ry", 0.518f},
          {"J", 0.022f},        {"Cw", 0.002f},    {"ro", 0.667f},    {"H", 0.911f},         {"Qs", 1}}},
        {true,
         9,
         "ST305X90",
         "ST305X90",
         "F",
         {{"W", 90},
          {"A", 11500},
          {"d", 312},
          {"ddet", 311},
          {"bf", 204},
          {"bfdet", 203},
          {"tw", 20.3f},
          {"twdet", 20.6f},
          {"twdet*0.5", 11.1f},
          {"tf", 27.7f},
          {"tfdet", 27},
          {"kdes", 50.8f},
          {"kdet", 50.8f},
          {"y", 92.2f},
          {"yp", 32},
          {"bf_by_2tf", 3.69f},
          {"D_by_t", 15.4f},
          {"Ix_in_106", 108},
          {"Zx_in_103", 893},
          {"Sx_in_103", 493},
          {"rx", 97},
          {"Iy_in_106", 17.3f},
          {"Zy_in_103", 297},
          {"Sy_in_103", 169},
          {"ry", 38.9f},
          {"J_in_103", 2660},
          {"Cw_in_109", 7.38f},
          {"ro", 131},
          {"H", 0.64f},
          {"Qs", 1}}},
        {true,
         9,
         "ST37.5X4.25",
         "ST37.5X4.25",
         "F",
         {{"W", 4.25f},          {"A", 535},           {"d", 38.1f},
          {"ddet", 38.1f},       {"bf", 59.2f},        {"bfdet", 60.3f},
          {"tw", 4.32f},         {"twdet", 4.76f},     {"twdet*0.5", 3.18f},
          {"tf", 6.6f},          {"tfdet", 6.35f},     {"kdes", 15.9f},
          {"kdet", 15.9f},       {"y", 8.36f},         {"yp", 4.34f},
          {"bf_by_2tf", 4.48f},  {"D_by_t", 8.82f},    {"Ix_in_106", 0.048f},
          {"Zx_in_103", 3.21f},  {"Sx_in_103", 1.59f}, {"rx", 9.4f},
          {"Iy_in_106", 0.093f}, {"Zy_in_103", 5.37f}, {"Sy_in_103", 3.15f},
          {"ry", 13.2f},         {"J_in_103", 8.99f},  {"Cw_in_109", 0.001f},
          {"ro", 16.9f},         {"H", 0.911f},        {"Qs", 1}}},
        {false, 11, "HSS20X12X.625", "HSS20X12X5/8", "F", {{"W", 127.37f},       {"A", 35},        {"Ht", 20},
                                                           {"h", 18.3f},         {"B", 12},        {"b_small", 10.3f},
                                                           {"tnom", 0.625f},     {"tdes", 0.581f}, {"b_by_tdes", 17.7f},
                                                           {"h_by_tdes", 31.5f}, {"Ix", 1880},     {"Zx", 230},
                                                           {"Sx", 188},          {"rx", 7.33f},    {"Iy", 851},
                                                           {"Zy", 162},          {"Sy", 142},      {"ry", 4.93f},
                                                           {"J", 1890},          {"C", 257}}},
        {true,
         11,
         "HSS508X304.8X15.9",
         "HSS508X304.8X15.9",
         "F",
         {{"W", 189},          {"A", 22600},        {"Ht", 508},         {"h", 465},           {"B", 305},
          {"b_small", 262},    {"tnom", 15.9f},     {"tdes", 14.8f},     {"b_by_tdes", 17.7f}, {"h_by_tdes", 31.5f},
          {"Ix_in_106", 783},  {"Zx_in_103", 3770}, {"Sx_in_103", 3080}, {"rx", 186},          {"Iy_in_106", 354},
          {"Zy_in_103", 2650}, {"Sy_in_103", 2330}, {"ry", 125},         {"J_in_103", 787000}, {"C_in_103", 4210}}},
        {false, 11, "HSS2X1X.125", "HSS2X1X1/8", "F", {{"W", 2.2f},          {"A", 0.608f},    {"Ht", 2},
                                                       {"h", 1.65f},         {"B", 1},         {"b_small", 0.652f},
                                                       {"tnom", 0.125f},     {"tdes", 0.116f}, {"b_by_tdes", 5.62f},
                                                       {"h_by_tdes", 14.2f}, {"Ix", 0.28f},    {"Zx", 0.366f},
                                                       {"Sx", 0.28f},        {"rx", 0.679f},   {"Iy", 0.092f},
                                                       {"Zy", 0.223f},       {"Sy", 0.184f},   {"ry", 0.39f},
                                                       {"J", 0.238f},        {"C", 0.38f}}},
        {true,
         11,
         "HSS50.8X25.4X3.2",
         "HSS50.8X25.4X3.2",
         "F",
         {{"W", 3.26f},         {"A", 392},           {"Ht", 50.8f},         {"h", 41.9f},
          {"B", 25.4f},         {"b_small", 16.6f},   {"tnom", 3.18f},       {"tdes", 2.95f},
          {"b_by_tdes", 5.62f}, {"h_by_tdes", 14.2f}, {"Ix_in_106", 0.117f}, {"Zx_in_103", 6},
          {"Sx_in_103", 4.59f}, {"rx", 17.2f},        {"Iy_in_106", 0.038f}, {"Zy_in_103", 3.65f},
          {"Sy_in_103", 3.02f}, {"ry", 9.91f},        {"J_in_103", 99.1f},   {"C_in_103", 6.23f}}},
        {false, 11, "HSS16X16X.625", "HSS16X16X5/8", "F", {{"W", 127.37f},       {"A", 35},        {"Ht", 16},
                                                           {"h", 14.3f},         {"B", 16},        {"b_small", 14.3f},
                                                           {"tnom", 0.625f},     {"tdes", 0.581f}, {"b_by_tdes", 24.6f},
                                                           {"h_by_tdes", 24.6f}, {"Ix", 1370},     {"Zx", 200},
                                                           {"Sx", 171},          {"rx", 6.25f},    {"Iy", 1370},
                                                           {"Zy", 200},          {"Sy", 171},      {"ry", 6.25f},
                                                           {"J", 2170},          {"C", 276}}},
        {true,
         11,
         "HSS406.4X406.4X15.9",
         "HSS406.4X406.4X15.9",
         "F",
         {{"W", 189},          {"A", 22600},        {"Ht", 406},         {"h", 363},           {"B", 406},
          {"b_small", 363},    {"tnom", 15.9f},     {"tdes", 14.8f},     {"b_by_tdes", 24.6f}, {"h_by_tdes", 24.6f},
          {"Ix_in_106", 570},  {"Zx_in_103", 3280}, {"Sx_in_103", 2800}, {"rx", 159},          {"Iy_in_106", 570},
          {"Zy_in_103", 3280}, {"Sy_in_103", 2800}, {"ry", 159},         {"J_in_103", 903000}, {"C_in_103", 4520}}},
        {false,
         12,
         "HSS20X.500",
         "HSS20X0.500",
         "F",
         {{"W", 104},
          {"A", 28.5f},
          {"h", 0},
          {"OD", 20},
          {"B", 0},
          {"tnom", 0.5f},
          {"tdes", 0.465f},
          {"D_by_t", 43},
          {"Ix", 1360},
          {"Zx", 177},
          {"Sx", 136},
          {"rx", 6.91f},
          {"Iy", 1360},
          {"Zy", 177},
          {"Sy", 136},
          {"ry", 6.91f},
          {"J", 2720},
          {"C", 272}}},
        {false,
         12,
         "HSS1.66X.140",
         "HSS1.660X0.140",
         "F",
         {{"W", 2.27f},
          {"A", 0.625f},
          {"h", 0},
          {"OD", 1.66f},
          {"B", 0},
          {"tnom", 0.14f},
          {"tdes", 0.13f},
          {"D_by_t", 12.8f},
          {"Ix", 0.184f},
          {"Zx", 0.305f},
          {"Sx", 0.222f},
          {"rx", 0.543f},
          {"Iy", 0.184f},
          {"Zy", 0.305f},
          {"Sy", 0.222f},
          {"ry", 0.543f},
          {"J", 0.368f},
          {"C", 0.444f}}},
        {true,
         12,
         "HSS508X12.7",
         "HSS508X12.7",
         "F",
         {{"W", 155},
          {"A", 18400},
          {"OD", 508},
          {"tnom", 12.7f},
          {"tdes", 11.8f},
          {"D_by_t", 43},
          {"Ix_in_106", 566},
          {"Zx_in_103", 2900},
          {"Sx_in_103", 2230},
          {"rx", 176},
          {"Iy_in_106", 566},
          {"Zy_in_103", 2900},
          {"Sy_in_103", 2230},
          {"ry", 176},
          {"J_in_103", 1130000},
          {"C_in_103", 4460}}},
        {true,
         12,
         "HSS42.2X3.6",
         "HSS42.2X3.6",
         "F",
         {{"W", 3.38f},
          {"A", 403},
          {"OD", 42.2f},
          {"tnom", 3.56f},
          {"tdes", 3.3f},
          {"D_by_t", 12.8f},
          {"Ix_in_106", 0.077f},
          {"Zx_in_103", 5},
          {"Sx_in_103", 3.64f},
          {"rx", 13.8f},
          {"Iy_in_106", 0.077f},
          {"Zy_in_103", 5},
          {"Sy_in_103", 3.64f},
          {"ry", 13.8f},
          {"J_in_103", 153},
          {"C_in_103", 7.28f}}},
        {false,
         13,
         "Pipe12STD",
         "Pipe12STD",
         "F",
         {{"W", 49.6f},
          {"A", 13.7f},
          {"h", 0},
          {"OD", 12.8f},
          {"B", 0},
          {"ID", 12},
          {"tnom", 0.375f},
          {"tdes", 0.349f},
          {"D_by_t", 36.5f},
          {"Ix", 262},
          {"Zx", 53.7f},
          {"Sx", 41},
          {"rx", 4.39f},
          {"Iy", 262},
          {"Zy", 53.7f},
          {"Sy", 41},
          {"ry", 4.39f},
          {"J", 523}}},
        {false,
         13,
         "Pipe2XXS",
         "Pipe2XXS",
         "F",
         {{"W", 9.04f},
          {"A", 2.51f},
          {"h", 0},
          {"OD", 2.38f},
          {"B", 0},
          {"ID", 1.5f},
          {"tnom", 0.436f},
          {"tdes", 0.406f},
          {"D_by_t", 5.85f},
          {"Ix", 1.27f},
          {"Zx", 1.6f},
          {"Sx", 1.07f},
          {"rx", 0.711f},
          {"Iy", 1.27f},
          {"Zy", 1.6f},
          {"Sy", 1.07f},
          {"ry", 0.711f},
          {"J", 2.54f}}},
        {true,
         13,
         "Pipe305STD",
         "Pipe305STD",
         "F",
         {{"W", 73.8f},
          {"A", 8840},
          {"OD", 325},
          {"ID", 305},
          {"tnom", 9.53f},
          {"tdes", 8.86f},
          {"D_by_t", 36.5f},
          {"Ix_in_106", 109},
          {"Zx_in_103", 880},
          {"Sx_in_103", 672},
          {"rx", 112},
          {"Iy_in_106", 109},
          {"Zy_in_103", 880},
          {"Sy_in_103", 672},
          {"ry", 112},
          {"J_in_103", 218000}}},
        {true,
         13,
         "Pipe51XXS",
         "Pipe51XXS",
         "F",
         {{"W", 13.4f},
          {"A", 1620},
          {"OD", 60.5f},
          {"ID", 38.2f},
          {"tnom", 11.1f},
          {"tdes", 10.3f},
          {"D_by_t", 5.85f},
          {"Ix_in_106", 0.529f},
          {"Zx_in_103", 26.2f},
          {"Sx_in_103", 17.5f},
          {"rx", 18.1f},
          {"Iy_in_106", 0.529f},
          {"Zy_in_103", 26.2f},
          {"Sy_in_103", 17.5f},
          {"ry", 18.1f},
          {"J_in_103", 1060}}},
        {false,
         1,
         "M12.5X12.4",
         "M12.5X12.4",
         "F",
         {{"W", 12.4f},       {"A", 3.63f},     {"d", 12.5f},      {"ddet", 12.5f},       {"bf", 3.75f},
          {"bfdet", 3.75f},   {"tw", 0.155f},   {"twdet", 0.125f}, {"twdet*0.5", 0.063f}, {"tf", 0.228f},
          {"tfdet", 0.25f},   {"kdes", 0.563f}, {"kdet", 0.563f},  {"k1", 0.375f},        {"bf_by_2tf", 8.22f},
          {"h_by_tw", 74.8f}, {"Ix", 89.3f},    {"Zx", 16.5f},     {"Sx", 14.2f},         {"rx", 4.96f},
          {"Iy", 2.01f},      {"Zy", 1.68f},    {"Sy", 1.07f},     {"ry", 0.744f},        {"J", 0.049f},
          {"Cw", 76},         {"Wno", 11.5f},   {"Sw1", 2.46f},    {"Qf", 2.51f},         {"Qw", 8.06f},
          {"rts", 0.933f},    {"ho", 12.3f}}},
        {false, 1, "M3X2.9", "M3X2.9", "F", {{"W", 2.9f},        {"A", 0.914f},     {"d", 3},
                                             {"ddet", 3},        {"bf", 2.25f},     {"bfdet", 2.25f},
                                             {"tw", 0.09f},      {"twdet", 0.063f}, {"twdet*0.5", 0.063f},
                                             {"tf", 0.13f},      {"tfdet", 0.125f}, {"kdes", 0.5f},
                                             {"kdet", 0.5f},     {"k1", 0.375f},    {"bf_by_2tf", 8.65f},
                                             {"h_by_tw", 23.6f}, {"Ix", 1.5f},      {"Zx", 1.12f},
                                             {"Sx", 1},          {"rx", 1.28f},     {"Iy", 0.248f},
                                             {"Zy", 0.344f},     {"Sy", 0.221f},    {"ry", 0.521f},
                                             {"J", 0.008f},      {"Cw", 0.511f},    {"Wno", 1.61f},
                                             {"Sw1", 0.12f},     {"Qf", 0.2f},      {"Qw", 0.5f},
                                             {"rts", 0.597f},    {"ho", 2.87f}}},
        {true, 1, "M318X18.5", "M318X18.5", "F", {{"W", 18.5f},          {"A", 2340},          {"d", 318},
                                                  {"ddet", 318},         {"bf", 95.3f},        {"bfdet", 95.2f},
                                                  {"tw", 3.94f},         {"twdet", 3.18f},     {"twdet*0.5", 1.59f},
                                                  {"tf", 5.79f},         {"tfdet", 6.35f},     {"kdes", 14.3f},
                                                  {"kdet", 14.3f},       {"k1", 9.53f},        {"bf_by_2tf", 8.22f},
                                                  {"h_by_tw", 74.8f},    {"Ix_in_106", 37.2f}, {"Zx_in_103", 270},
                                                  {"Sx_in_103", 233},    {"rx", 126},          {"Iy_in_106", 0.837f},
                                                  {"Zy_in_103", 27.5f},  {"Sy_in_103", 17.5f}, {"ry", 18.9f},
                                                  {"J_in_103", 20.5f},   {"Cw_in_109", 20.4f}, {"Wno", 7420},
                                                  {"Sw1_in_106", 1.02f}, {"Qf_in_103", 41.1f}, {"Qw_in_103", 132},
                                                  {"rts", 23.7f},        {"ho", 312}}},
        {true, 1, "M100X4.3", "M100X4.3", "F", {{"W", 4.3f},           {"A", 590},
                                                {"d", 76.2f},          {"ddet", 76.2f},
                                                {"bf", 57.2f},         {"bfdet", 57.2f},
                                                {"tw", 2.29f},         {"twdet", 1.59f},
                                                {"twdet*0.5", 1.59f},  {"tf", 3.3f},
                                                {"tfdet", 3.18f},      {"kdes", 12.7f},
                                                {"kdet", 12.7f},       {"k1", 9.53f},
                                                {"bf_by_2tf", 8.65f},  {"h_by_tw", 23.6f},
                                                {"Ix_in_106", 0.624f}, {"Zx_in_103", 18.4f},
                                                {"Sx_in_103", 16.4f},  {"rx", 32.5f},
                                                {"Iy_in_106", 0.103f}, {"Zy_in_103", 5.64f},
                                                {"Sy_in_103", 3.62f},  {"ry", 13.2f},
                                                {"J_in_103", 3.29f},   {"Cw_in_109", 0.137f},
                                                {"Wno", 1040},         {"Sw1_in_106", 0.05f},
                                                {"Qf_in_103", 3.28f},  {"Qw_in_103", 8.19f},
                                                {"rts", 15.2f},        {"ho", 72.9f}}},
        {false,
         2,
         "S24X121",
         "S24X121",
         "F",
         {{"W", 121},        {"A", 35.5f},  {"d", 24.5f},      {"ddet", 24.5f},       {"bf", 8.05f},
          {"bfdet", 8},      {"tw", 0.8f},  {"twdet", 0.813f}, {"twdet*0.5", 0.438f}, {"tf", 1.09f},
          {"tfdet", 1.063f}, {"kdes", 2},   {"kdet", 2},       {"bf_by_2tf", 3.69f},  {"h_by_tw", 25.9f},
          {"Ix", 3160},      {"Zx", 306},   {"Sx", 258},       {"rx", 9.43f},         {"Iy", 83},
          {"Zy", 36.3f},     {"Sy", 20.6f}, {"ry", 1.53f},     {"J", 12.8f},          {"Cw", 11400},
          {"Wno", 47.1f},    {"Sw1", 103},  {"Qf", 46.2f},     {"Qw", 153},           {"rts", 1.94f},
          {"ho", 23.4f}}},
        {false,
         2,
         "S3X5.7",
         "S3X5.7",
         "F",
         {{"W", 5.7f},       {"A", 1.66f},     {"d", 3},          {"ddet", 3},           {"bf", 2.33f},
          {"bfdet", 2.375f}, {"tw", 0.17f},    {"twdet", 0.188f}, {"twdet*0.5", 0.125f}, {"tf", 0.26f},
          {"tfdet", 0.25f},  {"kdes", 0.625f}, {"kdet", 0.625f},  {"bf_by_2tf", 4.48f},  {"h_by_tw", 11},
          {"Ix", 2.5f},      {"Zx", 1.94f},    {"Sx", 1.67f},     {"rx", 1.23f},         {"Iy", 0.447f},
          {"Zy", 0.656f},    {"Sy", 0.383f},   {"ry", 0.518f},    {"J", 0.043f},         {"Cw", 0.838f},
          {"Wno", 1.6f},     {"Sw1", 0.242f},  {"Qf", 0.385f},    {"Qw", 0.961f},        {"rts", 0.605f},
          {"ho", 2.74f}}},
        {true,
         2,
         "S610X180",
         "S610X180",
         "F",
         {{"W", 180},          {"A", 22900},          {"d", 622},          {"ddet", 622},        {"bf", 204},
          {"bfdet", 203},      {"tw", 20.3f},         {"twdet", 20.6f},    {"twdet*0.5", 11.1f}, {"tf", 27.7f},
          {"tfdet", 27},       {"kdes", 50.8f},       {"kdet", 50.8f},     {"bf_by_2tf", 3.69f}, {"h_by_tw", 25.9f},
          {"Ix_in_106", 1320}, {"Zx_in_103", 5010},   {"Sx_in_103", 4230}, {"rx", 240},          {"Iy_in_106", 34.5f},
          {"Zy_in_103", 595},  {"Sy_in_103", 338},    {"ry", 38.9f},       {"J_in_103", 5330},   {"Cw_in_109", 3060},
          {"Wno", 30400},      {"Sw1_in_106", 42.9f}, {"Qf_in_103", 757},  {"Qw_in_103", 2510},  {"rts", 49.3f},
          {"ho", 594}}},
        {true, 2, "S75X8.5", "S75X8.5", "F", {{"W", 8.5f},           {"A", 1070},           {"d", 76.2f},
                                              {"ddet", 76.2f},       {"bf", 59.2f},         {"bfdet", 60.3f},
                                              {"tw", 4.32f},         {"twdet", 4.76f},      {"twdet*0.5", 3.18f},
                                              {"tf", 6.6f},          {"tfdet", 6.35f},      {"kdes", 15.9f},
                                              {"kdet", 15.9f},       {"bf_by_2tf", 4.48f},  {"h_by_tw", 11},
                                              {"Ix_in_106", 1.04f},  {"Zx_in_103", 31.8f},  {"Sx_in_103", 27.4f},
                                              {"rx", 31.2f},         {"Iy_in_106", 0.186f}, {"Zy_in_103", 10.7f},
                                              {"Sy_in_103", 6.28f},  {"ry", 13.2f},         {"J_in_103", 18},
                                              {"Cw_in_109", 0.225f}, {"Wno", 1030},         {"Sw1_in_106", 0.101f},
                                              {"Qf_in_103", 6.31f},  {"Qw_in_103", 15.7f},  {"rts", 15.4f},
                                              {"ho", 69.6f}}},
        {false,
         3,
         "HP18X204",
         "HP18X204",
         "F",
         {{"W", 204},         {"A", 60.2f},    {"d", 18.3f},      {"ddet", 18.25f},      {"bf", 18.1f},
          {"bfdet", 18.125f}, {"tw", 1.13f},   {"twdet", 1.125f}, {"twdet*0.5", 0.563f}, {"tf", 1.13f},
          {"tfdet", 1.125f},  {"kdes", 2.31f}, {"kdet", 2.313f},  {"k1", 1.75f},         {"bf_by_2tf", 8.01f},
          {"h_by_tw", 12.1f}, {"Ix", 3480},    {"Zx", 433},       {"Sx", 380},           {"rx", 7.6f},
          {"Iy", 1120},       {"Zy", 191},     {"Sy", 124},       {"ry", 4.31f},         {"J", 29.5f},
          {"Cw", 82500},      {"Wno", 77.7f},  {"Sw1", 397},      {"Qf", 82.3f},         {"Qw", 212},
          {"rts", 5.03f},     {"ho", 17.2f}}},
        {false,
         3,
         "HP8X36",
         "HP8X36",
         "F",
         {{"W", 36},          {"A", 10.6f},    {"d", 8.02f},      {"ddet", 8},          {"bf", 8.16f},
          {"bfdet", 8.125f},  {"tw", 0.445f},  {"twdet", 0.438f}, {"twdet*0.5", 0.25f}, {"tf", 0.445f},
          {"tfdet", 0.438f},  {"kdes", 1.13f}, {"kdet", 1.125f},  {"k1", 0.875f},       {"bf_by_2tf", 9.16f},
          {"h_by_tw", 14.2f}, {"Ix", 119},     {"Zx", 33.6f},     {"Sx", 29.8f},        {"rx", 3.36f},
          {"Iy", 40.3f},      {"Zy", 15.2f},   {"Sy", 9.88f},     {"ry", 1.95f},        {"J", 0.77f},
          {"Cw", 578},        {"Wno", 15.4f},  {"Sw1", 14},       {"Qf", 6.5f},         {"Qw", 16.6f},
          {"rts", 2.26f},     {"ho", 7.58f}}},
        {true,
         3,
         "HP460X304",
         "HP460X304",
         "F",
         {{"W", 304},           {"A", 38800},        {"d", 465},          {"ddet", 464},        {"bf", 459.74f},
          {"bfdet", 460},       {"tw", 28.7f},       {"twdet", 28.6f},    {"twdet*0.5", 14.3f}, {"tf", 28.7f},
          {"tfdet", 28.6f},     {"kdes", 58.674f},   {"kdet", 58.737f},   {"k1", 44.3f},        {"bf_by_2tf", 8.01f},
          {"h_by_tw", 12.1f},   {"Ix_in_106", 1450}, {"Zx_in_103", 7100}, {"Sx_in_103", 6230},  {"rx", 193},
          {"Iy_in_106", 466},   {"Zy_in_103", 3130}, {"Sy_in_103", 2030}, {"ry", 109},          {"J_in_103", 12300},
          {"Cw_in_109", 22200}, {"Wno", 50100},      {"Sw1_in_106", 165}, {"Qf_in_103", 1350},  {"Qw_in_103", 3470},
          {"rts", 128},         {"ho", 437}}},
        {true,
         3,
         "HP200X53",
         "HP200X53",
         "F",
         {{"W", 53},
          {"A", 6840},
          {"d", 204},
          {"ddet", 203},
          {"bf", 207},
          {"bfdet", 206},
          {"tw", 11.3f},
          {"twdet", 11.1f},
          {"twdet*0.5", 6.35f},
          {"tf", 11.3f},
          {"tfdet", 11.1f},
          {"kdes", 28.7f},
          {"kdet", 28.6f},
          {"k1", 22.2f},
          {"bf_by_2tf", 9.16f},
          {"h_by_tw", 14.2f},
          {"Ix_in_106", 49.5f},
          {"Zx_in_103", 551},
          {"Sx_in_103", 488},
          {"rx", 85.3f},
          {"Iy_in_106", 16.8f},
          {"Zy_in_103", 249},
          {"Sy_in_103", 162},
          {"ry", 49.5f},
          {"J_in_103", 320},
          {"Cw_in_109", 155},
          {"Wno", 9940},
          {"Sw1_in_106", 5.83f},
          {"Qf_in_103", 107},
          {"Qw_in_103", 272},
          {"rts", 57.4f},
          {"ho", 193}}},
        {false,
         4,
         "C15X50",
         "C15X50",
         "F",
         {{"W", 50},         {"A", 14.7f},      {"d", 15},          {"ddet", 15},          {"bf", 3.72f},
          {"bfdet", 3.75f},  {"tw", 0.716f},    {"twdet", 0.688f},  {"twdet*0.5", 0.375f}, {"tf", 0.65f},
          {"tfdet", 0.625f}, {"kdes", 1.44f},   {"kdet", 1.438f},   {"x", 0.799f},         {"eo", 0.583f},
          {"xp", 0.49f},     {"b_by_t", 5.72f}, {"h_by_tw", 17.7f}, {"Ix", 404},           {"Zx", 68.5f},
          {"Sx", 53.8f},     {"rx", 5.24f},     {"Iy", 11},         {"Zy", 8.14f},         {"Sy", 3.77f},
          {"ry", 0.865f},    {"J", 2.65f},      {"Cw", 492},        {"Wno", 17.4f},        {"Sw1", 13.7f},
          {"Sw2", 11.6f},    {"Sw3", 5.86f},    {"Qf", 14},         {"Qw", 34.1f},         {"ro", 5.49f},
          {"H", 0.937f},     {"rts", 1.17f},    {"ho", 14.4f}}},
        {false,
         4,
         "C3X3.5",
         "C3X3.5",
         "F",
         {{"W", 3.5f},       {"A", 1.09f},      {"d", 3},           {"ddet", 3},           {"bf", 1.37f},
          {"bfdet", 1.375f}, {"tw", 0.132f},    {"twdet", 0.125f},  {"twdet*0.5", 0.063f}, {"tf", 0.273f},
          {"tfdet", 0.25f},  {"kdes", 0.688f},  {"kdet", 0.688f},   {"x", 0.443f},         {"eo", 0.493f},
          {"xp", 0.296f},    {"b_by_t", 5.02f}, {"h_by_tw", 14.5f}, {"Ix", 1.57f},         {"Zx", 1.24f},
          {"Sx", 1.04f},     {"rx", 1.2f},      {"Iy", 0.169f},     {"Zy", 0.364f},        {"Sy", 0.182f},
          {"ry", 0.394f},    {"J", 0.023f},     {"Cw", 0.276f},     {"Wno", 1.02f},        {"Sw1", 0.103f},
          {"Sw2", 0.045f},   {"Sw3", 0.024f},   {"Qf", 0.461f},     {"Qw", 0.609f},        {"ro", 1.57f},
          {"H", 0.646f},     {"rts", 0.456f},   {"ho", 2.73f}}},
        {true,
         4,
         "C380X74",
         "C380X74",
         "F",
         {{"W", 74},
          {"A", 9480},
          {"d", 381},
          {"ddet", 381},
          {"bf", 94.5f},
          {"bfdet", 95.2f},
          {"tw", 18.2f},
          {"twdet", 17.5f},
          {"twdet*0.5", 9.52f},
          {"tf", 16.5f},
          {"tfdet", 15.9f},
          {"kdes", 36.6f},
          {"kdet", 36.5f},
          {"x", 20.3f},
          {"eo", 14.8f},
          {"xp", 12.4f},
          {"b_by_t", 5.72f},
          {"h_by_tw", 17.7f},
          {"Ix_in_106", 168},
          {"Zx_in_103", 1120},
          {"Sx_in_103", 882},
          {"rx", 133},
          {"Iy_in_106", 4.58f},
          {"Zy_in_103", 133},
          {"Sy_in_103", 61.8f},
          {"ry", 22},
          {"J_in_103", 1100},
          {"Cw_in_109", 132},
          {"Wno", 11200},
          {"Sw1_in_106", 5.7f},
          {"Sw2_in_106", 4.83f},
          {"Sw3_in_106", 2.44f},
          {"Qf_in_103", 229},
          {"Qw_in_103", 559},
          {"ro", 139},
          {"H", 0.937f},
          {"rts", 29.7f},
          {"ho", 366}}},
        {true,
         4,
         "C75X5.2",
         "C75X5.2",
         "F",
         {{"W", 5.2f},
          {"A", 703},
          {"d", 76.2f},
          {"ddet", 76.2f},
          {"bf", 34.8f},
          {"bfdet", 34.9f},
          {"tw", 3.35f},
          {"twdet", 3.18f},
          {"twdet*0.5", 1.59f},
          {"tf", 6.93f},
          {"tfdet", 6.35f},
          {"kdes", 17.5f},
          {"kdet", 17.5f},
          {"x", 11.3f},
          {"eo", 12.5f},
          {"xp", 7.52f},
          {"b_by_t", 5.02f},
          {"h_by_tw", 14.5f},
          {"Ix_in_106", 0.653f},
          {"Zx_in_103", 20.3f},
          {"Sx_in_103", 17},
          {"rx", 30.5f},
          {"Iy_in_106", 0.07f},
          {"Zy_in_103", 5.96f},
          {"Sy_in_103", 2.98f},
          {"ry", 10},
          {"J_in_103", 9.41f},
          {"Cw_in_109", 0.074f},
          {"Wno", 658},
          {"Sw1_in_106", 0.043f},
          {"Sw2_in_106", 0.019f},
          {"Sw3_in_106", 0.01f},
          {"Qf_in_103", 7.55f},
          {"Qw_in_103", 9.98f},
          {"ro", 39.9f},
          {"H", 0.646f},
          {"rts", 11.6f},
          {"ho", 69.3f}}},
        {false,
         5,
         "MC18X58",
         "MC18X58",
         "F",
         {{"W", 58},         {"A", 17.1f},      {"d", 18},          {"ddet", 18},          {"bf", 4.2f},
          {"bfdet", 4.25f},  {"tw", 0.7f},      {"twdet", 0.688f},  {"twdet*0.5", 0.375f}, {"tf", 0.625f},
          {"tfdet", 0.625f}, {"kdes", 1.44f},   {"kdet", 1.438f},   {"x", 0.862f},         {"eo", 0.695f},
          {"xp", 0.474f},    {"b_by_t", 6.72f}, {"h_by_tw", 22.1f}, {"Ix", 675},           {"Zx", 95.4f},
          {"Sx", 75},        {"rx", 6.29f},     {"Iy", 17.6f},      {"Zy", 10.7f},         {"Sy", 5.28f},
          {"ry", 1.02f},     {"J", 2.81f},      {"Cw", 1070},       {"Wno", 24.4f},        {"Sw1", 21.4f},
          {"Sw2", 18.4f},    {"Sw3", 9.28f},    {"Qf", 19},         {"Qw", 47.4f},         {"ro", 6.56f},
          {"H", 0.944f},     {"rts", 1.35f},    {"ho", 17.4f}}},
        {false,
         5,
         "MC3X7.1",
         "MC3X7.1",
         "F",
         {{"W", 7.1f},       {"A", 2.11f},      {"d", 3},           {"ddet", 3},           {"bf", 1.94f},
          {"bfdet", 2},      {"tw", 0.312f},    {"twdet", 0.313f},  {"twdet*0.5", 0.188f}, {"tf", 0.351f},
          {"tfdet", 0.375f}, {"kdes", 0.813f},  {"kdet", 0.813f},   {"x", 0.653f},         {"eo", 0.574f},
          {"xp", 0.414f},    {"b_by_t", 5.53f}, {"h_by_tw", 4.93f}, {"Ix", 2.72f},         {"Zx", 2.24f},
          {"Sx", 1.81f},     {"rx", 1.14f},     {"Iy", 0.666f},     {"Zy", 0.998f},        {"Sy", 0.518f},
          {"ry", 0.562f},    {"J", 0.093f},     {"Cw", 0.915f},     {"Wno", 1.4f},         {"Sw1", 0.258f},
          {"Sw2", 0.134f},   {"Sw3", 0.066f},   {"Qf", 0.757f},     {"Qw", 1.11f},         {"ro", 1.76f},
          {"H", 0.516f},     {"rts", 0.657f},   {"ho", 2.65f}}},
        {true,
         5,
         "MC460X86",
         "MC460X86",
         "F",
         {{"W", 86},
          {"A", 11000},
          {"d", 457},
          {"ddet", 457},
          {"bf", 107},
          {"bfdet", 108},
          {"tw", 17.8f},
          {"twdet", 17.5f},
          {"twdet*0.5", 9.52f},
          {"tf", 15.9f},
          {"tfdet", 15.9f},
          {"kdes", 36.6f},
          {"kdet", 36.5f},
          {"x", 21.9f},
          {"eo", 17.7f},
          {"xp", 12},
          {"b_by_t", 6.72f},
          {"h_by_tw", 22.1f},
          {"Ix_in_106", 281},
          {"Zx_in_103", 1560},
          {"Sx_in_103", 1230},
          {"rx", 160},
          {"Iy_in_106", 7.33f},
          {"Zy_in_103", 175},
          {"Sy_in_103", 86.5f},
          {"ry", 25.9f},
          {"J_in_103", 1170},
          {"Cw_in_109", 287},
          {"Wno", 15700},
          {"Sw1_in_106", 8.91f},
          {"Sw2_in_106", 7.66f},
          {"Sw3_in_106", 3.86f},
          {"Qf_in_103", 311},
          {"Qw_in_103", 777},
          {"ro", 167},
          {"H", 0.944f},
          {"rts", 34.3f},
          {"ho", 442}}},
        {true, 5, "MC75X10.6", "MC75X10.6", "F", {{"W", 10.6f},           {"A", 1360},
                                                  {"d", 76.2f},           {"ddet", 76.2f},
                                                  {"bf", 49.3f},          {"bfdet", 50.8f},
                                                  {"tw", 7.92f},          {"twdet", 7.94f},
                                                  {"twdet*0.5", 4.76f},   {"tf", 8.92f},
                                                  {"tfdet", 9.52f},       {"kdes", 20.7f},
                                                  {"kdet", 20.6f},        {"x", 16.6f},
                                                  {"eo", 14.6f},          {"xp", 10.5f},
                                                  {"b_by_t", 5.53f},      {"h_by_tw", 4.93f},
                                                  {"Ix_in_106", 1.13f},   {"Zx_in_103", 36.7f},
                                                  {"Sx_in_103", 29.7f},   {"rx", 29},
                                                  {"Iy_in_106", 0.277f},  {"Zy_in_103", 16.4f},
                                                  {"Sy_in_103", 8.49f},   {"ry", 14.3f},
                                                  {"J_in_103", 38.6f},    {"Cw_in_109", 0.246f},
                                                  {"Wno", 903},           {"Sw1_in_106", 0.107f},
                                                  {"Sw2_in_106", 0.056f}, {"Sw3_in_106", 0.195f},
                                                  {"Qf_in_103", 12.4f},   {"Qw_in_103", 18.2f},
                                                  {"ro", 44.7f},          {"H", 0.516f},
                                                  {"rts", 16.7f},         {"ho", 67.3f}}},
        {false,
         6,
         "L8X8X1-1/8",
         "L8X8X1-1/8",
         "F",
         {{"W", 56.9f},    {"A", 16.8f},   {"d", 8},       {"b_small", 8}, {"t", 1.13f},  {"kdes", 1.75f},
          {"kdet", 1.75f}, {"x", 2.4f},    {"y", 2.4f},    {"xp", 1.05f},  {"yp", 1.05f}, {"b_by_t", 7.08f},
          {"Ix", 98.1f},   {"Zx", 31.6f},  {"Sx", 17.5f},  {"rx", 2.41f},  {"Iy", 98.1f}, {"Zy", 31.6f},
          {"Sy", 17.5f},   {"ry", 2.41f},  {"Iz", 40.7f},  {"rz", 1.56f},  {"Sz", 12},    {"J", 7.13f},
          {"Cw", 32.5f},   {"ro", 4.29f},  {"H", 0.63f},   {"tan(a)", 1},  {"Qs", 1},     {"Iw", 155},
          {"zA", 5.26f},   {"zB", 0},      {"zC", 5.26f},  {"wA", 2.66f},  {"wB", 3.39f}, {"wC", 2.66f},
          {"SwA", 29.5f},  {"SwC", 29.5f}, {"SzA", 15.3f}, {"SzB", 12},    {"SzC", 15.3f}}},
        {false,
         6,
         "L2X2X1/8",
         "L2X2X1/8",
         "F",
         {{"W", 1.65f},     {"A", 0.491f},   {"d", 2},        {"b_small", 2}, {"t", 0.125f},  {"kdes", 0.375f},
          {"kdet", 0.375f}, {"x", 0.534f},   {"y", 0.534f},   {"xp", 0.123f}, {"yp", 0.123f}, {"b_by_t", 16},
          {"Ix", 0.189f},   {"Zx", 0.23f},   {"Sx", 0.129f},  {"rx", 0.62f},  {"Iy", 0.189f}, {"Zy", 0.23f},
          {"Sy", 0.129f},   {"ry", 0.62f},   {"Iz", 0.076f},  {"rz", 0.391f}, {"Sz", 0.099f}, {"J", 0.003f},
          {"Cw", 0.001f},   {"ro", 1.1f},    {"H", 0.63f},    {"tan(a)", 1},  {"Qs", 0.912f}, {"Iw", 0.303f},
          {"zA", 1.37f},    {"zB", 0},       {"zC", 1.37f},   {"wA", 0.703f}, {"wB", 0.755f}, {"wC", 0.703f},
          {"SwA", 0.221f},  {"SwC", 0.221f}, {"SzA", 0.107f}, {"SzB", 0.1f},  {"SzC", 0.108f}}},
        {true,
         6,
         "L203X203X28.6",
         "L203X203X28.6",
         "F",
         {{"W", 84.7f},
          {"A", 10800},
          {"d", 203},
          {"b_small", 203},
          {"t", 28.6f},
          {"kdes", 44.5f},
          {"kdet", 44.5f},
          {"x", 61},
          {"y", 61},
          {"xp", 26.7f},
          {"yp", 26.7f},
          {"b_by_t", 7.08f},
          {"Ix_in_106", 40.8f},
          {"Zx_in_103", 518},
          {"Sx_in_103", 287},
          {"rx", 61.2f},
          {"Iy_in_106", 40.8f},
          {"Zy_in_103", 518},
          {"Sy_in_103", 287},
          {"ry", 61.2f},
          {"Iz_in_106", 16.9f},
          {"rz", 39.6f},
          {"Sz_in_103", 197},
          {"J_in_103", 2970},
          {"Cw_in_109", 8.73f},
          {"ro", 109},
          {"H", 0.63f},
          {"tan(a)", 1},
          {"Qs", 1},
          {"Iw_in_106", 64.5f},
          {"zA", 134},
          {"zB", 0},
          {"zC", 134},
          {"wA", 67.6f},
          {"wB", 86.1f},
          {"wC", 67.6f},
          {"SwA_in_103", 483},
          {"SwC_in_103", 483},
          {"SzA_in_103", 251},
          {"SzB_in_103", 197},
          {"SzC_in_103", 251}}},
        {true, 6, "L51X51X3.2", "L51X51X3.2", "F", {{"W", 2.4f},           {"A", 317},
                                                    {"d", 50.8f},          {"b_small", 50.8f},
                                                    {"t", 3.18f},          {"kdes", 9.53f},
                                                    {"kdet", 9.53f},       {"x", 13.6f},
                                                    {"y", 13.6f},          {"xp", 3.12f},
                                                    {"yp", 3.12f},         {"b_by_t", 16},
                                                    {"Ix_in_106", 0.079f}, {"Zx_in_103", 3.77f},
                                                    {"Sx_in_103", 2.11f},  {"rx", 15.7f},
                                                    {"Iy_in_106", 0.079f}, {"Zy_in_103", 3.77f},
                                                    {"Sy_in_103", 2.11f},  {"ry", 15.7f},
                                                    {"Iz_in_106", 0.032f}, {"rz", 9.93f},
                                                    {"Sz_in_103", 1.63f},  {"J_in_103", 1.22f},
                                                    {"Cw_in_109", 0},      {"ro", 27.9f},
                                                    {"H", 0.63f},          {"tan(a)", 1},
                                                    {"Qs", 0.91f},         {"Iw_in_106", 0.126f},
                                                    {"zA", 34.8f},         {"zB", 0},
                                                    {"zC", 34.8f},         {"wA", 17.9f},
                                                    {"wB", 19.2f},         {"wC", 17.9f},
                                                    {"SwA_in_103", 3.62f}, {"SwC_in_103", 3.62f},
                                                    {"SzA_in_103", 1.75f}, {"SzB_in_103", 1.64f},
                                                    {"SzC_in_103", 1.77f}}},
        {false,
         6,
         "L8X6X1",
         "L8X6X1",
         "F",
         {{"W", 44.2f},   {"A", 13.1f},   {"d", 6},       {"b_small", 8},     {"t", 1},      {"kdes", 1.5f},
          {"kdet", 1.5f}, {"x", 1.65f},   {"y", 2.65f},   {"xp", 0.819f},     {"yp", 1.45f}, {"b_by_t", 8},
          {"Ix", 80.9f},  {"Zx", 27.3f},  {"Sx", 15.1f},  {"rx", 2.49f},      {"Iy", 38.8f}, {"Zy", 16.2f},
          {"Sy", 8.92f},  {"ry", 1.72f},  {"Iz", 21.3f},  {"rz", 1.28f},      {"Sz", 7.6f},  {"J", 4.34f},
          {"Cw", 16.3f},  {"ro", 3.88f},  {"H", 0},       {"tan(a)", 0.542f}, {"Qs", 1},     {"Iw", 98.4f},
          {"zA", 3.96f},  {"zB", 1.54f},  {"zC", 5.25f},  {"wA", 2.8f},       {"wB", 2.71f}, {"wC", 1.54f},
          {"SwA", 24.8f}, {"SwC", 18.7f}, {"SzA", 7.61f}, {"SzB", 7.85f},     {"SzC", 13.8f}}},
        {true,
         6,
         "L203X152X25.4",
         "L203X152X25.4",
         "F",
         {{"W", 65.5f},
          {"A", 8450},
          {"d", 152},
          {"b_small", 203},
          {"t", 25.4f},
          {"kdes", 38.1f},
          {"kdet", 38.1f},
          {"x", 41.9f},
          {"y", 67.3f},
          {"xp", 20.8f},
          {"yp", 36.8f},
          {"b_by_t", 8},
          {"Ix_in_106", 33.7f},
          {"Zx_in_103", 447},
          {"Sx_in_103", 247},
          {"rx", 63.2f},
          {"Iy_in_106", 16.1f},
          {"Zy_in_103", 265},
          {"Sy_in_103", 146},
          {"ry", 43.7f},
          {"Iz_in_106", 8.87f},
          {"rz", 32.5f},
          {"Sz_in_103", 125},
          {"J_in_103", 1810},
          {"Cw_in_109", 4.38f},
          {"ro", 98.6f},
          {"H", 0},
          {"tan(a)", 0.542f},
          {"Qs", 1},
          {"Iw_in_106", 41},
          {"zA", 101},
          {"zB", 39.1f},
          {"zC", 133},
          {"wA", 71.1f},
          {"wB", 68.8f},
          {"wC", 39.1f},
          {"SwA_in_103", 406},
          {"SwC_in_103", 306},
          {"SzA_in_103", 125},
          {"SzB_in_103", 129},
          {"SzC_in_103", 226}}},
        {false,
         10,
         "2L8X8X1-1/8",
         "2L8X8X1-1/8",
         "F",
         {{"W", 114},
          {"A", 33.6f},
          {"d", 8},
          {"b_small", 8},
          {"t", 1.13f},
          {"y", 2.4f},
          {"yp", 1.05f},
          {"b_by_t", 7.08f},
          {"Ix", 196},
          {"Zx", 63.2f},
          {"Sx", 35},
          {"rx", 2.41f},
          {"Iy", 391},
          {"Zy", 80.6f},
          {"Sy", 48.9f},
          {"ry", 3.41f},
          {"ro", 4.56f},
          {"H", 0.837f},
          {"Qs", 1}}},
        {false,
         10,
         "2L2-1/2X1-1/2X3/16X3/4SLBB",
         "2L2-1/2X1-1/2X3/16X3/4SLBB",
         "F",
         {{"W", 4.88f},
          {"A", 1.45f},
          {"d", 1.5f},
          {"b_small", 2.5f},
          {"t", 0.188f},
          {"y", 0.347f},
          {"yp", 0.145f},
          {"b_by_t", 13.3f},
          {"Ix", 0.249f},
          {"Zx", 0.82f},
          {"Sx", 0.216f},
          {"rx", 0.416f},
          {"Iy", 3.09f},
          {"Zy", 1.76f},
          {"Sy", 1.07f},
          {"ry", 1.455f},
          {"ro", 1.534f},
          {"H", 0.973f},
          {"Qs", 1}}},
        {true,
         10,
         "2L203X203X28.6",
         "2L203X203X28.6",
         "F",
         {{"W", 169},
          {"A", 21700},
          {"d", 203},
          {"b_small", 203},
          {"t", 28.6f},
          {"y", 61},
          {"yp", 26.7f},
          {"b_by_t", 7.08f},
          {"Ix_in_106", 81.6f},
          {"Zx_in_103", 1040},
          {"Sx_in_103", 574},
          {"rx", 61.2f},
          {"Iy_in_106", 163},
          {"Zy_in_103", 1610},
          {"Sy_in_103", 801},
          {"ry", 86.6f},
          {"ro", 116},
          {"H", 0.837f},
          {"Qs", 1}}},
        {true,
         10,
         "2L64X38X4.8X19SLBB",
         "2L64X38X4.8X19SLBB",
         "F",
         {{"W", 7.26f},
          {"A", 935},
          {"d", 38.1f},
          {"b_small", 63.5f},
          {"t", 4.76f},
          {"y", 8.81f},
          {"yp", 3.68f},
          {"b_by_t", 13.3f},
          {"Ix_in_106", 0.104f},
          {"Zx_in_103", 13.4f},
          {"Sx_in_103", 3.54f},
          {"rx", 10.6f},
          {"Iy_in_106", 1.29f},
          {"Zy_in_103", 38.7f},
          {"Sy_in_103", 17.5f},
          {"ry", 37},
          {"ro", 39},
          {"H", 0.973f},
          {"Qs", 1}}},
        {false,
         10,
         "2L8X6X1X3/8LLBB",
         "2L8X6X1X3/8LLBB",
         "F",
         {{"W", 88.4f},
          {"A", 26.2f},
          {"d", 6},
          {"b_small", 8},
          {"t", 1},
          {"y", 2.65f},
          {"yp", 1.45f},
          {"b_by_t", 8},
          {"Ix", 162},
          {"Zx", 54.6f},
          {"Sx", 30.2f},
          {"rx", 2.49f},
          {"Iy", 166},
          {"Zy", 48.1f},
          {"Sy", 26.8f},
          {"ry", 2.52f},
          {"ro", 4.14f},
          {"H", 0.732f},
          {"Qs", 1}}},
        {false,
         10,
         "2L8X6X1X3/8SLBB",
         "2L8X6X1X3/8SLBB",
         "F",
         {{"W", 88.4f},
          {"A", 26.2f},
          {"d", 6},
          {"b_small", 8},
          {"t", 1},
          {"y", 1.65f},
          {"yp", 0.819f},
          {"b_by_t", 8},
          {"Ix", 77.6f},
          {"Zx", 32.4f},
          {"Sx", 17.8f},
          {"rx", 1.72f},
          {"Iy", 372},
          {"Zy", 74.3f},
          {"Sy", 45.4f},
          {"ry", 3.77f},
          {"ro", 4.3f},
          {"H", 0.929f},
          {"Qs", 1}}},
        {true,
         10,
         "2L203X152X25.4X9LLBB",
         "2L203X152X25.4X9LLBB",
         "F",
         {{"W", 131},
          {"A", 16900},
          {"d", 152},
          {"b_small", 203},
          {"t", 25.4f},
          {"y", 67.3f},
          {"yp", 36.8f},
          {"b_by_t", 8},
          {"Ix_in_106", 67.4f},
          {"Zx_in_103", 895},
          {"Sx_in_103", 495},
          {"rx", 63.2f},
          {"Iy_in_106", 69.1f},
          {"Zy_in_103", 964},
          {"Sy_in_103", 439},
          {"ry", 64},
          {"ro", 105},
          {"H", 0.732f},
          {"Qs", 1}}},
        {true,
         10,
         "2L203X152X25.4X9SLBB",
         "2L203X152X25.4X9SLBB",
         "F",
         {{"W", 131},
          {"A", 16900},
          {"d", 152},
          {"b_small", 203},
          {"t", 25.4f},
          {"y", 41.9f},
          {"yp", 20.8f},
          {"b_by_t", 8},
          {"Ix_in_106", 32.3f},
          {"Zx_in_103", 531},
          {"Sx_in_103", 292},
          {"rx", 43.7f},
          {"Iy_in_106", 155},
          {"Zy_in_103", 1600},
          {"Sy_in_103", 744},
          {"ry", 95.8f},
          {"ro", 109},
          {"H", 0.929f},
          {"Qs", 1}}},
    };
    for (const NamedRow& row : rows) {
        // Names the row in each failure message. The checks on flag and count below print no
        // designation of their own.
        SCOPED_TRACE(row.designation);
        const Family family(Tables(row.metric), row.family);
        const int32_t shape = family.find(row.designation);
        // The ASSERT ends the whole test, so entries after a missing designation are not looked at
        // in that run. It keeps a negative row number from reaching the cell reads below.
        ASSERT_GE(shape, 0);
        // Text column 1 is the label and column 2 the flag; column 0 is the designation that the
        // lookup has just matched.
        EXPECT_EQ(family.text(1, shape), row.label);
        EXPECT_EQ(family.text(2, shape), row.flag);
        // Makes sure that a typed row leaves out no numeric column: a W row has 34 pairs against
        // 37 columns less 3 texts. The cast keeps both sides signed, as size() is unsigned.
        EXPECT_EQ(static_cast<int32_t>(row.cells.size()), family.values_per_row());
        for (const auto& [column, value] : row.cells) {
            const int32_t k = family.value_column(column);
            // A heading spelled for the wrong system, Cw in a metric row for example, is not found
            // and stops the test here with its name.
            ASSERT_GE(k, 0) << column;
            // Exact equality without a tolerance. A literal such as 98.5f is the float nearest to
            // the published figure, and the cell is expected to hold that same float. A tolerance
            // could let a changed last digit pass.
            EXPECT_EQ(family.value(shape, k), value) << column;
        }
    }
}

// Pins chosen cells, each given by family, designation, heading and value. Most of them lie in
// rows that PublishedRows does not list in full.
TEST(Aisc141Catalogues, SingleCells) {
    // The wall cells have more digits than the names: 0.375 in is 9.525 mm, while the name says
    // 9.5. A cell can also differ from its own designation, as W360X1086 has a weight of 1090, so
    // expected values must not be worked out from the name.
    ExpectCells(Aisc141MetricCatalogue(),
                {// Published figures where the spreadsheet export shows fewer digits.
                 {kAiscHP, "HP460X234", "d", 450.596f},
                 {kAiscHssRect, "HSS88.9X63.5X9.5", "tnom", 9.525f},
                 {kAiscHssRect, "HSS88.9X63.5X9.5", "tdes", 8.865f},
                 {kAiscHssRect, "HSS88.9X63.5X7.9", "tnom", 7.938f},
                 {kAiscHssRect, "HSS88.9X63.5X7.9", "tdes", 7.391f},
                 {kAiscHssRect, "HSS88.9X63.5X6.4", "tnom", 6.35f},
                 {kAiscHssRect, "HSS88.9X63.5X6.4", "tdes", 5.918f},
                 {kAiscHssRect, "HSS88.9X63.5X4.8", "tnom", 4.763f},
                 {kAiscHssRect, "HSS88.9X63.5X4.8", "tdes", 4.42f},
                 {kAiscHssRect, "HSS88.9X63.5X3.2", "tnom", 3.175f},
                 {kAiscHssRect, "HSS88.9X63.5X3.2", "tdes", 2.946f},
                 {kAiscHssRect, "HSS304.8X203.2X4.8", "tnom", 4.77f},
                 {kAiscHssRect, "HSS304.8X203.2X4.8", "tdes", 4.42f},
                 {kAiscHssRect, "HSS304.8X88.9X9.5", "Ht", 305},
                 {kAiscHssRect, "HSS304.8X88.9X9.5", "B", 88.9f},
                 {kAiscHssRect, "HSS57.2X57.2X6.4", "Ht", 57.2f},
                 {kAiscHssRect, "HSS57.2X57.2X6.4", "tdes", 5.92f},
                 {kAiscHssRect, "HSS457.2X152.4X6.4", "tnom", 6.35f},
                 // Published values kept as they are.
                 {kAiscHssRound, "HSS168.3X11", "tnom", 11.1f},
                 {kAiscW, "W360X1086", "W", 1090},
                 {kAiscWT, "WT460X171.9", "W", 172},
                 {kAiscMC, "MC75X10.6", "Sw3_in_106", 0.195f},
                 {kAiscDblL, "2L152X102X14.3LLBB", "W", 53.6f},
                 {kAiscDblL, "2L152X102X14.3SLBB", "W", 53},
                 {kAiscDblL, "2L64X38X4.8LLBB", "t", 4.78f},
                 {kAiscDblL, "2L64X38X4.8SLBB", "t", 4.76f},
                 {kAiscDblL, "2L203X203X19", "t", 19.1f},
                 {kAiscL, "L203X203X19", "t", 19.1f}});
    // 5/16 in is 0.3125, and both roundings occur: HSS16X.312 has 0.312, while HSS4X.313 and
    // HSS20X12X.313 have 0.313. For 2L8X6X1 d is 6 with either ending, so d does not tell the
    // arrangements apart; y does, with 1.65 for SLBB against 2.65 in the LLBB row of
    // PublishedRows.
    ExpectCells(Aisc141UsCatalogue(), {{kAiscDblL, "2L2-1/2X1-1/2X3/16X3/4SLBB", "ry", 1.455f},
                                       {kAiscDblL, "2L2-1/2X1-1/2X3/16X3/4SLBB", "ro", 1.534f},
                                       {kAiscST, "ST3X8.6", "W", 8.6f},
                                       {kAiscWT, "WT7X185", "twdet*0.5", 0.813f},
                                       {kAiscWT, "WT4X7.5", "bf", 4.02f},
                                       {kAiscDblL, "2L6X4X9/16LLBB", "W", 36.2f},
                                       {kAiscDblL, "2L6X4X9/16SLBB", "t", 0.563f},
                                       {kAiscDblL, "2L8X6X1LLBB", "d", 6},
                                       {kAiscDblL, "2L8X6X1SLBB", "d", 6},
                                       {kAiscDblL, "2L8X6X1SLBB", "y", 1.65f},
                                       {kAiscHssRound, "HSS16X.312", "tnom", 0.312f},
                                       {kAiscHssRound, "HSS4X.313", "tnom", 0.313f},
                                       {kAiscHssRect, "HSS2-1/4X2-1/4X.250", "tdes", 0.233f},
                                       {kAiscHssRect, "HSS20X12X.313", "tnom", 0.313f},
                                       {kAiscHssRect, "HSS16X4X.188", "tnom", 0.188f}});
    // Checks Qs at places where it changes with the spacing or the leg arrangement. The column has
    // no unit, so the same figures are expected in both systems and only the designations differ.
    for (bool metric : {false, true}) {
        const Family pairs(Tables(metric), kAiscDblL);
        const int32_t qs = pairs.value_column("Qs");
        // The row of the pair without a spacing. The two rows after it are the same pair with the
        // 3/8 and the 3/4 spacing, in the order that DoubleAngles expects.
        const int32_t plain = pairs.find(metric ? "2L203X203X15.9" : "2L8X8X5/8");
        EXPECT_EQ(pairs.value(plain, qs), 1);
        // Qs drops from 1 to 0.997 once the legs are spaced, and it is the same for both spacings.
        // The value of the first row copied to its neighbours would fail here.
        EXPECT_EQ(pairs.value(plain + 1, qs), 0.997f);
        EXPECT_EQ(pairs.value(plain + 2, qs), 0.997f);
        // Here the spacing is none and the arrangement differs: the same two angles have 1 with
        // LLBB and 0.938 with SLBB.
        EXPECT_EQ(pairs.at(metric ? "2L203X152X11.1LLBB" : "2L8X6X7/16LLBB", "Qs"), 1);
        EXPECT_EQ(pairs.at(metric ? "2L203X152X11.1SLBB" : "2L8X6X7/16SLBB", "Qs"), 0.938f);
    }
}

// Rows i of the two unit systems are the same shape; the ratio columns agree.
TEST(Aisc141Catalogues, UnitSystemsShareTheRatios) {
    // Columns without a unit whose stored digits agree in both systems, listed by family. Not each
    // ratio qualifies: Qs is missing for WT and L, where the tables differ, 0.824 against 0.817
    // for WT22X167.5 and 0.912 against 0.91 for L2X2X1/8.
    const std::vector<std::pair<int, std::vector<const char*>>> shared = {
        {kAiscC, {"b_by_t", "h_by_tw", "H"}}, {kAiscMC, {"b_by_t", "h_by_tw", "H"}},
        {kAiscL, {"b_by_t", "H", "tan(a)"}},  {kAiscWT, {"bf_by_2tf", "D_by_t", "H"}},
        {kAiscDblL, {"b_by_t", "H", "Qs"}},   {kAiscHssRect, {"b_by_tdes", "h_by_tdes"}}};
    for (const auto& [f, columns] : shared) {
        // One view for each system. The loop runs to the US row count and uses the same i in both,
        // which works because CountsNamesAndColumnLists holds both sets to the same kShapes.
        const Family us(Aisc141UsCatalogue(), f);
        const Family metric(Aisc141MetricCatalogue(), f);
        // The heading is looked up in each view separately, so the columns need not stand at the
        // same position. The listed names carry no suffix in metric, so one spelling finds both.
        for (const char* column : columns)
            for (int32_t i = 0; i < us.shapes(); ++i)
                EXPECT_EQ(us.value(i, us.value_column(column)), metric.value(i, metric.value_column(column)))
                    << us.text(0, i) << " " << column;
    }
}

// The current edition's metric round HSS repeats this edition's table, and
// its double angles from row 30 on are this edition's, in the same order.
TEST(Aisc141Catalogues, CurrentEditionRepeatsMetricTables) {
    // Both views are metric: the tables of this edition here, those of the newer one in the next
    // line.
    const Family old_round(Aisc141MetricCatalogue(), kAiscHssRound);
    const Family new_round(Aisc15MetricCatalogue(), kAiscHssRound);
    // The counts have to agree before the loop, which reads both tables with one index; with fewer
    // rows in the newer table it would run past the end.
    ASSERT_EQ(old_round.shapes(), new_round.shapes());
    for (int32_t i = 0; i < old_round.shapes(); ++i) {
        EXPECT_EQ(old_round.text(0, i), new_round.text(0, i));
        // Compares the whole row of floats at once and without a tolerance, so one changed digit
        // in the newer table fails the row named in the message.
        EXPECT_EQ(old_round.row_values(i), new_round.row_values(i)) << old_round.text(0, i);
    }
    const Family old_pairs(Aisc141MetricCatalogue(), kAiscDblL);
    const Family new_pairs(Aisc15MetricCatalogue(), kAiscDblL);
    // Row i here is row i + 30 in the newer table, so row 0, 2L203X203X28.6, is expected at row 30
    // there. The first 30 rows of the newer table are not looked at. Names alone are compared, not
    // values as for round HSS, so this says nothing about the figures of the two editions.
    for (int32_t i = 0; i < old_pairs.shapes(); ++i) EXPECT_EQ(old_pairs.text(0, i), new_pairs.text(0, i + 30));
}

}  // namespace
