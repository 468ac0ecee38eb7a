// Compiled HTML help. There is no HTML Help viewer on Linux: the call fails
// (returns null) without a message box, and the first call writes one line
// saying so to standard error.
#pragma once

#include "core/types.h"

namespace os {

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;

bool IsHtmlHelpAvailable();
HWND HtmlHelp(HWND caller, const char16_t* file, UINT command, std::uintptr_t data);

}  // namespace os
