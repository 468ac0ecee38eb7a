// The multiline styles dialog (template 2015): the drawing's multiline
// styles in an owner-drawn list, the selected style's name, joints, caps
// and lines (offset, colour, linetype), new styles, the current style, the
// drawing's current multiline scale and justification, and a preview
// multiline in a temporary block of the drawing. Cancel puts every style
// that existed back from its undo copy; styles added stay.
#pragma once

#include "core/types.h"

class DrDbMline;
class DrDbMlineStyle;
class DrWindow;

inline constexpr int kMlineStylesTemplate = 2015;

namespace dlg {

bool RunMlineStylesDialog(DrWindow* window);
// Rebuilds the preview multiline for the selected style.
void RefreshMlineStylePreview(os::HWND dialog);

// While the dialog is open: the preview multiline and the selected style.
DrDbMline* MlineStylePreview();
DrDbMlineStyle* MlineStyleSelected();

void RegisterMlineStylesTemplate();

}  // namespace dlg
