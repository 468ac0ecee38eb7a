// Copying part of a bitmap and drawing a bitmap shrunk by a factor.
#pragma once

#include "core/types.h"

// A new bitmap of the source's colour format holding the rectangle (left,
// top, right, bottom) of the source; null when it could not be made. The
// caller deletes it.
os::HBITMAP CopyBitmapRect(os::Rect rect, os::HBITMAP source);

// Draws the bitmap's (0, 0, width, height) at (x, y) of `dc`, shrunk to width /
// factor by height / factor (truncated). False after a warning box when a
// device context, the bitmap's record or the blit fails.
bool StretchDrawBitmap(os::HDC dc, os::HBITMAP bitmap, double factor, int x, int y, int width, int height);
