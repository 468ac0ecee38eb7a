// A table of texts to be shown in the display pane's grid: a fixed shape of
// 110 rows and 10 columns, each column with a key, two header lines and the
// kind that decides how its numbers become texts and reach the grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a column turns a number into cell text and how the text is sent.
enum ResultCellKind : std::int32_t {
    kResultCellInt = 1,          // truncated toward zero; sent as an int cell
    kResultCellOneDecimal = 2,   // one decimal, the last zero kept; sent as a double cell
    kResultCellOneDecimal3 = 3,  // the same as 2
    kResultCellPlaceholder = 4,  // " *---* "; sent as text
};

struct ResultTable {
    explicit ResultTable(std::string tableName);

    std::string name;  // not displayed
    std::int32_t rowCount = 0;
    std::int32_t columnCount = 0;
    std::int32_t defaultKind = 0;  // stored only
    std::int32_t headerLineCount = 0;
    std::vector<std::int32_t> cellKind;                  // per column
    std::vector<std::string> columnKey;                  // per column: first title line
    std::vector<std::vector<std::string>> columnHeader;  // per column: unit line, code line
    std::vector<std::vector<std::string>> cell;          // per row, per column
};

// The text a column of that kind holds for the value (empty for an unknown
// kind).
std::string ResultCellText(std::int32_t kind, double value);
