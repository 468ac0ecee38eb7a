// The one copy algorithm behind every catalogue worker.
#include "sections/loader/SectionTableSet.h"

#include <algorithm>
#include <cstddef>

#include "sections/loader/SectionCatalogue.h"

// Turns the flat constant tables of one catalogue into the nested vectors of the record. Counts
// and table names are copied first, then the old family parts are cleared, and the chosen family
// is filled in last. A family out of range thus leaves valid counts beside empty names, texts and
// values.
void CopySectionTables(const SectionTableSet& tables, int family, SectionCatalogue& catalogue) {
    const int32_t families = tables.familyCount;
    catalogue.familyCount = families;
    catalogue.shapeCount.assign(tables.shapeCount, tables.shapeCount + families);
    catalogue.columnCount.assign(tables.columnCount, tables.columnCount + families);
    catalogue.textColumnCount.assign(tables.textColumnCount, tables.textColumnCount + families);
    catalogue.tableName.assign(tables.tableName, tables.tableName + families);

    // A record that is filled again must not keep anything of an earlier load.
    catalogue.columnName.clear();
    catalogue.textRows.clear();
    catalogue.valueRows.clear();
    if (family < 0 || family >= families) return;

    const size_t shapes = static_cast<size_t>(tables.shapeCount[family]);
    const size_t columns = static_cast<size_t>(tables.columnCount[family]);
    const size_t textColumns = static_cast<size_t>(tables.textColumnCount[family]);
    const size_t values = columns - textColumns;

    const char* const* names = tables.columnName[family];
    catalogue.columnName.assign(names, names + columns);

    const char* const* texts = tables.textBlock[family];
    catalogue.textRows.resize(textColumns);
    // A text column is one run of N strings: with N = 3, column 1 is texts 3 to 5.
    for (size_t t = 0; t < textColumns; ++t) catalogue.textRows[t].assign(texts + t * shapes, texts + (t + 1) * shapes);

    const float* matrix = tables.values[family];
    // Rows are C long but receive C - T values; with C = 37 and T = 3, cells 34 to 36 stay 0.
    catalogue.valueRows.assign(shapes, std::vector<float>(columns, 0.0f));
    for (size_t i = 0; i < shapes; ++i) std::copy_n(matrix + i * values, values, catalogue.valueRows[i].begin());
}
