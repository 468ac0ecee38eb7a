#include "database/tables/RecordCompare.h"

#include "database/tables/DrDbTableRecord.h"

namespace {

// Simple case folding of the scripts record names are written in: ASCII,
// Latin-1, Latin Extended-A pairs, Greek and Cyrillic capitals.
char16_t FoldCase(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 0x20);
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        // Latin Extended-A pairs capitals and small letters; the pairing flips
        // parity between U+0138 and U+0149 and again after U+0178.
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179);
        const bool isCapital = oddCapitals ? (c & 1) != 0 : (c & 1) == 0;
        if (c == 0x178) return 0xFF;
        return isCapital ? char16_t(c + 1) : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return char16_t(c + 0x20);
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 0x50);
    return c;
}

}  // namespace

int CompareNamesNoCase(const char16_t* a, const char16_t* b) {
    if (!a) a = u"";
    if (!b) b = u"";
    for (;; ++a, ++b) {
        const char16_t ca = FoldCase(*a);
        const char16_t cb = FoldCase(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

uint64_t HashNameNoCase(const char16_t* name) {
    uint64_t hash = 14695981039346656037ull;
    for (const char16_t* c = name ? name : u""; *c; ++c) hash = (hash ^ FoldCase(*c)) * 1099511628211ull;
    return hash;
}

int CompareRecordsForIndex(const DrDbTableRecord* a, const DrDbTableRecord* b) {
    const uint32_t sa = uint32_t(a->GetStatus());
    const uint32_t sb = uint32_t(b->GetStatus());
    if (sa != sb) return sa > sb ? -1 : 1;
    return CompareNamesNoCase(a->GetName(), b->GetName());
}

int CompareRecordsByStatus(const DrDbTableRecord* a, const DrDbTableRecord* b) {
    if (a->GetStatus() < b->GetStatus()) return -1;
    return a->GetStatus() > b->GetStatus() ? 1 : 0;
}
