// The pictures of the message boxes' icons (stop, question, warning,
// information), drawn by the layer itself: 32 x 32 pixels, anti-aliased,
// transparent around the shape.
#pragma once

#include "core/types.h"

namespace os::ui {

inline constexpr int kBoxIconSize = 32;

// A new icon for the MB_ICON* bits of a message box type, or null for a type
// without one. The caller destroys it (DestroyIcon).
HICON CreateBoxIcon(UINT type);

}  // namespace os::ui
