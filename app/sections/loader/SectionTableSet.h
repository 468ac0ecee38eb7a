// The compiled-in form of one catalogue, as the loader reads it: count
// tables, table names and, per family, its column names, its text block and
// its value matrix. Every table is constant data living for the whole run.
#pragma once

#include <cstdint>

struct SectionTableSet {
    int32_t familyCount;
    const int32_t* shapeCount;       // N per family
    const int32_t* columnCount;      // C per family, text columns included
    const int32_t* textColumnCount;  // T per family
    const char* const* tableName;    // familyCount names
    // Per family: C column names; T x N texts, text column t of shape i at
    // t * N + i; N x (C - T) values, shape i's value j at i * (C - T) + j.
    const char* const* const* columnName;
    const char* const* const* textBlock;
    const float* const* values;
};

struct SectionCatalogue;

// Copies the standard-wide parts of `tables` and, when `family` lies in
// 0 .. familyCount - 1, that family into `catalogue`, replacing everything
// the record held.
void CopySectionTables(const SectionTableSet& tables, int family, SectionCatalogue& catalogue);
