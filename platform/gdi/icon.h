// Icons loaded from picture files (.ico, .png, .bmp, ... as Qt reads them),
// scaled to the size asked for. The icons are those of core/message.h
// (CreateIconFromPixels): GetIconPixels reads them, DestroyIcon frees them.
#pragma once

#include "core/types.h"

namespace os {

// Null when the file cannot be read as a picture or a size is not positive.
HICON LoadIconFile(const char16_t* path, int width, int height);

}  // namespace os
