// The display pane's result tables: the linear system, the linear system
// with its solution, and the interaction comparison table, each rebuilt from
// nothing in the pane's grid window (the grid keeps copies; only the linear
// system's edited cells are read back).
#pragma once

#include <ctime>
#include <string>

#include "core/types.h"
#include "tools/LinearSystem.h"
#include "tools/ResultTable.h"

// The linear-system table: "Eq#", C1..Cn, "RHS" and one row per equation.
// keepValues false first zeroes the matrix, the right-hand side and the
// solution; the residual is zeroed either way. The record is first made
// consistent with its n (a negative n counts as 0, vectors take n entries).
void SetupLinearSystemGrid(os::HWND grid, LinearSystem& system, bool keepValues);

// The equations' coefficients and right-hand sides from the grid's table
// ("Eq#", C1..Cn, "RHS", then row i the equation i); cells that hold no
// number keep the system's value. False, the system untouched, when the grid
// has another shape.
bool ReadLinearSystemGrid(os::HWND grid, LinearSystem& system);

// The same table with the solution in a last row "Soln"; the record is not
// changed (entries it lacks show as 0).
void SetupLinearSolutionGrid(os::HWND grid, const LinearSystem& system);

// The common finish of the linear tables: palette entries 71-74, the common
// style without toolbar, the last column shaded, the cells of grid row `row`
// from the label to the last-but-one column highlighted, all editable.
void StyleResultGrid(os::HWND grid, int row, int columns, bool highlightRow, bool shadeLastColumn);

// Rebuilds the grid from any result table under the UTF-8 title.
void ShowResultTable(os::HWND grid, const ResultTable& table, std::string title);

// The names the comparison table's title carries; the shell fills them from
// its settings.
struct InteractionComparisonNames {
    std::string project = "Sample Tower";
    std::string engineer = "Ferrolux";
};

// The comparison table's title at `when` (local time): a heading naming the
// project's shear-wall interaction data, the date and time in the C
// library's asctime form, and the engineer's name.
std::string InteractionComparisonTitle(const InteractionComparisonNames& names, std::time_t when);

// Builds the interaction comparison table and shows it, titled at the
// present time.
void FillInteractionComparisonGrid(os::HWND grid, const InteractionComparisonNames& names);
