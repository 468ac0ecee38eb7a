// Icons loaded from picture files (.ico, .png, .bmp, ... as Qt reads them),
// scaled to the size asked for. An icon is an opaque HICON until DestroyIcon.
#pragma once

#include "core/types.h"

namespace os {

// Null when the file cannot be read as a picture or a size is not positive.
HICON LoadIconFile(const char16_t* path, int width, int height);
// The icon's size; false for a null or destroyed icon.
bool GetIconSize(HICON icon, int* width, int* height);
BOOL DestroyIcon(HICON icon);

}  // namespace os
