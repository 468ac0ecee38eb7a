// The messages of the grid control (window class "ZeeGrid", library
// "ZeeGridx64.dll"), the values some of them take, and the event codes it
// reports to its parent. Callers include this header alone: it needs nothing
// else.
//
// Cells are numbered row x columns + column: index 0 is the grid's title,
// cells 1..columns of row 0 are the column titles, data rows follow from
// row 1. Colours and fonts are indices into tables of 128 entries per grid;
// entries below kFirstUserEntry hold the grid's own defaults. Texts are
// 8-bit (UTF-8) and copied, as are the numbers a pointer hands over. The
// title is the window text (WM_SETTEXT).
//
// A bad index (cell, column, colour or font) is ignored; messages with a
// result then answer -1 or 0 as noted.
#pragma once

namespace zeegrid {

inline constexpr unsigned ZGM_SETCELLFONT = 1028;       // cell, font index
inline constexpr unsigned ZGM_SETCELLFCOLOR = 1029;     // cell, colour index: text colour
inline constexpr unsigned ZGM_SETCELLBCOLOR = 1030;     // cell, colour index: background
inline constexpr unsigned ZGM_SETTITLEHEIGHT = 1031;    // pixels, 0
inline constexpr unsigned ZGM_SETCELLFORMAT = 1032;     // cell, ZGF_* value
inline constexpr unsigned ZGM_SHOWTOOLBAR = 1036;       // 0 hides, 1 shows
inline constexpr unsigned ZGM_ALLOCATEROWS = 1040;      // rows to reserve storage for
inline constexpr unsigned ZGM_APPENDROW = 1042;         // result: the new row's first cell, -1 without columns
inline constexpr unsigned ZGM_SHRINKTOFIT = 1044;       // trims row storage to the rows in use
inline constexpr unsigned ZGM_SHOWTITLE = 1047;         // 0 hides, 1 shows
inline constexpr unsigned ZGM_DIMENSION = 1051;         // MAKEWPARAM(columns, shown), fixed columns (1)
inline constexpr unsigned ZGM_SETGRIDLINECOLOR = 1054;  // colour index
inline constexpr unsigned ZGM_SETCELLTEXT = 1055;       // cell, const char* (UTF-8)
inline constexpr unsigned ZGM_SHOWROWNUMBERS = 1058;    // 0 hides, 1 shows (shown at first)
inline constexpr unsigned ZGM_REFRESH = 1060;           // repaints
inline constexpr unsigned ZGM_GETCELLINDEX = 1071;      // row, column: result the cell, -1 for a bad column
inline constexpr unsigned ZGM_EMPTYGRID = 1074;         // 1: removes all rows and contents
inline constexpr unsigned ZGM_SETCOLFCOLOR = 1077;      // column, colour index: text of its data cells
inline constexpr unsigned ZGM_SETCOLBCOLOR = 1084;      // column, colour index: background of its data cells
inline constexpr unsigned ZGM_AUTOSIZECOLUMNS = 1090;   // fits every column to its contents
inline constexpr unsigned ZGM_SETHEADERHEIGHT = 1091;   // pixels: the column-title row
inline constexpr unsigned ZGM_SETCOLEDIT = 1104;        // column (0: all), 1 editable by typing, 0 not
inline constexpr unsigned ZGM_SETCELLDOUBLE = 1167;     // cell, const double*: right-aligned number
inline constexpr unsigned ZGM_GETCELLDOUBLE = 1168;  // cell, double*: result 1 and the number of a number cell, else 0
inline constexpr unsigned ZGM_SETCELLINT = 1176;        // cell, const int32_t*: right-aligned integer
inline constexpr unsigned ZGM_SETCOLOR = 1181;          // entry, COLORREF (0x00BBGGRR)
inline constexpr unsigned ZGM_SETFONT = 1183;           // entry, font handle (the caller keeps it)
inline constexpr unsigned ZGM_ALLOWCOPY = 1238;         // 1 lets the user copy cells
inline constexpr unsigned ZGM_ALLOWPASTE = 1240;        // 1 lets the user paste cells

// Values of ZGM_SETCELLFORMAT.
inline constexpr int ZGF_DEFAULT = 0;              // texts left, numbers right, centred vertically
inline constexpr int ZGF_CENTERED_MULTILINE = 10;  // centred both ways, lines broken at '\n'

// A grid holds at most this many columns: ZGM_DIMENSION takes no more.
inline constexpr int kMaxColumns = 1024;

// Colour and font tables.
inline constexpr int kTableEntries = 128;
inline constexpr int kFirstUserEntry = 20;

// Event codes in the high word of the WM_COMMAND the grid sends its parent
// (low word the grid's control id, lParam the grid window).
inline constexpr unsigned ZGN_SELCHANGE = 1;   // the current cell moved
inline constexpr unsigned ZGN_EDITBEGIN = 2;   // typing opened the editor on the current cell
inline constexpr unsigned ZGN_EDITEND = 3;     // Enter stored the edited text
inline constexpr unsigned ZGN_EDITCANCEL = 4;  // Escape dropped it
inline constexpr unsigned ZGN_COPIED = 5;      // the selected cells went to the clipboard
inline constexpr unsigned ZGN_PASTED = 6;      // clipboard text filled cells

}  // namespace zeegrid
