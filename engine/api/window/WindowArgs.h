// The window check of the window, grip and coordinate functions: the handle
// becomes the API's current window and the last-error code says whether it
// names a live CAD window (0) or not (1).
#pragma once

#include <cstdint>
#include <type_traits>

#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "view/DrWindow.h"

inline DrWindow* CheckedWindow(void* handle) {
    ApiCurrentWindow() = handle;
    DrWindow* window = DrWindow::FromHandle(handle);
    DrApiError::SetCode(window ? 0 : 1);
    return window;
}

// The frame of a window function: 0 for an invalid window, else what body
// answers for it (1 when it answers nothing).
template <class Body>
int32_t WithWindow(void* handle, Body&& body) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrWindow* window = CheckedWindow(handle);
        if (!window) return 0;
        if constexpr (std::is_void_v<decltype(body(window))>) {
            body(window);
            return 1;
        } else {
            return body(window);
        }
    });
}
