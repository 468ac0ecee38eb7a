// The colour dialog (template 1921): one engine colour value, as a true
// colour, one of the 255 index colours, ByLayer or ByBlock. The index
// colours 10-249 fill a grid of 24 columns of ten shades; 1-9 and 250-255
// a second field. A popup on the dialog saves, loads or resets the palette.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

class DrWindow;

inline constexpr int kSelectColorTemplate = 1921;

// The palette files the dialog's Load and Save use are
// DialogsHooks().loadPalette and savePalette (dialogs/frame/DrDialogsHooks.h).

namespace dlg {

// The colour in and, on OK, out (unless the drawing is read-only, when the
// result is still true).
bool RunColorDialog(os::HWND owner, DrWindow* window, uint32_t* color, bool allowSpecial);

// The index under a screen point among the painted cells (strictly inside
// a cell); 0 for none.
int ColorCellAt(os::Point screen);
// The cell table's screen rectangle of an index (empty until painted).
os::Rect ColorCellRect(int index);

void RegisterColorTemplate();

}  // namespace dlg
