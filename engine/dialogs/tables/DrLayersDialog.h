// The layers manager (template 1922): the layers of a window's drawing in a
// grid, edited at once; deletions are applied on OK, which ends with 971. In
// viewport mode the On, colour, line width and linetype columns show and
// change the viewport's own layer overrides where it has one.
#pragma once

#include <cstdint>

#include "core/types.h"

class CWvCtrlGrid;
class DrDbLayer;
class DrDbViewport;
class DrWindow;

inline constexpr int kLayersTemplate = 1922;
inline constexpr int kLayersAccept = 971;
inline constexpr int kLayersGridId = 109;

namespace dlg {

bool RunLayersDialog(DrWindow* window, DrDbViewport* viewport);

// The picture of a layer's cell in the status (0), On (2), Lock (3) and
// Print (8) columns; 0 for other columns.
int LayerCellBitmap(const DrDbLayer& layer, int32_t column);
// The line width typed into the Line Width column: -3 for "Default" (any
// case, its first three letters are enough) or out of 0 to 32.75.
int32_t ParseLayerLineWidth(const char16_t* text);
// The grid of the open manager (tests drive it).
CWvCtrlGrid& LayersGrid();

void RegisterLayersTemplate();

}  // namespace dlg
