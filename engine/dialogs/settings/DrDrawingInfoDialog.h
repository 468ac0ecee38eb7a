// The drawing information dialog (template 1945): a property sheet of seven
// categories of a CAD window's drawing, of the window and of the engine.
// Toggles, colours and typed values act at once; only the view limits and
// their switch wait for OK.
#pragma once

#include <cstddef>

class CWvCtrlGrid;
class DrWindow;

inline constexpr int kDrawingInfoTemplate = 1945;

namespace dlg {

void RunDrawingInfoDialog(DrWindow* window);

// A number with up to 14 decimals, trailing zeros trimmed and ".0" kept.
void FormatPropertyNumber(double value, char16_t* out, size_t capacity);

CWvCtrlGrid& DrawingInfoGrid();
void ResetDrawingInfoState();
void RegisterDrawingInfoTemplate();

}  // namespace dlg
