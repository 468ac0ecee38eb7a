// The result table's fixed shape and its cell texts.
#include "tools/ResultTable.h"

#include <cmath>
#include <cstdio>

#include "support/CNumbers.h"
#include "support/TextForms.h"

namespace {

constexpr std::int32_t kRows = 110;
constexpr std::int32_t kColumns = 10;
constexpr std::int32_t kHeaderLines = 2;

// One decimal, trailing zeros trimmed but one kept after the point, "." as
// the separator (the engine's number text, narrowed).
std::string OneDecimal(double value) {
    char16_t wide[400];
    const int length = FormatNumber(value, wide, std::size(wide), 1, true);
    std::string text(std::size_t(length), ' ');
    for (int i = 0; i < length; ++i) text[std::size_t(i)] = char(wide[i]);
    return text;
}

}  // namespace

ResultTable::ResultTable(std::string tableName)
    : name(std::move(tableName)),
      rowCount(kRows),
      columnCount(kColumns),
      defaultKind(3),
      headerLineCount(kHeaderLines),
      cellKind(kColumns, 0),
      columnKey(kColumns),
      columnHeader(kColumns, std::vector<std::string>(kHeaderLines)),
      cell(kRows, std::vector<std::string>(kColumns)) {}

std::string ResultCellText(std::int32_t kind, double value) {
    switch (kind) {
    case kResultCellInt: {
        char text[400];
        CFormat(text, sizeof text, "%.0f", std::trunc(value));
        return text;
    }
    case kResultCellOneDecimal:
    case kResultCellOneDecimal3: return OneDecimal(value);
    case kResultCellPlaceholder: return " *---* ";
    default: return {};
    }
}
