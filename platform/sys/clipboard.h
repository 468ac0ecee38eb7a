// The clipboard: predefined text and picture formats and formats registered
// by name (the engine's "CF_DRAFTEL3" and "CF_DRPLINES"). Headless it lives
// in the process; under the Qt back-end it is the desktop's clipboard, where
// registered formats travel as the MIME type
// "application/x-ferrolux.<name in lower case>", texts as plain text and
// pictures as images.
//
// As in Win32: open, empty, set the formats, close; readers open, ask and
// close. The data set while the clipboard is open reaches the desktop when
// it is closed. The bytes are copied in and out, so a reader always knows
// the size of what it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/types.h"

namespace os {

inline constexpr UINT CF_TEXT = 1;         // Windows-1252 bytes with a terminating 0
inline constexpr UINT CF_DIB = 8;          // a packed DIB: BITMAPINFOHEADER, colours, bits
inline constexpr UINT CF_UNICODETEXT = 13;  // UTF-16 units with a terminating 0

// Registered formats are numbered from 0xC000; a name (compared ignoring
// ASCII case) keeps its number for the life of the process. 0 for an empty
// name or when the numbers run out.
UINT RegisterClipboardFormat(const char16_t* name);
// The name of a registered format, cut to maxCount - 1 units; 0 for others.
int GetClipboardFormatName(UINT format, char16_t* buffer, int maxCount);

// Fails while the clipboard is open (unless the window that opened it has
// been destroyed). A null owner is allowed.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Clears the contents; the clipboard must be open. Needed before SetClipboardData.
BOOL EmptyClipboard();
// Copies `size` bytes under a format (CF_TEXT, CF_UNICODETEXT, CF_DIB or a
// registered format). The clipboard must be open and emptied by this opening
// (ERROR_CLIPBOARD_NOT_OPEN otherwise).
BOOL SetClipboardData(UINT format, const void* data, std::size_t size);
// A copy of the bytes of a format; the clipboard must be open. CF_TEXT and
// CF_UNICODETEXT are made from each other when only one is present.
std::optional<std::vector<std::uint8_t>> GetClipboardData(UINT format);
// Needs no opening.
BOOL IsClipboardFormatAvailable(UINT format);

}  // namespace os
