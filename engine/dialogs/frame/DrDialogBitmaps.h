// The small pictures of the engine dialogs: the managers' tool buttons
// (16 x 15), the status and flag cells of their grids and the font pickers'
// type symbols. They are drawn by code once and kept for the process; the
// key colour marks the transparent background.
#pragma once

#include "core/types.h"

// The font type symbols of the font picker and the text styles manager.
inline constexpr int kBitmapStrokeFont = 189;
inline constexpr int kBitmapWindowsFont = 190;

// The arrowhead pictures of the dimension style manager's geometry page: kind
// 0 to 19 (11 x 11).
inline constexpr int kBitmapDimArrow0 = 25130;
inline constexpr int kDimArrowKinds = 20;

inline constexpr os::COLORREF kDialogBitmapKey = os::RGB(255, 0, 255);

// The picture of an id (null for an unknown id) and its size.
os::HBITMAP DialogBitmap(int id);
os::Size DialogBitmapSize(int id);
// Draws the picture with its top-left corner at (x, y), background left out.
void DrawDialogBitmap(os::HDC dc, int id, int x, int y);
