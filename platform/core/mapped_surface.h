// A zeroed surface as Surface::Create makes it, whose pixels take a mapping
// of their own when they are 2 MB or more: its pages come zeroed, are only
// resident once drawn on and all go back to the system when the surface's
// last user lets go (a heap block of that size often stays resident).
#pragma once

#include <memory>

#include "core/surface.h"

namespace os {

std::shared_ptr<Surface> NewMappedSurface(int width, int height, int bitsPerPixel = 32, bool bottomUp = false);

}  // namespace os
