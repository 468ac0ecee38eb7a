// Compiled HTML help: absent on this platform.

#include "sys/help.h"

#include <cstdio>

#include "sys/error.h"
#include "sys/internal.h"

namespace os {

// Turns down every request for help: HtmlHelp sets ERROR_NOT_SUPPORTED on each call, but names the
// file asked for on standard error only the first time.
bool IsHtmlHelpAvailable() { return false; }

HWND HtmlHelp(HWND, const char16_t* file, UINT, std::uintptr_t) {
  static bool told = false;
  if (!told) {
    told = true;
    std::fprintf(stderr, "Ferrolux: compiled HTML help is not available on this system (asked for %s)\n",
                 file ? sys::ToUtf8(file).c_str() : "no file");
  }
  SetLastError(ERROR_NOT_SUPPORTED);
  return nullptr;
}

}  // namespace os
