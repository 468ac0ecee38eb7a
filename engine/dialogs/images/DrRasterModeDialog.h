// The printer raster-mode dialog (template 1904): printing through an
// off-screen raster image on or off, and the file the image is saved into.
// The settings change only on OK.
#pragma once

#include "core/types.h"

inline constexpr int kRasterModeTemplate = 1904;

namespace dlg {

bool RunRasterModeDialog(os::HWND owner);

void RegisterRasterModeTemplate();

}  // namespace dlg
