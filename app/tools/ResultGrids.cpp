// The display pane's result tables.
#include "tools/ResultGrids.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/message.h"
#include "grid/zeegrid_messages.h"
#include "support/CNumbers.h"
#include "tools/GridCells.h"
#include "tools/GridStyle.h"
#include "tools/InteractionComparisonValues.h"

using namespace grid_cells;
using namespace zeegrid;

namespace {

// The result tables' own palette entries (0x00BBGGRR).
constexpr os::COLORREF kResultPalette[] = {
    0xF8EAD6,  // 71: the last column of the linear tables
    0xEBF2D1,  // 72: the solution row
    0x657A11,  // 73
    0x724F1B,  // 74
};
constexpr int kFirstResultEntry = 71;
constexpr int kLastColumnShade = 71;
constexpr int kRowHighlight = 72;

void DefineResultPalette(os::HWND grid) {
    for (int i = 0; i < int(std::size(kResultPalette)); ++i)
        os::SendMessage(grid, ZGM_SETCOLOR, os::WPARAM(kFirstResultEntry + i), kResultPalette[i]);
}

double At(const std::vector<double>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0; }

// Dimension, reserved rows and the column titles "Eq#", C1..Cn, "RHS".
void BeginLinearTable(os::HWND grid, const char* title, int n, int rows) {
    SetGridTitle(grid, title);
    SetColumns(grid, n + 2);
    ReserveRows(grid, rows);
    SetText(grid, 1, "Eq#");
    for (int j = 1; j <= n; ++j) SetText(grid, j + 1, "C" + std::to_string(j));
    SetText(grid, n + 2, "RHS");
}

// The equation rows: label, coefficients, right-hand side.
void AppendEquationRows(os::HWND grid, const LinearSystem& system, int n) {
    for (int i = 0; i < n; ++i) {
        const std::int64_t cell = AppendRow(grid);
        if (cell < 0) continue;
        static const std::vector<double> kNoRow;
        const std::vector<double>& row = std::size_t(i) < system.rows.size() ? system.rows[std::size_t(i)] : kNoRow;
        SetText(grid, cell, "Eqn-" + std::to_string(i + 1));
        for (int j = 1; j <= n; ++j) SetDouble(grid, cell + j, At(row, std::size_t(j - 1)));
        SetDouble(grid, cell + n + 1, At(system.rhs, std::size_t(i)));
    }
}

// Makes every vector hold n entries (n below 0 counts as 0).
void Conform(LinearSystem& system) {
    system.n = std::max(system.n, 0);
    const std::size_t n = std::size_t(system.n);
    system.rhs.resize(n, 0.0);
    system.solution.resize(n, 0.0);
    system.residual.resize(n, 0.0);
    system.rows.resize(n);
    for (std::vector<double>& row : system.rows) row.resize(n, 0.0);
}

std::int32_t ParseInt(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return std::int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Sends a cell's text as its column's kind says.
void SendResultCell(os::HWND grid, std::int64_t cell, std::int32_t kind, const std::string& text) {
    switch (kind) {
    case kResultCellInt: SetInt(grid, cell, ParseInt(text)); break;
    case kResultCellOneDecimal:
    case kResultCellOneDecimal3: SetDouble(grid, cell, CStrToD(text.c_str(), nullptr)); break;
    case kResultCellPlaceholder: SetText(grid, cell, text); break;
    default: break;
    }
}

const std::string& Entry(const std::vector<std::string>& texts, std::size_t i) {
    static const std::string kEmpty;
    return i < texts.size() ? texts[i] : kEmpty;
}

}  // namespace

void SetupLinearSystemGrid(os::HWND grid, LinearSystem& system, bool keepValues) {
    Conform(system);
    const int n = system.n;
    BeginLinearTable(grid, "Provide (Edit or Paste+Edit) Coeficient Matrix & RHS Vector", n, n);
    for (std::size_t i = 0; i < std::size_t(n); ++i) {
        if (!keepValues) {
            std::fill(system.rows[i].begin(), system.rows[i].end(), 0.0);
            system.rhs[i] = 0.0;
            system.solution[i] = 0.0;
        }
        system.residual[i] = 0.0;
    }
    AppendEquationRows(grid, system, n);
    StyleResultGrid(grid, n, n + 2, false, true);
}

bool ReadLinearSystemGrid(os::HWND grid, LinearSystem& system) {
    const int n = system.n;
    if (!grid || n <= 0) return false;
    if (os::SendMessage(grid, ZGM_GETCELLINDEX, os::WPARAM(n), n + 2) < 0 ||
        os::SendMessage(grid, ZGM_GETCELLINDEX, os::WPARAM(0), n + 3) >= 0)
        return false;
    Conform(system);
    for (int r = 1; r <= n; ++r)
        for (int c = 2; c <= n + 2; ++c) {
            const os::LRESULT cell = os::SendMessage(grid, ZGM_GETCELLINDEX, os::WPARAM(r), c);
            double value = 0;
            if (os::SendMessage(grid, ZGM_GETCELLDOUBLE, os::WPARAM(cell), reinterpret_cast<os::LPARAM>(&value)) != 1)
                continue;
            (c == n + 2 ? system.rhs[r - 1] : system.rows[r - 1][c - 2]) = value;
        }
    return true;
}

void SetupLinearSolutionGrid(os::HWND grid, const LinearSystem& system) {
    const int n = std::max(system.n, 0);
    BeginLinearTable(grid, "Solution Vector is at the Bottom Row (Soln row)", n, n + 1);
    AppendEquationRows(grid, system, n);
    const std::int64_t cell = AppendRow(grid);
    if (cell >= 0) {
        SetText(grid, cell, "Soln");
        for (int j = 1; j <= n; ++j) SetDouble(grid, cell + j, At(system.solution, std::size_t(j - 1)));
    }
    StyleResultGrid(grid, n + 1, n + 2, true, true);
}

void StyleResultGrid(os::HWND grid, int row, int columns, bool highlightRow, bool shadeLastColumn) {
    DefineResultPalette(grid);
    ApplyGridStyle(grid, columns, false);
    if (shadeLastColumn) os::SendMessage(grid, ZGM_SETCOLBCOLOR, os::WPARAM(columns), kLastColumnShade);
    if (highlightRow && columns > 1) {
        for (int column = 1; column < columns; ++column) {
            const os::LRESULT cell = os::SendMessage(grid, ZGM_GETCELLINDEX, os::WPARAM(row), column);
            os::SendMessage(grid, ZGM_SETCELLBCOLOR, os::WPARAM(cell), kRowHighlight);
        }
    }
    MakeEditable(grid, columns);
}

void ShowResultTable(os::HWND grid, const ResultTable& table, std::string title) {
    const int columns = std::max(table.columnCount, 0);
    const int rows = std::max(table.rowCount, 0);
    SetGridTitle(grid, std::move(title));
    SetColumns(grid, columns);
    ReserveRows(grid, rows);
    static const std::vector<std::string> kNoTexts;
    for (int i = 1; i <= columns; ++i) {
        const std::size_t c = std::size_t(i - 1);
        const std::vector<std::string>& header = c < table.columnHeader.size() ? table.columnHeader[c] : kNoTexts;
        SetText(grid, i, Entry(table.columnKey, c) + "\n" + Entry(header, 0) + "\n" + Entry(header, 1));
    }
    for (int r = 0; r < rows; ++r) {
        const std::int64_t cell = AppendRow(grid);
        if (cell < 0) continue;
        const std::vector<std::string>& texts =
            std::size_t(r) < table.cell.size() ? table.cell[std::size_t(r)] : kNoTexts;
        for (int c = 0; c < columns; ++c) {
            const std::size_t column = std::size_t(c);
            const std::int32_t kind = column < table.cellKind.size() ? table.cellKind[column] : 0;
            SendResultCell(grid, cell + c, kind, Entry(texts, column));
        }
    }
    DefineResultPalette(grid);
    ApplyGridStyle(grid, columns, false);
    MakeEditable(grid, columns);
}

std::string InteractionComparisonTitle(const InteractionComparisonNames& names, std::time_t when) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&when, &local);
    // asctime's form with its English names, whatever the locale.
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  1900 + local.tm_year);
    return "Interaction diagram data of the shear wall, " + names.project + ": \n" + stamp + names.engineer;
}

void FillInteractionComparisonGrid(os::HWND grid, const InteractionComparisonNames& names) {
    ResultTable table("intDataA");
    static const char* const kKeys[kInteractionComparisonColumns] = {
        "AFr_LTenZorvan", "BMr_LTenZorvan", "AFr_RTenZorvan", "BMr_RTenZorvan", "AFr_LTenTelmik",
        "BMr_LTenTelmik", "AFr_RTenTelmik", "BMr_RTenTelmik", "AFf_ETABS",      "BMf_ETABS"};
    static const char* const kCodes[kInteractionComparisonColumns] = {"---", "111", "222", "---", "---",
                                                                      "---", "666", "---", "---", "999"};
    for (std::size_t c = 0; c < std::size_t(kInteractionComparisonColumns); ++c) {
        table.columnKey[c] = kKeys[c];
        table.columnHeader[c][0] = c % 2 == 0 ? "(kN)" : "(kN-m)";
        table.columnHeader[c][1] = kCodes[c];
        table.cellKind[c] = kResultCellOneDecimal3;
    }
    for (std::size_t r = 0; r < std::size_t(kInteractionComparisonRows); ++r)
        for (std::size_t c = 0; c < std::size_t(kInteractionComparisonColumns); ++c)
            table.cell[r][c] =
                ResultCellText(table.cellKind[c], InteractionComparisonValues[r * kInteractionComparisonColumns + c]);
    ShowResultTable(grid, table, InteractionComparisonTitle(names, std::time(nullptr)));
}
