// The fillings by lines: the command LFILL's two roads. With entities
// selected, the fill style dialog (template 1973) gives the selected closed
// entities one filling or none; with nothing selected, the hatch styles
// manager (template 1970) edits the drawing's fillings, whose changes act
// at once and survive Cancel. Neither writes an undo record.
#pragma once

class DrWindow;

inline constexpr int kHatchStylesTemplate = 1970;
inline constexpr int kFillStyleTemplate = 1973;

namespace dlg {

// LFILL for the window's current block; true when the dialog ended with OK.
bool RunFillingsDialog(DrWindow* window);

void RegisterFillingTemplates();

}  // namespace dlg
