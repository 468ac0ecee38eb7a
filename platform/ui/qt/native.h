// Internal to the platform layer and its tests: the Qt widgets behind model
// windows in the Qt back-end.
#pragma once

#include "core/types.h"

class QWidget;

namespace os::ui {

// The native widget mirroring a standard control; null when the control has
// none (owner-drawn controls, the headless back-end).
QWidget* NativeWidget(HWND control);
// The widget the Qt back-end shows a window in; null in headless mode.
QWidget* HostWidget(HWND window);

}  // namespace os::ui
