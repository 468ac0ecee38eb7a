// The sample outline table: rows in quarters of the four area types.
#include "tools/SectionOutlineGrid.h"

#include <algorithm>

#include "tools/GridCells.h"
#include "tools/GridStyle.h"

namespace {

constexpr int kColumns = 4;
constexpr const char* kColumnTitles[kColumns] = {"RowID", "Area \nType", "X-Coord \n (mm)", "Y-Coord \n (mm)"};

// Row i of n falls into the quarter whose integer bound it is below.
const char* AreaType(int i, int n) {
    if (i < n / 4) return "Bound";
    if (i < 2 * n / 4) return "COpen";
    if (i < 3 * n / 4) return "ROpen";
    return "GOpen";
}

}  // namespace

void FillSectionOutlineGrid(os::HWND grid, int rows, const std::string& title) {
    using namespace grid_cells;
    const int n = std::max(rows, 0);
    SetGridTitle(grid, title);
    SetColumns(grid, kColumns);
    ReserveRows(grid, n);
    for (int column = 1; column <= kColumns; ++column) SetText(grid, column, kColumnTitles[column - 1]);

    for (int i = 0; i < n; ++i) {
        const std::int64_t cell = AppendRow(grid);
        if (cell < 0) continue;
        SetText(grid, cell, "Rw" + std::to_string(i));
        SetText(grid, cell + 1, AreaType(i, n));
        SetDouble(grid, cell + 2, 1.5 * i + 3.0);
        SetDouble(grid, cell + 3, 3.0 * i + 2.5);
    }

    ApplyGridStyle(grid, kColumns, true);
    MakeEditable(grid, kColumns);
}
