// Writing cells of a grid-control window: the few messages every table
// filler of this library sends, with the pointers they take.
#pragma once

#include <cstdint>
#include <string>

#include "core/message.h"
#include "grid/zeegrid_messages.h"

namespace grid_cells {

// Appends a row; its first cell, or -1 when the grid made none (a grid
// without columns), in which case the row's cells are not written.
inline std::int64_t AppendRow(os::HWND grid) { return os::SendMessage(grid, zeegrid::ZGM_APPENDROW, 0, 0); }

inline void SetText(os::HWND grid, std::int64_t cell, const char* text) {
    os::SendMessage(grid, zeegrid::ZGM_SETCELLTEXT, os::WPARAM(cell), reinterpret_cast<os::LPARAM>(text));
}

inline void SetText(os::HWND grid, std::int64_t cell, const std::string& text) { SetText(grid, cell, text.c_str()); }

inline void SetDouble(os::HWND grid, std::int64_t cell, double value) {
    os::SendMessage(grid, zeegrid::ZGM_SETCELLDOUBLE, os::WPARAM(cell), reinterpret_cast<os::LPARAM>(&value));
}

inline void SetInt(os::HWND grid, std::int64_t cell, std::int32_t value) {
    os::SendMessage(grid, zeegrid::ZGM_SETCELLINT, os::WPARAM(cell), reinterpret_cast<os::LPARAM>(&value));
}

// The dimension: `columns` columns, all shown, one fixed.
inline void SetColumns(os::HWND grid, int columns) {
    os::SendMessage(grid, zeegrid::ZGM_DIMENSION, os::MAKEWPARAM(columns, columns), 1);
}

inline void ReserveRows(os::HWND grid, int rows) {
    os::SendMessage(grid, zeegrid::ZGM_ALLOCATEROWS, os::WPARAM(rows), 0);
}

// Every column, then each of 1..columns, editable by typing.
inline void MakeEditable(os::HWND grid, int columns) {
    for (int column = 0; column <= columns; ++column)
        os::SendMessage(grid, zeegrid::ZGM_SETCOLEDIT, os::WPARAM(column), 1);
}

}  // namespace grid_cells
