// The grid's model and what its messages, typing, copying and pasting do to
// it. Nothing here draws or talks to windows.

#include "grid_model.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/constants.h"
#include "gdi/gdi.h"
#include "sys/codepage.h"

namespace zeegrid {
namespace {

using os::COLORREF;
using os::RGB;

constexpr std::array<COLORREF, kFirstUserEntry> kDefaultColours = {
    RGB(0, 0, 0),        // kColourText
    RGB(255, 255, 255),  // kColourCell
    RGB(232, 232, 232),  // kColourTitle
    RGB(224, 228, 236),  // kColourHeader
    RGB(192, 192, 192),  // kColourLines
    RGB(204, 228, 247),  // kColourSelection
    RGB(0, 84, 166),     // kColourCurrent
    RGB(96, 96, 96),     // kColourRowNumber
    RGB(240, 240, 240),  // kColourToolbar
    RGB(160, 160, 160),  // kColourDisabled
    RGB(255, 255, 225),  // kColourEditor
    RGB(128, 0, 0),     RGB(0, 128, 0), RGB(0, 0, 128), RGB(128, 128, 0), RGB(0, 128, 128),
    RGB(128, 0, 128),   RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 165, 0),
};

bool ValidEntry(std::int64_t entry) { return entry >= 0 && entry < kTableEntries; }

Cell* MutableCell(GridModel& m, std::int64_t index) {
  return index >= 0 && static_cast<std::uint64_t>(index) < m.cells.size() ? &m.cells[index] : nullptr;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  const int count = static_cast<int>(text.size());
  const int bytes = os::WideCharToMultiByte(os::CP_UTF8, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
  if (bytes > 0) os::WideCharToMultiByte(os::CP_UTF8, 0, text.data(), count, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::u16string ToUtf16(std::string_view text) {
  if (text.empty()) return {};
  const int count = static_cast<int>(text.size());
  const int units = os::MultiByteToWideChar(os::CP_UTF8, 0, text.data(), count, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(std::max(units, 0)), u'\0');
  if (units > 0) os::MultiByteToWideChar(os::CP_UTF8, 0, text.data(), count, out.data(), units);
  return out;
}

namespace {

// Removes every row and the column titles; the title and the tables stay.
void Empty(GridModel& m) {
  m.rows = 0;
  m.cells.resize(1);
  m.cells.resize(1 + static_cast<std::size_t>(m.columns));
  m.cells.shrink_to_fit();
  m.currentRow = m.anchorRow = 0;
  m.currentColumn = m.anchorColumn = m.columns > 0 ? 1 : 0;
  m.editing = false;
  m.editText.clear();
  m.topRow = m.leftColumn = 0;
}

void SetDimension(GridModel& m, int columns, int shown, int fixed) {
  m.columns = std::clamp(columns, 0, kMaxColumns);
  m.shownColumns = std::clamp(shown, 0, m.columns);
  m.fixedColumns = std::clamp(fixed, 0, m.columns);
  m.columnWidths.assign(1 + static_cast<std::size_t>(m.columns), kDefaultColumnWidth);
  Empty(m);
}

void ReserveRows(GridModel& m, std::uint64_t rows) {
  if (m.columns == 0) return;
  const std::uint64_t limit = static_cast<std::uint64_t>(kMaxReservedCells) / static_cast<std::uint64_t>(m.columns);
  const std::uint64_t cells = (std::min(rows, limit) + 1) * static_cast<std::uint64_t>(m.columns) + 1;
  if (cells > m.cells.capacity()) m.cells.reserve(cells);
}

os::LRESULT AppendRow(GridModel& m) {
  if (m.columns == 0 || static_cast<std::int64_t>(m.rows + 2) * m.columns + 1 > kMaxCells) return -1;
  ++m.rows;
  m.cells.resize(m.cells.size() + static_cast<std::size_t>(m.columns));
  if (m.currentRow == 0) m.currentRow = m.anchorRow = 1;
  return m.IndexOf(m.rows, 1);
}

// What the data cells of a column (0: every column) get, row by row.
template <class Change>
void ForDataCellsOf(GridModel& m, std::int64_t column, bool allowAll, Change change) {
  if (column == 0 && allowAll) {
    for (int c = 1; c <= m.columns; ++c) ForDataCellsOf(m, c, false, change);
    return;
  }
  if (column < 1 || column > m.columns) return;
  for (int r = 1; r <= m.rows; ++r) change(m.cells[m.IndexOf(r, static_cast<int>(column))]);
}

int Height(os::WPARAM pixels) { return static_cast<int>(std::min<os::WPARAM>(pixels, kMaxHeight)); }

template <class Number>
bool ReadWhole(std::string_view text, Number* out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return error == std::errc() && end == text.data() + text.size();
}

struct Block {
  int top, left, bottom, right;
};

Block Selection(const GridModel& m) {
  return {std::min(m.currentRow, m.anchorRow), std::min(m.currentColumn, m.anchorColumn),
          std::max(m.currentRow, m.anchorRow), std::max(m.currentColumn, m.anchorColumn)};
}

}  // namespace

void ResetModel(GridModel& m) {
  m = GridModel{};
  std::copy(kDefaultColours.begin(), kDefaultColours.end(), m.colours.begin());
  std::fill(m.colours.begin() + kFirstUserEntry, m.colours.end(), RGB(0, 0, 0));
  m.fonts.fill(nullptr);
  m.fonts[kFontCells] = static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT));
  m.fonts[kFontTitle] = static_cast<os::HFONT>(os::GetStockObject(os::SYSTEM_FONT));
}

bool HandleGridMessage(GridModel& m, os::UINT msg, os::WPARAM wp, os::LPARAM lp, os::LRESULT* result, bool* changed) {
  *result = 0;
  *changed = true;
  const auto index = static_cast<std::int64_t>(wp);
  switch (msg) {
    case ZGM_SETCELLFONT:
    case ZGM_SETCELLFCOLOR:
    case ZGM_SETCELLBCOLOR: {
      Cell* cell = MutableCell(m, index);
      if (!cell || !ValidEntry(lp)) break;
      std::uint8_t& entry = msg == ZGM_SETCELLFONT     ? cell->font
                            : msg == ZGM_SETCELLFCOLOR ? cell->textColour
                                                       : cell->backColour;
      entry = static_cast<std::uint8_t>(lp);
      break;
    }
    case ZGM_SETCELLFORMAT:
      if (Cell* cell = MutableCell(m, index))
        cell->format = static_cast<std::uint8_t>(lp == ZGF_CENTERED_MULTILINE ? ZGF_CENTERED_MULTILINE : ZGF_DEFAULT);
      break;
    case ZGM_SETTITLEHEIGHT: m.titleHeight = Height(wp); break;
    case ZGM_SETHEADERHEIGHT: m.headerHeight = Height(wp); break;
    case ZGM_SHOWTOOLBAR: m.showToolbar = wp != 0; break;
    case ZGM_SHOWTITLE: m.showTitle = wp != 0; break;
    case ZGM_SHOWROWNUMBERS: m.showRowNumbers = wp != 0; break;
    case ZGM_ALLOWCOPY:
      m.allowCopy = wp != 0;
      *changed = false;
      break;
    case ZGM_ALLOWPASTE:
      m.allowPaste = wp != 0;
      *changed = false;
      break;
    case ZGM_ALLOCATEROWS:
      ReserveRows(m, wp);
      *changed = false;
      break;
    case ZGM_APPENDROW: *result = AppendRow(m); break;
    case ZGM_SHRINKTOFIT:
      m.cells.shrink_to_fit();
      *changed = false;
      break;
    case ZGM_DIMENSION:
      SetDimension(m, os::LOWORD(wp), os::HIWORD(wp), static_cast<int>(std::clamp<os::LPARAM>(lp, 0, kMaxColumns)));
      break;
    case ZGM_SETGRIDLINECOLOR:
      if (ValidEntry(index)) m.gridLineColour = static_cast<int>(index);
      break;
    case ZGM_SETCELLTEXT:
      if (Cell* cell = MutableCell(m, index)) {
        const char* text = reinterpret_cast<const char*>(lp);
        cell->text.assign(text ? text : "");
        cell->kind = CellKind::Text;
      }
      break;
    case ZGM_SETCELLDOUBLE:
    case ZGM_SETCELLINT: {
      Cell* cell = MutableCell(m, index);
      if (!cell || !lp) break;
      cell->text.clear();
      if (msg == ZGM_SETCELLDOUBLE) {
        std::memcpy(&cell->number, reinterpret_cast<const void*>(lp), sizeof(double));
        cell->kind = CellKind::Double;
      } else {
        std::int32_t value;
        std::memcpy(&value, reinterpret_cast<const void*>(lp), sizeof value);
        cell->number = value;
        cell->kind = CellKind::Int;
      }
      break;
    }
    case ZGM_GETCELLDOUBLE: {
      const Cell* cell = MutableCell(m, index);
      const bool number = cell && lp && (cell->kind == CellKind::Double || cell->kind == CellKind::Int);
      if (number) std::memcpy(reinterpret_cast<void*>(lp), &cell->number, sizeof(double));
      *result = number ? 1 : 0;
      *changed = false;
      break;
    }
    case ZGM_REFRESH: break;
    case ZGM_GETCELLINDEX: {
      const bool rowOk = index >= 0 && index <= m.rows;
      *result = rowOk && lp >= 1 && lp <= m.columns ? m.IndexOf(static_cast<int>(index), static_cast<int>(lp)) : -1;
      *changed = false;
      break;
    }
    case ZGM_EMPTYGRID: Empty(m); break;
    case ZGM_SETCOLFCOLOR:
    case ZGM_SETCOLBCOLOR:
      if (!ValidEntry(lp)) break;
      ForDataCellsOf(m, index, false, [&](Cell& cell) {
        (msg == ZGM_SETCOLFCOLOR ? cell.textColour : cell.backColour) = static_cast<std::uint8_t>(lp);
      });
      break;
    case ZGM_SETCOLEDIT:
      ForDataCellsOf(m, index, true, [&](Cell& cell) { cell.editable = lp != 0; });
      *changed = false;
      break;
    case ZGM_SETCOLOR:
      if (ValidEntry(index)) m.colours[index] = static_cast<COLORREF>(lp) & 0x00FFFFFF;
      break;
    case ZGM_SETFONT:
      if (ValidEntry(index)) m.fonts[index] = reinterpret_cast<os::HFONT>(lp);
      break;
    default: *changed = false; return false;
  }
  return true;
}

bool StoreUserText(GridModel& m, int index, std::u16string_view text) {
  Cell* cell = MutableCell(m, index);
  if (!cell || !cell->editable) return false;
  std::string utf8 = ToUtf8(text);
  if (cell->kind == CellKind::Double) {
    double value;
    if (ReadWhole(utf8, &value)) {
      cell->number = value;
      return true;
    }
  } else if (cell->kind == CellKind::Int) {
    std::int32_t value;
    if (ReadWhole(utf8, &value)) {
      cell->number = value;
      return true;
    }
  }
  cell->kind = CellKind::Text;
  cell->text = std::move(utf8);
  return true;
}

std::u16string SelectionText(const GridModel& m) {
  if (m.rows == 0 || m.columns == 0) return {};
  const Block b = Selection(m);
  std::u16string out;
  for (int r = b.top; r <= b.bottom; ++r) {
    if (r > b.top) out += u"\r\n";
    for (int c = b.left; c <= b.right; ++c) {
      if (c > b.left) out += u'\t';
      out += ToUtf16(DisplayText(*m.CellAt(r, c)));
    }
  }
  return out;
}

int PasteText(GridModel& m, std::u16string_view text) {
  if (m.rows == 0 || m.columns == 0) return 0;
  int changed = 0;
  int row = m.currentRow;
  while (!text.empty() && row <= m.rows) {
    std::size_t end = text.find(u'\n');
    std::u16string_view line = text.substr(0, end);
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    int column = m.currentColumn;
    for (;;) {
      const std::size_t tab = line.find(u'\t');
      if (column <= m.columns && StoreUserText(m, m.IndexOf(row, column), line.substr(0, tab))) ++changed;
      if (tab == std::u16string_view::npos) break;
      line.remove_prefix(tab + 1);
      ++column;
    }
    ++row;
  }
  return changed;
}

void MoveCurrent(GridModel& m, int row, int column, bool extend) {
  if (m.rows == 0 || m.columns == 0) return;
  m.currentRow = std::clamp(row, 1, m.rows);
  m.currentColumn = std::clamp(column, 1, m.columns);
  if (!extend) {
    m.anchorRow = m.currentRow;
    m.anchorColumn = m.currentColumn;
  }
}

}  // namespace zeegrid
