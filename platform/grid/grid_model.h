// The state of one grid window: cells, columns, colour and font tables,
// heights, switches, the current cell and selection, the cell being edited
// and the scroll position. The window procedure (grid_window.cpp) keeps one
// per window; the messages of zeegrid_messages.h act on it through
// HandleGridMessage, typing, copying and pasting through the functions
// below. Everything a test reads is inline here, so a test that loads the
// library by name reads the model through the exported ZeeGridModel
// (GridModelFunction) without linking it.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "zeegrid_messages.h"

namespace zeegrid {

enum class CellKind : std::uint8_t { Empty, Text, Double, Int };

// A cell attribute that is not set: the cell takes the grid's default.
inline constexpr std::uint8_t kUnset = 0xFF;

struct Cell {
  std::string text;   // Text cells, UTF-8
  double number = 0;  // Double and Int cells
  CellKind kind = CellKind::Empty;
  std::uint8_t font = kUnset;
  std::uint8_t textColour = kUnset;
  std::uint8_t backColour = kUnset;
  std::uint8_t format = kUnset;
  bool editable = false;
};

// The grid's own colour entries below kFirstUserEntry.
enum DefaultColour : int {
  kColourText = 0,       // black: texts
  kColourCell = 1,       // white: data cells
  kColourTitle = 2,      // the title's background
  kColourHeader = 3,     // column titles and row numbers
  kColourLines = 4,      // grid lines
  kColourSelection = 5,  // selected cells
  kColourCurrent = 6,    // the frame of the current cell
  kColourRowNumber = 7,  // row-number texts
  kColourToolbar = 8,    // the toolbar strip
  kColourDisabled = 9,   // a toolbar button that does nothing
  kColourEditor = 10,    // the cell being edited
};
// Default font entries: the cells' font and the title's (stock fonts, never deleted).
enum DefaultFont : int { kFontCells = 0, kFontTitle = 1 };

// Limits that keep a bad message from asking for unbounded memory.
inline constexpr std::int64_t kMaxCells = 1 << 23;
inline constexpr std::int64_t kMaxReservedCells = 1 << 20;  // what ZGM_ALLOCATEROWS reserves at most
inline constexpr int kMaxHeight = 1000;                     // pixels of a title, column-title or data row
inline constexpr int kDefaultColumnWidth = 80;
inline constexpr int kMinColumnWidth = 16;
inline constexpr int kMaxColumnWidth = 2000;

struct GridModel {
  std::u16string title;  // the window text
  int columns = 0;
  int shownColumns = 0;
  int fixedColumns = 0;
  int rows = 0;  // data rows
  // Index 0 the title's attributes, then (rows + 1) x columns cells row by row:
  // row r, column c (1-based) at r x columns + c.
  std::vector<Cell> cells = std::vector<Cell>(1);
  std::vector<int> columnWidths = std::vector<int>(1);  // [0] unused, then 1..columns

  std::array<os::COLORREF, kTableEntries> colours{};
  std::array<os::HFONT, kTableEntries> fonts{};
  int gridLineColour = kColourLines;

  int titleHeight = 22;
  int headerHeight = 22;
  int rowHeight = 20;
  bool showTitle = true;
  bool showToolbar = false;
  bool showRowNumbers = true;
  bool allowCopy = false;
  bool allowPaste = false;

  // The current cell and the other corner of the selection (data rows
  // 1..rows, columns 1..columns; row 0 while there are no rows).
  int currentRow = 0, currentColumn = 0;
  int anchorRow = 0, anchorColumn = 0;
  // Typing opens the editor on the current cell; Enter stores, Escape drops.
  bool editing = false;
  std::u16string editText;
  // The first data row shown (0-based) and the first scrolling column shown
  // after the fixed ones (0-based).
  int topRow = 0;
  int leftColumn = 0;

  // -1 when the row or column lies outside the grid.
  int IndexOf(int row, int column) const {
    if (row < 0 || row > rows || column < 1 || column > columns) return -1;
    return row * columns + column;
  }
  const Cell* CellAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < cells.size() ? &cells[index] : nullptr;
  }
  const Cell* CellAt(int row, int column) const { return CellAt(IndexOf(row, column)); }
  int RowOf(int index) const { return columns > 0 && index > 0 ? (index - 1) / columns : 0; }
  int ColumnOf(int index) const { return columns > 0 && index > 0 ? (index - 1) % columns + 1 : 0; }
  // Whether a cell lies in the block between the current cell and the anchor.
  bool IsSelected(int row, int column) const {
    return row >= std::min(currentRow, anchorRow) && row <= std::max(currentRow, anchorRow) &&
           column >= std::min(currentColumn, anchorColumn) && column <= std::max(currentColumn, anchorColumn);
  }
};

// The text a cell shows: its text, or its number in decimal (ten significant digits).
inline std::string DisplayText(const Cell& cell) {
  switch (cell.kind) {
    case CellKind::Text: return cell.text;
    case CellKind::Int: return std::to_string(static_cast<std::int64_t>(cell.number));
    case CellKind::Double: {
      char buffer[32];
      const auto [end, error] =
          std::to_chars(buffer, buffer + sizeof buffer, cell.number, std::chars_format::general, 10);
      return error == std::errc() ? std::string(buffer, end) : std::string();
    }
    case CellKind::Empty: break;
  }
  return {};
}

// The exported accessor of the library (GetProcAddress "ZeeGridModel"):
// the model of a grid window, or null for any other window.
using GridModelFunction = const GridModel* (*)(os::HWND);

// ---- What the library does with a model (grid_model.cpp) ----

// Fresh colour and font tables and defaults.
void ResetModel(GridModel& m);
// What a grid message does to the model. False for a message that is no
// grid message; *result gets its answer. *changed tells whether what is
// shown may have changed.
bool HandleGridMessage(GridModel& m, os::UINT msg, os::WPARAM wp, os::LPARAM lp, os::LRESULT* result, bool* changed);

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

// Stores text the user typed or pasted: a number cell stays a number when
// the text reads as one of its kind, anything else becomes text. False for
// a cell that is not editable.
bool StoreUserText(GridModel& m, int index, std::u16string_view text);

// The selected block as rows of tab-separated texts, rows separated by CR LF.
std::u16string SelectionText(const GridModel& m);
// Fills editable data cells from tab-separated text, from the current cell
// right and down, as far as the grid reaches. The number of cells changed.
int PasteText(GridModel& m, std::u16string_view text);

// Moves the current cell (clamped to the data cells); with `extend` the
// selection's other corner stays, otherwise it follows.
void MoveCurrent(GridModel& m, int row, int column, bool extend);

}  // namespace zeegrid
