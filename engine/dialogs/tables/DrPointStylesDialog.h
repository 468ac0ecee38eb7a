// The point styles manager (template 1931): the drawing's point styles in a
// grid (name, block symbol, scale, label text style and height, snap and
// fixed-size flags, uses, description), the pickers of block, text style
// and point type, deletion marks, the current style and a preview of a
// labelled sample point on a private drawing.
#pragma once

#include "core/types.h"

class CWvCtrlGrid;
class DrDbPoint;
class DrDbPntStyle;
class DrDbTableRecord;
class DrWindow;

inline constexpr int kPointStylesTemplate = 1931;

namespace dlg {

bool RunPointStylesDialog(DrWindow* window);
// The preview shows style (or a bare point for none) with the label typed
// in the preview edit.
void RefreshPointStylePreview(os::HWND dialog, DrDbPntStyle* style);

// The status cell's picture of a style (185 current, 186 marked, 184 used,
// 187 otherwise).
int PointStyleStatusBitmap(const DrDbTableRecord& style);
CWvCtrlGrid& PointStylesGrid();
// The preview point while the dialog is open, else null.
DrDbPoint* PointStylePreviewPoint();

void RegisterPointStylesTemplate();

}  // namespace dlg
