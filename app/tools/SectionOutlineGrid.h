// The design-input window's coordinate table: an editable sample section
// outline, one row per outline point with its area type and its X and Y
// coordinates in millimetres.
#pragma once

#include <string>

#include "core/types.h"

// Fills the grid with `rows` outline points under the UTF-8 title, styles it
// with the toolbar shown and makes every column editable by typing.
void FillSectionOutlineGrid(os::HWND grid, int rows, const std::string& title);
