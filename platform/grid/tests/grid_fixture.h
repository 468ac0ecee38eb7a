// What the grid tests share: the library loaded by name as the program
// loads it, its model reader, a parent window that records the grid's
// notices, and the program's way of filling and styling a table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/os.h"
#include "grid/grid_model.h"
#include "grid/zeegrid_messages.h"
#include "sys/library.h"

namespace zeegrid::testing {

// The library, loaded once for the test program and kept loaded (a test that
// unloads it loads it again and stores the new handle here).
inline os::HMODULE& Library() {
  static os::HMODULE module = os::LoadLibrary(u"ZeeGridx64.dll");
  return module;
}

inline const GridModel& ModelOf(os::HWND grid) {
  const auto read = os::GetProcAddressAs<GridModelFunction>(Library(), "ZeeGridModel");
  static const GridModel none;
  const GridModel* m = read ? read(grid) : nullptr;
  return m ? *m : none;
}

struct Notice {
  int id;
  unsigned code;
  os::HWND from;
  friend bool operator==(const Notice&, const Notice&) = default;
};

inline std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}

inline os::LRESULT RecordingParentProc(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp) {
  if (msg == os::WM_COMMAND) Notices().push_back({os::LOWORD(wp), os::HIWORD(wp), reinterpret_cast<os::HWND>(lp)});
  return os::DefWindowProc(hwnd, msg, wp, lp);
}

inline os::LRESULT Send(os::HWND grid, os::UINT msg, os::WPARAM wp = 0, os::LPARAM lp = 0) {
  return os::SendMessage(grid, msg, wp, lp);
}
inline void SetText(os::HWND grid, os::LRESULT cell, const char* text) {
  Send(grid, ZGM_SETCELLTEXT, static_cast<os::WPARAM>(cell), reinterpret_cast<os::LPARAM>(text));
}
inline void SetDouble(os::HWND grid, os::LRESULT cell, double value) {
  Send(grid, ZGM_SETCELLDOUBLE, static_cast<os::WPARAM>(cell), reinterpret_cast<os::LPARAM>(&value));
}

// The program's fill: empty, title, dimension with one fixed column, reserve,
// column titles, then each row appended and filled from its first cell.
// Every row is texts (its label first) followed by numbers.
struct Row {
  std::vector<std::string> texts;
  std::vector<double> values;
};
inline void Fill(os::HWND grid, const char16_t* title, const std::vector<std::string>& titles,
                 const std::vector<Row>& rows) {
  const int columns = static_cast<int>(titles.size());
  Send(grid, ZGM_EMPTYGRID, 1);
  os::SetWindowText(grid, title);
  Send(grid, ZGM_DIMENSION, os::MAKEWPARAM(columns, columns), 1);
  Send(grid, ZGM_ALLOCATEROWS, rows.size());
  for (int c = 0; c < columns; ++c) SetText(grid, c + 1, titles[c].c_str());
  for (const Row& row : rows) {
    os::LRESULT cell = Send(grid, ZGM_APPENDROW);
    for (const std::string& text : row.texts) SetText(grid, cell++, text.c_str());
    for (double value : row.values) SetDouble(grid, cell++, value);
  }
}

// The program's common look, message by message, then every column editable.
inline void StyleLikeTheProgram(os::HWND grid, int columns, bool toolbar, os::HFONT titleFont) {
  Send(grid, ZGM_SHOWROWNUMBERS, 0);
  Send(grid, ZGM_SETHEADERHEIGHT, 24);
  Send(grid, ZGM_SETTITLEHEIGHT, 22);
  Send(grid, ZGM_SHOWTITLE, 1);
  Send(grid, ZGM_SHOWTOOLBAR, toolbar ? 1 : 0);
  const std::pair<int, os::COLORREF> palette[] = {
      {31, 0x006400}, {32, 0xC9E6FC}, {33, 0x8B0000}, {34, 0xFFE1FF}, {35, 0x808000}, {36, 0xFFE1CA}, {37, 0xD30094},
      {38, 0x8FBC8F}, {39, 0xC9FCBD}, {40, 0x0B8654}, {51, 0xCD7418}, {52, 0xE97AEE}, {61, 0x800000}};
  for (const auto& [entry, colour] : palette) Send(grid, ZGM_SETCOLOR, entry, colour);
  Send(grid, ZGM_SETGRIDLINECOLOR, 31);
  Send(grid, ZGM_SETCELLFCOLOR, 0, 61);
  Send(grid, ZGM_SETCELLFORMAT, 0, ZGF_CENTERED_MULTILINE);
  Send(grid, ZGM_SETFONT, 31, reinterpret_cast<os::LPARAM>(titleFont));
  Send(grid, ZGM_SETCELLFONT, 0, 31);
  for (int i = 1; i <= columns; ++i) {
    Send(grid, ZGM_SETCELLBCOLOR, i, 52);
    Send(grid, ZGM_SETCELLFCOLOR, i, 35);
  }
  for (int i = 1; i <= columns; ++i) {
    Send(grid, ZGM_SETCOLBCOLOR, i, i == 1 ? 36 : 32);
    Send(grid, ZGM_SETCOLFCOLOR, i, i == 1 ? 37 : 33);
  }
  Send(grid, ZGM_AUTOSIZECOLUMNS);
  Send(grid, ZGM_SHRINKTOFIT);
  Send(grid, ZGM_REFRESH);
  Send(grid, ZGM_ALLOWCOPY, 1);
  Send(grid, ZGM_ALLOWPASTE, 1);
  for (int i = 0; i <= columns; ++i) Send(grid, ZGM_SETCOLEDIT, i, 1);
}

}  // namespace zeegrid::testing
