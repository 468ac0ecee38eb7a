// Checks of the built-in AISC v15.0 catalogues: the counts, column lists and
// designations of every family, the flags, the zero cells and the published
// rows held exactly as 32-bit floats.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sections/aisc15/Aisc15Catalogue.h"
#include "sections/tests/AiscTableChecks.h"
#include "support/CNumbers.h"

namespace {

using aisc_checks::Cell;
using aisc_checks::Expand;
using aisc_checks::ExpectCells;
using aisc_checks::ExpectFullRow;
using aisc_checks::Family;
using aisc_checks::FullRow;
using aisc_checks::Split;

const std::vector<int32_t> kShapes = {283, 18, 28, 22, 32, 40, 137, 283, 14, 28, 639, 388, 128, 51};
const std::vector<int32_t> kColumns = {41, 40, 40, 41, 47, 47, 46, 37, 32, 33, 21, 23, 19, 19};

std::vector<std::string> Words(const std::string& text) { return Split(text, ' '); }

// Numeric column lists of the US-customary catalogue.
std::vector<std::vector<std::string>> UsNumericColumns() {
    const auto w = Words(
        "W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes kdet k1 "
        "bf*0.5tf h_by_tw Ix Zx Sx rx "
        "Iy Zy Sy ry J Cw Wno Sw1 Qf Qw rts ho PA PB PC PD T WGi");
    const auto c = Words(
        "W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes "
        "kdet x eo xp b_by_t h_by_tw Ix Zx Sx "
        "rx Iy Zy Sy ry J Cw Wno Sw1 Sw2 Sw3 Qf Qw ro H rts ho "
        "PA PB PC PD T WGi");
    const auto wt = Words(
        "W A d ddet bf bfdet tw twdet twdet*0.5 tf tfdet kdes "
        "kdet y yp bf*0.5tf D_by_t Ix Zx Sx rx "
        "Iy Zy Sy ry J Cw ro H PA PB PC PD WGi");
    std::vector<std::string> m(w.begin(), w.end() - 1);
    std::vector<std::string> s;
    for (const auto& name : w)
        if (name != "k1") s.push_back(name);
    std::vector<std::string> mt(wt.begin(), wt.begin() + 29);
    std::vector<std::string> st = mt;
    st.push_back("WGi");
    return {w,
            m,
            s,
            w,
            c,
            c,
            Words("W A d b_small t kdes kdet x y xp yp b_by_t Ix Zx Sx rx Iy Zy Sy "
                  "ry Iz rz Sz J Cw "
                  "ro H tan(a) Iw zA zB zC wA wB wC SwA SwC SzA SzB SzC PA PA2 PB"),
            wt,
            mt,
            st,
            Words("W A d b_small t y yp b_by_t Ix Zx Sx rx Iy Zy Sy ry ro H"),
            Words("W A Ht h B b_small tnom tdes b_by_tdes h_by_tdes Ix Zx Sx rx Iy "
                  "Zy Sy ry J C"),
            Words("W A OD tnom tdes D_by_t Ix Zx Sx rx Iy Zy Sy ry J C"),
            Words("W A OD ID tnom tdes D_by_t Ix Zx Sx rx Iy Zy Sy ry J")};
}

std::vector<std::string> ColumnList(bool metric, int family) {
    std::vector<std::string> names = metric ? Words("Std_IDMt AISC_IDMt T_F") : Words("Std_IDImp AISC_IDImp T_F");
    const std::vector<std::string> numeric = UsNumericColumns()[family];
    for (const std::string& name : numeric) names.push_back(metric && name == "bf*0.5tf" ? "bf_by_2tf" : name);
    return names;
}

// ------------------------------------------------------------ designations

const char kUsW[] =
    "W44: 335, 290, 262, 230;"
    " W40: 655, 593, 503, 431, 397, 372, 362, 324, 297, 277, 249, 215, 199, "
    "392, 331, 327, 294, 278, 264, 235, 211, 183, 167, 149;"
    " W36: 925, 853, 802, 723, 652, 529, 487, 441, 395, 361, 330, 302, 282, "
    "262, 247, 231, 256, 232, 210, 194, 182, 170, 160, 150, 135;"
    " W33: 387, 354, 318, 291, 263, 241, 221, 201, 169, 152, 141, 130, 118;"
    " W30: 391, 357, 326, 292, 261, 235, 211, 191, 173, 148, 132, 124, 116, "
    "108, 99, 90;"
    " W27: 539, 368, 336, 307, 281, 258, 235, 217, 194, 178, 161, 146, 129, "
    "114, 102, 94, 84;"
    " W24: 370, 335, 306, 279, 250, 229, 207, 192, 176, 162, 146, 131, 117, "
    "104, 103, 94, 84, 76, 68, 62, 55;"
    " W21: 275, 248, 223, 201, 182, 166, 147, 132, 122, 111, 101, 93, 83, 73, "
    "68, 62, 55, 48, 57, 50, 44;"
    " W18: 311, 283, 258, 234, 211, 192, 175, 158, 143, 130, 119, 106, 97, 86, "
    "76, 71, 65, 60, 55, 50, 46, 40, 35;"
    " W16: 100, 89, 77, 67, 57, 50, 45, 40, 36, 31, 26;"
    " W14: 873, 808, 730, 665, 605, 550, 500, 455, 426, 398, 370, 342, 311, "
    "283, 257, 233, 211, 193, 176, 159, 145, 132, 120, 109, 99, 90, 82, 74, "
    "68, 61, 53, 48, 43, 38, 34, 30, 26, 22;"
    " W12: 336, 305, 279, 252, 230, 210, 190, 170, 152, 136, 120, 106, 96, 87, "
    "79, 72, 65, 58, 53, 50, 45, 40, 35, 30, 26, 22, 19, 16, 14;"
    " W10: 112, 100, 88, 77, 68, 60, 54, 49, 45, 39, 33, 30, 26, 22, 19, 17, "
    "15, 12;"
    " W8: 67, 58, 48, 40, 35, 31, 28, 24, 21, 18, 15, 13, 10;"
    " W6: 25, 20, 15, 16, 12, 9, 8.5;"
    " W5: 19, 16;"
    " W4: 13";
const char kMetricW[] =
    "W1100: 499, 433, 390, 343;"
    " W1000: 976, 883, 748, 642, 591, 554, 539, 483, 443, 412, 371, 321, 296, "
    "584, 494, 486, 438, 415, 393, 350, 314, 272, 249, 222;"
    " W920: 1377, 1269, 1194, 1077, 970, 787, 725, 656, 588, 537, 491, 449, "
    "420, 390, 368, 344, 381, 345, 313, 289, 271, 253, 238, 223, 201;"
    " W840: 576, 527, 473, 433, 392, 359, 329, 299, 251, 226, 210, 193, 176;"
    " W760: 582, 531, 484, 434, 389, 350, 314, 284, 257, 220, 196, 185, 173, "
    "161, 147, 134;"
    " W690: 802, 548, 500, 457, 419, 384, 350, 323, 289, 265, 240, 217, 192, "
    "170, 152, 140, 125;"
    " W610: 551, 498, 455, 415, 372, 341, 307, 285, 262, 241, 217, 195, 174, "
    "155, 153, 140, 125, 113, 101, 92, 82;"
    " W530: 409, 369, 332, 300, 272, 248, 219, 196, 182, 165, 150, 138, 123, "
    "109, 101, 92, 82, 72, 85, 74, 66;"
    " W460: 464, 421, 384, 349, 315, 286, 260, 235, 213, 193, 177, 158, 144, "
    "128, 113, 106, 97, 89, 82, 74, 68, 60, 52;"
    " W410: 149, 132, 114, 100, 85, 75, 67, 60, 53, 46.1, 38.8;"
    " W360: 1299, 1202, 1086, 990, 900, 818, 744, 677, 634, 592, 551, 509, "
    "463, 421, 382, 347, 314, 287, 262, 237, 216, 196, 179, 162, 147, 134, "
    "122, 110, 101, 91, 79, 72, 64, 57.8, 51, 44, 39, 32.9;"
    " W310: 500, 454, 415, 375, 342, 313, 283, 253, 226, 202, 179, 158, 143, "
    "129, 117, 107, 97, 86, 79, 74, 67, 60, 52, 44.5, 38.7, 32.7, 28.3, 23.8, "
    "21;"
    " W250: 167, 149, 131, 115, 101, 89, 80, 73, 67, 58, 49.1, 44.8, 38.5, "
    "32.7, 28.4, 25.3, 22.3, 17.9;"
    " W200: 100, 86, 71, 59, 52, 46.1, 41.7, 35.9, 31.3, 26.6, 22.5, 19.3, 15;"
    " W150: 37.1, 29.8, 22.5, 24, 18, 13.5, 13;"
    " W130: 28.1, 23.8;"
    " W100: 19.3";
const char kUsL[] =
    "L12X12: 1-3/8, 1-1/4, 1-1/8, 1;"
    " L10X10: 1-3/8, 1-1/4, 1-1/8, 1, 7/8, 3/4;"
    " L8X8: 1-1/8, 1, 7/8, 3/4, 5/8, 9/16, 1/2;"
    " L8X6: 1, 7/8, 3/4, 5/8, 9/16, 1/2, 7/16;"
    " L8X4: 1, 7/8, 3/4, 5/8, 9/16, 1/2, 7/16;"
    " L7X4: 3/4, 5/8, 1/2, 7/16, 3/8;"
    " L6X6: 1, 7/8, 3/4, 5/8, 9/16, 1/2, 7/16, 3/8, 5/16;"
    " L6X4: 7/8, 3/4, 5/8, 9/16, 1/2, 7/16, 3/8, 5/16;"
    " L6X3-1/2: 1/2, 3/8, 5/16;"
    " L5X5: 7/8, 3/4, 5/8, 1/2, 7/16, 3/8, 5/16;"
    " L5X3-1/2: 3/4, 5/8, 1/2, 3/8, 5/16, 1/4;"
    " L5X3: 1/2, 7/16, 3/8, 5/16, 1/4;"
    " L4X4: 3/4, 5/8, 1/2, 7/16, 3/8, 5/16, 1/4;"
    " L4X3-1/2: 1/2, 3/8, 5/16, 1/4;"
    " L4X3: 5/8, 1/2, 3/8, 5/16, 1/4;"
    " L3-1/2X3-1/2: 1/2, 7/16, 3/8, 5/16, 1/4;"
    " L3-1/2X3: 1/2, 7/16, 3/8, 5/16, 1/4;"
    " L3-1/2X2-1/2: 1/2, 3/8, 5/16, 1/4;"
    " L3X3: 1/2, 7/16, 3/8, 5/16, 1/4, 3/16;"
    " L3X2-1/2: 1/2, 7/16, 3/8, 5/16, 1/4, 3/16;"
    " L3X2: 1/2, 3/8, 5/16, 1/4, 3/16;"
    " L2-1/2X2-1/2: 1/2, 3/8, 5/16, 1/4, 3/16;"
    " L2-1/2X2: 3/8, 5/16, 1/4, 3/16;"
    " L2-1/2X1-1/2: 1/4, 3/16;"
    " L2X2: 3/8, 5/16, 1/4, 3/16, 1/8";
const char kMetricL[] =
    "L305X305: 34.9, 31.8, 28.6, 25.4;"
    " L254X254: 34.9, 31.8, 28.6, 25.4, 22.2, 19;"
    " L203X203: 28.6, 25.4, 22.2, 19, 15.9, 14.3, 12.7;"
    " L203X152: 25.4, 22.2, 19, 15.9, 14.3, 12.7, 11.1;"
    " L203X102: 25.4, 22.2, 19, 15.9, 14.3, 12.7, 11.1;"
    " L178X102: 19, 15.9, 12.7, 11.1, 9.5;"
    " L152X152: 25.4, 22.2, 19, 15.9, 14.3, 12.7, 11.1, 9.5, 7.9;"
    " L152X102: 22.2, 19, 15.9, 14.3, 12.7, 11.1, 9.5, 7.9;"
    " L152X89: 12.7, 9.5, 7.9;"
    " L127X127: 22.2, 19, 15.9, 12.7, 11.1, 9.5, 7.9;"
    " L127X89: 19, 15.9, 12.7, 9.5, 7.9, 6.4;"
    " L127X76: 12.7, 11.1, 9.5, 7.9, 6.4;"
    " L102X102: 19, 15.9, 12.7, 11.1, 9.5, 7.9, 6.4;"
    " L102X89: 12.7, 9.5, 7.9, 6.4;"
    " L102X76: 15.9, 12.7, 9.5, 7.9, 6.4;"
    " L89X89: 12.7, 11.1, 9.5, 7.9, 6.4;"
    " L89X76: 12.7, 11.1, 9.5, 7.9, 6.4;"
    " L89X64: 12.7, 9.5, 7.9, 6.4;"
    " L76X76: 12.7, 11.1, 9.5, 7.9, 6.4, 4.8;"
    " L76X64: 12.7, 11.1, 9.5, 7.9, 6.4, 4.8;"
    " L76X51: 12.7, 9.5, 7.9, 6.4, 4.8;"
    " L64X64: 12.7, 9.5, 7.9, 6.4, 4.8;"
    " L64X51: 9.5, 7.9, 6.4, 4.8;"
    " L64X38: 6.4, 4.8;"
    " L51X51: 9.5, 7.9, 6.4, 4.8, 3.2";
const char kUsHssRect[] =
    "HSS24X12: .750 .625 .500;"
    " HSS22X22: .875 .750;"
    " HSS20X20: .875 .750 .625 .500;"
    " HSS20X12: .750 .625 .500 .375 .313;"
    " HSS20X8: .625 .500 .375 .313;"
    " HSS20X4: .500 .375 .313 .250;"
    " HSS18X18: .875 .750 .625 .500;"
    " HSS18X6: .625 .500 .375 .313 .250;"
    " HSS16X16: .875 .750 .625 .500 .375 .313;"
    " HSS16X12: .750 .625 .500 .375 .313;"
    " HSS16X8: .625 .500 .375 .313 .250;"
    " HSS16X4: .625 .500 .375 .313 .250 .188;"
    " HSS14X14: .875 .750 .625 .500 .375 .313;"
    " HSS14X10: .625 .500 .375 .313 .250;"
    " HSS14X6: .625 .500 .375 .313 .250 .188;"
    " HSS14X4: .625 .500 .375 .313 .250 .188;"
    " HSS12X12: .750 .625 .500 .375 .313 .250 .188;"
    " HSS12X10: .500 .375 .313 .250;"
    " HSS12X8: .625 .500 .375 .313 .250 .188;"
    " HSS12X6: .625 .500 .375 .313 .250 .188;"
    " HSS12X4: .625 .500 .375 .313 .250 .188;"
    " HSS12X3-1/2: .375 .313;"
    " HSS12X3: .313 .250 .188;"
    " HSS12X2: .313 .250 .188;"
    " HSS10X10: .750 .625 .500 .375 .313 .250 .188;"
    " HSS10X8: .625 .500 .375 .313 .250 .188;"
    " HSS10X6: .625 .500 .375 .313 .250 .188;"
    " HSS10X5: .375 .313 .250 .188;"
    " HSS10X4: .625 .500 .375 .313 .250 .188 .125;"
    " HSS10X3-1/2: .500 .375 .313 .250 .188 .125;"
    " HSS10X3: .375 .313 .250 .188 .125;"
    " HSS10X2: .375 .313 .250 .188 .125;"
    " HSS9X9: .625 .500 .375 .313 .250 .188 .125;"
    " HSS9X7: .625 .500 .375 .313 .250 .188;"
    " HSS9X5: .625 .500 .375 .313 .250 .188;"
    " HSS9X3: .500 .375 .313 .250 .188;"
    " HSS8X8: .625 .500 .375 .313 .250 .188 .125;"
    " HSS8X6: .625 .500 .375 .313 .250 .188;"
    " HSS8X4: .625 .500 .375 .313 .250 .188 .125;"
    " HSS8X3: .500 .375 .313 .250 .188 .125;"
    " HSS8X2: .375 .313 .250 .188 .125;"
    " HSS7X7: .625 .500 .375 .313 .250 .188 .125;"
    " HSS7X5: .500 .375 .313 .250 .188 .125;"
    " HSS7X4: .500 .375 .313 .250 .188 .125;"
    " HSS7X3: .500 .375 .313 .250 .188 .125;"
    " HSS7X2: .250 .188 .125;"
    " HSS6X6: .625 .500 .375 .313 .250 .188 .125;"
    " HSS6X5: .500 .375 .313 .250 .188 .125;"
    " HSS6X4: .500 .375 .313 .250 .188 .125;"
    " HSS6X3: .500 .375 .313 .250 .188 .125;"
    " HSS6X2: .375 .313 .250 .188 .125;"
    " HSS5-1/2X5-1/2: .375 .313 .250 .188 .125;"
    " HSS5X5: .500 .375 .313 .250 .188 .125;"
    " HSS5X4: .500 .375 .313 .250 .188 .125;"
    " HSS5X3: .500 .375 .313 .250 .188 .125;"
    " HSS5X2-1/2: .250 .188 .125;"
    " HSS5X2: .375 .313 .250 .188 .125;"
    " HSS4-1/2X4-1/2: .500 .375 .313 .250 .188 .125;"
    " HSS4X4: .500 .375 .313 .250 .188 .125;"
    " HSS4X3: .375 .313 .250 .188 .125;"
    " HSS4X2-1/2: .375 .313 .250 .188 .125;"
    " HSS4X2: .375 .313 .250 .188 .125;"
    " HSS3-1/2X3-1/2: .375 .313 .250 188 .125;"
    " HSS3-1/2X2-1/2: .375 .313 .250 .188 .125;"
    " HSS3-1/2X2: .250 .188 .125;"
    " HSS3-1/2X1-1/2: .250 .188 .125;"
    " HSS3X3: .375 .313 .250 .188 .125;"
    " HSS3X2-1/2: .313 .250 .188 .125;"
    " HSS3X2: .313 .250 .188 .125;"
    " HSS3X1-1/2: .250 .188 .125;"
    " HSS3X1: .188 .125;"
    " HSS2-1/2X2-1/2: .313 .250 .188 .125;"
    " HSS2-1/2X2: .250 .188 .125;"
    " HSS2-1/2X1-1/2: .250 .188 .125;"
    " HSS2-1/2X1: .188 .125;"
    " HSS2-1/4X2-1/4: .250 .188 .125;"
    " HSS2-1/4X2: .188 .125;"
    " HSS2X2: .250 .188 .125;"
    " HSS2X1-1/2: .188 .125;"
    " HSS2X1: .188 .125";
const char kUsHssRound[] =
    "HSS20: .500 .375;"
    " HSS18: .500 .375;"
    " HSS16: .625 .500 .438 .375 .312 .250;"
    " HSS14: .625 .500 .375 .312 .250;"
    " HSS12.75: .500 .375 .250;"
    " HSS10.75: .500 .375 .250;"
    " HSS10: .625 .500 .375 .312 .250 .188;"
    " HSS9.625: .500 .375 .312 .250 .188;"
    " HSS8.625: .625 .500 .375 .322 .250 .188;"
    " HSS7.625: .375 .328;"
    " HSS7.5: .500 .375 .312 .250 .188;"
    " HSS7: .500 .375 .312 .250 .188 .125;"
    " HSS6.875: .500 .375 .312 .250 .188;"
    " HSS6.625: .500 .432 .375 .312 .280 .250 .188 .125;"
    " HSS6: .500 .375 .312 .280 .250 .188 .125;"
    " HSS5.563: .500 .375 .258 .188 .134;"
    " HSS5.5: .500 .375 .258;"
    " HSS5: .500 .375 .312 .258 .250 .188 .125;"
    " HSS4.5: .375 .337 .237 .188 .125;"
    " HSS4: .313 .250 .237 .226 .220 .188 .125;"
    " HSS3.5: .313 .300 .250 .216 .203 .188 .125;"
    " HSS3: .250 .216 .203 .188 .152 .134 .125;"
    " HSS2.875: .250 .203 .188 .125;"
    " HSS2.5: .250 .188 .125;"
    " HSS2.375: .250 .218 .188 .154 .125;"
    " HSS1.9: .188 .145 .120;"
    " HSS1.66: .140";
const char kMetricHssRect[] =
    "HSS609.6X304.8: X19, X15.9, X12.7;"
    " HSS558.8X558.8: X22.2, X19;"
    " HSS508X508: X22.2, X19, X15.9, X12.7;"
    " HSS508X304.8: X19, X15.9, X12.7, X9.5, X7.9;"
    " HSS508X203.2: X15.9, X12.7, X9.5, X7.9;"
    " HSS508X101.6: X12.7, X9.5, X7.9, X6.4;"
    " HSS457.2X457.2: X22.2, X19, X15.9, X12.7;"
    " HSS457.2X152.4: X15.9, X12.7, X9.5, X7.9, X6.4;"
    " HSS406.4X406.4: X22.2, X19.0, X15.9, X12.7, X9.5, X7.9;"
    " HSS406.4X304.8: X19, X15.9, X12.7, X9.5, X7.9;"
    " HSS406.4X203.2: X15.9, X12.7, X9.5, X7.9, X6.4;"
    " HSS406.4X101.6: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS355.6X355.6: X22.2, X19, X15.9, X12.7, X9.5, X7.9;"
    " HSS355.6X254: X15.9, X12.7, X9.5, X7.9, X6.4;"
    " HSS355.6X152.4: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS355.6X101.6: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS304.8X304.8: X19, X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS304.8X254: X12.7, X9.5, X7.9, X6.4;"
    " HSS304.8X203.2: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS304.8X152.4: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS304.8X101.6: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS304.8X88.9: X9.5, X7.9;"
    " HSS304.8X76.2: X7.9, X6.4, X4.8;"
    " HSS304.8X50.8: X7.9, X6.4, X4.8;"
    " HSS254X254: X19, X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS254X203.2: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS254X152.4: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS254X127: X9.5, X7.9, X6.4, X4.8;"
    " HSS254X101.6: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS254X88.9: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS254X76.2: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS254X50.8: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS228.6X228.6: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS228.6X177.8: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS228.6X127: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS228.6X76.2: X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS203.2X203.2: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS203.2X152.4: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS203.2X101.6: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS203.2X76.2: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS203.2X50.8: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS177.8X177.8: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS177.8X127: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS177.8X101.6: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS177.8X76.2: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS177.8X50.8: X6.4, X4.8, X3.2;"
    " HSS152.4X152.4: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS152.4X127: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS152.4X101.6: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS152.4X76.2: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS152.4X50.8: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS139.7X139.7: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS127X127: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS127X101.6: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS127X76.2: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS127X63.5: X6.4, X4.8, X3.2;"
    " HSS127X50.8: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS114.3X114.3: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS101.6X101.6: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS101.6X76.2: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS101.6X63.5: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS101.6X50.8: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS88.9X88.9: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS88.9X63.5: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS88.9X50.8: X6.4, X4.8, X3.2;"
    " HSS88.9X38.1: X6.4, X4.8, X3.2;"
    " HSS76.2X76.2: X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS76.2X63.5: X7.9, X6.4, X4.8, X3.2;"
    " HSS76.2X50.8: X7.9, X6.4, X4.8, X3.2;"
    " HSS76.2X38.1: X6.4, X4.8, X3.2;"
    " HSS76.2X25.4: X4.8, X3.2;"
    " HSS63.5X63.5: X7.9, X6.4, X4.8, X3.2;"
    " HSS63.5X50.8: X6.4, X4.8, X3.2;"
    " HSS63.5X38.1: X6.4, X4.8, X3.2;"
    " HSS63.5X25.4: X4.8, X3.2;"
    " HSS57.2X57.2: X6.4, X4.8, X3.2;"
    " HSS57.2X50.8: X4.8, X3.2;"
    " HSS50.8X50.8: X6.4, X4.8, X3.2;"
    " HSS50.8X38.1: X4.8, X3.2;"
    " HSS50.8X25.4: X4.8, X3.2";
const char kMetricHssRound[] =
    "HSS508: X12.7, X9.5;"
    " HSS457.2: X12.7, X9.5;"
    " HSS406.4: X15.9, X12.7, X11.1, X9.5, X7.9, X6.4;"
    " HSS355.6: X15.9, X12.7, X9.5, X7.9, X6.4;"
    " HSS323.9: X12.7, X9.5, X6.4;"
    " HSS273.1: X12.7, X9.5, X6.4;"
    " HSS254: X15.9, X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS244.5: X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS219.1: X15.9, X12.7, X9.5, X8.2, X6.4, X4.8;"
    " HSS193.7: X9.5, X8.3;"
    " HSS190.5: X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS177.8: X12.7, X9.5, X7.9, X6.4, X4.8, X3.2;"
    " HSS174.6: X12.7, X9.5, X7.9, X6.4, X4.8;"
    " HSS168.3: X12.7, X11, X9.5, X7.9, X7.1, X6.4, X4.8, X3.2;"
    " HSS152.4: X12.7, X9.5, X7.9, X7.1, X6.4, X4.8, X3.2;"
    " HSS141.3: X12.7, X9.5, X6.6, X4.8, X3.4;"
    " HSS139.7: X12.7, X9.5, X6.6;"
    " HSS127: X12.7, X9.5, X7.9, X6.6, X6.4, X4.8, X3.2;"
    " HSS114.3: X9.5, X8.6, X6, X4.8, X3.2;"
    " HSS101.6: X8, X6.4, X6, X5.7, X5.6, X4.8, X3.2;"
    " HSS88.9: X8, X7.6, X6.4, X5.5, X5.2, X4.8, X3.2;"
    " HSS76.2: X6.4, X5.5, X5.2, X4.8, X3.9, X3.4, X3.2;"
    " HSS73: X6.4, X5.2, X4.8, X3.2;"
    " HSS63.5: X6.4, X4.8, X3.2;"
    " HSS60.3: X6.4, X5.5, X4.8, X3.9, X3.2;"
    " HSS48.3: X4.8, X3.7, X3.0;"
    " HSS42.2: X3.6";
const char kMetricDblLEqual[] =
    "305X305: 34.9, 31.8, 28.6, 25.4;"
    " 254X254: 34.9, 31.8, 28.6, 25.4, 22.2, 19;"
    " 203X203: 28.6, 25.4, 22.2, 19, 15.9, 14.3, 12.7;"
    " 152X152: 25.4, 22.2, 19, 15.9, 14.3, 12.7, 11.1, 9.5, 7.9;"
    " 127X127: 22.2, 19, 15.9, 12.7, 11.1, 9.5, 7.9;"
    " 102X102: 19, 15.9, 12.7, 11.1, 9.5, 7.9, 6.4;"
    " 89X89: 12.7, 11.1, 9.5, 7.9, 6.4;"
    " 76X76: 12.7, 11.1, 9.5, 7.9, 6.4, 4.8;"
    " 64X64: 12.7, 9.5, 7.9, 6.4, 4.8;"
    " 51X51: 9.5, 7.9, 6.4, 4.8, 3.2";
const char kMetricDblLUnequal[] =
    "203X152: 25.4, 22.2, 19, 15.9, 14.3, 12.7, 11.1;"
    " 203X102: 25.4, 22.2, 19, 15.9, 14.3, 12.7, 11.1;"
    " 178X102: 19, 15.9, 12.7, 11.1, 9.5;"
    " 152X102: 22.2, 19, 15.9, 14.3, 12.7, 11.1, 9.5, 7.9;"
    " 152X89: 12.7, 9.5, 7.9;"
    " 127X89: 19, 15.9, 12.7, 9.5, 7.9, 6.4;"
    " 127X76: 12.7, 11.1, 9.5, 7.9, 6.4;"
    " 102X89: 12.7, 9.5, 7.9, 6.4;"
    " 102X76: 15.9, 12.7, 9.5, 7.9, 6.4;"
    " 89X76: 12.7, 11.1, 9.5, 7.9, 6.4;"
    " 89X64: 12.7, 9.5, 7.9, 6.4;"
    " 76X64: 12.7, 11.1, 9.5, 7.9, 6.4, 4.8;"
    " 76X51: 12.7, 9.5, 7.9, 6.4, 4.8;"
    " 64X51: 9.5, 7.9, 6.4, 4.8;"
    " 64X38: 6.4, 4.8";

std::vector<std::string> Quoted(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& item : Split(text, ',')) names.push_back(item.substr(1, item.size() - 2));
    return names;
}

const std::map<std::string, std::vector<std::string>> kListed = {
    {"UsM", Quoted("\"M12.5X12.4\", \"M12.5X11.6\", \"M12X11.8\", "
                   "\"M12X10.8\", \"M12X10\", \"M10X9\", \"M10X8\", "
                   "\"M10X7.5\", \"M8X6.5\", \"M8X6.2\", \"M6X4.4\", "
                   "\"M6X3.7\", \"M5X18.9\", \"M4X6\", \"M4X4.08\", "
                   "\"M4X3.45\", \"M4X3.2\", \"M3X2.9\"")},
    {"MetricM", Quoted("\"M318X18.5\", \"M318X17.3\", \"M310X17.6\", \"M310X16.1\", "
                       "\"M310X14.9\", \"M250X13.4\", "
                       "\"M250X11.9\", \"M250X11.2\", \"M200X9.7\", \"M200X9.2\", "
                       "\"M150X6.6\", \"M150X5.5\", \"M130X28.1\", "
                       "\"M100X8.9\", \"M100X6.1\", \"M100X5.1\", \"M100X4.8\", "
                       "\"M100X4.3\"")},
    {"UsS", Quoted("\"S24X121\", \"S24X106\", \"S24X100\", \"S24X90\", "
                   "\"S24X80\", \"S20X96\", \"S20X86\", \"S20X75\", "
                   "\"S20X66\", \"S18X70\", \"S18X54.7\", \"S15X50\", "
                   "\"S15X42.9\", \"S12X50\", \"S12X40.8\", \"S12X35\", "
                   "\"S12X31.8\", \"S10X35\", \"S10X25.4\", \"S8X23\", "
                   "\"S8X18.4\", \"S6X17.25\", \"S6X12.5\", \"S5X10\", "
                   "\"S4X9.5\", \"S4X7.7\", \"S3X7.5\", \"S3X5.7\"")},
    {"MetricS", Quoted("\"S610X180\", \"S610X158\", \"S610X149\", \"S610X134\", "
                       "\"S610X119\", \"S510X143\", \"S510X128\", "
                       "\"S510X112\", \"S510X98.2\", \"S460X104\", \"S460X81.4\", "
                       "\"S380X74\", \"S380X64\", \"S310X74\", "
                       "\"S310X60.7\", \"S310X52\", \"S310X47.3\", \"S250X52\", "
                       "\"S250X37.8\", \"S200X34\", \"S200X27.4\", "
                       "\"S150X25.7\", \"S150X18.6\", \"S130X15\", \"S100X14.1\", "
                       "\"S100X11.5\", \"S75X11.2\", \"S75X8.5\"")},
    {"UsHP", Quoted("\"HP18X204\", \"HP18X181\", \"HP18X157\", \"HP18X135\", "
                    "\"HP16X183\", \"HP16X162\", \"HP16X141\", "
                    "\"HP16X121\", \"HP16X101\", \"HP16X88\", \"HP14X117\", "
                    "\"HP14X102\", \"HP14X89\", \"HP14X73\", "
                    "\"HP12X89\", \"HP12X84\", \"HP12X74\", \"HP12X63\", "
                    "\"HP12X53\", \"HP10X57\", \"HP10X42\", \"HP8X36\"")},
    {"MetricHP", Quoted("\"HP460X304\", \"HP460X269\", \"HP460X234\", \"HP460X202\", "
                        "\"HP410X272\", \"HP410X242\", "
                        "\"HP410X211\", \"HP410X181\", \"HP410X151\", \"HP410X131\", "
                        "\"HP360X174\", \"HP360X152\", "
                        "\"HP360X132\", \"HP360X108\", \"HP310X132\", \"HP310X125\", "
                        "\"HP310X110\", \"HP310X93\", "
                        "\"HP310X79\", \"HP250X85\", \"HP250X62\", \"HP200X53\"")},
    {"UsC", Quoted("\"C15X50\", \"C15X40\", \"C15X33.9\", \"C12X30\", "
                   "\"C12X25\", \"C12X20.7\", \"C10X30\", \"C10X25\", "
                   "\"C10X20\", \"C10X15.3\", \"C9X20\", \"C9X15\", "
                   "\"C9X13.4\", \"C8X18.75\", \"C8X13.75\", \"C8X11.5\", "
                   "\"C7X14.75\", \"C7X12.25\", \"C7X9.8\", \"C6X13\", "
                   "\"C6X10.5\", \"C6X8.2\", \"C5X9\", \"C5X6.7\", "
                   "\"C4X7.25\", \"C4X6.25\", \"C4X5.4\", \"C4X4.5\", "
                   "\"C3X6\", \"C3X5\", \"C3X4.1\", \"C3X3.5\"")},
    {"MetricC", Quoted("\"C380X74\", \"C380X60\", \"C380X50.4\", \"C310X45\", \"C310X37\", "
                       "\"C310X30.8\", \"C250X45\", "
                       "\"C250X37\", \"C250X30\", \"C250X22.8\", \"C230X30\", \"C230X22\", "
                       "\"C230X19.9\", \"C200X27.9\", "
                       "\"C200X20.5\", \"C200X17.1\", \"C180X22\", \"C180X18.2\", "
                       "\"C180X14.6\", \"C150X19.3\", "
                       "\"C150X15.6\", \"C150X12.2\", \"C130X13\", \"C130X10.4\", "
                       "\"C100X10.8\", \"C100X9.3\", \"C100X8\", "
                       "\"C100X6.7\", \"C75X8.9\", \"C75X7.4\", \"C75X6.1\", \"C75X5.2\"")},
    {"UsMC", Quoted("\"MC18X58\", \"MC18X51.9\", \"MC18X45.8\", \"MC18X42.7\", "
                    "\"MC13X50\", \"MC13X40\", \"MC13X35\", "
                    "\"MC13X31.8\", \"MC12X50\", \"MC12X45\", \"MC12X40\", "
                    "\"MC12X35\", \"MC12X31\", \"MC12X14.3\", "
                    "\"MC12X10.6\", \"MC10X41.1\", \"MC10X33.6\", \"MC10X28.5\", "
                    "\"MC10X25\", \"MC10X22\", \"MC10X8.4\", "
                    "\"MC10X6.5\", \"MC9X25.4\", \"MC9X23.9\", \"MC8X22.8\", "
                    "\"MC8X21.4\", \"MC8X20\", \"MC8X18.7\", "
                    "\"MC8X8.5\", \"MC7X22.7\", \"MC7X19.1\", \"MC6X18\", "
                    "\"MC6X15.3\", \"MC6X16.3\", \"MC6X15.1\", "
                    "\"MC6X12\", \"MC6X7\", \"MC6X6.5\", \"MC4X13.8\", \"MC3X7.1\"")},
    {"MetricMC", Quoted("\"MC460X86\", \"MC460X77.2\", \"MC460X68.2\", \"MC460X63.5\", "
                        "\"MC330X74\", \"MC330X60\", "
                        "\"MC330X52\", \"MC330X47.3\", \"MC310X74\", \"MC310X67\", "
                        "\"MC310X60\", \"MC310X52\", \"MC310X46\", "
                        "\"MC310X21.3\", \"MC310X15.8\", \"MC250X61.2\", \"MC250X50\", "
                        "\"MC250X42.4\", \"MC250X37\", "
                        "\"MC250X33\", \"MC250X12.5\", \"MC250X9.7\", \"MC230X37.8\", "
                        "\"MC230X35.6\", \"MC200X33.9\", "
                        "\"MC200X31.8\", \"MC200X29.8\", \"MC200X27.8\", \"MC200X12.6\", "
                        "\"MC180X33.8\", \"MC180X28.4\", "
                        "\"MC150X26.8\", \"MC150X22.8\", \"MC150X24.3\", \"MC150X22.5\", "
                        "\"MC150X17.9\", \"MC150X10.4\", "
                        "\"MC150X9.7\", \"MC100X20.5\", \"MC75X10.6\"")},
};

// "P: a b c; Q: d" with blank-separated entries, as the HSS walls are listed.
std::vector<std::string> ExpandWords(const std::string& groups) {
    std::vector<std::string> names;
    for (const std::string& group : Split(groups, ';')) {
        const size_t colon = group.find(':');
        for (const std::string& wall : Words(group.substr(colon + 1)))
            names.push_back(group.substr(0, colon) + "X" + wall);
    }
    return names;
}

std::string Shortest(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The tee of a W, M or S designation: family letter + "T", both numbers halved.
std::string TeeOf(const std::string& parent) {
    const size_t digits = parent.find_first_of("0123456789");
    const size_t x = parent.find('X');
    const double depth = CStrToD(parent.substr(digits, x - digits).c_str());
    const double weight = CStrToD(parent.substr(x + 1).c_str());
    return parent.substr(0, digits) + "T" + Shortest(depth / 2) + "X" + Shortest(weight / 2);
}

std::vector<std::string> Tees(const std::vector<std::string>& parents, const std::set<std::string>& without,
                              const std::map<std::string, std::string>& renamed) {
    std::vector<std::string> tees;
    for (const std::string& parent : parents) {
        if (without.count(parent)) continue;
        const auto it = renamed.find(parent);
        tees.push_back(it != renamed.end() ? it->second : TeeOf(parent));
    }
    return tees;
}

bool EqualLegs(const std::string& angle) {
    const std::vector<std::string> parts = Split(angle.substr(angle.find_first_of("0123456789")), 'X');
    return parts[0] == parts[1];
}

// US double angles from the single angles: equal legs, then unequal with
// long and then short legs back to back; three spacings each.
std::vector<std::string> UsDoubleAngles(const std::vector<std::string>& angles) {
    std::vector<std::string> names;
    auto add = [&](const std::string& angle, const char* suffix) {
        const std::string size = "2" + angle;
        const bool wide = angle.rfind("L12X12", 0) == 0 || angle.rfind("L10X10", 0) == 0;
        names.push_back(size + suffix);
        names.push_back(size + (wide ? "X3/4" : "X3/8") + suffix);
        names.push_back(size + (wide ? "X1-1/2" : "X3/4") + suffix);
    };
    for (const std::string& angle : angles)
        if (EqualLegs(angle)) add(angle, "");
    for (const char* suffix : {"LLBB", "SLBB"})
        for (const std::string& angle : angles)
            if (!EqualLegs(angle)) add(angle, suffix);
    return names;
}

std::vector<std::string> MetricDoubleAngles() {
    std::vector<std::string> names;
    auto add = [&](const std::string& angle, const char* suffix) {
        const bool wide = angle.rfind("2L305X305", 0) == 0 || angle.rfind("2L254X254", 0) == 0;
        names.push_back(angle + suffix);
        names.push_back(angle + (wide ? "X19" : "X9") + suffix);
        names.push_back(angle + (wide ? "X38" : "X19") + suffix);
    };
    for (const std::string& angle : Expand(kMetricDblLEqual, "X")) add("2L" + angle, "");
    for (const char* suffix : {"LLBB", "SLBB"})
        for (const std::string& angle : Expand(kMetricDblLUnequal, "X")) add("2L" + angle, suffix);
    return names;
}

std::vector<std::string> Pipes(const std::vector<std::string>& sizes, const std::vector<std::string>& xxs) {
    std::vector<std::string> names;
    for (const char* weight : {"STD", "XS"})
        for (const std::string& size : sizes) names.push_back("Pipe" + size + weight);
    for (const std::string& size : xxs) names.push_back("Pipe" + size + "XXS");
    return names;
}

// Every standard designation of both catalogues, family by family.
std::vector<std::vector<std::string>> Designations(bool metric) {
    const std::string unit = metric ? "Metric" : "Us";
    const std::vector<std::string> w = Expand(metric ? kMetricW : kUsW, "X");
    const std::vector<std::string> l = Expand(metric ? kMetricL : kUsL, "X");
    const std::vector<std::string>& m = kListed.at(unit + "M");
    const std::vector<std::string>& s = kListed.at(unit + "S");
    std::vector<std::vector<std::string>> all = {
        w, m, s, kListed.at(unit + "HP"), kListed.at(unit + "C"), kListed.at(unit + "MC"), l};
    if (metric) {
        all.push_back(Tees(w, {}, {{"W920X344", "WT460X171.9"}}));
        all.push_back(Tees(m, {"M100X6.1", "M100X5.1", "M100X4.8", "M100X4.3"}, {}));
        all.push_back(Tees(s, {}, {}));
        all.push_back(MetricDoubleAngles());
        all.push_back(Expand(kMetricHssRect, ""));
        all.push_back(Expand(kMetricHssRound, ""));
        const auto sizes = Words(
            "650 600 500 450 400 350 300 250 200 150 125 100 "
            "90 80 65 50 40 32 25 20 15");
        all.push_back(Pipes(sizes, Words("300 250 200 150 125 100 80 65 50")));
    } else {
        all.push_back(Tees(w, {}, {}));
        all.push_back(Tees(m, {"M4X4.08", "M4X3.45", "M4X3.2", "M3X2.9"}, {}));
        all.push_back(Tees(s, {}, {{"S6X17.25", "ST3X8.6"}}));
        all.push_back(UsDoubleAngles(l));
        all.push_back(ExpandWords(kUsHssRect));
        all.push_back(ExpandWords(kUsHssRound));
        const auto sizes = Words(
            "26 24 20 18 16 14 12 10 8 6 5 4 3-1/2 3 2-1/2 2 "
            "1-1/2 1-1/4 1 3/4 1/2");
        all.push_back(Pipes(sizes, Words("12 10 8 6 5 4 3 2-1/2 2")));  // AISC labels
    }
    return all;
}

// The standard designation of a US pipe from its AISC label.
std::string UsPipeStandard(const std::string& label) {
    static const std::map<std::string, std::string> kSchedules = {
        {"Pipe24STD", "Pipe24SCH20"}, {"Pipe20STD", "Pipe20SCH20"},  {"Pipe16STD", "Pipe16SCH30"},
        {"Pipe14STD", "Pipe14SCH30"}, {"Pipe26XS", "Pipe26SCH20"},   {"Pipe20XS", "Pipe20SCH30"},
        {"Pipe16XS", "Pipe16SCH40"},  {"Pipe12XXS", "Pipe12SCH120"}, {"Pipe10XXS", "Pipe10SCH140"}};
    if (const auto it = kSchedules.find(label); it != kSchedules.end()) return it->second;
    static const std::set<std::string> kSchedule40To80 = {"10",    "8", "6",     "5",     "4", "3-1/2", "3",
                                                          "2-1/2", "2", "1-1/2", "1-1/4", "1", "3/4",   "1/2"};
    for (const auto& [weight, schedule] : {std::pair{"STD", "SCH40"}, std::pair{"XS", "SCH80"}}) {
        const std::string tail = weight;
        if (label.size() > tail.size() && label.compare(label.size() - tail.size(), tail.size(), tail) == 0 &&
            label.compare(label.size() - tail.size() - 1, 1, "X") != 0) {
            const std::string size = label.substr(4, label.size() - 4 - tail.size());
            if (kSchedule40To80.count(size)) return "Pipe" + size + schedule;
        }
    }
    return label;
}

// The AISC label of a US rectangular HSS: the wall as a fraction.
std::string UsHssRectLabel(const std::string& standard) {
    static const std::map<std::string, std::string> kWalls = {
        {".125", "1/8"}, {".188", "3/16"}, {"188", "3/16"}, {".250", "1/4"}, {".313", "5/16"},
        {".375", "3/8"}, {".500", "1/2"},  {".625", "5/8"}, {".750", "3/4"}, {".875", "7/8"}};
    const size_t x = standard.rfind('X');
    return standard.substr(0, x + 1) + kWalls.at(standard.substr(x + 1));
}

// The AISC label of a US round HSS: diameter with three decimals, wall with a
// leading zero.
std::string UsHssRoundLabel(const std::string& standard) {
    const size_t x = standard.find('X');
    std::string diameter = standard.substr(3, x - 3);
    if (diameter.find('.') == std::string::npos) diameter += ".";
    diameter.resize(diameter.find('.') + 4, '0');
    return "HSS" + diameter + "X0" + standard.substr(x + 1);
}

class Aisc15Catalogue : public ::testing::TestWithParam<bool> {
protected:
    bool metric() const { return GetParam(); }
    const SectionTableSet& tables() const { return metric() ? Aisc15MetricCatalogue() : Aisc15UsCatalogue(); }
};

INSTANTIATE_TEST_SUITE_P(UnitSystems, Aisc15Catalogue, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Metric" : "Us"; });

TEST_P(Aisc15Catalogue, CountsNamesAndColumnLists) {
    const SectionTableSet& t = tables();
    ASSERT_EQ(t.familyCount, kAiscFamilyCount);
    const std::vector<std::string> stems = Words("W M S HP C MC L WT MT ST DblL HSS HSS PIPE");
    int32_t shapes = 0;
    int32_t values = 0;
    for (int f = 0; f < kAiscFamilyCount; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(t.shapeCount[f], kShapes[f]);
        EXPECT_EQ(t.columnCount[f], kColumns[f]);
        EXPECT_EQ(t.textColumnCount[f], kAiscTextColumnCount);
        EXPECT_EQ(std::string(t.tableName[f]), stems[f] + (metric() ? "_Mt_" : "_Imp_") + std::to_string(f));
        const Family family(t, f);
        EXPECT_EQ(family.column_names(), ColumnList(metric(), f));
        shapes += family.shapes();
        values += family.shapes() * family.values_per_row();
    }
    EXPECT_EQ(shapes, 2091);
    EXPECT_EQ(values, 55345);
}

TEST_P(Aisc15Catalogue, EveryDesignationInOrder) {
    const auto expected = Designations(metric());
    const std::vector<std::pair<const char*, const char*>> ends = {{"W44X335", "W4X13"},
                                                                   {"M12.5X12.4", "M3X2.9"},
                                                                   {"S24X121", "S3X5.7"},
                                                                   {"HP18X204", "HP8X36"},
                                                                   {"C15X50", "C3X3.5"},
                                                                   {"MC18X58", "MC3X7.1"},
                                                                   {"L12X12X1-3/8", "L2X2X1/8"},
                                                                   {"WT22X167.5", "WT2X6.5"},
                                                                   {"MT6.25X6.2", "MT2X3"},
                                                                   {"ST12X60.5", "ST1.5X2.85"},
                                                                   {"2L12X12X1-3/8", "2L2-1/2X1-1/2X3/16X3/4SLBB"},
                                                                   {"HSS24X12X.750", "HSS2X1X.125"},
                                                                   {"HSS20X.500", "HSS1.66X.140"},
                                                                   {"Pipe26STD", "Pipe2XXS"}};
    const std::vector<std::pair<const char*, const char*>> metric_ends = {{"W1100X499", "W100X19.3"},
                                                                          {"M318X18.5", "M100X4.3"},
                                                                          {"S610X180", "S75X8.5"},
                                                                          {"HP460X304", "HP200X53"},
                                                                          {"C380X74", "C75X5.2"},
                                                                          {"MC460X86", "MC75X10.6"},
                                                                          {"L305X305X34.9", "L51X51X3.2"},
                                                                          {"WT550X249.5", "WT50X9.65"},
                                                                          {"MT159X9.25", "MT50X4.45"},
                                                                          {"ST305X90", "ST37.5X4.25"},
                                                                          {"2L305X305X34.9", "2L64X38X4.8X19SLBB"},
                                                                          {"HSS609.6X304.8X19", "HSS50.8X25.4X3.2"},
                                                                          {"HSS508X12.7", "HSS42.2X3.6"},
                                                                          {"Pipe650STD", "Pipe50XXS"}};
    for (int f = 0; f < kAiscFamilyCount; ++f) {
        SCOPED_TRACE(f);
        const Family family(tables(), f);
        const auto [first, last] = metric() ? metric_ends[f] : ends[f];
        EXPECT_EQ(family.text(0, 0), first);
        EXPECT_EQ(family.text(0, family.shapes() - 1), last);
        // US pipes are listed by AISC label; every other list by designation.
        const int row = !metric() && f == kAiscPipe ? 1 : 0;
        aisc_checks::ExpectSameNames(family.text_row(row), expected[f]);
        const std::vector<std::string> names = family.text_row(0);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    }
}

TEST_P(Aisc15Catalogue, DesignationAndLabelRows) {
    for (int f = 0; f < kAiscFamilyCount; ++f) {
        SCOPED_TRACE(f);
        const Family family(tables(), f);
        for (int32_t i = 0; i < family.shapes(); ++i) {
            const std::string standard = family.text(0, i);
            std::string label = standard;
            if (!metric() && f == kAiscHssRect) label = UsHssRectLabel(standard);
            if (!metric() && f == kAiscHssRound) label = UsHssRoundLabel(standard);
            if (!metric() && f == kAiscPipe) {
                EXPECT_EQ(standard, UsPipeStandard(family.text(1, i)));
                continue;
            }
            EXPECT_EQ(family.text(1, i), label);
        }
    }
}

TEST_P(Aisc15Catalogue, TeeFlags) {
    const Family w(tables(), kAiscW);
    const Family wt(tables(), kAiscWT);
    const int32_t tf = w.value_column("tf");
    const float thick = metric() ? 50.8f : 2.0f;
    for (int32_t i = 0; i < w.shapes(); ++i)
        EXPECT_EQ(w.text(2, i), w.value(i, tf) > thick ? "T" : "F") << w.text(0, i);
    const std::set<std::string> unflagged =
        metric() ? std::set<std::string>{"WT230X232", "WT230X210.5", "WT230X192", "WT230X174.5"}
                 : std::set<std::string>{"WT9X155.5", "WT9X141.5", "WT9X129", "WT9X117"};
    for (int32_t i = 0; i < wt.shapes(); ++i)
        EXPECT_EQ(wt.text(2, i), unflagged.count(wt.text(0, i)) ? "F" : w.text(2, i)) << wt.text(0, i);

    const std::vector<int> t_counts = {57, 1, 0, 0, 0, 0, 0, 53, 1, 0, 0, 1, 0, 0};
    for (int f = 0; f < kAiscFamilyCount; ++f) {
        const Family family(tables(), f);
        EXPECT_EQ(family.count_flag("T"), t_counts[f]) << f;
        EXPECT_EQ(family.count_flag("T") + family.count_flag("F"), family.shapes()) << f;
    }
    const Family m(tables(), kAiscM);
    const Family mt(tables(), kAiscMT);
    const Family hss(tables(), kAiscHssRect);
    EXPECT_EQ(m.text(2, m.find(metric() ? "M130X28.1" : "M5X18.9")), "T");
    EXPECT_EQ(m.find(metric() ? "M130X28.1" : "M5X18.9"), 12);
    EXPECT_EQ(mt.text(2, mt.find(metric() ? "MT65X14.05" : "MT2.5X9.45")), "T");
    EXPECT_EQ(hss.text(2, hss.find(metric() ? "HSS254X254X19" : "HSS10X10X.750")), "T");
    EXPECT_EQ(hss.find(metric() ? "HSS254X254X19" : "HSS10X10X.750"), 113);
}

TEST_P(Aisc15Catalogue, ZerosOnlyWhereListed) {
    const std::string us_wgi =
        "S6X17.25 S6X12.5 S5X10 S4X9.5 S4X7.7 S3X7.5 "
        "S3X5.7 C5X6.7 C4X6.25 C4X5.4 C4X4.5 C3X6 C3X5 "
        "C3X4.1 C3X3.5 MC12X10.6 MC10X8.4 MC10X6.5 MC6X7 "
        "MC6X6.5 MC4X13.8 MC3X7.1 ST3X8.6 ST3X6.25 "
        "ST2.5X5 ST2X4.75 ST2X3.85 ST1.5X3.75 ST1.5X2.85";
    const std::string metric_wgi =
        "S150X25.7 S150X18.6 S130X15 S100X14.1 S100X11.5 S75X11.2 S75X8.5 "
        "C130X10.4 C100X9.3 "
        "C100X8 C100X6.7 C75X8.9 C75X7.4 C75X6.1 C75X5.2 MC310X15.8 MC250X12.5 "
        "MC250X9.7 "
        "MC150X10.4 MC150X9.7 MC100X20.5 MC75X10.6 ST75X12.85 ST75X9.3 ST65X7.5 "
        "ST50X7.05 "
        "ST50X5.75 ST37.5X5.6 ST37.5X4.25";
    std::set<std::pair<std::string, std::string>> expected;
    for (const std::string& name : Words(metric() ? metric_wgi : us_wgi)) expected.emplace(name, "WGi");
    const Family l(tables(), kAiscL);
    int equal_legs = 0;
    for (const std::string& angle : l.text_row(0)) {
        equal_legs += EqualLegs(angle);
        expected.emplace(angle, EqualLegs(angle) ? "zB" : "H");
    }
    EXPECT_EQ(equal_legs, 61);
    if (metric())
        for (const char* name : {"L51X51X3.2", "MT75X3.3", "MT75X2.75"}) expected.emplace(name, "Cw");

    std::set<std::pair<std::string, std::string>> zeros;
    for (int f = 0; f < kAiscFamilyCount; ++f) {
        const Family family(tables(), f);
        const auto cells = family.zero_cells();
        zeros.insert(cells.begin(), cells.end());
        if (f >= kAiscDblL) {
            EXPECT_TRUE(cells.empty()) << f;
        }
        for (int32_t i = 0; i < family.shapes(); ++i)
            for (float value : family.row_values(i)) EXPECT_GE(value, 0.0f) << family.text(0, i);
    }
    EXPECT_EQ(zeros, expected);
}

TEST(Aisc15UsCatalogue, PublishedRows) {
    const std::vector<FullRow> rows = {
        {kAiscW, "W44X335", "W44X335", "F", {335,   98.5f, 44,  44,    15.9f, 16,     1.03f, 1,    0.5f, 1.77f,
                                             1.75f, 2.56f, 3,   1.75f, 4.5f,  38,     31100, 1620, 1410, 17.8f,
                                             1200,  236,   150, 3.49f, 74.7f, 535000, 168,   1180, 278,  805,
                                             4.24f, 42.2f, 132, 148,   104,   120,    38,    5.5f}},
        {kAiscL, "L8X6X1", "L8X6X1", "F", {44.2f,  13.1f, 6,     8,     1,     1.5f,  1.5f,  1.65f, 2.65f,
                                           0.819f, 1.45f, 8,     80.9f, 27.3f, 15.1f, 2.49f, 38.8f, 16.2f,
                                           8.92f,  1.72f, 21.3f, 1.28f, 7.61f, 4.34f, 16.3f, 3.88f, 0,
                                           0.542f, 98.4f, 3.96f, 1.54f, 5.25f, 2.8f,  2.71f, 1.54f, 24.8f,
                                           18.7f,  7.61f, 7.86f, 13.8f, 22,    20,    28}},
        {kAiscDblL,
         "2L8X6X1X3/4LLBB",
         "2L8X6X1X3/4LLBB",
         "F",
         {88.4f, 26.2f, 8, 6, 1, 2.65f, 1.45f, 8, 162, 54.6f, 30.2f, 2.49f, 185, 53.1f, 29, 2.66f, 4.23f, 0.742f}},
        {kAiscHssRect, "HSS24X12X.750", "HSS24X12X3/4", "F", {171.16f, 47.1f, 24,    21.9f, 12,   9.91f, 0.75f,
                                                              0.698f,  14.2f, 31.4f, 3440,  359,  287,   8.55f,
                                                              1170,    221,   195,   4.98f, 2850, 366}},
        {kAiscPipe,
         "Pipe24SCH20",
         "Pipe24STD",
         "F",
         {94.7f, 26, 24, 23.3f, 0.375f, 0.349f, 68.8f, 1820, 196, 152, 8.36f, 1820, 196, 152, 8.36f, 3640}},
    };
    for (const FullRow& row : rows) ExpectFullRow(Aisc15UsCatalogue(), row);

    ExpectCells(Aisc15UsCatalogue(), {{kAiscL, "L4X4X1/2", "zB", 0},
                                      {kAiscL, "L4X4X1/2", "H", 0.63f},
                                      {kAiscL, "L8X6X1", "H", 0},
                                      {kAiscL, "L8X6X1", "zB", 1.54f},
                                      {kAiscS, "S3X5.7", "WGi", 0},
                                      {kAiscW, "W4X13", "WGi", 2.25f},
                                      {kAiscDblL, "2L8X6X1LLBB", "d", 8},
                                      {kAiscDblL, "2L8X6X1LLBB", "b_small", 6},
                                      {kAiscDblL, "2L8X6X1SLBB", "d", 6},
                                      {kAiscDblL, "2L8X6X1SLBB", "b_small", 8},
                                      // Detailing and wall figures keep the database's sixteenths.
                                      {kAiscW, "W44X290", "twdet*0.5", 0.4375f},
                                      {kAiscW, "W44X290", "kdet", 2.8125f},
                                      {kAiscHssRect, "HSS20X12X.313", "tnom", 0.3125f}});

    const Family pipe(Aisc15UsCatalogue(), kAiscPipe);
    EXPECT_EQ(pipe.text(0, 0), "Pipe26STD");
    EXPECT_EQ(pipe.text(1, 0), "Pipe26STD");
    EXPECT_EQ(pipe.text(0, 1), "Pipe24SCH20");
    EXPECT_EQ(pipe.text(1, 1), "Pipe24STD");
    const Family hss(Aisc15UsCatalogue(), kAiscHssRect);
    EXPECT_GE(hss.find("HSS3-1/2X3-1/2X188"), 0);
    EXPECT_EQ(hss.text(1, hss.find("HSS3-1/2X3-1/2X188")), "HSS3-1/2X3-1/2X3/16");
    EXPECT_GE(hss.find("HSS12X12X.313"), 0);
    EXPECT_GE(Family(Aisc15UsCatalogue(), kAiscHssRound).find("HSS9.625X.312"), 0);
}

TEST(Aisc15MetricCatalogue, PublishedRows) {
    const std::vector<FullRow> rows = {
        {kAiscW, "W1100X499", "W1100X499", "F", {499,   63500, 1120,  1120,  404,   406,    26.2f,  25.4f, 12.7f, 45,
                                                 44.4f, 65,    76.2f, 44.5f, 4.5f,  38,     12900,  26500, 23100, 452,
                                                 499,   3870,  2460,  88.6f, 31100, 144000, 108000, 491,   4560,  13200,
                                                 108,   1070,  3350,  3760,  2640,  3050,   965,    140}},
        {kAiscL, "L203X152X25.4", "L203X152X25.4", "F", {65.5f,  8450,  152,   203,   25.4f, 38.1f, 38.1f, 41.9f, 67.3f,
                                                         20.8f,  36.8f, 8,     33.7f, 447,   247,   63.2f, 16.1f, 265,
                                                         146,    43.7f, 8.87f, 32.5f, 125,   1810,  4.38f, 98.6f, 0,
                                                         0.542f, 41,    101,   39.1f, 133,   71.1f, 68.8f, 39.1f, 406,
                                                         306,    125,   129,   226,   559,   508,   711}},
        {kAiscDblL,
         "2L305X305X34.9",
         "2L305X305X34.9",
         "F",
         {312, 40100, 305, 305, 35.1f, 88.9f, 33, 8.7f, 344, 2880, 1590, 92.5f, 662, 3570, 2180, 129, 174, 0.831f}},
        {kAiscDblL,
         "2L305X305X34.9X19",
         "2L305X305X34.9X19",
         "F",
         {312, 40100, 305, 305, 35.1f, 88.9f, 33, 8.7f, 344, 2880, 1590, 92.5f, 733, 3950, 2330, 135, 179, 0.84f}},
        {kAiscDblL,
         "2L305X305X34.9X38",
         "2L305X305X34.9X38",
         "F",
         {312, 40100, 305, 305, 35.1f, 88.9f, 33, 8.7f, 344, 2880, 1590, 92.5f, 812, 4330, 2510, 142, 184, 0.85f}},
        {kAiscDblL,
         "2L203X203X28.6",
         "2L203X203X28.6",
         "F",
         {169, 21700, 203, 203, 28.6f, 61, 26.7f, 7.08f, 81.6f, 1040, 574, 61.2f, 163, 1320, 801, 86.6f, 116, 0.837f}},
        {kAiscDblL,
         "2L203X203X28.6X9",
         "2L203X203X28.6X9",
         "F",
         {169, 21700, 203, 203, 28.6f, 61, 26.7f, 7.08f, 81.6f, 1040, 574, 61.2f, 175, 1420, 842, 89.9f, 118, 0.844f}},
        {kAiscDblL,
         "2L203X203X28.6X19",
         "2L203X203X28.6X19",
         "F",
         {169, 21700, 203, 203, 28.6f, 61, 26.7f, 7.08f, 81.6f, 1040, 574, 61.2f, 189, 1530, 890, 93.5f, 121, 0.851f}},
        {kAiscDblL,
         "2L203X152X25.4LLBB",
         "2L203X152X25.4LLBB",
         "F",
         {131, 16900, 203, 152, 25.4f, 67.3f, 36.8f, 8, 67.4f, 895, 495, 63.2f, 62.4f, 708, 410, 60.7f, 103, 0.721f}},
        {kAiscDblL,
         "2L203X152X25.4SLBB",
         "2L203X152X25.4SLBB",
         "F",
         {131, 16900, 152, 203, 25.4f, 41.9f, 20.8f, 8, 32.3f, 531, 292, 43.7f, 144, 1140, 706, 92.2f, 106, 0.924f}},
        {kAiscDblL,
         "2L64X38X4.8SLBB",
         "2L64X38X4.8SLBB",
         "F",
         {7.26f, 935, 38.1f, 63.5f, 4.76f, 8.81f, 3.68f, 13.3f, 0.104f, 13.4f, 3.54f, 10.6f, 0.812f, 19.8f, 12.8f,
          29.5f, 32, 0.959f}},
        {kAiscDblL,
         "2L64X38X4.8X9SLBB",
         "2L64X38X4.8X9SLBB",
         "F",
         {7.26f, 935, 38.1f, 63.5f, 4.76f, 8.81f, 3.68f, 13.3f, 0.104f, 13.4f, 3.54f, 10.6f, 1.02f, 24.4f, 14.9f, 33.1f,
          35.3f, 0.967f}},
        {kAiscDblL,
         "2L64X38X4.8X19SLBB",
         "2L64X38X4.8X19SLBB",
         "F",
         {7.26f, 935, 38.1f, 63.5f, 4.76f, 8.81f, 3.68f, 13.3f, 0.104f, 13.4f, 3.54f, 10.6f, 1.29f, 28.8f, 17.5f, 37,
          39, 0.973f}},
        {kAiscHssRect, "HSS609.6X304.8X19", "HSS609.6X304.8X19", "F", {255,   30400, 610,   556,  305,     252,  19.1f,
                                                                       17.7f, 14.2f, 31.4f, 1430, 5880,    4700, 217,
                                                                       487,   3620,  3200,  126,  1190000, 6000}},
        {kAiscHssRect, "HSS254X254X19", "HSS254X254X19", "T", {133,   15900, 254,   201,   254,    201,  19.1f,
                                                               17.7f, 11.3f, 11.3f, 144,   1390,   1140, 95.3f,
                                                               144,   1390,  1140,  95.3f, 241000, 1950}},
        {kAiscHssRect, "HSS50.8X25.4X3.2", "HSS50.8X25.4X3.2", "F", {3.26f,  392,   50.8f, 41.9f,  25.4f, 16.6f, 3.18f,
                                                                     2.95f,  5.62f, 14.2f, 0.117f, 6,     4.59f, 17.2f,
                                                                     0.038f, 3.65f, 3.02f, 9.91f,  99.1f, 6.23f}},
        {kAiscHssRound,
         "HSS508X12.7",
         "HSS508X12.7",
         "F",
         {155, 18400, 508, 12.7f, 11.8f, 43, 566, 2900, 2230, 176, 566, 2900, 2230, 176, 1130000, 4460}},
        {kAiscHssRound,
         "HSS42.2X3.6",
         "HSS42.2X3.6",
         "F",
         {3.38f, 403, 42.2f, 3.56f, 3.3f, 12.8f, 0.077f, 5, 3.64f, 13.8f, 0.077f, 5, 3.64f, 13.8f, 153, 7.28f}},
        {kAiscPipe,
         "Pipe650STD",
         "Pipe650STD",
         "F",
         {153, 18200, 660, 643, 9.53f, 8.86f, 74.5f, 966, 3770, 2920, 230, 966, 3770, 2920, 230, 1930000}},
        {kAiscPipe,
         "Pipe300XXS",
         "Pipe300XXS",
         "F",
         {187, 22800, 323.8f, 277, 25.4f, 23.6f, 13.8f, 260, 2200, 1600, 107, 260, 2200, 1600, 107, 520000}},
        {kAiscPipe,
         "Pipe50XXS",
         "Pipe50XXS",
         "F",
         {13.4f, 1620, 60.3f, 38.2f, 11.1f, 10.3f, 5.85f, 0.529f, 26.2f, 17.5f, 18.1f, 0.529f, 26.2f, 17.5f, 18.1f,
          1060}},
    };
    for (const FullRow& row : rows) ExpectFullRow(Aisc15MetricCatalogue(), row);

    ExpectCells(Aisc15MetricCatalogue(),
                {{kAiscW, "W360X1299", "W", 1300},       {kAiscWT, "WT180X649.5", "W", 650},
                 {kAiscW, "W1000X976", "W", 975},        {kAiscM, "M100X4.3", "d", 76.2f},
                 {kAiscL, "L305X305X34.9", "d", 305},    {kAiscL, "L305X305X34.9", "b_small", 305},
                 {kAiscL, "L305X305X34.9", "t", 35.1f},  {kAiscL, "L305X305X34.9", "H", 0.627f},
                 {kAiscL, "L305X305X34.9", "tan(a)", 1}, {kAiscL, "L305X305X34.9", "zB", 0},
                 {kAiscL, "L203X152X25.4", "H", 0},      {kAiscL, "L203X152X25.4", "zB", 39.1f},
                 {kAiscL, "L51X51X3.2", "Cw", 0},        {kAiscWT, "WT550X249.5", "W", 250},
                 {kAiscWT, "WT550X249.5", "y", 140},     {kAiscWT, "WT550X249.5", "D_by_t", 21.4f},
                 {kAiscWT, "WT550X249.5", "H", 0.723f},  {kAiscST, "ST37.5X4.25", "WGi", 0},
                 {kAiscST, "ST37.5X4.25", "Cw", 0.001f}, {kAiscHssRect, "HSS304.8X203.2X4.8", "tnom", 4.77f}});

    const Family w(Aisc15MetricCatalogue(), kAiscW);
    const Family wt(Aisc15MetricCatalogue(), kAiscWT);
    EXPECT_EQ(w.text(0, 175), "W360X1299");
    EXPECT_EQ(w.text(2, 175), "T");
    EXPECT_EQ(wt.text(0, 175), "WT180X649.5");
    EXPECT_EQ(wt.text(2, 175), "T");
    EXPECT_EQ(Family(Aisc15MetricCatalogue(), kAiscHssRect).text(0, 164), "HSS228.6X228.6X4.8");
    EXPECT_EQ(Family(Aisc15MetricCatalogue(), kAiscPipe).text(0, 42), "Pipe300XXS");
}

// Shape j is the same shape in both catalogues: the T flags agree row by row.
TEST(Aisc15Catalogues, UnitSystemsPairRowByRow) {
    for (int f = 0; f < kAiscFamilyCount; ++f)
        EXPECT_EQ(Family(Aisc15UsCatalogue(), f).text_row(2), Family(Aisc15MetricCatalogue(), f).text_row(2)) << f;
}

TEST(Aisc15MetricCatalogue, DoubleAngleRelations) {
    const Family pairs(Aisc15MetricCatalogue(), kAiscDblL);
    const int32_t d = pairs.value_column("d");
    const int32_t b = pairs.value_column("b_small");
    for (int32_t i = 0; i < pairs.shapes(); i += 3) {
        SCOPED_TRACE(pairs.text(0, i));
        for (int32_t k = 0; k < 12; ++k) {
            EXPECT_EQ(pairs.value(i + 1, k), pairs.value(i, k));
            EXPECT_EQ(pairs.value(i + 2, k), pairs.value(i, k));
        }
        for (int32_t k = 12; k < 17; ++k) {  // Iy, Zy, Sy, ry, ro rise with the gap
            EXPECT_LT(pairs.value(i, k), pairs.value(i + 1, k));
            EXPECT_LT(pairs.value(i + 1, k), pairs.value(i + 2, k));
        }
        EXPECT_LE(pairs.value(i, 17), pairs.value(i + 1, 17));
        EXPECT_LE(pairs.value(i + 1, 17), pairs.value(i + 2, 17));
    }
    // Long legs back to back (rows 183-410) against short legs (rows 411-638).
    for (int32_t i = 183; i < 411; ++i) {
        const int32_t j = i + 228;
        SCOPED_TRACE(pairs.text(0, i));
        EXPECT_EQ(pairs.text(0, j), pairs.text(0, i).substr(0, pairs.text(0, i).size() - 4) + "SLBB");
        EXPECT_EQ(pairs.value(i, d), pairs.value(j, b));
        EXPECT_EQ(pairs.value(i, b), pairs.value(j, d));
        EXPECT_GT(pairs.value(i, d), pairs.value(i, b));
        for (const char* shared : {"A", "b_by_t"})
            EXPECT_EQ(pairs.value(i, pairs.value_column(shared)), pairs.value(j, pairs.value_column(shared)));
    }
    ExpectCells(Aisc15MetricCatalogue(), {{kAiscDblL, "2L152X102X14.3LLBB", "W", 53.6f},
                                          {kAiscDblL, "2L152X102X14.3SLBB", "W", 53},
                                          {kAiscDblL, "2L64X38X4.8LLBB", "t", 4.78f},
                                          {kAiscDblL, "2L64X38X4.8SLBB", "t", 4.76f}});
}

TEST(Aisc15MetricCatalogue, HollowSectionSymmetry) {
    for (int f : {kAiscHssRect, kAiscHssRound, kAiscPipe}) {
        const Family family(Aisc15MetricCatalogue(), f);
        int squares = 0;
        for (int32_t i = 0; i < family.shapes(); ++i) {
            const bool square = f != kAiscHssRect ||
                                family.value(i, family.value_column("Ht")) == family.value(i, family.value_column("B"));
            squares += square;
            int equal = 0;
            for (const auto& [x, y] :
                 {std::pair{"Ix", "Iy"}, std::pair{"Zx", "Zy"}, std::pair{"Sx", "Sy"}, std::pair{"rx", "ry"}})
                equal += family.value(i, family.value_column(x)) == family.value(i, family.value_column(y));
            if (square) {
                EXPECT_EQ(equal, 4) << family.text(0, i);
            } else {
                EXPECT_LT(equal, 4) << family.text(0, i);
            }
        }
        if (f == kAiscHssRect) {
            EXPECT_EQ(squares, 107);
        }
    }
    const std::vector<std::string> names = Family(Aisc15MetricCatalogue(), kAiscHssRound).text_row(0);
    int whole_walls = 0;
    for (const std::string& name : names) whole_walls += name.substr(name.find('X')).find('.') == std::string::npos;
    EXPECT_EQ(whole_walls, 5);
}

}  // namespace
