// The spiral parameters dialog (template 1984): the drawing's settings for
// new spirals, opened by the spiral command next to the cursor.
#pragma once

#include "core/types.h"

class DrDrawing;

inline constexpr int kSpiralTemplate = 1984;

namespace dlg {

// True on OK, after the settings were written back: the radius only when
// above 0, the turns only from 0 to 100.
bool RunSpiralDialog(os::HWND owner, os::Point screenPoint, DrDrawing* drawing);

void RegisterSpiralTemplate();

}  // namespace dlg
