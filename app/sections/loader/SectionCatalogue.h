// The working record through which the program sees one family of one
// built-in steel-section catalogue, and the loader that fills it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Codes of the built-in catalogues. No other code names a catalogue.
enum SectionStandard : int32_t {
    kSectionStandardAisc15Us = 0,
    kSectionStandardAisc141Us = 1,
    kSectionStandardCisc = 33,
    kSectionStandardAisc15Metric = 36,
    kSectionStandardAisc141Metric = 37,
};

// One family of one catalogue, together with the counts and table names of
// every family of that catalogue. A plain value owned by its caller.
struct SectionCatalogue {
    int32_t familyCount = 0;
    std::vector<int32_t> shapeCount;       // familyCount entries
    std::vector<int32_t> columnCount;      // familyCount entries, text columns included
    std::vector<int32_t> textColumnCount;  // familyCount entries
    std::vector<std::string> tableName;    // familyCount entries
    // The chosen family: its column names in table order, its text columns
    // (textRows[t][i] is text column t of shape i) and its value rows
    // (valueRows[i][j] is shape i's value column j; the last T entries are 0).
    std::vector<std::string> columnName;
    std::vector<std::vector<std::string>> textRows;
    std::vector<std::vector<float>> valueRows;
};

// Fills `catalogue` with the standard-wide parts of `standard` and, when
// `family` is one of its families, that family's names, texts and values.
// An unknown standard leaves the record untouched.
void LoadSectionCatalogue(int standard, int family, SectionCatalogue& catalogue);

// The workers of LoadSectionCatalogue, one per catalogue.
void CopySectionTablesAisc15Us(int family, SectionCatalogue& catalogue);
void CopySectionTablesAisc141Us(int family, SectionCatalogue& catalogue);
void CopySectionTablesCisc(int family, SectionCatalogue& catalogue);
void CopySectionTablesAisc15Metric(int family, SectionCatalogue& catalogue);
void CopySectionTablesAisc141Metric(int family, SectionCatalogue& catalogue);
