// Comparisons of record names and of table records, shared by the symbol
// tables (sorted index, status order) and by every name lookup.
#pragma once

#include <cstdint>

class DrDbTableRecord;

// Case-insensitive comparison of two names: negative, 0 or positive.
int CompareNamesNoCase(const char16_t* a, const char16_t* b);
inline bool NamesEqualNoCase(const char16_t* a, const char16_t* b) {
    return CompareNamesNoCase(a, b) == 0;
}
// A hash of a name that names equal ignoring case share.
uint64_t HashNameNoCase(const char16_t* name);

// Order of the sorted index: status compared as unsigned 32-bit values, the
// larger first; equal status: names ignoring case, ascending.
int CompareRecordsForIndex(const DrDbTableRecord* a, const DrDbTableRecord* b);

// -1, 0 or 1 by status compared as signed values, ascending.
int CompareRecordsByStatus(const DrDbTableRecord* a, const DrDbTableRecord* b);
