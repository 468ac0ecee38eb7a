// The window check of the window, grip and coordinate functions: the handle
// becomes the API's current window and the last-error code says whether it
// names a live CAD window (0) or not (1).
#pragma once

#include "api/DrApiError.h"
#include "api/DrApiHandles.h"
#include "view/DrWindow.h"

inline DrWindow* CheckedWindow(void* handle) {
    ApiCurrentWindow() = handle;
    DrWindow* window = DrWindow::FromHandle(handle);
    DrApiError::SetCode(window ? 0 : 1);
    return window;
}
