// The dimension style manager (template 2006) and its three pages: geometry
// (2007), text (2008) and units (2009). Every change acts on the drawing at
// once, so OK and Cancel only close the manager; nothing changes while the
// drawing is read-only. The preview shows sample dimensions drawn with the
// selected style in a block the dialog makes for itself.
#pragma once

class DrWindow;

inline constexpr int kDimStyleTemplate = 2006;
inline constexpr int kDimGeometryTemplate = 2007;
inline constexpr int kDimTextTemplate = 2008;
inline constexpr int kDimUnitsTemplate = 2009;

namespace dlg {

// True after OK.
bool RunDimStyleDialog(DrWindow* window);
// The preview kind kept for the process: 0 mix, 1 linear, 2 angular,
// 3 radius, 4 ordinate, 5 leader.
int DimStylePreviewKind();

void ResetDimStyleDialogState();
void RegisterDimStyleTemplates();

}  // namespace dlg
