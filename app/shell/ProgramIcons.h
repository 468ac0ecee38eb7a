// The program's icons: 107 the large one (32 x 32), 108 the small one
// (16 x 16), drawn when first asked for in each session of the layer.
#pragma once

#include "core/types.h"

inline constexpr int kLargeIconId = 107;
inline constexpr int kSmallIconId = 108;

// The icon of that id at the given side; null for another id.
os::HICON ProgramIcon(int id, int side);
