// Message boxes: a caption, a text, an icon and a row of buttons (the MB_
// types of core/constants.h), run as a modal dialog of the layer. The result
// is the id of the pressed button (IDOK, IDCANCEL, IDYES, ...); Escape and
// the close box give IDCANCEL when the box has a Cancel button and IDOK for
// a box with OK alone, and do nothing otherwise. Tests answer a message box
// by its caption or, whatever its caption, by kMessageBoxTemplate:
//
//   os::script::on(u"Ferrolux").click(IDYES);
#pragma once

#include "core/types.h"

namespace os {

// The template id under which every message box runs.
inline constexpr int kMessageBoxTemplate = -1;
// Ids of the box's static controls.
inline constexpr int kMessageBoxText = 0xFFFF;
inline constexpr int kMessageBoxIcon = 0xFFFE;

// 0 when the box could not be shown (or was not answered in a test).
int MessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT type);

}  // namespace os
