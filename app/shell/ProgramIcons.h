// The program's icons: 107 the large one (32 x 32), 108 the small one
// (16 x 16). Each call draws a new icon, which the layer's session owns; the
// main window's class asks once per start.
#pragma once

#include "core/types.h"

inline constexpr int kLargeIconId = 107;
inline constexpr int kSmallIconId = 108;

// The icon of that id at the given side; null for another id.
os::HICON ProgramIcon(int id, int side);
