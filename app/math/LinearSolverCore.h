// The linear solver tool's core, without a window: the pasted text into the
// system, the solve, the list texts and the control layout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/types.h"
#include "grid/zeegrid_messages.h"
#include "tools/LinearSystem.h"

// The paste's bounds in UTF-16 units without the terminator: one cell, and
// one line and the clipboard text at least; a system of n equations takes
// lines of n + 1 full cells and a text of n such lines. Longer ones are cut.
inline constexpr std::size_t kPasteTextLimit = 19999;
inline constexpr std::size_t kPasteLineLimit = 1999;
inline constexpr std::size_t kPasteCellLimit = 255;
std::size_t PasteLineLimit(int n);
std::size_t PasteTextLimit(int n);
// The equation-count edit is read with room for 99 characters.
inline constexpr int kEquationCountTextLimit = 99;
// The most equations Update takes: the display pane's grid shows an equation
// as a row of n + 2 columns ("Eq#", the coefficients, "RHS") and holds at most
// zeegrid::kMaxColumns. At this count the system takes 8 MB, the grid about a
// million cells and the solve a fraction of a second; a larger count would
// be cut by the grid, and 100,000 would ask for 80 GB.
inline constexpr int kMaxEquationCount = zeegrid::kMaxColumns - 2;

// Control ids.
inline constexpr int kLinEquationLabelId = 101;
inline constexpr int kLinEquationEditId = 102;
inline constexpr int kLinInfoButtonId = 103;
inline constexpr int kLinUpdateButtonId = 104;
inline constexpr int kLinSolveButtonId = 105;
inline constexpr int kLinPasteButtonId = 106;
inline constexpr int kLinSolutionBoxId = 107;
inline constexpr int kLinSolutionListId = 108;
inline constexpr int kLinRhsBoxId = 109;
inline constexpr int kLinRhsListId = 110;
inline constexpr int kLinErrorBoxId = 111;
inline constexpr int kLinErrorListId = 112;
inline constexpr int kLinRowHeight = 18;

// Where control `id` lies in a window of width x height.
os::Rect LinSolverControlRect(int id, int width, int height);

// Lines at "\n", cells at "\t", empty pieces skipped; the first n lines must
// each hold n + 1 cells (cells after them and further lines are ignored).
// False, the system untouched, when they do not.
bool ParseLinearSystemText(std::u16string_view text, LinearSystem& system);

// The count text as a decimal integer after blanks and a sign, 0 without
// digits; saturates at the int range.
long ReadEquationCount(std::u16string_view text);

// Resizes every part of the system to n (n >= 0), keeping existing values.
void ResizeLinearSystem(LinearSystem& system, int n);

// Solves A x = b by LU with partial pivoting (LAPACK dgesv) into `solution`
// and sets residual = b - A x. Returns 0, or the 1-based index of the
// pivot that is exactly zero: the matrix is singular and the solution is
// left at zero. n = 0 solves nothing.
int SolveLinearSystem(LinearSystem& system);

enum class LinSolverList { Solution, Rhs, Error };
// "X1 = 0.8", "RHS-1 = 3.0", "Error-1 = 1.11022302e-16": row i of a list (4
// decimals, 8 for the errors, trailing zeros trimmed to one; very large or
// small values with an exponent, FormatResultNumber); empty past n. With
// `decimals` (1 or more) the number has at most that many in place of the
// list's own: a shorter form of the same row.
std::string LinSolverListText(LinSolverList list, int i, const LinearSystem& system, int decimals = 0);
// The list's own number of decimals: 8 for the errors, 4 for the others.
int LinSolverListDecimals(LinSolverList list);
