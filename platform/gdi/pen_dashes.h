// The dashes of width-1 pens, in pixels along the line: the raster draws
// them, the SVG writer writes them as stroke dash arrays.
#pragma once

#include "gdi/gdi.h"

namespace os {

struct PenDashes {
  int lengths[6];  // on, off, on, ...
  int count;
  int period;
};

// The pattern of a dashed pen style; nullptr for solid and null pens.
inline const PenDashes* PenDashPattern(int style) {
  static const PenDashes dash{{18, 6}, 2, 24};
  static const PenDashes dot{{3, 3}, 2, 6};
  static const PenDashes dashDot{{9, 6, 3, 6}, 4, 24};
  static const PenDashes dashDotDot{{9, 3, 3, 3, 3, 3}, 6, 24};
  switch (style) {
    case PS_DASH: return &dash;
    case PS_DOT: return &dot;
    case PS_DASHDOT: return &dashDot;
    case PS_DASHDOTDOT: return &dashDotDot;
    default: return nullptr;
  }
}

}  // namespace os
