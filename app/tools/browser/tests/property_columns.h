// The property map in its readable form: for every family of every
// catalogue the symbols it has and the column that feeds each, by name.
// DerivedPropertyColumns works the numeric map out of these names and the
// column names the catalogue loader gives.
#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sections/loader/SectionCatalogue.h"
#include "tools/browser/SectionProperties.h"

namespace property_columns {

// "symbol=column" pairs, in symbol order.
inline const char* const kAiscW =
    "Mass=W d=d bft=bf bfb=bf tft=tf tfb=tf tw=tw k=kdes k1=k1 Area=A Ixx=Ix rxx=rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=ry "
    "Syy=Sy Zyy=Zy J=J Cw=Cw Wno=Wno";
inline const char* const kAiscS =
    "Mass=W d=d bft=bf bfb=bf tft=tf tfb=tf tw=tw k=kdes Area=A Ixx=Ix rxx=rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=ry "
    "Syy=Sy Zyy=Zy J=J Cw=Cw Wno=Wno";
inline const char* const kAiscC =
    "Mass=W d=d bft=bf bfb=bf tft=tf tfb=tf tw=tw k=kdes Area=A xbar=x eo=eo ro=ro Ixx=Ix rxx=rx Sxx=Sx Zxx=Zx "
    "Iyy=Iy ryy=ry Syy=Sy Zyy=Zy J=J Cw=Cw Wno=Wno";
// Differs from kAiscC only in the added xp.
inline const char* const kAisc141C =
    "Mass=W d=d bft=bf bfb=bf tft=tf tfb=tf tw=tw k=kdes Area=A xbar=x eo=eo ro=ro xp=xp Ixx=Ix rxx=rx Sxx=Sx "
    "Zxx=Zx Iyy=Iy ryy=ry Syy=Sy Zyy=Zy J=J Cw=Cw Wno=Wno";
// One column may feed several symbols: t fills tfb, tw and tangle, and b_small fills bfb and b.
// Names must hold no white space, because DerivedPropertyColumns splits the pairs there.
inline const char* const kAiscL =
    "Mass=W d=d bfb=b_small tfb=t tw=t b=b_small tangle=t k=kdes tanAlpha=tan(a) Area=A xbar=x ybar=y ro=ro xp=xp "
    "yp=yp Ixx=Ix rxx=rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=ry Syy=Sy Zyy=Zy Iz=Iz rzz=rz SzA=SzA SzB=SzB SzC=SzC Iw=Iw "
    "SwA=SwA SwC=SwC J=J Cw=Cw";
// There is one flange, so bfb and tfb have no pair and stay kPropertyAbsent.
inline const char* const kAiscWT =
    "Mass=W d=d bft=bf tft=tf tw=tw k=kdes Area=A ybar=y ro=ro yp=yp Ixx=Ix rxx=rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=ry "
    "Syy=Sy Zyy=Zy J=J Cw=Cw";
inline const char* const kAiscDblL =
    "Mass=W d=d bft=b_small tft=t tw=t tangle=t Area=A ybar=y ro=ro yp=yp Ixx=Ix rxx=rx Sxx=Sx Zxx=Zx Iyy=Iy "
    "ryy=ry Syy=Sy Zyy=Zy";
// For the AISC codes BuildRectHssOutline takes half the difference of Ht and h as the outer corner
// radius, so both need their pair.
inline const char* const kAiscHssRect =
    "Mass=W Ht=Ht h=h Bt=B b=b_small tnom=tnom tdes=tdes Area=A Ixx=Ix rxx=rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=ry Syy=Sy "
    "Zyy=Zy J=J C=C";
inline const char* const kAiscHssRound =
    "Mass=W OD=OD tnom=tnom tdes=tdes Area=A Ixx=Ix rxx=rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=ry Syy=Sy Zyy=Zy J=J C=C";
// Unlike kAiscHssRound this list has an ID column and no C.
inline const char* const kAiscPipe =
    "Mass=W OD=OD ID=ID tnom=tnom tdes=tdes Area=A Ixx=Ix rxx=rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=ry Syy=Sy Zyy=Zy J=J";

// The position in the list is the family number, 0 to 13, so the order is fixed and families that
// share a list repeat it.
inline const std::vector<const char*> kAisc15 = {kAiscW,    kAiscW,       kAiscS,        kAiscW,   kAiscC,
                                                 kAiscC,    kAiscL,       kAiscWT,       kAiscWT,  kAiscWT,
                                                 kAiscDblL, kAiscHssRect, kAiscHssRound, kAiscPipe};
// Only families 4 and 5, the channels, differ from kAisc15.
inline const std::vector<const char*> kAisc141 = {kAiscW,    kAiscW,       kAiscS,        kAiscW,   kAisc141C,
                                                  kAisc141C, kAiscL,       kAiscWT,       kAiscWT,  kAiscWT,
                                                  kAiscDblL, kAiscHssRect, kAiscHssRound, kAiscPipe};

inline const char* const kCiscW =
    "Mass=Mass d=D bft=B bfb=B tft=T tfb=T tw=W k=K k1=K1 Area=A Ixx=Ix rxx=Rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=Ry Syy=Sy "
    "Zyy=Zy J=J Cw=Cw Wno=Wn";
// BuildSOutline can work out the flange slope from T1 at the tip and T2 at the web.
inline const char* const kCiscS =
    "Mass=Mass d=D bft=B bfb=B tft=T tfb=T tw=W T1=T1 T2=T2 k=K k1=K1 Area=A Ixx=Ix rxx=Rx Sxx=Sx Zxx=Zx Iyy=Iy "
    "ryy=Ry Syy=Sy Zyy=Zy J=J Cw=Cw";
inline const char* const kCiscM =
    "Mass=Mass d=D bft=B bfb=B tft=T tfb=T tw=W k=K k1=K1 Area=A Ixx=Ix rxx=Rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=Ry Syy=Sy "
    "Zyy=Zy J=J Cw=Cw";
inline const char* const kCiscC =
    "Mass=Mass d=D bft=B bfb=B tft=T tfb=T tw=W T1=T1 T2=T2 k=K Area=A xbar=X Xo=Xo Ixx=Ix rxx=Rx Sxx=Sx Iyy=Iy "
    "ryy=Ry Syy=Sy J=J Cw=Cw";
// The pairs of kCiscC without T1 and T2, so an outline has to assume a slope, as
// BuildChannelOutline does.
inline const char* const kCiscMC =
    "Mass=Mass d=D bft=B bfb=B tft=T tfb=T tw=W k=K Area=A xbar=X Xo=Xo Ixx=Ix rxx=Rx Sxx=Sx Iyy=Iy ryy=Ry Syy=Sy "
    "J=J Cw=Cw";
inline const char* const kCiscL =
    "Mass=Mass d=D bfb=B tfb=T tw=T tangle=T k=K tanAlpha=TanA Area=A xbar=X ybar=Y Xop=Xop Yop=Yop Rxp=Rxp Ryp=Ryp "
    "Ixx=Ix rxx=Rx Sxx=Sx Iyy=Iy ryy=Ry Syy=Sy J=J Cw=Cw Wno=Omeg";
inline const char* const kCiscWT =
    "Mass=Mass d=D bft=B tft=T tw=W k=K k1=K1 Area=A ybar=Y ro=Rop Yo=Yo Ixx=Ix rxx=Rx Sxx=Sx Iyy=Iy ryy=Ry Syy=Sy "
    "J=J Cw=Cw Wno=Omeg";
inline const char* const kCiscDblL =
    "Mass=Mass d=D bft=B tft=T tw=T tangle=T k=K tanAlpha=TanA Area=A ybar=Y Yo=Yo Ixx=Ix rxx=Rx Sxx=Sx ryy=Ry12 "
    "J=J Cw=Cw";
inline const char* const kCiscWRF =
    "Mass=Mass d=D bft=B1 bfb=B2 tft=T tfb=T tw=W k=K k1=K1 Area=A ybar=Yt Yo=Yo Ixx=Ix rxx=Rx Sxx=Sx1 Zxx=Sx2 "
    "Iyy=Iy ryy=Ry Syy=Sy J=J Cw=Cw";
// OD and ID take RO and RI here, the two slots that BuildRectHssOutline can read as corner radii.
// The Cw slot carries Crt.
inline const char* const kCiscHssRect =
    "Mass=Mass Ht=D Bt=B OD=RO ID=RI tnom=T tdes=Tdes Area=A Ixx=Ix rxx=Rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=Ry Syy=Sy "
    "Zyy=Zy J=J Cw=Crt C=C";
inline const char* const kCiscHssRound =
    "Mass=Mass OD=D tnom=T tdes=Tdes Area=A Ixx=Ix rxx=Rx Sxx=Sx Zxx=Zx Iyy=Iy ryy=Ry Syy=Sy Zyy=Zy J=J Cw=Crt C=C";

// Indexed by family, 0 to 20. Families 15, 16, 18 and 19 share the rectangular list and 17 and 20
// the round one, the same split as in BuildOutline's first switch.
inline const std::vector<const char*> kCisc = {
    kCiscW, kCiscS,       kCiscM,       kCiscW,        kCiscW,       kCiscC,       kCiscMC,
    kCiscL, kCiscWT,      kCiscWT,      kCiscDblL,     kCiscDblL,    kCiscDblL,    kCiscWRF,
    kCiscS, kCiscHssRect, kCiscHssRect, kCiscHssRound, kCiscHssRect, kCiscHssRect, kCiscHssRound};

// The metric v14.1 tables carry the unit scale of these columns in the name.
inline std::string Aisc141MetricName(const std::string& plain) {
    static const std::map<std::string, std::string> scaled = {
        {"Ix", "Ix_in_106"},   {"Iy", "Iy_in_106"},   {"Iz", "Iz_in_106"},   {"Iw", "Iw_in_106"},
        {"Zx", "Zx_in_103"},   {"Zy", "Zy_in_103"},   {"Sx", "Sx_in_103"},   {"Sy", "Sy_in_103"},
        {"SzA", "SzA_in_103"}, {"SzB", "SzB_in_103"}, {"SzC", "SzC_in_103"}, {"SwA", "SwA_in_103"},
        {"SwC", "SwC_in_103"}, {"J", "J_in_103"},     {"C", "C_in_103"},     {"Cw", "Cw_in_109"}};
    const auto it = scaled.find(plain);
    // Ix becomes Ix_in_106, while a name without an entry, such as d or rx, comes back unchanged.
    return it == scaled.end() ? plain : it->second;
}

// The comparison is exact and case-sensitive, and needs SectionPropertyName to be non-null, which
// holds for every index tried.
inline int SymbolByName(const std::string& name) {
    for (int s = 0; s < kSectionPropertySymbolCount; ++s)
        if (name == SectionPropertyName(s)) return s;
    return -1;
}

// The family's symbol pairs by name; empty for an unknown standard or family.
inline const char* PairsOf(int standard, int family) {
    const std::vector<const char*>* lists = nullptr;
    if (standard == kSectionStandardAisc15Us || standard == kSectionStandardAisc15Metric) lists = &kAisc15;
    if (standard == kSectionStandardAisc141Us || standard == kSectionStandardAisc141Metric) lists = &kAisc141;
    if (standard == kSectionStandardCisc) lists = &kCisc;
    // An empty string yields no pairs, so DerivedPropertyColumns then returns a map in which every
    // entry is kPropertyAbsent.
    if (!lists || family < 0 || family >= static_cast<int>(lists->size())) return "";
    return (*lists)[static_cast<std::size_t>(family)];
}

// The 56 entries worked out from the names; a name that is not found gives
// -1 in that entry (never in a correct list).
inline std::vector<int> DerivedPropertyColumns(int standard, int family) {
    // Symbols without a pair keep 99, which stays distinct from the -1 of a column that was not
    // found.
    std::vector<int> map(kSectionPropertySymbolCount, kPropertyAbsent);
    SectionCatalogue catalogue;
    LoadSectionCatalogue(standard, family, catalogue);
    std::vector<std::string> valueColumns;
    // The entries count value columns only, so the text columns are taken out before anything is
    // numbered. The loop must bind by reference: outside the CISC catalogue the first three
    // columns count as text, and the position comes from the element's address.
    for (const std::string& name : catalogue.columnName) {
        const bool text = standard == kSectionStandardCisc ? name == "Dsg" || name == "Ds_i"
                                                           : &name - catalogue.columnName.data() < 3;
        if (!text) valueColumns.push_back(name);
    }
    std::istringstream pairs(PairsOf(standard, family));
    std::string pair;
    // With the value columns W, A, d in that order, Mass=W sets entry 0 to 0 and d=d sets entry 1
    // to 2.
    while (pairs >> pair) {
        const std::size_t eq = pair.find('=');
        std::string column = pair.substr(eq + 1);
        // The lists hold plain names and serve both unit systems, so only the metric v14.1 lookup
        // needs the scaled name.
        if (standard == kSectionStandardAisc141Metric) column = Aisc141MetricName(column);
        const int symbol = SymbolByName(pair.substr(0, eq));
        int index = -1;
        // The loop has no early exit, so of two columns with the same name the last is taken.
        for (std::size_t c = 0; c < valueColumns.size(); ++c)
            if (valueColumns[c] == column) index = static_cast<int>(c);
        // An unknown symbol has no entry to mark, and -1 would be out of range as an index, so its
        // pair is skipped.
        if (symbol >= 0) map[static_cast<std::size_t>(symbol)] = index;
    }
    return map;
}

}  // namespace property_columns
