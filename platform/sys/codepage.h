// The system code page for the "ANSI" (8-bit) texts of the engine and the
// program: Windows-1252 on every machine, whatever the locale, so that files
// written on Windows read the same here. Conversions between it (or UTF-8)
// and UTF-16 with Win32's calling conventions.
#pragma once

#include "core/types.h"

namespace os {

inline constexpr UINT CP_ACP = 0;  // the system code page: 1252
inline constexpr UINT CP_WINDOWS_1252 = 1252;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

UINT GetACP();

// `count` -1 converts up to and including the terminator. outCount 0 asks
// for the size needed (in units). Returns the units written; 0 when the
// output does not fit (ERROR_INSUFFICIENT_BUFFER), for an unknown code page
// (ERROR_INVALID_PARAMETER) and, with MB_ERR_INVALID_CHARS, for malformed
// UTF-8 (ERROR_NO_UNICODE_TRANSLATION; without the flag it becomes U+FFFD).
// Windows-1252 maps every byte: its five undefined bytes give the control
// characters of the same value.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int count, char16_t* out,
                        int outCount);
// The reverse; characters Windows-1252 lacks become `defaultChar` ('?' when
// null) and set *usedDefault.
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* text, int count, char* out,
                        int outBytes, const char* defaultChar, BOOL* usedDefault);

}  // namespace os
