// The frame windows around a CAD window's drawing area: the left frame
// (left ruler and corner box, or a border strip), the top frame (top ruler
// or a border strip), the right frame (a border strip, windows with tabs
// only) and the bottom frame class, which is only registered. Each frame
// holds its DrWindow in its user data.
#pragma once

#include "core/types.h"

// Frame 0 left, 1 top, 2 right, 3 bottom.
os::WNDPROC FrameWindowProc(int index);

// The engine-wide corner picture of the left ruler: the engine's built-in
// picture until the host sets another; null means none. The host keeps
// ownership of a bitmap it sets.
os::HBITMAP GetRulerCornerPicture();
void SetRulerCornerPicture(os::HBITMAP bitmap);
// Back to the built-in picture.
void UseBuiltInRulerCorner();
// The built-in picture (bitmap 101 of the engine), loaded at the first call
// (the engine's load stage makes that call); freed by the unload stage.
os::HBITMAP BuiltInRulerCorner();
void FreeBuiltInRulerCorner();

constexpr os::COLORREF kFrameBackground = 0xF0F0F0;
