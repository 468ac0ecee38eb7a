// The common look of the program's grid tables and the title setter every
// table filler starts with. Both drive a grid-control window ("ZeeGrid") by
// its messages alone.
#pragma once

#include <string>

#include "core/types.h"

// Empties the grid and makes the UTF-8 title its window text, which the grid
// shows as its title.
void SetGridTitle(os::HWND grid, std::string title);

// Gives a filled grid (dimension set, rows appended) the common look: title
// and column-title heights, palette entries 31-61, an Arial title font,
// colours per column, copying and pasting of cells. Columns of 0 or less
// style the title alone.
//
// The title font belongs to the grid window: a restyled grid's previous font
// is deleted once the new one is in place, and the last one when the window
// is destroyed.
void ApplyGridStyle(os::HWND grid, int columns, bool showToolbar);
