// The text styles manager (template 1927): the drawing's text styles in a
// grid with their font, solid filling, height, width factor and obliquing,
// tool buttons, a popup with the monospace width, and a preview that draws
// a sample text with the selected style on a private drawing.
#pragma once

#include <cstdint>

class CWvCtrlGrid;
class DrDbText;
class DrDbTextStyle;
class DrWindow;

inline constexpr int kTextStylesTemplate = 1927;

namespace dlg {

bool RunTextStylesDialog(DrWindow* window);

// The sample text when none is remembered: "ABCDefgh1234567890".
const char16_t* DefaultPreviewText();
// The picture of a style's status cell.
int TextStyleStatusBitmap(const DrDbTextStyle& style);
CWvCtrlGrid& TextStylesGrid();
// The preview's text entity while the dialog is open, else null.
DrDbText* TextStylePreviewText();
// The preview's window while the dialog is open, else null.
DrWindow* TextStylePreviewWindow();

void RegisterTextStylesTemplate();

}  // namespace dlg
