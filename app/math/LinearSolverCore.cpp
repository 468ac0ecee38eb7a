/*
 * Turns pasted text into a square linear system, solves it and formats the numbers for the solver
 * window's lists, with no window calls of its own. ParseLinearSystemText cuts the text into lines
 * and cells and fills the matrix and right-hand side; SolveLinearSystem hands copies to LAPACK and
 * stores solution and residuals; LinSolverListText then reads one value per row. The LinearSystem
 * record is the only state they share, and its n must be set before parsing, since it decides how
 * much text is required. ResizeLinearSystem brings the arrays to that size before either step
 * touches them.
 */
#include "math/LinearSolverCore.h"

#include <lapacke.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cwchar>
#include <vector>

#include "support/TextForms.h"

namespace {

// Pieces of `text` between separators, empty ones skipped, each cut to `limit`.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator, std::size_t limit) {
    // The pieces are views into `text`, so they are valid only as long as it is. Skipping empties
    // means "1", two tabs and "2" give two pieces, not three: an empty cell makes its line short
    // instead of counting as zero.
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, std::min(end - start, limit)));
        // Stepping past the end by one is what stops the loop; after a trailing separator start
        // equals the size, one last empty piece is skipped, and the loop ends.
        start = end + 1;
    }
    return pieces;
}

// The C library's wide text to double on one cell: blanks, a sign, digits
// with '.' and an exponent, "inf" and "nan"; whatever follows is ignored,
// and a cell without a number gives 0.0. The decimal point is '.' whatever
// the locale.
double CellValue(std::u16string_view cell) {
    std::string ascii;
    // One character per unit keeps positions aligned, and the '?' ends the number, because it
    // cannot be part of one.
    for (char16_t c : cell) ascii += c < 0x80 ? static_cast<char>(c) : '?';
    std::size_t i = 0;
    while (i < ascii.size() && (ascii[i] == ' ' || (ascii[i] >= '\t' && ascii[i] <= '\r'))) ++i;
    const std::string_view rest(ascii.data() + i, ascii.size() - i);
    double value = 0.0;
    std::string_view number = rest;
    bool negative = false;
    // std::from_chars accepts a minus but no plus, so the sign is taken off by hand. The check
    // after it refuses a second sign; otherwise "+-5" would be read as -5.
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
        negative = number[0] == '-';
        number.remove_prefix(1);
    }
    if (number.empty() || number[0] == '+' || number[0] == '-') return 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the double range: the C library gives HUGE_VAL, or 0 below it.
        const std::string_view taken(number.data(), static_cast<std::size_t>(result.ptr - number.data()));
        // from_chars leaves value untouched when out of range, so the exponent's sign tells the
        // two cases apart: "1e400" becomes HUGE_VAL and "1e-400" becomes 0.
        const std::size_t e = taken.find_first_of("eE");
        value = e != std::string_view::npos && e + 1 < taken.size() && taken[e + 1] == '-' ? 0.0 : HUGE_VAL;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

}  // namespace

os::Rect LinSolverControlRect(int id, int width, int height) {
    // The 43 pixels are the margins, 9 and 10, and two gaps of 12. At width 643 each column is 200
    // wide and the boxes start at 9, 221 and 433. The third column is computed from the full
    // width, so it absorbs the remainder of the division.
    const int w = (width - 43) / 3;
    const int y = height - 34;
    const auto at = [](int x, int top, int cx, int cy) { return os::Rect{x, top, x + cx, top + cy}; };
    switch (id) {
    case kLinSolutionBoxId: return at(9, 32, w, height - 78);
    case kLinSolutionListId: return at(17, 56, w - 16, height - 110);
    case kLinRhsBoxId: return at(w + 21, 32, w, height - 78);
    case kLinRhsListId: return at(w + 29, 56, w - 16, height - 110);
    case kLinErrorBoxId: return at(2 * w + 33, 32, width - 2 * w - 43, height - 78);
    case kLinErrorListId: return at(2 * w + 41, 56, width - 2 * w - 59, height - 110);
    case kLinEquationLabelId: return at(9, y, 120, 20);
    case kLinEquationEditId: return at(129, y, 64, 20);
    case kLinInfoButtonId: return at(width - 46, 3, 36, 18);
    case kLinUpdateButtonId: return at(width - 62, y, 52, 24);
    case kLinPasteButtonId: return at(width - 106, y, 44, 24);
    case kLinSolveButtonId: return at(width - 174, y, 68, 24);
    default: return {};
    }
}

bool ParseLinearSystemText(std::u16string_view text, LinearSystem& system) {
    const int n = system.n;
    if (n < 0) return false;
    // Happens before the text is checked, so even a refused paste can reshape the record; the
    // numbers already in range are kept.
    ResizeLinearSystem(system, n);  // a record out of shape is put right before it is written
    text = text.substr(0, std::min(text.size(), PasteTextLimit(n)));
    const std::vector<std::u16string_view> lines = Split(text, u'\n', PasteLineLimit(n));
    if (lines.size() < static_cast<std::size_t>(n)) return false;
    std::vector<std::vector<std::u16string_view>> cells;
    for (int r = 0; r < n; ++r) {
        cells.push_back(Split(lines[r], u'\t', kPasteCellLimit));
        // Every line of the system needs all its cells: a short one is refused
        // rather than read as zeros.
        if (cells.back().size() < static_cast<std::size_t>(n) + 1) return false;
    }
    // Writing starts only after each needed line has passed its cell check, so a refused text
    // never leaves a half-replaced system. Surplus lines and cells are ignored, and a carriage
    // return after the last number is harmless because CellValue stops at it.
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) system.rows[r][c] = CellValue(cells[r][c]);
        system.rhs[r] = CellValue(cells[r][n]);
    }
    return true;
}

std::size_t PasteLineLimit(int n) {
    // Room for n + 1 cells at full length, each with its tab, and one unit more, so a large system
    // is not cut off. The inner max keeps a negative n from becoming a huge unsigned value.
    return std::max(kPasteLineLimit, (static_cast<std::size_t>(std::max(n, 0)) + 1) * (kPasteCellLimit + 1) + 1);
}

std::size_t PasteTextLimit(int n) {
    return std::max(kPasteTextLimit, static_cast<std::size_t>(std::max(n, 0)) * (PasteLineLimit(n) + 1));
}

long ReadEquationCount(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Capping at each digit keeps the next multiplication by ten far from overflow. The cap is
        // one above INT_MAX so that "-2147483648" still comes out exact, while the positive side
        // is lowered to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    // Text without digits gives 0, and "12x" gives 12.
    return static_cast<long>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

void ResizeLinearSystem(LinearSystem& system, int n) {
    // n must not be negative, because resize would take it as an enormous size. Existing values
    // keep their row and column; new places are zero.
    system.n = n;
    system.rows.resize(n);
    for (auto& row : system.rows) row.resize(n, 0.0);
    system.rhs.resize(n, 0.0);
    system.solution.resize(n, 0.0);
    system.residual.resize(n, 0.0);
}

int SolveLinearSystem(LinearSystem& system) {
    const int n = system.n;
    if (n <= 0) return 0;
    ResizeLinearSystem(system, n);  // a record out of shape is put right before it is read
    std::vector<lapack_int> pivots(n);
    // LAPACK is given columns one after another, so row r, column c lies at c * n + r: with n = 3,
    // row 0, column 2 is element 6.
    std::vector<double> matrix(static_cast<std::size_t>(n) * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) matrix[static_cast<std::size_t>(c) * n + r] = system.rows[r][c];
    // dgesv overwrites the matrix with its factors and the right-hand side with the solution.
    // Passing copies keeps the originals for the residuals below.
    std::vector<double> x(system.rhs.begin(), system.rhs.end());
    const lapack_int info = LAPACKE_dgesv(LAPACK_COL_MAJOR, n, 1, matrix.data(), n, pivots.data(), x.data(), n);
    // A positive info is the 1-based position of the zero pivot, and only that is returned. For
    // any nonzero info the solution is set to zeros, so no partial numbers are stored.
    const int zeroPivot = info > 0 ? static_cast<int>(info) : 0;
    if (info != 0) std::fill(x.begin(), x.end(), 0.0);
    system.solution = x;
    // Right-hand side minus matrix times solution, using the untouched coefficients. When the
    // solution was zeroed and the coefficients are finite, the residual equals the right-hand
    // side.
    for (int r = 0; r < n; ++r) {
        double sum = 0.0;
        for (int c = 0; c < n; ++c) sum += system.rows[r][c] * system.solution[c];
        system.residual[r] = system.rhs[r] - sum;
    }
    return zeroPivot;
}

int LinSolverListDecimals(LinSolverList list) { return list == LinSolverList::Error ? 8 : 4; }

std::string LinSolverListText(LinSolverList list, int i, const LinearSystem& system, int decimals) {
    if (i < 0 || i >= system.n) return {};
    const std::vector<double>& values = list == LinSolverList::Solution ? system.solution
                                        : list == LinSolverList::Rhs    ? system.rhs
                                                                        : system.residual;
    if (static_cast<std::size_t>(i) >= values.size()) return {};
    const int own = LinSolverListDecimals(list);
    // The list's own precision is an upper limit, and anything below 1 asks for it: a solution
    // with 6 requested gets 4 decimals, an error gets 6, and an error with 0 gets 8.
    const std::u16string number = FormatResultNumber(values[i], decimals >= 1 ? std::min(decimals, own) : own);
    std::string text = list == LinSolverList::Solution ? "X" : list == LinSolverList::Rhs ? "RHS-" : "Error-";
    text += std::to_string(i + 1) + " = ";
    for (char16_t c : number) text += static_cast<char>(c);
    return text;
}
